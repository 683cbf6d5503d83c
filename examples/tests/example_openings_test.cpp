// Openings between zones through the thermal program: the example's two
// zones and eight rooms in a row (eight_zone_case.h), each pair of
// neighbours joined by an advection connection, from the example's opening
// of 4 m and 1.8 m2 to the widest that the advection editor stores. At both
// accuracy levels every hour converges, the loads do not depend on the
// tolerance, what one zone's air takes from another the other gives, and
// the heat carried between two zones is the exchange of their opening at
// their temperatures (with the fans' air) as the method states it. At
// accuracy 4, which takes the openings' flows from every pass, the passes
// alone settle them: an hour needs no more passes than without openings.
//
// The preparation may refuse openings beyond a bound of its own; the
// program takes what the prepared geometry holds, so the wide openings are
// written into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/status.h"
#include "calc/thermal/zqv.h"
#include "examples/tests/eight_zone_case.h"
#include "examples/tests/example_copy.h"
#include "examples/tests/period_loads.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFtPerM = 1 / 0.3048;
constexpr double kWattPerBtuh = 0.29307;

// The period's loads of every zone (kWh, the listing's yearly summary) and
// the passes of its hours.
struct Loads {
    std::vector<double> heating, cooling;
    zqv::PassCount passes;
};

// A case of the example project with its openings between zones.
struct OpenCase {
    bool eight;             // the eight rooms, else the example
    double distance, area;  // every opening, m and m2 (0: the case's own, 4 m and 1.8 m2)
    const char* accuracy;
};
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << (c.eight ? "eight rooms" : "example") << ", ";
    if (c.area > 0)
        *os << c.distance << " m, " << c.area << " m2";
    else
        *os << "the case's openings";
    *os << ", accuracy " << c.accuracy;
}

class Openings : public testing::Test {
  protected:
    // The case of C prepared, its openings written into the prepared
    // geometry, and run up to the thermal program, over the year or over
    // January.
    void prepare(const OpenCase& c, bool januaryOnly) {
        case_ = c;
        if (c.eight) {
            caseDir_ = copy_.project / "eight";
            eight_zone_case::makeCase(copy_.project / "case1", caseDir_);
        }
        example_test::prepareCase(copy_.project, caseDir_);
        auto dat4 = platform::readLines(caseDir_ / "DAT4.DAT");
        ASSERT_EQ(dat4[0].substr(0, 2), "2 ");
        dat4[0] = c.accuracy + dat4[0].substr(1);
        platform::writeLinesAtomic(caseDir_ / "DAT4.DAT", dat4,
                                   platform::Durability::remadeByRerun);
        if (c.area > 0) {
            // DAT1.DAT: the title, the zone and element counts, a fluid per
            // zone, then the distance and area of each pair of zones, 0 0
            // where the pair has no connection.
            auto dat1 = platform::readLines(caseDir_ / "DAT1.DAT");
            const int nz = zones();
            char line[32];
            std::snprintf(line, sizeof line, "%7.2f%7.2f", c.distance, c.area);
            int joined = 0;
            for (int i = 2 + nz; i < 2 + nz + nz * (nz - 1) / 2; ++i)
                if (dat1.at(static_cast<std::size_t>(i)) != "   0.00   0.00") {
                    dat1[static_cast<std::size_t>(i)] = line;
                    ++joined;
                }
            ASSERT_EQ(joined, nz - 1);
            platform::writeLinesAtomic(caseDir_ / "DAT1.DAT", dat1,
                                       platform::Durability::remadeByRerun);
        }
        if (januaryOnly) example_test::endInJanuary(caseDir_);
        example_test::useBuiltClimate(caseDir_, copy_.path / "QuorlinW(QL).cli");
        example_test::runPrograms(caseDir_, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE});
    }

    int zones() const { return case_.eight ? eight_zone_case::kRooms : 2; }

    // The thermal program on the prepared case at TOLERANCE (F) with the
    // output type OUTPUTTYPE (1 prints the balances of a day), keeping its
    // hours in TRACE when given.
    Loads run(double tolerance, int outputType, zqv::HourTrace* trace = nullptr) {
        const auto prepared = platform::readLines(caseDir_ / "DAT4.DAT");
        auto dat4 = prepared;
        EXPECT_EQ(dat4[5], "        2.");
        dat4[5] = "        " + std::to_string(outputType) + ".";
        platform::writeLinesAtomic(caseDir_ / "DAT4.DAT", dat4,
                                   platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(caseDir_ / "ECM.Dat", zc::statusRecords(0, "Zrad", "TOM", 0),
                                   platform::Durability::remadeByRerun);
        std::string arg = caseDir_.string() + "/";
        char prog[] = "zqv";
        char* argv[] = {prog, arg.data(), nullptr};
        Loads loads;
        zqv::Settings settings = zqv::defaultSettings();
        settings.tolerance = tolerance;
        settings.passes = &loads.passes;
        settings.trace = trace;
        const int rc = zc::runChainProgram(2, argv, zqv::programInfo(),
                                           [&](zc::ChainRun& run) { zqv::runWith(run, settings); });
        platform::writeLinesAtomic(caseDir_ / "DAT4.DAT", prepared,
                                   platform::Durability::remadeByRerun);
        EXPECT_EQ(rc, 0) << platform::readBytes(caseDir_ / "ECM.Dat");
        lis_ = platform::readLines(caseDir_ / "Zqv.lis");
        const example_test::PeriodLoads period = example_test::periodLoads(lis_);
        loads.heating = period.heating;
        loads.cooling = period.cooling;
        EXPECT_EQ(loads.heating.size(), static_cast<std::size_t>(zones()));
        return loads;
    }

    // Every zone's heating and cooling of A and B agree within 0.1 % or
    // 0.05 kWh, whichever is larger.
    static void expectSameLoads(const Loads& a, const Loads& b, const std::string& what) {
        ASSERT_EQ(a.heating.size(), b.heating.size()) << what;
        for (std::size_t z = 0; z < a.heating.size(); ++z) {
            EXPECT_NEAR(a.heating[z], b.heating[z], std::max(0.001 * b.heating[z], 0.05))
                << what << ", zone " << z + 1 << " heating";
            EXPECT_NEAR(a.cooling[z], b.cooling[z], std::max(0.001 * b.cooling[z], 0.05))
                << what << ", zone " << z + 1 << " cooling";
        }
    }

    // The heat (W) that the air of zone J brings zone Z at hour H of the
    // printed day, from its space balance in the listing of the last run.
    double exchange(int z, int h, int j) const {
        const std::string head =
            zc::fmt("(1X,'ENERGY BALANCE FOR VOL',I2,' HR',F3.0)", z, static_cast<double>(h))
                .front();
        const auto start = std::find_if(
            lis_.begin(), lis_.end(), [&](const std::string& l) { return l.find(head) != l.npos; });
        EXPECT_NE(start, lis_.end()) << head;
        const std::string what = zc::fmt("(8X,'AIR EXCHANGE WITH SPACE',I3)", j).front();
        const auto at = std::find_if(start, lis_.end(),
                                     [&](const std::string& l) { return l.find(what) != l.npos; });
        EXPECT_NE(at, lis_.end()) << what << " of volume " << z << " at hour " << h;
        return at == lis_.end() ? 0.0 : std::stod(at->substr(37));
    }

    // The fans' air into zone A from zone B (ft3/h): the example's 30 l/s
    // from zone 1 into zone 2, the eight rooms' 15 l/s from each odd room
    // into the even one after it.
    double fanFlow(int a, int b) const {
        const double perLitre = 3.6 * kFtPerM * kFtPerM * kFtPerM;  // ft3/h per l/s
        if (case_.eight) return (b % 2 == 1 && a == b + 1) ? 15 * perLitre : 0.0;
        return (b == 1 && a == 2) ? 30 * perLitre : 0.0;
    }

    // The example's schedule opens its door between zones 1 and 2 by half;
    // the eight rooms' doors stay shut.
    bool doorOpen(int a, int b) const { return !case_.eight && std::min(a, b) == 1; }

    // The advection coefficient of the openings (Btu/(h F)): 0.00054 b
    // sqrt(2 G a) for the area b (ft2) and the distance a (ft), G = 4.1472e8
    // ft/h2.
    double advh() const {
        const double a = (case_.area > 0 ? case_.distance : 4.0) * kFtPerM;
        const double b = (case_.area > 0 ? case_.area : 1.8) * kFtPerM * kFtPerM;
        return 0.00054 * b * std::sqrt(2 * 4.1472e8 * a);
    }

    example_test::TempCopy copy_;
    fs::path caseDir_ = copy_.project / "case1";
    OpenCase case_{};
    std::vector<std::string> lis_;
};

class WideOpenings : public Openings, public testing::WithParamInterface<OpenCase> {};

TEST_P(WideOpenings, ConvergeAndCarryTheExchangeOfTheirZones) {
    const OpenCase c = GetParam();
    std::ostringstream named;
    PrintTo(c, &named);
    const std::string what = named.str();
    prepare(c, true);
    zqv::HourTrace trace;
    const Loads a = run(zqv::defaultSettings().tolerance, 1, &trace);
    // The printed day is the 4th of January; node Z of the trace's hour K
    // (the K-th hour of the period, from 0) is zone Z's air.
    const auto air = [&](int k, int z) {
        return trace.temperatures[static_cast<std::size_t>(k * trace.nodes + z - 1)];
    };
    ASSERT_EQ(trace.temperatures.size(), static_cast<std::size_t>(31 * 24 * trace.nodes));
    const int nz = zones();
    for (int h = 1; h <= 24; ++h)
        for (int z = 1; z < nz; ++z) {
            const int j = z + 1;
            const double taken = exchange(z, h, j), given = exchange(j, h, z);
            const double tz = air(3 * 24 + h - 1, z), tj = air(3 * 24 + h - 1, j);
            // Air that zone J's fans bring zone Z carries its heat one way
            // only; the opening's exchange goes both ways.
            if (fanFlow(z, j) == 0 && fanFlow(j, z) == 0) {
                EXPECT_NEAR(taken, -given, 0.2)
                    << what << ", hour " << h << ", zones " << z << " and " << j;
            }
            // At accuracy 4 the flows follow the hour's temperatures: the
            // exchange is the opening's at the zones' final temperatures
            // (where no door of the schedules is open, which adds a flow of
            // the air-flow network between the zones).
            if (std::string(c.accuracy) != "4" || doorOpen(z, j)) continue;
            const double opening = advh() * std::sqrt(std::abs(tz - tj) / (tz + tj + 920));
            for (const auto& [to, from, t, f] :
                 {std::tuple{z, j, tz, tj}, std::tuple{j, z, tj, tz}}) {
                const double expected =
                    (opening + fanFlow(to, from) * 0.018) * (f - t) * kWattPerBtuh;
                EXPECT_NEAR(exchange(to, h, from), expected,
                            std::max(0.3, 0.01 * std::abs(expected)))
                    << what << ", hour " << h << ", zone " << to << " from " << from;
            }
        }
    const Loads b = run(zqv::defaultSettings().tolerance / 10, 1);
    expectSameLoads(a, b, what);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideOpenings,
    testing::Values(
        OpenCase{false, 0, 0, "2"}, OpenCase{false, 0, 0, "4"}, OpenCase{false, 4, 150, "2"},
        OpenCase{false, 4, 150, "4"}, OpenCase{false, 4, 1000, "2"}, OpenCase{false, 4, 1000, "4"},
        OpenCase{false, 500, 1.8, "2"}, OpenCase{false, 500, 1.8, "4"},
        OpenCase{false, 500, 1000, "2"}, OpenCase{false, 500, 1000, "4"}, OpenCase{true, 0, 0, "2"},
        OpenCase{true, 0, 0, "4"}, OpenCase{true, 4, 150, "2"}, OpenCase{true, 4, 150, "4"},
        OpenCase{true, 4, 1000, "2"}, OpenCase{true, 4, 1000, "4"}, OpenCase{true, 500, 1.8, "2"},
        OpenCase{true, 500, 1.8, "4"}, OpenCase{true, 4, 3750, "2"}, OpenCase{true, 4, 3750, "4"}),
    [](const testing::TestParamInfo<OpenCase>& named) {
        const OpenCase& c = named.param;
        std::string n = c.eight ? "EightRooms" : "Example";
        if (c.area > 0) {
            const std::string area = std::to_string(static_cast<int>(c.area * 10));
            n += std::to_string(static_cast<int>(c.distance)) + "m" +
                 area.substr(0, area.size() - 1) +
                 (area.back() == '0' ? "" : "_" + area.substr(area.size() - 1)) + "m2";
        } else
            n += "Openings";
        return n + "Accuracy" + c.accuracy;
    });

// The eight rooms over the year: the loads do not depend on the tolerance,
// and at accuracy 4 the passes that take the openings' flows from every
// pass settle them in every hour with as few passes as the example needs.
class EightRoomsYear : public Openings, public testing::WithParamInterface<const char*> {};

TEST_P(EightRoomsYear, ConvergesWithThePassesAlone) {
    prepare({true, 0, 0, GetParam()}, false);
    const Loads a = run(zqv::defaultSettings().tolerance, 2);
    const Loads b = run(zqv::defaultSettings().tolerance / 10, 2);
    expectSameLoads(a, b, std::string("accuracy ") + GetParam());
    for (std::size_t z = 0; z < a.heating.size(); ++z) {
        EXPECT_GT(a.heating[z], 100.0) << "room " << z + 1;
        EXPECT_GT(a.cooling[z], 100.0) << "room " << z + 1;
    }
    // The first day is run ten times: 10 x 24 + 1 steps, then the year's.
    EXPECT_EQ(a.passes.hours, 9 * 24 + 1 + 8760);
    const double mean = static_cast<double>(a.passes.passes) / static_cast<double>(a.passes.hours);
    EXPECT_LE(mean, 8.5) << "accuracy " << GetParam();
    EXPECT_LE(a.passes.most, 20) << "accuracy " << GetParam();
}

TEST_F(Openings, TheExampleAtAccuracy4ConvergesWithThePassesAlone) {
    prepare({false, 0, 0, "4"}, false);
    const Loads a = run(zqv::defaultSettings().tolerance, 2);
    const double mean = static_cast<double>(a.passes.passes) / static_cast<double>(a.passes.hours);
    EXPECT_LE(mean, 8.0);
    EXPECT_LE(a.passes.most, 20);
}

INSTANTIATE_TEST_SUITE_P(Accuracy, EightRoomsYear, testing::Values("2", "4"),
                         [](const testing::TestParamInfo<const char*>& named) {
                             return std::string("Accuracy") + named.param;
                         });

}  // namespace
