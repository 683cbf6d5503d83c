#include "calc/thermal/natvent/natvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calc/common/core/frame.h"

namespace zqv::natvent {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

double ft(double metres) {
    return metres / 0.3048;
}
double ft3(double m3) {
    return m3 / 0.02831685;
}
double fahrenheit(double c) {
    return c * 1.8 + 32.0;
}
double perM3s() {
    return 1.0 / 7.865791E-06;
}  // ft3/h in 1 m3/s

// An element between ZONE1 (side 1) and ZONE2, in metres.
Element element(int zone1, int zone2, double corner, double width, double height, double leak = 0.0,
                double form = 0.0, double sill = 0.0, std::array<double, 3> normal = {1, 0, 0}) {
    Element e;
    e.zone1 = zone1;
    e.zone2 = zone2;
    e.cornerHeight = ft(corner);
    e.width = ft(width);
    e.height = ft(height);
    e.tilt = kHalfPi;
    e.leak = leak;
    e.form = form;
    e.sill = ft(sill);
    e.normal = normal;
    return e;
}

// A case of N zones of 50 m3 at 20 C, reference height 1.5 m, 0 C outdoors.
Input baseCase(int n = 1) {
    Input in;
    in.nzone = n;
    for (int z = 0; z < n; ++z) {
        in.zoneHeight[z] = ft(1.5);
        in.zoneVolume[z] = ft3(50.0);
        in.zoneTemp[z] = fahrenheit(20.0);
    }
    in.outdoorTemp = in.outdoorMean = fahrenheit(0.0);
    return in;
}

// A wall of zone Z towards the outdoors carrying an opened window of
// WIDTH x HEIGHT at SILL.
void addWindow(Input& in, int z, double width, double height, double sill) {
    in.elements.push_back(element(0, z, 0.0, width, 3.0, 0.0, 3.0));
    in.elements.push_back(element(0, z, 0.0, width, height, 0.0, 0.0, sill));
    in.windowOpening[z - 1] = 100.0;
}

Result run(const Input& in) {
    State st;
    Result r;
    NATURLIGVENTILATION(in, st, r);
    return r;
}

TEST(NaturalVentilation, TwoOpeningsAtDifferentHeightsCarryTheStackFlow) {
    Input in = baseCase();
    addWindow(in, 1, 0.5, 0.02, 0.5);
    addWindow(in, 1, 0.5, 0.02, 2.5);
    const Result r = run(in);
    // Cd A_eff sqrt(2 g H dT / T) with 1/A_eff^2 = 1/A1^2 + 1/A2^2, H = 2 m,
    // dT = 20 K, T the mean absolute temperature.
    const double a = 0.5 * 0.02, aEff = a / std::sqrt(2.0);
    const double expected = 0.65 * aEff * std::sqrt(2 * 9.81 * 2.0 * 20.0 / 283.15);
    EXPECT_NEAR(r.zones[0].inWindow, expected, 0.02 * expected);
    EXPECT_NEAR(r.zones[0].outWindow, expected, 0.02 * expected);
    EXPECT_LT(r.passes, kMaxPasses);
}

TEST(NaturalVentilation, ASingleTallOpeningExchangesAboutItsMidHeight) {
    Input in = baseCase();
    const double w = 1.0, h = 2.0;
    addWindow(in, 1, w, h, 0.0);
    const Result r = run(in);
    // (Cd/3) W sqrt(g H^3 dT/T), with each half taken at its mid-height:
    // 3 / (2 sqrt 2) times that.
    const double integral = 0.65 / 3.0 * w * std::sqrt(9.81 * h * h * h * 20.0 / 283.15);
    const double expected = 3.0 / (2.0 * std::sqrt(2.0)) * integral;
    EXPECT_NEAR(r.zones[0].inWindow, expected, 0.01 * expected);
    EXPECT_NEAR(r.zones[0].outWindow, expected, 0.01 * expected);
}

// Two zones side by side with wind, stack, leaks, an opening between them
// and an imbalance of the forced flows.
Input twoZones() {
    Input in = baseCase(2);
    in.zoneTemp[1] = fahrenheit(24.0);
    in.zoneHeight[1] = ft(4.5);
    in.elements.push_back(element(0, 1, 0.0, 6.0, 3.0, 0.8, 0.0, 0.0, {1, 0, 0}));
    in.elements.push_back(element(0, 1, 0.0, 4.0, 3.0, 0.5, 0.0, 0.0, {0, 1, 0}));
    in.elements.push_back(element(0, 2, 3.0, 6.0, 3.0, 1.2, 0.0, 0.0, {-1, 0, 0}));
    addWindow(in, 2, 0.8, 1.2, 1.0);
    in.windowOpening[1] = 40.0;
    // A door between the zones (form 3) and a leaky floor between them.
    in.elements.push_back(element(1, 2, 0.0, 1.0, 3.0, 0.0, 3.0));
    in.elements.push_back(element(1, 2, 0.0, 0.9, 2.0, 0.0, 0.0, 0.0));
    in.elements.push_back(element(1, 2, 3.0, 4.0, 6.0, 0.002, 0.0, 0.0, {0, 0, 1}));
    in.pairOpening[0] = 25.0;
    in.supply = {40.0, 0.0};
    in.exhaust = {10.0, 15.0};
    in.windSpeed = 4.0;
    in.windDirection = 250.0;
    in.rotation = 15.0;
    in.terrain = 2;
    return in;
}

TEST(NaturalVentilation, EveryZonesBalanceClosesWithinTheLimit) {
    const Input in = twoZones();
    const Result r = run(in);
    EXPECT_LT(r.passes, kMaxPasses);
    EXPECT_LE(r.convergence, kConvergence);
    const double m3s = 1.0 / perM3s();
    for (int z = 0; z < in.nzone; ++z) {
        const ZoneFlows& f = r.zones[z];
        // From the results alone: outdoor in minus out, plus what comes in
        // from the other zones and minus what leaves to them, against all
        // that passes through the zone.
        double net = f.inTotal - f.outTotal, through = f.inTotal + f.outTotal;
        for (int j = 0; j < in.nzone; ++j) {
            if (j == z) continue;
            net += (r.flowm[z][j] - r.flowm[j][z]) * m3s;
            through += (r.flowm[z][j] + r.flowm[j][z]) * m3s;
        }
        EXPECT_NEAR(f.inTotal, f.inForced + f.inWindow + f.inLeak, 1e-15);
        EXPECT_GT(through, 0.01);
        EXPECT_LE(std::fabs(net), kConvergence * through * (1 + 1e-9))
            << "zone " << z + 1 << ": " << net;
        EXPECT_NEAR(r.vinf[z], (f.inWindow + f.inLeak) * perM3s(), 1e-9 * (1 + r.vinf[z]));
    }
    // Air moves between the zones in both directions through the door.
    EXPECT_GT(r.flowm[0][1], 0.0);
    EXPECT_GT(r.flowm[1][0], 0.0);
    // The sums over the zones; what comes in from the outdoors goes out.
    EXPECT_NEAR(r.total.inTotal, r.zones[0].inTotal + r.zones[1].inTotal, 1e-15);
    EXPECT_NEAR(r.total.inTotal, r.total.outTotal, 1e-5 * r.total.inTotal);
    EXPECT_NEAR(r.total.outLeak, r.zones[0].outLeak + r.zones[1].outLeak, 1e-15);
    ASSERT_TRUE(r.hasExchange);
    EXPECT_NEAR(r.exchange, 3.6 * r.total.inTotal / 100.0, 1e-12);
}

// The network of a case is worked out once for the run: hour after hour
// with other temperatures, wind, normals, rotation, openings and forced
// flows, it gives what a call that works the network out anew gives, to the
// last digit, and keeps the zone pressures from hour to hour alike.
TEST(NaturalVentilation, APreparedNetworkServesEveryHour) {
    Input in = twoZones();
    const Network net = prepareNetwork(in);
    State fresh, prepared;
    for (int hour = 0; hour < 6; ++hour) {
        in.zoneTemp = {fahrenheit(18.0 + hour), fahrenheit(25.0 - 2.0 * hour)};
        in.outdoorTemp = fahrenheit(-5.0 + 4.0 * hour);
        in.outdoorMean = fahrenheit(2.0);
        in.windSpeed = 1.5 * hour;
        in.windDirection = 40.0 * hour;
        in.rotation = 10.0 + hour;
        for (Element& e : in.elements) e.normal = {e.normal[1], -e.normal[0], e.normal[2]};
        in.windowOpening[1] = 20.0 * (hour % 3);
        in.pairOpening[0] = 10.0 * hour;
        in.supply = {40.0 - 5.0 * hour, 0.0};
        Result a, b;
        NATURLIGVENTILATION(in, fresh, a);
        NATURLIGVENTILATION(in, net, prepared, b);
        EXPECT_EQ(a.passes, b.passes) << hour;
        for (int i = 0; i <= in.nzone; ++i)
            for (int j = 0; j <= in.nzone; ++j) EXPECT_EQ(a.flowm[i][j], b.flowm[i][j]) << hour;
        for (int z = 0; z < in.nzone; ++z) {
            EXPECT_EQ(a.vinf[z], b.vinf[z]) << hour;
            EXPECT_EQ(a.zones[z].pressure, b.zones[z].pressure) << hour;
            EXPECT_EQ(a.zones[z].inWindow, b.zones[z].inWindow) << hour;
            EXPECT_EQ(fresh.pressure[z], prepared.pressure[z]) << hour;
        }
        EXPECT_EQ(a.windSpeed, b.windSpeed) << hour;
        EXPECT_EQ(a.texh, b.texh) << hour;
    }
}

// The calls of an hour's heat balance resume from the pressures of the
// call before, whose zone temperatures differ a little. As zone 1's air
// warms in steps of 0.01 F, every resumed call balances its zones within
// 1e-9 of their flows, so that its flows are those of a call that resumes
// from the same temperatures' own balance, whatever call it came from (a
// call that stops within 1e-6 steps by up to that share where the count of
// its damped steps changes), and within the usual limit of a fresh call.
TEST(NaturalVentilation, ResumedCallsBalanceTheFlowsWhateverCallTheyFollow) {
    Input in = twoZones();
    const double t0 = in.zoneTemp[0];
    State swept;
    Result first;
    NATURLIGVENTILATION(in, swept, first);
    swept.resume = true;
    for (int k = 1; k <= 200; ++k) {
        in.zoneTemp[0] = t0 + 0.01 * k;
        Result a, b, fresh;
        NATURLIGVENTILATION(in, swept, a);
        State own;
        NATURLIGVENTILATION(in, own, fresh);
        own.resume = true;
        NATURLIGVENTILATION(in, own, b);
        EXPECT_LE(a.convergence, 1e-9) << k;
        for (int z = 0; z < in.nzone; ++z) {
            const double through = a.zones[z].inTotal + a.zones[z].outTotal;
            EXPECT_NEAR(a.vinf[z] / perM3s(), b.vinf[z] / perM3s(), 1e-8 * through) << k;
            EXPECT_NEAR(a.vinf[z] / perM3s(), fresh.vinf[z] / perM3s(), 2 * kConvergence * through)
                << k;
            EXPECT_NEAR(a.flowm[z][1 - z] / perM3s(), b.flowm[z][1 - z] / perM3s(), 1e-8 * through)
                << k;
        }
    }
}

// A one-zone box: four tall leaky walls, whose neutral planes lie inside
// them with the stack and the wind, a leaky roof, a window half open and
// forced flows that differ.
Input leakyBox() {
    Input in = baseCase();
    in.zoneTemp[0] = fahrenheit(23.0);
    in.elements.push_back(element(0, 1, 0.0, 6.0, 3.0, 0.8, 0.0, 0.0, {1, 0, 0}));
    in.elements.push_back(element(0, 1, 0.0, 4.0, 3.0, 0.6, 0.0, 0.0, {0, 1, 0}));
    in.elements.push_back(element(0, 1, 0.0, 6.0, 3.0, 1.1, 0.0, 0.0, {-1, 0, 0}));
    in.elements.push_back(element(0, 1, 0.0, 4.0, 3.0, 0.7, 0.0, 0.0, {0, -1, 0}));
    Element roof = element(0, 1, 3.0, 6.0, 4.0, 0.4, 0.0, 0.0, {0, 0, 1});
    roof.tilt = 0.0;
    in.elements.push_back(roof);
    addWindow(in, 1, 0.8, 1.2, 1.0);
    in.windowOpening[0] = 50.0;
    in.supply[0] = 30.0;
    in.exhaust[0] = 45.0;
    in.windSpeed = 3.0;
    in.windDirection = 200.0;
    in.terrain = 3;
    return in;
}

// A zone that no element touches keeps its pressure and carries no flow:
// the same case with one more such zone (of no volume) has every other
// zone's flows, pressures and sums, and the same passes, to the last digit,
// in a fresh call and in the resumed calls of a heat balance that follow it.
// (The balance of a network of one or two zones is worked out with its zone
// count known beforehand, that of more zones with any count.)
TEST(NaturalVentilation, AZoneThatNoElementTouchesChangesNothing) {
    for (const auto& [what, base] :
         {std::pair{"one zone", leakyBox()}, std::pair{"two zones", twoZones()}}) {
        SCOPED_TRACE(what);
        const int n = base.nzone;
        Input padded = base;
        padded.nzone = n + 1;
        padded.zoneHeight[n] = ft(2.0);
        padded.zoneVolume[n] = 0.0;
        padded.zoneTemp[n] = fahrenheit(30.0);
        State st, stPadded;
        for (int call = 0; call < 4; ++call) {
            SCOPED_TRACE("call " + std::to_string(call));
            Input in = base, inPadded = padded;
            in.zoneTemp[0] = inPadded.zoneTemp[0] = base.zoneTemp[0] + 0.05 * call;
            st.resume = stPadded.resume = call > 0;
            Result r, rp;
            NATURLIGVENTILATION(in, st, r);
            NATURLIGVENTILATION(inPadded, stPadded, rp);
            EXPECT_EQ(r.passes, rp.passes);
            EXPECT_EQ(r.convergence, rp.convergence);
            for (int a = 0; a < n; ++a) {
                for (int b = 0; b < n; ++b) EXPECT_EQ(r.flowm[a][b], rp.flowm[a][b]);
                EXPECT_EQ(r.flowm[a][n], rp.flowm[a][n + 1]);  // the supply from the outdoors
                EXPECT_EQ(r.vinf[a], rp.vinf[a]);
                EXPECT_EQ(r.netInflow[a], rp.netInflow[a]);
                EXPECT_EQ(st.pressure[a], stPadded.pressure[a]);
                const ZoneFlows &f = r.zones[a], &g = rp.zones[a];
                EXPECT_EQ(f.pressure, g.pressure);
                EXPECT_EQ(f.inTotal, g.inTotal);
                EXPECT_EQ(f.inLeak, g.inLeak);
                EXPECT_EQ(f.inWindow, g.inWindow);
                EXPECT_EQ(f.outTotal, g.outTotal);
                EXPECT_EQ(f.outLeak, g.outLeak);
                EXPECT_EQ(f.outWindow, g.outWindow);
            }
            EXPECT_EQ(rp.vinf[n], 0.0);
            EXPECT_EQ(rp.flowm[n][0], 0.0);
            EXPECT_EQ(r.total.inTotal, rp.total.inTotal);
            EXPECT_EQ(r.total.outTotal, rp.total.outTotal);
            EXPECT_EQ(r.exhfac, rp.exhfac);
            EXPECT_EQ(r.texh, rp.texh);
            EXPECT_EQ(r.exchange, rp.exchange);
        }
    }
}

TEST(NaturalVentilation, ElementOrderDoesNotChangeTheFlows) {
    const Input in = twoZones();
    Input shuffled = in;
    // The same elements with each window kept behind its element.
    shuffled.elements = {in.elements[5], in.elements[6], in.elements[7], in.elements[3],
                         in.elements[4], in.elements[2], in.elements[1], in.elements[0]};
    const Result a = run(in), b = run(shuffled);
    // The iteration stops once the balance is within its limit, so the two
    // agree to within a small share of the flows.
    for (int i = 0; i <= in.nzone; ++i)
        for (int j = 0; j <= in.nzone; ++j)
            EXPECT_NEAR(a.flowm[i][j], b.flowm[i][j],
                        1e-5 * (a.flowm[i][j] + b.flowm[i][j]) + 1e-3);
    for (int z = 0; z < in.nzone; ++z) EXPECT_NEAR(a.zones[z].pressure, b.zones[z].pressure, 1e-4);
}

TEST(NaturalVentilation, ForcedFlowsWithoutAnOutdoorPathStop) {
    Input in = baseCase(2);
    in.elements.push_back(element(0, 1, 0.0, 5.0, 3.0, 0.8));
    // Zone 2 has only a wall towards zone 1, without any opening.
    in.elements.push_back(element(1, 2, 0.0, 5.0, 3.0, 0.0));
    in.supply[1] = 20.0;
    in.exhaust[1] = 10.0;
    try {
        run(in);
        FAIL() << "no stop";
    } catch (const zc::CalcError& e) {
        EXPECT_EQ(e.code(), -601);
        EXPECT_EQ(e.message(), "Volume number is :   2");
        EXPECT_TRUE(e.shown());
    }
    // An opening towards zone 1, which leaks to the outdoors, is its path.
    in.elements[1].leak = 0.01;
    EXPECT_NO_THROW(run(in));
    // Balanced forced flows need no path.
    in.elements[1].leak = 0.0;
    in.exhaust[1] = 20.0;
    EXPECT_NO_THROW(run(in));
}

TEST(NaturalVentilation, ExhaustDataForTheHeatExchanger) {
    struct Case {
        std::string what;
        std::array<double, 2> supply, exhaust;
        double exhfac, texhC;
        double fan = 0;  // l/s of a fan chain outdoors -> 1 -> 2 -> outdoors
    };
    // Zone 1 at 20 C, zone 2 at 26 C.
    const std::vector<Case> cases = {
        {"no forced flows", {0, 0}, {0, 0}, 0.0, -1},
        {"supply without exhaust", {50, 0}, {0, 0}, 0.0, -1},
        {"half the supply exhausted", {60, 40}, {30, 20}, 0.5, (30 * 20.0 + 20 * 26.0) / 50.0},
        {"more exhaust than supply", {10, 0}, {30, 0}, 1.0, 20.0},
        // The fans' outdoor air counts as supply, the air they blow out of
        // zone 2 as exhaust; the flow from zone 1 into zone 2 as neither.
        {"fans with the forced flows",
         {40, 0},
         {10, 0},
         40.0 / 70.0,
         (10 * 20.0 + 30 * 26.0) / 40.0,
         30},
        {"fans alone", {0, 0}, {0, 0}, 1.0, 26.0, 30},
    };
    for (const auto& c : cases) {
        Input in = baseCase(2);
        in.zoneTemp[1] = fahrenheit(26.0);
        in.elements.push_back(element(0, 1, 0.0, 5.0, 3.0, 0.8));
        in.elements.push_back(element(0, 2, 0.0, 5.0, 3.0, 0.8));
        in.supply = {c.supply[0], c.supply[1]};
        in.exhaust = {c.exhaust[0], c.exhaust[1]};
        const double fan = c.fan / 1000.0 * perM3s();
        in.fanFlows[0][2] = fan;  // into 1 from the outdoors
        in.fanFlows[1][0] = fan;  // into 2 from 1
        in.fanFlows[2][1] = fan;  // into the outdoors from 2
        const Result r = run(in);
        EXPECT_NEAR(r.exhfac, c.exhfac, 1e-12) << c.what;
        if (c.texhC < 0)
            EXPECT_EQ(r.texh, 0.0) << c.what;
        else
            EXPECT_NEAR(r.texh, fahrenheit(c.texhC), 1e-9) << c.what;
    }
}

TEST(NaturalVentilation, WindAtTheReferenceHeightByTerrainClass) {
    struct Case {
        int terrain;
        double factor;  // at a reference height of 10 m
    };
    const std::vector<Case> cases = {{0, 1.0}, {1, 0.448}, {2, 0.717}, {3, 1.0}, {4, 1.557}};
    for (const auto& c : cases) {
        Input in = baseCase();
        // The highest corner at 7 m of a 3 m high vertical element: 10 m.
        in.elements.push_back(element(0, 1, 7.0, 5.0, 3.0, 0.5));
        in.elements.push_back(element(0, 1, 0.0, 5.0, 3.0, 0.5, 3.0));
        // The window of a form-3 element is no candidate for the height.
        in.elements.push_back(element(0, 1, 40.0, 1.0, 1.0, 0.0));
        in.windSpeed = 5.0;
        in.terrain = c.terrain;
        const Result r = run(in);
        EXPECT_NEAR(r.windSpeed, 5.0 * c.factor, 1e-9) << "terrain " << c.terrain;
    }
    // At 20 m, class 4: 1.557 (20/10)^0.10.
    Input in = baseCase();
    in.elements.push_back(element(0, 1, 17.0, 5.0, 3.0, 0.5));
    in.windSpeed = 5.0;
    in.terrain = 4;
    EXPECT_NEAR(run(in).windSpeed, 5.0 * 1.557 * std::pow(2.0, 0.10), 1e-9);
}

TEST(NaturalVentilation, WithoutWindStackOrFansNothingMoves) {
    Input in = baseCase(2);
    in.zoneTemp[0] = in.zoneTemp[1] = in.outdoorTemp = in.outdoorMean = fahrenheit(18.0);
    in.elements.push_back(element(0, 1, 0.0, 5.0, 3.0, 0.8));
    in.elements.push_back(element(0, 2, 0.0, 5.0, 3.0, 0.8));
    in.elements.push_back(element(1, 2, 0.0, 1.0, 2.0, 0.5));
    const Result r = run(in);
    for (int z = 0; z < 2; ++z) {
        EXPECT_LT(r.zones[z].inTotal, 1e-9);
        EXPECT_LT(r.zones[z].outTotal, 1e-9);
    }
    EXPECT_LT(r.flowm[0][1] + r.flowm[1][0], 1e-6);
}

TEST(NaturalVentilation, FlowMatrixCarriesSupplyAndFanFlows) {
    Input in = baseCase(2);
    in.elements.push_back(element(0, 1, 0.0, 5.0, 3.0, 0.8));
    in.elements.push_back(element(0, 2, 0.0, 5.0, 3.0, 0.8));
    in.elements.push_back(element(1, 2, 0.0, 5.0, 3.0, 0.0));  // no opening between the zones
    in.supply = {30.0, 0.0};
    in.exhaust = {0.0, 30.0};
    // The fan chain outdoors -> 1 -> 2 -> outdoors as the fan set-up put it:
    // into 1 from outdoors, into 2 from 1, into outdoors from 2.
    const double fan = 30.0 * 3600.0 / 28.316846592;  // 30 l/s in ft3/h
    in.fanFlows[0][2] = fan;
    in.fanFlows[1][0] = fan;
    in.fanFlows[2][1] = fan;
    const Result r = run(in);
    EXPECT_NEAR(r.flowm[0][2], 0.030 * perM3s(), 1e-9);  // the forced supply, column NZONE1
    EXPECT_NEAR(r.flowm[1][2], 0.0, 1e-12);
    EXPECT_NEAR(r.flowm[1][0], fan, 1e-3 * fan);  // the fan flow from 1 into 2 is kept
    EXPECT_NEAR(r.flowm[0][1], 0.0, 1e-3 * fan);
    EXPECT_EQ(r.flowm[2][1], 0.0);  // the outdoor row is no zone's
    // The air-flow table counts the fans from and to the outdoors as forced.
    EXPECT_NEAR(r.zones[0].inForced, 0.060, 1e-7);
    EXPECT_NEAR(r.zones[0].outForced, 0.0, 1e-12);
    EXPECT_NEAR(r.zones[1].inForced, 0.0, 1e-12);
    EXPECT_NEAR(r.zones[1].outForced, 0.060, 1e-7);
    EXPECT_NEAR(r.total.inTotal, r.total.outTotal, 1e-5 * r.total.inTotal);
    EXPECT_NEAR(r.exchange, 3.6 * r.total.inTotal / 100.0, 1e-12);
    EXPECT_GT(r.total.inTotal, 0.060);
}

TEST(NaturalVentilation, PairsBeyondTheScheduleColumnsHaveNoOpening) {
    // Nine zones in a row, each with a leak to the outdoors; the door
    // between zones 8 and 9 is pair 36, beyond the 28 schedule columns; the
    // one between 1 and 2 is pair 1.
    auto caseWithDoor = [](int a) {
        Input in = baseCase(9);
        for (int z = 1; z <= 9; ++z) {
            in.elements.push_back(element(0, z, 0.0, 5.0, 3.0, 0.5));
            in.zoneTemp[z - 1] = fahrenheit(z == a ? 16.0 : 24.0);
        }
        in.elements.push_back(element(a, a + 1, 0.0, 1.0, 3.0, 0.0, 3.0));
        in.elements.push_back(element(a, a + 1, 0.0, 0.9, 2.0));
        in.pairOpening.fill(100.0);
        return in;
    };
    const Result first = run(caseWithDoor(1));
    EXPECT_GT(first.flowm[1][0], 0.01 * perM3s());  // a real exchange
    const Result last = run(caseWithDoor(8));
    EXPECT_LT(last.flowm[8][7] + last.flowm[7][8], 1e-6 * perM3s());
}

TEST(NaturalVentilation, EachZonePairOpensByItsOwnScheduleColumn) {
    // Four zones with leaks to the outdoors and a door between zones A and B
    // (given either way round): the door opens by the column of its pair in
    // the order (1,2), (1,3), (1,4), (2,3), (2,4), (3,4), and by no other.
    constexpr int n = 4;
    auto caseWithDoor = [](int a, int b, int openColumn, bool allBut) {
        Input in = baseCase(n);
        for (int z = 1; z <= n; ++z) {
            in.elements.push_back(element(0, z, 0.0, 5.0, 3.0, 0.5));
            in.zoneTemp[z - 1] = fahrenheit(z == a ? 16.0 : 24.0);
        }
        in.elements.push_back(element(a, b, 0.0, 1.0, 3.0, 0.0, 3.0));
        in.elements.push_back(element(a, b, 0.0, 0.9, 2.0));
        in.pairOpening.fill(allBut ? 100.0 : 0.0);
        in.pairOpening[openColumn] = allBut ? 0.0 : 100.0;
        return in;
    };
    int column = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j, ++column)
            for (const auto& [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
                SCOPED_TRACE("door between " + std::to_string(a) + " and " + std::to_string(b));
                const Result open = run(caseWithDoor(a, b, column, false));
                EXPECT_GT(open.flowm[i - 1][j - 1], 0.01 * perM3s());
                EXPECT_GT(open.flowm[j - 1][i - 1], 0.01 * perM3s());
                const Result shut = run(caseWithDoor(a, b, column, true));
                EXPECT_LT(shut.flowm[i - 1][j - 1] + shut.flowm[j - 1][i - 1], 1e-6 * perM3s());
            }
}

}  // namespace
}  // namespace zqv::natvent
