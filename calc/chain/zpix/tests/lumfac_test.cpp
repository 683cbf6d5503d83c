// Interior radiation factors against closed-form exchange results.
#include "calc/chain/zpix/lumfac.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kSigma = 1.714e-9;  // Btu/(h ft2 R4)

zpix::ZoneOptics zone(int n) {
    zpix::ZoneOptics z;
    z.n = n;
    z.area.assign(n, 1.0);
    z.sabs.assign(n, 0.0);
    z.strans.assign(n, 0.0);
    z.semis.assign(n, 0.0);
    z.slwtr.assign(n, 0.0);
    z.F = zc::Matrix(n);
    return z;
}

// Long-wave exchange coefficient of the pair (l, p) as the thermal program
// receives it: sigma * e_l * A_l * e_p * T(l, p).
double radf2(const zpix::ZoneOptics& z, const zpix::ZoneTensors& t, int l, int p) {
    return kSigma * z.semis[l] * z.area[l] * z.semis[p] * t.T(l, p);
}

struct PlateCase {
    double e1, e2;
};

class ParallelPlates : public testing::TestWithParam<PlateCase> {};

TEST_P(ParallelPlates, NetExchangeMatchesGreyPlateFormula) {
    const auto [e1, e2] = GetParam();
    auto z = zone(2);
    const double A = 250.0;
    z.area = {A, A};
    z.F = zc::Matrix(2, 2, {0, 1, 1, 0});  // each plate sees only the other
    z.semis = {e1, e2};
    z.sabs = {e1, e2};
    zpix::ZoneTensors t;
    ASSERT_TRUE(zpix::computeTensors(z, t));
    const double expected = kSigma * A / (1 / e1 + 1 / e2 - 1);
    EXPECT_NEAR(radf2(z, t, 0, 1), expected, 0.01 * expected);
    EXPECT_EQ(zpix::failedEnergyColumn(z, t), 0);
}

INSTANTIATE_TEST_SUITE_P(Emittances, ParallelPlates,
                         testing::Values(PlateCase{0.9, 0.9}, PlateCase{0.84, 0.1},
                                         PlateCase{0.05, 0.05}, PlateCase{1.0, 0.5}));

// A closed box of a floor, a ceiling and four walls whose factors follow the
// area-weighted rule F(j,k) = A_j / total (closure and reciprocity hold).
zpix::ZoneOptics areaWeighted(const std::vector<double>& areas) {
    auto z = zone(static_cast<int>(areas.size()));
    z.area = areas;
    double total = 0;
    for (double a : areas) total += a;
    for (int j = 0; j < z.n; ++j)
        for (int k = 0; k < z.n; ++k) z.F(j, k) = areas[j] / total;
    return z;
}

TEST(BlackEnclosure, LongWaveFactorIsSigmaAreaViewFactor) {
    auto z = areaWeighted({100, 100, 80, 80, 60, 60});
    z.semis.assign(6, 1.0);
    z.sabs.assign(6, 1.0);
    zpix::ZoneTensors t;
    ASSERT_TRUE(zpix::computeTensors(z, t));
    for (int l = 0; l < 6; ++l)
        for (int p = 0; p < 6; ++p) {
            // F(p,l) is the share of what leaves l that reaches p.
            const double expected = kSigma * z.area[l] * z.F(p, l);
            EXPECT_NEAR(radf2(z, t, l, p), expected, 1e-12 * kSigma * 100) << l << "," << p;
        }
    EXPECT_EQ(zpix::failedEnergyColumn(z, t), 0);
}

TEST(EnergyCheck, ZoneOfTwentySevenMixedSurfacesBalances) {
    std::vector<double> areas;
    for (int i = 0; i < 27; ++i) areas.push_back(5.0 + 3.0 * (i % 7));
    auto z = areaWeighted(areas);
    for (int i = 0; i < 27; ++i) {
        const bool glazed = i % 5 == 0;
        z.semis[i] = glazed ? 0.84 : 0.9 - 0.02 * (i % 4);
        z.sabs[i] = glazed ? 0.08 : 0.3 + 0.05 * (i % 6);
        z.strans[i] = glazed ? 0.7 : 0.0;
        z.slwtr[i] = (i == 13) ? 1.0 - z.semis[i] : 0.0;  // an opening passes long-wave
    }
    zpix::ZoneTensors t;
    ASSERT_TRUE(zpix::computeTensors(z, t));
    EXPECT_EQ(zpix::failedEnergyColumn(z, t), 0);
    // Visible and infrared tensors differ only through the reflectances.
    bool differ = false;
    for (std::size_t k = 0; k < t.V.values().size(); ++k)
        differ |= std::fabs(t.V.values()[k] - t.T.values()[k]) > 1e-9;
    EXPECT_TRUE(differ);
}

TEST(EnergyCheck, ViewFactorsThatLoseRadiationFailOnTheirColumn) {
    // Black surfaces, so no reflection spreads the loss to other columns.
    auto z = areaWeighted({100, 100, 80, 80, 60, 60});
    z.semis.assign(6, 1.0);
    z.sabs.assign(6, 1.0);
    // Column 3 (radiation leaving surface 3) sums to 0.95 instead of 1.
    for (int j = 0; j < 6; ++j) z.F(j, 2) *= 0.95;
    zpix::ZoneTensors t;
    ASSERT_TRUE(zpix::computeTensors(z, t));
    EXPECT_EQ(zpix::failedEnergyColumn(z, t), 3);
}

TEST(Listing, TwentySurfacesPrintInBlocksOfNineteenAndOne) {
    const int n = 20;
    const zc::Matrix M(n, n, std::vector<double>(n * n, 0.05));
    const auto lines = zpix::matrixListing(M);
    // Each block: one head line and one line per row.
    ASSERT_EQ(lines.size(), 2u * (1 + n));
    // Head: 5 blanks and the column numbers in fields of 6.
    EXPECT_EQ(lines[0].substr(0, 17), "          1     2");
    EXPECT_EQ(lines[0].size(), 5u + 19 * 6);
    // Row line: 2 blanks, the row number in 3, a blank, then fields of 6.
    EXPECT_EQ(lines[1].substr(0, 12), "    1   0.05");
    EXPECT_EQ(lines[1].size(), 6u + 19 * 6);
    EXPECT_EQ(lines[n + 1], "         20");
    EXPECT_EQ(lines[n + 2].size(), 6u + 6);
}

}  // namespace
