/*
 * Exercises the rules behind the site form from the bottom up: the field checks, the lines of
 * SITE.INP, the reading of climate file headers and folders, and last the editor that joins them.
 * The editor tests follow one path: load, then edits, then ok or cancel. Each works on files in a
 * temporary case folder, so results are read back from disk. The scripted prompter supplies the
 * answers and records the messages shown, and the marks in THERMAL.INP tell which later steps a
 * save has made out of date.
 */
#include "frontend/site/site_logic.h"

#include <gtest/gtest.h>

#include "frontend/site/tests/site_support.h"
#include "platform/prompt.h"

using namespace zomar;
using namespace zomar::site;
using sitetest::CaseFixture;

namespace {

// A form that passes every check, with its climate file in FOLDER.
SiteForm passingForm(const fs::path& folder) {
    // The file is really written, because the check looks for it on disk and a mere name would
    // fail.
    const fs::path climate = folder / "Town.cli";
    CaseFixture::write(climate, sitetest::climateHeader(true));
    SiteForm f;
    f[SiteField::Latitude] = "57.7";
    f[SiteField::Longitude] = "11.9";
    f[SiteField::Timem] = "15";
    f[SiteField::Rotation] = "0";
    f[SiteField::FDYear] = "2001";
    f[SiteField::FDMonth] = "1";
    f[SiteField::FDDay] = "1";
    f[SiteField::LDYear] = "2001";
    f[SiteField::LDMonth] = "12";
    f[SiteField::LDDay] = "31";
    f[SiteField::Climate] = climate.string();
    // A blank temperature passes here because the temperature option keeps its default, hourly
    // values.
    f[SiteField::T_T] = " ";
    return f;
}

}  // namespace

TEST(SiteChecks, AnEmptyFormListsEveryFailureInOrderWithItsBounds) {
    SiteForm f;
    // Option 1 asks for a fixed temperature; without it the line about the outdoor temperature
    // would be missing from the list.
    f.temperatureOption = 1;
    const SiteCheck check = checkSiteFields(f);
    // Longitude and time meridian come last, after the climate file and the temperature, and not
    // beside the latitude. The first date's year, month and day stand before those of the last
    // date. Each line ends in a carriage return. Empty dates give their bound messages but no
    // message about the order of the period.
    EXPECT_EQ(check.message,
              "Latitude must be a value (-90 -  90)\r"
              "Rotation must be a value (-360 -  360)\r"
              "Year must be a value ( 1901 -  2099)\r"
              "Month must be a value ( 1 -  12)\r"
              "Day must be a value ( 1 -  31)\r"
              "Year must be a value ( 1901 -  2099)\r"
              "Month must be a value ( 1 -  12)\r"
              "Day must be a value ( 1 -  31)\r"
              "File does not exist, or has a control character in it\r"
              "No outdoor temparture set !\r"
              "Longitude must be a value (-180 -  180)\r"
              "Time meridian must be a value (-180 -  180)\r");
    // The focus goes to the field of the first failure in the list.
    EXPECT_EQ(check.focus, SiteField::Latitude);
}

TEST(SiteChecks, FieldValuesAtAndBeyondTheirBounds) {
    CaseFixture fixture;
    struct Case {
        SiteField field;
        std::string text;
        bool passes;
    };
    // Bounds belong to the range, so 90 and -360 pass while 90.1 and 360.5 fail. A sign and
    // decimals are accepted; an exponent, a decimal comma and the letter O in "9O" are not. The
    // T_T rows show that a temperature which is filled in is checked even with hourly values
    // chosen.
    const Case cases[] = {
        {SiteField::Latitude, "90", true},     {SiteField::Latitude, "-90", true},
        {SiteField::Latitude, "+90", true},    {SiteField::Latitude, "90.0", true},
        {SiteField::Latitude, "", false},      {SiteField::Latitude, "90.1", false},
        {SiteField::Latitude, "9O", false},    {SiteField::Latitude, "1e1", false},
        {SiteField::Latitude, "90,0", false},  {SiteField::Rotation, "-360", true},
        {SiteField::Rotation, "360.5", false}, {SiteField::FDDay, "31", true},
        {SiteField::FDDay, "32", false},       {SiteField::FDYear, "1900", false},
        {SiteField::T_T, "70", true},          {SiteField::T_T, "-70.5", false},
        {SiteField::T_T, "warm", false},       {SiteField::Longitude, "180", true},
        {SiteField::Timem, "-180.01", false},
    };
    for (const Case& c : cases) {
        // A fresh form for each row keeps one field at fault at a time, so the focus below can be
        // compared with that field.
        SiteForm f = passingForm(fixture.base());
        f[c.field] = c.text;
        const SiteCheck check = checkSiteFields(f);
        EXPECT_EQ(check.passed(), c.passes)
            << siteFieldName(c.field) << " '" << c.text << "': " << check.message;
        // A check that passes has no failing field, so the focus is compared for failing rows
        // alone.
        if (!c.passes) {
            EXPECT_EQ(check.focus, c.field) << c.text;
        }
    }
}

TEST(SiteChecks, PeriodClimatePathAndFixedTemperature) {
    CaseFixture fixture;
    SiteForm f = passingForm(fixture.base());
    // One day passes; a first date one day after the last fails.
    f[SiteField::FDMonth] = f[SiteField::LDMonth] = "3";
    // Both dates are now 2001-03-31, a period of one day.
    f[SiteField::FDDay] = f[SiteField::LDDay] = "31";
    EXPECT_TRUE(checkSiteFields(f).passed());
    // The last date becomes 03-30, one day before the first.
    f[SiteField::LDDay] = "30";
    EXPECT_EQ(checkSiteFields(f).message, "Last date must be greater than First date\r");
    // A period in the wrong order puts the focus on the year of the first date, although the day
    // of the last date was the one changed.
    EXPECT_EQ(checkSiteFields(f).focus, SiteField::FDYear);

    // A day beyond its month fails with the month's length: the programs'
    // calendar stops on it. February has 29 days in a year divisible by 4.
    struct Day {
        // One date, tried below first as the last date and then as the first date of a period.
        const char *year, *month, *day;
        const char* line;  // "" when it passes
    };
    // 2001 leaves a remainder of 1 when divided by 4, so February ends on the 28th and the 29th
    // fails; 2004 leaves none, so the 29th passes and the 30th fails with 29 in its message.
    for (const Day& d :
         {Day{"2001", "2", "29", "Day must be a value ( 1 -  28)\r"}, Day{"2004", "2", "29", ""},
          Day{"2004", "2", "30", "Day must be a value ( 1 -  29)\r"},
          Day{"2001", "4", "31", "Day must be a value ( 1 -  30)\r"},
          Day{"2001", "12", "31", ""}}) {
        f = passingForm(fixture.base());
        f[SiteField::FDYear] = f[SiteField::LDYear] = d.year;
        f[SiteField::FDMonth] = f[SiteField::LDMonth] = d.month;
        // The first date is the 1st of the same month, so the period is in order and the day of
        // the last date is the one on trial.
        f[SiteField::FDDay] = "1";
        f[SiteField::LDDay] = d.day;
        EXPECT_EQ(checkSiteFields(f).message, d.line) << d.year << "-" << d.month << "-" << d.day;
        // Now the first date is on trial. The last date moves to December 31 so that the order of
        // the period cannot fail; for 2001-12-31 this leaves one day, which passes.
        f[SiteField::FDDay] = d.day;
        f[SiteField::LDDay] = "31";
        f[SiteField::LDMonth] = "12";
        EXPECT_EQ(checkSiteFields(f).message, d.line) << "first date " << d.month << "-" << d.day;
    }
    // An invalid month leaves the day to the bound of 31.
    f = passingForm(fixture.base());
    f[SiteField::LDMonth] = "13";
    f[SiteField::LDDay] = "31";
    // The month's line stands alone: the 31st is not reported as well, nor is the order of the
    // period.
    EXPECT_EQ(checkSiteFields(f).message, "Month must be a value ( 1 -  12)\r");

    // A relative climate path names a file of the case folder, where the
    // programs read it, in any letter case.
    f = passingForm(fixture.base());
    CaseFixture::write(fixture.caseDir() / "Local.CLI", sitetest::climateHeader(true));
    f[SiteField::Climate] = "local.cli";
    // Without a case folder to start from, the relative name does not lead to the file.
    EXPECT_FALSE(checkSiteFields(f).passed());
    EXPECT_TRUE(checkSiteFields(f, fixture.caseDir()).passed());
    // has_value asks whether the header could be read, not whether it promises wind data.
    EXPECT_TRUE(climateHasWindData("local.cli", fixture.caseDir()).has_value());
    // Steps upwards in a relative path are followed from the case folder too, here out of case1
    // and back into it.
    f[SiteField::Climate] = "../case1/Local.CLI";
    EXPECT_TRUE(checkSiteFields(f, fixture.caseDir()).passed());

    // A long path with blanks to a readable file passes; a control character
    // or a missing file fails.
    f = passingForm(fixture.base());
    // The folder name alone has 80 characters, and the file name has blanks.
    const fs::path spaced = fixture.base() / std::string(80, 'd') / "My climate file.CLI";
    CaseFixture::write(spaced, sitetest::climateHeader(true));
    f[SiteField::Climate] = spaced.string();
    EXPECT_TRUE(checkSiteFields(f).passed());
    // The added tab is the control character; the rest of the path is the one that has just
    // passed.
    f[SiteField::Climate] = spaced.string() + "\t";
    EXPECT_FALSE(checkSiteFields(f).passed());
    f[SiteField::Climate] = (fixture.base() / "missing.cli").string();
    EXPECT_EQ(checkSiteFields(f).focus, SiteField::Climate);

    // An empty fixed temperature passes with hourly values and fails when set.
    f = passingForm(fixture.base());
    f[SiteField::T_T] = " ";
    EXPECT_TRUE(checkSiteFields(f).passed());
    // The same blank that passed a moment ago fails once the option asks for a fixed temperature.
    f.temperatureOption = 1;
    EXPECT_EQ(checkSiteFields(f).message, "No outdoor temparture set !\r");
}

TEST(SiteFile, LinesAsWrittenForTheWindAndTerrainAndAnEmptyTemperature) {
    CaseFixture fixture;
    SiteForm f = passingForm(fixture.base());
    f.wind = true;
    f.terrain = 1;
    // The blanks around the latitude must not reach the file.
    f[SiteField::Latitude] = " 57.7 ";
    // The first line joins latitude, wind and terrain, each followed by a tab, with a blank before
    // the two numbers. The climate path comes next after the rotation, then both dates as year,
    // month and day. A blank temperature is written as -1000, which the editor shows as a blank
    // again when it loads the file.
    const std::vector<std::string> expected = {
        "57.7\t 1\t 1\t",
        "11.9",
        "15",
        "0",
        f[SiteField::Climate],
        "2001",
        "1",
        "1",
        "2001",
        "12",
        "31",
        "0",  // solar option as stored
        "0",  // hourly temperatures
        "-1000",
    };
    EXPECT_EQ(siteInpLines(f), expected);
    f.temperatureOption = 1;
    f[SiteField::T_T] = "-5.5";
    // Index 12 is the temperature option and index 13 the temperature itself.
    EXPECT_EQ(siteInpLines(f)[12], "1");
    EXPECT_EQ(siteInpLines(f)[13], "-5.5");
}

TEST(ClimateHeader, KeysInAnyLetterCaseAnywhereInTheLine) {
    CaseFixture fixture;
    const fs::path file = fixture.base() / "h.cli";
    // The header mixes "C", "c" and no mark before the key, and blanks or none after the colon.
    // The key is found in each form, and the value ends before the unit, so "57.7 N" gives "57.7".
    CaseFixture::write(file,
                       "C1\r\nC Latitude: 57.7 N\r\nLONGITUDE:11.9\r\nc time meridian:   15 E\r\n"
                       "C 1:st day: 1990.1.1\r\nc last DAY: 2001.07.01\r\n");
    EXPECT_EQ(climateHeaderValue(file, "latitude:"), "57.7");
    EXPECT_EQ(climateHeaderValue(file, "longitude:"), "11.9");
    EXPECT_EQ(climateHeaderValue(file, "time meridian:"), "15");
    const auto first = climateHeaderDate(file, "1:st day:");
    ASSERT_TRUE(first);
    // The parts of a date stay text as they stand in the file: "1" is not padded here, and "07"
    // below keeps its zero.
    EXPECT_EQ(first->year + "|" + first->month + "|" + first->day, "1990|1|1");
    const auto last = climateHeaderDate(file, "last day:");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->year + "|" + last->month + "|" + last->day, "2001|07|01");
    EXPECT_FALSE(climateHeaderValue(file, "altitude:"));

    struct WindCase {
        std::string first;
        bool wind;
    };
    // Blanks before the mark and a small c are accepted, but "C 1" with a blank inside is not the
    // mark of wind data.
    for (const WindCase& c : {WindCase{"C1", true}, WindCase{"  c1 header", true},
                              WindCase{"C 1", false}, WindCase{"C0", false}}) {
        CaseFixture::write(file, c.first + "\r\n");
        EXPECT_EQ(climateHasWindData(file.string()), c.wind) << c.first;
    }
    // EXPECT_FALSE on an optional asks whether it is empty. A file that is not there gives no
    // answer, which differs from the answer false for a file without wind data.
    EXPECT_FALSE(climateHasWindData((fixture.base() / "none.cli").string()));
}

TEST(ClimateFolder, ListsSubfoldersAndClimateFilesInAnyLetterCase) {
    CaseFixture fixture;
    const fs::path folder = fixture.base() / "lists";
    // "cli" is a name without an extension, so it stays out just as notes.txt does.
    for (const char* name : {"a.CLI", "b.cli", "c.Cli", "notes.txt", "cli"})
        CaseFixture::write(folder / name, "C0\r\n");
    fs::create_directories(folder / "sub");
    const ClimateFolder listing = listClimateFolder(folder);
    // The names come back in their own letter case, not lowered.
    EXPECT_EQ(listing.files, (std::vector<std::string>{"a.CLI", "b.cli", "c.Cli"}));
    EXPECT_EQ(listing.subfolders, (std::vector<std::string>{"sub"}));
}

TEST(SiteEditor, OpensWithTheDefaultsInTheInstallationsClimateFolder) {
    CaseFixture fixture;
    ScriptedPrompter prompter;
    SiteEditor editor(fixture.state, prompter);
    // The fixture writes no SITE.INP. A case without one still opens, and without a message.
    ASSERT_TRUE(editor.load());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(editor.form()[SiteField::Rotation], "0");
    EXPECT_EQ(editor.form()[SiteField::T_T], " ");
    EXPECT_FALSE(editor.form().wind);
    // The terrain depends on the wind box, which starts cleared.
    EXPECT_FALSE(editor.terrainEnabled());
    EXPECT_FALSE(editor.modified());
    EXPECT_EQ(editor.panel().folder, fixture.climateFolder());
}

TEST(SiteEditor, ChoosingAFileReadsItsHeaderAndLocksTheWindWithoutWindData) {
    CaseFixture fixture;
    // This header starts with C0, so it has no wind data, and it lacks the longitude line.
    CaseFixture::write(fixture.climateFolder() / "Calm.CLI", sitetest::climateHeader(false, false));
    ScriptedPrompter prompter;
    SiteEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    // The wind is set before the file is chosen, so that the clearing of the box can be seen
    // afterwards.
    editor.setWind(true);
    EXPECT_TRUE(editor.terrainEnabled());
    ASSERT_EQ(editor.panel().files, std::vector<std::string>{"Calm.CLI"});
    editor.chooseClimateFile("Calm.CLI");
    const SiteForm& f = editor.form();
    EXPECT_EQ(f[SiteField::Climate], (fixture.climateFolder() / "Calm.CLI").string());
    EXPECT_EQ(f[SiteField::Latitude], "57.7");
    // A key missing from the header leaves its field empty, while the other fields are still
    // filled.
    EXPECT_EQ(f[SiteField::Longitude], "");
    EXPECT_EQ(f[SiteField::Timem], "15");
    EXPECT_EQ(f[SiteField::FDYear] + "." + f[SiteField::FDMonth] + "." + f[SiteField::FDDay],
              "2001.07.01");
    EXPECT_EQ(f[SiteField::LDYear] + "." + f[SiteField::LDMonth] + "." + f[SiteField::LDDay],
              "2001.12.31");
    // One missing key gives one message, and the text names the file.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Latitude");
    EXPECT_EQ(
        prompter.shown[0].text,
        " No entry for the longitude was found in the climate data file " + f[SiteField::Climate]);
    EXPECT_TRUE(editor.modified());
    // No wind data: the box is cleared and locked, and the terrain with it.
    EXPECT_TRUE(editor.windMessageVisible());
    EXPECT_FALSE(editor.windDataUsed());
    EXPECT_FALSE(f.wind);
    EXPECT_FALSE(f.windEnabled);
    // While the box is locked, setting the wind has no effect.
    editor.setWind(true);
    EXPECT_FALSE(editor.form().wind);
}

TEST(SiteEditor, SavesOnlyWhatChangedMarksAndKeepsTheStoredSolarText) {
    CaseFixture fixture;
    SiteForm stored = passingForm(fixture.climateFolder());
    // A value other than the default 0, so that losing the stored text would show in the saved
    // file.
    stored.solarOption = "1";
    // These lines serve twice, as the stored file and as the expected result of saving it.
    std::vector<std::string> lines = siteInpLines(stored);
    platform::writeLinesAtomic(fixture.caseDir() / "SITE.INP", lines,
                               platform::Durability::remadeByRerun);
    ScriptedPrompter prompter;
    SiteEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(editor.form()[SiteField::T_T], " ");  // "-1000" shows as a blank
    EXPECT_EQ(editor.form().solarOption, "1");

    // OK without a change writes the file and marks nothing.
    ASSERT_TRUE(editor.ok());
    // Byte equality covers the whole round trip: the temperature shown as a blank goes back as
    // -1000, and the solar option is kept.
    EXPECT_EQ(CaseFixture::read(fixture.caseDir() / "SITE.INP"), platform::joinCrLf(lines));
    EXPECT_EQ(fixture.flags(), "------\r\n");

    // The wind box and the terrain are edits: Cancel asks about them, OK
    // writes them and marks Zrad and Zqv. Choosing what is shown changes nothing.
    editor.chooseTerrain(0);
    EXPECT_FALSE(editor.modified());
    // The wind goes first because the terrain can be chosen only while the wind is on.
    editor.setWind(true);
    editor.chooseTerrain(2);
    EXPECT_TRUE(editor.modified());
    prompter.answers = {Answer::Cancel};
    // The answer Cancel means that the dialog stays open, hence false; the edits stay as well and
    // are saved by the ok() below.
    EXPECT_FALSE(editor.cancel());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Save");
    ASSERT_TRUE(editor.ok());
    // Wind 1 and terrain 2 share the first line with the latitude, so no other line of the file
    // changes.
    lines[0] = "57.7\t 1\t 2\t";
    EXPECT_EQ(CaseFixture::read(fixture.caseDir() / "SITE.INP"), platform::joinCrLf(lines));
    EXPECT_EQ(fixture.flags(), "----XX\r\n");
}

TEST(SiteEditor, CancelAsksAndYesRunsTheChecks) {
    CaseFixture fixture;
    ScriptedPrompter prompter;
    SiteEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    // 95 lies above the bound of 90, so the check that Yes starts must fail.
    editor.setText(SiteField::Latitude, "95");
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(editor.cancel());
    prompter.answers = {Answer::Yes};
    std::optional<SiteField> focus;
    EXPECT_FALSE(editor.cancel(&focus));  // the check fails: the dialog stays open
    EXPECT_EQ(prompter.shown.back().title, kSiteCheckTitle);
    // The field comes back through the pointer, so the dialog can put the cursor there.
    EXPECT_EQ(focus, SiteField::Latitude);
    EXPECT_FALSE(fs::exists(fixture.caseDir() / "SITE.INP"));
    prompter.answers = {Answer::No};
    // No closes the dialog without running the checks, although the latitude is still out of
    // range, and nothing is written.
    EXPECT_TRUE(editor.cancel());
    EXPECT_FALSE(fs::exists(fixture.caseDir() / "SITE.INP"));
}

TEST(SiteEditor, AStoredPathThatNamesNoFileIsToldOnOpening) {
    CaseFixture fixture;
    SiteForm stored = passingForm(fixture.climateFolder());
    // The path is replaced after passingForm, so the climate file is the one thing wrong with the
    // stored form.
    stored[SiteField::Climate] = "/nowhere/gone.cli";
    platform::writeLinesAtomic(fixture.caseDir() / "SITE.INP", siteInpLines(stored),
                               platform::Durability::remadeByRerun);
    ScriptedPrompter prompter;
    SiteEditor editor(fixture.state, prompter);
    // A missing climate file does not keep the editor from opening, so the user can choose another
    // one.
    ASSERT_TRUE(editor.load());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Site");
    EXPECT_EQ(prompter.shown[0].text, " No climatic data file found : /nowhere/gone.cli");
    // The path is still the missing one, so the check of the climate file refuses to save.
    EXPECT_FALSE(editor.ok());
}

TEST(SiteEditor, AFileThatCannotBeWrittenOrReadIsNamed) {
    CaseFixture fixture;
    ScriptedPrompter prompter;
    SiteEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    // Made after load(), which would itself fail on a folder of this name, as the second editor
    // below shows.
    fs::create_directories(fixture.caseDir() / "SITE.INP");  // a folder in its place
    SiteForm f = passingForm(fixture.climateFolder());
    // The form is filled so that the checks pass and the failure comes from the writing. The loop
    // relies on SiteField values being the indexes of the text array.
    for (int i = 0; i < kSiteFieldCount; ++i) editor.setText(static_cast<SiteField>(i), f.text[i]);
    EXPECT_FALSE(editor.ok());
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_NE(prompter.shown.back().text.find("SITE.INP"), std::string::npos);
    // A save that failed must not mark anything.
    EXPECT_EQ(fixture.flags(), "------\r\n");
    // Opened on a file it cannot read, the editor does not open at all.
    SiteEditor again(fixture.state, prompter);
    EXPECT_FALSE(again.load());
    EXPECT_EQ(prompter.shown.back().text.substr(0, 12), "Cannot read ");
}

TEST(SiteEditor, AClimateFileUnderANonAsciiFolderIsStoredAsItsBytes) {
    CaseFixture fixture;
    // C3 BC is u with two dots in UTF-8. The escape ends at the l, which is no hexadecimal digit.
    const fs::path folder = fixture.base() / "M\xc3\xbcller" / "klima";
    CaseFixture::write(folder / "Town.CLI", sitetest::climateHeader(true));
    ScriptedPrompter prompter;
    SiteEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    // The panel must show this folder first, because chooseClimateFile is given a bare name.
    editor.openFolder(folder);
    editor.chooseClimateFile("Town.CLI");
    for (SiteField f : {SiteField::Rotation}) editor.setText(f, "0");
    ASSERT_TRUE(editor.ok()) << (prompter.shown.empty() ? "" : prompter.shown.back().text);
    const std::string bytes = CaseFixture::read(fixture.caseDir() / "SITE.INP");
    // The line end is part of the search, so the path must fill its line to the end.
    EXPECT_NE(bytes.find((folder / "Town.CLI").string() + "\r\n"), std::string::npos);
    SiteEditor again(fixture.state, prompter);
    // Messages of the first editor are dropped, so the emptiness tested below is that of the
    // second opening.
    prompter.shown.clear();
    ASSERT_TRUE(again.load());
    EXPECT_TRUE(prompter.shown.empty());
    // The panel follows the stored path and not the installation's climate folder.
    EXPECT_EQ(again.panel().folder, folder);
    EXPECT_TRUE(again.windDataUsed());
}
