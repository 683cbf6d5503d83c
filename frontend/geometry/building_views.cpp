/*
 * Shows the open case in a separate 3-D viewer program and lists its outdoor elements by
 * orientation. ShowBuildingIn3D() writes the geometry, runs the viewer and reports a failure of
 * either step. Separately, ReadOutdoorElements() parses the fixed columns of DAT1.DAT, keeping the
 * fields as text; OutdoorRows() then picks the elements of one orientation with OrientationOf()
 * and turns them into cells in the order of OutdoorColumnTitles().
 */
#include "frontend/geometry/building_views.h"

#include <cmath>
#include <exception>

#include "frontend/model/case_inputs.h"
#include "frontend/model/text_helpers.h"
#include "frontend/runner/prepare.h"
#include "frontend/runner/run_status.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::geometry {

namespace {

// Columns FIRST..LAST (from 1) of LINE; shorter lines give what they hold.
std::string columns(const std::string& line, size_t first, size_t last) {
    // Without this test substr() would throw for a line ending well before FIRST. Columns 2 to 9
    // of "ABCDE" give "BCDE".
    if (line.size() < first) return "";
    return line.substr(first - 1, std::min(last, line.size()) - first + 1);
}

// The whole number of a field: its value rounded down.
int whole(const std::string& field) {
    return static_cast<int>(std::floor(LeadingNumber(platform::trimBlanks(field))));
}

}  // namespace

bool CaseIsOpen(const AppState& state, Prompter& prompter) {
    if (!state.CurCaseDir.empty()) return true;
    prompter.message(kViewTitle, kNoCaseMessage, Buttons::Ok, Icon::Warning);
    return false;
}

bool ShowBuildingIn3D(const AppState& state, Prompter& prompter,
                      platform::ProgramStarter& starter) {
    if (!CaseIsOpen(state, prompter)) return false;
    const fs::path caseDir = state.CurCaseDir;
    try {
        runner::writeGeometryForView(
            {state.CurProjectDir, caseDir, state.CurCaseText, state.AccuracyLevel});
    } catch (const std::exception& e) {
        prompter.message(kViewTitle, e.what(), Buttons::Ok, Icon::Warning);
        return false;
    }
    const fs::path viewer =
        platform::absoluteProgram(platform::resolveFile(state.WzomarPath, kViewerProgram));
    const platform::StartOutcome outcome =
        starter.runAndWait(viewer, {runner::caseArgument(caseDir)}, caseDir);
    // Two failures are told apart: here the viewer could not be run at all, below it ran and ended
    // with a nonzero status.
    if (!outcome.ok()) {
        prompter.message(kViewTitle, "The 3-D viewer could not be run.\r" + outcome.message,
                         Buttons::Ok, Icon::Warning);
        return false;
    }
    if (outcome.exitCode != 0) {
        const std::vector<std::string> lines = runner::lastErrorLines(outcome.errorOutput);
        prompter.message(
            kViewTitle,
            "The 3-D viewer " + platform::pathText(viewer) + " " +
                platform::pathText(runner::caseArgument(caseDir)) + " ended with the exit status " +
                std::to_string(outcome.exitCode) +
                (lines.empty() ? std::string() : "\r\n" + runner::lastLinesText("Vistor", lines)),
            Buttons::Ok, Icon::Warning);
        return false;
    }
    return true;
}

OutdoorElements ReadOutdoorElements(const fs::path& caseDir) {
    OutdoorElements list;
    auto file = TextFile::open(platform::resolveFile(caseDir, "DAT1.DAT"));
    if (!file) return list;
    list.found = true;
    list.headline = ReadTrimmedLine(*file);
    const std::string counts = file->nextLine();
    const int zones = whole(columns(counts, 1, 7));
    list.elementCount = whole(columns(counts, 8, 14));
    // Skips as many lines as there are zones plus pairs of zones: 4 zones give 4 + 6 = 10 lines. A
    // zone count outside 1 to kMaxZones skips none.
    if (zones > 0 && zones <= kMaxZones)
        for (int i = 0; i < zones + zones * (zones - 1) / 2; ++i) file->nextLine();
    int number = 0;
    // An element takes two lines, one more when its construction is at least 1, and for shape 3 a
    // hole line with possibly one more. The extra lines are read even though unused, or the next
    // element would start on the wrong line.
    while (!file->atEnd()) {
        const std::string element = file->nextLine();
        const std::string dims = file->nextLine();
        if (whole(columns(dims, 43, 47)) >= 1) file->nextLine();
        if (whole(columns(element, 11, 20)) == 3) {
            const std::string hole = file->nextLine();
            if (whole(columns(hole, 1, 5)) >= 1) file->nextLine();
        }
        ++number;
        OutdoorElement e;
        e.number = number;
        e.name = columns(element, 1, 10);
        e.shape = columns(element, 11, 20);
        e.zenith = columns(element, 21, 30);
        e.azimuth = columns(element, 31, 40);
        e.x = columns(element, 41, 50);
        e.y = columns(element, 51, 60);
        e.z = columns(element, 61, 70);
        e.front = columns(element, 71, 75);
        e.back = columns(element, 76, 80);
        e.construction = columns(dims, 43, 47);
        // Kept when either side is not a positive number: 2 and 0 stays, 2 and 3 is left out.
        if (whole(e.front) <= 0 || whole(e.back) <= 0) list.rows.push_back(e);
    }
    return list;
}

// The sign is dropped, so -90 counts as 90. 90 gives m = 0 and q90 = 1, Vertical; 180 gives q90 =
// 2 and q180 = 1, Horizontal; 45 leaves m = 45, Tilted.
Orientation OrientationOf(const std::string& zenith) {
    const double z = std::fabs(LeadingNumber(platform::trimBlanks(zenith)));
    const long m = static_cast<long>(std::nearbyint(z)) % 90;
    const long q90 = static_cast<long>(std::floor(z / 90));
    const long q180 = static_cast<long>(std::floor(z / 180));
    // Tested before Horizontal, because 270 has q90 = 3 but also q180 = 1 and would pass the next
    // test as well.
    if (m == 0 && q90 % 2 == 1) return Orientation::Vertical;
    if (z == 0 || (m == 0 && q180 % 2 == 1)) return Orientation::Horizontal;
    return Orientation::Tilted;
}

const std::vector<std::string>& OutdoorColumnTitles() {
    static const std::vector<std::string> titles = {"Seq #", "Zenith", "Azimuth", "Surface #",
                                                    "Name",  "Shape",  "Constr.", "Vf",
                                                    "Vb",    "x0",     "y0",      "z0"};
    return titles;
}

// Seq # starts at 1 in each view while Surface # keeps the element's place in the file: if
// elements 3 and 7 are the vertical ones, that view shows them as rows 1 and 2. The cells follow
// OutdoorColumnTitles(), so change both together.
std::vector<std::vector<std::string>> OutdoorRows(const OutdoorElements& list, Orientation view) {
    std::vector<std::vector<std::string>> rows;
    for (const OutdoorElement& e : list.rows) {
        if (OrientationOf(e.zenith) != view) continue;
        rows.push_back({std::to_string(rows.size() + 1), platform::trimBlanks(e.zenith),
                        platform::trimBlanks(e.azimuth), std::to_string(e.number),
                        platform::trimBlanks(e.name), std::to_string(whole(e.shape)),
                        std::to_string(whole(e.construction)), std::to_string(whole(e.front)),
                        std::to_string(whole(e.back)), platform::trimBlanks(e.x),
                        platform::trimBlanks(e.y), platform::trimBlanks(e.z)});
    }
    return rows;
}

}  // namespace zomar::geometry
