#include "calc/common/shade/longwave.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zc::shade {
namespace {

OuterLongWaveInput window(bool mode) {
    OuterLongWaveInput in;
    in.emittance = 0.84;
    in.area = 20.0;
    in.skyView = 0.3;
    in.groundView = 0.4;
    in.tout = 41.0;
    in.tsky = 14.0;
    in.shadingProduct = mode;
    in.deviceAbsorptance = 0.2;
    in.directNormal = 250.0;
    return in;
}

TEST(DeviceTemperature, BalancesSunConvectionAndRadiation) {
    const OuterLongWaveInput in = window(true);
    const double td = deviceTemperature(in);
    // The balance at the device: absorbed sun = convection + linearised
    // radiation to the sky (0.4 of its view, emittance 0.9 against a black
    // sky) and to the ground (0.6, both 0.9).
    const double ta = in.tout + 460.0;
    const double hr = 8.0 * in.sigma * ta * ta * ta;
    const double eSky = 0.9, eGround = 1.0 / (2.0 / 0.9 - 1.0);
    const double out = 3.8742 * (td - in.tout) +
                       hr * (0.4 * eSky * (td - in.tsky) + 0.6 * eGround * (td - in.tout));
    EXPECT_NEAR(out, in.deviceAbsorptance * in.directNormal, 1e-9);
    EXPECT_GT(td, in.tout);  // the sun warms it above the air
    // Without sun and with the sky at air temperature it takes the air's.
    OuterLongWaveInput calm = in;
    calm.directNormal = 0;
    calm.tsky = calm.tout;
    EXPECT_NEAR(deviceTemperature(calm), calm.tout, 1e-12);
}

TEST(OuterLongWave, TheDeviceTakesThePartOfTheViewThatIsNeitherSkyNorGround) {
    // Seeing only sky and ground, both modes agree.
    OuterLongWaveInput open = window(true);
    open.groundView = 1.0 - open.skyView;
    OuterLongWaveInput normal = open;
    normal.shadingProduct = false;
    EXPECT_NEAR(outerLongWave(open), outerLongWave(normal), 1e-9 * outerLongWave(normal));
    // Normally: ((1 - Fs) 0.9 Ta^4 + Fs Ts^4 + 0.1 Fg Ts^4) sigma e A.
    const OuterLongWaveInput n = window(false);
    const double ta4 = std::pow(n.tout + 460, 4), ts4 = std::pow(n.tsky + 460, 4);
    EXPECT_NEAR(outerLongWave(n),
                ((1 - 0.3) * 0.9 * ta4 + 0.3 * ts4 + 0.1 * 0.4 * ts4) * n.sigma * 0.84 * 20.0,
                1e-9);
    // A device warmer than the air sends more than the sky and ground it
    // hides (0.9 Td^4 + 0.1 Ta^4 against 0.9 Ta^4).
    const OuterLongWaveInput k = window(true);
    EXPECT_GT(outerLongWave(k), outerLongWave(n));
}

}  // namespace
}  // namespace zc::shade
