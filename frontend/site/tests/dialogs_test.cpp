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

TEST(SiteDialog, AChosenFileFillsTheFieldsAndTheWindMessage) {
    DialogFixture d;
    CaseFixture::write(d.fixture.climateFolder() / "Coast.CLI", sitetest::climateHeader(true));
    CaseFixture::write(d.fixture.climateFolder() / "Inland.cli", sitetest::climateHeader(false));
    SiteDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* files = child<QListWidget>(dialog, "File1");
    ASSERT_EQ(files->count(), 2);
    EXPECT_FALSE(child<QGroupBox>(dialog, "Terrain")->isEnabled());
    child<QCheckBox>(dialog, "Wind")->click();
    EXPECT_TRUE(child<QGroupBox>(dialog, "Terrain")->isEnabled());
    child<QRadioButton>(dialog, "Option5(1)")->click();

    clickRow(files, 0);
    EXPECT_EQ(child<QLineEdit>(dialog, "Latitude")->text(), QStringLiteral("57.7"));
    EXPECT_EQ(child<QLineEdit>(dialog, "FDMonth")->text(), QStringLiteral("07"));
    EXPECT_TRUE(child<QLabel>(dialog, "Winddata")->isVisibleTo(&dialog));
    EXPECT_EQ(child<QLabel>(dialog, "Winddata")->text(),
              QStringLiteral("Hourly wind data is used in HVAC-calculations"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "Wind")->isChecked());
    shelltest::saveScreenshot(dialog, "Site");

    // A file without wind data clears and locks the box and the terrain.
    clickRow(files, 1);
    EXPECT_FALSE(child<QCheckBox>(dialog, "Wind")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "Wind")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(dialog, "Terrain")->isEnabled());

    // Escape goes through Cancel, which asks about the changes.
    d.prompter.answers = {Answer::Cancel};
    key(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(d.prompter.shown.back().title, "Save");
    child<QLineEdit>(dialog, "Rotation")->setFocus();
    EXPECT_TRUE(dialog.pressOk());
    EXPECT_TRUE(fs::exists(d.fixture.caseDir() / "SITE.INP"));
    EXPECT_EQ(d.fixture.flags(), "----XX\r\n");
}

TEST(SiteDialog, TypedTextReachesTheEditor) {
    DialogFixture d;
    SiteDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* year = child<QLineEdit>(dialog, "FDYear");
    EXPECT_EQ(year->maxLength(), 4);
    EXPECT_EQ(child<QLineEdit>(dialog, "LDDay")->maxLength(), 2);
    typeText(year, "19991");
    EXPECT_EQ(dialog.editor().form()[SiteField::FDYear], "1999");
    EXPECT_TRUE(dialog.editor().modified());
    child<QRadioButton>(dialog, "Option4")->click();
    EXPECT_EQ(dialog.editor().form().temperatureOption, 1);
}

TEST(GenParsDialog, TheInteriorFieldFollowsItsOptions) {
    DialogFixture d;
    GenParsDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* inter = child<QLineEdit>(dialog, "Inter");
    EXPECT_FALSE(inter->isEnabled());
    EXPECT_EQ(inter->text(), QStringLiteral("-1"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Loops")->maxLength(), 2);
    child<QRadioButton>(dialog, "Option3")->click();
    EXPECT_TRUE(inter->isEnabled());
    EXPECT_EQ(inter->text(), QString());
    child<QRadioButton>(dialog, "Option1(1)")->click();
    EXPECT_EQ(child<QLineEdit>(dialog, "Exter")->text(), QStringLiteral("15.0"));
    typeText(inter, "8");
    shelltest::saveScreenshot(dialog, "GenPars");
    EXPECT_TRUE(dialog.pressOk());
    EXPECT_EQ(CaseFixture::read(d.fixture.caseDir() / "GENPARS.INP"),
              "N\r\n20\r\n1.87\r\n15.0\r\n8\r\n20\r\nN\r\n");
}

TEST(OutputDialog, OneRowPerZoneAndFramesByTheOutputType) {
    DialogFixture d(3);
    OutputDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    EXPECT_NE(dialog.findChild<QCheckBox*>(QStringLiteral("Check3D7(2)")), nullptr);
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("Check3D2(3)")), nullptr);
    EXPECT_FALSE(child<QGroupBox>(dialog, "Frame3D3")->isEnabled());
    child<QRadioButton>(dialog, "Option3D1(2)")->click();
    EXPECT_TRUE(child<QCheckBox>(dialog, "Check3D8")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(dialog, "Frame3D2")->isEnabled());
    child<QCheckBox>(dialog, "Check3D2(0)")->click();
    child<QRadioButton>(dialog, "Check3D1(1)")->click();
    EXPECT_EQ(dialog.editor().form().comfortZone, 2);
    child<QCheckBox>(dialog, "Check3D8")->click();
    EXPECT_FALSE(child<QGroupBox>(dialog, "Frame3D3")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(dialog, "Check3D2(0)")->isChecked());
    child<QCheckBox>(dialog, "Check3D8")->click();
    shelltest::saveScreenshot(dialog, "Out_put");
    EXPECT_TRUE(dialog.pressOk());
    EXPECT_EQ(CaseFixture::read(d.fixture.caseDir() / "OUTPUT.INP").substr(0, 13),
              "2\r\n-1 \r\n-1 \r\n");
}

TEST(OutputDialog, ACaseWithoutZonesDoesNotOpen) {
    DialogFixture d(0);
    OutputDialog dialog(d.context);
    EXPECT_FALSE(dialog.load());
    EXPECT_EQ(d.prompter.shown.back().text, "There are no volumes");
}
