/*
 * Builds, reads and replaces a run-status file of three records: code with name, message, flag.
 * ERRORCHECKMODULES joins the steps, returning what the old file held after the new status has
 * taken its place. The two readers differ in strictness: readPreviousStatus turns a missing, empty
 * or garbled file into a result to inspect, while readRunStatus throws.
 */
#include "calc/common/core/status.h"

#include <stdexcept>
#include <system_error>

#include "calc/common/core/fortran_io.h"
#include "platform/files.h"

namespace zc {

std::string statusMessage(const std::string& message) {
    if (message.size() <= kStatusMessageWidth) return message;
    // The last blank within the field, with the word before it kept whole.
    std::size_t cut = message.rfind(' ', kStatusMessageWidth);
    while (cut != std::string::npos && cut > 0 && message[cut - 1] == ' ') --cut;
    // The search includes the index just past the field, so a word that ends exactly at the width
    // stays whole. Without a usable blank the text is cut mid-word.
    if (cut == std::string::npos || cut == 0) return message.substr(0, kStatusMessageWidth);
    return message.substr(0, cut);
}

std::vector<std::string> statusRecords(int code, const std::string& name,
                                       const std::string& message, int flag) {
    std::vector<std::string> r = fmt("(I5,1X,A10)", code, name);
    auto m = fmt("(A100)", message.empty() ? std::string(kNoMessage) : statusMessage(message));
    auto f = fmt("(I1)", flag);
    r.insert(r.end(), m.begin(), m.end());
    r.insert(r.end(), f.begin(), f.end());
    return r;
}

PreviousStatus readPreviousStatus(const std::filesystem::path& file) {
    PreviousStatus prev;
    std::error_code ec;
    // With ec given, a failed check returns false and counts as a missing file.
    if (!std::filesystem::exists(file, ec)) {
        prev.name = "Start     ";
        return prev;
    }
    prev.fileFound = true;
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(file);
    } catch (const std::exception&) {
        prev.name = "          ";
        return prev;
    }
    if (lines.empty()) {
        prev.name = "          ";
        return prev;
    }
    FixedRecord rec(lines[0], "(I5,1X,A10)", 1);
    try {
        std::string codeField = lines[0].substr(0, std::min<std::size_t>(5, lines[0].size()));
        // Reading the blank field still moves rec on to the name; code and readable keep their
        // defaults.
        if (codeField.find_first_not_of(" \t") == std::string::npos) {
            // A blank code field is no status at all.
            rec.integer();
            prev.name = rec.text();
            return prev;
        }
        long long code = rec.integer();
        prev.name = rec.text();
        prev.code = static_cast<int>(code);
        prev.readable = true;
    } catch (const FormatError&) {
        prev.code = -1;
        // The name starts at index 6, after I5 and 1X: "12x45 ABC" gives "ABC" padded to ten
        // characters.
        prev.name = lines[0].size() > 6 ? lines[0].substr(6, 10) : std::string();
        prev.name.resize(10, ' ');
    }
    return prev;
}

RunStatus readRunStatus(const std::filesystem::path& file) {
    std::vector<std::string> lines = platform::readLines(file);
    if (lines.size() < 3)
        throw std::runtime_error(file.string() + ": status has fewer than 3 records");
    RunStatus st;
    try {
        FixedRecord r1(lines[0], "(I5,1X,A10)", 1);
        st.code = static_cast<int>(r1.integer());
        st.name = r1.text();
        FixedRecord r3(lines[2], "(I1)", 3);
        st.flag = static_cast<int>(r3.integer());
    } catch (const FormatError& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    // Taken as stored, with any trailing blanks.
    st.message = lines[1];
    return st;
}

PreviousStatus ERRORCHECKMODULES(const std::filesystem::path& file, const std::string& program,
                                 int code, const std::string& message, int flag) {
    // Must come before the write, which replaces the records read here.
    PreviousStatus prev = readPreviousStatus(file);
    std::vector<std::string> recs = statusRecords(code, program, message, flag);
    platform::writeLinesAtomic(file, recs, platform::Durability::remadeByRerun);
    return prev;
}

}  // namespace zc
