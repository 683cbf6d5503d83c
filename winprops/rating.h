// The rating of one window type of a project's window library at fixed
// standard conditions: the U-value at winter conditions, the total solar
// energy transmittance (g-value) at summer conditions and the direct solar
// transmittance at normal incidence. This is the C++ interface of the
// window-rating library; its exported C entry (entry.h) calls it.
//
// The rating uses the window model of the calculation programs with the
// rating's parameters (zc::window::ratingModel()): 19 incidence steps, the
// gap radiation constant 5.67e-8, names in capitals, the tilt-dependent
// Nusselt rule below 60 degrees. Every call reads the window library again;
// nothing is kept between calls.
#pragma once

#include <filesystem>
#include <string>

#include "winprops/rating_status.h"

namespace zomar1 {

struct WindowProperties {
    double uValue = 0.0;       // W/m2K at winter conditions
    double gValue = 0.0;       // total solar energy transmittance at summer conditions
    double directTrans = 0.0;  // direct solar transmittance at normal incidence
};

struct RatingResult {
    RatingStatus status = RatingStatus::Failed;
    std::string message;  // what went wrong (empty when the status is Ok)
    WindowProperties values;
    bool ok() const { return status == RatingStatus::Ok; }
};

// The shading flag: 1 rates the window type and shading device of the stored
// shading state; any other value rates WINDOWTYPE without shading.
inline constexpr int kUseStoredShading = 1;

// Rates window type WINDOWTYPE (1-based) of PROJECTDIR/Wndw.Lib.
RatingResult rateWindowType(const std::filesystem::path& projectDir, int windowType,
                            int shadingFlag = 0);

// Rates as rateWindowType, the project directory taken whole from the first
// line of PATHFILE (trailing blanks and one trailing "/" removed). A missing
// path file is an error; it is never created.
RatingResult rateFromPathFile(const std::filesystem::path& pathFile, int windowType,
                              int shadingFlag = 0);

}  // namespace zomar1
