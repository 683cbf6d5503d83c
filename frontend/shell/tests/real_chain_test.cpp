// The calculation form on the example case with the chain programs that the
// build tree holds: the leading programs of the chain that are built are
// marked and must all end with status 0. Skipped when no chain program is
// built yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

#include "frontend/model/text_helpers.h"
#include "frontend/runner/cli.h"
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
    for (auto it = fs::recursive_directory_iterator(
             ZOMAR_BINARY_DIR, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_directory(ec) && it->path().filename() == "CMakeFiles") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().filename() == name && it->is_regular_file(ec) &&
            (!executable ||
             (fs::status(it->path(), ec).permissions() & fs::perms::owner_exec) != fs::perms::none))
            return it->path();
    }
    return std::nullopt;
}

// A copy of the example project in a temporary installation whose WZOMAR
// folder holds the chain programs that are built, in chain order.
struct ExampleInstallation {
    shelltest::TempDir dir;
    int built = 0;
    // The projects root (below the temporary folder) and the example in it.
    std::string root;
    fs::path project = dir / root / "example";
    fs::path caseDir;
    AppState state;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::RealProgramStarter starter;
    std::vector<runner::ErrorText> errors;
    ShellContext context{state,
                         store,
                         prompter,
                         starter,
                         [](const std::string&) { return true; },
                         dir / "install",
                         dir.path(),
                         [this](const runner::ErrorText& e) { errors.push_back(e); }};

    explicit ExampleInstallation(std::string projectsRoot = "projects")
        : root(std::move(projectsRoot)) {
        project = dir / root / "example";
        caseDir = project / "case1";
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
            platform::writeLinesAtomic(caseDir / "SITE.INP", site,
                                       platform::Durability::remadeByRerun);
        }
        shelltest::writeFile(caseDir / "THERMAL.INP", "XXXXXX\r\n");
        const fs::path errorTexts =
            fs::path(ZOMAR_SOURCE_DIR) / "frontend" / "runner" / "ErrorsZomar.err";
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

    // DAT4.DAT names the climate file NAMED when zqv starts, as a file
    // changed behind the front end's back (the preparation refuses a
    // SITE.INP that names a climate file that is missing or lacks an hour of
    // the period): zqv is started through a script in the installation that
    // writes NAMED into line 2 of the prepared file in its working folder,
    // the case's.
    void climateForZqvOnly(const fs::path& named) {
        const fs::path zqv = dir / "install" / "WZOMAR" / "zqv";
        if (fs::is_symlink(zqv)) {
            builtZqv = fs::read_symlink(zqv);
            fs::remove(zqv);
        }
        shelltest::writeFile(zqv, "#!/bin/sh\nsed -i '2s|.*|" + named.string() +
                                      "\\r|' DAT4.DAT\nexec '" + builtZqv.string() + "' \"$@\"\n");
        fs::permissions(zqv, fs::perms::owner_all);
    }
    fs::path builtZqv;  // the program behind the script of climateForZqvOnly

    // Runs the whole chain on the case from the calculation form: the error
    // display it showed (one is expected).
    runner::ErrorText runInTheForm() {
        errors.clear();
        CalcForm form(context);
        EXPECT_TRUE(form.load());
        mark(form, runner::kChainPrograms);
        EXPECT_EQ(form.simulate(), runner::RunResult::Failed);
        EXPECT_EQ(errors.size(), 1u);
        return errors.empty() ? runner::ErrorText{} : errors.front();
    }

    // "mwzomar --run" on the case: what it printed.
    std::string runOnTheCommandLine() {
        std::ostringstream out, err;
        EXPECT_EQ(runner::runCommandLine(
                      {"--run", project.string(), "case1", "--root", (dir / "install").string()},
                      out, err),
                  1);
        return out.str() + err.str();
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
        EXPECT_EQ(form.grid()->item(0, runner::kFirstProgramColumn + p)->text().toStdString(),
                  "> <")
            << p;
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
    EXPECT_EQ(x.errors[0].title, "Error  1 in module Zrad");
    // The whole message first, cause, file and the system's reason, though
    // the status file holds only its first 100 columns.
    const std::string first = text.substr(0, text.find("\r\n"));
    EXPECT_NE(first.find((x.caseDir / "9.DAT").string() + ": Is a directory"), std::string::npos)
        << text;
    EXPECT_EQ(form.failedCells(),
              (std::set<std::pair<int, int>>{{1, runner::kFirstProgramColumn + 4}}));
    // The marks of the programs that ran are cleared with the others.
    for (int c = runner::kColumnInclude; c < runner::kColumnCount; ++c)
        EXPECT_EQ(form.grid()->item(0, c)->text().trimmed().toStdString(), "") << c;
    ErrForm err;
    err.setError(x.errors[0]);
    shelltest::saveScreenshot(err, "Errform-lastlines");
}

namespace {

// A projects root more than 100 columns deep, the width of the status
// file's message field.
const std::string kLongRoot =
    "projects of the building physics group with long names/"
    "the office building at the harbour, second design/projects";

// The built climate file, its first LINES lines only (all with -1), copied
// to FILE; EDIT changes the lines first.
void copyClimate(const fs::path& file, int lines = -1,
                 const std::function<void(std::vector<std::string>&)>& edit = {}) {
    auto climate = platform::readLines(*findBuilt("quorlin.cli", false));
    if (lines >= 0) climate.resize(static_cast<size_t>(lines));
    if (edit) edit(climate);
    platform::writeLinesAtomic(file, climate, platform::Durability::remadeByRerun);
}

// The line of the built climate file that holds hour HOUR of DAY January.
size_t januaryLine(const std::vector<std::string>& climate, int day, int hour) {
    for (size_t i = 0; i < climate.size(); ++i) {
        std::istringstream in(climate[i]);
        int y = 0, m = 0, d = 0, h = 0;
        if (in >> y >> m >> d >> h && y == 2009 && m == 1 && d == day && h == hour) return i;
    }
    ADD_FAILURE() << "no line for January " << day << ", hour " << hour;
    return 0;
}

}  // namespace

// Each cause of a stop of the thermal program on a case whose path is
// longer than the status file's message field: the error display of the
// calculation form and "mwzomar --run" both show the whole message, the cause
// and the file it names, and the error text adds only what the message does
// not say.
TEST(RealChain, ALongCasePathKeepsTheCauseOfEachStop) {
    ExampleInstallation x(kLongRoot);
    if (x.built < runner::kChainPrograms || !findBuilt("quorlin.cli", false))
        GTEST_SKIP() << "the chain is not built in " << ZOMAR_BINARY_DIR;
    ASSERT_GT(x.caseDir.string().size(), 100u);
    struct Cause {
        const char* what;
        std::function<void(ExampleInstallation&)> make;
        int code;
        std::function<std::string(const ExampleInstallation&)> message;  // the whole message
    };
    const fs::path climate = x.caseDir / "quorlin-copy.cli";
    int damagedLine = 0;
    const std::vector<Cause> causes{
        {"no climate file",
         [&](ExampleInstallation& i) { i.climateForZqvOnly(i.caseDir / "nowhere.cli"); }, 602,
         [](const ExampleInstallation& i) {
             return "The climate file named in DAT4.DAT does not exist: " +
                    (i.caseDir / "nowhere.cli").string();
         }},
        {"a climate file that starts in February",
         [&](ExampleInstallation& i) {
             copyClimate(climate, -1, [](std::vector<std::string>& c) {
                 const size_t first = januaryLine(c, 1, 1);
                 c.erase(c.begin() + static_cast<long>(first),
                         c.begin() + static_cast<long>(first + 31 * 24));
             });
             i.climateForZqvOnly(climate);
         },
         603,
         [&](const ExampleInstallation&) {
             return "The climate file does not reach the first day 2009-01-01 (climate file " +
                    climate.string() + ")";
         }},
        {"a climate file that ends with January",
         [&](ExampleInstallation& i) {
             copyClimate(climate, -1,
                         [](std::vector<std::string>& c) { c.resize(januaryLine(c, 31, 24) + 1); });
             i.climateForZqvOnly(climate);
         },
         604,
         [&](const ExampleInstallation&) {
             return "The climate file ends before hour 1 of 2009-02-01 (climate file " +
                    climate.string() + ")";
         }},
        {"a damaged climate record",
         [&](ExampleInstallation& i) {
             copyClimate(climate, -1, [&](std::vector<std::string>& c) {
                 const size_t at = januaryLine(c, 2, 5);
                 c.at(at) = "2009 1 2 5 x";
                 damagedLine = static_cast<int>(at) + 1;
             });
             i.climateForZqvOnly(climate);
         },
         608,
         [&](const ExampleInstallation&) {
             return "Climate line " + std::to_string(damagedLine) +
                    " cannot be read, item 5: \"x\" is not a number (hour 5 of 2009-01-02) "
                    "(climate file " +
                    climate.string() + ")";
         }},
    };
    for (const Cause& c : causes) {
        SCOPED_TRACE(c.what);
        c.make(x);
        const std::string whole = c.message(x);
        const runner::ErrorText shown = x.runInTheForm();
        EXPECT_EQ(shown.title, "Error  " + std::to_string(c.code) + " in module Zqv");
        EXPECT_NE(shown.text.find(whole + "\r\n"), std::string::npos) << shown.text;
        // The status file itself keeps the cause in its 100 columns.
        runner::RunStatus status;
        runner::readRunStatus(x.caseDir, status);
        EXPECT_LE(status.message.size(), 100u);
        const std::string cause = whole.substr(0, whole.find(" (climate file"));
        EXPECT_EQ(whole.rfind(status.message, 0), 0u) << status.message;
        EXPECT_GE(status.message.size(), std::min<size_t>(cause.size(), 50)) << status.message;
        if (c.code == 602) {
            ErrForm err;
            err.setError(shown);
            shelltest::saveScreenshot(err, "Errform-longpath");
        }
        const std::string printed = x.runOnTheCommandLine();
        EXPECT_NE(printed.find(zomar::TerminalText(whole)), std::string::npos) << printed;
    }
}

// Fans that do not balance stop the thermal program without an error number
// of its own: the error display names the volume and both sums in l/s. The
// preparation refuses such fans in FORCEVEN.INP, so the prepared DAT4.DAT is
// changed before zqv starts, as a file changed behind the front end's back
// would be: 30 l/s from the outdoors into volume 1 and on into volume 2,
// but only 10 l/s out of volume 2.
TEST(RealChain, FansThatDoNotBalanceAreNamedInTheErrorDisplay) {
    ExampleInstallation x;
    if (x.built < runner::kChainPrograms)
        GTEST_SKIP() << "zqv is not built in " << ZOMAR_BINARY_DIR;
    // In the installation, zqv is started through a script that changes the
    // last fan record of the prepared input (volume 2 to the outdoors, after
    // volume 1's two) in its working folder, the case's.
    const fs::path zqv = x.dir / "install" / "WZOMAR" / "zqv";
    const fs::path real = fs::read_symlink(zqv);
    fs::remove(zqv);
    shelltest::writeFile(zqv,
                         "#!/bin/sh\n"
                         "n=$(grep -n -- '-30\\.' DAT4.DAT | tail -1 | cut -d: -f1)\n"
                         "sed -i \"${n}s/.*/      -10.\\r/\" DAT4.DAT\n"
                         "exec '" +
                             real.string() + "' \"$@\"\n");
    fs::permissions(zqv, fs::perms::owner_all);
    const runner::ErrorText shown = x.runInTheForm();
    EXPECT_EQ(shown.title, "Error  1 in module Zqv");
    const std::string why =
        "The fan flows of volume 2 do not balance: 30.00 l/s flow in and 10.00 l/s flow out";
    EXPECT_EQ(shown.text.rfind(why, 0), 0u) << shown.text;
    EXPECT_EQ(shown.text.find("Last lines of"), std::string::npos)
        << shown.text;  // nothing more to say
    ErrForm err;
    err.setError(shown);
    shelltest::saveScreenshot(err, "Errform-fans");
    EXPECT_NE(x.runOnTheCommandLine().find(why), std::string::npos);
}

// A project under a folder with an umlaut: the failing program names its
// path by the folder's bytes, and the error display and the terminal show it
// once converted, as the user typed it.
TEST(RealChain, AnUmlautProjectShowsItsPathOnce) {
    ExampleInstallation x(
        "B\xC3\xBCro Gr\xC3\xB6\xC3\x9F"
        "e/projekte");
    if (x.built < runner::kChainPrograms)
        GTEST_SKIP() << "zqv is not built in " << ZOMAR_BINARY_DIR;
    x.climateForZqvOnly(x.caseDir / "Kl\xC3\xA4rwerk.cli");
    const runner::ErrorText shown = x.runInTheForm();
    const std::string missing = (x.caseDir / "Kl\xC3\xA4rwerk.cli").string();
    EXPECT_NE(shown.text.find("does not exist: " + missing + "\r\n"), std::string::npos)
        << shown.text;
    ErrForm err;
    err.setError(shown);
    const QString text = err.findChild<QPlainTextEdit*>(QStringLiteral("Label1"))->toPlainText();
    EXPECT_TRUE(text.contains(
        QString::fromUtf8("B\u00fcro Gr\u00f6\u00dfe/projekte/example/case1/Kl\u00e4rwerk.cli")))
        << text.toStdString();
    shelltest::saveScreenshot(err, "Errform-umlaut");
    // The terminal gets the same bytes: UTF-8 once.
    const std::string printed = x.runOnTheCommandLine();
    EXPECT_NE(printed.find("does not exist: " + missing), std::string::npos) << printed;
    EXPECT_EQ(printed.find("B\xC3\x83\xC2\xBC"), std::string::npos) << printed;
}
