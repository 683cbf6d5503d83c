// A case folder with its elements and the HVAC editor opened on it with
// grids in memory, a scripted prompter and scripted small dialogs.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/hvac/hvac_editor.h"
#include "frontend/shell/grid.h"
#include "frontend/shell/tests/support.h"
#include "hvac_fixture.h"
#include "platform/prompt.h"

namespace hvactest {

namespace fs = std::filesystem;

// The small dialogs answer from queues; an empty queue cancels.
class ScriptedDialogs : public zomar::hvac::HvacDialogs {
  public:
    std::deque<std::optional<std::string>> names;  // add, copy and rename
    std::deque<int> targets;                       // volume copy
    std::deque<std::optional<zomar::hvac::PeriodDates>> periods;
    std::vector<zomar::hvac::DailyRequest> dailyRequests;
    std::vector<zomar::hvac::MonthlyRequest> monthlyRequests;
    std::vector<std::string> shown;  // which dialog, in order
    std::vector<int> helpTopics;

    std::optional<std::string> addSchedule() override { return name("add"); }
    std::optional<std::string> copySchedule(const std::string& source) override {
        return name("copy " + source);
    }
    std::optional<std::string> renameSchedule() override { return name("rename"); }
    int copyVolume(int volumes, int current) override {
        shown.push_back("volume " + std::to_string(volumes) + " " + std::to_string(current));
        if (targets.empty()) return 0;
        const int t = targets.front();
        targets.pop_front();
        return t;
    }
    std::optional<zomar::hvac::PeriodDates> dailyPeriod(
        const zomar::hvac::DailyRequest& r) override {
        shown.push_back("daily");
        dailyRequests.push_back(r);
        return period();
    }
    std::optional<zomar::hvac::PeriodDates> monthlyPeriod(
        const zomar::hvac::MonthlyRequest& r) override {
        shown.push_back("monthly");
        monthlyRequests.push_back(r);
        return period();
    }
    void help(int topic) override { helpTopics.push_back(topic); }

  private:
    std::optional<std::string> name(const std::string& what) {
        shown.push_back(what);
        if (names.empty()) return std::nullopt;
        auto n = names.front();
        names.pop_front();
        return n;
    }
    std::optional<zomar::hvac::PeriodDates> period() {
        if (periods.empty()) return std::nullopt;
        auto p = periods.front();
        periods.pop_front();
        return p;
    }
};

// SURFACE.INP of VOLUMES volumes in a row: volume v's outer wall (shape 1,
// volume v to the outdoors), and between neighbours v and v + 1 a wall with
// a door (shape 2) when DOORS, else a plain wall.
inline std::vector<std::string> rowOfVolumes(int volumes, bool doors = true) {
    std::vector<std::string> lines;
    for (int v = 1; v <= volumes; ++v) {
        auto outer = surfaceRecord("Outer" + std::to_string(v), 1, v, 0);
        lines.insert(lines.end(), outer.begin(), outer.end());
        if (v < volumes) {
            auto inner = surfaceRecord("Inner" + std::to_string(v), doors ? 2 : 1, v, v + 1);
            lines.insert(lines.end(), inner.begin(), inner.end());
        }
    }
    return lines;
}

inline void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    shelltest::writeFile(file, bytes);
}

// A case folder: SURFACE.INP, THERMAL.INP "------" and, when given, HVAC_Cal.Inp.
struct CaseFolder {
    shelltest::TempDir dir;
    fs::path caseDir = dir / "case1";

    explicit CaseFolder(const std::vector<std::string>& surface,
                        const std::optional<std::vector<std::string>>& hvac = std::nullopt) {
        fs::create_directories(caseDir);
        if (!surface.empty()) writeLines(caseDir / "SURFACE.INP", surface);
        writeLines(caseDir / "THERMAL.INP", {"------"});
        if (hvac) writeLines(caseDir / "HVAC_Cal.Inp", *hvac);
    }
    std::string hvacBytes() const { return shelltest::readFile(caseDir / "HVAC_Cal.Inp"); }
    std::string flags() const { return shelltest::readFile(caseDir / "THERMAL.INP"); }
};

// The editor on a case folder, its grids in memory.
// The application state of an open case.
inline zomar::AppState caseState(const fs::path& caseDir) {
    zomar::AppState state;
    state.CurProjectDir = caseDir.parent_path().string();
    state.CurCaseDir = caseDir.string();
    state.CurCaseName = caseDir.filename().string();
    return state;
}

struct Editor {
    zomar::AppState state;
    zomar::ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    zomar::hvac::HvacEditor editor;
    std::unique_ptr<zomar::shell::TextGrid> loads, openings, fill;
    bool opened = false;

    explicit Editor(const fs::path& caseDir)
        : state(caseState(caseDir)), editor(state, prompter, dialogs) {
        if (!editor.readCase()) return;
        loads = std::make_unique<zomar::shell::TextGrid>(25, 9);
        openings = std::make_unique<zomar::shell::TextGrid>(25, 1 + editor.openingColumns());
        fill = std::make_unique<zomar::shell::TextGrid>(2, editor.fillGridColumns());
        opened = editor.load({*loads, *openings, *fill});
    }

    // Types TEXT into cell (ROW, COLUMN) of GRID as a user would: a click
    // there, then the keys.
    void type(zomar::hvac::HvacEditor::GridId id, int row, int column, const std::string& text) {
        zomar::shell::TextGrid& grid = id == zomar::hvac::HvacEditor::Loads      ? *loads
                                       : id == zomar::hvac::HvacEditor::Openings ? *openings
                                                                                 : *fill;
        grid.setCurrent(row, column);
        editor.userMovedCell(id);
        for (char c : text) {
            zomar::hvac::KeyPress k;
            if (c >= '0' && c <= '9')
                k = {zomar::hvac::GridKey::Digit, c};
            else if (c == '.' || c == ',')
                k.key = zomar::hvac::GridKey::Point;
            else if (c == '-')
                k.key = zomar::hvac::GridKey::Minus;
            else if (c == 'x' || c == 'X')
                k.key = zomar::hvac::GridKey::LetterX;
            else if (c == '\x1b')
                k.key = zomar::hvac::GridKey::Escape;
            else if (c == '\b')
                k.key = zomar::hvac::GridKey::Backspace;
            editor.keyDown(id, k);
        }
    }
    // The messages shown so far, and forgets them.
    std::vector<std::string> messages() {
        std::vector<std::string> m;
        for (const auto& s : prompter.shown) m.push_back(s.text);
        prompter.shown.clear();
        return m;
    }
};

}  // namespace hvactest
