/*
 * Maps values to ten colour levels and picks the colours for them. One path derives a scale of
 * equal steps in whole hundredths from a field's smallest and largest value and finds the level by
 * integer division. The other builds nine lux limits and counts those a value has reached. They
 * treat a value on a boundary differently: the first puts it in the lower level, the second in the
 * upper.
 */
#include "post/comfortmap/maps/colour_scales.h"

#include <algorithm>
#include <cmath>

namespace comfortmap {

namespace {

// The nearest whole number, halves away from zero, kept within the range
// the level arithmetic can take.
long long nearestWhole(double v) {
    // NaN has no whole number and would pass through the clamp, so it becomes 0. Halves go
    // outwards: 2.5 gives 3, -2.5 gives -3.
    if (!(v == v)) return 0;
    return std::llround(std::clamp(v, -1e15, 1e15));
}

}  // namespace

const OwnColours& defaultColours() {
    static const OwnColours colours = {{{0, 0, 127},
                                        {0, 0, 193},
                                        {0, 63, 255},
                                        {0, 127, 255},
                                        {193, 0, 255},
                                        {193, 0, 127},
                                        {255, 0, 0},
                                        {255, 127, 0},
                                        {255, 193, 0},
                                        {255, 255, 63}}};
    return colours;
}

const OwnGreys& defaultGreys() {
    static const OwnGreys greys = {75, 95, 115, 135, 155, 175, 195, 215, 235, 255};
    return greys;
}

// Components must lie in 0 to 255, or they spill into the next colour: (0, 63, 255) gives 256 * 63
// + 65536 * 255 = 16727808.
Palette paletteOf(const OwnColours& colours) {
    Palette p{};
    for (int l = 0; l < kLevels; ++l) {
        const auto& c = colours[static_cast<std::size_t>(l)];
        p[static_cast<std::size_t>(l)] = colourOf(c[0], c[1], c[2]);
    }
    return p;
}

Palette paletteOf(const OwnGreys& greys) {
    Palette p{};
    for (int l = 0; l < kLevels; ++l) {
        const int g = greys[static_cast<std::size_t>(l)];
        p[static_cast<std::size_t>(l)] = colourOf(g, g, g);
    }
    return p;
}

Palette paletteFor(int selection, const OwnColours& own, const OwnGreys& ownGreys) {
    switch (selection) {
        case 2:
            return paletteOf(defaultGreys());
        case 3:
            return paletteOf(own);
        case 4:
            return paletteOf(ownGreys);
        default:
            return paletteOf(defaultColours());
    }
}

int quantityOf(int valueIndex) {
    return std::clamp(valueIndex - 6, 1, kQuantities);
}

const QuantityLimits& quantityLimits(int quantity) {
    static const QuantityLimits limits[kQuantities] = {
        {-15000, 15000, 2000}, {-1500, 1500, 200}, {0, 10000, 1000}};
    return limits[std::clamp(quantity, 1, kQuantities) - 1];
}

// Sets the extremes half a step inside the end levels. Values from 18 to 27 give s = 900 / 9 = 100
// and start = 1800 + 50 = 1850, so level 1 ends at 18.5 and level 10 begins above 26.5.
ValueScale defaultScale(int quantity, double smallest, double largest) {
    const QuantityLimits& q = quantityLimits(quantity);
    const long long s = std::max(
        1LL, static_cast<long long>(std::clamp((largest - smallest) * 100.0 / 9.0, -1e15, 1e15)));
    const long long start = std::max<long long>(
        q.lowest, static_cast<long long>(
                      std::clamp(smallest * 100.0 + static_cast<double>(s) / 2.0, -1e15, 1e15)));
    ValueScale scale;
    scale.min = static_cast<int>(std::min<long long>(q.highest - 9 * s, start));
    scale.step = static_cast<int>(std::min<long long>(s, q.largestStep));
    return scale;
}

int ambiqLevel(double v, const ValueScale& scale) {
    const long long step = std::max(1, scale.step);
    // With min 1850 and step 100, 18.5 gives 99 / 100 + 1 = 1 and 18.51 gives 100 / 100 + 1 = 2.
    const long long level = (nearestWhole(v * 100.0) - (scale.min - step + 1)) / step + 1;
    return static_cast<int>(std::clamp<long long>(level, 1, kLevels));
}

LuxLimits luxLimits(int valueScale, double top, const OwnLuxScale& own) {
    LuxLimits limits{};
    double sum = 0.0;
    auto store = [&](std::size_t k) {
        // Rounds a copy and leaves sum exact, so rounding errors do not build up; a sum grown past
        // the cap stores the cap.
        limits[k] = std::min(kLuxLimitCap, std::max(0LL, nearestWhole(sum)));
    };
    // min 100, firstStep 100 and factor 15 give 100, 200, 350, 575 and 912.5, stored as 913; the
    // next limit still builds on 912.5.
    if (valueScale == static_cast<int>(LuxScale::Own)) {
        const double a = std::max(own.min, 1), b = std::max(own.firstStep, 1),
                     f = own.factor / 10.0;
        double step = b;
        sum = a;
        store(0);
        for (std::size_t k = 1; k < limits.size(); ++k) {
            sum += step;
            step *= f;
            store(k);
        }
    } else if (valueScale == static_cast<int>(LuxScale::DefaultNonLinear)) {
        // Each limit doubles the one before: a top of 10230 gives 10, 20, 40 up to 2560.
        const double s = std::max(top / 1023.0, 1.0);
        double step = s;
        for (std::size_t k = 0; k < limits.size(); ++k) {
            sum = step;
            store(k);
            step *= 2.0;
        }
    } else {
        const double s = std::max(top / 10.0, 1.0);
        for (std::size_t k = 0; k < limits.size(); ++k) {
            sum += s;
            store(k);
        }
    }
    return limits;
}

// Counts every limit reached, so equal limits are passed together and the levels between them stay
// empty.
int lumetraLevel(double v, const LuxLimits& limits) {
    int level = 1;
    for (long long limit : limits)
        if (static_cast<double>(limit) <= v) ++level;
    return level;
}

}  // namespace comfortmap
