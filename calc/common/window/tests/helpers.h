// Small window libraries used by the tests of the window model.
#pragma once

#include <string>

#include "calc/common/window/winlib.h"

namespace wtest {

// Air and argon with their properties at 0 C and change per degree.
inline const char* kGases =
    "2\n"
    "air   0.02416 0.00008 1.711E-05 5E-08 1.277 -0.0045 0.711 0\n"
    "argon 0.01634 0.00005 2.101E-05 6.2E-08 1.784 -0.0062 0.668 0\n";

// Clear 4 mm float glass from material data (emittance 0.837 both faces).
inline const char* kClear4 = "clear4 0.837 0.837 2 4.0 1.526 30.0\n";

inline zc::window::WinLib load(const std::string& text,
                               zc::window::ModelParams model = zc::window::chainModel()) {
    zc::window::WinLib lib;
    lib.model = model;
    zc::window::readWindowLibrary(lib, text, "test.lib");
    return lib;
}

}  // namespace wtest
