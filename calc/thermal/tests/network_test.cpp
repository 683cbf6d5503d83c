// The month, day and hour loop with the thermal network: steady heat loss
// and free decay of the air against closed forms, the network routines
// against independent solutions, and the climate file's checks.
#include "calc/thermal/network.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "calc/common/core/matrix.h"
#include "calc/thermal/tests/case_fixture.h"

namespace {

using zqvtest::CaseFixture;
using zqvtest::findLine;
namespace fs = std::filesystem;

using zqvtest::volLoadColumn;
const auto& kLayers = zqvtest::kTwoLayerWall;

TEST(ZqvNetwork, SteadyHeatLossMatchesTheSeriesConductance) {
    // The steady box of the two-layer wall, and with 2 mm of steel on the
    // outer or the inner face of its walls: the steel's own segment then
    // conducts 25000 W/m2K, far above 100 Btu/(h ft2 F) (568 W/m2K), and its
    // surface must join the wall's nodes as the nodes take it.
    const zqvtest::LayerSpec steel{0.002, 50.0, 0.13, 7800};
    const std::vector<std::vector<zqvtest::LayerSpec>> walls{
        kLayers, {steel, kLayers[0], kLayers[1]}, {kLayers[0], kLayers[1], steel}};
    for (const auto& layers : walls) {
        CaseFixture f;
        zqvtest::steadyBox(f);
        f.walls = {zqvtest::wallFromLayers(layers)};
        f.iskyx = 1;
        f.iouttype = 2;
        f.outputSelection = {"     1    -1", "12"};
        f.d2 = 3;
        f.write();
        ASSERT_EQ(f.run(), 0) << f.status().message;
        const double area = 2 * (5 * 4 + 5 * 3 + 4 * 3);
        double r = 1.0 / 3.0 + 1.0 / 15.0;
        for (const auto& l : layers) r += l.m / l.k;
        const double expected = area * 25.0 / r;
        const auto heating = volLoadColumn(f, 8);
        ASSERT_EQ(heating.size(), 72u);
        for (std::size_t h = 0; h < heating.size(); ++h)
            EXPECT_NEAR(heating[h], expected, 0.01 * expected)
                << layers.size() << " layers, hour " << h + 1;
        // The zone holds its set point.
        for (double t : volLoadColumn(f, 7)) EXPECT_NEAR(t, 20.0, 0.051);
    }
    // The steel's segments are that conductive.
    EXPECT_GT(zqvtest::wallFromLayers(walls[1]).wa1.front(), 100.0f);
    EXPECT_GT(zqvtest::wallFromLayers(walls[2]).wa1.back(), 100.0f);
}

TEST(ZqvNetwork, MovableInsulationAddsItsResistanceToTheWall) {
    // The steady box with movable insulation of 0.5 m2K/W in place on the
    // outer side of every element (the insulation's state of the night, the
    // only one without sun): it adds in series to the films and the wall.
    CaseFixture f;
    zqvtest::steadyBox(f);
    for (auto& e : f.elements) e.hasmi = 1;
    f.tail = {"      0.00", "0.3 0.5 0"};
    f.iouttype = 2;
    f.outputSelection = {"     1    -1", "12"};
    f.comfortLine = "100000000";
    f.d2 = 2;
    f.write();
    ASSERT_EQ(f.run(), 0) << f.status().message;
    const double area = 2 * (5 * 4 + 5 * 3 + 4 * 3);
    const double r = 1.0 / 3.0 + 0.1 / 1.7 + 0.1 / 0.04 + 0.5 + 1.0 / 15.0;
    const double expected = area * 25.0 / r;  // 679 W
    const auto heating = volLoadColumn(f, 8);
    ASSERT_EQ(heating.size(), 48u);
    for (std::size_t h = 0; h < heating.size(); ++h)
        EXPECT_NEAR(heating[h], expected, 0.01 * expected) << "hour " << h + 1;
    // The outer surfaces lie outside the insulation, warmer than the air by
    // the flux over the outer film.
    const double outer = -5.0 + 25.0 / r / 15.0;
    const auto rows = f.lines("OuterSurf_tmp.TXT");
    ASSERT_EQ(rows.size(), 3u + 48u);
    for (std::size_t i = 3; i < rows.size(); ++i) {
        std::stringstream line(rows[i]);
        std::string field;
        std::vector<double> v;
        while (std::getline(line, field, '\t'))
            if (!field.empty()) v.push_back(std::stod(field));
        ASSERT_EQ(v.size(), 4u + 6u) << rows[i];
        for (std::size_t k = 4; k < v.size(); ++k) EXPECT_NEAR(v[k], outer, 0.051) << rows[i];
    }
}

TEST(ZqvNetwork, SteadyHeatLossWithTheSkyInTheBalance) {
    // The steady box with long-wave sky radiation: -5 C air, a sky of -25 C,
    // no interior long-wave exchange (inner emittance 0). Each outer surface
    // balances conduction, convection (15 W/m2K), its emission and what it
    // receives from the sky and the ground (emittance 0.9 at the air
    // temperature, reflecting 0.1 of the sky): solved here by Newton's method
    // element by element with the sky factors of an unobstructed box.
    CaseFixture f;
    zqvtest::steadyBox(f);
    f.ifixt = 0;
    f.iskyx = 0;
    f.climate = [](int, int, int, int) {
        zqvtest::ClimateHour c;
        c.t = -5;
        c.sky = -25;
        return c;
    };
    for (auto& e : f.elements) e.emis[1] = 0;
    f.iouttype = 2;
    f.outputSelection = {"     1    -1", "2"};
    f.d2 = 2;
    f.write();
    ASSERT_EQ(f.run(), 0) << f.status().message;
    const double sigma = 5.6704e-8, e = 0.9, hin = 3.0, hout = 15.0;
    const double u = 1.0 / (1.0 / hin + 0.1 / 1.7 + 0.1 / 0.04);  // air inside to the outer surface
    const double ta = 268.15, ts = 248.15;
    auto loss = [&](double area, double sky) {
        const double received =
            e * sigma *
            ((sky + 0.1 * (1 - sky)) * std::pow(ts, 4) + (1 - sky) * 0.9 * std::pow(ta, 4));
        double t = ta;  // the outer surface, K
        for (int i = 0; i < 50; ++i) {
            const double r =
                u * (293.15 - t) + hout * (ta - t) + received - e * sigma * std::pow(t, 4);
            t -= r / (-u - hout - 4 * e * sigma * std::pow(t, 3));
        }
        return area * u * (293.15 - t);
    };
    const double walls = 2 * (5 * 3 + 4 * 3), roof = 5 * 4;
    const double expected = loss(walls, 0.5) + loss(roof, 1.0) + loss(roof, 0.0);
    const auto heating = volLoadColumn(f, 7);
    ASSERT_EQ(heating.size(), 48u);
    for (std::size_t h = 0; h < heating.size(); ++h)
        EXPECT_NEAR(heating[h], expected, 0.01 * expected) << "hour " << h + 1;
}

TEST(ZqvNetwork, AHotRoofUnderTheLowestExteriorCoefficient) {
    // A box of insulated light walls held at 20 C under a sun at the zenith
    // (900 W/m2 on the roof, nothing else), 30 C air, a sky of 10 C and the
    // exterior coefficient at 7 W/m2K. The roof's emission changes faster
    // with its temperature than its film and wall conduct; each outer
    // surface's balance solved here by Newton's method gives the cooling.
    for (const char* hout : {"7.0", "8.0", "11.0"}) {
        CaseFixture f;
        const std::vector<zqvtest::LayerSpec> layers = {{0.1, 0.04, 0.24, 50},
                                                        {0.013, 0.25, 0.3, 900}};
        f.walls = {zqvtest::wallFromLayers(layers)};
        f.addBox(5, 4, 3, 1);
        for (auto& e : f.elements) {
            e.emis[1] = 0;  // no long-wave exchange inside
            e.abs[0] = 0.9;
        }
        f.nosolar = 0;
        f.iskyx = 0;
        f.ifixt = 0;
        f.record7 = std::string("1.0 ") + hout + " 3.0 0";
        f.npass1 = 30;
        f.d2 = 2;
        f.iouttype = 2;
        f.outputSelection = {"     1    -1", "3"};
        f.climate = [](int, int, int, int) {
            zqvtest::ClimateHour c;
            c.t = 30;
            c.sky = 10;
            c.direct = 900;
            return c;
        };
        f.sun = [](int, int, int) { return std::array<double, 3>{0, 0, 1}; };
        const int roof = 2 * 4 + 1;  // the outer side of the fifth element
        const double roofArea = f.elements[4].area;
        f.sunlit = [=](int, int, int, int side) { return side == roof ? roofArea : 0.0; };
        f.cosinc = [=](int, int, int, int side) { return side == roof ? 1.0 : 0.0; };
        f.setSchedule(
            1, [](int, int, int v) { return v == 2 || v == 4 ? 20.0 : (v <= 4 ? 1e20 : 0.0); });
        f.write();
        ASSERT_EQ(f.run(), 0) << hout << ": " << f.status().message;
        const double sigma = 5.6704e-8, e = 0.9, h = std::stod(hout);
        const double u =
            1.0 / (1.0 / 3.0 + 0.1 / 0.04 + 0.013 / 0.25);  // outer surface to the room's air
        const double ta = 303.15, ts = 283.15, room = 293.15;
        auto gain = [&](double area, double sky, double sun) {
            const double received =
                e * sigma *
                ((sky + 0.1 * (1 - sky)) * std::pow(ts, 4) + (1 - sky) * 0.9 * std::pow(ta, 4));
            double t = ta;
            for (int i = 0; i < 50; ++i) {
                const double r = 0.9 * sun + received - e * sigma * std::pow(t, 4) + h * (ta - t) -
                                 u * (t - room);
                t -= r / (-4 * e * sigma * std::pow(t, 3) - h - u);
            }
            return area * u * (t - room);
        };
        const double walls = 2 * (5 * 3 + 4 * 3), top = 5 * 4;
        const double expected = gain(walls, 0.5, 0) + gain(top, 1.0, 900) + gain(top, 0.0, 0);
        const auto cooling = volLoadColumn(f, 7);
        ASSERT_EQ(cooling.size(), 48u);
        for (std::size_t k = 0; k < cooling.size(); ++k)
            EXPECT_NEAR(-cooling[k], expected, 0.01 * expected) << hout << " W/m2K, hour " << k + 1;
    }
}

TEST(ZqvNetwork, FreeAirDecaysTowardTheOutdoorsByTheExactIntegration) {
    CaseFixture f;
    f.walls = {zqvtest::wallFromLayers(kLayers)};
    f.addBox(5, 4, 3, 1);
    f.ifixt = 1;
    f.tfix = 0;
    f.record7 = "1.0 15.0 0 .2";  // no convection: the air sees only the ventilation
    f.iouttype = 2;
    f.outputSelection = {"     1    -1", "1"};
    f.d2 = 1;
    // Balanced supply and exhaust of 10 l/s, no heating or cooling.
    f.setSchedule(1, [](int, int, int v) {
        switch (v) {
            case 1:
                return 0.0;
            case 2:
                return -1e20;
            case 3:
                return 0.0;
            case 4:
                return 1e20;
            case 6:
            case 7:
                return 10.0;
            default:
                return 0.0;
        }
    });
    f.write();
    ASSERT_EQ(f.run(), 0) << f.status().message;
    const double tau = 60.0 / 36.0;  // hours: 60 m3 through 36 m3/h
    const double e = std::exp(-1.0 / tau);
    // The first hour: the equivalent temperature falls linearly from the
    // initial 20 C to the outdoor 0 C over the step; later hours at 0 C.
    double t = 0.0 + (20.0 - 20.0) * e - (-20.0) * tau * (1 - e);
    const auto temps = volLoadColumn(f, 7);
    ASSERT_EQ(temps.size(), 24u);
    for (std::size_t h = 0; h < 24; ++h) {
        EXPECT_NEAR(temps[h], t, 0.06) << "hour " << h + 1;
        t *= e;
    }
}

// The period's heating of every zone (kWh) from the listing's yearly summary.
std::vector<double> periodHeating(const CaseFixture& f) {
    std::vector<double> out;
    const auto lis = f.listing();
    for (int i = findLine(lis, "YEARLY SUMMARY"); i >= 0 && i < static_cast<int>(lis.size()); ++i) {
        const std::string& l = lis[static_cast<std::size_t>(i)];
        const auto h = l.find("HEATING=");
        if (l.find("VOLUME") != std::string::npos && h != std::string::npos)
            out.push_back(std::stod(l.substr(h + 8, 10)));
        if (l.find("MIN AND MAX") != std::string::npos) break;
    }
    return out;
}

TEST(ZqvNetwork, AHeldZoneWithASetBackConvergesWithEveryOutputType) {
    // A glazed box of light walls heated to 17 C at night and 20 C by day
    // with at most 3 kW, and an interior coefficient of 100 W/m2K that ties
    // its air closely to its walls: the passes of an hour shrink slowly, and
    // the zone goes from holding its set point to full power and back every
    // morning and evening. Every hour converges, and the printed day of
    // output type 1 gives the period's heating of output type 2.
    std::vector<double> heating[2];
    for (int type = 1; type <= 2; ++type) {
        CaseFixture f;
        f.walls = {zqvtest::wallFromLayers(
            {{0.012, 0.13, 0.45, 500}, {0.15, 0.04, 0.24, 30}, {0.013, 0.25, 0.3, 900}})};
        f.addBox(8, 6, 2.7, 1, true);
        f.addWindow(0, 6, 2);
        f.record7 = "1.87 11.0 100 .2";
        f.iskyx = 0;
        f.npass1 = 10;
        f.iouttype = type;
        f.d2 = 10;
        f.climate = [](int, int, int d, int h) {
            zqvtest::ClimateHour c;
            c.t = 6 + 3 * std::sin((h - 9) * 3.14159 / 12) + 0.1 * d;
            c.sky = c.t - 15;
            return c;
        };
        f.setSchedule(1, [](int, int h, int v) {
            switch (v) {
                case 1:
                    return 3000.0;
                case 2:
                    return h <= 6 ? 17.0 : 20.0;
                case 3:
                    return 2500.0;
                case 4:
                    return 25.0;
                case 5:
                    return 100.0;
                default:
                    return 0.0;
            }
        });
        f.write();
        ASSERT_EQ(f.run(), 0) << "output type " << type << ": " << f.status().message;
        heating[type - 1] = periodHeating(f);
        ASSERT_EQ(heating[type - 1].size(), 1u);
    }
    EXPECT_GT(heating[0][0], 100.0);
    EXPECT_NEAR(heating[0][0], heating[1][0], 0.001 * heating[1][0]);
}

// Outdoor air that swings 6 C about MEAN over the day (lowest at 3 h) and
// rises by RISE a day, under a sky 10 C colder.
std::function<zqvtest::ClimateHour(int, int, int, int)> dailySwing(double mean, double rise) {
    return [=](int, int, int d, int h) {
        zqvtest::ClimateHour c;
        c.t = mean + 6 * std::sin((h - 9) * 3.14159 / 12) + rise * d;
        c.sky = c.t - 10;
        return c;
    };
}

// A room heated to 20 C and a rock bed charged with 400 W (its internal load),
// each a box of its own, with a fan of FAN l/s between them (given as a fan
// from the store into the room) and FANOUT l/s from the outdoors into the
// store. Output type 1: the 4th of January is printed.
void storeCase(CaseFixture& f, double fan, double fanOut = 0) {
    f.walls = {zqvtest::wallFromLayers(kLayers)};
    f.addBox(5, 4, 3, 1);
    f.addBox(2, 2, 2, 1, false, 0, 10);
    f.zones[1].fluid = 3;
    f.ifixt = 1;
    f.tfix = 0;
    f.record7 = "1.0 15.0 3.0 .2";
    f.iouttype = 1;
    f.d2 = 7;
    f.setSchedule(2, [](int z, int, int v) {
        switch (v) {
            case 1:
                return z == 1 ? 1e20 : 0.0;
            case 2:
                return z == 1 ? 20.0 : -100.0;
            case 3:
                return 0.0;
            case 4:
                return 1000.0;
            case 5:
                return z == 1 ? 0.0 : 400.0;
            default:
                return 0.0;
        }
    });
    f.options = {"     -1.00", "      0.00", CaseFixture::field(fan, 10, 1),
                 "        0.", "      0.00", CaseFixture::field(fanOut, 10, 1)};
}

TEST(ZqvNetwork, ARockBedWarmsTheRoomItServes) {
    // The room is held at 20 C with or without the store, so its walls go
    // the same way and the heat the store's air brings in is the heating it
    // saves, hour by hour; the store gives what the room receives.
    CaseFixture without, with;
    storeCase(without, 0);
    storeCase(with, 100);
    for (CaseFixture* f : {&without, &with}) {
        f->write();
        ASSERT_EQ(f->run(), 0) << f->status().message;
    }
    const auto a = without.listing(), b = with.listing();
    double delivered = 0;
    for (int h = 1; h <= 24; ++h) {
        using zqvtest::spaceBalance;
        const double toRoom = spaceBalance(b, 1, h, "AIR EXCHANGE WITH SPACE  2");
        const double toStore = spaceBalance(b, 2, h, "AIR EXCHANGE WITH SPACE  1");
        EXPECT_NEAR(toRoom, -toStore, 0.2) << "hour " << h;
        const double saved =
            spaceBalance(a, 1, h, "AUXILIARY HEATING") - spaceBalance(b, 1, h, "AUXILIARY HEATING");
        EXPECT_NEAR(saved, toRoom, 0.01 * std::abs(toRoom) + 0.5) << "hour " << h;
        EXPECT_EQ(spaceBalance(a, 1, h, "AIR EXCHANGE WITH SPACE  2"), 0.0);
        delivered += toRoom;
    }
    EXPECT_GT(delivered, 24 * 100.0);
    const double heatA = periodHeating(without)[0], heatB = periodHeating(with)[0];
    EXPECT_LT(heatB, heatA - 20.0);
}

TEST(ZqvNetwork, ARockBedAndItsRoomConvergeAtTheTightestTolerance) {
    // A room and a rock bed of 4 x 10 x 2.7 m side by side, both heated to
    // 17 C at night and 20 C by day and cooled at 25 C, the room with its
    // gains by day and served by a fan of 100 l/s through the store, under
    // a mild daily swing of the outdoor air, a month at both accuracy
    // levels: every hour converges at 1e-6 F, with the loads of the usual
    // tolerance.
    for (int soltype : {2, 4}) {
        std::vector<double> heating;
        for (double tolerance : {zqv::defaultSettings().tolerance, 1e-6}) {
            CaseFixture f;
            f.walls = {zqvtest::wallFromLayers(kLayers)};
            f.addBox(4, 10, 2.7, 1);
            f.addBox(4, 10, 2.7, 1, false, 4, 0);
            f.zones[1].fluid = 3;
            f.record7 = "1.87 11.0 -1 .2";
            f.iouttype = 2;
            f.d2 = 31;
            f.soltype = soltype;
            f.climate = dailySwing(22, 0.1);
            f.setSchedule(2, [](int, int h, int v) {
                switch (v) {
                    case 1:
                        return 3000.0;
                    case 2:
                        return h <= 6 || h >= 23 ? 17.0 : 20.0;
                    case 3:
                        return 2500.0;
                    case 4:
                        return 25.0;
                    case 5:
                        return h >= 9 && h <= 22 ? 400.0 : 100.0;
                    default:
                        return 0.0;
                }
            });
            f.options = {"     -1.00", "      0.00", CaseFixture::field(100, 10, 1),
                         "        0.", "      0.00", CaseFixture::field(0, 10, 1)};
            f.write();
            zqv::Settings settings = zqv::defaultSettings();
            settings.tolerance = tolerance;
            ASSERT_EQ(f.run(settings), 0)
                << "accuracy " << soltype << ", " << tolerance << " F: " << f.status().message;
            heating.push_back(periodHeating(f)[0]);
        }
        EXPECT_NEAR(heating[0], heating[1], std::max(0.001 * heating[1], 0.05))
            << "accuracy " << soltype;
    }
}

// A room of 5 x 4 x 3 m heated to 17 C at night and 20 C by day (at most
// 3 kW), cooled at 25 C, with 100 W by night, and a rock bed of 4 x 10 x 2.7
// m beside it, charged with 100 W and served by a fan of 300 l/s (given as a
// fan from the store into the room), in a week at -5 C. Output type 1: the
// 4th of January is printed.
void thresholdStore(CaseFixture& f, int soltype) {
    f.walls = {zqvtest::wallFromLayers(kLayers)};
    f.addBox(5, 4, 3, 1);
    f.addBox(4, 10, 2.7, 1, false, 5, 0);
    f.zones[1].fluid = 3;
    f.record7 = "1.87 11.0 -1 .2";
    f.iouttype = 1;
    f.d2 = 7;
    f.soltype = soltype;
    f.climate = dailySwing(-5, 0.1);
    f.setSchedule(2, [](int z, int h, int v) {
        const bool night = h <= 6 || h >= 23;
        switch (v) {
            case 1:
                return z == 1 ? 3000.0 : 0.0;
            case 2:
                return z == 1 ? (night ? 17.0 : 20.0) : -100.0;
            case 3:
                return z == 1 ? 2500.0 : 0.0;
            case 4:
                return z == 1 ? 25.0 : 1000.0;
            case 5:
                return z == 2 || night ? 100.0 : 0.0;
            default:
                return 0.0;
        }
    });
    f.options = {"     -1.00", "      0.00", CaseFixture::field(300, 10, 1),
                 "        0.", "      0.00", CaseFixture::field(0, 10, 1)};
}

TEST(ZqvNetwork, ARockBedAtTheTemperatureWhereItStopsServingConverges) {
    // The store cools while it serves the room at night, until in the fifth
    // night it reaches 1 F above the room's set point, where its control
    // serves above and stops below: its flow then holds it there, at both
    // accuracy levels and whatever the tolerance.
    const double storeHeat = 23.0 * 4 * 10 * 2.7 * 35.3147;  // Btu/F, rocks
    const double roomHeat = 0.018 * 5 * 4 * 3 * 35.3147;     // Btu/F, air
    for (int soltype : {2, 4}) {
        std::vector<double> heating;
        for (double tolerance : {zqv::defaultSettings().tolerance, 1e-5}) {
            CaseFixture f;
            thresholdStore(f, soltype);
            f.write();
            zqv::Settings settings = zqv::defaultSettings();
            settings.tolerance = tolerance;
            zqv::HourTrace trace;
            settings.trace = &trace;
            ASSERT_EQ(f.run(settings), 0)
                << "accuracy " << soltype << ", " << tolerance << " F: " << f.status().message;
            heating.push_back(periodHeating(f)[0]);
            // The trace's hour K is hour K % 24 + 1 of day K / 24 + 1; node 2 is
            // the store's.
            const auto temp = [&](int k, int node) {
                return trace.temperatures[static_cast<std::size_t>(k * trace.nodes + node - 1)];
            };
            const int hours = static_cast<int>(trace.temperatures.size()) / trace.nodes;
            ASSERT_EQ(hours, 7 * 24);
            const int at5 = 4 * 24 + 4;  // hour 5 of the fifth day
            EXPECT_NEAR(temp(at5, 2), zqv::toFahrenheit(17) + 1, 1e-4) << soltype;
            EXPECT_GT(temp(at5 - 1, 2), zqv::toFahrenheit(17) + 1) << soltype;
            // The printed day: the heat that the store's air brings the room
            // is the heat the store gives, the room's air stores what its
            // heat capacity takes, and the store over the day what its rocks
            // take.
            const auto lis = f.listing();
            double stored = 0, served = 0;
            for (int h = 1; h <= 24; ++h) {
                using zqvtest::spaceBalance;
                const int k = 3 * 24 + h - 1;
                const double toRoom = spaceBalance(lis, 1, h, "AIR EXCHANGE WITH SPACE  2");
                EXPECT_NEAR(toRoom, -spaceBalance(lis, 2, h, "AIR EXCHANGE WITH SPACE  1"), 0.2)
                    << "hour " << h;
                EXPECT_NEAR(spaceBalance(lis, 1, h, "NET STORED"),
                            roomHeat * (temp(k, 1) - temp(k - 1, 1)) * zqv::kWattPerBtuh, 10.0)
                    << "hour " << h;
                stored += spaceBalance(lis, 2, h, "NET STORED");
                served += toRoom;
            }
            EXPECT_GT(served, 1000.0);
            const double rocks =
                storeHeat * (temp(4 * 24 - 1, 2) - temp(3 * 24 - 1, 2)) * zqv::kWattPerBtuh;
            EXPECT_NEAR(stored, rocks, 0.02 * std::abs(rocks));
        }
        EXPECT_NEAR(heating[0], heating[1], std::max(0.001 * heating[1], 0.05))
            << "accuracy " << soltype;
    }
}

TEST(ZqvNetwork, ARockBedTakesNoOutdoorAir) {
    for (double fan : {30.0, -30.0}) {
        CaseFixture f;
        storeCase(f, 100, fan);
        f.write();
        EXPECT_NE(f.run(), 0);
        const zc::RunStatus st = f.status();
        EXPECT_EQ(st.code, -607);
        const std::string what =
            fan > 0 ? "the fan of 30.00 l/s from the outdoors into volume 2, a rock bed, is refused"
                    : "the fan of 30.00 l/s from volume 2 to the outdoors, a rock bed, is refused";
        EXPECT_NE(st.message.find(what), std::string::npos) << st.message;
        EXPECT_EQ(st.flag, 1);
    }
}

// Four boxes side by side, 4 to 7 m long, 5 m wide and 2.5 to 3.1 m high
// (so the warmer air lies lower or higher by the zone), each pair joined by
// an advection connection of DISTANCE m and AREA m2, heated to 17 C at night
// and 20 to 23 C by day, cooled at 25 C, with gains by day, in a mild week.
// Output type 1: the 4th of January is printed.
void openZones(CaseFixture& f, int soltype, double distance, double area) {
    f.walls = {zqvtest::wallFromLayers(kLayers)};
    for (int z = 0; z < 4; ++z) f.addBox(4 + z, 5, 2.5 + 0.2 * z, 1, false, 10.0 * z, 0);
    for (int pair = 0; pair < 6; ++pair)
        f.zonePairs.push_back(
            {distance * zqvtest::kFtPerM, area * zqvtest::kFtPerM * zqvtest::kFtPerM});
    f.record7 = "1.87 11.0 -1 .2";
    f.iouttype = 1;
    f.d2 = 7;
    f.soltype = soltype;
    f.climate = dailySwing(2, 0.3);
    f.setSchedule(4, [](int z, int h, int v) {
        const bool night = h <= 6 || h >= 23;
        switch (v) {
            case 1:
                return z == 1 ? 3000.0 : 500.0;
            case 2:
                return night ? 17.0 : 20.0 + z;
            case 3:
                return 2500.0;
            case 4:
                return 25.0;
            case 5:
                return h >= 9 && h <= 17 ? 300.0 * z : 50.0;
            default:
                return 0.0;
        }
    });
}

TEST(ZqvNetwork, WideOpeningsBetweenZonesConvergeWhateverTheTolerance) {
    // Openings that tie the zones' air closely: the exchange grows with the
    // root of the zones' difference, so the passes alone swing between a
    // wide and a narrow exchange. At both accuracy levels each zone's loads
    // do not depend on the tolerance, and what one zone's air takes from
    // another the other gives.
    struct Opening {
        double distance, area;
    } openings[] = {{3, 50}, {20, 20}, {100, 100}};
    for (const Opening& o : openings)
        for (int soltype : {2, 4}) {
            const std::string what = CaseFixture::num(o.distance) + " m, " +
                                     CaseFixture::num(o.area) + " m2, accuracy " +
                                     std::to_string(soltype);
            std::vector<std::vector<double>> heating;
            for (double tolerance : {zqv::defaultSettings().tolerance, 1e-5}) {
                CaseFixture f;
                openZones(f, soltype, o.distance, o.area);
                f.write();
                zqv::Settings settings = zqv::defaultSettings();
                settings.tolerance = tolerance;
                ASSERT_EQ(f.run(settings), 0)
                    << what << ", " << tolerance << " F: " << f.status().message;
                heating.push_back(periodHeating(f));
                const auto lis = f.listing();
                for (int h = 1; h <= 24; ++h)
                    for (int i = 1; i <= 4; ++i)
                        for (int j = i + 1; j <= 4; ++j) {
                            using zqvtest::spaceBalance;
                            const auto space = [](int z) {
                                return "AIR EXCHANGE WITH SPACE  " + std::to_string(z);
                            };
                            EXPECT_NEAR(spaceBalance(lis, i, h, space(j)),
                                        -spaceBalance(lis, j, h, space(i)), 0.2)
                                << what << ", hour " << h << ", zones " << i << " and " << j;
                        }
            }
            ASSERT_EQ(heating[0].size(), 4u) << what;
            for (std::size_t z = 0; z < 4; ++z)
                EXPECT_NEAR(heating[0][z], heating[1][z], std::max(0.001 * heating[1][z], 0.05))
                    << what << ", zone " << z + 1;
        }
}

// A run of the network routines on a hand-made model.
struct NetRun {
    zc::ChainRun run;
    zqv::Qv q{run};
};

TEST(ZqvNetwork, AccelerationByTheLevel) {
    NetRun n;
    zqv::Qv& q = n.q;
    q.net.nnode = 3;
    for (auto* v : {&q.net.tnode, &q.net.tb, &q.net.ta, &q.net.ratio}) v->assign(6, 0.0);
    q.sol.tolt = 0.25;
    // Level 2: one common ratio for every node; the step ends.
    q.sol.sollevel = 2;
    q.sol.rmean = 0.5;
    q.net.ta[1] = 70.0;
    q.net.tb[1] = 71.0;
    zqv::ACCAL(q.net, q.sol);
    EXPECT_DOUBLE_EQ(q.net.tnode[1], 72.0);
    EXPECT_DOUBLE_EQ(q.net.tb[1], 72.0);
    EXPECT_DOUBLE_EQ(q.net.ta[1], 72.0);
    EXPECT_FALSE(q.sol.accflag);
    // Level 3: each node its own ratio; a ratio of exactly 1 is left alone,
    // a move beyond the tolerance asks for more passes.
    q.sol.sollevel = 3;
    q.net.ratio = {0, 1.0, 0.5, 0.0, 0, 0};
    q.net.ta = {0, 10.0, 10.0, 10.0, 0, 0};
    q.net.tb = {0, 11.0, 11.0, 11.05, 0, 0};
    q.net.tnode = {0, 11.0, 11.0, 11.05, 0, 0};
    zqv::ACCAL(q.net, q.sol);
    EXPECT_DOUBLE_EQ(q.net.tnode[1], 11.0);
    EXPECT_DOUBLE_EQ(q.net.ta[1], 10.0);
    EXPECT_DOUBLE_EQ(q.net.tnode[2], 12.0);
    EXPECT_DOUBLE_EQ(q.net.tnode[3], 11.05);
    EXPECT_TRUE(q.sol.accflag);
}

TEST(ZqvNetwork, ATemperatureThatIsNotANumberStopsTheRunNamingItsNode) {
    // Every kind of value at the first, a middle and the last node among
    // ordinary temperatures: only the values that are not finite stop the
    // run, and the message names the first such node.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        bool stops;
    } values[] = {{std::nan(""), true},
                  {-std::nan(""), true},
                  {kInf, true},
                  {-kInf, true},
                  {std::numeric_limits<double>::max(), false},
                  {-std::numeric_limits<double>::max(), false},
                  {std::numeric_limits<double>::denorm_min(), false},
                  {-0.0, false},
                  {1e300, false}};
    for (const auto& v : values)
        for (int at : {1, 3, 5}) {
            NetRun r;
            zqv::Qv& q = r.q;
            q.zn.nzone = 1;
            q.net.nnode = 5;
            q.net.tnode.assign(8, 68.0);
            q.net.tnode[6] = q.net.tnode[7] = kInf;  // the outdoors and the ground are not checked
            q.net.tnode[static_cast<std::size_t>(at)] = v.value;
            q.tm.year = 2009;
            q.tm.month = q.tm.day = 1;
            std::string message;
            int code = 0;
            try {
                zqv::checkTemperatures(q.building(), q.tm, q.net, 7);
            } catch (const zc::CalcError& e) {
                code = e.code();
                message = e.message();
            }
            SCOPED_TRACE(std::to_string(v.value) + " at node " + std::to_string(at));
            if (!v.stops) {
                EXPECT_EQ(code, 0) << message;
                continue;
            }
            EXPECT_EQ(code, zqv::kNotConverged);
            const std::string node = at == 1 ? "Volume 1" : "Node " + std::to_string(at);
            EXPECT_EQ(message, node +
                                   " has a temperature that is not a number in hour 7 of "
                                   "2009-1-1: the heat balance diverged");
        }
}

TEST(ZqvNetwork, APassWhoseTemperatureIsNotFiniteAsksForTheCheck) {
    // The passes look at the temperatures only when the changes of the pass
    // ask for it: a node that is not finite, whatever the pass's input at
    // that node, must always ask, in a plain pass and a mixed one alike; an
    // ordinary pass must not. Changes too large to sum ask, and the check
    // then finds every temperature finite.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kMax = std::numeric_limits<double>::max();
    const double nan = std::nan("");
    const struct {
        double t, input;
        bool asks, stops;
    } cases[] = {{nan, 68.5, true, true},
                 {-nan, 68.5, true, true},
                 {kInf, 68.5, true, true},
                 {-kInf, 68.5, true, true},
                 {nan, nan, true, true},
                 {kInf, kInf, true, true},
                 {-kInf, -kInf, true, true},
                 {kInf, -kInf, true, true},
                 {-kInf, kMax, true, true},
                 {nan, kInf, true, true},
                 {68.0, nan, true, false},
                 {kMax, 68.5, false, false},
                 {-kMax, 68.5, false, false},
                 {1e300, -1e300, false, false},
                 {kMax, -kMax, true, false},
                 {-0.0, 0.0, false, false},
                 {std::numeric_limits<double>::denorm_min(), 68.5, false, false}};
    for (const auto& c : cases)
        for (int at : {1, 3, 5})
            for (bool ratios : {true, false}) {
                NetRun r;
                zqv::Qv& q = r.q;
                q.zn.nzone = 1;
                q.net.nnode = 5;
                q.net.tnode.assign(8, 68.0);
                q.net.tnode[6] = q.net.tnode[7] = kInf;  // the outdoors and the ground
                q.net.tb.assign(8, 68.5);
                q.net.ta.assign(8, 69.0);
                q.net.ratio.assign(8, 100.0);
                const auto u = static_cast<std::size_t>(at);
                q.net.tnode[u] = c.t;
                q.net.tb[u] = c.input;
                SCOPED_TRACE(std::to_string(c.t) + " after " + std::to_string(c.input) +
                             " at node " + std::to_string(at) + (ratios ? ", plain" : ", mixed"));
                EXPECT_EQ(zqv::passChanges(q.net, q.sol, ratios), c.asks);
                bool stops = false;
                try {
                    zqv::checkTemperatures(q.building(), q.tm, q.net, 7);
                } catch (const zc::CalcError&) {
                    stops = true;
                }
                EXPECT_EQ(stops, c.stops);
                // A mixed pass leaves its input for the mixing, a plain one
                // moves on.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(q.net.tb[u]),
                          std::bit_cast<std::uint64_t>(ratios ? c.t : c.input));
                if (!c.asks) {
                    EXPECT_EQ(q.sol.maxChange, std::max(0.5, std::abs(c.t - c.input)));
                }
            }
}

TEST(ZqvNetwork, RatioPassesGiveTheResultsOfTheNodeByNodeForm) {
    // RATCAL takes its nodes two at a time: every result must be, bit for
    // bit, what its definition gives node after node (the form below), for
    // every count of nodes, at the edges of its tests (the last two changes
    // 1e-6 apart, a ratio tolr from the last one, a ratio of 0.01, a change
    // of tolt) and with changes that are not numbers or not finite, from
    // every start of the sums (-0 among them, which an untaken node keeps).
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const double tolr = 1e-5, tolt = 0.25;
    // Per node: the pass's result, its input, the input before, the last ratio.
    const struct {
        double t, tb, ta, ratio;
    } nodes[] = {{70.5, 70.0, 69.0, 0.5},
                 {70.0 + 0.5e-6, 70.0, 70.0 - 1e-6, 0.5},
                 {70.01, 70.0, 69.0, 0.01},
                 {70.25, 70.0, 69.0, 0.25 + tolr},
                 {70.25, 70.0, 69.0, 0.25 + 2 * tolr},
                 {70.0 + tolt, 70.0, 71.0, -0.25},
                 {70.3, 70.0, 69.7, 1.0 - tolr},
                 {70.0, 70.0, 70.0, 100.0},
                 {nan, 70.0, 69.0, 0.5},
                 {70.0, kInf, 69.0, 0.5},
                 {71.0, 70.0, 70.0 - 0.9e-6, 0.0},
                 {-0.0, 0.0, 1.0, 0.0},
                 {70.5, 70.0, 69.5, 1.0}};
    constexpr int kKinds = sizeof nodes / sizeof nodes[0];
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (int nn = 1; nn <= 9; ++nn)
        for (int first = 0; first < kKinds; ++first)
            for (const double rsum : {0.0, -0.0, 1.5, nan})
                for (const bool notconv : {false, true}) {
                    NetRun r;
                    zqv::Qv& q = r.q;
                    q.net.nnode = nn;
                    const auto size = static_cast<std::size_t>(nn + 3);
                    for (auto* v : {&q.net.tnode, &q.net.tb, &q.net.ta, &q.net.ratio})
                        v->assign(size, 7.0);
                    for (int n = 1; n <= nn; ++n) {
                        const auto& k = nodes[(first + 5 * n) % kKinds];
                        const auto u = static_cast<std::size_t>(n);
                        q.net.tnode[u] = k.t;
                        q.net.tb[u] = k.tb;
                        q.net.ta[u] = k.ta;
                        q.net.ratio[u] = k.ratio;
                    }
                    q.sol.tolt = tolt;
                    q.sol.tolr = tolr;
                    q.sol.rsum = rsum;
                    q.sol.nconv = 3;
                    q.sol.notconv = notconv;
                    // The definition, node after node.
                    zqv::Network want = q.net;
                    double most = 0, wsum = rsum;
                    int nconv = 3;
                    bool wnot = notconv;
                    for (std::size_t u = 1; u <= static_cast<std::size_t>(nn); ++u) {
                        const double t = want.tnode[u], tb = want.tb[u], ta = want.ta[u];
                        const double change = std::abs(t - tb);
                        wnot = wnot || change > tolt;
                        most = std::max(change, most);
                        const double ratio = std::abs(tb - ta) > 1e-6 ? (t - tb) / (tb - ta) : 0.0;
                        if (std::abs(want.ratio[u] - ratio) <= tolr && ratio >= 0.01) {
                            wsum += ratio;
                            ++nconv;
                        }
                        want.ratio[u] = ratio;
                        want.ta[u] = tb;
                        want.tb[u] = t;
                    }
                    zqv::RATCAL(q.net, q.sol);
                    SCOPED_TRACE(std::to_string(nn) + " nodes from kind " + std::to_string(first) +
                                 ", sum " + std::to_string(rsum) +
                                 (notconv ? ", not converged" : ""));
                    EXPECT_EQ(bits(q.sol.maxChange), bits(most));
                    EXPECT_EQ(bits(q.sol.rsum), bits(wsum));
                    EXPECT_EQ(q.sol.nconv, nconv);
                    EXPECT_EQ(q.sol.notconv, wnot);
                    for (std::size_t u = 0; u < size; ++u) {
                        EXPECT_EQ(bits(q.net.ratio[u]), bits(want.ratio[u])) << "node " << u;
                        EXPECT_EQ(bits(q.net.ta[u]), bits(want.ta[u])) << "node " << u;
                        EXPECT_EQ(bits(q.net.tb[u]), bits(want.tb[u])) << "node " << u;
                    }
                }
}

TEST(ZqvNetwork, TheLargestChangeOfAMixedPassIsTheOneNodeByNodeGives) {
    // A mixed pass takes its nodes' changes several at a time: its largest
    // change must be, bit for bit, what std::max gives node after node, for
    // every count of nodes and wherever the largest change, a change that is
    // not a number (which only the nodes after it can replace) or an
    // infinite one falls.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const struct {
        double t, input;
    } specials[] = {{75.0, 70.0}, {68.0, nan},   {nan, 68.0},
                    {68.0, kInf}, {-kInf, 68.0}, {0.0, -0.0}};
    for (int nn = 1; nn <= 9; ++nn)
        for (int at = 1; at <= nn; ++at)
            for (const auto& sp : specials)
                for (int second : {0, 1, nn}) {
                    NetRun r;
                    zqv::Qv& q = r.q;
                    q.net.nnode = nn;
                    const auto size = static_cast<std::size_t>(nn + 3);
                    q.net.tnode.assign(size, 68.0);
                    q.net.tb.assign(size, 68.0);
                    q.net.ta.assign(size, 0.0);
                    q.net.ratio.assign(size, 100.0);
                    q.net.tnode[size - 1] = q.net.tnode[size - 2] = kInf;  // not nodes of the pass
                    for (int n = 1; n <= nn; ++n)
                        q.net.tnode[static_cast<std::size_t>(n)] += 0.125 * ((n * 5) % 7);
                    q.net.tnode[static_cast<std::size_t>(at)] = sp.t;
                    q.net.tb[static_cast<std::size_t>(at)] = sp.input;
                    if (second > 0 && second != at)
                        q.net.tb[static_cast<std::size_t>(second)] = nan;
                    double expected = 0;
                    for (int n = 1; n <= nn; ++n) {
                        const auto u = static_cast<std::size_t>(n);
                        expected = std::max(std::abs(q.net.tnode[u] - q.net.tb[u]), expected);
                    }
                    const std::vector<double> input = q.net.tb;
                    zqv::passChanges(q.net, q.sol, false);
                    SCOPED_TRACE(std::to_string(nn) + " nodes, " + std::to_string(sp.t) +
                                 " after " + std::to_string(sp.input) + " at node " +
                                 std::to_string(at) + ", no number after node " +
                                 std::to_string(second));
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(q.sol.maxChange),
                              std::bit_cast<std::uint64_t>(expected));
                    for (std::size_t u = 0; u < size; ++u)
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(q.net.tb[u]),
                                  std::bit_cast<std::uint64_t>(input[u]));
                }
}

TEST(ZqvNetwork, MassiveElementAgainstADirectSolution) {
    for (const auto& layers :
         {std::vector<zqvtest::LayerSpec>{{0.02, 0.5, 0.3, 800}},
          std::vector<zqvtest::LayerSpec>{{0.15, 1.7, 0.25, 2300}, {0.1, 0.04, 0.24, 50}}}) {
        const zc::Dat8Wall dw = zqvtest::wallFromLayers(layers);
        const int n = dw.order;
        ASSERT_GE(n, 1);
        NetRun r;
        zqv::Qv& q = r.q;
        zqv::Wall w;
        w.order = n;
        w.wa3.assign(static_cast<std::size_t>(n + 1),
                     std::vector<double>(static_cast<std::size_t>(n + 1), 0.0));
        w.wb1.assign(static_cast<std::size_t>(n + 1), {});
        w.wb2.assign(static_cast<std::size_t>(n + 1), {});
        for (int k = 1; k <= n; ++k) {
            for (int j = 1; j <= n; ++j)
                w.wa3[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
                    dw.wa3[static_cast<std::size_t>((k - 1) * n + j - 1)];
            for (int c = 1; c <= 2; ++c) {
                w.wb1[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] =
                    dw.wb1[static_cast<std::size_t>((k - 1) * 2 + c - 1)];
                w.wb2[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] =
                    dw.wb2[static_cast<std::size_t>((k - 1) * 2 + c - 1)];
            }
        }
        q.el.resize(1);
        q.el.etype[1] = 1;
        q.el.wallno[1] = 1;
        q.sf.resize(2);
        q.sf.snode[1] = 1;
        for (int k = 1; k <= n; ++k) q.el.wnode[1][static_cast<std::size_t>(k)] = 1 + k;
        q.sf.snode[2] = n + 2;
        q.net.tnode.assign(static_cast<std::size_t>(n + 3), 0.0);
        q.net.tprev.assign(static_cast<std::size_t>(n + 3), 0.0);
        for (int i = 1; i <= n + 2; ++i) q.net.tprev[static_cast<std::size_t>(i)] = 40.0 + 3.0 * i;
        const double a1 = 10.0, b1 = 0.4, a2 = 50.0, b2 = 0.3;
        zqv::INOD(q.building(), w, 1, a1, b1, a2, b2, q.net);

        // The same step as one linear system over the surfaces and the
        // inner nodes: T(s1) = A1 + B1 T(1), T(s2) = A2 + B2 T(n),
        // T(k) = WA3 Tprev + WB1 (T(s1), T(s2)) + WB2 (Tprev(s1), Tprev(s2)).
        const int m = n + 2;
        zc::Matrix a(m);
        std::vector<double> b(static_cast<std::size_t>(m), 0.0);
        a(0, 0) = 1;
        a(0, 1) = -b1;
        b[0] = a1;
        a(m - 1, m - 1) = 1;
        a(m - 1, n) = -b2;
        b[static_cast<std::size_t>(m - 1)] = a2;
        for (int k = 1; k <= n; ++k) {
            a(k, k) = 1;
            a(k, 0) = -w.wb1[static_cast<std::size_t>(k)][1];
            a(k, m - 1) = -w.wb1[static_cast<std::size_t>(k)][2];
            double rhs = w.wb2[static_cast<std::size_t>(k)][1] * q.net.tprev[1] +
                         w.wb2[static_cast<std::size_t>(k)][2] *
                             q.net.tprev[static_cast<std::size_t>(n + 2)];
            for (int j = 1; j <= n; ++j)
                rhs += w.wa3[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] *
                       q.net.tprev[static_cast<std::size_t>(1 + j)];
            b[static_cast<std::size_t>(k)] = rhs;
        }
        const std::vector<double> x = zc::solveLinear(a, b);
        for (int i = 0; i < m; ++i)
            EXPECT_NEAR(q.net.tnode[static_cast<std::size_t>(i + 1)],
                        x[static_cast<std::size_t>(i)], 1e-9)
                << n << " nodes, unknown " << i;
    }
}

TEST(ZqvNetwork, MassiveElementOfEveryOrderAgainstADirectSolution) {
    // Response data of no construction in particular, every entry its own,
    // for every order the constructions can have: the last step's terms are
    // summed with the order known, and a term taken from the wrong row or
    // node, or an order taken for another, moves the nodes.
    for (int n = 1; n <= zqv::kMaxOrder; ++n) {
        const auto u = [](int i) { return static_cast<std::size_t>(i); };
        NetRun r;
        zqv::Qv& q = r.q;
        zqv::Wall w;
        w.order = n;
        w.wa3.assign(u(n + 1), std::vector<double>(u(n + 1), 0.0));
        w.wb1.assign(u(n + 1), {});
        w.wb2.assign(u(n + 1), {});
        for (int k = 1; k <= n; ++k) {
            for (int j = 1; j <= n; ++j) w.wa3[u(k)][u(j)] = 0.3 / (k + 2 * j) + 0.01 * k;
            w.wb1[u(k)] = {0, 0.2 / k, 0.1 + 0.02 * k};
            w.wb2[u(k)] = {0, 0.05 * k, 0.3 / (k + 1)};
        }
        q.el.resize(1);
        q.el.etype[1] = 1;
        q.el.wallno[1] = 1;
        q.sf.resize(2);
        q.sf.snode[1] = 1;
        for (int k = 1; k <= n; ++k) q.el.wnode[1][u(k)] = 1 + k;
        q.sf.snode[2] = n + 2;
        q.net.tnode.assign(u(n + 3), 0.0);
        q.net.tprev.assign(u(n + 3), 0.0);
        for (int i = 1; i <= n + 2; ++i) q.net.tprev[u(i)] = 40.0 + 3.0 * i + 0.5 * i * i;
        const double a1 = 10.0, b1 = 0.4, a2 = 50.0, b2 = 0.3;
        zqv::INOD(q.building(), w, 1, a1, b1, a2, b2, q.net);

        // The step as one linear system over the surfaces and the inner
        // nodes, as in MassiveElementAgainstADirectSolution.
        const int m = n + 2;
        zc::Matrix a(m);
        std::vector<double> b(u(m), 0.0);
        a(0, 0) = 1;
        a(0, 1) = -b1;
        b[0] = a1;
        a(m - 1, m - 1) = 1;
        a(m - 1, n) = -b2;
        b[u(m - 1)] = a2;
        for (int k = 1; k <= n; ++k) {
            a(k, k) = 1;
            a(k, 0) = -w.wb1[u(k)][1];
            a(k, m - 1) = -w.wb1[u(k)][2];
            double rhs = w.wb2[u(k)][1] * q.net.tprev[1] + w.wb2[u(k)][2] * q.net.tprev[u(n + 2)];
            for (int j = 1; j <= n; ++j) rhs += w.wa3[u(k)][u(j)] * q.net.tprev[u(1 + j)];
            b[u(k)] = rhs;
        }
        const std::vector<double> x = zc::solveLinear(a, b);
        for (int i = 0; i < m; ++i)
            EXPECT_NEAR(q.net.tnode[u(i + 1)], x[u(i)], 1e-9) << n << " nodes, unknown " << i;
    }
}

TEST(ZqvNetwork, ConvectiveCoefficient) {
    // The tables at their bounds (K), reached from both sides: 0.58, 1.86,
    // 2.79 and 4.2 W/m2K horizontally, 0.58, 1.63, 2.4 and 3.6 vertically,
    // and on from 7 K with the last rows' slopes. A coefficient that steps
    // at a bound leaves a surface on the step with no balance at all.
    struct Point {
        double dtK, horizontal, vertical;
    } points[] = {{0.0, 0.58, 0.58},
                  {0.5, 1.86, 1.63},
                  {2.0, 2.79, 2.4},
                  {7.0, 4.2, 3.6},
                  {10.0, 4.2 + 3.0 * 0.104348, 3.6 + 3.0 * 0.0913}};
    for (const auto& p : points)
        for (double side : {-1e-9, 0.0, 1e-9}) {
            const double ts = 68.0 + (p.dtK + side) * 9.0 / 5.0;
            EXPECT_NEAR(zqv::CONVCT(1.0, ts, 68.0, -1), p.horizontal, 1e-8)
                << p.dtK << " K " << side;
            EXPECT_NEAR(zqv::CONVCT(0.0, ts, 68.0, -1), p.vertical, 1e-8) << p.dtK << " K " << side;
        }
    // A vertical surface 1 F warmer than the air lies on the line from 1.63
    // at 0.5 K to 2.4 at 2 K; a warm floor 10 F above its air on the
    // horizontal line from 2.79 at 2 K to 4.2 at 7 K.
    EXPECT_NEAR(zqv::CONVCT(0.0, 69.0, 68.0, -1), 1.63 + (5.0 / 9.0 - 0.5) * (2.4 - 1.63) / 1.5,
                1e-9);
    EXPECT_NEAR(zqv::CONVCT(1.0, 78.0, 68.0, -1), 2.79 + (50.0 / 9.0 - 2.0) * (4.2 - 2.79) / 5.0,
                1e-9);
    // Stable layers: a warm ceiling over its zone, a cold floor under it.
    EXPECT_DOUBLE_EQ(zqv::CONVCT(-1.0, 80.0, 68.0, -1), 0.58);
    EXPECT_DOUBLE_EQ(zqv::CONVCT(1.0, 60.0, 68.0, -1), 0.58);
    // A given interior coefficient wins.
    EXPECT_DOUBLE_EQ(zqv::CONVCT(0.5, 90.0, 68.0, 3.5), 3.5);
    // Between the limits the blend lies between the two tables.
    const double hv = zqv::CONVCT(0.0, 75.0, 68.0, -1), hh = zqv::CONVCT(1.0, 75.0, 68.0, -1);
    const double mid = zqv::CONVCT(std::sin(3.14159 / 4), 75.0, 68.0, -1);
    EXPECT_NEAR(mid, 0.5 * hh + 0.5 * hv, 1e-4);
}

TEST(ZqvNetwork, AirBalanceAndControl) {
    NetRun r;
    zqv::Qv& q = r.q;
    q.zn.nzone = 1;
    q.zn.nzone1 = 2;
    q.zn.fluid[1] = 1;
    q.zn.zvol[1] = 1000;
    q.zn.dtstep = 1;
    q.net.tnode.assign(4, 0.0);
    q.net.tprev.assign(4, 0.0);
    q.net.src.assign(4, 0.0);
    q.sf.resize(0);
    struct Case {
        const char* what;
        double free;  // the free temperature, F
        double hset, cset, hcap, ccap;
        double t, heat, cool;
    };
    const double g = 100.0;  // SUMK with AFAC = 1
    const Case cases[] = {
        {"inside the band", 71.6, 68.0, 78.8, 1e9, 1e9, 71.6, 0, 0},
        {"below the heating set point", 60.0, 68.0, 78.8, 1e9, 1e9, 68.0, 8.0 * g, 0},
        {"no heating power", 60.0, 68.0, 78.8, 0, 1e9, 60.0, 0, 0},
        {"limited heating", 60.0, 68.0, 78.8, 400, 1e9, 64.0, 400, 0},
        {"above the cooling set point", 85.0, 68.0, 78.8, 1e9, 1e9, 78.8, 0, -6.2 * g},
    };
    for (const auto& c : cases) {
        q.zs.sumk[1] = g;
        // A zone with an exact equivalent temperature: no capacity (E = 0).
        q.zs.afac[1] = 1.0;
        q.zs.bfac[1] = 0.0;
        q.net.src[1] = c.free;
        q.hr.hset[1] = c.hset;
        q.hr.cset[1] = c.cset;
        q.hr.hcap[1] = c.hcap;
        q.hr.ccap[1] = c.ccap;
        zqv::SPACE(q.building(), q.hr, q.zs, q.net);
        EXPECT_NEAR(q.net.tnode[1], c.t, 1e-9) << c.what;
        EXPECT_NEAR(q.zs.qheat[1], c.heat, 1e-9) << c.what;
        EXPECT_NEAR(q.zs.qcool[1], c.cool, 1e-9) << c.what;
        // Without a supply from the outdoors the supply temperature is 1E6 F.
        EXPECT_NEAR(q.zs.tsupply[1], (1.0e6 - 32) * 5 / 9, 1e-3) << c.what;
    }
    // The integration factors stay finite for a large exchange.
    q.zs.sumk[1] = 1e12;
    q.zn.fluid[1] = 3;
    zqv::RLXGEN(q.building(), q.net, 1, q.zs);
    EXPECT_TRUE(std::isfinite(q.zs.afac[1]));
    EXPECT_NEAR(q.zs.afac[1], 1.0, 1e-6);
}

// Climate records in any free form the file may hold (commas, TABs,
// exponents, a record over two lines, text after the values) give the run
// of the same values written plainly.
TEST(ZqvNetwork, ClimateRecordsInOtherFreeFormsReadAsPlainOnes) {
    auto run = [](const std::function<void(std::vector<std::string>&)>& change) {
        CaseFixture f;
        f.walls = {zqvtest::wallFromLayers(kLayers)};
        f.addBox(5, 4, 3, 1);
        f.heatingTo(20);
        f.iouttype = 2;
        f.outputSelection = {"     1    -2", "12", "4"};
        f.windData = true;
        f.climate = [](int, int, int day, int h) {
            zqvtest::ClimateHour c;
            c.t = -5.0 + 0.7 * h - 0.3 * day;
            c.diffuse = h > 8 && h < 16 ? 40.0 + 3.0 * h : 0.0;
            c.direct = h > 9 && h < 15 ? 300.0 - 10.0 * h : 0.0;
            c.sky = c.t - 9.0;
            c.wind = 2.5 + 0.1 * h;
            c.dir = 10.0 * h;
            return c;
        };
        f.d2 = 6;
        f.write();
        auto lines = platform::readLines(f.project / f.climateName);
        change(lines);
        platform::writeLinesAtomic(f.project / f.climateName, lines,
                                   platform::Durability::remadeByRerun);
        EXPECT_EQ(f.run(), 0) << f.status().message;
        return f.lines("Vol_load.txt");
    };
    const std::vector<std::string> plain = run([](std::vector<std::string>&) {});
    ASSERT_GT(plain.size(), 10u + 24u * 5);
    const auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        for (std::size_t at = s.find(from); at != std::string::npos;
             at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    };
    const std::vector<std::string> other = run([&](std::vector<std::string>& l) {
        // Records 2 + 24 * day + hour - 1: days 2 to 4 of the period.
        const std::size_t first = 2 + 24 * 1;
        for (std::size_t h = 0; h < 24; ++h) l[first + h] = replaced(l[first + h], " ", ", ");
        for (std::size_t h = 0; h < 24; ++h)
            l[first + 24 + h] = replaced(l[first + 24 + h], " ", "\t") + " text after";
        for (std::size_t h = 0; h < 24; h += 2) {
            // Exponents on the reals only, after the date and hour.
            std::string& r = l[first + 48 + h];
            std::size_t at = 0;
            for (int k = 0; k < 4; ++k) at = r.find(' ', at) + 1;
            r = r.substr(0, at) + replaced(r.substr(at), "0 ", "0e0 ");
        }
        // One record over two lines.
        const std::size_t cut = first + 60, space = l[cut].find(' ', 14);
        const std::string tail = l[cut].substr(space + 1);
        l[cut].resize(space);
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(cut) + 1, tail);
    });
    EXPECT_EQ(other, plain);
}

TEST(ZqvNetwork, ClimateFileFaults) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"cut mid-period", [](std::vector<std::string>& l) { l.resize(2 + 24 * 10 + 5); }, -604,
         "ends before hour 6"},
        {"one hour removed mid-period",
         [](std::vector<std::string>& l) { l.erase(l.begin() + 2 + 24 * 5 + 7); }, -608,
         "Hour 8 of 2009-01-06 is missing from the climate file: line 130 holds 2009-01-06 hour 9"},
        {"a day out of place",
         [](std::vector<std::string>& l) {
             l.erase(l.begin() + 2 + 24 * 3, l.begin() + 2 + 24 * 4);
         },
         -608,
         "Hour 1 of 2009-01-04 is missing from the climate file: line 75 holds 2009-01-05 hour 1"},
        {"an unreadable record",
         [](std::vector<std::string>& l) { l[2 + 24 * 2 + 4] = "2009 1 3 5 x 0 0 0 0 0 0"; }, -608,
         "Climate line 55 cannot be read, item 5: "},
        {"a last record cut short",
         [](std::vector<std::string>& l) {
             l.resize(2 + 24 * 10 + 5);
             l.back() = "2009 1 11 5 1.0";
         },
         -604, "The climate file ends inside hour 5 of 2009-01-11"},
        {"a period before the file",
         [](std::vector<std::string>& l) { l.erase(l.begin() + 2, l.begin() + 2 + 48); }, -603,
         "first day"},
    };
    for (const auto& c : cases) {
        CaseFixture f;
        f.walls = {zqvtest::wallFromLayers(kLayers)};
        f.addBox(5, 4, 3, 1);
        f.d2 = 20;
        f.write();
        auto lines = platform::readLines(f.project / f.climateName);
        c.change(lines);
        platform::writeLinesAtomic(f.project / f.climateName, lines,
                                   platform::Durability::remadeByRerun);
        EXPECT_NE(f.run(), 0) << c.what;
        const zc::RunStatus st = f.status();
        EXPECT_EQ(st.code, c.code) << c.what;
        EXPECT_NE(st.message.find(c.message), std::string::npos) << c.what << ": " << st.message;
    }
}

}  // namespace
