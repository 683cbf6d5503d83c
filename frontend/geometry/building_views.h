// The two views of a case's building that work from its prepared geometry
// DAT1.DAT, written afresh from the saved inputs as the preparation writes it:
// the 3-D view, which starts the viewer vistor, and the list of the elements
// facing the outdoors or the ground, read back from the file's columns.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "platform/process.h"
#include "platform/prompt.h"

namespace zomar::geometry {

namespace fs = std::filesystem;

inline constexpr const char* kViewTitle = "View of building";
inline constexpr const char* kViewerProgram = "vistor";

// True when a case is current; otherwise tells kNoCaseMessage. Both views
// need one: without it DAT1.DAT would go into the front end's working
// folder and the viewer would be started on "/".
bool CaseIsOpen(const AppState& state, Prompter& prompter);

// The 3-D view (refused without a current case): writes DAT1.DAT of the
// current case, then starts
// WZOMAR/vistor with the case folder (ending in "/") as its argument and
// working folder, and waits until it ends. A geometry that cannot be written,
// a viewer that cannot start, crashes or ends with a status other than 0 is
// told, naming the command. True when the viewer ran and ended normally.
bool ShowBuildingIn3D(const AppState& state, Prompter& prompter, platform::ProgramStarter& starter);

// One element of DAT1.DAT that faces the outdoors or the ground, its fields
// as the fixed columns of the file hold them.
struct OutdoorElement {
    int number = 0;  // its place among all elements of the file, from 1
    std::string zenith, azimuth, name, shape, construction, front, back, x, y, z;
};

struct OutdoorElements {
    bool found = false;    // DAT1.DAT was there
    std::string headline;  // line 1, trimmed
    int elementCount = 0;  // line 2, columns 8-14
    std::vector<OutdoorElement> rows;
};

// Reads DAT1.DAT of CASEDIR (numbers with a "." whatever the locale).
OutdoorElements ReadOutdoorElements(const fs::path& caseDir);

enum class Orientation { Vertical = 0, Horizontal = 1, Tilted = 2 };
// Vertical: a zenith of 90 or 270; horizontal: 0 or 180 (any whole turn of
// 180 that is odd); tilted: every other zenith.
Orientation OrientationOf(const std::string& zenith);

// The grid rows of a view: "Seq #", "Zenith", "Azimuth", "Surface #",
// "Name", "Shape", "Constr.", "Vf", "Vb", "x0", "y0", "z0".
std::vector<std::vector<std::string>> OutdoorRows(const OutdoorElements& list, Orientation view);
const std::vector<std::string>& OutdoorColumnTitles();

}  // namespace zomar::geometry
