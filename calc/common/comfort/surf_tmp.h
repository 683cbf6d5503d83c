// The hourly surface-temperature table Surf_tmp.TXT of the thermal program,
// read back by the comfort program. Columns are separated by the table's
// separator character (a TAB):
//   21 comment lines;
//   when zones are selected for surface temperatures:
//     the element-id line, only when exactly one zone is selected and its
//       ids are known: six blank fields of 12 characters, then every name
//       in 12 characters, each field followed by the separator;
//     the number of selected zones (free format);
//     per selected zone, in zone order: its number and the number of its
//       surfaces (I3.3, separator, I3.3);
//   per hour and selected zone one row: year, month and day (I5 and the
//     separator each), then a block of 188 characters: the hour (I2.2), the
//     zone (I2.2) and the record index (I1), each followed by the separator,
//     and per temperature F5.1 and the separator: the zone's surfaces in its
//     surface order, the air, the operative and the outdoor temperature
//     (degrees C). Every row is 206 characters long.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/line_stream.h"
#include "calc/common/core/plain_numbers.h"

namespace zc {

inline constexpr const char* kSurfaceTemperatureFileName = "Surf_tmp.TXT";
// Temperatures of a row at most: 27 surfaces, the air, operative and outdoor.
inline constexpr int kSurfTmpMaxValues = 30;

struct SurfTmpZone {
    int zone = 0, surfaces = 0;
};

struct SurfTmpHead {
    std::optional<std::string> idLine;
    std::vector<SurfTmpZone> zones;
};

// The element-id line of NAMES (the element ids, then "Temp", "Op_Temp" and
// "Outd_Temp").
std::string surfTmpIdLine(const std::vector<std::string>& names, char tab);
// The head: the comment lines and, when ZONES is not empty, the id line (if
// any), the zone count and the zone lines.
std::vector<std::string> surfTmpHead(const SurfTmpHead& head, char tab);
// Reads the head from IN as surfTmpHead writes it, with or without the id
// line. Throws FormatError naming the record.
SurfTmpHead readSurfTmpHead(RecordReader& in);
SurfTmpHead readSurfTmpHead(LineStream& in);

struct SurfTmpRow {
    int year = 0, month = 0, day = 0, hour = 0, zone = 0, index = 1;
    std::vector<double> surfaces;  // degrees C, in the zone's surface order
    double air = 0.0, operative = 0.0, outdoor = 0.0;
};
// The row of ROW; throws std::invalid_argument for more surfaces than a row
// holds.
std::string surfTmpRow(const SurfTmpRow& row, char tab);
// The same row written into LINE through WRITER, both kept by the caller
// from row to row so that a table's rows allocate nothing.
void surfTmpRow(const SurfTmpRow& row, char tab, RecordWriter& writer, std::string& line);
// The columns of a row that a writer of many rows makes once and keeps: the
// date (year, month, day), the hour, and the zone with the record index,
// each column with its separator.
std::string surfTmpDateColumns(int year, int month, int day, char tab, RecordWriter& writer);
std::string surfTmpHourColumn(int hour, char tab, RecordWriter& writer);
std::string surfTmpZoneColumns(int zone, int index, char tab, RecordWriter& writer);
// The row of those columns DATE, HOUR and ZONE and the N temperatures TEMPS
// (the surfaces, the air, the operative and the outdoor temperature) written
// into LINE through WRITER; throws std::invalid_argument for more
// temperatures than a row holds.
void surfTmpRow(std::string_view date, std::string_view hour, std::string_view zone,
                const double* temps, std::size_t n, char tab, RecordWriter& writer,
                std::string& line);
// The date, hour, zone and record index of the row REC (free format);
// LINE names it in errors.
SurfTmpRow readSurfTmpRowHead(const std::string& rec, int line);
// The whole row REC of a zone of NSURF surfaces: the head, the NSURF surface
// temperatures, the air and the operative temperature (the outdoor
// temperature is left at 0). Throws FormatError when REC holds fewer values.
SurfTmpRow readSurfTmpRow(const std::string& rec, int nsurf, int line);

// One row read in one pass, for a reader that looks at the head of every row
// and at the temperatures of some: start() reads the head as
// readSurfTmpRowHead does, values() then the temperatures as readSurfTmpRow
// does. A row as the thermal program writes it is taken apart once; any
// other text goes through the free-format reads above, which read it or word
// its fault. The row's vector is kept from row to row.
class SurfTmpRowReader {
  public:
    // The head of the row REC (record LINE), which must stay unchanged until
    // the next start(); throws FormatError as readSurfTmpRowHead.
    const SurfTmpRow& start(std::string_view rec, int line);
    // The temperatures of a zone of NSURF surfaces; throws FormatError as
    // readSurfTmpRow.
    const SurfTmpRow& values(int nsurf);

  private:
    std::string_view rec_;
    int line_ = 0;
    PlainNumbers rest_{std::string_view()};
    bool plain_ = false;
    SurfTmpRow row_;
};

}  // namespace zc
