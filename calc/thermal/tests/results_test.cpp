// The result tables and the listing of the printed day: heads, row widths,
// the files each output type leaves, the month's energy against the steady
// hourly value, and the energy balances of the printed day.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "calc/thermal/tests/case_fixture.h"

namespace {

using zqvtest::CaseFixture;
using zqvtest::findLine;

using zqvtest::steadyBox;
const auto& kLayers = zqvtest::kTwoLayerWall;

std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t')) out.push_back(field);
    return out;
}

TEST(ZqvResults, MonthlySummaryOfTheSteadyCase) {
    CaseFixture f;
    steadyBox(f);
    f.comfortLine = "100000000";  // surface output asked for, but not written for output type 0
    f.m2 = 2;
    f.d2 = 28;
    f.climateDays = 70;
    f.write();
    ASSERT_EQ(f.run(), 0) << f.status().message;
    // Output type 0 leaves only the monthly summary.
    for (const char* name : {"Vol_load.txt", "Surf_tmp.TXT", "OuterSurf_tmp.TXT", "Air_flows.TXT"})
        EXPECT_FALSE(f.exists(name)) << name;
    const auto m = f.lines("MonthlySummary.TXT");
    ASSERT_EQ(m.size(), 7u + 2u + 1u);
    EXPECT_EQ(m[0], "C ");
    EXPECT_EQ(m[1], "C ");
    EXPECT_EQ(m[2],
              "C Monthly and yearly summaries of energy loads and temperatures for volumes 1 -  1");
    EXPECT_EQ(m[3], "C ");
    EXPECT_EQ(m[4], "C ");
    EXPECT_EQ(m[5],
              "Month\tHeating-01\tCooling-01\tMinHeating-01\tMaxHeating-01\tMinCooling-"
              "01\tMaxCooling-01\t"
              "Av.Spacetemp.-01\tMinSpacetemp.-01\tMaxSpacetemp.-01\t");
    EXPECT_EQ(m[6], " \tkWh\tkWh\tWh/h\tWh/h\tWh/h\tWh/h\tDegree C\tDegree C\tDegree C\t");

    const double hourly = 5 * 4 * 2 + 5 * 3 * 2 + 4 * 3 * 2;  // m2
    const double watts = hourly * 25.0 / (1.0 / 3.0 + 0.1 / 1.7 + 0.1 / 0.04 + 1.0 / 15.0);
    struct Row {
        const char* first;
        double hours;
    };
    const Row rows[] = {{"  1", 744}, {"  2", 672}, {"Summary", 744 + 672}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto fld = tabFields(m[7 + i]);
        ASSERT_EQ(fld.size(), 10u) << m[7 + i];
        EXPECT_EQ(fld[0], rows[i].first);
        EXPECT_NEAR(std::stod(fld[1]), watts * rows[i].hours / 1000.0,
                    0.01 * watts * rows[i].hours / 1000.0);
        EXPECT_EQ(std::stod(fld[2]), 0.0);                    // no cooling
        EXPECT_NEAR(std::stod(fld[3]), watts, 0.01 * watts);  // minimum and maximum heating
        EXPECT_NEAR(std::stod(fld[4]), watts, 0.01 * watts);
        EXPECT_EQ(std::stod(fld[5]), 0.0);
        EXPECT_EQ(std::stod(fld[6]), 0.0);
        for (int t = 7; t <= 9; ++t)
            EXPECT_NEAR(std::stod(fld[static_cast<std::size_t>(t)]), 20.0, 0.1);
        // Energies F10.1, temperatures F10.1 in the month rows and F5.1 in
        // the period row.
        EXPECT_EQ(m[7 + i].size(),
                  rows[i].first == std::string("Summary") ? 8u + 6 * 11 + 3 * 6 : 4u + 9 * 11);
    }
}

TEST(ZqvResults, HourlyTablesOfOutputTypeTwo) {
    CaseFixture f;
    steadyBox(f);
    f.addBox(3, 3, 3, 1, false, 0, 10);
    f.heatingTo(20);
    f.iouttype = 2;
    f.outputSelection = {"     1    -2", "12", "6"};
    f.comfortLine = "100000000";
    f.d2 = 2;
    f.write();
    ASSERT_EQ(f.run(), 0) << f.status().message;
    EXPECT_FALSE(f.exists("MonthlySummary.TXT"));

    const auto v = f.lines("Vol_load.txt");
    ASSERT_EQ(v.size(), 10u + 48u);
    EXPECT_EQ(v[0], "  1  1  1  2    1:    12  2:     6");
    EXPECT_EQ(v[1], "");
    EXPECT_EQ(v[2], " Code  Variabel");
    EXPECT_EQ(v[8], " 6     Insolation absorbed in the volume");
    EXPECT_EQ(v[9], "Year\tMonth\tDay\tHour\tSeq.\t" + zc::textField("O_Temperature", 20) + "\t" +
                        zc::textField("Igl", 20) + "\t" + zc::textField("Vol1_Temperature", 20) +
                        "\t" + zc::textField("Vol1_Heating", 20) + "\t" +
                        zc::textField("Vol2_Sol(abs)", 20) + "\t");
    for (std::size_t i = 10; i < v.size(); ++i) {
        const auto fld = tabFields(v[i]);
        ASSERT_EQ(fld.size(), 10u);
        EXPECT_EQ(std::stoi(fld[4]), static_cast<int>(i - 9));  // the sequence number
        EXPECT_EQ(std::stoi(fld[3]), static_cast<int>((i - 10) % 24 + 1));
        EXPECT_EQ(v[i].size(), 5u * 6 + 5u * 11);
    }

    // Surf_tmp.TXT: 21 comment lines, the ids of the one selected zone, the
    // zone count and the zone line, then 206 characters per hour.
    const auto s = f.lines("Surf_tmp.TXT");
    ASSERT_EQ(s.size(), 21u + 3u + 48u);
    EXPECT_EQ(s[0], "C Hourly temperatures for ");
    EXPECT_EQ(s[20], "C  Column 7- : Temperatures ");
    std::string ids;
    for (int i = 0; i < 6; ++i) ids += std::string(12, ' ') + "\t";
    for (const char* n :
         {"South", "East", "North", "West", "Roof", "Floor", "Temp", "Op_Temp", "Outd_Temp"})
        ids += zc::textField(n, 12) + "\t";
    EXPECT_EQ(s[21], ids);
    EXPECT_EQ(s[22], " 1");
    EXPECT_EQ(s[23], "001\t006");
    for (std::size_t i = 24; i < s.size(); ++i) {
        EXPECT_EQ(s[i].size(), 206u);
        const auto fld = tabFields(s[i]);
        EXPECT_EQ(fld[4], "01");
        EXPECT_EQ(fld[5], "1");
        EXPECT_NEAR(std::stod(fld[6 + 6]), 20.0, 0.05);  // air
        EXPECT_NEAR(std::stod(fld[6 + 8]), -5.0, 0.05);  // outdoors
    }

    // OuterSurf_tmp.TXT: every element has its front side outdoors.
    const auto o = f.lines("OuterSurf_tmp.TXT");
    ASSERT_EQ(o.size(), 3u + 48u);
    EXPECT_EQ(tabFields(o[2]).size(), 4u + 12u);
    EXPECT_EQ(tabFields(o[3]).size(), 4u + 12u);
    EXPECT_EQ(o[3].substr(0, 19), "2009\t   1\t   1\t  1\t");

    // Air_flows.TXT: 13 head lines, the two title lines, 107 + 81 per zone.
    const auto a = f.lines("Air_flows.TXT");
    ASSERT_EQ(a.size(), 15u + 48u);
    EXPECT_EQ(a[12], "");
    EXPECT_EQ(tabFields(a[14]).size(), 15u + 2 * 10);
    for (std::size_t i = 15; i < a.size(); ++i) {
        EXPECT_EQ(a[i].size(), 107u + 81u * 2);
        EXPECT_EQ(a[i].back(), ' ');
    }
}

TEST(ZqvResults, AirFlowsBeyondTwoDecimalsKeepTheirValueInTheirColumns) {
    // The steady box with a forced supply and exhaust of 9999 l/s, the most
    // the schedule holds, and leaky walls in a wind of 5 m/s: with the
    // leaks, the inflow passes what 7 columns hold with 2 decimals. It is
    // written with fewer, every field keeps its columns, and the row reads
    // back with its own format.
    CaseFixture f;
    steadyBox(f);
    f.heatingTo(20, 0, 9999, 9999);
    for (auto& e : f.elements) e.leak = 10;  // l/s m2 at 50 Pa, the editor's most
    f.climate = [](int, int, int, int) {
        zqvtest::ClimateHour c;
        c.t = -5;
        c.sky = -5;
        c.wind = 5;
        c.dir = 30;
        return c;
    };
    f.iouttype = 2;
    f.comfortLine = "100000000";
    f.d2 = 2;
    f.write();
    ASSERT_EQ(f.run(), 0) << f.status().message;
    const auto a = f.lines("Air_flows.TXT");
    ASSERT_EQ(a.size(), 15u + 48u);
    for (std::size_t i = 15; i < a.size(); ++i) {
        const std::string& row = a[i];
        ASSERT_EQ(row.size(), 107u + 81u) << row;
        EXPECT_EQ(row.find('*'), std::string::npos) << row;
        zc::FixedRecord r(row, "(3(I4,1X),I3,1X,11(F7.2,1X),10(F7.2,1X),1X)");
        for (int k = 0; k < 4 + 3; ++k) r.real();  // date, hour, wind, direction, air changes
        const double in = r.real(), inForced = r.real(), inWindow = r.real(), inLeak = r.real();
        const double out = r.real(), outForced = r.real(), outWindow = r.real(), outLeak = r.real();
        EXPECT_EQ(inForced, 9999.0) << row;
        EXPECT_EQ(outForced, 9999.0) << row;
        EXPECT_GT(inLeak, 1.0) << row;
        // Totals with one decimal, the parts with two.
        EXPECT_NEAR(in, inForced + inWindow + inLeak, 0.051) << row;
        EXPECT_NEAR(out, outForced + outWindow + outLeak, 0.051) << row;
        EXPECT_GT(in, 10000.0) << row;
        EXPECT_EQ(tabFields(row)[7].size(), 7u) << row;
        EXPECT_EQ(tabFields(row)[7][5], '.') << row;
        // The one zone's block holds the same flows.
        r.real();  // pressure
        EXPECT_NEAR(r.real(), in, 0.051) << row;
        EXPECT_EQ(r.real(), inForced) << row;
    }
}

// The rows of the zone balances of zone Z at hour H of the printed day:
// columns 1 to 8.
std::vector<std::array<double, 8>> surfaceRows(const std::vector<std::string>& lis, int z, int h) {
    const std::string head =
        zc::fmt("(1X,'ENERGY BALANCE FOR VOL',I2,' HR',F3.0)", z, static_cast<double>(h)).front();
    int at = findLine(lis, head);
    std::vector<std::array<double, 8>> rows;
    if (at < 0) return rows;
    at = findLine(lis, "  -------", at) + 1;
    for (; lis[static_cast<std::size_t>(at)].rfind("  ---", 0) != 0; ++at) {
        std::stringstream s(lis[static_cast<std::size_t>(at)]);
        std::array<double, 8> r{};
        for (double& x : r) s >> x;
        rows.push_back(r);
    }
    return rows;
}

TEST(ZqvResults, BalancesOfThePrintedDay) {
    // A day that repeats: outdoor temperature and diffuse sun by the hour,
    // sky radiation in the balance, internal loads by day, a set point
    // that drops at night.
    CaseFixture f;
    f.walls = {zqvtest::wallFromLayers(kLayers)};
    f.addBox(5, 4, 3, 1);
    f.addWindow(0, 2.0, 1.5);
    f.nosolar = 0;
    f.iskyx = 0;
    f.record7 = "1.0 15.0 3.0 .2";
    f.npass1 = 20;
    f.iouttype = 1;
    f.d2 = 7;
    f.climate = [](int, int, int, int h) {
        zqvtest::ClimateHour c;
        c.t = -2.0 + 6.0 * std::sin((h - 9) * 3.14159 / 12);
        c.sky = c.t - 12.0;
        c.diffuse = h >= 9 && h <= 15 ? 80.0 : 0.0;
        return c;
    };
    f.sun = [](int, int, int h) {
        const double z = h >= 9 && h <= 15 ? 0.3 : 0.0;
        return std::array<double, 3>{z > 0 ? std::sqrt(1 - z * z) : 0.0, 0, z};
    };
    f.setSchedule(1, [](int, int h, int v) {
        switch (v) {
            case 1:
                return 1e20;
            case 2:
                return h >= 7 && h <= 22 ? 20.0 : 16.0;
            case 3:
                return 1e20;
            case 4:
                return 1e20;
            case 5:
                return h >= 8 && h <= 18 ? 300.0 : 50.0;
            default:
                return 0.0;
        }
    });
    f.write();
    ASSERT_EQ(f.run(), 0) << f.status().message;
    const auto lis = f.listing();

    // The surface conductance of each side (Btu/(h F)): into the wall, the
    // convection and the radiation pairs at about 20 C, from the fixture's
    // data; column 7 stays within 0.01 F times it (in W, and the rounding
    // of the listing).
    const zc::Dat8Wall& w = f.walls[0];
    double total = 0;
    for (const auto& e : f.elements) total += e.area;
    std::vector<double> htot;
    for (const auto& e : f.elements) {
        const double k = e.etype == 1 ? std::min<double>(w.wa1.back(), 100) * e.area : 1.0 * e.area;
        const double t = 528.0;
        const double gr =
            4 * t * t * t * zqvtest::kSigma * 0.81 * e.area * (total - e.area) / total;
        htot.push_back(k + 3.0 * 0.1761 * e.area + gr);
    }
    double heatIn = 0, stored = 0;
    for (int h = 1; h <= 24; ++h) {
        const auto rows = surfaceRows(lis, 1, h);
        ASSERT_EQ(rows.size(), 7u) << "hour " << h;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            if (f.elements[j].etype != 1) continue;
            EXPECT_LE(std::abs(rows[j][6]), 0.01 * htot[j] * 0.29307 + 0.1)
                << "hour " << h << " side " << j + 1;
        }
        heatIn += zqvtest::spaceBalance(lis, 1, h, "AUXILIARY HEATING") +
                  zqvtest::spaceBalance(lis, 1, h, "INTERNAL HEAT");
        stored += zqvtest::spaceBalance(lis, 1, h, "NET STORED");
    }
    EXPECT_GT(heatIn, 1000.0);
    EXPECT_LE(std::abs(stored), 0.01 * heatIn);
    // Output type 1 writes no rows to the tables.
    EXPECT_EQ(f.lines("Vol_load.txt").size(), 1u);
}

TEST(ZqvResults, ThePrintedDaysBalanceHoldsWithTheHeatExchanger) {
    // The steady box held at 20 C with 30 l/s of balanced supply and exhaust
    // through an exchanger of 80 %: the heat it recovers enters with the
    // outdoor air, so nothing is left over as stored heat.
    for (const char* bypass : {"0", "1"}) {
        CaseFixture f;
        steadyBox(f);
        f.record10 = std::string(" 0\t 1\t 80\t ") + bypass + "\t";
        f.iouttype = 1;
        f.d2 = 7;
        f.heatingTo(20.0, 0, 30.0, 30.0);
        f.write();
        ASSERT_EQ(f.run(), 0) << f.status().message;
        const auto lis = f.listing();
        // The ventilation's loss: the supply at 0.8 of the way from -5 C to 20 C.
        const double vent = 0.030 * 1.2071 * 1000 * 25.0 * 0.2;
        for (int h = 1; h <= 24; ++h) {
            const double heating = zqvtest::spaceBalance(lis, 1, h, "AUXILIARY HEATING");
            EXPECT_GT(heating, 500.0);
            EXPECT_LE(std::abs(zqvtest::spaceBalance(lis, 1, h, "NET STORED")), 0.01 * heating)
                << "hour " << h;
            EXPECT_NEAR(zqvtest::spaceBalance(lis, 1, h, "AIR EXCHANGE WITH THE OUTSIDE"), -vent,
                        0.01 * vent)
                << "hour " << h << ", bypass " << bypass;
        }
    }
}

}  // namespace
