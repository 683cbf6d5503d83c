// The example case prepared in shading-product mode: its geometry file marks
// the mode, the overhang carries a screen of the case's device library and
// an outside venetian blind stands in front of the south-west window. The
// chain, the thermal program included, runs on it as on any case; the
// banners read the mode's title, the blind lets part of the beam through to
// the window, the sun on the blind warms the window behind it in the thermal
// program, and the shading model of the thermal program sees the blind from
// the window.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "calc/common/core/fortran_io.h"
#include "calc/common/scratch/dat9.h"
#include "calc/common/shade/shade.h"
#include "calc/common/window/winlib.h"
#include "examples/tests/example_copy.h"
#include "platform/files.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// Faces of the prepared example, in DAT1.DAT order: the south-west wall
// (1, 2) and its window (3, 4), the south-east wall (5, 6) and its window
// (7, 8), ..., the overhang (31, 32) and the blind added last (33, 34).
constexpr int kWindowSW = 3;
constexpr int kWindowSE = 7;
constexpr int kBlindBack = 34;

class ShadingProductExample : public testing::Test {
  protected:
    void SetUp() override {
        example_test::prepareCase(project_, caseDir_);
        if (HasFatalFailure()) return;
        // Device 1 a grey screen, device 2 a white venetian blind (25 mm slats
        // 20 mm apart at 45 degrees), device 3 a frame open all over.
        platform::writeLinesAtomic(
            caseDir_ / "kivaret.lib",
            {"1 1 'Grey screen' 90 20 10", "2 2 'White blind' 85 70 25 20 45",
             "3 3 'Open frame' 90 0 0 100"},
            platform::Durability::remadeByRerun);
        auto dat1 = platform::readLines(caseDir_ / "DAT1.DAT");
        // Record 2: the counts, then the two numbers of the mode.
        zc::FixedRecord counts(dat1.at(1), "(2F7.2)", 2);
        const double zones = counts.real(), elements = counts.real();
        ASSERT_EQ(elements, 13.0);
        dat1[1] = zc::fmt("(2F7.2,A)", zones, elements + 1, "      20 85").front();
        // The overhang is the last element: its line B carries device 1.
        const std::size_t b = dat1.size() - 1;
        ASSERT_EQ(dat1[b - 1].substr(0, 8), "Overhang");
        std::string lineB = dat1[b];
        lineB.replace(47, 5, "  1.00");
        lineB.resize(lineB.size() - 1);
        dat1[b] = lineB;
        // The blind: 2.0 m wide, 1.7 m high, 0.3 m before the window (which
        // spans y 1.7 to 3.3 m and 0.8 to 2.1 m up in the wall at x = 8 m).
        dat1.push_back(
            zc::fmt("(A10,6F10.2,2F5.2)", "Blind-SW", 1.0, 90.0, 0.0, 8.3, 1.5, 0.6, 0.0, 0.0)
                .front());
        std::string blindB =
            zc::fmt("(6F7.2,5F5.2)", 2.0, 1.7, 0.0, 0.0, 0.0, 0.0, 0.0, 2.0, 0.3, 0.2, 0.0).front();
        blindB += lineB.substr(blindB.size());  // the leakage field as the overhang has it
        dat1.push_back(blindB);
        platform::writeLinesAtomic(caseDir_ / "DAT1.DAT", dat1,
                                   platform::Durability::remadeByRerun);
    }

    zomar::runner::RunStatus run(const char* program) {
        return example_test::runProgram(program, caseDir_);
    }

    // The thermal program with the example's climate beside the case.
    void useExampleClimate() {
        example_test::useBuiltClimate(caseDir_, caseDir_ / "quorlin.cli", "quorlin.cli");
    }

    // The solar absorptance of the devices in percent: the first of the
    // mode's two numbers in record 2 of DAT1.DAT.
    void setDeviceAbsorptance(int percent) {
        auto dat1 = platform::readLines(caseDir_ / "DAT1.DAT");
        dat1.at(1) = dat1.at(1).substr(0, 14) + "      " + std::to_string(percent) + " 85";
        platform::writeLinesAtomic(caseDir_ / "DAT1.DAT", dat1,
                                   platform::Durability::remadeByRerun);
    }

    // The rows of Surf_tmp.TXT split at their TABs, and the column of NAME
    // in its element-id line.
    struct SurfaceTable {
        std::vector<std::vector<std::string>> rows;
        std::size_t column = 0;
    };
    SurfaceTable surfaceTable(const std::string& name) {
        auto fields = [](const std::string& line) {
            std::vector<std::string> out;
            std::stringstream s(line);
            std::string f;
            while (std::getline(s, f, '\t')) out.push_back(f);
            return out;
        };
        const auto lines = platform::readLines(caseDir_ / "Surf_tmp.TXT");
        SurfaceTable t;
        EXPECT_GT(lines.size(), 24u);
        if (lines.size() <= 24) return t;
        const auto ids = fields(lines[21]);
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (platform::trimTrailingBlanks(ids[i]) == name) t.column = i;
        EXPECT_GT(t.column, 0u) << name;
        for (std::size_t i = 24; i < lines.size(); ++i) t.rows.push_back(fields(lines[i]));
        return t;
    }

    example_test::TempCopy copy_;
    const fs::path& project_ = copy_.project;
    const fs::path caseDir_ = project_ / "case1";
};

TEST_F(ShadingProductExample, TheChainRunsInTheModeAndTheBlindPassesPartOfTheBeam) {
    const std::pair<const char*, const char*> programs[] = {{ZNOD_EXE, "Znod"},
                                                            {ZKF_EXE, "Zkf"},
                                                            {ZPIX_EXE, "Zpix"},
                                                            {ZCON_EXE, "Zcon"},
                                                            {ZRAD_EXE, "Zrad"}};
    for (const auto& [exe, name] : programs) {
        const auto status = run(exe);
        ASSERT_EQ(status.code, 0) << name << ": " << platform::readBytes(caseDir_ / "ECM.Dat");
        const std::string lis = platform::readBytes(caseDir_ / (std::string(name) + ".lis"));
        EXPECT_NE(lis.find("K I V A R E T"), std::string::npos) << name;
        EXPECT_EQ(lis.find("Z O M A R - Q J X"), std::string::npos) << name;
    }

    // The same with the blind's frame open all over: what the window gets
    // without the slats.
    const zc::Dat9 withBlind = zc::readDat9(caseDir_ / "9.DAT");
    auto dat1 = platform::readLines(caseDir_ / "DAT1.DAT");
    dat1.back().replace(47, 5, "  3.00");
    platform::writeLinesAtomic(caseDir_ / "DAT1.DAT", dat1, platform::Durability::remadeByRerun);
    ASSERT_EQ(run(ZRAD_EXE).code, 0);
    const zc::Dat9 open = zc::readDat9(caseDir_ / "9.DAT");

    // The window never gets more beam behind the slats, less while the sun
    // stands behind the blind, and some of it through the slats then.
    ASSERT_EQ(withBlind.months.size(), open.months.size());
    int shaded = 0, through = 0;
    for (std::size_t m = 0; m < open.months.size(); ++m)
        for (std::size_t k = 0; k < open.months[m].parts.size(); ++k) {
            const auto& a = withBlind.months[m].parts[k];
            const auto& b = open.months[m].parts[k];
            ASSERT_EQ(a.sunlitAll.size(), 34u);
            for (int h = 0; h < 24; ++h) {
                const double slats = a.sunlitAll[kWindowSW - 1][h],
                             none = b.sunlitAll[kWindowSW - 1][h];
                EXPECT_LE(slats, none + 1e-4) << "month " << a.month << " hour " << h + 1;
                EXPECT_GE(slats, 0.0);
                if (slats < none - 0.05) {
                    ++shaded;
                    if (slats > 0.01) ++through;
                }
                // The other window meets the blind only at grazing sun, and
                // then also gets less.
                EXPECT_LE(a.sunlitAll[kWindowSE - 1][h], b.sunlitAll[kWindowSE - 1][h] + 1e-4);
            }
        }
    EXPECT_GT(shaded, 0);
    EXPECT_GT(through, 0);

    // The thermal program follows, with the example's climate beside the case.
    useExampleClimate();
    const auto status = run(ZQV_EXE);
    ASSERT_EQ(status.code, 0) << platform::readBytes(caseDir_ / "ECM.Dat");
    EXPECT_NE(platform::readBytes(caseDir_ / "Zqv.lis").find("K I V A R E T"), std::string::npos);
}

TEST_F(ShadingProductExample, TheSunOnTheBlindWarmsTheWindowBehindIt) {
    // July only (the period starts in lines 4 to 6 of DAT3.DAT and ends in
    // lines 7 to 9).
    auto dat3 = platform::readLines(caseDir_ / "DAT3.DAT");
    dat3.at(4) = "     7.000";
    dat3.at(7) = "     7.000";
    dat3.at(8) = "    31.000";
    platform::writeLinesAtomic(caseDir_ / "DAT3.DAT", dat3, platform::Durability::remadeByRerun);
    ASSERT_NO_FATAL_FAILURE(
        example_test::runPrograms(caseDir_, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE}));
    useExampleClimate();

    // The same chain twice with the devices absorbing 5 % and 95 % of the
    // sun: only the blind's temperature, seen by the outer pane of the
    // window behind it, differs between the runs.
    SurfaceTable dark, light;
    for (auto [percent, table] : {std::pair{5, &light}, std::pair{95, &dark}}) {
        setDeviceAbsorptance(percent);
        const auto status = run(ZQV_EXE);
        ASSERT_EQ(status.code, 0) << percent << ": " << platform::readBytes(caseDir_ / "ECM.Dat");
        *table = surfaceTable("South-W-hole");
    }
    ASSERT_EQ(light.rows.size(), 31u * 24u);
    ASSERT_EQ(dark.rows.size(), light.rows.size());
    ASSERT_EQ(dark.column, light.column);

    // The dark blind never leaves the window colder (to the table's 0.1 K).
    // Sunlit on a clear July noon (some 250 Btu/(h ft2) of beam), it is some
    // 40 F warmer than the light one: with a third of the window's view on
    // it and the pane's emittance of 0.84 that is some 10 Btu/(h ft2), about
    // 30 W/m2, more on the outer pane, which warms the room side of the
    // window by a few tenths of a kelvin at least. (The first day is run
    // over until it repeats, so even its first hours differ.)
    const std::size_t c = light.column;
    double most = 0;
    for (std::size_t h = 0; h < light.rows.size(); ++h) {
        ASSERT_GT(light.rows[h].size(), c);
        const double a = std::stod(light.rows[h][c]), b = std::stod(dark.rows[h][c]);
        EXPECT_GE(b, a - 0.1) << "hour " << h + 1;
        most = std::max(most, b - a);
    }
    EXPECT_GT(most, 0.3);
}

TEST_F(ShadingProductExample, TheShadingModelSeesTheBlindFromTheWindow) {
    zc::window::WinLib lib;
    lib.model = zc::window::chainModel();
    zc::window::XQVWDW(lib, project_ / "Wndw.Lib");
    zc::shade::DeviceLibrary devices(caseDir_ / "kivaret.lib");
    zc::shade::SurfaceSources src;
    src.shadingProduct = true;
    src.winlib = &lib;
    src.devices = &devices;
    src.limitCode = -607;
    std::vector<std::string> report;
    src.report = [&](const std::string& l) { report.push_back(l); };
    zc::shade::ShadeModel m;
    zc::shade::XQV_SHADE_INIT(m, caseDir_ / "DAT1.DAT", src);
    EXPECT_TRUE(report.empty());
    ASSERT_EQ(m.faces(), 34);
    EXPECT_EQ(m.sides(), 30);  // the overhang and the blind are screens
    ASSERT_EQ(m.data.blinds.blinds.size(), 1u);
    EXPECT_EQ(m.data.faces[kBlindBack - 1].device, 1);
    double toBlind = 0;
    for (const auto& e : m.entries)
        if (e.from == kWindowSW && e.to == kBlindBack) toBlind = e.factor;
    EXPECT_GT(toBlind, 0.3);  // 0.3 m before a window of 1.6 x 1.3 m
    for (int i = 1; i <= m.faces(); ++i) {
        if (!m.shadedFlag[static_cast<std::size_t>(i - 1)]) continue;
        const double a = m.data.faces[static_cast<std::size_t>(i - 1)].area;
        double sum = (m.skyArea[static_cast<std::size_t>(i - 1)] +
                      m.groundArea[static_cast<std::size_t>(i - 1)]) /
                     a;
        for (const auto& e : m.entries)
            if (e.from == i) sum += e.factor;
        EXPECT_NEAR(sum, 1.0, 1e-9) << m.data.faces[static_cast<std::size_t>(i - 1)].name;
    }
    // The blind's direct values with the sun on its normal: the slats at 45
    // degrees hide 0.707 of the 0.8 opening, so 1 - 0.707 / 0.8 passes.
    const zc::shade::DirectOptics o = zc::shade::GET_SHDIR(m.data, kBlindBack - 1, {1, 0, 0});
    EXPECT_NEAR(o.tdd, 1 - std::sqrt(0.5) / 0.8, 1e-6);
}

}  // namespace
