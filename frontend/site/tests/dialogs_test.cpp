// Offscreen tests of the site, general-parameter and output dialogs: the
// widgets follow their editors, and each dialog leaves its screenshot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "frontend/shell/settings_store.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "frontend/shell/tests/support.h"
#include "frontend/site/genpars_dialog.h"
#include "frontend/site/output_dialog.h"
#include "frontend/site/site_dialog.h"
#include "frontend/site/tests/dialog_support.h"

using namespace zomar;
using namespace zomar::site;
using sitetest::CaseFixture;
using sitetest::child;
using sitetest::clickRow;
using sitetest::DialogFixture;
using sitetest::key;
using sitetest::typeText;

// Follows the wind box and the terrain group through a file with wind data and one without, then
// leaves by Escape and finally saves.
TEST(SiteDialog, AChosenFileFillsTheFieldsAndTheWindMessage) {
    DialogFixture d;
    // The two headers differ in the flag for wind data. The list is sorted, so Coast.CLI is row 0
    // and Inland.cli row 1.
    CaseFixture::write(d.fixture.climateFolder() / "Coast.CLI", sitetest::climateHeader(true));
    CaseFixture::write(d.fixture.climateFolder() / "Inland.cli", sitetest::climateHeader(false));
    SiteDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* files = child<QListWidget>(dialog, "File1");
    ASSERT_EQ(files->count(), 2);
    EXPECT_FALSE(child<QGroupBox>(dialog, "Terrain")->isEnabled());
    // As long as no file has been chosen, the box can be set by hand, and it opens the terrain
    // group.
    child<QCheckBox>(dialog, "Wind")->click();
    EXPECT_TRUE(child<QGroupBox>(dialog, "Terrain")->isEnabled());
    child<QRadioButton>(dialog, "Option5(1)")->click();

    clickRow(files, 0);
    EXPECT_EQ(child<QLineEdit>(dialog, "Latitude")->text(), QStringLiteral("57.7"));
    // The month keeps its leading zero, as text and not as a number.
    EXPECT_EQ(child<QLineEdit>(dialog, "FDMonth")->text(), QStringLiteral("07"));
    // Asks whether the label would appear with the dialog, which does not depend on the dialog
    // being on the screen.
    EXPECT_TRUE(child<QLabel>(dialog, "Winddata")->isVisibleTo(&dialog));
    EXPECT_EQ(child<QLabel>(dialog, "Winddata")->text(),
              QStringLiteral("Hourly wind data is used in HVAC-calculations"));
    // A file with wind data leaves the box as the user set it.
    EXPECT_TRUE(child<QCheckBox>(dialog, "Wind")->isChecked());
    shelltest::saveScreenshot(dialog, "Site");

    // A file without wind data clears and locks the box and the terrain.
    clickRow(files, 1);
    // The tick set by hand has to go too: the box is locked now, so the user could not remove it.
    EXPECT_FALSE(child<QCheckBox>(dialog, "Wind")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "Wind")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(dialog, "Terrain")->isEnabled());

    // Escape goes through Cancel, which asks about the changes.
    d.prompter.answers = {Answer::Cancel};
    key(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(d.prompter.shown.back().title, "Save");
    child<QLineEdit>(dialog, "Rotation")->setFocus();
    // The answer Cancel left the dialog open with its changes, so OK can still save them.
    EXPECT_TRUE(dialog.pressOk());
    EXPECT_TRUE(fs::exists(d.fixture.caseDir() / "SITE.INP"));
    EXPECT_EQ(d.fixture.flags(), "----XX\r\n");
}

// The climate files are chosen by the keys as by the mouse: the highlight
// moved by Down or Up chooses its file and reads the header, and Enter on
// the file highlighted (the focus arriving highlights one without choosing
// it) chooses it too, without pressing OK. In the folder list Enter opens
// the folder, again without OK.
TEST(SiteDialog, TheKeysChooseAClimateFileAndReadItsHeader) {
    DialogFixture d;
    CaseFixture::write(d.fixture.climateFolder() / "Coast.CLI", sitetest::climateHeader(true));
    // Written out with values of its own, 61.2, 17.1 and the year 1999, so the fields show which
    // of the two files they were filled from. Only the number of "61.2 N" goes into the field, and
    // the year is cut out of the date.
    CaseFixture::write(d.fixture.climateFolder() / "Inland.cli",
                       "C0 inland\r\nC Latitude: 61.2 N\r\nC longitude: 17.1 E\r\n"
                       "C Time meridian: 15\r\nC 1:st day: 1999.01.01\r\n"
                       "C Last day: 1999.12.31\r\n 1 1 1 -3.0 0 0\r\n");
    // A folder below the climate folder with one file, for the folder list further down.
    CaseFixture::write(d.fixture.climateFolder() / "north" / "Kiruna.CLI",
                       sitetest::climateHeader(true));
    SiteDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    shelltest::showActive(dialog);
    auto* files = child<QListWidget>(dialog, "File1");
    auto* latitude = child<QLineEdit>(dialog, "Latitude");
    auto* climate = child<QLineEdit>(dialog, "Climate");
    ASSERT_EQ(files->count(), 2);
    files->setFocus();
    EXPECT_EQ(latitude->text(), QString()) << "the focus arriving chooses nothing";
    // Forgets anything shown so far, so that the check at the end sees only messages caused by the
    // keys.
    d.prompter.shown.clear();

    // The first file is already highlighted, so no arrow could choose it without leaving it first;
    // Enter can.
    shelltest::press(files, Qt::Key_Return);
    EXPECT_EQ(climate->text().toStdString(), (d.fixture.climateFolder() / "Coast.CLI").string());
    EXPECT_EQ(latitude->text(), QStringLiteral("57.7"));
    EXPECT_EQ(child<QLineEdit>(dialog, "FDYear")->text(), QStringLiteral("2001"));
    shelltest::press(files, Qt::Key_Down);
    EXPECT_EQ(climate->text().toStdString(), (d.fixture.climateFolder() / "Inland.cli").string());
    EXPECT_EQ(latitude->text(), QStringLiteral("61.2"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Longitude")->text(), QStringLiteral("17.1"));
    EXPECT_EQ(child<QLineEdit>(dialog, "LDYear")->text(), QStringLiteral("1999"));
    EXPECT_EQ(child<QLabel>(dialog, "Winddata")->text(),
              QStringLiteral("Hourly wind data is not used in HVAC-calculations"));
    EXPECT_TRUE(files->item(1)->isSelected());
    // Filling the fields must not take the focus away, or the next arrow would not reach the list.
    EXPECT_EQ(QApplication::focusWidget(), files);
    shelltest::press(files, Qt::Key_Up);
    EXPECT_EQ(latitude->text(), QStringLiteral("57.7"));
    EXPECT_TRUE(files->item(0)->isSelected());

    auto* dirs = child<QListWidget>(dialog, "Dir1");
    dirs->setFocus();
    // Row 1 has to be the subfolder, since one Down from the first row must land on it.
    ASSERT_EQ(dirs->item(1)->text(), QStringLiteral("north"));
    shelltest::press(dirs, Qt::Key_Down);
    EXPECT_EQ(files->count(), 2) << "moving through the folders opens none";
    shelltest::press(dirs, Qt::Key_Return);
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), QStringLiteral("Kiruna.CLI"));
    // The fields still hold the values of Coast.CLI although that file is no longer in the list.
    EXPECT_EQ(latitude->text(), QStringLiteral("57.7")) << "opening a folder chooses no file";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The streamed text is evaluated only when the check fails, that is when there is a message,
    // so shown[0] is not read from an empty list.
    EXPECT_TRUE(d.prompter.shown.empty()) << "OK was not pressed: " << d.prompter.shown[0].text;
}

// What is typed reaches the editor whole: a year typed with one digit too
// many is not cut to another year but refused by the check.
TEST(SiteDialog, TypedTextReachesTheEditor) {
    DialogFixture d;
    SiteDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* year = child<QLineEdit>(dialog, "FDYear");
    // typeText() sends every character under the same key code with the character as its text,
    // which is what a line edit inserts.
    typeText(year, "19991");
    // Cut to four digits the year would be 1999, a value the check accepts, so the fifth digit has
    // to arrive in the form.
    EXPECT_EQ(dialog.editor().form()[SiteField::FDYear], "19991");
    EXPECT_TRUE(dialog.editor().modified());
    typeText(child<QLineEdit>(dialog, "LDDay"), "310");
    EXPECT_EQ(dialog.editor().form()[SiteField::LDDay], "310");
    EXPECT_FALSE(dialog.pressOk());
    // The year 19991 lies above 2099 and the day 310 is too large for any month. Both complaints
    // are looked for in the same message, so the check must go on after the first error.
    const std::string told = d.prompter.shown.back().text;
    EXPECT_NE(told.find("Year must be a value ( 1901 -  2099)"), std::string::npos) << told;
    EXPECT_NE(told.find("Day must be a value ("), std::string::npos) << told;
    // The radio button reaches the form as well, as the number 1.
    child<QRadioButton>(dialog, "Option4")->click();
    EXPECT_EQ(dialog.editor().form().temperatureOption, 1);
}

// Inter can be edited only under Option3. Before that it is locked and shows -1, and choosing the
// option unlocks it and clears it for typing.
TEST(GenParsDialog, TheInteriorFieldFollowsItsOptions) {
    DialogFixture d;
    GenParsDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* inter = child<QLineEdit>(dialog, "Inter");
    EXPECT_FALSE(inter->isEnabled());
    EXPECT_EQ(inter->text(), QStringLiteral("-1"));
    child<QRadioButton>(dialog, "Option3")->click();
    EXPECT_TRUE(inter->isEnabled());
    EXPECT_EQ(inter->text(), QString());
    // Choosing this option by itself fills Exter with 15.0.
    child<QRadioButton>(dialog, "Option1(1)")->click();
    EXPECT_EQ(child<QLineEdit>(dialog, "Exter")->text(), QStringLiteral("15.0"));
    typeText(inter, "8");
    shelltest::saveScreenshot(dialog, "GenPars");
    EXPECT_TRUE(dialog.pressOk());
    // The fourth line is Exter with the 15.0 set by the option, the fifth is the 8 typed into
    // Inter and the sixth is the loop count, left at 20.
    EXPECT_EQ(CaseFixture::read(d.fixture.caseDir() / "GENPARS.INP"),
              "N\r\n20\r\n1.87\r\n15.0\r\n8\r\n20\r\nN\r\n");
}

// "Loop first day" typed as 100 stays 100, and OK refuses it with the
// editor's message instead of saving 10; 99 is saved.
TEST(GenParsDialog, ALoopCountTooLongForItsFieldIsRefusedNotCut) {
    DialogFixture d;
    GenParsDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* loops = child<QLineEdit>(dialog, "Loops");
    loops->setFocus();
    // Selects the 20 already in the field, so the typing replaces it and is not added to it.
    loops->selectAll();
    typeText(loops, "100");
    EXPECT_EQ(loops->text(), QStringLiteral("100"));
    EXPECT_FALSE(dialog.pressOk());
    ASSERT_FALSE(d.prompter.shown.empty());
    EXPECT_EQ(d.prompter.shown.back().text, "Loops must be a value ( 1 -  99)\r");
    EXPECT_FALSE(std::filesystem::exists(d.fixture.caseDir() / "GENPARS.INP"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The refused dialog is still usable: the count is corrected in place and OK is pressed again.
    loops->selectAll();
    typeText(loops, "99");
    EXPECT_TRUE(dialog.pressOk());
    // The index counts from 0, so this is the sixth line. at() throws if the file has fewer lines.
    EXPECT_EQ(platform::readLines(d.fixture.caseDir() / "GENPARS.INP").at(5), "99");
}

TEST(OutputDialog, OneRowPerZoneAndFramesByTheOutputType) {
    // Three zones, so the boxes of a column are numbered 0 to 2.
    DialogFixture d(3);
    OutputDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    EXPECT_NE(dialog.findChild<QCheckBox*>(QStringLiteral("Check3D7(2)")), nullptr);
    // Looked up with findChild() directly, because the child() helper reports a failure when a
    // widget is missing, and here that is what is expected.
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("Check3D2(3)")), nullptr);
    EXPECT_FALSE(child<QGroupBox>(dialog, "Frame3D3")->isEnabled());
    // The third output type ticks Check3D8 without a click on it and opens the frames.
    child<QRadioButton>(dialog, "Option3D1(2)")->click();
    EXPECT_TRUE(child<QCheckBox>(dialog, "Check3D8")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(dialog, "Frame3D2")->isEnabled());
    child<QCheckBox>(dialog, "Check3D2(0)")->click();
    child<QRadioButton>(dialog, "Check3D1(1)")->click();
    // The button's index counts from 0 and the zone from 1: Check3D1(1) is zone 2.
    EXPECT_EQ(dialog.editor().form().comfortZone, 2);
    // Clearing the box locks Frame3D3 but must not drop the choice made in Frame3D2. It is ticked
    // again below, before saving.
    child<QCheckBox>(dialog, "Check3D8")->click();
    EXPECT_FALSE(child<QGroupBox>(dialog, "Frame3D3")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(dialog, "Check3D2(0)")->isChecked());
    child<QCheckBox>(dialog, "Check3D8")->click();
    shelltest::saveScreenshot(dialog, "Out_put");
    EXPECT_TRUE(dialog.pressOk());
    // The first 13 bytes are the first three lines: 3 bytes for "2" and its line end, then twice 5
    // for "-1", a blank and the line end.
    EXPECT_EQ(CaseFixture::read(d.fixture.caseDir() / "OUTPUT.INP").substr(0, 13),
              "2\r\n-1 \r\n-1 \r\n");
}

// Without zones there would be no rows to choose from, so load() tells the user why and returns
// false, and the caller must not show the dialog.
TEST(OutputDialog, ACaseWithoutZonesDoesNotOpen) {
    DialogFixture d(0);
    OutputDialog dialog(d.context);
    EXPECT_FALSE(dialog.load());
    EXPECT_EQ(d.prompter.shown.back().text, "There are no volumes");
}
