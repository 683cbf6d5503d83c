// The comfort data of a finished run: XJ_KOMFORT_CREATE joins the comfort
// sections of Kmfrtbas.DAT (ZNOD, ZKF, ZRAD, ZQV1, ZQV2) with the hourly
// surface temperatures of Surf_tmp.TXT into the records of Comfort.GGG, and
// XJ_KOMFORT_DACC turns its hourly part into Comfort.DDD.
#pragma once

#include <filesystem>
#include <string>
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
    kKomfortBadInput = -1,      // a record that cannot be read or breaks the tables, a missing marker
    kKomfortNoData = 1,         // no comfort zone, or Kmfrtbas.DAT or Surf_tmp.TXT missing
    kKomfortZqv1Sequence = 2,   // a ZQV1 record out of sequence
    kKomfortZkfSequence = 3,    // a ZKF record out of sequence
    kKomfortZqv2Hour = 4,       // a ZQV2 record for the wrong hour
    kKomfortSurfTmpHour = 5,    // the comfort zone's temperature record for the wrong hour
};

// Why XJ_KOMFORT_CREATE wrote no comfort data: the outcome code, the file,
// the record (its line number; 0 where the fault is the file's as a whole)
// and the item with what is wrong. what() is the message the comfort
// program reports after the code.
class KomfortInputError : public FatalError {
public:
    KomfortInputError(int code, std::string file, int record, std::string item, const std::string& message);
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
    std::vector<std::string> records;  // the records of Comfort.GGG
};

// Reads the sections and Surf_tmp.TXT of the case of RUN. Every reason to
// write nothing throws KomfortInputError: no comfort zone or a missing file,
// a record out of sequence or for the wrong hour (codes 1 to 5), and a bad
// or missing record (a missing marker, a section that ends early, text in a
// number field, a count beyond the tables, a day outside the month parts, a
// surface table without the comfort zone or with another number of its
// surfaces; kKomfortBadInput) naming the file and record.
KomfortCreateResult XJ_KOMFORT_CREATE(const ChainRun& run);

struct KomfortDaccResult {
    int nsurf = 0;
    int ndays = 0;
    long records = 0;  // hourly records written
};

// Converts the Comfort.GGG file GGG into the direct-access file DDD: one
// record per hourly line, each surface's short-wave power divided by its
// area (0 for a surface whose area is 0), an opening's area taken off the
// surface that holds it. Stops at the first hourly line that cannot be read.
// Throws KomfortInputError when the head of GGG cannot be read and
// std::runtime_error when DDD cannot be written.
KomfortDaccResult XJ_KOMFORT_DACC(const std::filesystem::path& ggg, const std::filesystem::path& ddd);

// The areas of SURFACES for the power per area: each surface's bounding-box
// area, less that of the opening that follows a surface holding one.
std::vector<double> komfortSurfaceAreas(const std::vector<ComfortSurfaceData>& surfaces);

}  // namespace zc
