// The schedules the editor saves, as the case preparation writes them into
// the thermal program's input DAT4.DAT (the example house: two zones and a
// partition with a door between them).
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "examples/tests/example_copy.h"
#include "frontend/model/hvac_file.h"
#include "frontend/runner/prepare.h"
#include "frontend/runner/window_library.h"
#include "platform/files.h"

using namespace zomar::hvac;
using hvactest::Editor;

namespace {

namespace fs = std::filesystem;

struct ExampleCase {
    example_test::TempCopy copy;
    fs::path caseDir = copy.project / "case1";

    ExampleCase() {
        std::string problem;
        EXPECT_TRUE(zomar::runner::createWindowLibrary(copy.project, problem)) << problem;
    }
    // The schedule section of DAT4.DAT. The example asks for hourly zone
    // results, so the seven head lines are followed by the output selection
    // (one line and one per zone) and the comfort line; then come the head,
    // load-file and name lines of the schedules and one block per zone.
    std::vector<std::string> scheduleSection() {
        const zomar::runner::PrepareResult prepared =
            zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"});
        EXPECT_TRUE(prepared.prepared()) << prepared.refusalMessage();
        const std::vector<std::string> dat4 = platform::readLines(caseDir / "DAT4.DAT");
        const int zones = zomar::runner::caseZoneCount(caseDir);
        const size_t start = 9 + static_cast<size_t>(zones);
        size_t end = start + 3;
        for (int zone = 1; zone <= zones; ++zone) {
            const int periods = std::stoi(dat4.at(end + 1));
            end += 2 + static_cast<size_t>(periods) * 26;
        }
        return std::vector<std::string>(dat4.begin() + static_cast<long>(start),
                                        dat4.begin() + static_cast<long>(end));
    }
    // Adds volume V to SURFACE.INP: a copy of the partition (shape 2, the
    // door) between FROM and V, and a copy of an outer wall of V.
    void addVolume(int from, int v) {
        std::vector<std::string> lines = platform::readLines(caseDir / "SURFACE.INP");
        auto record = [&](const std::string& name, int front, int back) {
            for (size_t i = 0; i < lines.size(); i += 30)
                if (lines[i] == name) {
                    std::vector<std::string> r(lines.begin() + static_cast<long>(i),
                                               lines.begin() + static_cast<long>(i) + 30);
                    r[0] = name + "-" + std::to_string(v);
                    r[7] = "\t" + std::to_string(front);
                    r[8] = "\t" + std::to_string(back);
                    return r;
                }
            ADD_FAILURE() << "no element " << name;
            return std::vector<std::string>{};
        };
        for (const auto& r : {record("Partition", from, v), record("East-2", 0, v)})
            lines.insert(lines.end(), r.begin(), r.end());
        hvactest::writeLines(caseDir / "SURFACE.INP", lines);
    }
};

// An hour line of the section: the hour twice, the eight loads, then the
// 28 openings, each of the first 27 followed by two TABs.
std::string hourLine(int h, const std::vector<std::string>& loads,
                     const std::vector<std::string>& openings) {
    std::string line = std::to_string(h) + "\t" + std::to_string(h) + "\t";
    for (const std::string& v : loads) line += v + "\t";
    for (size_t k = 0; k < 28; ++k)
        line += (k < openings.size() ? openings[k] : "0") + (k < 27 ? "\t\t" : "\t");
    return line;
}

// The defaults of empty load cells: no heating or cooling power limit,
// heating set point -1E+20 and cooling set point 1E+20 (neither runs), no
// loads, no flows, windows shut.
const std::vector<std::string> kIdle{"1E+20", "-1E+20", "1E+20", "1E+20", "0", "0", "0", "0"};

// Types KEYS into the fill row (first hour, last hour, then fill column
// COLUMN) and fills.
void fill(Editor& e, int first, int last, int column, const std::string& keys) {
    e.type(HvacEditor::Fill, 1, 0, std::to_string(first));
    e.type(HvacEditor::Fill, 1, 1, std::to_string(last));
    e.type(HvacEditor::Fill, 1, column, keys);
    e.editor.clickFill();
}

}  // namespace

TEST(HvacPreparation, TheSavedScheduleIsTheThermalProgramsSchedule) {
    ExampleCase example;
    fs::remove(example.caseDir / "HVAC_Cal.Inp");
    Editor e(example.caseDir);
    ASSERT_TRUE(e.opened);
    EXPECT_EQ(e.editor.openingColumns(), 1);  // the partition's door
    e.dialogs.names.push_back("Office");
    e.editor.clickSAcmb();
    // Volume 1 at the weekend: 3000 W up to 20 °C and 12.5 l/s in from 8
    // to 17 h, the door between the zones open then.
    fill(e, 8, 17, 2, "3000");
    fill(e, 8, 17, 3, "20");
    fill(e, 8, 17, 7, "12.5");
    e.editor.clickOption1(1);
    fill(e, 8, 17, 2, "100");
    e.editor.clickOption1(0);
    // Volume 2: one daily period, June to August, cooled from 26 °C.
    e.editor.clickCombo3(1);
    e.editor.clickCombo4(kDaily);
    e.dialogs.periods.push_back(PeriodDates{"1/6", "31/8"});
    e.editor.clickDAcmb();
    fill(e, 1, 24, 5, "26");
    ASSERT_TRUE(e.editor.clickOk());
    ASSERT_TRUE(e.messages().empty());

    std::vector<std::string> expected{
        " 0\t 1\t 85\t 0\t",  // no load file, heat exchanger, efficiency 85 (left empty), no bypass
        "",                   // no load file
        "Office"};
    // Zone 1: weekend (first period) and weekday (second) by their fixed dates.
    expected.insert(expected.end(), {"0\t1E+20\t1E+20", "2", "1\t1\t30\t6", "24"});
    for (int h = 1; h <= 24; ++h)
        expected.push_back(
            h >= 8 && h <= 17
                ? hourLine(h, {"3000", "20", "1E+20", "1E+20", "0", "12.5", "0", "0"}, {"100"})
                : hourLine(h, kIdle, {}));
    expected.insert(expected.end(), {"1\t7\t31\t12", "24"});
    for (int h = 1; h <= 24; ++h) expected.push_back(hourLine(h, kIdle, {}));
    // Zone 2: one date period from 1 June to 31 August.
    expected.insert(expected.end(), {"1\t1E+20\t1E+20", "1", "1\t6\t31\t8", "24"});
    for (int h = 1; h <= 24; ++h)
        expected.push_back(hourLine(h, {"1E+20", "-1E+20", "1E+20", "26", "0", "0", "0", "0"}, {}));
    EXPECT_EQ(example.scheduleSection(), expected);
}

TEST(HvacPreparation, OkWithoutChangesKeepsTheSection) {
    ExampleCase example;
    const std::vector<std::string> before = example.scheduleSection();
    Editor e(example.caseDir);
    ASSERT_TRUE(e.opened);
    EXPECT_EQ(e.editor.listItems("Combo1"), std::vector<std::string>{"Residential"});
    ASSERT_TRUE(e.editor.clickOk());
    EXPECT_EQ(example.scheduleSection(), before);
}

TEST(HvacPreparation, OpeningsSurviveAddedVolumes) {
    ExampleCase example;
    // The example's door is open 50 % from 1 to 6 h and 100 % later, at the weekend.
    const std::vector<std::string> two = example.scheduleSection();
    auto opening = [](const std::string& line, int column) {
        std::vector<std::string> f;
        size_t start = 0;
        for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
            f.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        // Columns 9.. are each followed by two TABs: every other field.
        return f.at(static_cast<size_t>(10 + 2 * (column - 9)));
    };
    ASSERT_EQ(opening(two[7], 9), "50");

    // A third volume behind a door from volume 2: the pairs are 1-2, 1-3, 2-3.
    example.addVolume(2, 3);
    const std::vector<std::string> three = example.scheduleSection();
    for (int h = 1; h <= 24; ++h) EXPECT_EQ(opening(three[6 + h], 9), opening(two[6 + h], 9)) << h;
    {
        Editor e(example.caseDir);
        ASSERT_TRUE(e.opened);
        ASSERT_EQ(e.editor.openingColumns(), 2);
        e.editor.clickOption1(1);
        EXPECT_EQ(e.openings->cell(0, 1), "1-2");
        EXPECT_EQ(e.openings->cell(0, 2), "2-3");
        EXPECT_EQ(e.openings->cell(1, 1), "50");
        fill(e, 1, 24, 3, "30");  // the new door 2-3
        e.editor.clickOption1(0);
        ASSERT_TRUE(e.editor.clickOk());
    }
    const std::vector<std::string> saved = example.scheduleSection();
    for (int h = 1; h <= 24; ++h) {
        EXPECT_EQ(opening(saved[6 + h], 9), opening(two[6 + h], 9)) << h;
        EXPECT_EQ(opening(saved[6 + h], 11), "30") << h;  // 2-3 is the third pair of three zones
    }

    // A fourth volume: 2-3 is the fourth pair now, 1-2 still the first.
    example.addVolume(3, 4);
    const std::vector<std::string> four = example.scheduleSection();
    for (int h = 1; h <= 24; ++h) {
        EXPECT_EQ(opening(four[6 + h], 9), opening(two[6 + h], 9)) << h;
        EXPECT_EQ(opening(four[6 + h], 11), "0") << h;   // 1-4
        EXPECT_EQ(opening(four[6 + h], 12), "30") << h;  // 2-3
    }
}

// Whatever efficiency the editor saves, with the loads from a file or
// without, the preparation accepts; whatever it refuses, the preparation
// would refuse too, so no saved schedule is one the program can never run.
TEST(HvacPreparation, TheEditorSavesOnlyAnEfficiencyThePreparationAccepts) {
    for (const bool fromFile : {false, true})
        for (const char* efficiency :
             {"", "0", "85", "100", "101", "80.5", "080", "-5", "8e1", "85 %", "1,5"}) {
            SCOPED_TRACE(std::string(fromFile ? "from a file, " : "") + "\"" + efficiency + "\"");
            ExampleCase example;
            hvactest::writeLines(example.caseDir / "week.ILD", {"1"});
            Editor e(example.caseDir);
            ASSERT_TRUE(e.opened);
            if (fromFile) {
                e.prompter.values.push_back(std::string("week.ILD"));
                e.editor.clickIDLcheck(true);
            }
            e.editor.setEfficiency(efficiency);
            e.prompter.shown.clear();
            const bool saved = e.editor.clickOk();
            if (!saved) {
                // Refused in the preparation's words where the editor's own
                // rule would let it pass.
                ASSERT_FALSE(e.messages().empty());
                // Written as the editor would have written it.
                auto model = std::make_unique<ScheduleModel>();
                readHvacCal(example.caseDir, *model, 2, HvacReadRules::Editor);
                model->settings.efficiency = efficiency;
                model->settings.loadsFromFile = fromFile;
                model->settings.loadFile = fromFile ? "week.ILD" : "";
                hvactest::writeLines(example.caseDir / "HVAC_Cal.Inp", hvacCalLines(*model));
            }
            const zomar::runner::PrepareResult prepared = zomar::runner::prepareCase(
                {example.copy.project, example.caseDir, "Two-zone house", "2"});
            EXPECT_EQ(prepared.prepared(), saved) << prepared.refusalMessage();
            if (!saved) {
                EXPECT_NE(prepared.refusalMessage().find("heat-exchanger efficiency: \"" +
                                                         std::string(efficiency) + "\""),
                          std::string::npos)
                    << prepared.refusalMessage();
            }
        }
}
