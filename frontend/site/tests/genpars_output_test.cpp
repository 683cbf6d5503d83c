/*
 * Exercises two case editors without a window: the parameters stored in GENPARS.INP and the output
 * choices stored in OUTPUT.INP. The editor tests load an editor on a fixture's case folder, change
 * its form through the editor's own calls, then compare the return value, the messages collected
 * by the scripted prompter and the text of the saved file. A second editor on the same fixture
 * shows what the first one stored. THERMAL.INP holds six marks that outlive an editor, so a test
 * resets it to dashes before checking the mark of one particular save.
 */
#include <gtest/gtest.h>

#include "frontend/site/genpars_logic.h"
#include "frontend/site/output_logic.h"
#include "frontend/site/tests/site_support.h"
#include "platform/prompt.h"

using namespace zomar;
using namespace zomar::site;
using sitetest::CaseFixture;

TEST(GenParsChecks, BoundsMessagesAndTheCalculatedInteriorCoefficient) {
    GenParsForm f;
    // The interior coefficient is checked against its range only when it is not calculated, so
    // this must be off for its message to appear among the five.
    f.calculate = false;
    for (std::string& t : f.text) t = "";
    EXPECT_EQ(checkGenPars(f).message,
              "Reflectivity must be a value ( 0 -  100)\r"
              "R-soil must be a value ( .01 -  999)\r"
              "Exterior coeff. must be a value ( .01 -  999)\r"
              "Interior coeff. must be a value ( .01 -  999)\r"
              "Loops must be a value ( 1 -  99)\r");
    // The messages are joined in field order, and the focus goes to the first field that failed.
    EXPECT_EQ(checkGenPars(f).focus, GenParsField::Reflect);

    struct Case {
        GenParsField field;
        std::string text;
        bool calculate;
        bool passes;
    };
    // The bounds themselves pass: 0.01 is accepted for R-soil and 0.009 refused. The interior "-1"
    // stands here twice because its result depends on calculate alone.
    const Case cases[] = {
        {GenParsField::Reflect, "0", true, true},   {GenParsField::Reflect, "100", true, true},
        {GenParsField::Reflect, "-1", true, false}, {GenParsField::Reflect, "100.5", true, false},
        {GenParsField::Loops, "0", true, false},    {GenParsField::Loops, "100", true, false},
        {GenParsField::RSoil, "0.01", true, true},  {GenParsField::RSoil, "0.009", true, false},
        {GenParsField::Inter, "-1", true, true},    {GenParsField::Inter, "-1", false, false},
        {GenParsField::Inter, "7.7", false, true},  {GenParsField::Exter, "1000", true, false},
    };
    for (const Case& c : cases) {
        // A fresh form starts with values that pass, so the one field set here decides the result.
        GenParsForm g;
        g.calculate = c.calculate;
        g[c.field] = c.text;
        EXPECT_EQ(checkGenPars(g).passed(), c.passes) << genParsFieldName(c.field) << " " << c.text;
    }
}

TEST(GenParsEditor, OptionsSetTheirFieldsAndEverySaveMarksTheThermalProgram) {
    CaseFixture fixture;
    ScriptedPrompter prompter;
    GenParsEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    // The fourth and fifth lines are the exterior and interior coefficients; the last is the
    // calculate choice, which becomes N in the file saved below.
    EXPECT_EQ(genParsLines(editor.form()),
              (std::vector<std::string>{"Y", "20", "1.87", "11.0", "-1", "20", "Y"}));
    EXPECT_FALSE(editor.modified());
    EXPECT_FALSE(editor.interEnabled());

    editor.setText(GenParsField::Exter, "13");
    // Either choice overwrites the exterior coefficient, so the typed 13 is lost: 15.0 when off,
    // 11.0 when on.
    editor.chooseExternalIR(false);
    EXPECT_EQ(editor.form()[GenParsField::Exter], "15.0");
    editor.chooseExternalIR(true);
    EXPECT_EQ(editor.form()[GenParsField::Exter], "11.0");
    EXPECT_TRUE(editor.exterHighlighted());

    // "Set" empties the -1, which then fails until a value is typed.
    editor.chooseCalculate(false);
    EXPECT_TRUE(editor.interEnabled());
    EXPECT_EQ(editor.form()[GenParsField::Inter], "");
    std::optional<GenParsField> focus;
    EXPECT_FALSE(editor.ok(&focus));
    EXPECT_EQ(focus, GenParsField::Inter);
    EXPECT_EQ(prompter.shown.back().title, "MESSAGE");
    editor.setText(GenParsField::Inter, "7.7");
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(CaseFixture::read(fixture.caseDir() / "GENPARS.INP"),
              "Y\r\n20\r\n1.87\r\n11.0\r\n7.7\r\n20\r\nN\r\n");
    EXPECT_EQ(fixture.flags(), "-----X\r\n");

    // Reopened: the stored values; a save without any change still marks.
    CaseFixture::write(fixture.caseDir() / "THERMAL.INP", "------\r\n");
    // Without this reset the X of the first save would still stand, and the last check would prove
    // nothing.
    GenParsEditor again(fixture.state, prompter);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.form()[GenParsField::Inter], "7.7");
    EXPECT_FALSE(again.form().calculate);
    EXPECT_TRUE(again.cancel());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(fixture.flags(), "-----X\r\n");
}

TEST(OutputEditor, AThreeZoneCaseWithItsComfortZone) {
    CaseFixture fixture(3);
    ScriptedPrompter prompter;
    OutputEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.form().zoneCount, 3);
    // -1 means that no type is chosen yet, which keeps all three frames disabled.
    EXPECT_EQ(editor.form().outputType, -1);
    const OutputFrames none = editor.frames();
    EXPECT_FALSE(none.fileFlags || none.zoneOutputs || none.comfort);

    // Without a type nothing can be saved.
    EXPECT_FALSE(editor.ok());
    EXPECT_FALSE(fs::exists(fixture.caseDir() / "OUTPUT.INP"));

    editor.chooseOutputType(2);
    const OutputFrames hourly = editor.frames();
    EXPECT_TRUE(hourly.fileFlags && hourly.zoneOutputs && hourly.comfort);
    // Zones count from 1 and quantities from 0: (1, 0) becomes the first value on the line of zone
    // 1, (3, 5) the sixth on that of zone 3. The comfort zone is saved as -1 in the seventh value
    // of its line.
    editor.setQuantity(1, 0, true);
    editor.setQuantity(3, 5, true);
    editor.chooseComfortZone(2);
    EXPECT_EQ(fixture.flags(), "XXXXXX\r\n");  // marked at once, saved or not
    // Cleared so that the next check sees the save's own mark, the sixth alone.
    CaseFixture::write(fixture.caseDir() / "THERMAL.INP", "------\r\n");
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(CaseFixture::read(fixture.caseDir() / "OUTPUT.INP"),
              "2\r\n-1 \r\n-1 \r\n"
              "1\t-1\t0\t0\t0\t0\t0\t0\t\r\n"
              "2\t0\t0\t0\t0\t0\t0\t-1\t\r\n"
              "3\t0\t0\t0\t0\t0\t-1\t0\t\r\n");
    EXPECT_EQ(fixture.flags(), "-----X\r\n");
    EXPECT_EQ(storedOutputType(fixture.state, prompter), 2);

    // Monthly summaries disable the frames but keep and save their values.
    OutputEditor again(fixture.state, prompter);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.form().comfortZone, 2);
    EXPECT_TRUE(again.form().quantity[3][5]);
    again.setZoneLoadFile(false);
    EXPECT_FALSE(again.frames().zoneOutputs);
    again.chooseOutputType(0);
    EXPECT_FALSE(again.frames().comfort);
    ASSERT_TRUE(again.ok());
    const std::string saved = CaseFixture::read(fixture.caseDir() / "OUTPUT.INP");
    // The 13 characters are the type line (3) and two flag lines (5 each). The zone load file is
    // the first flag, now " 0 ".
    EXPECT_EQ(saved.substr(0, 13), "0\r\n 0 \r\n-1 \r\n");
    EXPECT_NE(saved.find("2\t0\t0\t0\t0\t0\t0\t-1\t\r\n"), std::string::npos);
}

TEST(OutputEditor, ACaseWithoutZonesDoesNotOpenAndCancelAsks) {
    CaseFixture empty(0);
    ScriptedPrompter prompter;
    OutputEditor none(empty.state, prompter);
    EXPECT_FALSE(none.load());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "MESSAGE");
    EXPECT_EQ(prompter.shown[0].text, "There are no volumes");
    // A case with no stored type answers -1, the same value as a form without a choice.
    EXPECT_EQ(storedOutputType(empty.state, prompter), -1);

    CaseFixture fixture(2);
    OutputEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    EXPECT_TRUE(editor.cancel());
    editor.chooseOutputType(1);
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(editor.cancel());
    EXPECT_EQ(prompter.shown.back().text, "Output\r\rDo you want to save changes ?");
    // Yes saves before closing, so the new type 1 is the first line of the file.
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(editor.cancel());
    EXPECT_EQ(CaseFixture::read(fixture.caseDir() / "OUTPUT.INP").substr(0, 3), "1\r\n");

    // A new comfort zone alone is an edit: Cancel asks before dropping it;
    // choosing the zone already chosen changes nothing.
    OutputEditor comfort(fixture.state, prompter);
    ASSERT_TRUE(comfort.load());
    comfort.chooseOutputType(2);
    // Saving the type first leaves the comfort zone as the single unsaved change.
    ASSERT_TRUE(comfort.ok());
    comfort.chooseComfortZone(2);
    // The prompter is shared with the editors above; their messages must go before the count can
    // prove that one question was asked.
    prompter.shown.clear();
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(comfort.cancel());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Save");
    // The refused Cancel kept the edit, so this save stores zone 2 and makes it the unchanged
    // value.
    ASSERT_TRUE(comfort.ok());
    comfort.chooseComfortZone(2);
    EXPECT_FALSE(comfort.changed());
}

TEST(OutputEditor, LinesLeftOutOnOpeningAreToldAndAskedAboutBeforeTheSave) {
    // The case has two zones, so the fifth line of the file, for zone 9, matches none of them.
    CaseFixture fixture(2);
    CaseFixture::write(
        fixture.caseDir() / "OUTPUT.INP",
        "2\r\n-1 \r\n 0 \r\n1\t-1\t0\t0\t0\t0\t0\t0\t\r\n9\t-1\t0\t0\t0\t0\t0\t0\t\r\n");
    const std::string before = CaseFixture::read(fixture.caseDir() / "OUTPUT.INP");
    ScriptedPrompter prompter;
    OutputEditor editor(fixture.state, prompter);
    ASSERT_TRUE(editor.load());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("OUTPUT.INP, line 5"), std::string::npos)
        << prompter.shown[0].text;
    // The valid line of zone 1 is still read when another line is left out.
    EXPECT_TRUE(editor.form().quantity[1][0]);
    // No makes the save fail and leaves the file as it was, the line of zone 9 included; Yes
    // rewrites it without that line.
    prompter.answers = {Answer::No};
    EXPECT_FALSE(editor.ok());
    EXPECT_EQ(CaseFixture::read(fixture.caseDir() / "OUTPUT.INP"), before);
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(editor.ok());
    EXPECT_EQ(CaseFixture::read(fixture.caseDir() / "OUTPUT.INP").find("9\t"), std::string::npos);
}
