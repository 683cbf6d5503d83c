// Case preparation: the four prepared files DAT1.DAT to DAT4.DAT of a case,
// written from its inputs and the project libraries as saved.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "frontend/model/read_outcome.h"

namespace zomar::runner {

namespace fs = std::filesystem;

// The case to prepare.
struct PrepareContext {
    fs::path projectDir;           // CurProjectDir
    fs::path caseDir;              // CurCaseDir
    std::string caseText;          // CurCaseText, the headline
    std::string accuracyLevel = "2";  // "2" or "4"
};

// A case that cannot be prepared into files the chain reads correctly: an
// input that cannot be read, input beyond a table of the data model, a
// missing SITE.INP, a wall layer whose material is not fully described in
// OPAQUE.LIB, a file that cannot be written. The message names the file and
// the item; when it is thrown, no prepared file has been written.
class PrepareError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads every input of the case and the project libraries afresh into the
// case model and writes DAT1.DAT, DAT2.DAT, DAT3.DAT and DAT4.DAT in the
// case directory. Throws PrepareError.
void prepareCase(const PrepareContext& context);

// The zone count of a case: the highest zone number named on the sides of
// its elements (0 when SURFACE.INP is missing or names no zone). READ, when
// given, receives how SURFACE.INP was read, so that a file that cannot be
// read is not taken for a case without zones.
int caseZoneCount(const fs::path& caseDir, zomar::ReadResult* read = nullptr);

// DAT1.DAT as the 3-D view and the element list read it: the same lines as
// the prepared geometry, without the leakage field. Never deletes a file and
// writes no other prepared file. Throws PrepareError, naming the input, when
// an input of the geometry cannot be read or passes a table.
void writeGeometryForView(const PrepareContext& context);

}  // namespace zomar::runner
