// Case preparation: the four prepared files DAT1.DAT to DAT4.DAT of a case,
// written from its inputs and the project libraries as saved.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zomar::runner {

namespace fs = std::filesystem;

// The case to prepare.
struct PrepareContext {
    fs::path projectDir;           // CurProjectDir
    fs::path caseDir;              // CurCaseDir
    std::string caseText;          // CurCaseText, the headline
    std::string accuracyLevel = "2";  // "2" or "4"
};

// A case that cannot be prepared into files the chain reads correctly (a wall
// layer whose material is not in OPAQUE.LIB, a file that cannot be written).
// The message names what is wrong; files already written stay as they are.
class PrepareError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads every input of the case and the project libraries afresh and writes
// DAT1.DAT, DAT2.DAT, DAT3.DAT and DAT4.DAT in the case directory. Throws
// PrepareError.
void prepareCase(const PrepareContext& context);

// The zone count of a case: the highest zone number named on the sides of
// its elements (0 when SURFACE.INP is missing or names no zone).
int caseZoneCount(const fs::path& caseDir);

// DAT1.DAT as the 3-D view and the element list read it: the same lines as
// the prepared geometry, without the leakage field. Never deletes a file and
// writes no other prepared file.
void writeGeometryForView(const PrepareContext& context);

}  // namespace zomar::runner
