// Colour levels of the maps: the default scales of Ambiq worked by hand from
// the result ranges, the level of a value on a scale, Lumetra's limits and
// levels, and the palettes.
#include "post/comfortmap/maps/colour_scales.h"

#include <gtest/gtest.h>

using namespace comfortmap;

TEST(AmbiqScales, DefaultScaleFromTheRangeOfTheField) {
    struct Case {
        const char* what;
        int quantity;
        double smallest, largest;
        int min, step;
    } cases[] = {
        // s = trunc(2.75 * 100 / 9) = 30; start = trunc(2050 + 15) = 2065.
        {"operative temperature 20.5 to 23.25", 1, 20.5, 23.25, 2065, 30},
        // Equal values: the step is 1 and the start the value itself.
        {"all values equal", 1, 22.0, 22.0, 2200, 1},
        // 200 K: s = 2222 is cut to the largest step 2000; the start
        // trunc(-10000 + 1111) lies below 15000 - 9 * 2222.
        {"a range wider than 180 K", 1, -100.0, 100.0, -8889, 2000},
        // -2000 + 5.5 lies below the lowest PMV value -1500.
        {"PMV -20 to -19", 2, -20.0, -19.0, -1500, 11},
        // s = 444: 1500 - 9 * 444 = -2496 lies below the raised start.
        {"PMV -20 to +20", 2, -20.0, 20.0, -2496, 200},
        {"PPD 5 to 95", 3, 5.0, 95.0, 500 + 500, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ValueScale s = defaultScale(c.quantity, c.smallest, c.largest);
        EXPECT_EQ(s.min, c.min);
        EXPECT_EQ(s.step, c.step);
    }
}

TEST(AmbiqScales, AValueOnABoundaryBelongsToTheLowerLevel) {
    const ValueScale s{2000, 50};  // 20.00 degC in steps of 0.50
    struct Case {
        double v;
        int level;
    } cases[] = {
        {-300.0, 1}, {19.0, 1}, {20.0, 1}, {20.004, 1}, {20.006, 2}, {20.5, 2},
        {20.51, 3},  {23.5, 8}, {24.0, 9}, {24.01, 10}, {99.0, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(ambiqLevel(c.v, s), c.level) << c.v;
    // A step of 0 (own scales never set) counts as 1.
    EXPECT_EQ(ambiqLevel(20.02, ValueScale{2000, 0}), 3);
    EXPECT_EQ(quantityOf(7), 1);
    EXPECT_EQ(quantityOf(3), 1);
    EXPECT_EQ(quantityOf(8), 2);
    EXPECT_EQ(quantityOf(9), 3);
}

TEST(LumetraScales, LimitsOfTheThreeScalesAndTheLevelOfAValue) {
    struct Case {
        const char* what;
        int scale;
        double top;
        OwnLuxScale own;
        LuxLimits limits;
    } cases[] = {
        {"linear: tenths of the top",
         1,
         5000.0,
         {},
         {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500}},
        {"linear: never less than 1 lux apart", 1, 3.0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"non-linear: doubling from top / 1023",
         2,
         10230.0,
         {},
         {10, 20, 40, 80, 160, 320, 640, 1280, 2560}},
        {"own: minimum, first step, steps growing by the factor",
         3,
         0.0,
         {100, 50, 20},
         {100, 150, 250, 450, 850, 1650, 3250, 6450, 12850}},
        {"own: a minimum of 0 counts as 1",
         3,
         0.0,
         {0, 100, 10},
         {1, 101, 201, 301, 401, 501, 601, 701, 801}},
        // 897 * (8^8 - 1) / 7 + 200000 passes 32 bits at the ninth limit.
        {"own: the ninth limit is capped",
         3,
         0.0,
         {200000, 897, 80},
         {200000, 200897, 208073, 265481, 724745, 4398857, 33791753, 268934921, kLuxLimitCap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(luxLimits(c.scale, c.top, c.own), c.limits);
    }
    const LuxLimits l = luxLimits(1, 5000.0, {});
    EXPECT_EQ(lumetraLevel(0.0, l), 1);
    EXPECT_EQ(lumetraLevel(499.9, l), 1);
    EXPECT_EQ(lumetraLevel(500.0, l), 2);  // on a limit: the upper level
    EXPECT_EQ(lumetraLevel(4500.0, l), 10);
    EXPECT_EQ(lumetraLevel(1e12, l), 10);
}

TEST(Palettes, TheFourColourSets) {
    const Palette colour = paletteFor(1, {}, {});
    EXPECT_EQ(colour[0], colourOf(0, 0, 127));
    EXPECT_EQ(colour[9], colourOf(255, 255, 63));
    const Palette grey = paletteFor(2, {}, {});
    EXPECT_EQ(grey[0], 75u * 65793u);
    EXPECT_EQ(grey[9], 255u * 65793u);
    OwnColours own{};
    own[4] = {1, 2, 3};
    OwnGreys greys{};
    greys[2] = 7;
    EXPECT_EQ(paletteFor(3, own, greys)[4], 1u + 256u * 2u + 65536u * 3u);
    EXPECT_EQ(paletteFor(4, own, greys)[2], 7u * 65793u);
    EXPECT_EQ(paletteFor(0, own, greys), colour);  // anything else: the default colours
}
