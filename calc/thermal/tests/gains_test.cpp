// Solar gains through the shading model and the air flows of the hour with
// the heat they carry, on hand-made cases against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "calc/thermal/tests/case_fixture.h"

namespace {

using zqvtest::CaseFixture;
using zqvtest::findLine;

const auto& kLayers = zqvtest::kTwoLayerWall;
const auto column = zqvtest::volLoadColumn;

// A steady box at 20 C with -5 C outdoors, as the heat-loss test has it, and
// the heating of every hour of its three days.
struct SteadyBox {
    CaseFixture f;
    SteadyBox() {
        zqvtest::steadyBox(f);
        f.iouttype = 2;
        f.outputSelection = {"     1    -1", "2"};
        f.d2 = 3;
    }
    double meanHeating(double supply, double exhaust,
                       const std::string& record10 = " 0\t 0\t 0\t 0\t") {
        f.record10 = record10;
        f.heatingTo(20.0, 0, supply, exhaust);
        f.write();
        EXPECT_EQ(f.run(), 0) << f.status().message;
        const auto h = column(f, 7);
        double sum = 0;
        for (double x : h) sum += x;
        return h.empty() ? 0 : sum / static_cast<double>(h.size());
    }
};

TEST(ZqvGains, ForcedVentilationCarriesItsHeat) {
    const double q = 20.0;                // l/s
    const double perKelvin = 1.2072 * q;  // 0.018 Btu/(ft3 F) in W per (l/s) and K
    SteadyBox base, vent, hx;
    const double h0 = base.meanHeating(0, 0);
    const double h1 = vent.meanHeating(q, q);
    EXPECT_NEAR(h1 - h0, perKelvin * 25.0, 0.01 * perKelvin * 25.0);
    // A heat exchanger of 75 % returns three quarters of it.
    const double h2 = hx.meanHeating(q, q, " 0\t 1\t 75\t 0\t");
    EXPECT_NEAR(h2 - h0, 0.25 * perKelvin * 25.0, 0.01 * 0.25 * perKelvin * 25.0);
}

TEST(ZqvGains, AFanChainCarriesHeatIntoBothZones) {
    // Two separate rooms: fans blow q from the outdoors into room 1, from
    // room 1 into room 2 and from room 2 out. Room 1 is held at 20 C, room 2
    // at 16 C.
    auto heating = [](bool fans, const std::string& record10 = " 0\t 0\t 0\t 0\t") {
        CaseFixture f;
        f.walls = {zqvtest::wallFromLayers(kLayers)};
        f.addBox(5, 4, 3, 1);
        f.addBox(5, 4, 3, 1, false, 0, 10);
        f.ifixt = 1;
        f.tfix = -5;
        f.record7 = "1.0 15.0 3.0 .2";
        f.npass1 = 30;
        f.iouttype = 2;
        f.outputSelection = {"     1    -2", "2", "2"};
        f.d2 = 2;
        f.record10 = record10;
        f.setSchedule(2, [](int z, int, int v) {
            switch (v) {
                case 1:
                    return 1e20;
                case 2:
                    return z == 1 ? 20.0 : 16.0;
                case 3:
                    return 1e20;
                case 4:
                    return 1e20;
                default:
                    return 0.0;
            }
        });
        const double c = fans ? 25.0 : 0.0;
        auto fld = [](double v) { return CaseFixture::field(v, 10, 2); };
        f.options = {"     -1.00", "      0.00", fld(-c), fld(c),
                     "     -1.00", "      0.00", fld(-c)};
        f.write();
        EXPECT_EQ(f.run(), 0) << f.status().message;
        std::array<double, 2> mean{};
        for (int z = 0; z < 2; ++z) {
            const auto h = column(f, 7 + z);
            for (double x : h)
                mean[static_cast<std::size_t>(z)] += x / static_cast<double>(h.size());
        }
        return mean;
    };
    const auto without = heating(false), with = heating(true);
    const double perKelvin = 1.2072 * 25.0;
    EXPECT_NEAR(with[0] - without[0], perKelvin * 25.0, 0.01 * perKelvin * 25.0);
    EXPECT_NEAR(with[1] - without[1], -perKelvin * 4.0, 0.02 * perKelvin * 4.0);
    // A heat exchanger of 75 % warms the outdoor air of room 1 with the
    // exhaust of room 2 (16 C): three quarters of 21 K come back.
    const auto recovered = heating(true, " 0\t 1\t 75\t 0\t");
    EXPECT_NEAR(recovered[0] - without[0], perKelvin * (25.0 - 0.75 * 21.0),
                0.01 * perKelvin * 25.0);
    EXPECT_NEAR(recovered[1] - without[1], -perKelvin * 4.0, 0.02 * perKelvin * 4.0);
}

TEST(ZqvGains, ForcedSupplyWithoutAnOutdoorPathStops) {
    CaseFixture f;
    f.walls = {zqvtest::wallFromLayers(kLayers)};
    f.addBox(5, 4, 3, 1);
    f.setSchedule(1, [](int, int, int v) { return v == 6 ? 20.0 : v == 7 ? 10.0 : 0.0; });
    f.write();
    EXPECT_NE(f.run(), 0);
    const zc::RunStatus st = f.status();
    EXPECT_EQ(st.code, -601);
    EXPECT_EQ(st.flag, 1);
    EXPECT_NE(st.message.find("Volume number is :   1"), std::string::npos) << st.message;
}

TEST(ZqvGains, DiffuseAndGroundReflectedSunOnAnUnobstructedWall) {
    // A south window in a box, in the shade of the beam, at an hour when the
    // sun stands 30 degrees high: it receives DHI/2 + rho_g (DNI cos z + DHI)/2.
    CaseFixture f;
    f.walls = {zqvtest::wallFromLayers(kLayers)};
    f.addBox(5, 4, 3, 1);
    f.addWindow(0, 2.0, 1.5);
    f.nosolar = 0;
    f.iouttype = 2;
    f.outputSelection = {"     1    -1", "456"};
    f.d2 = 2;
    f.record7 = "1.0 15.0 3.0 .3";
    const double dhi = 100, dni = 200, cosz = 0.5;
    f.sun = [=](int, int, int h) {
        return h == 12 ? std::array<double, 3>{std::sqrt(1 - cosz * cosz), 0, cosz}
                       : std::array<double, 3>{0, 0, 0};
    };
    f.climate = [=](int, int, int, int h) {
        zqvtest::ClimateHour c;
        if (h == 12) {
            c.diffuse = dhi;
            c.direct = dni;
        }
        return c;
    };
    f.write();
    ASSERT_EQ(f.run(), 0) << f.status().message;
    const auto out = column(f, 7), in = column(f, 8), absorbed = column(f, 9), igl = column(f, 6);
    ASSERT_EQ(out.size(), 48u);
    const double expected = (dhi / 2 + 0.3 * (dni * cosz + dhi) / 2) * 3.0;  // W on 3 m2
    for (std::size_t h = 0; h < out.size(); ++h) {
        if (h % 24 == 11) {
            EXPECT_NEAR(out[h], expected, 0.005 * expected) << h;
            EXPECT_NEAR(igl[h], dni * cosz + dhi, 0.2);
            // The diffuse that the pane lets in, about 0.7 of what falls on it.
            EXPECT_GT(in[h], 0.5 * out[h]);
            EXPECT_LT(in[h], out[h]);
            EXPECT_LE(absorbed[h], in[h] + 1.0);
        } else {
            EXPECT_EQ(out[h], 0.0) << h;
            EXPECT_EQ(in[h], 0.0) << h;
        }
    }
}

}  // namespace
