// The ZRAD section of the comfort base file, written by the solar program
// after the end of the ZKF section:
//   "C***ZRAD-S"
//   the comfort zone number (free format)
//   the rotation (degrees) and the start year, month, day and end year,
//     month, day of the period, each on its own record (F10.3)
//   per month part of the period (months in order, parts 1 to 4 that overlap
//     the period): the calendar month and the day of the year of the part's
//     first day (free format); then per hour 1 to 24:
//       the hour record (I4,A,3F10.3): the hour, " 0", the cosine of the
//         zenith angle, the southward and the eastward horizontal component
//         of the sun vector before the building's rotation (0 0 0 at night);
//       while the sun is up, one record (I4,A,2I4,3F10.3) per face of a
//         glazed element (or screen with a shading definition) facing into
//         the comfort zone: the hour, " 1", the element kind, the surface
//         number, the absolute cosine of incidence on the element's first
//         face, its angle (radians) and the element's direct transmittance
//   "C***ZRAD-E"
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zc {

// The marker record and the head: zone, rotation and the six date values.
std::vector<std::string> zradSectionHead(int comfortZone, double rotation,
                                         const double (&dates)[6]);
// The record that opens a month part.
std::string zradPartRecord(int month, int dayOfYear);
std::string zradHourRecord(int hour, double cosZenith, double south, double east);
std::string zradFaceRecord(int hour, int kind, int surface, double cosInc, double angle,
                           double trans);
// The same records through WRITER (kept by the caller from record to record).
std::string_view zradHourRecord(RecordWriter& writer, int hour, double cosZenith, double south,
                                double east);
std::string_view zradFaceRecord(RecordWriter& writer, int hour, int kind, int surface,
                                double cosInc, double angle, double trans);
// The end marker.
std::string zradSectionEnd();

// The records read back by the comfort program.
struct ZradHour {
    int hour = 0;
    double cosZenith = 0.0, south = 0.0, east = 0.0;
};
struct ZradFace {
    int hour = 0, kind = 0, surface = 0;
    double cosInc = 0.0, angle = 0.0, trans = 0.0;
};
// An hour record, read by the free-format read READ (of the next record).
ZradHour readZradHourRecord(ListRead read);
// The hour record REC alone into H, as that read gives it, when its values
// are plain numbers (PlainNumbers); false, with H in any state, for a record
// in another form, which only the free-format read reads or refuses.
bool readPlainZradHourRecord(std::string_view rec, ZradHour& h);
// A face record REC, read in its fixed columns; LINE names it in errors.
ZradFace readZradFaceRecord(const std::string& rec, int line);

}  // namespace zc
