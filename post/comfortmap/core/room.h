// The comfort room and its hourly data as the mapping programs Ambiq and
// Lumetra read them: the room file Comfort.GGG (a box of axis-parallel
// rectangles), the hourly file Comfort.DDD (one record per hour), the list of
// dates offered to the user and the record of the chosen hour.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/common/comfort/comfort_data.h"
#include "calc/common/geom/geom.h"

namespace comfortmap {

// Which of the two programs reads: their checks, messages and labels differ.
enum class Program { Ambiq, Lumetra };

// An error that ends the program at once (shown in the "Error Exit" box).
class FatalExit : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Receives the data errors found while the files are read (the start-up
// lists them and then stops).
using DataErrorSink = std::function<void(const std::string&)>;

inline constexpr int kMaxSurfaces = zc::kComfortMaxSurfaces;

struct RoomSurface {
    int side = 0;  // 0 marks a window through which the direct sun enters
    int kind = 0;  // 6 is a window
    double absorptivity = 0.0;
    double emissivity = 0.0;
    int ncorner = 0;
    // Bounding box in room coordinates (metres from the room's lowest corner);
    // absolute when the surface's direction could not be found.
    std::array<double, 3> low{};
    std::array<double, 3> high{};
    double area = 0.0;        // less the area of the opening it holds
    int dir = 0;              // 1-3 at the high side of axis 1-3, 4-6 at the low side; 0 unknown
    zc::geom::Vec3 normal{};  // outward unit normal
    int parent = -1;          // index of the surface this one is an opening in, or -1
};

struct ComfortRoom {
    std::string title;   // 80 characters
    double angle = 0.0;  // orientation of the room axes, radians
    std::vector<RoomSurface> surfaces;
    std::array<double, 3> roomLow{};
    std::array<double, 3> roomHigh{};
    double lx = 0.0, ly = 0.0, lz = 0.0;
    bool rotated = false;  // LX > LY: axis 1 is drawn along the screen's horizontal
    // Entry of the diagram-kind list that value index 1..9 shows (index 0 unused).
    std::array<int, 10> kindOfValue{};
    int ndays = 0;
    int nsurf() const { return static_cast<int>(surfaces.size()); }
};

// The file NAME of directory DIR, found without regard to letter case; the
// name as formed when no entry matches.
std::filesystem::path resolveComfortFile(const std::filesystem::path& formed);

// Reads the room file FILE (its name as the program formed it; the entry is
// found without regard to letter case). Data errors go to SINK; a file that
// cannot be opened is a data error in Ambiq and a FatalExit in Lumetra. A
// file that cannot be read gives "Error reading ", the file name and, after
// a colon, the record, the item and what is wrong ("record 4, item 3: "x" is
// not a number"; "the file is empty"; "the file ends after record 9").
// Lumetra takes the file's name as the title when the title is blank.
ComfortRoom readRoomFile(const std::filesystem::path& file, Program program,
                         const DataErrorSink& sink);

// The record of one hour, its per-surface values in the order of the room.
using ComfortHour = zc::ComfortHourRecord;

// The hourly file of a room, open for the rest of the run, with its date list.
class HourFile {
  public:
    // Opens FILE (found without regard to letter case) for records of the
    // room's surfaces and builds the date list from the first record of each
    // day. A file that cannot be opened is a data error in Ambiq and a
    // FatalExit in Lumetra; a file that does not hold the room's days, or a
    // day whose first record cannot be read or holds no date, gives "Error
    // reading ", the file name and what is wrong ("...: the file is empty",
    // "...: record 25, items 1 and 2: month 13, ..."; the labels made before
    // it stay).
    HourFile(const std::filesystem::path& file, const ComfortRoom& room, Program program,
             const DataErrorSink& sink);
    // One label of 8 characters or less per listed day ("Febr 28" in Ambiq,
    // "Feb 28" in Lumetra).
    const std::vector<std::string>& dateLabels() const { return labels_; }
    // The record of hour HOUR (1-24) of listed day DAY (1-based). Throws
    // std::runtime_error "Error reading ", the file name and the record when
    // the record cannot be read, and with the item named when it holds a
    // value that no room can have: one that is not finite, a temperature
    // outside -100 to 200 C (Ambiq, which uses them), negative radiation or
    // a negative direct factor.
    ComfortHour readHour(int day, int hour);

  private:
    std::string sizeFault(const ComfortRoom& room) const;
    std::string name_;  // the file as spelt on the disk (as formed when missing), for messages
    Program program_;
    std::unique_ptr<zc::ComfortHourReader> reader_;
    std::vector<std::string> labels_;
};

// The label of a date: the month's name, a blank and the day.
std::string dateLabel(int month, int day, Program program);

}  // namespace comfortmap
