// A new user's session, headless, through the editors' rules and the real
// chain programs of the build: the first start, the settings, a new project
// and case, its walls, a one-zone house with a window, its site, general
// parameters, outputs and schedule, the run of the chain; then every editor
// opened again and closed with OK (nothing may change), and the case and the
// project copied, renamed and deleted, each copy running again. The folders
// hold blanks and non-ASCII letters, and so do the names of the project
// ("B\xFCro") and its cases ("R\xE4ume"): names are Latin-1 text, their
// folders UTF-8.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <sstream>

#include "frontend/constructions/opaque_editor.h"
#include "frontend/constructions/walls_editor.h"
#include "frontend/geometry/element_editor.h"
#include "frontend/hvac/hvac_editor.h"
#include "frontend/model/text_helpers.h"
#include "frontend/projects/project_actions.h"
#include "frontend/runner/cli.h"
#include "frontend/shell/grid.h"
#include "frontend/shell/settings_logic.h"
#include "frontend/shell/startup.h"
#include "frontend/shell/tests/support.h"
#include "frontend/site/climate_import_logic.h"
#include "frontend/site/genpars_logic.h"
#include "frontend/site/output_logic.h"
#include "frontend/site/site_logic.h"
#include "platform/files.h"
#include "platform/testing/normal_user.h"

using namespace zomar;

namespace {

namespace fs = std::filesystem;

// The schedule editor's small dialogs: a name for Add, nothing else.
class NameDialogs : public hvac::HvacDialogs {
  public:
    std::deque<std::string> names;
    std::optional<std::string> addSchedule() override {
        if (names.empty()) return std::nullopt;
        std::string n = names.front();
        names.pop_front();
        return n;
    }
    std::optional<std::string> copySchedule(const std::string&) override { return std::nullopt; }
    std::optional<std::string> renameSchedule() override { return std::nullopt; }
    int copyVolume(int, int) override { return 0; }
    std::optional<hvac::PeriodDates> dailyPeriod(const hvac::DailyRequest&) override {
        return std::nullopt;
    }
    std::optional<hvac::PeriodDates> monthlyPeriod(const hvac::MonthlyRequest&) override {
        return std::nullopt;
    }
    void help(int) override {}
};

// The schedule editor on the current case with its grids in memory.
struct Schedules {
    NameDialogs dialogs;
    hvac::HvacEditor editor;
    std::unique_ptr<shell::TextGrid> loads, openings, fill;
    bool opened = false;
    Schedules(const AppState& state, Prompter& prompter) : editor(state, prompter, dialogs) {
        if (!editor.readCase()) return;
        loads = std::make_unique<shell::TextGrid>(25, 9);
        openings = std::make_unique<shell::TextGrid>(25, 1 + editor.openingColumns());
        fill = std::make_unique<shell::TextGrid>(2, editor.fillGridColumns());
        opened = editor.load({*loads, *openings, *fill});
    }
    // Types TEXT into a cell of the loads grid and presses Enter.
    void type(int hour, int column, const std::string& text) {
        loads->setCurrent(hour, column);
        editor.userMovedCell(hvac::HvacEditor::Loads);
        for (char c : text) editor.keyDown(hvac::HvacEditor::Loads, {hvac::GridKey::Digit, c});
        editor.keyDown(hvac::HvacEditor::Loads, {hvac::GridKey::Enter, 0});
    }
};

struct Session {
    shelltest::TempDir tmp;
    fs::path base = tmp / "Mina filer \xC3\x85";
    fs::path install = base / "Zomar";
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;

    Session() {
        for (const char* folder : {"MWZOMAR", "WZOMAR", "Climate", "ErrorCodesZomar"})
            fs::create_directories(install / folder);
        const fs::path source(ZOMAR_SOURCE_DIR);
        for (const char* lib : {"OPAQUE.LIB", "GLASSTP.INP", "GASTP.INP", "WNDTP.LIB"})
            fs::copy_file(source / "examples" / "master" / lib, install / "MWZOMAR" / lib);
        fs::copy_file(ZOMAR_EXAMPLE_CLIMATE, install / "Climate" / "Town.cli");
        fs::copy_file(source / "frontend" / "runner" / "ErrorsZomar.err",
                      install / "ErrorCodesZomar" / "ErrorsZomar.err");
        for (const auto& [program, name] : {std::pair{ZNOD_EXE, "znod"},
                                            {ZKF_EXE, "zkf"},
                                            {ZPIX_EXE, "zpix"},
                                            {ZCON_EXE, "zcon"},
                                            {ZRAD_EXE, "zrad"},
                                            {ZQV_EXE, "zqv"}})
            fs::create_symlink(program, install / "WZOMAR" / name);
        shelltest::writeFile(install / shell::kFirstStartMarker, "");
    }

    fs::path caseDir() const { return state.CurCaseDir; }
    std::string file(const std::string& name) const {
        return shelltest::readFile(caseDir() / name);
    }
    std::string told() const {
        std::string all;
        for (const auto& s : prompter.shown) all += "[" + s.title + "] " + s.text + "\n";
        return all;
    }

    // "mwzomar --run" on the current case, its name typed in the terminal's
    // UTF-8: the output when every program succeeded.
    std::string runChain() {
        std::ostringstream out, err;
        const int status = runner::runCommandLine(
            {"--run", state.CurProjectDir, platform::latin1ToUtf8(state.CurCaseName), "--root",
             install.string()},
            out, err);
        EXPECT_EQ(status, 0) << out.str() << err.str();
        return out.str();
    }

    // Every folder and file of the installation with its write bits taken
    // away or given back (the program links are left alone: a link's own
    // mode means nothing).
    void installationWrite(fs::perm_options change) const {
        std::vector<fs::path> entries = {install};
        for (const auto& e : fs::recursive_directory_iterator(install))
            if (!e.is_symlink()) entries.push_back(e.path());
        for (const fs::path& e : entries)
            fs::permissions(
                e, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                change);
    }
    // The installation's files, by path.
    std::map<fs::path, std::string> installationFiles() const {
        std::map<fs::path, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(install))
            if (!e.is_symlink() && e.is_regular_file())
                files[e.path()] = shelltest::readFile(e.path());
        return files;
    }

    // The case inputs and the project's wall library, by file name.
    std::map<std::string, std::string> inputs() const {
        std::map<std::string, std::string> files;
        for (const char* name :
             {"SURFACE.INP", "SITE.INP", "GENPARS.INP", "OUTPUT.INP", "HVAC_Cal.Inp"})
            files[name] = file(name);
        files["WALLS.LIB"] = shelltest::readFile(fs::path(state.CurProjectDir) / "WALLS.LIB");
        return files;
    }
};

// The elements of a house of 4 x 10 x 2.7 m with a window in its south
// wall: name, shape, zenith, azimuth, x, y, z, front and back (list
// positions: outdoors, ground; volume 1), dimensions, wall, hole window.
struct Element {
    const char* name;
    int shape;
    const char *zenith, *azimuth, *x, *y, *z;
    int front, back;
    std::vector<const char*> dims;
    const char* wall;
    const char* holeWindow;
};
const std::vector<Element> kHouse = {
    {"South",
     2,
     "90",
     "0",
     "8",
     "0",
     "0",
     2,
     2,
     {"10", "2.7", "0.8", "2.5", "2.1", "7.5"},
     "1",
     "1"},
    {"North", 0, "90", "180", "4", "10", "0", 2, 2, {"10", "2.7"}, "1", nullptr},
    {"East", 0, "90", "90", "8", "10", "0", 2, 2, {"4", "2.7"}, "1", nullptr},
    {"West", 0, "90", "270", "4", "0", "0", 2, 2, {"4", "2.7"}, "1", nullptr},
    {"Roof", 0, "0", "0", "8", "0", "2.7", 2, 2, {"10", "4"}, "2", nullptr},
    {"Floor", 0, "180", "0", "4", "0", "0", 1, 2, {"10", "4"}, "3", nullptr},
};

int itemOf(const geometry::ElementEditor& e, const std::string& list, const std::string& key) {
    const auto& items = e.items(list);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].key == key) return static_cast<int>(i);
    ADD_FAILURE() << "no " << key << " in " << list;
    return 0;
}

}  // namespace

TEST(UserSession, FromTheFirstStartThroughTheChainAndBackWithNothingLost) {
    Session s;
    AppState& state = s.state;
    ScriptedPrompter& p = s.prompter;

    // First start and a projects root of one's own.
    shell::readSettings(state, s.store, s.base / "home");
    ASSERT_TRUE(shell::firstRunSetup(s.install, state, s.store, p, s.base / "home")) << s.told();
    shell::SettingsForm settings = shell::settingsFormFrom(state);
    settings.localPath = (s.base / "Projekt \xC3\x96").string();
    ASSERT_TRUE(shell::saveSettings(settings, state, s.store, p)) << s.told();
    const fs::path root = s.base / "Projekt \xC3\x96";
    ASSERT_TRUE(projects::CreateProject(state, p, "B\xFCro")) << s.told();
    ASSERT_TRUE(projects::CreateCase(state, p, "R\xE4ume", "Base case")) << s.told();
    EXPECT_EQ(shelltest::readFile(root / "PROJECTS.LIB"), "b\xFCro\tb\xC3\xBCro\r\n");
    EXPECT_EQ(shelltest::readFile(root / "b\xC3\xBCro" / "CASES.LIB"), "r\xE4ume - Base case\r\n");
    EXPECT_EQ(state.CurCaseDir, (root / "b\xC3\xBCro" / "r\xC3\xA4ume").string());

    // Walls, floor and roof.
    {
        constructions::WallsEditor walls(state, p);
        ASSERT_TRUE(walls.load()) << s.told();
        struct Layers {
            const char* name;
            std::vector<std::pair<int, const char*>> layers;  // material number, mm
        };
        for (const Layers& w : {Layers{"External", {{3, "120"}, {6, "170"}, {8, "13"}}},
                                Layers{"Roof", {{9, "22"}, {6, "300"}, {8, "13"}}},
                                Layers{"Floor", {{1, "100"}, {12, "150"}, {1, "50"}}}}) {
            p.values = {std::string(w.name)};
            walls.addWall();
            walls.fillMaterialList();
            walls.openPicker(constructions::PickMode::Add);
            for (const auto& [material, mm] : w.layers) {
                p.values = {std::string(mm)};
                ASSERT_TRUE(walls.pick(material - 1)) << w.name << s.told();
            }
            walls.closePicker();
        }
        ASSERT_TRUE(walls.ok()) << s.told();
    }

    // The house, element by element, as the boxes and lists take it.
    {
        geometry::ElementEditor e(state, p);
        ASSERT_TRUE(e.open()) << s.told();
        for (const Element& el : kHouse) {
            p.values = {std::string(el.name)};
            ASSERT_TRUE(e.addElement()) << el.name << s.told();
            e.choose("Shape", el.shape);
            e.choose("front", el.front);
            e.choose("back", el.back);
            e.choose("M_Wall", itemOf(e, "M_Wall", el.wall));
            if (el.holeWindow) e.choose("H_Wind", itemOf(e, "H_Wind", el.holeWindow));
            std::vector<std::pair<std::string, std::string>> boxes = {{"Zenith", el.zenith},
                                                                      {"Azimuth", el.azimuth},
                                                                      {"X", el.x},
                                                                      {"Y", el.y},
                                                                      {"Z", el.z}};
            const char* letters[] = {"A", "B", "C", "D", "E", "F"};
            for (size_t k = 0; k < el.dims.size(); ++k) boxes.push_back({letters[k], el.dims[k]});
            for (const auto& [box, text] : boxes) {
                e.editBox(box, text);
                e.leaveBox(box);
            }
        }
        ASSERT_TRUE(e.ok()) << s.told();
    }

    // Site from the climate panel, the period cut to January, wind over
    // urban terrain; the general parameters as they come; hourly outputs
    // with the comfort zone; a weekend and weekday schedule.
    {
        site::SiteEditor site(state, p);
        ASSERT_TRUE(site.load()) << s.told();
        ASSERT_EQ(site.panel().files, std::vector<std::string>{"Town.cli"});
        site.chooseClimateFile("Town.cli");
        site.setText(site::SiteField::LDMonth, "1");
        site.setText(site::SiteField::LDDay, "31");
        site.setWind(true);
        site.chooseTerrain(1);
        ASSERT_TRUE(site.ok()) << s.told();

        site::GenParsEditor pars(state, p);
        ASSERT_TRUE(pars.load()) << s.told();
        ASSERT_TRUE(pars.ok()) << s.told();

        site::OutputEditor output(state, p);
        ASSERT_TRUE(output.load()) << s.told();
        output.chooseOutputType(2);
        for (int q = 0; q < site::kOutputQuantities; ++q) output.setQuantity(1, q, true);
        output.chooseComfortZone(1);
        ASSERT_TRUE(output.ok()) << s.told();

        Schedules h(state, p);
        ASSERT_TRUE(h.opened) << s.told();
        h.dialogs.names = {"Home"};
        h.editor.clickSAcmb();
        for (int weekday : {0, 1}) {
            h.editor.clickCombo5(weekday);
            for (int hour = 1; hour <= 24; ++hour) {
                h.type(hour, 1, "3000");
                h.type(hour, 2, weekday ? "21" : "18");
                h.type(hour, 5, "200");
            }
        }
        ASSERT_TRUE(h.editor.clickOk()) << s.told();
    }

    const std::string output = s.runChain();
    EXPECT_NE(output.find("Project " + (root / "b\xC3\xBCro").string() +
                          ", case r\xC3\xA4ume - Base case"),
              std::string::npos)
        << output;
    // From the inputs: one zone and six elements; the terrain class is the
    // index + 1 with the wind on; zone 1 asks for all six quantities and is
    // the comfort zone.
    EXPECT_EQ(s.file("DAT1.DAT").substr(0, 27), "Base case\r\n   1.00   6.00\r\n");
    const std::vector<std::string> dat4 = platform::readLines(s.caseDir() / "DAT4.DAT");
    ASSERT_GT(dat4.size(), 12u);
    EXPECT_EQ(dat4[0], "2 0 0 -1000 2");
    EXPECT_EQ(dat4[7], "     1    -1");
    EXPECT_EQ(dat4[8], "123456");
    EXPECT_EQ(dat4[9], "100000000");
    EXPECT_EQ(dat4[12], "Home");
    EXPECT_EQ(s.file("THERMAL.INP"), "------\r\n");

    // Every editor again: nothing is shown as changed, and OK writes the
    // inputs back as they were.
    p.shown.clear();
    const auto before = s.inputs();
    {
        constructions::WallsEditor walls(state, p);
        ASSERT_TRUE(walls.load());
        EXPECT_FALSE(walls.changed());
        geometry::ElementEditor e(state, p);
        ASSERT_TRUE(e.open());
        for (int row = 0; row < static_cast<int>(kHouse.size()); ++row)
            EXPECT_TRUE(e.select(row)) << s.told();
        EXPECT_FALSE(e.modified());
        EXPECT_TRUE(e.ok());
        site::SiteEditor site(state, p);
        ASSERT_TRUE(site.load());
        EXPECT_FALSE(site.modified());
        EXPECT_TRUE(site.ok());
        site::GenParsEditor pars(state, p);
        ASSERT_TRUE(pars.load());
        EXPECT_FALSE(pars.modified());
        EXPECT_TRUE(pars.ok());
        site::OutputEditor outputs(state, p);
        ASSERT_TRUE(outputs.load());
        EXPECT_FALSE(outputs.changed());
        EXPECT_TRUE(outputs.ok());
        Schedules h(state, p);
        ASSERT_TRUE(h.opened);
        EXPECT_TRUE(h.editor.clickCancel());  // nothing to ask about
        EXPECT_TRUE(h.editor.clickOk());
    }
    EXPECT_TRUE(p.shown.empty()) << s.told();
    EXPECT_EQ(s.inputs(), before);

    // A copy of the case under a new name and headline runs; the original
    // is deleted; the register holds the copy alone.
    const fs::path original = s.caseDir();
    ASSERT_TRUE(
        projects::CopyCase(state, p, projects::CaseItems(state, p).at(0), "Var1", "Variant"))
        << s.told();
    auto cases = projects::CaseItems(state, p);
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].text, "r\xE4ume - Base case");
    EXPECT_EQ(projects::RenameCase(state, p, &cases[1], "R\xE4ume2", "Second variant"),
              projects::RenameOutcome::Renamed)
        << s.told();
    EXPECT_EQ(state.CurCaseDir, (root / "b\xC3\xBCro" / "r\xC3\xA4ume2").string());
    EXPECT_EQ(s.inputs(), before);
    EXPECT_FALSE(fs::exists(s.caseDir() / "Zqv.lis"));
    s.runChain();
    EXPECT_EQ(s.file("DAT1.DAT").substr(0, 16), "Second variant\r\n");
    p.answers = {Answer::Yes};
    EXPECT_TRUE(
        projects::DeleteCaseItem(state, p, projects::CaseItems(state, p).at(0), false).deleted)
        << s.told();
    EXPECT_FALSE(fs::exists(original));
    cases = projects::CaseItems(state, p);
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].text, "r\xE4ume2 - Second variant");

    // A copy of the project, opened afresh, holds the case's inputs and runs.
    ASSERT_TRUE(projects::CopyProject(state, p, projects::ProjectItems(state, p).at(0), "B\xFCro2"))
        << s.told();
    EXPECT_EQ(projects::ProjectItems(state, p).at(1).text, "b\xFCro2 - b\xFCro2");
    bool hasCases = false;
    ASSERT_TRUE(projects::OpenProject(state, p, projects::ProjectItems(state, p).at(1), hasCases))
        << s.told();
    EXPECT_TRUE(hasCases);
    ASSERT_TRUE(projects::OpenCase(state, p, projects::CaseItems(state, p).at(0))) << s.told();
    EXPECT_EQ(state.CurCaseDir, (root / "b\xC3\xBCro2" / "r\xC3\xA4ume2").string());
    EXPECT_EQ(s.inputs(), before);
    s.runChain();

    // Both projects deleted: their folders go, and the register with the last line.
    for (int i = 0; i < 2; ++i) {
        p.answers = {Answer::Yes};
        EXPECT_TRUE(
            projects::DeleteProjectItem(state, p, projects::ProjectItems(state, p).at(0)).deleted)
            << s.told();
    }
    EXPECT_FALSE(fs::exists(root / "b\xC3\xBCro"));
    EXPECT_FALSE(fs::exists(root / "b\xC3\xBCro2"));
    EXPECT_FALSE(fs::exists(root / "PROJECTS.LIB"));
}

// A normal user's first session on a shared installation that the user may
// read but not change, folders and files alike: the first start gives the
// user a projects root of their own and says so once; a project made there
// is the user's to change (a material added to its library is saved); the
// climate import, which would write into the installation, is refused, and
// the road its message names, a climate file of the user's own folder
// chosen in the site editor, works. The installation is left as it was.
TEST(UserSession, ANormalUserOfAReadOnlyInstallationWorksInARootOfTheirOwn) {
    Session s;
    const fs::path home = s.base / "home";
    const fs::path downloads = home / "Downloads";
    fs::create_directories(downloads);
    fs::copy_file(ZOMAR_EXAMPLE_CLIMATE, downloads / "Lund.cli");
    platform::testing::giveToNormalUser(s.tmp.path());
    const auto installed = s.installationFiles();
    s.installationWrite(fs::perm_options::remove);

    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        std::ostringstream told;
        AppState state;
        shell::MemorySettingsStore store;
        ScriptedPrompter p;
        auto shown = [&] {
            for (const auto& m : p.shown) told << "[" << m.title << "] " << m.text << "\n";
            p.shown.clear();
        };
        shell::readSettings(state, store, home);
        told << "first start: " << shell::firstRunSetup(s.install, state, store, p, home) << "\n";
        shown();
        shell::readSettings(state, store, home);
        told << "roots: " << state.SystemPath << " | " << state.LocalPath << "\n";
        told << "project: " << projects::CreateProject(state, p, "haus")
             << ", case: " << projects::CreateCase(state, p, "case1", "One") << "\n";
        shown();
        {
            constructions::OpaqueEditor materials(state, p);
            const bool loaded = materials.load();
            const std::optional<int> number = materials.startAdd();
            constructions::OpaqueForm form;
            form[constructions::OpaqueField::Mtrl] = "Hemp fibre";
            form[constructions::OpaqueField::Conduct] = "0.04";
            form[constructions::OpaqueField::Heat] = "0.45";
            form[constructions::OpaqueField::Density] = "40";
            told << "material: "
                 << (loaded && number && materials.confirmAdd(*number, form) && materials.ok())
                 << "\n";
            shown();
        }
        site::ClimateImporter import(state, p);
        import.setFolder(downloads);
        told << "import refused: " << import.copy().refused << "\n";
        shown();
        site::SiteEditor site(state, p);
        const bool loaded = site.load();
        site.openFolder(downloads);
        site.chooseClimateFile("Lund.cli");
        told << "site: " << (loaded && site.ok()) << "\n";
        shown();
        told << "second start: " << shell::firstRunSetup(s.install, state, store, p, home) << "\n";
        shown();
        return told.str();
    });
    s.installationWrite(fs::perm_options::add);
    ASSERT_TRUE(child.ran) << child.text;
    const fs::path own = home / "ZOMARPROJ";
    const fs::path project = own / "haus";
    EXPECT_EQ(child.text,
              "first start: 1\n"
              "[Message] The installation " +
                  s.install.string() +
                  " cannot be changed by you, so your projects are kept in your own projects "
                  "root " +
                  own.string() +
                  ".\r\nFile / Settings changes it.\n"
                  "roots: " +
                  s.install.string() + " | " + own.string() +
                  "\n"
                  "project: 1, case: 1\n"
                  "material: 1\n"
                  "import refused: 1\n"
                  "[Error message] Some problems occurred when moving, no files are moved\r\r"
                  "The climate folder " +
                  (s.install / "Climate").string() +
                  " of the installation cannot be changed by you. A climate file can be used "
                  "from any folder: choose it in Site / Period / Climate (or, in File / "
                  "Settings, an installation root of your own).\r\n"
                  "site: 1\n"
                  "second start: 0\n");
    const std::vector<std::string> materials = platform::readLines(project / "OPAQUE.LIB");
    ASSERT_FALSE(materials.empty());
    EXPECT_EQ(materials.back().substr(0, 14), "48\tHemp fibre\t");
    // The climate path and the latitude read from the header of the user's file.
    const std::vector<std::string> site = platform::readLines(project / "case1" / "SITE.INP");
    ASSERT_GT(site.size(), 4u);
    EXPECT_EQ(site[4], (downloads / "Lund.cli").string());
    EXPECT_EQ(site[0].substr(0, 6), "57.70\t");
    EXPECT_TRUE(s.installationFiles() == installed) << "the installation was changed";
}

// A shared installation after its own first start: the administrator, who
// can write it, starts first and the marker goes. Every new normal user
// after that still gets a projects root of their own, told once, and makes
// a project there; a second start changes nothing. The installation is
// left as it was.
TEST(UserSession, ASharedInstallationServesEveryNewUserAfterItsMarkerIsGone) {
    Session s;
    {
        AppState state;
        shell::MemorySettingsStore store;
        ScriptedPrompter p;
        ASSERT_TRUE(shell::firstRunSetup(s.install, state, store, p, s.base / "admin"));
        ASSERT_FALSE(fs::exists(s.install / shell::kFirstStartMarker));
        EXPECT_EQ(store.values[shell::kKeyLocalPath], s.install.string());
    }
    platform::testing::giveToNormalUser(s.tmp.path());
    const auto installed = s.installationFiles();
    s.installationWrite(fs::perm_options::remove);
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        std::ostringstream told;
        for (const char* user : {"anna", "bruno"}) {
            const fs::path home = s.base / user;
            AppState state;
            shell::MemorySettingsStore store;
            ScriptedPrompter p;
            shell::readSettings(state, store, home);
            told << user << ": first start "
                 << shell::firstRunSetup(s.install, state, store, p, home);
            shell::readSettings(state, store, home);
            told << ", roots " << state.SystemPath << " | " << state.LocalPath << ", project "
                 << projects::CreateProject(state, p, "haus") << ", second start "
                 << shell::firstRunSetup(s.install, state, store, p, home) << "\n";
            for (const auto& m : p.shown) told << "[" << m.title << "] " << m.text << "\n";
        }
        return told.str();
    });
    s.installationWrite(fs::perm_options::add);
    ASSERT_TRUE(child.ran) << child.text;
    std::string expected;
    for (const char* user : {"anna", "bruno"}) {
        const fs::path own = s.base / user / "ZOMARPROJ";
        expected += std::string(user) + ": first start 1, roots " + s.install.string() + " | " +
                    own.string() + ", project 1, second start 0\n[Message] The installation " +
                    s.install.string() +
                    " cannot be changed by you, so your projects are kept in your own projects "
                    "root " +
                    own.string() + ".\r\nFile / Settings changes it.\n";
        EXPECT_TRUE(fs::is_regular_file(own / "haus" / "OPAQUE.LIB")) << user;
    }
    EXPECT_EQ(child.text, expected);
    EXPECT_TRUE(s.installationFiles() == installed) << "the installation was changed";
}

// A user who can write the installation, and who chose a projects root of
// their own and made a project there before it was installed anew: the
// installation's first start makes it the installation root and leaves the
// projects root, and the project is there to open.
TEST(UserSession, AFirstStartKeepsTheProjectsRootAWritingUserChoseBefore) {
    Session s;
    const fs::path chosen = s.base / "Projekt \xC3\x96";
    {
        AppState before;
        before.SystemPath = s.install.string();
        DeriveProgramFolders(before);
        before.LocalPath = chosen.string();
        fs::create_directories(chosen);
        ASSERT_TRUE(projects::CreateProject(before, s.prompter, "haus")) << s.told();
    }
    s.store.set(shell::kKeySystemPath, (s.base / "Zomar 1.0").string());
    s.store.set(shell::kKeyLocalPath, chosen.string());
    AppState& state = s.state;
    shell::readSettings(state, s.store, s.base / "home");
    ASSERT_TRUE(shell::firstRunSetup(s.install, state, s.store, s.prompter, s.base / "home"))
        << s.told();
    EXPECT_FALSE(fs::exists(s.install / shell::kFirstStartMarker));
    shell::readSettings(state, s.store, s.base / "home");
    EXPECT_EQ(state.SystemPath, s.install.string());
    EXPECT_EQ(state.LocalPath, chosen.string());
    const std::vector<projects::ProjectItem> items = projects::ProjectItems(state, s.prompter);
    ASSERT_EQ(items.size(), 1u) << s.told();
    bool hasCases = true;
    EXPECT_TRUE(projects::OpenProject(state, s.prompter, items[0], hasCases)) << s.told();
    EXPECT_EQ(state.CurProjectDir, (chosen / "haus").string());
    EXPECT_TRUE(s.prompter.shown.empty()) << s.told();
}
