// Long-wave radiation absorbed by the outer layer of a window from the sky,
// the ground and, in shading-product mode, the shading device in front of
// it: the part of the window's view that sees neither sky nor ground sees a
// device whose temperature follows from its balance of absorbed sun,
// outdoor convection and linearised radiation to sky and ground.
//
// English units: temperatures in degrees F, irradiance in Btu/(h ft2),
// areas in ft2, the result in Btu/h.
#pragma once

#include "calc/common/core/constants.h"

namespace zc::shade {

struct OuterLongWaveInput {
    double emittance = 0;  // the window's outer emittance
    double area = 0;       // ft2
    double skyView = 0;    // sky and ground view factors of its front side
    double groundView = 0;
    double tout = 0;                      // outdoor air, F
    double tsky = 0;                      // sky, F
    double sigma = units::kSigmaEnglish;  // Btu/(h ft2 R4)
    // Shading-product mode: the device's solar absorptance and the hour's
    // direct normal irradiance (Btu/(h ft2)).
    bool shadingProduct = false;
    double deviceAbsorptance = 0;
    double directNormal = 0;
};

// The temperature (F) of the shading device in front of the window.
double deviceTemperature(const OuterLongWaveInput& in);

// The long-wave power absorbed by the outer layer (Btu/h).
double outerLongWave(const OuterLongWaveInput& in);

}  // namespace zc::shade
