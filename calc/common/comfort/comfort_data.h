// The comfort data of a case in its two forms: the text file Comfort.GGG
// (room head, number of days, one line per hour) and the direct-access file
// Comfort.DDD (one fixed-length binary record per hour). One codec for each,
// shared by the comfort program that writes them and the mapping programs
// that read them.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "platform/files.h"

namespace zc {

inline constexpr const char* kComfortTextFileName = "Comfort.GGG";
inline constexpr const char* kComfortHourFileName = "Comfort.DDD";
// Surfaces a reader of the comfort data can hold (the writer produces at most
// the 27 surfaces of a zone).
inline constexpr int kComfortMaxSurfaces = 36;
// Days of the hourly part a reader takes.
inline constexpr int kComfortMaxDays = 366;
// A surface with this many corners or more holds the next surface of the
// list as its opening (a wall with a hole is one outline of ten corners).
inline constexpr int kComfortOpeningCorners = 6;

// One surface of the comfort zone as Comfort.GGG holds it.
struct ComfortSurfaceData {
    int side = 0;  // zone on the element's other side (0 outdoors, -1 ground)
    int kind = 0;  // element type; 6 is a window
    double absorptivity = 0.0;
    double emissivity = 0.0;
    int ncorner = 0;                             // as written; a negative count holds no corners
    std::vector<std::array<double, 3>> corners;  // x, y, z in metres
};

// Records 1 and 2 and the surface blocks of Comfort.GGG.
struct ComfortFileHead {
    std::string title;      // 80 characters
    int zone = 0;           // comfort zone number
    double rotation = 0.0;  // building rotation, degrees
    std::vector<ComfortSurfaceData> surfaces;
};

// The values of one surface in one hour.
struct ComfortSurfaceHour {
    double swRad = 0.0;         // short-wave radiation: W in Comfort.GGG, W/m2 in Comfort.DDD
    double temperature = 0.0;   // inner surface temperature, degC
    double directFactor = 0.0;  // direct transmittance
};

// One hour of the period.
struct ComfortHourRecord {
    int month = 0;
    int day = 0;
    int hour = 0;
    double airTemp = 0.0;    // zone air temperature, degC
    double directRad = 0.0;  // direct normal irradiance, W/m2
    // Sun vector: southward, eastward, vertical (cosine of the zenith angle).
    std::array<double, 3> sun{};
    std::vector<ComfortSurfaceHour> surfaces;
};

// The bounding box of a surface's corners (low above high when it has none).
struct ComfortBox {
    std::array<double, 3> low{};
    std::array<double, 3> high{};
};
ComfortBox comfortBoundingBox(const ComfortSurfaceData& s);
// The area of an axis-parallel rectangle from its box: the product of the
// extents on the two axes other than the first one whose extent is not above 0.
double comfortBoxArea(const ComfortBox& box);
// True when surface PREV holds the surface after it as its opening: an
// outline of kComfortOpeningCorners corners or more that is not a window.
inline bool holdsOpening(const ComfortSurfaceData& prev) {
    return prev.ncorner >= kComfortOpeningCorners && prev.kind != 6;
}

// ---- Comfort.GGG ----

// Record 1, record 2 and the surface records (2I10,2F10.2,I10 and the corners
// in 9F7.2).
std::vector<std::string> comfortHeadRecords(const ComfortFileHead& head);
// The number-of-days record (free format: one blank, then the integer).
std::string comfortDaysRecord(int ndays);
// One hourly record: 3I3, 2F10.3, 3F7.3, then per surface 2F10.3, F6.3;
// 50 + 26 characters per surface.
std::string comfortHourText(const ComfortHourRecord& rec);
// The same record written into LINE through WRITER, both kept by the caller
// from hour to hour, and into READ the values that a free-format read of
// LINE gives (the values as their fields rounded them), when the writer can
// tell them: true when every field's text is a number with a blank before
// it. False when a field holds asterisks or a number that fills its width
// (and so joins the one before); READ is then incomplete and only a read of
// LINE gives its values.
bool comfortHourText(const ComfortHourRecord& rec, RecordWriter& writer, std::string& line,
                     ComfortHourRecord& read);
inline std::size_t comfortHourTextLength(int nsurf) {
    return 50 + 26 * static_cast<std::size_t>(nsurf);
}

// More surfaces than the reader's limit: nothing after the counts is read.
class ComfortTooManySurfaces : public FormatError {
  public:
    using FormatError::FormatError;
};

// Reads the head of Comfort.GGG from IN: the title record (cut or padded to
// 80 characters), the zone, rotation and surface count (one free-format
// read), then each surface in a free-format read of its own. Throws
// ComfortTooManySurfaces when the count exceeds MAXSURFACES (before any
// surface is read) and FormatError on a bad or missing value. A negative
// surface count reads no surface.
ComfortFileHead readComfortHead(RecordReader& in, int maxSurfaces = kComfortMaxSurfaces);
// The number of days (a free-format read from the next record).
int readComfortDays(RecordReader& in);
// The next hourly record of NSURF surfaces (one free-format read). Throws
// FormatError at the end of the file or on a bad value.
ComfortHourRecord readComfortHourText(RecordReader& in, int nsurf);
// The hourly record TEXT of NSURF surfaces into REC, as a free-format read of
// it gives it (readComfortHourText of TEXT alone); false when it cannot be
// read.
bool readComfortHourText(std::string_view text, int nsurf, ComfortHourRecord& rec);

// ---- Comfort.DDD ----

// Bytes of one record: 46 + 24 per surface.
inline std::size_t comfortHourRecordLength(int nsurf) {
    return 46 + 24 * static_cast<std::size_t>(nsurf);
}

// The record of REC, field by field little-endian: month, day, hour as 16-bit
// integers, then air temperature, direct radiation, the sun vector and per
// surface its three values as 64-bit reals. REC must hold NSURF surfaces.
// Throws FormatError when a date field does not fit 16 bits.
std::string encodeComfortHour(const ComfortHourRecord& rec, int nsurf);
// The same record into OUT (its former content replaced).
void encodeComfortHour(const ComfortHourRecord& rec, int nsurf, std::string& out);
// The record back from exactly comfortHourRecordLength(NSURF) bytes.
ComfortHourRecord decodeComfortHour(std::string_view bytes, int nsurf);

// Writes Comfort.DDD (or a file standing in for it) record by record, under
// a temporary name beside it until close().
class ComfortHourWriter {
  public:
    // Starts FILE; throws std::runtime_error "Cannot write FILE: reason".
    ComfortHourWriter(const std::filesystem::path& file, int nsurf);
    void write(const ComfortHourRecord& rec);
    long records() const { return records_; }
    // Puts the file in place; throws std::runtime_error naming it on a write
    // error. A writer destroyed without close() leaves no file.
    void close();

  private:
    std::filesystem::path path_;
    int nsurf_;
    platform::AtomicFileWriter out_;
    long records_ = 0;
    std::string record_;
};

// Reads Comfort.DDD by record number. The file stays open while the reader lives.
class ComfortHourReader {
  public:
    // Opens an existing FILE of NSURF-surface records; throws FormatError
    // naming it when it cannot be opened.
    ComfortHourReader(const std::filesystem::path& file, int nsurf);
    const std::filesystem::path& path() const { return path_; }
    std::size_t recordLength() const { return comfortHourRecordLength(nsurf_); }
    std::uintmax_t sizeBytes() const { return size_; }
    // Whole records in the file.
    long recordCount() const { return static_cast<long>(size_ / recordLength()); }
    // True when the file holds exactly NDAYS days of 24 records.
    bool holdsDays(int ndays) const;
    // Record N (1-based); throws FormatError naming the file and record when
    // the record lies beyond the file or cannot be read.
    ComfortHourRecord read(long n);

  private:
    std::filesystem::path path_;
    int nsurf_;
    std::ifstream in_;
    std::uintmax_t size_ = 0;
};

// Record number of hour H (1-24) of day D (1-based) of the period.
inline long comfortHourRecordNumber(int day, int hour) {
    return 24L * (day - 1) + hour;
}

}  // namespace zc
