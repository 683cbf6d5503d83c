// The thermal program on the prepared example and on the one-zone box, a
// year each, with the hour's iteration at several tolerances: the loads do
// not depend on the tolerance at any interior coefficient the editor takes
// (record 7 of DAT4.DAT) and at both accuracy levels (record 1), every hour
// converges at the tightest tolerance (also with a printed day), strong
// forced ventilation needs few passes in any hour, a year at the usual
// tolerances lies no further from the converged year than it did and keeps
// its annual figures, and heating rises with the interior coefficient. A
// rock bed's month is in the network tests.
//
// Each case is a test of its own, so that they run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <tuple>

#include "calc/common/core/frame.h"
#include "calc/common/core/status.h"
#include "calc/thermal/zqv.h"
#include "examples/tests/box_case.h"
#include "examples/tests/example_copy.h"
#include "examples/tests/period_loads.h"
#include "frontend/model/hvac_file.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// The period's loads of every zone (kWh, the listing's yearly summary) and
// the passes of the hours.
struct Loads {
    std::vector<double> heating, cooling;
    zqv::PassCount passes;
};

// A run of the thermal program's year on the case.
struct RunSetting {
    double hin = -1;                                      // W/m2K, -1 calculated
    double tolerance = zqv::defaultSettings().tolerance;  // F
    double airTolerance = zqv::defaultSettings().airTolerance;
    int outputType = 2;               // 1 prints a day's balances
    zqv::HourTrace* trace = nullptr;  // keeps the hours when set
};

// Every hour of every period of every schedule gets a forced supply and
// exhaust of FLOW l/s (the case's volume count VOLUMES).
void setScheduleFlows(const fs::path& caseDir, int volumes, const std::string& flow) {
    using namespace zomar::hvac;
    auto held = std::make_unique<ScheduleModel>();  // too large for the stack
    ScheduleModel& model = *held;
    readHvacCal(caseDir, model, volumes, HvacReadRules::Editor);
    for (int s = 1; s <= model.Number_Schedules; ++s)
        for (int v = 1; v <= model.Number_Volumes; ++v) {
            VolumeOperation& op = model.volume(s, v);
            for (int p = 1; p <= op.PeriodCount[static_cast<std::size_t>(op.PeriodType)]; ++p) {
                HourTable& table = op.HourlyValues(periodSlot(op.PeriodType, p));
                for (int h = 1; h <= kHours; ++h) table.at(h, 6) = table.at(h, 7) = flow;
            }
        }
    platform::writeLinesAtomic(caseDir / "HVAC_Cal.Inp", hvacCalLines(model),
                               platform::Durability::remadeByRerun);
}

class ThermalYear : public testing::Test {
  protected:
    // The example (or the one-zone box with a supply and an exhaust of FLOW
    // l/s when given) prepared at the ACCURACY level and run up to the
    // thermal program, for the year or for January only (the period ends in
    // lines 7 to 9 of DAT3.DAT).
    void prepare(bool box, const std::string& accuracy, bool januaryOnly = false,
                 const std::string& flow = "") {
        if (box) {
            box_case::addLightWall(copy_.project);
            caseDir_ = copy_.project / "box";
            box_case::makeCase(copy_.project / "case1", caseDir_);
            if (!flow.empty()) setScheduleFlows(caseDir_, 1, flow);
        }
        example_test::prepareCase(copy_.project, caseDir_);
        auto dat4 = platform::readLines(caseDir_ / "DAT4.DAT");
        ASSERT_EQ(dat4[0].substr(0, 2), "2 ");
        dat4[0] = accuracy + dat4[0].substr(1);
        platform::writeLinesAtomic(caseDir_ / "DAT4.DAT", dat4,
                                   platform::Durability::remadeByRerun);
        auto dat3 = platform::readLines(caseDir_ / "DAT3.DAT");
        ASSERT_EQ(dat3[7], "    12.000");
        ASSERT_EQ(dat3[8], "    31.000");
        if (januaryOnly) dat3[7] = "     1.000";
        platform::writeLinesAtomic(caseDir_ / "DAT3.DAT", dat3,
                                   platform::Durability::remadeByRerun);
        example_test::useBuiltClimate(caseDir_, copy_.path / "QuorlinW(QL).cli");
        example_test::runPrograms(caseDir_, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE});
    }

    // The thermal program on the prepared case as SETTING asks.
    Loads run(const RunSetting& setting) {
        const auto prepared = platform::readLines(caseDir_ / "DAT4.DAT");
        auto dat4 = prepared;
        EXPECT_EQ(dat4[5], "        2.");
        EXPECT_EQ(dat4[6], "1.87 11.0 -1 .2");
        std::ostringstream r7;
        r7 << "1.87 11.0 " << setting.hin << " .2";
        dat4[5] = "        " + std::to_string(setting.outputType) + ".";
        dat4[6] = r7.str();
        platform::writeLinesAtomic(caseDir_ / "DAT4.DAT", dat4,
                                   platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(caseDir_ / "ECM.Dat", zc::statusRecords(0, "Zrad", "TOM", 0),
                                   platform::Durability::remadeByRerun);
        std::string arg = caseDir_.string() + "/";
        char prog[] = "zqv";
        char* argv[] = {prog, arg.data(), nullptr};
        Loads loads;
        zqv::Settings settings = zqv::defaultSettings();
        settings.tolerance = setting.tolerance;
        settings.airTolerance = setting.airTolerance;
        settings.passes = &loads.passes;
        settings.trace = setting.trace;
        const int rc = zc::runChainProgram(2, argv, zqv::programInfo(),
                                           [&](zc::ChainRun& run) { zqv::runWith(run, settings); });
        platform::writeLinesAtomic(caseDir_ / "DAT4.DAT", prepared,
                                   platform::Durability::remadeByRerun);
        EXPECT_EQ(rc, 0) << platform::readBytes(caseDir_ / "ECM.Dat");
        const example_test::PeriodLoads period = example_test::periodLoads(caseDir_);
        loads.heating = period.heating;
        loads.cooling = period.cooling;
        EXPECT_FALSE(loads.heating.empty());
        return loads;
    }

    // Every zone's heating and cooling of A and B agree within 0.1 % or
    // 0.05 kWh, whichever is larger.
    static void expectSameLoads(const Loads& a, const Loads& b, const std::string& what) {
        ASSERT_EQ(a.heating.size(), b.heating.size()) << what;
        for (std::size_t z = 0; z < a.heating.size(); ++z) {
            for (auto [x, y, load] : {std::tuple{a.heating[z], b.heating[z], "heating"},
                                      std::tuple{a.cooling[z], b.cooling[z], "cooling"}})
                EXPECT_NEAR(x, y, std::max(0.001 * std::abs(y), 0.05))
                    << what << ", zone " << z + 1 << " " << load;
        }
    }

    example_test::TempCopy copy_;
    fs::path caseDir_ = copy_.project / "case1";
};

// The example at an interior coefficient (HIN, W/m2K, -1 calculated) and an
// accuracy level.
struct Coefficient {
    double hin;
    const char* accuracy;
};
void PrintTo(const Coefficient& c, std::ostream* os) {
    *os << "HIN " << c.hin << ", accuracy " << c.accuracy;
}
class LoadsOfTheExample : public ThermalYear, public testing::WithParamInterface<Coefficient> {};

TEST_P(LoadsOfTheExample, DoNotDependOnTheTolerance) {
    const Coefficient c = GetParam();
    prepare(false, c.accuracy);
    RunSetting normal, tighter;
    normal.hin = tighter.hin = c.hin;
    tighter.tolerance = normal.tolerance / 10;
    const Loads a = run(normal), b = run(tighter);
    ASSERT_EQ(a.heating.size(), 2u);
    for (int z = 0; z < 2; ++z) EXPECT_GT(a.heating[z], 1000.0);
    EXPECT_GT(a.cooling[0], 100.0);
    std::ostringstream what;
    what << "HIN " << c.hin << ", accuracy " << c.accuracy;
    expectSameLoads(a, b, what.str());
}

INSTANTIATE_TEST_SUITE_P(Hin, LoadsOfTheExample,
                         testing::Values(Coefficient{-1, "2"}, Coefficient{3, "2"},
                                         Coefficient{10, "2"}, Coefficient{30, "2"},
                                         Coefficient{300, "2"}, Coefficient{999, "2"},
                                         Coefficient{-1, "4"}, Coefficient{30, "4"},
                                         Coefficient{300, "4"}, Coefficient{999, "4"}),
                         [](const testing::TestParamInfo<Coefficient>& named) {
                             const double h = named.param.hin;
                             return (h < 0 ? std::string("Calculated")
                                           : "Hin" + std::to_string(static_cast<int>(h))) +
                                    "Accuracy" + named.param.accuracy;
                         });

// The one-zone box or the example printing a day's balances (output type
// 1), at an accuracy level.
struct Tight {
    bool box;
    const char* accuracy;
};
void PrintTo(const Tight& t, std::ostream* os) {
    *os << (t.box ? "box" : "example") << ", accuracy " << t.accuracy;
}
class TightestTolerance : public ThermalYear, public testing::WithParamInterface<Tight> {};

TEST_P(TightestTolerance, EveryHourConvergesAndKeepsTheLoads) {
    const Tight t = GetParam();
    prepare(t.box, t.accuracy);
    RunSetting normal, tightest;
    normal.outputType = tightest.outputType = t.box ? 2 : 1;
    tightest.tolerance = 1e-6;
    const Loads a = run(normal), b = run(tightest);
    expectSameLoads(a, b, std::string(t.box ? "box" : "example") + ", accuracy " + t.accuracy);
}

INSTANTIATE_TEST_SUITE_P(Cases, TightestTolerance,
                         testing::Values(Tight{true, "2"}, Tight{true, "4"}, Tight{false, "2"},
                                         Tight{false, "4"}),
                         [](const testing::TestParamInfo<Tight>& named) {
                             return std::string(named.param.box ? "Box" : "ExamplePrintingADay") +
                                    "Accuracy" + named.param.accuracy;
                         });

// The example with the opening between its zones at the widest that the
// preparation takes (3750 m2 at 4 m: the area times the square root of the
// distance at its bound of 7500), at 100 m and 100 m2, and at 150 m2 and at
// 500 m (1.8 m2), which a bound of 100 m and 100 m2 refused: at both
// accuracy levels every hour converges and the loads do not depend on the
// tolerance; the first two also with a printed day.
struct Opening {
    const char* name;
    const char* distance;
    const char* area;
    const char* accuracy;
    bool printedDay = false;
};
void PrintTo(const Opening& o, std::ostream* os) {
    *os << o.distance << " m, " << o.area << " m2, accuracy " << o.accuracy;
}
class WideOpening : public ThermalYear, public testing::WithParamInterface<Opening> {};

TEST_P(WideOpening, ConvergesWhateverTheTolerance) {
    const Opening o = GetParam();
    platform::writeLinesAtomic(copy_.project / "case1" / "ADVCONN.INP",
                               {std::string("1 - 2\t") + o.distance + "\t" + o.area},
                               platform::Durability::remadeByRerun);
    prepare(false, o.accuracy);
    for (int outputType : {2, 1}) {
        if (outputType == 1 && !o.printedDay) continue;
        RunSetting normal, tighter;
        normal.outputType = tighter.outputType = outputType;
        tighter.tolerance = normal.tolerance / 10;
        const Loads a = run(normal), b = run(tighter);
        ASSERT_EQ(a.heating.size(), 2u);
        // The zones held to the same set points: the opening evens out their
        // loads but takes none away.
        for (int z = 0; z < 2; ++z) EXPECT_GT(a.heating[static_cast<std::size_t>(z)], 1000.0);
        std::ostringstream what;
        PrintTo(o, &what);
        expectSameLoads(a, b, what.str() + ", output type " + std::to_string(outputType));
    }
}

INSTANTIATE_TEST_SUITE_P(Openings, WideOpening,
                         testing::Values(Opening{"Widest", "4", "3750", "2", true},
                                         Opening{"Widest", "4", "3750", "4", true},
                                         Opening{"Distance100Area100", "100", "100", "2", true},
                                         Opening{"Distance100Area100", "100", "100", "4", true},
                                         Opening{"Area150", "4.0", "150", "2"},
                                         Opening{"Area150", "4.0", "150", "4"},
                                         Opening{"Distance500", "500", "1.8", "2"},
                                         Opening{"Distance500", "500", "1.8", "4"}),
                         [](const testing::TestParamInfo<Opening>& named) {
                             return std::string(named.param.name) + "Accuracy" +
                                    named.param.accuracy;
                         });

// The box with a forced supply and exhaust of up to 9999 l/s (the most the
// schedule editor's four characters hold: about 280 air changes an hour)
// at an accuracy level: the air node follows the outdoor air, and its
// control state can change from pass to pass near the set point.
struct Ventilation {
    const char* flow;
    const char* accuracy;
};
void PrintTo(const Ventilation& v, std::ostream* os) {
    *os << v.flow << " l/s, accuracy " << v.accuracy;
}
class StrongVentilation : public ThermalYear, public testing::WithParamInterface<Ventilation> {};

TEST_P(StrongVentilation, NoHourNeedsMoreThanThirtyPasses) {
    const Ventilation v = GetParam();
    prepare(true, v.accuracy, false, v.flow);
    const Loads a = run(RunSetting{});
    // The outdoor air that passes through takes far more than the 3 kW of
    // heating: the box is heated at full capacity most of the year.
    ASSERT_EQ(a.heating.size(), 1u);
    EXPECT_GT(a.heating[0], 3.0 * 8760 * 0.8);
    EXPECT_LE(a.heating[0], 3.0 * 8760);
    EXPECT_GT(a.passes.hours, 8760);
    EXPECT_LE(a.passes.most, 30) << v.flow << " l/s, accuracy " << v.accuracy;
}

INSTANTIATE_TEST_SUITE_P(Flows, StrongVentilation,
                         testing::Values(Ventilation{"5000", "2"}, Ventilation{"5000", "4"},
                                         Ventilation{"9999", "2"}, Ventilation{"9999", "4"}),
                         [](const testing::TestParamInfo<Ventilation>& named) {
                             return std::string("Flow") + named.param.flow + "Accuracy" +
                                    named.param.accuracy;
                         });

// How far a year at the usual tolerances lies from the converged year (the
// hour's network to 1e-6 F, the air flows' balance to 1e-11 of the flows):
// the largest change of an hour's node temperature (F) and of an hour's
// heating or cooling (W), and of each zone's annual figures: heating and
// cooling (kWh), peak heating and cooling (W), mean, lowest and highest air
// temperature (C), all summed here from the hours.
struct Distance {
    double temperature = 0, load = 0;
    double heating = 0, cooling = 0, peakHeating = 0, peakCooling = 0, meanT = 0, lowT = 0,
           highT = 0;
};

std::ostream& operator<<(std::ostream& os, const Distance& d) {
    return os << "hourly " << d.temperature << " F, " << d.load << " W; annual heating "
              << d.heating << " kWh, cooling " << d.cooling << " kWh, peaks " << d.peakHeating
              << " / " << d.peakCooling << " W, air temperature mean " << d.meanT << ", low "
              << d.lowT << ", high " << d.highT << " C";
}

struct Annual {
    std::vector<double> heating, cooling, peakHeating, peakCooling, meanT, lowT, highT;
};

Annual annualOf(const zqv::HourTrace& t) {
    Annual a;
    const std::size_t hours = t.temperatures.size() / static_cast<std::size_t>(t.nodes);
    for (int z = 0; z < t.zones; ++z) {
        double heat = 0, cool = 0, peakH = 0, peakC = 0, sum = 0, low = 1e9, high = -1e9;
        for (std::size_t h = 0; h < hours; ++h) {
            const double qh =
                t.loads[2 * (h * static_cast<std::size_t>(t.zones) + static_cast<std::size_t>(z))];
            const double qc =
                -t.loads[2 * (h * static_cast<std::size_t>(t.zones) + static_cast<std::size_t>(z)) +
                         1];
            const double c = (t.temperatures[h * static_cast<std::size_t>(t.nodes) +
                                             static_cast<std::size_t>(z)] -
                              32) /
                             1.8;
            heat += qh;
            cool += qc;
            peakH = std::max(peakH, qh);
            peakC = std::max(peakC, qc);
            sum += c;
            low = std::min(low, c);
            high = std::max(high, c);
        }
        const double w = 0.29307;  // W per Btu/h
        a.heating.push_back(heat * w / 1000);
        a.cooling.push_back(cool * w / 1000);
        a.peakHeating.push_back(peakH * w);
        a.peakCooling.push_back(peakC * w);
        a.meanT.push_back(sum / static_cast<double>(hours));
        a.lowT.push_back(low);
        a.highT.push_back(high);
    }
    return a;
}

Distance distanceOf(const zqv::HourTrace& a, const zqv::HourTrace& b) {
    Distance d;
    EXPECT_EQ(a.nodes, b.nodes);
    EXPECT_EQ(a.temperatures.size(), b.temperatures.size());
    EXPECT_EQ(a.loads.size(), b.loads.size());
    if (a.temperatures.size() != b.temperatures.size() || a.loads.size() != b.loads.size())
        return d;
    for (std::size_t i = 0; i < a.temperatures.size(); ++i)
        d.temperature = std::max(d.temperature, std::abs(a.temperatures[i] - b.temperatures[i]));
    for (std::size_t i = 0; i < a.loads.size(); ++i)
        d.load = std::max(d.load, std::abs(a.loads[i] - b.loads[i]) * 0.29307);
    const Annual x = annualOf(a), y = annualOf(b);
    for (std::size_t z = 0; z < x.heating.size(); ++z)
        for (auto [to, u, v] : {std::tuple{&d.heating, x.heating[z], y.heating[z]},
                                std::tuple{&d.cooling, x.cooling[z], y.cooling[z]},
                                std::tuple{&d.peakHeating, x.peakHeating[z], y.peakHeating[z]},
                                std::tuple{&d.peakCooling, x.peakCooling[z], y.peakCooling[z]},
                                std::tuple{&d.meanT, x.meanT[z], y.meanT[z]},
                                std::tuple{&d.lowT, x.lowT[z], y.lowT[z]},
                                std::tuple{&d.highT, x.highT[z], y.highT[z]}})
            *to = std::max(*to, std::abs(u - v));
    return d;
}

// A case with the distance its year had from the converged year, and its
// annual figures then, zone by zone in the order of Annual.
struct Converged {
    bool box;
    Distance bound;
    std::vector<std::array<double, 7>> annual;
};
void PrintTo(const Converged& c, std::ostream* os) {
    *os << (c.box ? "box" : "example");
}
class NearTheConvergedYear : public ThermalYear, public testing::WithParamInterface<Converged> {};

TEST_P(NearTheConvergedYear, NoFurtherThanBefore) {
    const Converged c = GetParam();
    prepare(c.box, "2");
    zqv::HourTrace usual, converged;
    RunSetting a, b;
    a.trace = &usual;
    b.trace = &converged;
    b.tolerance = 1e-6;
    b.airTolerance = 1e-11;
    run(a);
    run(b);
    ASSERT_EQ(usual.temperatures.size(), 8760u * static_cast<std::size_t>(usual.nodes));
    const Distance d = distanceOf(usual, converged);
    std::cout << (c.box ? "box: " : "example: ") << d << "\n";
    const Distance& m = c.bound;
    EXPECT_LE(d.temperature, m.temperature);
    EXPECT_LE(d.load, m.load);
    for (auto [what, x, most] :
         {std::tuple{"heating", d.heating, m.heating}, std::tuple{"cooling", d.cooling, m.cooling},
          std::tuple{"peak heating", d.peakHeating, m.peakHeating},
          std::tuple{"peak cooling", d.peakCooling, m.peakCooling},
          std::tuple{"mean temperature", d.meanT, m.meanT},
          std::tuple{"lowest temperature", d.lowT, m.lowT},
          std::tuple{"highest temperature", d.highT, m.highT}})
        EXPECT_LE(x, most) << what;
    // And every annual figure within 1e-5 of what it was.
    const Annual u = annualOf(usual);
    ASSERT_EQ(u.heating.size(), c.annual.size());
    const char* const names[] = {"heating", "cooling", "peak heating", "peak cooling",
                                 "mean",    "lowest",  "highest"};
    for (std::size_t z = 0; z < c.annual.size(); ++z) {
        const double now[] = {u.heating[z], u.cooling[z], u.peakHeating[z], u.peakCooling[z],
                              u.meanT[z],   u.lowT[z],    u.highT[z]};
        for (std::size_t f = 0; f < 7; ++f)
            EXPECT_NEAR(now[f], c.annual[z][f], 1e-5 * std::abs(c.annual[z][f]))
                << "zone " << z + 1 << " " << names[f];
    }
}

// The bounds are the distances of the program at commit 604ae65, before
// its passes were made faster, measured once by this test on the same cases
// and rounded up to two digits. A zero is a figure that both years hold
// exactly (a set point or a capacity). The annual figures (kWh, W, C) are
// those of a build whose result files equal that commit's byte for byte,
// to nine digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearTheConvergedYear,
    testing::Values(
        Converged{true,
                  Distance{3.0e-4, 3.8e-3, 2.0e-5, 1.6e-3, 3.7e-4, 0, 5.5e-7, 0, 1.4e-6},
                  {{1427.27163, 2038.97049, 1389.80176, 2500, 22.1683255, 17, 25.0750604}}},
        Converged{false,
                  Distance{3.2e-4, 1.1e-2, 4.7e-4, 1.4e-4, 1.7e-4, 1.5e-3, 3.3e-6, 0, 0},
                  {{1261.78386, 249.797365, 1226.7565, 669.295359, 21.1469567, 17, 25},
                   {1452.20758, 0.0817242208, 913.799014, 33.0523318, 20.9776266, 17, 25}}}),
    [](const testing::TestParamInfo<Converged>& named) {
        return std::string(named.param.box ? "Box" : "Example");
    });

TEST_F(ThermalYear, HeatingRisesWithTheInteriorCoefficient) {
    // A larger interior film coefficient couples the air more closely to the
    // cold outer walls and windows: the held zones lose more (January).
    prepare(false, "2", true);
    RunSetting s;
    std::vector<std::vector<double>> heating;
    for (double hin : {3.0, 10.0, 30.0}) {
        s.hin = hin;
        heating.push_back(run(s).heating);
    }
    for (std::size_t z = 0; z < 2; ++z) {
        EXPECT_LT(heating[0][z], heating[1][z]) << "zone " << z + 1;
        EXPECT_LT(heating[1][z], heating[2][z]) << "zone " << z + 1;
    }
}

}  // namespace
