// The front end on a German desktop (LANG=de_DE.UTF-8). Qt takes the C
// library's whole locale from the environment when the application is made;
// the front end then sets the numbers back to "C", as its main does. The
// texts that show a number with the user's separator (the rating of a window
// type, a wall's U-value, the converted copy of a listing) take it from the
// locale Qt knows; the files keep their points. The test program is made for
// this alone: the environment is set before its one QApplication exists.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QLocale>

#include "examples/tests/example_copy.h"
#include "frontend/constructions/walls_dialog.h"
#include "frontend/glazing/window_types_dialog.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/settings_store.h"
#include "frontend/shell/shell_context.h"
#include "frontend/shell/tests/support.h"
#include "frontend/site/results_logic.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/tests/support/comma_locale.h"
#include "winprops/client/window_rating_client.h"

using namespace zomar;

namespace {

namespace fs = std::filesystem;

// What printf wrote for one half right after the QApplication was made.
std::string printfAfterQt;

class GermanDesktop : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(testlocale::setCommaDesktopEnvironment(problem)) << problem;
        shelltest::app();
        printfAfterQt = testlocale::printfHalf();
        platform::useClassicNumericLocale();
    }
};

[[maybe_unused]] const auto* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new GermanDesktop);

TEST(GermanDesktop, QtTakesTheCommaLocaleAndTheFrontEndSetsTheNumbersBackToC) {
    EXPECT_EQ(printfAfterQt, "0,5") << "the locale of the desktop was not in effect";
    EXPECT_EQ(testlocale::printfHalf(), "0.5");
    EXPECT_EQ(QLocale().toString(0.5, 'f', 1).toStdString(), "0,5")
        << "QLocale keeps the user's separator";
}

// The example project opened in the front end, started as the program
// starts: the main window's start-up notes the locale's separator.
class ExampleOnTheDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(printfAfterQt, "0,5") << "the locale of the desktop was not in effect";
        store.set(shell::kKeySystemPath, shelltest::makeInstallation(dir / "Zomar").string());
        store.set(shell::kKeyLocalPath, copy.path.string());
        platform::writeLinesAtomic(copy.path / "PROJECTS.LIB", {"example\texample"},
                                   platform::Durability::remadeByRerun);
        window.startUp();
        ASSERT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;
        state.CurProjectName = "example";
        state.CurProjectDir = copy.project.string();
        state.CurCaseName = "case1";
        state.CurCaseDir = (copy.project / "case1").string();
    }

    template <typename T>
    static T* child(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static std::string text(QWidget& w, const char* name) {
        QLineEdit* edit = child<QLineEdit>(w, name);
        return edit ? edit->text().toStdString() : std::string();
    }

    example_test::TempCopy copy;
    shelltest::TempDir dir;
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter{[](const auto&) { return platform::StartOutcome{}; }};
    shell::ShellContext context{
        state,      store,      prompter, starter, [](const std::string&) { return true; },
        dir.path(), dir.path(), {}};
    shell::MainWindow window{context};
};

TEST_F(ExampleOnTheDesktop, TheWindowTypeEditorRatesWithTheUsersSeparator) {
    EXPECT_TRUE(state.DecimalComma);
    zomar1::WindowRatingLibrary library(ZOMAR1_LIBRARY);
    glazing::WindowTypesDialog dialog(context, glazing::libraryRater(library));
    ASSERT_TRUE(dialog.load());
    QListWidget* list = child<QListWidget>(dialog, "List1");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 1);
    ASSERT_EQ(list->item(0)->text().toStdString(), "01| Double_clear");
    emit list->itemClicked(list->item(0));
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;
    EXPECT_EQ(text(dialog, "UValue"), "2,88");
    EXPECT_EQ(text(dialog, "GVAlue"), "0,752");
    EXPECT_EQ(text(dialog, "Tsol"), "0,677");
    shelltest::saveScreenshot(dialog, "Wind_Types-comma");
    // The window library the rating read holds points only.
    const std::string written = platform::readBytes(copy.project / "Wndw.Lib");
    EXPECT_EQ(written.find(','), std::string::npos);
    EXPECT_NE(written.find("0.84"), std::string::npos) << written;
}

TEST_F(ExampleOnTheDesktop, TheWallsEditorShowsTheUValueWithTheUsersSeparator) {
    constructions::WallsDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    QListWidget* walls = child<QListWidget>(dialog, "WallList");
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(walls->item(0)->text().toStdString(), "01| External wall");
    // 120 mm brick (0.6 W/m,K), 25 mm air space (0.16), 170 mm mineral wool
    // (0.04) and 13 mm gypsum board (0.22): R = 0.17 + 0.2 + 0.15625 + 4.25
    // + 0.05909 = 4.83534 m2,K/W, U = 0.2068.
    EXPECT_EQ(text(dialog, "UvalueWall"), "0,207");
    shelltest::saveScreenshot(dialog, "Walls-comma");
}

TEST_F(ExampleOnTheDesktop, TheResultViewersCopyOfAListingHasTheUsersSeparator) {
    const fs::path listing = copy.project / "case1" / "Zqv.lis";
    platform::writeLinesAtomic(listing, {"   Volume  1 Min =  17.0 Max =  25.0", "   2,5"},
                               platform::Durability::remadeByRerun);
    site::ListingCopies copies;
    std::string problem;
    const fs::path copied = copies.write(listing, state.DecimalComma, problem);
    ASSERT_FALSE(copied.empty()) << problem;
    EXPECT_EQ(platform::readLines(copied),
              (std::vector<std::string>{"   Volume  1 Min =  17,0 Max =  25,0", "   2,5"}));
    EXPECT_EQ(platform::readLines(listing).at(0), "   Volume  1 Min =  17.0 Max =  25.0")
        << "the listing stays";
}

}  // namespace
