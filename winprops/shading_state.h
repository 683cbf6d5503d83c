// The stored shading state of the rating: which window type to rate with
// the shading flag 1, and which product of the shading library sits between
// the panes or inside, with its data in the form the shading layers take.
//
// Two optional files of the project directory:
// - "temporar/WSState.Dat", records read value by value, each starting with
//   its kind: 1 (window type, pane count), 2 (product, slot 1-3, library
//   type, gap), 20 (mode, two integers), 21 (four reals); other kinds are
//   skipped;
// - "Kivaret.lib", records of: product category, an integer, type number,
//   model kind (1 venetian blind, 2 fabric), an integer, name, value count N
//   and N reals (percentages, for some categories four geometry values
//   first).
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace zomar1 {

// A venetian blind as the blind layer takes it.
struct BlindData {
    // Slat angle (degrees, positive when a slat rises from its front edge to
    // its back edge), slat width W, spacing S and crown c (mm).
    std::array<double, 4> geometry{};
    // Solar fractions of face 1 (upper) then face 2 (lower): specular and
    // diffuse transmittance, specular and diffuse reflectance, absorptance.
    std::array<double, 10> optics{};
    // Long-wave fractions of face 1 then face 2: transmittance, reflectance,
    // emittance.
    std::array<double, 6> thermal{};
};

// A fabric as the fabric layer takes it.
struct FabricData {
    // Per incidence step (19) the front side's direct and scattered
    // transmittance, direct and scattered reflectance and absorptance, then
    // the back side's.
    std::array<std::array<double, 10>, 19> angleTable{};
    // Diffuse front transmittance, reflectance, absorptance, then back.
    std::array<double, 6> diffuse{};
    // Long-wave front transmittance, reflectance, emittance, then back.
    std::array<double, 6> longwave{};
};

struct ShadingSlot {
    int libraryType = 0;  // type number in the shading library, 0 = none
    int gap = 0;
    int modelKind = 0;  // of the matching library record: 1 blind, 2 fabric
    int second = 0;
    std::string name;
    std::array<double, 4> geometry{};
    std::array<double, 16> properties{};  // percentages
};

struct ShadingState {
    int storedWindowType = 0;
    int storedPaneCount = 0;
    std::array<ShadingSlot, 3>
        slots{};  // slot 1 outside (kept, yields no layer), 2 between panes, 3 inside
    int mode = 1, modeA = 0, modeB = 0;  // kind 20, kept
    std::array<double, 4> extra{};       // kind 21, kept
    bool hasExtra = false;
    // The selection for the rating.
    int kind = 0;      // 0 none, 1 venetian blind, 2 fabric
    int position = 0;  // the shading layer's place in the layer list (1-based)
    BlindData blind;
    FabricData fabric;
};

// Reads the state and the library of PROJECTDIR (each optional) and makes
// the selection. Throws std::runtime_error naming the file and record for a
// file that exists but cannot be read as described.
ShadingState readShadingState(const std::filesystem::path& projectDir);

// The checks of a selected product before it is rated: fractions in 0 to 1
// whose sums per face are at most 1, a positive slat width and spacing, a
// slat angle within +-90 degrees, a crown below half the width, and a
// position that fits a window of PANES panes. Returns the first fault, or an
// empty text.
std::string checkSelection(const ShadingState& state, int panes);

}  // namespace zomar1
