// The calculation form on the example case with the chain programs that the
// build tree holds: the leading programs of the chain that are built are
// marked and must all end with status 0. Skipped when no chain program is
// built yet.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/calc_form.h"
#include "frontend/shell/err_form.h"
#include "platform/files.h"
#include "support.h"

using namespace zomar;
using namespace zomar::shell;

namespace {

// The file NAME that the build made somewhere in the build tree (an
// executable one when EXECUTABLE).
std::optional<fs::path> findBuilt(const std::string& name, bool executable) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(ZOMAR_BINARY_DIR, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_directory(ec) && it->path().filename() == "CMakeFiles") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().filename() == name && it->is_regular_file(ec) &&
            (!executable || (fs::status(it->path(), ec).permissions() & fs::perms::owner_exec) != fs::perms::none))
            return it->path();
    }
    return std::nullopt;
}

// A copy of the example project in a temporary installation whose WZOMAR
// folder holds the chain programs that are built, in chain order.
struct ExampleInstallation {
    shelltest::TempDir dir;
    int built = 0;
    fs::path project = dir / "projects" / "example";
    fs::path caseDir = project / "case1";
    AppState state;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::RealProgramStarter starter;
    std::vector<runner::ErrorText> errors;
    ShellContext context{state, store, prompter, starter, [](const std::string&) { return true; },
                         dir / "install", dir.path(),
                         [this](const runner::ErrorText& e) { errors.push_back(e); }};

    ExampleInstallation() {
        shelltest::app();
        const fs::path wzomar = dir / "install" / "WZOMAR";
        fs::create_directories(wzomar);
        fs::create_directories(dir / "install" / "MWZOMAR");
        for (const auto& p : runner::chainPrograms()) {
            const auto program = findBuilt(p.executable, true);
            if (!program) break;
            fs::create_symlink(*program, wzomar / p.executable);
            ++built;
        }
        // A copy of the example project with its libraries and climate file in place.
        const fs::path examples = fs::path(ZOMAR_SOURCE_DIR) / "examples";
        fs::create_directories(project.parent_path());
        fs::copy(examples / "ZOMARPROJ" / "example", project, fs::copy_options::recursive);
        for (const char* lib : {"OPAQUE.LIB", "GLASSTP.INP", "GASTP.INP", "WNDTP.LIB"})
            fs::copy_file(examples / "master" / lib, project / lib);
        if (const auto climate = findBuilt("quorlin.cli", false)) {
            auto site = platform::readLines(caseDir / "SITE.INP");
            for (auto& line : site)
                if (ToLowerText(line).find(".cli") != std::string::npos) line = climate->string();
            platform::writeLinesAtomic(caseDir / "SITE.INP", site);
        }
        shelltest::writeFile(caseDir / "THERMAL.INP", "XXXXXX\r\n");
        const fs::path errorTexts = fs::path(ZOMAR_SOURCE_DIR) / "frontend" / "runner" / "ErrorsZomar.err";
        if (fs::exists(errorTexts)) {
            fs::create_directories(dir / "install" / "ErrorCodesZomar");
            fs::copy_file(errorTexts, dir / "install" / "ErrorCodesZomar" / "ErrorsZomar.err");
        }
        state.SystemPath = (dir / "install").string();
        DeriveProgramFolders(state);
        state.AccuracyLevel = "2";
        state.CurProjectName = "example";
        state.CurProjectDir = project.string();
    }

    // Marks "Include case" and the first COUNT programs of the case's row.
    void mark(CalcForm& form, int count) {
        form.clickCell(1, runner::kColumnInclude);
        for (int p = 0; p < count; ++p) form.clickCell(1, runner::kFirstProgramColumn + p);
    }
};

}  // namespace

TEST(RealChain, TheExampleCaseRunsThroughTheBuiltPrograms) {
    ExampleInstallation x;
    if (x.built == 0) GTEST_SKIP() << "no chain program is built in " << ZOMAR_BINARY_DIR;
    CalcForm form(x.context);
    ASSERT_TRUE(form.load());
    ASSERT_GE(form.grid()->rowCount(), 1);
    x.mark(form, x.built);
    const runner::RunResult result = form.simulate();
    for (const auto& e : x.errors) ADD_FAILURE() << e.title << ": " << e.text;
    for (const auto& m : x.prompter.shown) ADD_FAILURE() << m.title << ": " << m.text;
    EXPECT_EQ(result, runner::RunResult::Completed);
    std::string flags = "XXXXXX";
    for (int p = 0; p < x.built; ++p) {
        EXPECT_EQ(form.grid()->item(0, runner::kFirstProgramColumn + p)->text().toStdString(), "> <") << p;
        flags[static_cast<size_t>(p)] = '-';
    }
    EXPECT_EQ(shelltest::readFile(x.caseDir / "THERMAL.INP"), flags + "\r\n");
    EXPECT_TRUE(fs::exists(x.caseDir / "DAT1.DAT"));
}

// Zrad cannot write its solar file (a folder, with a file in it, stands
// where the file is put, as a full disk or a folder the user may not write
// would stop it): Zrad stops without an error number of its own,
// and the error display says what it could not write, not only the text of
// its status.
TEST(RealChain, AProgramThatCannotWriteItsFileSaysSoInTheErrorDisplay) {
    ExampleInstallation x;
    if (x.built < 5) GTEST_SKIP() << "zrad is not built in " << ZOMAR_BINARY_DIR;
    shelltest::writeFile(x.caseDir / "9.DAT" / "in-the-way", "");
    CalcForm form(x.context);
    ASSERT_TRUE(form.load());
    x.mark(form, 5);
    EXPECT_EQ(form.simulate(), runner::RunResult::Failed);
    ASSERT_EQ(x.errors.size(), 1u);
    const std::string& text = x.errors[0].text;
    EXPECT_NE(text.find("Last lines of Zrad:"), std::string::npos) << text;
    EXPECT_NE(text.find((x.caseDir / "9.DAT").string() + ": Is a directory"), std::string::npos) << text;
    EXPECT_EQ(form.failedCells(), (std::set<std::pair<int, int>>{{1, runner::kFirstProgramColumn + 4}}));
    // The marks of the programs that ran are cleared with the others.
    for (int c = runner::kColumnInclude; c < runner::kColumnCount; ++c)
        EXPECT_EQ(form.grid()->item(0, c)->text().trimmed().toStdString(), "") << c;
    ErrForm err;
    err.setError(x.errors[0]);
    shelltest::saveScreenshot(err, "Errform-lastlines");
}
