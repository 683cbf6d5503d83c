// Case preparation: the four prepared files DAT1.DAT to DAT4.DAT of a case,
// written from its inputs and the project libraries as saved.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/model/read_outcome.h"

namespace zomar::runner {

namespace fs = std::filesystem;

// The case to prepare.
struct PrepareContext {
    fs::path projectDir;              // CurProjectDir
    fs::path caseDir;                 // CurCaseDir
    std::string caseText;             // CurCaseText, the headline
    std::string accuracyLevel = "2";  // "2" or "4"
};

// Geometry that cannot be written for the views: an input of the geometry
// that cannot be read or passes a table. The message names the file and
// the item; when it is thrown, no file has been written.
class PrepareError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a preparation did. A case is refused when an input cannot be read or
// passes a table of the data model, when SITE.INP is missing, or when a
// value the prepared files would hold is not one number within the range
// its editor enforces, is too wide for its field, is no date, names no
// entry of its library, or leaves a zone's fans unbalanced; also when a
// prepared file cannot be written. A refused case has no prepared file
// written and keeps every input file.
struct PrepareResult {
    fs::path caseDir;
    // Every refusal of the case, each naming the user's file, the line, the
    // item, the value and what is allowed.
    std::vector<std::string> refusals;
    // What the preparation did beside writing the four files ("FORCEVEN.INP
    // deleted: the case has one zone").
    std::vector<std::string> notices;

    bool prepared() const { return refusals.empty(); }
    // The message of a refused case: a line naming the case, then the first
    // refusals, one a line, and "and N more" when there are more.
    std::string refusalMessage() const;
};

// Reads every input of the case and the project libraries afresh into the
// case model, checks every value it hands on and every reference, and when
// the case passes writes DAT1.DAT, DAT2.DAT, DAT3.DAT and DAT4.DAT in the
// case directory. A case whose elements name one zone keeps no forced
// ventilation: its DAT4.DAT has zero flows, and once the case is prepared
// its FORCEVEN.INP is deleted (a notice says so). Never throws for what it
// finds in the files.
[[nodiscard]] PrepareResult prepareCase(const PrepareContext& context);

// A case read and checked, with its four prepared files made and nothing
// written yet: prepareCase up to its writing, for a run that puts the files
// in place only once the results of the case's last run are gone.
struct PreparedFiles {
    PrepareResult result;  // its refusals (then no file is made) and notices
    // "DAT1.DAT" to "DAT4.DAT" with their bytes, in this order.
    std::vector<std::pair<std::string, std::string>> files;
    bool oneZone = false;  // its FORCEVEN.INP goes once the files are in place
};
[[nodiscard]] PreparedFiles makePreparedFiles(const PrepareContext& context);

// What follows once the files of PREPARED are in place: the FORCEVEN.INP of
// a case of one zone is deleted, told in PREPARED.result (a notice, or a
// refusal when it cannot be deleted).
void afterPreparedFilesPlaced(const PrepareContext& context, PreparedFiles& prepared);

// The notice of a deleted FORCEVEN.INP.
inline constexpr const char* kForcedVentDeletedNotice =
    "FORCEVEN.INP deleted: the case has one zone";

// The zone count of a case: the highest zone number named on the sides of
// its elements (0 when SURFACE.INP is missing or names no zone). READ, when
// given, receives how SURFACE.INP was read, so that a file that cannot be
// read is not taken for a case without zones.
int caseZoneCount(const fs::path& caseDir, zomar::ReadResult* read = nullptr);

// DAT1.DAT as the 3-D view and the element list read it, written by the
// preparation's own writer: one file under one name, so that for a case the
// preparation accepts it is the prepared DAT1.DAT byte for byte, and a view
// never leaves the chain a geometry it did not prepare. The other inputs are
// not checked; never deletes a file and writes no other prepared file.
// Throws PrepareError, naming the input, when an input of the geometry
// cannot be read or passes a table.
void writeGeometryForView(const PrepareContext& context);

}  // namespace zomar::runner
