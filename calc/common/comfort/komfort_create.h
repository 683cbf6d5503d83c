// The comfort data of a finished run: XJ_KOMFORT_CREATE joins the comfort
// sections of Kmfrtbas.DAT (ZNOD, ZKF, ZRAD, ZQV1, ZQV2) with the hourly
// surface temperatures of Surf_tmp.TXT into the records of Comfort.GGG, and
// XJ_KOMFORT_DACC turns its hourly part into Comfort.DDD.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/common/comfort/comfort_data.h"
#include "calc/common/comfort/surf_tmp.h"
#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"

namespace zc {

// Surfaces of the comfort zone and corners of a surface in the sections.
inline constexpr int kKomfortMaxZoneSurfaces = limits::kMaxZoneSurfaces;
inline constexpr int kKomfortMaxCorners = limits::kMaxCorners;

// Outcome codes of XJ_KOMFORT_CREATE: why it wrote no comfort data. The
// comfort program names codes 1 to 5 in its message.
enum KomfortCreateCode {
    kKomfortBadInput = -1,  // a record that cannot be read or breaks the tables, a missing marker
    kKomfortNoData = 1,     // no comfort zone, or Kmfrtbas.DAT or Surf_tmp.TXT missing
    kKomfortZqv1Sequence = 2,  // a ZQV1 record out of sequence
    kKomfortZkfSequence = 3,   // a ZKF record out of sequence
    kKomfortZqv2Hour = 4,      // a ZQV2 record for the wrong hour
    kKomfortSurfTmpHour = 5,   // the comfort zone's temperature record for the wrong hour
};

// Why XJ_KOMFORT_CREATE wrote no comfort data: the outcome code, the file,
// the record (its line number; 0 where the fault is the file's as a whole)
// and the item with what is wrong. what() is the message the comfort
// program reports after the code.
class KomfortInputError : public FatalError {
  public:
    KomfortInputError(int code, std::string file, int record, std::string item,
                      const std::string& message);
    int code() const { return code_; }
    const std::string& file() const { return file_; }
    int record() const { return record_; }
    const std::string& item() const { return item_; }

  private:
    int code_;
    std::string file_;
    int record_;
    std::string item_;
};

struct KomfortCreateResult {
    int nsurf = 0;
    int ndays = 0;
    std::vector<std::string> records;  // the records of Comfort.GGG, when kept
};

// Where XJ_KOMFORT_CREATE puts the records of Comfort.GGG as it makes them.
class KomfortRecords {
  public:
    virtual ~KomfortRecords() = default;
    // The records before the hours: the title, the zone record, the surface
    // records and the number of days.
    virtual void head(const std::vector<std::string>& records) = 0;
    // The next hourly record; READ, when not null, holds the values that a
    // free-format read of it gives (those its writer rounded them to), so
    // that they need not be read back from the text.
    virtual void hour(std::string_view record, const ComfortHourRecord* read) = 0;
};

// Reads the sections and Surf_tmp.TXT of the case of RUN and puts the
// records of Comfort.GGG into OUT: the head once the sections before the
// hours have been read, then each hour as it is read, so that the memory
// does not grow with the period. Every reason to write nothing throws
// KomfortInputError (and OUT then holds part of the file): no comfort zone
// or a missing file, a record out of sequence or for the wrong hour (codes 1
// to 5), and a bad or missing record (a missing marker, a section that ends
// early, text in a number field, a count beyond the tables, a day outside
// the month parts, a surface table without the comfort zone or with another
// number of its surfaces; kKomfortBadInput) naming the file and record.
KomfortCreateResult XJ_KOMFORT_CREATE(const ChainRun& run, KomfortRecords& out);
// The same with the records kept in the result.
KomfortCreateResult XJ_KOMFORT_CREATE(const ChainRun& run);

struct KomfortDaccResult {
    int nsurf = 0;
    int ndays = 0;
    long records = 0;  // hourly records written
};

// XJ_KOMFORT_DACC: the direct-access file Comfort.DDD from the records of
// Comfort.GGG as they are made: one record per hourly line, with the values
// that a free-format read of the line gives (read from the line only when
// they do not come with it), each surface's short-wave power
// divided by its area (0 for a surface whose area is 0), an opening's area
// taken off the surface that holds it. The areas come from the surfaces as a
// read of the head records gives them. The conversion stops at the first
// hourly line that cannot be read.
class KomfortDacc : public KomfortRecords {
  public:
    // GGG names the text file in errors; DDD is written under a temporary
    // name until commit(), from the head on (when DDD cannot be written,
    // head() throws std::runtime_error).
    KomfortDacc(std::string ggg, const std::filesystem::path& ddd);
    void head(const std::vector<std::string>& records) override;
    void hour(std::string_view record, const ComfortHourRecord* read) override;
    // What was converted; throws KomfortInputError when the head could not
    // be read.
    KomfortDaccResult result() const;
    // Puts DDD in place; throws as result() does, and std::runtime_error
    // naming DDD on a write error. Without a commit the writer leaves no
    // file.
    void commit();

  private:
    std::string ggg_;
    std::filesystem::path ddd_;
    std::optional<ComfortHourWriter> writer_;  // from a head that could be read
    KomfortDaccResult out_;
    std::vector<double> area_;
    std::optional<KomfortInputError> headError_;
    bool stopped_ = true;  // no head read yet, or a line that could not be read
    ComfortHourRecord rec_;
};

// The areas of SURFACES for the power per area: each surface's bounding-box
// area, less that of the opening that follows a surface holding one.
std::vector<double> komfortSurfaceAreas(const std::vector<ComfortSurfaceData>& surfaces);

}  // namespace zc
