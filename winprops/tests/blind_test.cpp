// The slat cavity and the venetian-blind tables against closed forms and
// worked examples.
#include "winprops/blind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zomar1 {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// The worked example of a crowned blind: W 25, S 20, 30 degrees, crown 2.
BlindData exampleBlind() {
    BlindData b;
    b.geometry = {30.0, 25.0, 20.0, 2.0};
    b.optics = {0, 0.05, 0, 0.7, 0.25, 0, 0.02, 0, 0.6, 0.38};
    b.thermal = {0, 0.1, 0.9, 0, 0.1, 0.9};
    return b;
}

TEST(SlatCavity, ViewFactorsOfTheExampleAndTheirRows) {
    const CavityMatrix F = slatViewFactors(25, 20, 30 * kDeg, 2);
    EXPECT_NEAR(F[0][kFrontOpening], 0.8107, 5e-5);
    EXPECT_NEAR(F[0][5], 0.0673, 5e-5);
    for (int i = 0; i < kCavitySurfaces; ++i) {
        double row = 0;
        for (int k = 0; k < kCavitySurfaces; ++k) {
            EXPECT_GE(F[i][k], -1e-12) << i << "," << k;
            row += F[i][k];
        }
        EXPECT_NEAR(row, 1.0, 1e-9) << "row " << i;
    }
    // The upward-bulging lower slat's upper face is convex: it sees nothing
    // of itself; the concave lower face of the upper slat sees itself.
    for (int i = 0; i < kSlatSegments; ++i)
        for (int j = 0; j < kSlatSegments; ++j) EXPECT_EQ(F[i][j], 0.0);
    EXPECT_GT(F[kSlatSegments][kSlatSegments + 2], 0.0);
    // A downward bulge turns the roles round.
    const CavityMatrix down = slatViewFactors(25, 20, 30 * kDeg, -2);
    for (int i = kSlatSegments; i < 2 * kSlatSegments; ++i)
        for (int j = kSlatSegments; j < 2 * kSlatSegments; ++j) EXPECT_EQ(down[i][j], 0.0);
}

TEST(SlatCavity, AbsorptionFactorsOfTheExampleAndOfBlackSlats) {
    const CavityMatrix G = TRANSFACT(25, 20, 30 * kDeg, 2, 0.7, 0.6, 0.05, 0.02);
    EXPECT_NEAR(G[kFrontOpening][kBackOpening], 0.4212, 5e-5);
    EXPECT_NEAR(G[kFrontOpening][kFrontOpening], 0.2891, 5e-5);
    for (int i = 0; i < kCavitySurfaces; ++i) {
        double row = 0;
        for (int k = 0; k < kCavitySurfaces; ++k) row += G[i][k];
        EXPECT_NEAR(row, 1.0, 1e-9) << "row " << i;
    }
    // Black flat slats at 0 degrees: the openings see each other by crossed
    // strings, (sqrt(W^2 + S^2) - W) / S, and G is F.
    const CavityMatrix black = TRANSFACT(25, 20, 0.0, 0.0, 0, 0, 0, 0);
    EXPECT_NEAR(black[kFrontOpening][kBackOpening], (std::sqrt(25.0 * 25 + 20 * 20) - 25) / 20,
                1e-12);
    EXPECT_NEAR(black[kFrontOpening][kBackOpening], 0.3508, 5e-5);
    const CavityMatrix F = slatViewFactors(25, 20, 0.0, 0.0);
    for (int i = 0; i < kCavitySurfaces; ++i)
        for (int k = 0; k < kCavitySurfaces; ++k) EXPECT_NEAR(black[i][k], F[i][k], 1e-12);
}

TEST(BlindTables, WorkedExample) {
    const BlindTables t = BLIND_PROP(exampleBlind());
    const struct {
        int side, k;
        std::array<double, 5> entry;
    } cases[] = {
        {0, 0, {0.3750, 0.1330, 0, 0.2338, 0.2582}},
        {0, 5, {0, 0.1900, 0, 0.4029, 0.4071}},
        {0, -6, {1, 0, 0, 0, 0}},  // along the slats
        {1, 6, {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        for (int v = 0; v < 5; ++v)
            EXPECT_NEAR(t.at(c.side, c.k)[static_cast<std::size_t>(v)],
                        c.entry[static_cast<std::size_t>(v)], 5e-5)
                << "side " << c.side << " k " << c.k << " value " << v;
    const std::array<double, 6> diffuse = {0.4212, 0.2891, 0.2897, 0.4135, 0.2405, 0.3461};
    const std::array<double, 6> longwave = {0.3000, 0.0356, 0.6645, 0.3000, 0.0295, 0.6706};
    // Four decimals, the absorptances and emittances formed from the rounded
    // transmittances and reflectances.
    for (int v = 0; v < 6; ++v) {
        EXPECT_NEAR(t.diffuse[static_cast<std::size_t>(v)], diffuse[static_cast<std::size_t>(v)],
                    1.2e-4)
            << v;
        EXPECT_NEAR(t.longwave[static_cast<std::size_t>(v)], longwave[static_cast<std::size_t>(v)],
                    1.2e-4)
            << v;
    }
    // Every entry sums to 1; the entries at +-90 degrees stay 0.
    for (int side = 0; side < 2; ++side) {
        for (int k = -17; k <= 17; ++k) {
            double sum = 0;
            for (double v : t.at(side, k)) sum += v;
            EXPECT_NEAR(sum, 1.0, 1e-9) << side << " " << k;
        }
        for (double v : t.at(side, 18)) EXPECT_EQ(v, 0.0);
        for (double v : t.at(side, -18)) EXPECT_EQ(v, 0.0);
    }
}

// Specular slats: the beam tree follows mirror reflections and stays
// balanced at every profile angle.
TEST(BlindTables, SpecularSlatsStayBalanced) {
    BlindData b = exampleBlind();
    b.optics = {0.05, 0, 0.6, 0.1, 0.25, 0.02, 0, 0.5, 0.1, 0.38};
    const BlindTables t = BLIND_PROP(b);
    for (int side = 0; side < 2; ++side)
        for (int k = -17; k <= 17; ++k) {
            double sum = 0;
            for (double v : t.at(side, k)) {
                EXPECT_GE(v, -1e-12) << side << " " << k;
                sum += v;
            }
            EXPECT_NEAR(sum, 1.0, 1e-9) << side << " " << k;
        }
}

// Closed slats (vertical, wider than their spacing) let no beam through at
// any profile angle.
TEST(BlindTables, ClosedSlatsLetNoBeamThrough) {
    BlindData b = exampleBlind();
    b.geometry = {90.0, 25.0, 20.0, 0.0};
    const BlindTables t = BLIND_PROP(b);
    for (int side = 0; side < 2; ++side)
        for (int k = -17; k <= 17; ++k) EXPECT_EQ(t.at(side, k)[0], 0.0) << side << " " << k;
}

}  // namespace
}  // namespace zomar1
