/*
 * Finds sections in a sequential file by their marker records and reads two facts about a case
 * from its data files. Both positioning overloads share one template that searches from the first
 * record, so a caller may ask for sections in any order. Writer and search agree because every
 * marker comparison goes through the same ten-character form. The zone and headline readers check
 * that their file exists before they read it, and report read failures as FatalError with the
 * path.
 */
#include "calc/common/comfort/komfort.h"

#include <cmath>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace zc {

namespace {

// Cuts as well as pads, so the result has exactly w characters.
std::string padTo(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

// Makes records of different length comparable: "C***ZKF-E" has nine characters and gains one
// blank, while text after column 10 is ignored.
std::string first10(const std::string& rec) {
    return padTo(rec.substr(0, std::min<std::size_t>(10, rec.size())), 10);
}

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// Section names need four characters at most: "C***ZNOD-S" fills the ten compared columns, and a
// longer name would push the S or E out of the comparison.
std::string komfortMarker(std::string_view section, bool start) {
    return "C***" + std::string(section) + (start ? "-S" : "-E");
}

namespace {

// komfortPosition on FILE named NAME; READ takes its next record.
template <typename File, typename Read>
void positionAt(File& file, const std::string& name, Read&& read, const std::string& marker,
                int nskip) {
    file.rewind();
    const std::string want = first10(marker);
    for (;;) {
        if (file.atEnd())
            throw FatalError("Error: the marker " + marker + " is missing in " + name);
        // The first match wins and is already consumed, so with nskip 0 the next read gives the
        // record after the marker.
        if (first10(read()) == want) break;
    }
    for (int k = 0; k < nskip; ++k) {
        if (file.atEnd())
            throw FatalError("Error: fewer than " + std::to_string(nskip) +
                             " records follow the marker " + marker + " in " + name);
        read();
    }
}

}  // namespace

void komfortPosition(SeqTextFile& file, const std::string& marker, int nskip) {
    positionAt(file, file.path().string(), [&] { return file.read(); }, marker, nskip);
}

void komfortPosition(RecordReader& in, const std::string& marker, int nskip) {
    positionAt(in, in.name(), [&] { return in.nextRecord(); }, marker, nskip);
}

bool komfortIsMarker(std::string_view record, const std::string& marker) {
    return first10(std::string(record.substr(0, std::min<std::size_t>(10, record.size())))) ==
           first10(marker);
}

void komfortCutAfter(const std::filesystem::path& file, std::string_view section) {
    std::error_code ec;
    // Does not follow a symbolic link, so a link is not taken for a regular file and is itself
    // removed below.
    const std::filesystem::file_status st = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::exists(st)) return;
    const std::string want = first10(komfortMarker(section, false));
    if (std::filesystem::is_regular_file(st)) {
        std::vector<std::string> records = platform::readLines(file);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (first10(records[i]) != want) continue;
            // With the marker already in the last record the file is left unwritten; with it at
            // index 2 of 5, three records stay.
            if (i + 1 < records.size()) {
                records.resize(i + 1);
                platform::writeLinesAtomic(file, records, platform::Durability::remadeByRerun);
            }
            return;
        }
    }
    // No section to keep (or no file of records at all): nothing of it is current.
    std::filesystem::remove(file, ec);
    if (ec)
        throw std::runtime_error("Cannot delete " + platform::pathText(file) + ": " + ec.message());
}

std::unique_ptr<SeqTextFile> XJ_KOMFORT_POS(const ChainRun& run, const std::string& marker,
                                            int nskip) {
    std::unique_ptr<SeqTextFile> file;
    try {
        file = std::make_unique<SeqTextFile>(run.casePath(kComfortBaseFileName),
                                             platform::Durability::remadeByRerun);
    } catch (const FormatError& e) {
        throw FatalError(std::string("Error: ") + e.what());
    }
    komfortPosition(*file, marker, nskip);
    // The caller owns the open file, and its position is the result of the search.
    return file;
}

int komfortZoneFromDat4(RecordReader& in) {
    double first = 0.0;
    in.list() >> first;  // the solution type, not used here
    for (int r = 2; r <= 7; ++r) in.nextRecord();
    // Read as reals so that the size of the count can be tested before it becomes an integer.
    double index = 0.0, count = 0.0;
    in.list() >> index >> count;
    // No file holds this many records: the count is refused before it is
    // converted.
    const double magnitude = std::fabs(std::trunc(count));
    if (magnitude > 1.0e9)
        throw FormatError(in.name() + " record " + std::to_string(in.lineNumber()) +
                          ": the count of value records is out of range");
    // The sign and the fraction are dropped: -12.7 skips 12 records.
    const long long skip = static_cast<long long>(magnitude);
    for (long long k = 0; k < skip; ++k) {
        double v = 0.0;
        in.list() >> v;
    }
    std::string rec = in.nextRecord();
    FixedRecord flags(std::move(rec), "(20I1)", in.lineNumber());
    // Returns the column, not the digit in it: flags starting "0020" give zone 3.
    for (int z = 1; z <= kComfortFlagColumns; ++z)
        if (flags.integer() > 0) return z;
    return kNoComfortZone;
}

int XJ_KOMFORT_DAT4(const ChainRun& run) {
    const auto path = run.casePath("DAT4.DAT");
    if (!isFile(path))
        throw FatalError("DAT4.DAT is missing, so the comfort zone cannot be found: " +
                         path.string());
    try {
        RecordReader in = RecordReader::fromFile(path.string());
        return komfortZoneFromDat4(in);
    } catch (const FormatError& e) {
        std::string what = e.what();
        // Adds the path only when the reader's message lacks it, so it is not named twice.
        if (what.find(path.string()) == std::string::npos) what = path.string() + ": " + what;
        throw FatalError("DAT4.DAT cannot be read, so the comfort zone cannot be found: " + what);
    }
}

std::string XJ_KOMFORT_DAT1(const ChainRun& run) {
    const auto path = run.casePath("DAT1.DAT");
    if (!isFile(path))
        throw FatalError("Error: the case headline cannot be read: " + path.string() +
                         " is missing");
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(path);
    } catch (const std::exception& e) {
        throw FatalError(std::string("Error: the case headline cannot be read: ") + e.what());
    }
    // Must come before front(), which is undefined on an empty vector; a file whose first line is
    // blank passes and gives 80 blanks.
    if (lines.empty())
        throw FatalError("Error: the case headline cannot be read: " + path.string() + " is empty");
    return padTo(lines.front().substr(0, std::min<std::size_t>(80, lines.front().size())), 80);
}

}  // namespace zc
