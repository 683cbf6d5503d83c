// The preparation's checks of a case read into the case model: every value
// that goes into DAT1.DAT to DAT4.DAT is one number and nothing else, within
// the range its editor enforces and the field it is written into; every
// reference (wall type, window type, curtain, material) names an entry of
// its library; the dates are dates of the calendar; the fans of every zone
// balance. Each refusal names the user's file, the line and the item.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/model/case_model.h"
#include "frontend/model/libraries.h"
#include "frontend/runner/input_check.h"

namespace zomar::runner {

namespace fs = std::filesystem;

// Fills in MODEL the empty values that an editor never leaves empty with
// the default that editor stores (the leakage of an element; the wind value
// of SITE.INP, which the writers take as 0), each told as a notice of CHECK.
// Runs before checkCaseInputs.
void takeEditorDefaults(zomar::CaseModel& model, InputCheck& check);

// Checks MODEL, read from the case folder CASEDIR, into CHECK. A case of one
// zone is checked without its forced ventilation, which it does not keep.
void checkCaseInputs(const zomar::CaseModel& model, const fs::path& caseDir, InputCheck& check);

// The refusal, at AT, of the area AREA (m2, written AREATEXT) of an advection
// connection of DISTANCE m that joins its zones wider than the thermal
// program solves (kAdvectionWidthLimit); nothing when it solves them. The
// advection editor tells it in the same words.
std::optional<std::string> advectionWidthRefusal(const ValuePlace& at, const std::string& areaText,
                                                 double distance, double area);

// Where the rows of the glazing tables came from, and how their files were
// read (missing, empty, cut short).
struct GlazingLines {
    RowLines<zomar::kMaxGlassTypes + 1> glass{};
    RowLines<zomar::kMaxGasTypes + 1> gas{};
    KeyedLines<zomar::kMaxWindowTypes + 1> windowTypes;
    zomar::ReadResult glassRead, gasRead, windowTypesRead;
};

// Checks the glass, gas and window types that go into Wndw.Lib into CHECK.
void checkGlazing(const zomar::GlazingTables& tables, const GlazingLines& lines, InputCheck& check);

}  // namespace zomar::runner
