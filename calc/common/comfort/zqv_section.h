// The two sections of the comfort base file written by the thermal program
// after the end of the ZRAD section:
//   "C***ZQV1-S"
//   the comfort zone number (free format; -2 when the case has none)
//   one record (6I5,2F8.2) per surface of the comfort zone, in surface
//     order: its position in the zone's surface list, the element number,
//     the surface number, the element type, the zone of the surface, the
//     zone on the element's other side, the long-wave emissivity and the
//     solar absorptance
//   "C***ZQV1-E"
//   "C***ZQV2-S"
//   one record (2I3,F10.3,I3,27F8.3) per simulated hour: the hour, the
//     comfort zone, the direct normal irradiance (W/m2), the count n of the
//     zone's surfaces (0 without a comfort zone) and n values, the
//     short-wave power leaving each surface (W) in the zone's surface order
//   "C***ZQV2-E"
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zc {

// Values of an hour record of ZQV2 at most (the surfaces of one zone).
inline constexpr int kZqv2MaxValues = 27;

// The start marker of ZQV1 and the comfort zone record.
std::vector<std::string> zqv1SectionHead(int comfortZone);

struct Zqv1Surface {
    int local = 0;  // position in the zone's surface list
    int element = 0, surface = 0, type = 0, zone = 0, other = 0;
    double emissivity = 0.0, absorptance = 0.0;
};
std::string zqv1SurfaceRecord(const Zqv1Surface& s);
// A surface record, read by the free-format read READ (of the next record).
Zqv1Surface readZqv1SurfaceRecord(ListRead read);

struct Zqv2Hour {
    int hour = 0, zone = 0;
    double directNormal = 0.0;  // W/m2
    std::vector<double> power;  // W, one value per surface of the zone
};
// The hour record; throws std::invalid_argument for more than
// kZqv2MaxValues values, which one record cannot hold.
std::string zqv2HourRecord(const Zqv2Hour& h);
// The same record written through WRITER (kept by the caller from hour to
// hour); the record is WRITER's first.
std::string_view zqv2HourRecord(const Zqv2Hour& h, RecordWriter& writer);
// An hour record REC in its fixed columns, with as many values as its count
// says; LINE names it in errors. A count outside 0 to kZqv2MaxValues throws
// FormatError.
Zqv2Hour readZqv2HourRecord(const std::string& rec, int line);
// The same into H, whose vector is kept from record to record (all of H is
// set, or the read throws).
void readZqv2HourRecord(std::string_view rec, int line, Zqv2Hour& h);

}  // namespace zc
