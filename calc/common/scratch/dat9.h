// 9.DAT: the sun, the sunlit areas and the solar data of every month part,
// written by the solar program for the thermal simulation. Records:
//   header: start year (real), start month (int), start day (real), end year
//     (real), end month (int), end day (real), number of months (int)
//   per month of the period, in order:
//     the count of movable-insulation states (int): 1 or 24
//     the states (count reals; 0 = open)
//     per month part that overlaps the period (parts 1 to 4 in order), the
//     part's representative day:
//       NB records of 24 reals: the effective sunlit area (ft2) of every
//         surface that does not belong to a shading screen, hours 1 to 24
//       the count NS of all surfaces (int)
//       NS records of 24 reals: the effective sunlit area of every surface
//       72 reals: per hour the sun vector in building axes (two horizontal
//         components, the cosine of the zenith angle)
//       NB records of 24 reals: the cosine of incidence on those surfaces
//       the building rotation (real, degrees)
//       NB records of 3 reals: the outward unit normal of those surfaces
// The non-screen surfaces keep their order among all surfaces, so the k-th
// record of each NB list is the same surface.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/calendar.h"
#include "calc/common/core/constants.h"
#include "calc/common/core/unformatted.h"

namespace zc {

inline constexpr int kDat9Hours = 24;
inline constexpr int kDat9PartsPerMonth = 4;
inline constexpr int kDat9MaxMonths = 12;
inline constexpr int kDat9MaxSurfaces = limits::kMaxSurfaces;

// One value per hour, hours 1 to 24 at index 0 to 23.
using Dat9Hourly = std::array<float, kDat9Hours>;
using Dat9Vector = std::array<float, 3>;

struct Dat9Header {
    float startYear = 0, startDay = 0;
    int startMonth = 0;
    float endYear = 0, endDay = 0;
    int endMonth = 0;
    int months = 0;  // number of months of the period

    // The period of the header, each date value rounded to the nearest
    // integer; the day numbers are not filled.
    Period period() const;
};

// The solar data of one month part, computed for its first day.
struct Dat9Part {
    // Where the part lies (filled by the reader from the header's period;
    // not written): the month's place in the period (1-based), its calendar
    // month, the part (1 to 4), its first and last day numbers and the day of
    // the year of its first day.
    int monthIndex = 0, month = 0, part = 0;
    int firstDay = 0, lastDay = 0, dayOfYear = 0;

    std::vector<Dat9Hourly> sunlit;            // NB non-screen surfaces, ft2
    std::vector<Dat9Hourly> sunlitAll;         // NS surfaces, screens included, ft2
    std::array<Dat9Vector, kDat9Hours> sun{};  // per hour: X, Y, Z (0 0 0 at night)
    std::vector<Dat9Hourly> cosInc;            // NB non-screen surfaces
    float rotation = 0;                        // degrees
    std::vector<Dat9Vector> normals;           // NB non-screen surfaces
};

struct Dat9Month {
    std::vector<float> insulation;  // 1 or 24 states
    std::vector<Dat9Part> parts;    // the parts that overlap the period, in order
};

struct Dat9 {
    Dat9Header header;
    std::vector<Dat9Month> months;
};

// The writers of a run: the header, then per month its insulation states and
// then each of its parts. writeDat9States throws std::invalid_argument for a
// count other than 1 or 24; writeDat9Part when the NB lists differ in length
// or outnumber the NS list.
void writeDat9Header(UnfWriter& w, const Dat9Header& h);
void writeDat9States(UnfWriter& w, const std::vector<float>& states);
void writeDat9Part(UnfWriter& w, const Dat9Part& p);
// A whole file.
void writeDat9(const std::filesystem::path& file, const Dat9& d);

// Reads a whole file. The parts of each month are those of the header's
// period that overlap it, as the solar program writes them. Throws
// FormatError naming the file and record on a short or inconsistent file, a
// period outside the calendar, a state count other than 1 or 24, or a
// surface count beyond kDat9MaxSurfaces.
Dat9 readDat9(const std::filesystem::path& file);

// The same reading month by month, for a reader that takes the months in
// order and keeps one at a time: the constructor reads the header, next()
// each month, finish() checks that nothing follows the last. Each throws
// where readDat9 would.
class Dat9Reader {
  public:
    explicit Dat9Reader(const std::filesystem::path& file);
    const Dat9Header& header() const { return header_; }
    int months() const { return parts_.nmon; }
    Dat9Month next();
    void finish();

  private:
    std::filesystem::path file_;
    UnfReader in_;
    Dat9Header header_;
    Period period_;
    MonthParts parts_;
    int month_ = 0;
    int nb_ = -1;  // non-screen surfaces, the same in every part
};

// Text dump of the file's contents, for users and tests.
std::vector<std::string> dumpDat9(const Dat9& d);

}  // namespace zc
