// The rating of window types against EN 673 and closed forms, its optics
// against the energy balance, and its failures.
#include "winprops/rating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/common/window/winlib.h"
#include "winprops/tests/fixture.h"

namespace zomar1 {
namespace {

using test::Project;

// EN 673: U = 1 / (1/he + 1/hi + sum of 1/hs + sum of d/lambda), he 23 and
// hi 8 W/m2K (3.6 + 4.4 e / 0.837 for e = 0.84 is 8.0), the glass 4 mm of
// conductivity 1 W/mK. A gap: hs = hr + hg, hr = 4 sigma Tm^3 / (1/e1 + 1/e2 - 1)
// at Tm = 283 K, hg = Nu lambda / s with Nu = max(1, 0.035 (Gr Pr)^0.38),
// Gr = 9.81 s^3 dT rho^2 / (Tm mu^2) at dT = 15 K.
struct Gas {
    double rho, mu, lambda, c;
};
constexpr Gas kAir{1.232, 1.761e-5, 0.02496, 1008};
constexpr Gas kArgon{1.699, 2.164e-5, 0.01684, 519};

double gapConductance(double s, double e1, double e2, const Gas& g) {
    const double tm = 283.0, sigma = 5.67e-8;
    const double hr = 4 * sigma * tm * tm * tm / (1 / e1 + 1 / e2 - 1);
    const double gr = 9.81 * s * s * s * 15.0 * g.rho * g.rho / (tm * g.mu * g.mu);
    const double pr = g.mu * g.c / g.lambda;
    const double nu = std::max(1.0, 0.035 * std::pow(gr * pr, 0.38));
    return hr + nu * g.lambda / s;
}

double en673(int panes, double gapResistance) {
    return 1.0 / (1.0 / 23.0 + 1.0 / 8.0 + gapResistance + panes * 0.004);
}

TEST(Rating, AgainstEn673AndItsBands) {
    const Project p;
    const struct {
        int type;
        double uLow, uHigh, gLow, gHigh, en673;
    } cases[] = {
        {1, 5.6, 6.0, 0.84, 0.89, en673(1, 0.0)},
        {2, 2.7, 3.0, 0.74, 0.80, en673(2, 1.0 / gapConductance(0.012, 0.84, 0.84, kAir))},
        {3, 0.0, 1.4, 0.0, 1.0, en673(2, 1.0 / gapConductance(0.016, 0.84, 0.04, kArgon))},
    };
    for (const auto& c : cases) {
        const RatingResult r = rateWindowType(p.dir(), c.type);
        ASSERT_TRUE(r.ok()) << c.type << ": " << r.message;
        EXPECT_GE(r.values.uValue, c.uLow) << c.type;
        EXPECT_LE(r.values.uValue, c.uHigh) << c.type;
        EXPECT_GE(r.values.gValue, c.gLow) << c.type;
        EXPECT_LE(r.values.gValue, c.gHigh) << c.type;
        // The rating's films differ a little from EN 673's fixed he and hi.
        EXPECT_NEAR(r.values.uValue, c.en673, 0.15) << c.type;
    }
}

TEST(Rating, DirectTransmittanceOfOneAndTwoPanes) {
    const Project p;
    // One pane: its own T. Two: tau1 tau2 / (1 - rho1' rho2), the back
    // reflectance of the first pane times the front reflectance of the second.
    EXPECT_NEAR(rateWindowType(p.dir(), 1).values.directTrans, 0.85, 1e-4);
    EXPECT_NEAR(rateWindowType(p.dir(), 2).values.directTrans, 0.85 * 0.85 / (1 - 0.08 * 0.08),
                1e-4);
}

// A glass that absorbs nothing lets no heat into the room: its g-value is its
// direct transmittance.
TEST(Rating, WithoutAbsorptionTheGValueIsTheDirectTransmittance) {
    const Project p;
    const RatingResult r = rateWindowType(p.dir(), 4);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_NEAR(r.values.directTrans, 0.9, 1e-4);
    EXPECT_NEAR(r.values.gValue, r.values.directTrans, 1e-6);
}

// The rating's optics keep the energy balance at every incidence step: the
// transmittance, the reflectance and the layers' absorptances add up to 1.
TEST(Rating, EnergyBalanceOfTheLayerAbsorptancesAtEveryAngleStep) {
    const Project p;
    zc::window::WinLib lib;
    lib.model = zc::window::ratingModel();
    zc::window::XQVWDW(lib, p.dir() / "Wndw.Lib");
    ASSERT_EQ(lib.model.steps, 18);
    for (std::size_t t = 0; t < lib.types.size(); ++t) {
        const zc::window::CombinedOptics& o = lib.typeOptics[t];
        for (int k = 1; k <= 18; ++k) {
            double front = o.transFront[k] + o.reflFront[k], back = o.transBack[k] + o.reflBack[k];
            for (int l = 0; l < o.layers; ++l) {
                EXPECT_GE(o.absFront[l][k], 0.0);
                EXPECT_GE(o.absBack[l][k], 0.0);
                front += o.absFront[l][k];
                back += o.absBack[l][k];
            }
            EXPECT_NEAR(front, 1.0, 1e-6) << "type " << t + 1 << " step " << k;
            EXPECT_NEAR(back, 1.0, 1e-6) << "type " << t + 1 << " step " << k;
        }
    }
}

TEST(Rating, FailuresReturnTheirStatus) {
    const Project p;
    const Project noLibrary("");
    const Project unknownGas(
        std::string("1\nCLEAR 0.84 0.84 3 0.85 0.08\n1\nAIR 0.025 0 1.7E-05 0 1.23 0 0.71 0\n") +
        "1\nD 2 CLEAR 0 12 XENON CLEAR 0\n");
    const struct {
        std::string what;
        std::filesystem::path dir;
        int type, flag;
        RatingStatus status;
    } cases[] = {
        {"no Wndw.Lib", noLibrary.dir(), 1, 0, RatingStatus::LibraryUnreadable},
        {"an unknown gas", unknownGas.dir(), 1, 0, RatingStatus::LibraryUnreadable},
        {"window type 0", p.dir(), 0, 0, RatingStatus::WindowTypeOutOfRange},
        {"window type 5 of 4", p.dir(), 5, 0, RatingStatus::WindowTypeOutOfRange},
        {"the stored shading state", p.dir(), 1, kUseStoredShading,
         RatingStatus::ShadingStateUnreadable},
    };
    for (const auto& c : cases) {
        const RatingResult r = rateWindowType(c.dir, c.type, c.flag);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.message;
        EXPECT_FALSE(r.message.empty()) << c.what;
    }
    EXPECT_NE(rateWindowType(unknownGas.dir(), 1).message.find("XENON"), std::string::npos);
}

TEST(Rating, ThePathFileNamesTheProjectWhole) {
    // A project path far beyond 80 characters.
    const Project p(test::kLibrary, std::string(90, 'p') + "/" + std::string(40, 'q'));
    ASSERT_GT(p.dir().string().size() + 1, 80u);
    const auto file = p.root() / "UGFile.txt";
    platform::atomicWrite(file, p.dir().string() + "/\r\n", platform::Durability::remadeByRerun);
    const RatingResult viaFile = rateFromPathFile(file, 2);
    ASSERT_TRUE(viaFile.ok()) << viaFile.message;
    const RatingResult direct = rateWindowType(p.dir(), 2);
    EXPECT_EQ(viaFile.values.uValue, direct.values.uValue);
    EXPECT_EQ(viaFile.values.gValue, direct.values.gValue);

    // A missing path file is an error and is not created; an empty one names no project.
    const auto missing = p.root() / "none.txt";
    EXPECT_EQ(rateFromPathFile(missing, 1).status, RatingStatus::PathFileMissing);
    EXPECT_FALSE(std::filesystem::exists(missing));
    platform::atomicWrite(file, "   \r\n", platform::Durability::remadeByRerun);
    EXPECT_EQ(rateFromPathFile(file, 1).status, RatingStatus::PathFileUnreadable);
}

}  // namespace
}  // namespace zomar1
