// A venetian blind as one layer of a window: the diffuse absorption factors
// of a slat cavity, and the blind's direct, diffuse and long-wave optics.
//
// The blind is modelled in a vertical section across its slats as a stack
// of identical cavities between two neighbouring slats, with a front opening
// (outdoor side) and a back opening (room side). The slat angle is 0 for
// horizontal slats and positive when a slat rises from its front edge to its
// back edge; the crown is positive when a slat bulges upward; face 1 of a
// slat is its upper face, face 2 its lower face; the profile angle of a ray
// is positive when it comes from above.
#pragma once

#include <array>

#include "winprops/shading_state.h"

namespace zomar1 {

inline constexpr int kSlatSegments = 5;
inline constexpr int kCavitySurfaces = 2 * kSlatSegments + 2;
// Surfaces of a cavity (0-based): 0..4 the lower slat's upper face (front
// edge to back edge), 5..9 the upper slat's lower face, 10 the front
// opening, 11 the back opening.
inline constexpr int kFrontOpening = 2 * kSlatSegments;
inline constexpr int kBackOpening = 2 * kSlatSegments + 1;

// (i, k): from surface i to surface k.
using CavityMatrix = std::array<std::array<double, kCavitySurfaces>, kCavitySurfaces>;

// The view factors of a slat cavity by crossed strings: slat width W,
// spacing S (one length unit), slat angle PHI (radians), crown C.
CavityMatrix slatViewFactors(double W, double S, double phi, double c);

// TRANSFACT: the absorption factors G(i, k) of the cavity, the fraction of
// the radiation leaving surface i diffusely that is finally absorbed by
// segment k or leaves through opening k, for slat faces of reflectance R1,
// R2 and transmittance T1, T2 (face 1, face 2).
CavityMatrix TRANSFACT(double W, double S, double phi, double c, double R1, double R2, double T1,
                       double T2);

// The blind's optics (BLIND_PROP).
struct BlindTables {
    // Per side (0 front arrival, 1 back arrival) and profile index k =
    // -18..18 (k x 5 degrees, stored at k + 18): direct transmittance,
    // scattered transmittance, direct reflectance (0), scattered
    // reflectance, absorptance. The entries at +-90 degrees are not computed.
    std::array<std::array<std::array<double, 5>, 37>, 2> direct{};
    // Front transmittance, reflectance, absorptance, then back, for diffuse
    // solar radiation.
    std::array<double, 6> diffuse{};
    // Front transmittance, reflectance, emittance, then back, long-wave.
    std::array<double, 6> longwave{};
    const std::array<double, 5>& at(int side, int k) const {
        return direct[static_cast<std::size_t>(side)][static_cast<std::size_t>(k + 18)];
    }
};
BlindTables BLIND_PROP(const BlindData& blind);

}  // namespace zomar1
