// Venetian blinds of the shading-product mode: a two-dimensional cell
// between two neighbouring slats, with an opening on each side of the blind,
// whose view factors come from crossed strings. A blind is defined once from
// its slat geometry and surface values (its diffuse transmittance and
// reflectance follow); its direct values depend on the sun's position
// relative to the element.
#pragma once

#include <string>
#include <vector>

namespace zc::shade {

// Blinds of one run.
inline constexpr int kMaxBlinds = 20;

struct Blind {
    std::string name;                // 32 characters
    double width = 0, distance = 0;  // slat width W and slat distance D (same unit)
    double angle = 0;                // slat angle (degrees)
    double rho = 0, eps = 0;         // slat reflectance and emissivity (fractions)
    // Derived values.
    double r = 0;  // D / W
    double sinA = 0, cosA = 0;
    double L1 = 0, L2 = 0;       // the two diagonals of the cell (in slat widths)
    double A = 0, B = 0, C = 0;  // view factors slat -> openings, slat -> slat
    double X = 0, Y = 0;         // slat reflections towards the two openings
    double tauD = 0, rhoD = 0;   // diffuse transmittance and reflectance
};

// The blinds of a run, numbered 1, 2, ... in the order of definition.
struct BlindTable {
    std::vector<Blind> blinds;
    // Status code for a 21st blind (0: the failure is a zc::FatalError).
    int limitCode = 0;
};

// The message of a 21st blind.
std::string tooManyBlindsMessage();

// SET_VBDATA: defines the next blind and returns its number. A 21st blind
// throws zc::CalcError with the table's limitCode (zc::FatalError when it is
// 0) and tooManyBlindsMessage().
int SET_VBDATA(BlindTable& table, const std::string& name, double width, double distance,
               double angleDeg, double rho, double eps);

struct BlindDiffuse {
    double trans = 0, refl = 0, abs = 0, emis = 0;
};
// GET_VBDIFF: diffuse transmittance, reflectance, absorptance and the slat
// emissivity of blind IVB (1-based).
BlindDiffuse GET_VBDIFF(const BlindTable& table, int ivb);

// Direct values of a shading layer for one sun position.
struct DirectOptics {
    double tdd = 0;   // direct-to-direct transmittance
    double tds = 0;   // direct transmittance after scattering
    double refl = 0;  // direct reflectance
    double abs = 0;   // direct absorptance
};
// GET_VBDIR: the direct values of blind IVB for a sun whose unit vector has
// the component CN along the element's first-face normal and CW along its
// up-slope vector.
DirectOptics GET_VBDIR(const BlindTable& table, int ivb, double cn, double cw);

}  // namespace zc::shade
