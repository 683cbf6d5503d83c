// HVAC_Cal.Inp: reading and writing the schedule model.
#include "frontend/model/hvac_file.h"

#include <gtest/gtest.h>

#include <memory>

#include "frontend/shell/tests/support.h"
#include "hvac_fixture.h"
#include "platform/files.h"

using namespace zomar::hvac;
using hvactest::Period;
using hvactest::RowValues;
using shelltest::TempDir;

namespace {

// Loads as the editor writes them, trimmed: heating 2000 W up to 20 °C,
// cooling 1500 W from 26 °C, 300 W of loads, 12.5 l/s in, 10 l/s out, the
// windows shut; at hour 24 the last opening column holds the hour.
RowValues officeRow(int h, const std::vector<std::string>& openings) {
    RowValues v{"2000", h < 8 ? "16" : "20", "1500", "26", "300", "12.5", "10", "0"};
    v.insert(v.end(), openings.begin(), openings.end());
    v.resize(36);
    return v;
}

// Three volumes. Schedule 1: volume 1 daily (two periods), volume 2 monthly
// (April to September), volume 3 weekend/weekday with blank cells where
// nothing was typed. Schedule 2: volume 1 weekend values only. Slots 3 and
// 4 are free and written with empty names, the efficiency empty.
std::vector<std::string> threeVolumeFile() {
    // The pairs of three volumes are 1-2, 1-3 and 2-3; the rest stays blank.
    auto daily = [](int h) { return officeRow(h, {"50", "", "100"}); };
    auto monthly = [](int h) { return officeRow(h, {"", "", ""}); };
    auto weekend = [](int h) {
        RowValues v(36, " ");
        v[1] = "18";                // heating set point only
        if (h == 12) v[10] = "25";  // the opening 2-3 at noon
        return v;
    };
    auto blank = [](int) { return RowValues(36, " "); };
    std::vector<hvactest::ScheduleBlock> schedules{
        {"Office",
         {{1, {{"1/1\t31/5", daily}, {"1/6\t31/12", daily}}},
          {2, {{"4\t9", monthly}}},
          {0, {{"1/1\t30/6", weekend}, {"1/7\t31/12", blank}}}}},
        {"Night", {{0, {{"1/1\t30/6", weekend}, {"1/7\t31/12", blank}}}}},
        {"", {}},
        {"", {}}};
    return hvactest::hvacFile("0\t1\t\t1\t", "\t", " 2\t 2\t 3", schedules);
}

std::unique_ptr<ScheduleModel> read(const std::vector<std::string>& lines, int caseVolumes,
                                    HvacReadRules rules = HvacReadRules::Editor) {
    auto model = std::make_unique<ScheduleModel>();
    readHvacLines(lines, *model, caseVolumes, rules);
    return model;
}

}  // namespace

TEST(HvacFile, ThreeVolumesWrittenBackAsReadExceptTheCompletedNamesAndEfficiency) {
    const std::vector<std::string> file = threeVolumeFile();
    auto model = read(file, 3);
    EXPECT_EQ(model->Number_Schedules, 2);
    EXPECT_EQ(model->Active_Schedule, 2);
    EXPECT_EQ(model->volume(1, 1).PeriodCount[kDaily], 2);
    EXPECT_EQ(model->volume(1, 1).PeriodBounds[2][1], "1/6");
    EXPECT_EQ(model->volume(1, 2).PeriodBounds[8][2], "9");
    EXPECT_EQ(model->table(1, 1, 2).at(24, openingColumn(2, 3)), "100");
    EXPECT_EQ(model->table(1, 3, kWeekendSlot).at(12, openingColumn(2, 3)), "25");
    EXPECT_EQ(model->table(1, 3, kWeekendSlot).at(1, 1), " ");  // weekend cells as held

    std::vector<std::string> expected = file;
    expected[0] = "0\t1\t85\t1\t";              // an empty efficiency is written as 85
    const size_t block = 1 + 8 * (2 + 2 * 26);  // a schedule of eight free-sized volume blocks
    const size_t scheduleThree =
        3 + 1 + (2 + 2 * 26) + (2 + 26) + (2 + 2 * 26) + 5 * (2 + 2 * 26) + block;
    ASSERT_EQ(file[scheduleThree], "");
    expected[scheduleThree] = "Default_schedule-3";
    expected[scheduleThree + block] = "Default_schedule-4";

    TempDir dir;
    completeForWriting(*model);
    platform::writeLinesAtomic(dir / kHvacFile, hvacCalLines(*model),
                               platform::Durability::remadeByRerun);
    EXPECT_EQ(platform::readBytes(dir / kHvacFile), platform::joinCrLf(expected));
    EXPECT_EQ(model->schedule(4).name, "Default_schedule-4");
    EXPECT_EQ(model->settings.efficiency, "85");
    // Read again, the file is written to the same bytes.
    auto again = std::make_unique<ScheduleModel>();
    EXPECT_EQ(readHvacCal(dir.path(), *again, 3, HvacReadRules::Editor), zomar::ReadOutcome::Read);
    EXPECT_EQ(hvacCalLines(*again), expected);
}

TEST(HvacFile, OpeningsAreMappedByTheVolumeCountOfTheFileAndKeptByPair) {
    // Written for two volumes: column 9 is the pair 1-2.
    std::vector<hvactest::ScheduleBlock> schedules{
        {"Two", {{1, {{"1/1\t31/12", [](int h) { return officeRow(h, {std::to_string(h)}); }}}}}}};
    const std::vector<std::string> file =
        hvactest::hvacFile("0\t1\t85\t0\t", "\t", " 1\t 1\t 2", schedules);

    // Read after a third volume was added: the pairs are 1-2, 1-3, 2-3 now.
    auto model = read(file, 3);
    EXPECT_EQ(model->Number_Volumes, 3);
    EXPECT_EQ(model->table(1, 1, 1).at(7, openingColumn(1, 2)), "7");
    EXPECT_EQ(model->table(1, 1, 1).at(7, openingColumn(1, 3)), " ");
    const std::vector<std::string> lines = hvacCalLines(*model);
    EXPECT_EQ(lines[2], " 1\t 1\t 3");
    // Volume 1's first hour row: the eight loads, then 1-2, 1-3 (blank), 2-3 (blank).
    const std::string start = "1\t1\t2000\t16\t1500\t26\t300\t12.5\t10\t0\t1\t\t\t";
    EXPECT_EQ(lines[8].substr(0, start.size()), start);

    // A line 3 without the volume count maps by the case's count.
    std::vector<std::string> noCount = file;
    noCount[2] = " 1\t 1\t";
    EXPECT_EQ(read(noCount, 2)->table(1, 1, 1).at(5, openingColumn(1, 2)), "5");
}

TEST(HvacFile, SettingsAndCounters) {
    struct Case {
        const char* settings;
        const char* counts;
        bool loadsFromFile, exchanger, bypass;
        int schedules, active;
        const char* writtenSettings;
    };
    const Case cases[] = {
        // A schedule count of 0 keeps the settings of lines 1 and 2.
        {"1\t0\t70\t0\t", " 0\t 1\t 3", true, false, false, 0, 0, "1\t0\t70\t0\t"},
        // Bypass without a heat exchanger is written as no bypass.
        {"0\t0\t85\t1\t", " 1\t 1\t 3", false, false, true, 1, 1, "0\t0\t85\t0\t"},
        // An active schedule of 0 or above the count opens schedule 1.
        {"0\t1\t 85\t1\t", " 2\t 0\t 3", false, true, true, 2, 1, "0\t1\t 85\t1\t"},
        {"0\t1\t85\t0\t", " 2\t 3\t 3", false, true, false, 2, 1, "0\t1\t85\t0\t"},
        {"0\t1\t85\t0\t", " 2\t 2\t 3", false, true, false, 2, 2, "0\t1\t85\t0\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " / " + c.counts);
        const auto file =
            hvactest::hvacFile(c.settings, "loads/week.ild\t", c.counts, {{"A", {}}, {"B", {}}});
        auto model = read(file, 3);
        EXPECT_EQ(model->settings.loadsFromFile, c.loadsFromFile);
        EXPECT_EQ(model->settings.heatExchanger, c.exchanger);
        EXPECT_EQ(model->settings.bypass, c.bypass);
        EXPECT_EQ(model->settings.loadFile, "loads/week.ild");
        EXPECT_EQ(model->Number_Schedules, c.schedules);
        EXPECT_EQ(model->Active_Schedule, c.active);
        EXPECT_EQ(hvacCalLines(*model)[0], c.writtenSettings);
    }
    // A load-file name without a TAB behind it is taken whole.
    auto file =
        hvactest::hvacFile("1\t1\t85\t0\t", "/data/loads with blanks/a.ild", " 0\t 0\t 1", {});
    EXPECT_EQ(read(file, 1)->settings.loadFile, "/data/loads with blanks/a.ild");
}

TEST(HvacFile, LastColumnSurvivesForEveryKind) {
    // Eight volumes use all 28 pair columns; column 36 is the pair 7-8.
    auto row = [](int h) {
        RowValues v(36, "1");
        v[35] = std::to_string(100 - h);
        return v;
    };
    std::vector<hvactest::ScheduleBlock> schedules{
        {"All",
         {{1, {{"1/1\t31/12", row}}},
          {2, {{"1\t12", row}}},
          {0, {{"1/1\t30/6", row}, {"1/7\t31/12", row}}}}}};
    auto model = read(hvactest::hvacFile("0\t1\t85\t0\t", "\t", " 1\t 1\t 8", schedules), 8);
    EXPECT_EQ(model->table(1, 1, 1).at(3, 36), "97");
    EXPECT_EQ(model->table(1, 2, 8).at(3, 36), "97");
    EXPECT_EQ(model->table(1, 3, kWeekdaySlot).at(3, 36), "97");
    auto again = read(hvacCalLines(*model), 8);
    EXPECT_EQ(again->table(1, 1, 1).at(24, 36), "76");
    EXPECT_EQ(again->table(1, 2, 8).at(24, 36), "76");
    EXPECT_EQ(again->table(1, 3, kWeekdaySlot).at(24, 36), "76");
}

TEST(HvacFile, FilesOutsideTheModelAreRefusedByLineAndItem) {
    const std::vector<std::string> good = threeVolumeFile();
    // Line numbers (1-based): schedule 1 starts at line 4, its first volume
    // block at line 5 (kind), 6 (count), 7 (bounds), 8 (row count).
    struct Case {
        size_t line;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {1, "2\t1\t85\t0\t", "line 1: the internal-load flag is 2"},
        {1, "0\t1\t85\t3\t", "line 1: the bypass flag is 3"},
        {3, " 5\t 1\t 3", "line 3: the schedule count is 5"},
        {3, " 2\t 1\t 9", "line 3: the volume count is 9"},
        {5, " 3\t1E+20\t1E+20", "line 5: the kind of periods of volume 1 of schedule 1 is 3"},
        {6, " 6 ", "line 6: the number of periods of volume 1 of schedule 1 is 6"},
        {8, "23",
         "line 8: the number of the hour rows of period 1 of volume 1 of schedule 1 is 23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> file = good;
        file[c.line - 1] = c.text;
        try {
            read(file, 3);
            ADD_FAILURE() << "accepted";
        } catch (const HvacFileError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("HVAC_Cal.Inp, ") + c.message),
                      std::string::npos)
                << e.what();
        }
    }
    // A short file names where it ends.
    std::vector<std::string> shortFile(good.begin(), good.begin() + 100);
    EXPECT_THROW(read(shortFile, 3), HvacFileError);
    // The preparation takes a period of fewer hour rows; the others stay blank.
    std::vector<std::string> fewRows(good.begin(), good.begin() + 8);
    fewRows.back() = "2";
    fewRows.insert(fewRows.end(), good.begin() + 8, good.begin() + 10);
    fewRows.insert(fewRows.end(), good.begin() + 32, good.end());
    auto model = read(fewRows, 3, HvacReadRules::Preparation);
    EXPECT_EQ(model->table(1, 1, 1).at(2, 1), "2000");
    EXPECT_EQ(model->table(1, 1, 1).at(3, 1), " ");
    EXPECT_THROW(read(fewRows, 3, HvacReadRules::Editor), HvacFileError);
}

TEST(HvacFile, MissingAndUnreadableFiles) {
    TempDir dir;
    auto model = std::make_unique<ScheduleModel>();
    model->Number_Schedules = 3;
    EXPECT_EQ(readHvacCal(dir.path(), *model, 2, HvacReadRules::Editor),
              zomar::ReadOutcome::Missing);
    EXPECT_EQ(model->Number_Schedules, 0);
    EXPECT_EQ(model->Number_Volumes, 2);
    EXPECT_EQ(model->schedule(1).name, " ");
    EXPECT_EQ(model->table(4, 8, 12).at(24, 36), " ");
    std::filesystem::create_directories(dir / "hvac_cal.inp");  // a folder where the file should be
    EXPECT_THROW(readHvacCal(dir.path(), *model, 2, HvacReadRules::Editor), HvacFileError);
}
