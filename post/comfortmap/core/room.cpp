/*
 * Reads the two inputs of a comfort map: the room file, turned into surfaces with areas,
 * directions and openings, and the hour file, read one record at a time. The room comes first,
 * because its number of surfaces and days is needed to read and check the hour records. Faults
 * found while loading go to the caller's sink and leave a partial result, except that a file
 * Lumetra cannot open throws. A fault in a requested hour throws as well, so an hour with
 * impossible values does not reach the caller.
 */
#include "post/comfortmap/core/room.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"
#include "platform/files.h"
#include "post/common/read_fault.h"

namespace comfortmap {

namespace {

constexpr double kHuge = std::numeric_limits<double>::max();

bool isBlank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// The temperatures a room can have, degC, and the least radiation and
// direct factor that count as 0 (the file holds rounded sums).
constexpr double kLowestTemperature = -100.0, kHighestTemperature = 200.0;
// Slightly below zero, so that a residue such as -1e-7 passes while -0.001 is refused.
constexpr double kNoRadiation = -1e-6;

// What no physics allows in the record H (items in file order: month, day,
// hour, air temperature, direct radiation, the sun's three components, then
// per surface its short-wave radiation, temperature and direct factor): the
// first such item and why, or "" when every value can be. Temperatures are
// checked where PROGRAM uses them (Ambiq).
std::string outsidePhysics(const ComfortHour& h, Program program) {
    auto value = [](double v) { return zc::numberText(v); };
    auto item = [](int k, const std::string& why) {
        return "item " + std::to_string(k) + ": " + why;
    };
    auto temperature = [&](int k, const std::string& what, double t) -> std::string {
        // The finite test comes first, because a NaN would pass both range comparisons below. It
        // holds for both programs; the range holds for Ambiq alone.
        if (!std::isfinite(t)) return item(k, what + " is not a finite number");
        if (program == Program::Ambiq && (t < kLowestTemperature || t > kHighestTemperature))
            return item(k, what + ", " + value(t) + " C, lies outside -100 to 200 C");
        return {};
    };
    auto radiation = [&](int k, const std::string& what, double r) -> std::string {
        if (!std::isfinite(r)) return item(k, what + " is not a finite number");
        if (r < kNoRadiation) return item(k, what + ", " + value(r) + " W/m2, is negative");
        return {};
    };
    if (std::string why = temperature(4, "the air temperature", h.airTemp); !why.empty())
        return why;
    if (std::string why = radiation(5, "the direct radiation", h.directRad); !why.empty())
        return why;
    for (int c = 0; c < 3; ++c)
        if (!std::isfinite(h.sun[static_cast<std::size_t>(c)]))
            return item(6 + c, "the sun's direction is not a finite number");
    for (std::size_t k = 0; k < h.surfaces.size(); ++k) {
        const auto& s = h.surfaces[k];
        // Eight items precede the surfaces and each surface takes three: for k = 2 the radiation
        // is item 15, the temperature 16 and the direct factor 17.
        const int first = 9 + 3 * static_cast<int>(k);
        const std::string surface = " of surface " + std::to_string(k + 1);
        if (std::string why = radiation(first, "the short-wave radiation" + surface, s.swRad);
            !why.empty())
            return why;
        if (std::string why = temperature(first + 1, "the temperature" + surface, s.temperature);
            !why.empty())
            return why;
        if (!std::isfinite(s.directFactor))
            return item(first + 2, "the direct factor" + surface + " is not a finite number");
        if (s.directFactor < kNoRadiation)
            return item(first + 2, "the direct factor" + surface + ", " + value(s.directFactor) +
                                       ", is negative");
    }
    return {};
}

// Throws for Lumetra but returns for Ambiq, so a caller must itself stop after the call.
void cantOpen(const std::string& name, Program program, const DataErrorSink& sink) {
    const std::string text = "Can't open " + name;
    if (program == Program::Lumetra) throw FatalExit(text);
    sink(text);
}

}  // namespace

std::filesystem::path resolveComfortFile(const std::filesystem::path& formed) {
    // A bare file name has an empty parent path; the current folder is then searched. When nothing
    // is found the name comes back unchanged, and the caller's attempt to open it reports the
    // failure.
    const auto dir = formed.has_parent_path() ? formed.parent_path() : std::filesystem::path(".");
    if (auto found = platform::findFile(dir, formed.filename().string())) return *found;
    return formed;
}

ComfortRoom readRoomFile(const std::filesystem::path& file, Program program,
                         const DataErrorSink& sink) {
    ComfortRoom room;
    const auto path = resolveComfortFile(file);
    // Messages name the file as it is spelt on the disk.
    const std::string name = platform::pathText(path);
    std::error_code ec;
    // With the error code a missing or unreachable path gives false instead of an exception, and a
    // folder is refused here too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        cantOpen(name, program, sink);
        return room;
    }
    const std::string fileName = path.filename().string();
    // Declared outside the try block, because the head, the days and the error messages below all
    // use the same reader.
    zc::RecordReader in({});
    try {
        in = zc::RecordReader::fromFile(path.string(), fileName);
    } catch (const zc::FormatError&) {
        cantOpen(name, program, sink);
        return room;
    }
    // "Error reading " and the file, then where and what is wrong.
    const auto readError = [&](const std::string& fault) {
        sink("Error reading " + name + ": " + fault);
    };
    // The reader is captured by reference, so the message carries the line number it stands at
    // when the error is reported.
    const auto badRead = [&](const zc::FormatError& e) {
        readError(post::readFault(e, in.lineNumber(), fileName, "record"));
    };

    zc::ComfortFileHead head;
    try {
        head = zc::readComfortHead(in, kMaxSurfaces);
    } catch (const zc::ComfortTooManySurfaces&) {
        sink("Too many surfaces, sdim must be increased");
        return room;
    } catch (const zc::FormatError& e) {
        badRead(e);
        return room;
    }
    room.title = head.title;
    // The replacement title is the file name as the caller gave it, not as it was found on the
    // disk.
    if (program == Program::Lumetra && isBlank(room.title))
        room.title = zc::textField(file.filename().string(), 80);
    room.angle = head.rotation * zc::kPi / 180.0;
    if (head.surfaces.empty()) {
        // A room without surfaces has no extent to map.
        readError(
            "the number of surfaces (the third value after the title) is 0 or less; a "
            "room has 1 to " +
            std::to_string(kMaxSurfaces));
        return room;
    }

    // The limits start inverted, so the first corner sets both of them.
    room.roomLow.fill(kHuge);
    room.roomHigh.fill(-kHuge);
    for (std::size_t k = 0; k < head.surfaces.size(); ++k) {
        const auto& in_s = head.surfaces[k];
        RoomSurface s;
        s.side = in_s.side;
        s.kind = in_s.kind;
        s.absorptivity = in_s.absorptivity;
        s.emissivity = in_s.emissivity;
        s.ncorner = in_s.ncorner;
        if (program == Program::Ambiq) {
            // Written as a negated comparison so that a NaN is reported along with zero and
            // negative values. The surface is kept either way.
            if (!(s.absorptivity > 0.0)) sink("Illegal Surface Absorptivity");
            if (!(s.emissivity > 0.0)) sink("Illegal Surface Emmissivity");
        }
        const zc::ComfortBox box = zc::comfortBoundingBox(in_s);
        s.low = box.low;
        s.high = box.high;
        for (const auto& c : in_s.corners)
            for (std::size_t a = 0; a < 3; ++a) {
                room.roomLow[a] = std::min(room.roomLow[a], c[a]);
                room.roomHigh[a] = std::max(room.roomHigh[a], c[a]);
            }
        s.area = zc::comfortBoxArea(box);
        room.surfaces.push_back(s);
        // A surface that follows one with enough corners to hold an opening is taken as that
        // opening. The file order therefore matters: the link goes only to the surface just
        // before. A wall of 12 m2 followed by a window of 2 m2 keeps 10 m2.
        if (k >= 1 && head.surfaces[k - 1].ncorner >= zc::kComfortOpeningCorners) {
            if (zc::holdsOpening(head.surfaces[k - 1])) {
                room.surfaces[k].parent = static_cast<int>(k - 1);
                // The parent loses the whole box of surface k; an opening in k itself is taken off
                // k's area on the next pass.
                room.surfaces[k - 1].area -= room.surfaces[k].area;
            } else {
                sink("Window around a hole is illegal");
            }
        }
    }

    // This needs a second loop, because a direction depends on the room's low corner, which is
    // known only after all corners have been seen.
    for (auto& s : room.surfaces) {
        int dir = 0;
        bool problem = false;
        for (int a = 0; a < 3; ++a) {
            // A surface is flat along the axis where its low and high are equal. The comparison is
            // exact, so corners that differ by a rounding error are not flat.
            if (s.low[a] != s.high[a]) continue;
            // Flat along a second axis means a line or a point: it is reported, and the first
            // direction found is kept.
            if (dir != 0) {
                problem = true;
                continue;
            }
            // Directions 4 to 6 are the low sides of the three axes and 1 to 3 the others, so the
            // normal points out of the room. In a room from x = 2 to x = 6, the wall at 2 gets 4
            // and normal -1, the wall at 6 gets 1 and normal +1.
            dir = s.low[a] == room.roomLow[a] ? a + 4 : a + 1;
        }
        if (problem || dir == 0) sink("Surface direction problem");
        // Without a direction there is no normal to set, and the surface also keeps the
        // coordinates of the file.
        if (dir == 0) continue;
        s.dir = dir;
        const int axis = (dir - 1) % 3;
        s.normal = {0.0, 0.0, 0.0};
        s.normal[axis] = dir <= 3 ? 1.0 : -1.0;
        for (int a = 0; a < 3; ++a) {
            // The box moves into room axes, whose origin is the room's low corner.
            s.low[a] -= room.roomLow[a];
            s.high[a] -= room.roomLow[a];
        }
    }

    room.lx = room.roomHigh[0] - room.roomLow[0];
    room.ly = room.roomHigh[1] - room.roomLow[1];
    room.lz = room.roomHigh[2] - room.roomLow[2];
    // The longer horizontal side decides: 6 m by 4 m is rotated, while a square room is not.
    room.rotated = room.lx > room.ly;
    static constexpr std::array<int, 10> kNotRotated{0, 4, 2, 6, 3, 1, 5, 7, 8, 9};
    static constexpr std::array<int, 10> kRotated{0, 2, 3, 6, 1, 4, 5, 7, 8, 9};
    room.kindOfValue = room.rotated ? kRotated : kNotRotated;

    try {
        room.ndays = zc::readComfortDays(in);
    } catch (const zc::FormatError& e) {
        badRead(e);
        // With 0 days, HourFile's loop over the days reads no records for this room.
        room.ndays = 0;
        return room;
    }
    if (room.ndays < 1) {
        readError("record " + std::to_string(in.lineNumber()) + ": the number of days is " +
                  std::to_string(room.ndays) + "; a period has at least 1");
        room.ndays = 0;
    } else if (room.ndays > zc::kComfortMaxDays) {
        sink(" More than 366 days not allowed");
        // A longer period is reported and cut, and the room stays usable for the days up to the
        // limit.
        room.ndays = zc::kComfortMaxDays;
    }
    return room;
}

// February 3 is "Febr 3" in Ambiq and "Feb 3" in Lumetra. A month outside 1 to 12 is written as a
// number, so the name tables are never indexed out of range.
std::string dateLabel(int month, int day, Program program) {
    static const char* const kAmbiq[12] = {"Jan",  "Febr", "Mar",  "Apr", "May", "June",
                                           "July", "Aug",  "Sept", "Oct", "Nov", "Dec"};
    static const char* const kLumetra[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12) return std::to_string(month) + " " + std::to_string(day);
    const char* const* names = program == Program::Ambiq ? kAmbiq : kLumetra;
    return std::string(names[month - 1]) + " " + std::to_string(day);
}

HourFile::HourFile(const std::filesystem::path& file, const ComfortRoom& room, Program program,
                   const DataErrorSink& sink)
    : name_(platform::pathText(resolveComfortFile(file))), program_(program) {
    const auto path = resolveComfortFile(file);
    try {
        // The number of surfaces is handed over because a record holds values for each of them. If
        // opening fails and the sink returns, reader_ stays null and readHour refuses every
        // request.
        reader_ = std::make_unique<zc::ComfortHourReader>(path, room.nsurf());
    } catch (const zc::FormatError&) {
        cantOpen(name_, program, sink);
        return;
    }
    // The first hour of each day: its record must be there and hold a date.
    std::string fault;
    // The loop ends at the first fault, so labels_ counts the days that can be asked for: a bad
    // date on day 4 leaves three labels, and readHour then rejects day 4.
    for (int d = 1; d <= room.ndays && fault.empty(); ++d) {
        const long n = zc::comfortHourRecordNumber(d, 1);
        if (n > reader_->recordCount()) break;  // the size below tells
        try {
            const auto rec = reader_->read(n);
            if (rec.month < 1 || rec.month > 12 || rec.day < 1 || rec.day > 31)
                fault = "record " + std::to_string(n) + ", items 1 and 2: month " +
                        std::to_string(rec.month) + ", day " + std::to_string(rec.day) +
                        " of the first hour of day " + std::to_string(d) + " is not a date";
            else
                labels_.push_back(dateLabel(rec.month, rec.day, program));
        } catch (const zc::FormatError&) {
            fault = "record " + std::to_string(n) + " cannot be read";
        }
    }
    // The size is checked only when no record was at fault, so the sink gets one message, about
    // the first fault found.
    if (fault.empty() && !reader_->holdsDays(room.ndays)) fault = sizeFault(room);
    if (!fault.empty()) sink("Error reading " + name_ + ": " + fault);
}

// What the file's size has against the days of the room file.
std::string HourFile::sizeFault(const ComfortRoom& room) const {
    const std::uintmax_t size = reader_->sizeBytes();
    if (size == 0) return "the file is empty";
    const std::size_t length = reader_->recordLength();
    // Widened before multiplying, so the product is not formed in int: 365 days of 200-byte
    // records need 365 x 24 x 200 = 1752000 bytes.
    const std::uintmax_t need = static_cast<std::uintmax_t>(room.ndays) * 24u * length;
    return "the file holds " + std::to_string(size) + " bytes, where the " +
           std::to_string(room.ndays) + " days of the room file need " +
           std::to_string(room.ndays) + " x 24 records of " + std::to_string(length) + " bytes (" +
           std::to_string(need) + " bytes, " + std::to_string(room.nsurf()) + " surfaces)";
}

ComfortHour HourFile::readHour(int day, int hour) {
    const std::string error = "Error reading " + name_;
    // A day is valid only if the constructor gave it a label, so days after a faulty one are
    // refused even where their records exist.
    if (!reader_ || day < 1 || day > static_cast<int>(labels_.size()) || hour < 1 || hour > 24)
        throw std::runtime_error(error);
    ComfortHour h;
    const long record = zc::comfortHourRecordNumber(day, hour);
    try {
        h = reader_->read(record);
    } catch (const zc::FormatError&) {
        // The record number is compared with the count to tell a file that is too short from a
        // record that is there but unreadable.
        throw std::runtime_error(error + ": record " + std::to_string(record) +
                                 (record > reader_->recordCount()
                                      ? " lies beyond the end of the file"
                                      : " cannot be read"));
    }
    // A value that no room can have is refused, never drawn.
    if (const std::string why = outsidePhysics(h, program_); !why.empty())
        throw std::runtime_error(error + ": record " + std::to_string(record) + ", " + why);
    return h;
}

}  // namespace comfortmap
