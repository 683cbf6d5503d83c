#include "calc/common/walls/wallresp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <set>
#include <tuple>

#include "calc/common/walls/tests/layered_reference.h"

namespace {

using namespace zc::walls;
namespace ref = layered_reference;

// A material as dat2.dat describes it (SI).
Material mat(const std::string& name, double k, double c, double rho) {
    Material m;
    m.name = name;
    m.k = k;
    m.c = c;
    m.rho = rho;
    return m;
}

struct Fixture {
    std::vector<Material> table = std::vector<Material>(kMaxMaterials + 1);
    Fixture() {
        table[1] = mat("CONCRETE", 1.7, 0.25, 2300);
        table[2] = mat("MIN WOOL", 0.04, 0.24, 50);
        table[3] = mat("BRICK", 0.6, 0.23, 1500);
        table[4] = mat("WOOD", 0.14, 0.65, 500);
        table[5] = mat("GYPSUM", 0.22, 0.30, 900);
        table[8] = mat("HEAVY", 2.5, 0.28, 2800);
    }
    WallType wall(const std::vector<std::pair<double, int>>& cmLayers,
                  std::vector<std::string>* out = nullptr) {
        std::vector<LayerInput> in;
        for (auto [cm, m] : cmLayers) in.push_back({cm * kCmToFt, m});
        std::vector<std::string> listing;
        WallType w = computeWallType(1, in, table, listing);
        if (out) *out = listing;
        return w;
    }
};

// English-unit properties computed here from the SI values, independently of
// the layer code.
double kEng(const Material& m) {
    return m.k / 1.731;
}
double rhoCEng(const Material& m) {
    return (m.rho / 16.018) * (m.c / 1.167);
}
double ft(double cm) {
    return cm * 0.393696 / 12.0;
}

TEST(HomogeneousSlab, EffectiveGammaIsTheSlabsThermalDepth) {
    Fixture f;
    struct Case {
        int material;
        double cm;
    } cases[] = {{1, 20.0},
                 {1, 7.5},
                 {3, 10.0},
                 {3, 36.0},
                 {4, 5.0},
                 {5, 1.3},
                 {8, 40.0},
                 // The editor's thickest layer: concrete of a gamma near 630,
                 // wood of one near 1740, whose attenuation no real number holds.
                 {1, 9999.9},
                 {4, 9999.9}};
    for (const auto& c : cases) {
        const Material& m = f.table[static_cast<std::size_t>(c.material)];
        const double expected = ft(c.cm) * 0.361801 * std::sqrt(rhoCEng(m) / kEng(m));
        // As one layer (computed as two halves) and as three unequal layers of the same material.
        WallType one = f.wall({{c.cm, c.material}});
        WallType three =
            f.wall({{0.2 * c.cm, c.material}, {0.5 * c.cm, c.material}, {0.3 * c.cm, c.material}});
        EXPECT_NEAR(one.gamma, expected, 1e-4) << m.name << " " << c.cm;
        EXPECT_NEAR(three.gamma, expected, 1e-4) << m.name << " " << c.cm;
        EXPECT_EQ(one.layerCount, 1);
        ASSERT_EQ(one.layers.size(), 2u);
        EXPECT_DOUBLE_EQ(one.layers[0].L, ft(c.cm) / 2);
    }
}

TEST(HomogeneousSlab, PeriodicResponseMatchesTheHomogeneousFormula) {
    // With the slab's own thermal depth, the homogeneous-wall attenuation equals
    // the transfer-matrix one.
    Fixture f;
    for (double cm : {5.0, 20.0, 45.0}) {
        WallType w = f.wall({{cm, 1}});
        const double g = w.layers[0].gamma * 2;
        const double q = w.periodic.v / (1 - w.periodic.v);
        EXPECT_NEAR(GGAMA(q, g).attenuation, w.periodic.attenuation, 1e-9) << cm;
        EXPECT_LT(w.periodic.attenuation, 1.0);
        EXPECT_GT(w.periodic.timeLag, 0.0);
    }
}

TEST(UValue, IsOneOverTheSumOfLayerResistances) {
    Fixture f;
    const double airCm = 4.0;
    const double airL = ft(airCm);
    // The air space's resistance from its gap conductance, gap in inches.
    const double airR = 1.0 / (0.009579 * std::pow(12 * airL, -2.459) + 1.228);
    struct Case {
        std::vector<std::pair<double, int>> layers;
    } cases[] = {
        {{{20.0, 1}}},
        {{{11.0, 3}, {10.0, 2}, {1.3, 5}}},
        {{{11.0, 3}, {airCm, 7}, {10.0, 3}}},
        {{{2.2, 4}, {15.0, 2}, {20.0, 1}, {1.3, 5}}},
    };
    for (const auto& c : cases) {
        double R = 0;
        for (auto [cm, m] : c.layers)
            R += m == 7 ? airR : ft(cm) / kEng(f.table[static_cast<std::size_t>(m)]);
        WallType w = f.wall(c.layers);
        EXPECT_NEAR(w.U, 1.0 / R, 1e-12 / R);
        EXPECT_NEAR(w.periodic.v, 1.0 / (1.0 + 2.0 * R), 1e-12);
    }
}

TEST(AirSpace, HasItsBuiltInPropertiesWhateverItsDescription) {
    std::vector<std::string> listing;
    Material described = mat("GAS", 99.0, 99.0, 99.0);
    const double L = 1.0 / 12.0;  // one inch
    Layer l = MTBANK(2, L, kAirSpace, described, listing);
    EXPECT_NEAR(l.k, (0.009579 + 1.228) * L, 1e-12);
    EXPECT_DOUBLE_EQ(l.rho, 0.075);
    EXPECT_DOUBLE_EQ(l.c, 0.24);
    EXPECT_NEAR(l.gamma, L * 0.361801 * std::sqrt(0.075 * 0.24 / l.k), 1e-12);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0],
              " LAYER  2 IS   2.540 CENT. OF  AIR SPACE AT 70F    ");  // 1/12 ft x 30.48037
}

TEST(Search, FindsTheGammaOfATargetAttenuation) {
    for (double q : {0.2, 0.8, 3.0}) {
        for (double g : {0.15, 0.5, 1.0, 2.5, 3.2, 6.7}) {
            const double A = GGAMA(q, g).attenuation;
            // 15 halvings leave at most 0.5^15 between the result and the gamma.
            EXPECT_NEAR(SEARCH(std::log(A), q), g, std::ldexp(1.0, -15)) << q << " " << g;
        }
    }
}

// Beyond the 64 coarse steps the search finds the step among the same
// whole steps: a homogeneous wall's depth comes back to within the halvings
// (or, deeper, within what a double holds of the depth), up to the deepest
// depth it covers; a target no depth reaches ends the search with a
// ResponseError instead of a search without end.
TEST(Search, FindsDeepGammasAndEndsBeyondTheDeepestItCovers) {
    for (double q : {0.2, 3.0, 1e-30}) {
        for (double g : {64.5, 100.25, 1e4, 1e8, 3e13, 2e15}) {
            const double logA = GGAMA(q, g).logAttenuation;
            const double tolerance = std::ldexp(1.0, -15) + 4.0 * g * 0x1p-52;
            EXPECT_NEAR(SEARCH(logA, q), g, tolerance) << q << " " << g;
        }
        for (double logA : {-1e16, -1e300, -std::numeric_limits<double>::infinity()})
            EXPECT_THROW(SEARCH(logA, q), ResponseError) << q << " " << logA;
    }
}

// The reference slabs of a wall given as (cm, material) pairs of the fixture.
std::vector<ref::Slab> slabs(const Fixture& f,
                             const std::vector<std::pair<double, int>>& cmLayers) {
    std::vector<ref::Slab> out;
    for (auto [cm, m] : cmLayers) {
        const Material& mt = f.table[static_cast<std::size_t>(m)];
        out.push_back(m == kAirSpace ? ref::airSpace(cm) : ref::fromSI(cm, mt.k, mt.c, mt.rho));
    }
    return out;
}

TEST(SurfaceResponse, LayeredWallMatchesTheLayersTransferMatrices) {
    Fixture f;
    const std::vector<std::vector<std::pair<double, int>>> walls{
        {{20.0, 1}},                        // one layer, computed as two halves
        {{11.0, 3}, {10.0, 2}, {15.0, 1}},  // brick, wool, concrete
        {{11.0, 3}, {4.0, 7}, {10.0, 3}},   // cavity wall with its air space
        {{0.9, 4}, {6.6, 2}, {1.2, 5}},     // timber, wool, gypsum: a light wall
        {{40.0, 8}, {5.0, 2}, {1.3, 5}},
    };
    for (const auto& layers : walls) {
        const WallType w = f.wall(layers);
        const ref::Response exact = ref::exact(slabs(f, layers));
        const SurfaceResponse& s = w.periodic.surfaces;
        // The program's 24-hour frequency (from 0.361801) and 2 pi / 24 agree to 2e-6.
        EXPECT_LT(ref::deviation(s.innerAdmittance, exact.inner), 1e-5) << layers.size();
        EXPECT_LT(ref::deviation(s.outerAdmittance, exact.outer), 1e-5) << layers.size();
        EXPECT_LT(ref::deviation(s.transmittance, exact.transmittance), 1e-5) << layers.size();
    }
}

TEST(SurfaceResponse, OneNodeChainHasItsClosedForm) {
    // One node C between conductances h1 (outside) and h2 (inside): with the
    // outer surface held, the inner surface sees h2 in series with h1 || j w C;
    // the heat reaching a held inner surface is h1 h2 / (h1 + h2 + j w C).
    struct Case {
        double h1, h2, C;
    } cases[] = {{1.2, 0.8, 6.0}, {5.0, 5.0, 2.0}, {0.3, 2.0, 40.0}, {0.1, 0.1, 1e-9}};
    for (const auto& c : cases) {
        NodeChain chain;
        chain.wa1 = {c.h1, c.h2};
        chain.wa2 = {c.C};
        const SurfaceResponse s = chainResponse(chain);
        const std::complex<double> y(0.0, ref::kOmega * c.C);
        const std::complex<double> sum = c.h1 + c.h2 + y;
        EXPECT_LT(ref::deviation(s.innerAdmittance, c.h2 * (c.h1 + y) / sum), 1e-5) << c.C;
        EXPECT_LT(ref::deviation(s.outerAdmittance, c.h1 * (c.h2 + y) / sum), 1e-5) << c.C;
        EXPECT_LT(ref::deviation(s.transmittance, c.h1 * c.h2 / sum), 1e-5) << c.C;
    }
}

// The figure of each " WITH n NODES THE ERROR IS" line.
std::vector<double> listedErrors(const std::vector<std::string>& listing) {
    std::vector<double> out;
    for (const auto& l : listing)
        if (l.rfind("  WITH", 0) == 0) out.push_back(std::stod(l.substr(l.find("IS") + 2)));
    return out;
}

TEST(Nodes, CountIsTheFirstWhoseModelFollowsTheLayeredWallWithinTenPercent) {
    Fixture f;
    const std::vector<std::vector<std::pair<double, int>>> walls{
        {{20.0, 1}},
        {{7.5, 1}},
        {{36.0, 3}},
        {{2.5, 4}},
        {{0.9, 4}, {6.6, 2}, {1.2, 5}},  // the mass of the gypsum behind the wool with one node
        {{11.0, 3}, {10.0, 2}, {15.0, 1}},
        {{11.0, 3}, {4.0, 7}, {10.0, 3}},
        {{15.0, 2},
         {10.0, 1},
         {1.5, 4}},  // wool outside concrete, 37 % at 8 nodes in equal thermal depths
        {{12.0, 3}, {2.5, 7}, {17.0, 2}, {1.3, 5}},  // brick, air, wool, gypsum
    };
    for (const auto& layers : walls) {
        std::vector<std::string> listing;
        const WallType w = f.wall(layers, &listing);
        ASSERT_GT(w.order, 0);
        const ref::Response exact = ref::exact(slabs(f, layers));
        // Every listed figure is the error of that node count's model against
        // the layered wall, computed here from its chain.
        const std::vector<double> listed = listedErrors(listing);
        ASSERT_EQ(listed.size(), static_cast<std::size_t>(w.order)) << layers.size();
        for (int n = 1; n <= w.order; ++n) {
            std::vector<std::string> scratch;
            const NodeChain chain = EFFEC(1, w.layers, TAMKJ(w.layers, n, scratch), n, scratch);
            const double e = ref::percentError(ref::nodeChain(chain.wa1, chain.wa2), exact);
            EXPECT_NEAR(listed[static_cast<std::size_t>(n - 1)], e, 1e-3 + 1e-4 * e) << "N " << n;
            if (n < w.order) {
                EXPECT_GT(e, 10.0) << "N " << n;
            }
        }
        // Every wall here reaches 10 % within 8 nodes.
        EXPECT_LE(listed.back(), 10.0) << layers.size();
        EXPECT_LE(w.order, 8);
        // The wall's own model is the chosen count's.
        EXPECT_LT(std::abs(ref::percentError(ref::nodeChain(w.chain.wa1, w.chain.wa2), exact) -
                           listed.back()),
                  1e-3 + 1e-4 * listed.back());
        char needs[80];
        std::snprintf(needs, sizeof needs, " NEEDS%3d NODES TO HAVE AN ERROR OF%10.3f PERCENT",
                      w.order, listed.back());
        EXPECT_NE(std::find(listing.begin(), listing.end(), needs), listing.end()) << needs;
    }
    // A very heavy wall gets 8 nodes, although they leave more than 10 %.
    std::vector<std::string> listing;
    EXPECT_EQ(f.wall({{60.0, 8}, {60.0, 8}}, &listing).order, 8);
    EXPECT_GT(listedErrors(listing).back(), 10.0);
}

// A wall that passes next to nothing of the swing: where the whole error
// of a node count's model would not fit its field (the model then passes
// ten thousand times more than the wall does), the listing gives the error
// of the two admittances, computed here from the chain against the
// layered wall (a semi-infinite solid at each surface for 100 m of wood),
// and says so; a figure that fits keeps its plain line.
TEST(Nodes, AWallThatPassesNextToNothingListsTheErrorOfItsAdmittances) {
    Fixture f;
    const double omega = 2.0 * std::acos(-1.0) / 24.0;
    const Material& wood = f.table[4];
    const ref::cd semiInfinite =
        std::polar(std::sqrt(omega * kEng(wood) * rhoCEng(wood)), std::acos(-1.0) / 4.0);
    struct Case {
        double cm;
        int admittanceLines;  // of the 8, the first ones
    } cases[] = {{150.0, 3}, {300.0, 8}, {9999.9, 8}};
    const std::string because = " IN THE ADMITTANCES: THE WALL PASSES NEXT TO NOTHING";
    for (const Case& c : cases) {
        std::vector<std::string> listing;
        const WallType w = f.wall({{c.cm, 4}}, &listing);
        ASSERT_EQ(w.order, 8) << c.cm;
        const ref::Response exact = c.cm < 1000.0 ? ref::exact(slabs(f, {{c.cm, 4}}))
                                                  : ref::Response{semiInfinite, semiInfinite, 0.0};
        std::vector<std::string> lines;
        for (const auto& l : listing) {
            if (l.rfind("  WITH", 0) != 0 && l.rfind(" NEEDS", 0) != 0) continue;
            EXPECT_EQ(l.find_first_of("*"), std::string::npos) << c.cm << ": " << l;
            EXPECT_EQ(l.find("Inf"), std::string::npos) << c.cm << ": " << l;
            if (l.rfind("  WITH", 0) == 0) lines.push_back(l);
        }
        ASSERT_EQ(lines.size(), 8u) << c.cm;
        const std::vector<double> listed = listedErrors(listing);
        for (int n = 1; n <= 8; ++n) {
            std::vector<std::string> scratch;
            const NodeChain chain = EFFEC(1, w.layers, TAMKJ(w.layers, n, scratch), n, scratch);
            const ref::Response model = ref::nodeChain(chain.wa1, chain.wa2);
            const std::string& line = lines[static_cast<std::size_t>(n - 1)];
            const double shown = listed[static_cast<std::size_t>(n - 1)];
            if (n <= c.admittanceLines) {
                const double e = 100.0 * std::max(ref::deviation(model.inner, exact.inner),
                                                  ref::deviation(model.outer, exact.outer));
                EXPECT_NEAR(shown, e, 1e-3 + 1e-4 * e) << c.cm << " N " << n;
                EXPECT_EQ(line.substr(37), because) << c.cm << " N " << n;
            } else {
                const double e = ref::percentError(model, exact);
                EXPECT_NEAR(shown, e, 1e-3 + 1e-4 * e) << c.cm << " N " << n;
                EXPECT_EQ(line.size(), 37u) << c.cm << " N " << n;
            }
        }
        char needs[96];
        std::snprintf(needs, sizeof needs, " NEEDS  8 NODES TO HAVE AN ERROR OF%10.3f PERCENT%s",
                      listed.back(), c.admittanceLines == 8 ? " IN THE ADMITTANCES" : "");
        EXPECT_NE(std::find(listing.begin(), listing.end(), needs), listing.end()) << needs;
    }
}

// The depths (sums of gammas) at which the material changes, and the runs
// of one material between them, worked out from the layers.
struct Runs {
    std::vector<double> interfaces, depths;
};
Runs runsOf(const std::vector<Layer>& layers) {
    Runs r;
    double at = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const bool same = i > 0 && layers[i].k == layers[i - 1].k &&
                          layers[i].rho == layers[i - 1].rho && layers[i].c == layers[i - 1].c;
        if (i > 0 && !same) r.interfaces.push_back(at);
        if (same)
            r.depths.back() += layers[i].gamma;
        else
            r.depths.push_back(layers[i].gamma);
        at += layers[i].gamma;
    }
    return r;
}

// The smallest largest part that any share of EXTRA nodes over the runs
// can give, a run of k nodes inside having k + 1 parts, less half of one at
// each surface it touches: by trying every share.
double bestLargestPart(const std::vector<double>& depths, int extra) {
    const std::size_t n = depths.size();
    std::vector<int> k(n, 0);
    double best = 1e300;
    std::function<void(std::size_t, int)> share = [&](std::size_t r, int left) {
        if (r + 1 == n) {
            k[r] = left;
            double largest = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double parts = k[i] + 1.0 - (i == 0 ? 0.5 : 0.0) - (i + 1 == n ? 0.5 : 0.0);
                largest = std::max(largest, depths[i] / parts);
            }
            best = std::min(best, largest);
            return;
        }
        for (int m = 0; m <= left; ++m) {
            k[r] = m;
            share(r + 1, left - m);
        }
    };
    share(0, extra);
    return best;
}

TEST(Division, NodesLieOnTheInterfacesAndShareTheRunsEvenly) {
    Fixture f;
    const std::vector<std::vector<std::pair<double, int>>> walls{
        {{20.0, 1}},                                 // one material: equal depths
        {{6.0, 1}, {14.0, 1}},                       // two layers of one material are one run
        {{11.0, 3}, {10.0, 2}, {15.0, 1}},           // brick, wool, concrete
        {{12.0, 3}, {2.5, 7}, {17.0, 2}, {1.3, 5}},  // brick, air, wool, gypsum
        {{15.0, 2}, {10.0, 1}, {1.5, 4}},
    };
    for (const auto& cm : walls) {
        const WallType w = f.wall(cm);
        const Runs runs = runsOf(w.layers);
        const int interfaces = static_cast<int>(runs.interfaces.size());
        double G = 0;
        for (const auto& l : w.layers) G += l.gamma;
        for (int n = 1; n <= kMaxNodes; ++n) {
            const std::vector<double> b = segmentBorders(w.layers, n);
            ASSERT_EQ(b.size(), static_cast<std::size_t>(n + 2));
            EXPECT_EQ(b.front(), 0.0);
            EXPECT_NEAR(b.back(), G, 1e-12);
            for (int j = 1; j <= n + 1; ++j)
                EXPECT_GT(b[j], b[j - 1]) << cm.size() << " layers, N " << n;
            auto isBorder = [&](double x) {
                return std::any_of(b.begin(), b.end(),
                                   [&](double y) { return std::abs(x - y) < 1e-12; });
            };
            auto isInterface = [&](double x) {
                return std::any_of(runs.interfaces.begin(), runs.interfaces.end(),
                                   [&](double y) { return std::abs(x - y) < 1e-12; });
            };
            if (n < interfaces) {
                // Too few nodes for the interfaces: every node on one.
                for (int j = 1; j <= n; ++j)
                    EXPECT_TRUE(isInterface(b[j])) << "N " << n << " node " << j;
                continue;
            }
            for (double x : runs.interfaces)
                EXPECT_TRUE(isBorder(x)) << cm.size() << " layers, N " << n;
            // Within a run the parts are equal, half of one at a surface, and
            // no other share of the nodes leaves a smaller largest part.
            double largest = 0;
            for (int j = 0; j <= n; ++j) {
                const double part = (b[j + 1] - b[j]) * ((j == 0 || j == n) ? 2.0 : 1.0);
                largest = std::max(largest, part);
                if (j > 0 && j < n && !isInterface(b[j])) {
                    EXPECT_NEAR(part, (b[j] - b[j - 1]) * (j == 1 ? 2.0 : 1.0), 1e-12)
                        << "N " << n << " part " << j;
                }
            }
            EXPECT_NEAR(largest, bestLargestPart(runs.depths, n - interfaces), 1e-12)
                << cm.size() << " layers, N " << n;
            if (interfaces == 0) {
                for (int j = 1; j <= n; ++j) EXPECT_NEAR(b[j], (j - 0.5) * G / n, 1e-12);
            }
            // No segment holds two materials; the layers' parts add up to
            // their thicknesses.
            std::vector<std::string> listing;
            const Tam tam = TAMKJ(w.layers, n, listing);
            for (int j = 0; j <= n; ++j) {
                std::set<std::tuple<double, double, double>> materials;
                for (std::size_t i = 0; i < w.layers.size(); ++i)
                    if (tam[i][j] > 0)
                        materials.insert({w.layers[i].k, w.layers[i].c, w.layers[i].rho});
                EXPECT_EQ(materials.size(), 1u)
                    << cm.size() << " layers, N " << n << " segment " << j;
            }
            double total = 0;
            for (std::size_t i = 0; i < w.layers.size(); ++i) {
                double sum = 0;
                for (double t : tam[i]) sum += t;
                EXPECT_NEAR(sum, w.layers[i].L, 1e-12) << "layer " << i;
                total += sum;
            }
            char closing[64];
            std::snprintf(closing, sizeof closing,
                          " THIS WALL HAS A TOTAL  THICKNESS OF%6.2f CENT.", total * 30.48037);
            EXPECT_EQ(listing.back(), closing);
        }
    }
}

TEST(Division, ALayerEndOnASegmentBorderLeavesNoSliver) {
    Fixture f;
    // Two layers of equal thermal depth and one node: the segments are
    // [0, G/2] and [G/2, G], so the layer border is a segment border and each
    // layer lies wholly in one segment.
    std::vector<Layer> layers(2);
    for (auto& l : layers) {
        l.L = 0.3;
        l.k = 1.0;
        l.m = 1.0 / 3.0;
        l.gamma = 0.1;
        l.rho = 100;
        l.c = 0.2;
    }
    std::vector<std::string> listing;
    Tam tam = TAMKJ(layers, 1, listing);
    EXPECT_NEAR(tam[0][0], 0.3, 1e-12);
    EXPECT_EQ(tam[0][1], 0.0);
    EXPECT_EQ(tam[1][0], 0.0);
    EXPECT_NEAR(tam[1][1], 0.3, 1e-12);
    int parts = 0;
    for (const auto& l : listing) parts += l.rfind(" MATERIAL M=", 0) == 0;
    EXPECT_EQ(parts, 2);
}

TEST(Chain, ConductancesAndCapacitiesKeepTheWallsTotals) {
    Fixture f;
    for (const auto& layers :
         std::vector<std::vector<std::pair<double, int>>>{{{20.0, 1}},
                                                          {{11.0, 3}, {10.0, 2}, {15.0, 1}},
                                                          {{40.0, 8}, {5.0, 2}, {1.3, 5}},
                                                          {{9999.9, 4}, {10.0, 2}, {1.3, 5}}}) {
        WallType w = f.wall(layers);
        ASSERT_GT(w.order, 0);
        double r = 0, cap = 0, capExpected = 0;
        for (double c : w.chain.wa1) r += 1.0 / c;
        for (double c : w.chain.wa2) cap += c;
        for (const auto& l : w.layers) capExpected += l.L * l.rho * l.c;
        EXPECT_NEAR(r, 1.0 / w.U, 1e-9);
        EXPECT_NEAR(cap, capExpected, 1e-9 * capExpected);
        EXPECT_EQ(w.chain.wa1.size(), static_cast<std::size_t>(w.order + 1));
    }
}

// One step T(new) = WA3 T + WB1 (To, Ti)(new) + WB2 (To, Ti)(old).
std::vector<double> step(const StepMatrices& s, const std::vector<double>& T, double toOld,
                         double tiOld, double toNew, double tiNew) {
    const int n = s.wa3.rows();
    std::vector<double> out(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        double v = s.wb1[2 * r] * toNew + s.wb1[2 * r + 1] * tiNew + s.wb2[2 * r] * toOld +
                   s.wb2[2 * r + 1] * tiOld;
        for (int c = 0; c < n; ++c) v += s.wa3(r, c) * T[static_cast<std::size_t>(c)];
        out[static_cast<std::size_t>(r)] = v;
    }
    return out;
}

TEST(StepMatrices, EveryRowSumsToOne) {
    Fixture f;
    std::vector<std::vector<std::pair<double, int>>> walls{
        {{2.5, 5}},
        {{20.0, 1}},
        {{11.0, 3}, {10.0, 2}, {15.0, 1}},
        {{40.0, 8}, {5.0, 2}, {1.3, 5}},
        {{60.0, 8}, {60.0, 8}},
        {{11.0, 3}, {4.0, 7}, {10.0, 3}},
        {{9999.9, 1}},
        {{9999.9, 4}, {10.0, 2}, {1.3, 5}},
    };
    std::vector<int> orders;
    for (const auto& layers : walls) {
        WallType w = f.wall(layers);
        ASSERT_GT(w.order, 0);
        orders.push_back(w.order);
        const int n = w.order;
        for (int r = 0; r < n; ++r) {
            double sum = w.step.wb1[2 * r] + w.step.wb1[2 * r + 1] + w.step.wb2[2 * r] +
                         w.step.wb2[2 * r + 1];
            for (int c = 0; c < n; ++c) sum += w.step.wa3(r, c);
            EXPECT_NEAR(sum, 1.0, 1e-12) << "order " << n << " row " << r;
        }
        // A wall at one temperature stays there.
        std::vector<double> T(static_cast<std::size_t>(n), 21.0);
        for (double t : step(w.step, T, 21, 21, 21, 21)) EXPECT_NEAR(t, 21.0, 1e-10);
    }
    EXPECT_EQ(orders.front(), 1);
    EXPECT_EQ(orders[4], 8);
}

// A slab far deeper than the daily swing reaches: what passes it is below
// what a real number holds, and each surface meets a semi-infinite solid of
// its own layer, whose admittance is sqrt(omega k rho c) with a phase of 45
// degrees.
TEST(ThickSlab, EachSurfaceSeesASemiInfiniteSolidAndNothingPasses) {
    Fixture f;
    struct Case {
        std::vector<std::pair<double, int>> layers;  // cm, material
    } cases[] = {
        {{{9999.9, 1}}},                          // 100 m of concrete, gamma near 630
        {{{9999.9, 4}}},                          // of wood, near 1740
        {{{9999.9, 1}, {9999.9, 4}}},             // concrete outside, wood inside
        {{{9999.9, 4}, {10.0, 2}, {9999.9, 1}}},  // wool between them
        {{{9999.9, 2}, {2.5, 7}, {9999.9, 3}}},   // an air space between wool and brick
    };
    const double omega = 2.0 * std::acos(-1.0) / 24.0;
    for (const auto& c : cases) {
        std::vector<std::string> listing;
        const WallType w = f.wall(c.layers, &listing);
        const std::string what = std::to_string(c.layers.size()) + " layers, material " +
                                 std::to_string(c.layers.front().second);
        const auto semiInfinite = [&](int m) {
            const Material& mt = f.table[static_cast<std::size_t>(m)];
            return std::polar(std::sqrt(omega * kEng(mt) * rhoCEng(mt)), std::acos(-1.0) / 4.0);
        };
        const SurfaceResponse& s = w.periodic.surfaces;
        // The program's 24-hour frequency (from 0.361801) and 2 pi / 24 agree to 1e-5.
        EXPECT_LT(ref::deviation(s.outerAdmittance, semiInfinite(c.layers.front().second)), 1e-5)
            << what;
        EXPECT_LT(ref::deviation(s.innerAdmittance, semiInfinite(c.layers.back().second)), 1e-5)
            << what;
        EXPECT_NEAR(std::arg(s.innerAdmittance), std::acos(-1.0) / 4.0, 1e-9) << what;
        EXPECT_LT(std::abs(s.transmittance), 1e-250) << what;
        EXPECT_LT(w.periodic.attenuation, 1e-250) << what;
        EXPECT_LT(w.periodic.logAttenuation, -575.0) << what;
        EXPECT_GE(w.periodic.timeLag, 0.0) << what;
        EXPECT_LT(w.periodic.timeLag, 24.0) << what;
        // The steady state still conducts through the layers in series.
        // (The air space's resistance from its gap conductance, gap in inches.)
        double R = 0;
        for (auto [cm, m] : c.layers)
            R += m == kAirSpace ? 1.0 / (0.009579 * std::pow(12 * ft(cm), -2.459) + 1.228)
                                : ft(cm) / kEng(f.table[static_cast<std::size_t>(m)]);
        EXPECT_NEAR(w.U, 1.0 / R, 1e-12 / R) << what;
        // A very heavy wall: 8 nodes, whose chain keeps the steady conductance.
        EXPECT_EQ(w.order, kMaxNodes) << what;
        double chainR = 0;
        for (double h : w.chain.wa1) chainR += 1.0 / h;
        EXPECT_NEAR(chainR, R, 1e-9 * R) << what;
        EXPECT_NE(std::find(listing.begin(), listing.end(), "    DYNA ATTENUATION=     0.000"),
                  listing.end())
            << what;
    }
}

TEST(StepMatrices, StiffNodesKeepTheSteadyStateSum) {
    // A node with a+b far above 88 per hour (a thin, light node).
    NodeChain chain;
    chain.wa1 = {300.0, 200.0, 5.0};
    chain.wa2 = {2.0, 1.0};
    StepMatrices s = PMATRX(chain);
    for (int r = 0; r < 2; ++r) {
        double sum = s.wb1[2 * r] + s.wb1[2 * r + 1] + s.wb2[2 * r] + s.wb2[2 * r + 1] +
                     s.wa3(r, 0) + s.wa3(r, 1);
        EXPECT_NEAR(sum, 1.0, 1e-12) << r;
    }
}

TEST(StepMatrices, OneNodeWallFollowsTheFirstOrderRampResponse) {
    // C dT/dt = h1 (To - T) + h2 (Ti - T) with To = t (a ramp from 0), Ti = 0
    // and T(0) = 0: T(t) = a/s (t - (1 - exp(-s t)) / s), a = h1/C, s = (h1+h2)/C.
    struct Case {
        double h1, h2, C;
    } cases[] = {{1.2, 0.8, 6.0}, {5.0, 5.0, 2.0}, {0.3, 2.0, 40.0}};
    for (const auto& c : cases) {
        NodeChain chain;
        chain.wa1 = {c.h1, c.h2};
        chain.wa2 = {c.C};
        StepMatrices s = PMATRX(chain);
        const double a = c.h1 / c.C, sr = (c.h1 + c.h2) / c.C;
        std::vector<double> T{0.0};
        for (int hour = 1; hour <= 48; ++hour) {
            T = step(s, T, hour - 1, 0, hour, 0);
            const double exact = a / sr * (hour - (1 - std::exp(-sr * hour)) / sr);
            ASSERT_NEAR(T[0], exact, 1e-10 * (1 + exact)) << "hour " << hour;
        }
    }
    // The same for a real one-node wall, ramp on the inner side.
    Fixture f;
    WallType w = f.wall({{2.5, 5}});
    ASSERT_EQ(w.order, 1);
    const double C = w.chain.wa2[0], h1 = w.chain.wa1[0], h2 = w.chain.wa1[1];
    const double b = h2 / C, sr = (h1 + h2) / C;
    std::vector<double> T{0.0};
    for (int hour = 1; hour <= 24; ++hour) {
        T = step(w.step, T, 0, hour - 1, 0, hour);
        const double exact = b / sr * (hour - (1 - std::exp(-sr * hour)) / sr);
        ASSERT_NEAR(T[0], exact, 1e-10 * (1 + exact)) << "hour " << hour;
    }
}

TEST(WallType, LightWallIsMassless) {
    Fixture f;
    std::vector<std::string> listing;
    WallType w = f.wall({{0.5, 2}}, &listing);  // 5 mm of mineral wool
    EXPECT_LE(w.gamma, 0.1);
    EXPECT_EQ(w.order, 0);
    EXPECT_TRUE(w.chain.wa1.empty());
    ASSERT_GE(listing.size(), 3u);
    EXPECT_EQ(listing[listing.size() - 3], " THE GAMMA VALUE OF THIS WALL IS SUFFICIENTLY");
    EXPECT_EQ(listing[listing.size() - 2], " SMALL AS TO BE IGNORED");
}

TEST(WallType, ListingOfAConcreteSlab) {
    Fixture f;
    std::vector<std::string> listing;
    WallType w = f.wall({{20.0, 1}}, &listing);
    // Two half layers, then the thermal parameters.
    EXPECT_EQ(listing[0], " LAYER  1 IS  10.000 CENT. OF  CONCRETE            ");
    EXPECT_EQ(listing[1], " LAYER  2 IS  10.000 CENT. OF  CONCRETE            ");
    EXPECT_EQ(listing[2], "");
    EXPECT_EQ(listing[3], "        THERMAL PARAMETERS OF WALL");
    // U = k / L = (1.7 / 1.731) / (20 x 0.393696 / 12) Btu/(h ft2 F), in W/(m2 K).
    const double U = (1.7 / 1.731) / ft(20.0) * 5.678263;
    char buf[64];
    std::snprintf(buf, sizeof buf, "    WALL CONDUCTANCE=%10.3f", U);
    EXPECT_EQ(listing[4], buf);
    EXPECT_EQ(listing[6].substr(0, 21), "    EFFECTIVE GAMMA =");
    EXPECT_EQ(listing[8].substr(0, 21), "    TIME CONSTANT   =");
    EXPECT_EQ(listing[9], "");
    bool needs = false;
    for (const auto& l : listing)
        needs = needs ||
                l.rfind(" NEEDS" + std::string(w.order < 10 ? "  " : " ") + std::to_string(w.order),
                        0) == 0;
    EXPECT_TRUE(needs);
    EXPECT_EQ(listing.back(), " ");
}

}  // namespace
