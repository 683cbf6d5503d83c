#include "calc/common/shade/longwave.h"

namespace zc::shade {

namespace {

constexpr double kRankine = 460.0;
constexpr double kOutdoorFilm = 3.8742;  // convective coefficient outdoors, Btu/(h ft2 F)
constexpr double kEmis = 0.9;            // device, ground and the outer surfaces around
// Exchange emittances of the device with the ground (both 0.9) and with
// the sky (a black sky).
constexpr double kToGround = 1.0 / (1.0 / kEmis + 1.0 / kEmis - 1.0);
constexpr double kToSky = 1.0 / (1.0 / kEmis + 1.0 - 1.0);
// Shares of the device's view towards the sky and the ground.
constexpr double kSkyShare = 0.4, kGroundShare = 0.6;

double pow4(double t) {
    const double r = t + kRankine;
    return r * r * r * r;
}

}  // namespace

double deviceTemperature(const OuterLongWaveInput& in) {
    const double ta = in.tout + kRankine;
    const double hr = 8.0 * in.sigma * ta * ta * ta;
    const double sky = kSkyShare * kToSky, ground = kGroundShare * kToGround;
    return (in.deviceAbsorptance * in.directNormal + kOutdoorFilm * in.tout +
            hr * (sky * in.tsky + ground * in.tout)) /
           ((sky + ground) * hr + kOutdoorFilm);
}

double outerLongWave(const OuterLongWaveInput& in) {
    const double ta4 = pow4(in.tout), ts4 = pow4(in.tsky);
    const double fs = in.skyView, fg = in.groundView;
    double q = 0;
    if (!in.shadingProduct) {
        q = (1.0 - fs) * kEmis * ta4 + fs * ts4 + 0.1 * fg * ts4;
    } else {
        const double fd = 1.0 - fs - fg;  // the device's part of the view
        const double td4 = pow4(deviceTemperature(in));
        q = fd * kEmis * td4 + fd * 0.1 * ta4 + kEmis * fg * ta4 + fs * ts4 + 0.1 * fg * ts4;
    }
    return q * in.sigma * in.emittance * in.area;
}

}  // namespace zc::shade
