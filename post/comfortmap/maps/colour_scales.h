// The colour levels of the comfort and daylight maps: the ten colours of a
// map (default colours, default greys or the user's own), Ambiq's scales of
// values in hundredths of a quantity's unit and Lumetra's nine level limits
// in lux, and the level of a value on each.
#pragma once

#include <array>
#include <cstdint>

namespace comfortmap {

// A colour as red + 256 * green + 65536 * blue.
using Colour = std::uint32_t;
constexpr Colour colourOf(int r, int g, int b) {
    return static_cast<Colour>(r) + 256u * static_cast<Colour>(g) + 65536u * static_cast<Colour>(b);
}

inline constexpr int kLevels = 10;
// Level 1 (cold, dark) to level 10 (hot, light) at [0] to [9].
using Palette = std::array<Colour, kLevels>;
using OwnColours =
    std::array<std::array<int, 3>, kLevels>;  // red, green, blue of each level, 0..255
using OwnGreys = std::array<int, kLevels>;    // grey of each level, 0..255

const OwnColours& defaultColours();
const OwnGreys& defaultGreys();
Palette paletteOf(const OwnColours& colours);
Palette paletteOf(const OwnGreys& greys);  // a grey g is g * 65793

// The colour set of SCALE_SELECTION: 1 default colours, 2 default greys,
// 3 the own colours, 4 the own greys (anything else: the default colours).
Palette paletteFor(int selection, const OwnColours& own, const OwnGreys& ownGreys);

// ---- Ambiq -------------------------------------------------------------------

// Quantity groups: 1 operative temperature (value indices 1 to 7), 2 PMV, 3 PPD.
inline constexpr int kQuantities = 3;
int quantityOf(int valueIndex);  // max(1, valueIndex - 6)

struct QuantityLimits {
    int lowest, highest, largestStep;  // hundredths
};
const QuantityLimits& quantityLimits(int quantity);

// A scale of values: level 1 holds values up to MIN, each further level
// STEP more, level 10 what lies above MIN + 8 STEP (hundredths).
struct ValueScale {
    int min = 0;
    int step = 0;
    bool operator==(const ValueScale&) const = default;
};

// The default scale of QUANTITY for a field whose values run from SMALLEST
// to LARGEST (in the quantity's unit).
ValueScale defaultScale(int quantity, double smallest, double largest);

// The level (1 to 10) of value V (in the quantity's unit) on SCALE; a value
// on a level boundary belongs to the lower level. A step below 1 counts as 1.
int ambiqLevel(double v, const ValueScale& scale);

// ---- Lumetra -----------------------------------------------------------------

// VALUE_SCALE: how the nine limits are made.
enum class LuxScale { DefaultLinear = 1, DefaultNonLinear = 2, Own = 3 };

struct OwnLuxScale {
    int min = 100;        // OWN_MIN_LUX
    int firstStep = 100;  // OWN_FIRST_STEP_LUX
    int factor = 10;      // OWN_STEP_FACTOR, tenths
    bool operator==(const OwnLuxScale&) const = default;
};

// The largest limit a level can have (a 32-bit integer).
inline constexpr long long kLuxLimitCap = 2147483647LL;
using LuxLimits = std::array<long long, 9>;  // limits 1 to 9 at [0] to [8]

// The limits for a map whose top value is TOP lux (default scales) or from
// the own scale. Each is the nearest whole number of its running sum, at
// most kLuxLimitCap.
LuxLimits luxLimits(int valueScale, double top, const OwnLuxScale& own);

// 1 + the number of limits not above V: a value on a limit belongs to the
// upper level.
int lumetraLevel(double v, const LuxLimits& limits);

}  // namespace comfortmap
