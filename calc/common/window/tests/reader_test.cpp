// The window library reader: tokens, grammar, names, derived glass data,
// radiative factors and the checks of a bad library.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "calc/common/core/frame.h"
#include "calc/common/window/tests/helpers.h"
#include "calc/common/window/winlib.h"
#include "platform/testing/temp_folder.h"

using namespace zc::window;

namespace {

// The message of the FatalError that reading TEXT throws ("" when none).
std::string readError(const std::string& text) {
    // The library that load returns is dropped; what counts is whether reading throws. An
    // exception unrelated to FatalError is not caught here and fails the calling test.
    try {
        wtest::load(text);
    } catch (const zc::FatalError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(TokenReader, CommentsBlankLinesAndSharedLines) {
    // Line 1: a comment line; line 2 blank; line 3 two numbers and a remark;
    // line 4 several items; a list that continues on line 5.
    TokenReader tr("   ! only a remark\n\n 12  -3.5 ! two numbers\r\nname 1 2\n  3!x\n", "t.lib");
    // Tokens come one at a time across line ends, and line() gives the line of the token last
    // taken: 3 after the 12, since the remark and the blank line are counted too.
    EXPECT_EQ(tr.nextInt("a"), 12);
    EXPECT_EQ(tr.line(), 3);
    EXPECT_DOUBLE_EQ(tr.nextReal("b"), -3.5);
    EXPECT_EQ(tr.next("c"), "name");
    EXPECT_EQ(tr.line(), 4);
    EXPECT_EQ(tr.nextInt("d"), 1);
    EXPECT_EQ(tr.nextInt("e"), 2);
    // The remark may start without a blank before the "!", so "3!x" gives 3.
    EXPECT_EQ(tr.nextInt("f"), 3);
    EXPECT_EQ(tr.line(), 5);
    // Nothing follows the 3: asking for one more token throws instead of returning an empty one.
    EXPECT_THROW(tr.next("g"), zc::FatalError);
}

TEST(TokenReader, OnlyTheSpaceSeparatesTokens) {
    // The tab stays inside the token, which comes back as three characters.
    TokenReader tr("a\tb c\n", "t.lib");
    EXPECT_EQ(tr.next("x"), "a\tb");
    EXPECT_EQ(tr.next("y"), "c");
}

TEST(TokenReader, NumbersInFreeForm) {
    TokenReader tr("1 1. .5 -2.5E-3 1.5d2 +7 12345678901234567890.5\n", "t.lib");
    EXPECT_DOUBLE_EQ(tr.nextReal("a"), 1.0);
    EXPECT_DOUBLE_EQ(tr.nextReal("b"), 1.0);
    EXPECT_DOUBLE_EQ(tr.nextReal("c"), 0.5);
    EXPECT_DOUBLE_EQ(tr.nextReal("d"), -2.5e-3);
    // A D exponent counts like an E: 1.5 * 100 = 150.
    EXPECT_DOUBLE_EQ(tr.nextReal("e"), 150.0);
    EXPECT_EQ(tr.nextInt("f"), 7);
    // A number longer than 16 characters is taken whole, never cut.
    EXPECT_DOUBLE_EQ(tr.nextReal("g"), 12345678901234567890.5);
}

TEST(TokenReader, BadNumbersAreRefusedWithTheLine) {
    // The flag picks the call: 1.5 is a good real and is refused as an integer. 0x10, inf and nan
    // are forms that strtod accepts, so a reader that relied on it alone would fail here.
    const struct {
        const char* text;
        bool integer;
    } cases[] = {{"abc", false},
                 {"1.5", true},
                 {"1e", false},
                 {"0x10", false},
                 {"inf", false},
                 {"nan", false},
                 {"1,5", false},
                 {"--1", true},
                 // One exponent, E or D, after a mantissa.
                 {"d5", false},
                 {"1.5d", false},
                 {"1e2d3", false},
                 {"1d2d", false}};
    for (const auto& c : cases) {
        TokenReader tr(std::string("\n") + c.text + "\n", "t.lib");
        try {
            if (c.integer)
                tr.nextInt("the count");
            else
                tr.nextReal("the value");
            // Reached when the reader accepted the token; ADD_FAILURE records that and lets the
            // loop go on with the remaining cases.
            ADD_FAILURE() << c.text;
        } catch (const zc::FatalError& e) {
            EXPECT_NE(std::string(e.what()).find("t.lib, line 2"), std::string::npos) << e.what();
        }
    }
}

TEST(TokenReader, LongLines) {
    // Text beyond column 256 would be lost: refused. A comment or blanks
    // beyond it are harmless.
    const std::string pad(260, ' ');
    // The 5 stands in column 261. Building the reader and asking for the token are one expression,
    // so the test holds whichever of the two throws.
    EXPECT_THROW(TokenReader(pad + "5\n", "t.lib").next("x"), zc::FatalError);
    // Both lines run past column 256, but their numbers stand in column 1: blanks follow the 5,
    // and the 300 letters belong to a remark.
    TokenReader ok("5" + pad + "\n6 !" + std::string(300, 'c') + "\n", "t.lib");
    EXPECT_EQ(ok.nextInt("a"), 5);
    EXPECT_EQ(ok.nextInt("b"), 6);
}

TEST(TokenReader, NamesAreCutAndFolded) {
    // The first name has 20 letters and is stored with 16. The second starts with single-byte
    // letters above 127, which fold like ASCII ones, by adding hex 20: C5 becomes E5. The closing
    // zeros are the empty gas and window type lists.
    const WinLib lib = wtest::load(
        "2\nAbCdEfGhIjKlMnOpQrSt 0.84 0.84 3 0.8 0.08\n\xC5\xC4\xD6x 0.84 0.84 3 0.8 0.08\n0\n0\n");
    EXPECT_EQ(lib.glass[0].name, "abcdefghijklmnop");
    EXPECT_EQ(lib.glass[1].name, "\xE5\xE4\xF6x");
    // Folding to capitals leaves the byte E5 alone, although folding to lower case changes C5: for
    // such letters the two directions are not inverse.
    EXPECT_EQ(foldName("clear\xE5", NameCase::Upper), "CLEAR\xE5");
}

TEST(TokenReader, NameLookUp) {
    const std::vector<std::string> list = {"clear", "lowe", "clear"};
    // Positions count from 1, which leaves 0 to mean "not in the list".
    EXPECT_EQ(XQV_IN_CA(list, "lowe"), 2);
    // "clear" stands in the list twice and the first one wins; blanks at the end of the name
    // sought do not matter.
    EXPECT_EQ(XQV_IN_CA(list, "clear   "), 1);
    EXPECT_EQ(XQV_IN_CA(list, "argon"), 0);
}

TEST(Reader, SmallLibrary) {
    // The order is fixed: glass, gases, window types, each list after its count. The second type
    // is spread over several lines and must read like the first, which stands on one.
    const WinLib lib = wtest::load(
        "2 ! glass\n"
        "Clear4 0.84 0.84 2 4.0 1.52 30.0\n"
        "CoatedX 0.84 0.00 3 0.7 0.2\n" +
        std::string(wtest::kGases) +
        "2\n"
        " Double 2  CLEAR4 0 12 AIR  clear4 0\n"
        " Coated 2\n clear4 0\n 16 Argon\n coatedx 1\n");
    ASSERT_EQ(lib.glass.size(), 2u);
    EXPECT_EQ(lib.glass[0].name, "clear4");
    // The library gives millimetres and the table keeps metres: 4.0 becomes 0.004.
    EXPECT_DOUBLE_EQ(lib.glass[0].thickness, 0.004);
    ASSERT_EQ(lib.types.size(), 2u);
    const WindowType& d = lib.types[0];
    EXPECT_EQ(d.name, "double");
    EXPECT_EQ(d.panes, 2);
    EXPECT_EQ(d.pane[0].glass, 1);  // capitals match the lower-case name
    EXPECT_EQ(d.pane[1].glass, 1);
    // The glass of a pane and the gas of a gap are numbers from 1, while the vectors they point
    // into start at 0.
    EXPECT_EQ(d.gap[0].gas, 1);
    EXPECT_DOUBLE_EQ(d.gap[0].width, 0.012);
    // With 0.84 on both faces the divisor is 1.1905 + 1.1905 - 1 = 1.3810, which gives about
    // 4.13e-8.
    EXPECT_NEAR(d.gap[0].radFactor, 5.7e-8 / (1 / 0.84 + 1 / 0.84 - 1), 1e-20);
    // Pane 2 reversed: its back face (emittance 0) faces the gap.
    EXPECT_TRUE(lib.types[1].pane[1].reversed);
    // The formula would divide by an emittance of 0; the factor must come out as exactly 0, no
    // radiation across the gap.
    EXPECT_EQ(lib.types[1].gap[0].radFactor, 0.0);
    // The combined optics of the types are worked out during reading, before a window is defined.
    EXPECT_EQ(lib.typeOptics.size(), 2u);
    EXPECT_TRUE(lib.windows.empty());
    EXPECT_FALSE(lib.insulationOn);
}

TEST(Reader, RadiativeFactorFromTheFacesThatMeetTheGap) {
    // Glass a: front 0.2, back 0.6; glass b: front 0.5, back 0.9.
    const std::string glass = "2\na 0.2 0.6 3 0.8 0.08\nb 0.5 0.9 3 0.8 0.08\n";
    // e1 is the emittance of the face of a that looks into the gap, e2 that of b. With neither
    // turned these are a's back and b's front: 5.7e-8 / (1.6667 + 2 - 1) = 2.14e-8. The four
    // emittances differ, so a mixed-up face changes the result.
    const struct {
        int flipA, flipB;
        double e1, e2;
    } cases[] = {{0, 0, 0.6, 0.5}, {1, 0, 0.2, 0.5}, {0, 1, 0.6, 0.9}, {1, 1, 0.2, 0.9}};
    for (const auto& c : cases) {
        const WinLib lib =
            wtest::load(glass + wtest::kGases + "1\nw 2 a " + std::to_string(c.flipA) +
                        " 12 air b " + std::to_string(c.flipB) + "\n");
        EXPECT_NEAR(lib.types[0].gap[0].radFactor, 5.7e-8 / (1 / c.e1 + 1 / c.e2 - 1), 1e-20)
            << c.flipA << c.flipB;
    }
}

TEST(Reader, KindThreeSlab) {
    // R = 0.08: a slab derived from T and R with thickness 1 m; it gives back
    // T and R at normal incidence without scaling.
    WinLib lib = wtest::load(
        "3\n"
        "a 0.84 0.84 3 0.85 0.08\n"
        "b 0.84 0.84 3 0.70 0.2\n"
        "c 0.84 0.84 3 0.40 0.3\n0\n0\n");
    const GlassType& a = lib.glass[0];
    EXPECT_DOUBLE_EQ(a.thickness, 1.0);
    EXPECT_GT(a.index, 1.0);
    EXPECT_GT(a.absorption, 0.0);
    // A round trip: the slab derived from T and R goes back through the Fresnel routine at cosine
    // 1, normal incidence.
    const PaneOptics f = XQV_FRESNEL(a.thickness, a.index, a.absorption, 1.0);
    EXPECT_NEAR(f.meanT(), 0.85, 1e-9);
    EXPECT_NEAR(f.meanR(), 0.08, 1e-9);
    // Coated (R above 0.1): the standard substitute, 2 mm above T 0.65.
    EXPECT_DOUBLE_EQ(lib.glass[1].index, 1.52);
    EXPECT_DOUBLE_EQ(lib.glass[1].absorption, 120.0);
    EXPECT_DOUBLE_EQ(lib.glass[1].thickness, 0.002);
    // T = 0.40 is not above 0.65, so this substitute is 3 mm thick.
    EXPECT_DOUBLE_EQ(lib.glass[2].thickness, 0.003);
    // What T and R leave of 1: 1 - 0.40 - 0.3 = 0.3.
    EXPECT_NEAR(lib.glass[2].normalAbs, 0.3, 1e-12);
}

// Kind-3 glass of any transmittance and reflectance: the glass tables and a
// one-pane window of it stay physical at every cosine (0 <= T, R, A and
// T + R + A = 1), in both models, and reproduce T and R at normal incidence.
TEST(Reader, KindThreeIsPhysicalAtEveryAngle) {
    // The pairs reach both treatments, the derived slab (R up to 0.1) and the coated substitute,
    // and the extremes: 0 with 0 absorbs everything, 0.9 with 0.1 leaves nothing to absorb.
    const struct {
        double T, R;
    } cases[] = {
        {0.0, 0.0},   {0.0, 0.05}, {0.9, 0.0}, {0.02, 0.11}, {0.0, 0.9},  {0.05, 0.3},
        {0.85, 0.08}, {0.9, 0.1},  {0.7, 0.2}, {0.4, 0.3},   {0.8, 0.15}, {0.1, 0.1},
    };
    for (const ModelParams& model : {chainModel(), ratingModel()}) {
        // Entry k of a table belongs to cosine k / N, so entry N is normal incidence. N comes from
        // the model and must not be fixed at one model's value.
        const int N = model.steps;
        for (const auto& c : cases) {
            const std::string what = "T " + std::to_string(c.T) + " R " + std::to_string(c.R) +
                                     ", " + std::to_string(N) + " steps";
            // The gas list is empty: a one-pane window has no gap to fill.
            const WinLib lib = wtest::load("1\npanel 0.9 0.9 3 " + std::to_string(c.T) + " " +
                                               std::to_string(c.R) + "\n0\n1\nw 1 panel 0\n",
                                           model);
            const GlassType& g = lib.glass[0];
            EXPECT_NEAR(g.trans[N], c.T, 1e-9) << what;
            // The reflectance is recovered here from the energy balance, 1 - T - A.
            EXPECT_NEAR(1 - g.trans[N] - g.absFront[N], c.R, 1e-9) << what;
            for (int k = 0; k <= N; ++k) {
                EXPECT_GE(g.trans[k], 0.0) << what << " k " << k;
                EXPECT_GE(g.absFront[k], 0.0) << what << " k " << k;
                EXPECT_LE(g.trans[k] + g.absFront[k], 1.0 + 1e-12) << what << " k " << k;
            }
            const CombinedOptics& o = lib.typeOptics[0];
            // Unlike the glass loop above, this one leaves out the grazing entry k = 0.
            for (int k = 1; k <= N; ++k) {
                for (int side = 0; side < 2; ++side) {
                    const double t = side ? o.transBack[k] : o.transFront[k];
                    const double r = side ? o.reflBack[k] : o.reflFront[k];
                    const double a = side ? o.absBack[0][k] : o.absFront[0][k];
                    EXPECT_GE(t, -1e-12) << what << " k " << k;
                    EXPECT_GE(r, -1e-12) << what << " k " << k;
                    EXPECT_GE(a, -1e-12) << what << " k " << k;
                    // Here the reflectance is a stored value of its own, so the sum really tests
                    // the energy balance of the combination.
                    EXPECT_NEAR(t + r + a, 1.0, 1e-9) << what << " k " << k;
                }
            }
            // The hemispherical values are not asked to add up to 1, because the quadrature of a
            // constant 1 falls slightly short of it.
            for (double v : {o.diffTransFront, o.diffReflFront, o.diffReflBack, o.diffAbsFront[0],
                             o.diffAbsBack[0]}) {
                EXPECT_GE(v, -1e-12) << what;
                EXPECT_LE(v, 1.0) << what;
            }
        }
    }
}

// Limits of the slab that reproduces an uncoated glass: against the Fresnel
// reflection of one surface and a black body.
TEST(Reader, KindThreeLimitsAgainstClosedForms) {
    const WinLib lib = wtest::load("2\nopaque 0.9 0.9 3 0.0 0.05\nblack 0.9 0.9 3 0.0 0.0\n0\n0\n");
    // T = 0: an opaque slab whose one surface reflects 0.05 at normal
    // incidence, so n = (1 + sqrt 0.05) / (1 - sqrt 0.05); it absorbs what
    // that surface does not reflect at every angle.
    const double n = (1 + std::sqrt(0.05)) / (1 - std::sqrt(0.05));
    for (int k = 1; k <= 20; ++k) {
        // By Snell's law h is n times the cosine inside the glass, as n^2 - sin^2 = c^2 + n^2 - 1.
        const double c = k / 20.0, h = std::sqrt(c * c + n * n - 1);
        // The mean of the two polarisations. At c = 1, h equals n and both terms become ((n - 1) /
        // (n + 1))^2 = 0.05.
        const double r =
            0.5 * (std::pow((c - h) / (c + h), 2) + std::pow((n * n * c - h) / (n * n * c + h), 2));
        EXPECT_NEAR(lib.glass[0].trans[k], 0.0, 1e-12) << k;
        EXPECT_NEAR(lib.glass[0].absFront[k], 1.0 - r, 1e-9) << k;
    }
    // T = R = 0: black at every angle; its hemispherical absorptance is the
    // quadrature of a constant 1 (0.99794).
    for (int k = 1; k <= 20; ++k) EXPECT_NEAR(lib.glass[1].absFront[k], 1.0, 1e-12) << k;
    EXPECT_NEAR(lib.glass[1].diffAbsFront, 0.997943, 1e-6);
    EXPECT_NEAR(lib.glass[1].diffTrans, 0.0, 1e-12);
}

TEST(Reader, KindZeroAndNegativeAreKindThree) {
    const WinLib lib = wtest::load("2\na 0.8 0.8 0 0.8 0.07\nb 0.8 0.8 -2 0.8 0.07\n0\n0\n");
    // The stored kind itself becomes 3, so code that tests the kind later need not know about zero
    // or negative ones.
    EXPECT_EQ(lib.glass[0].kind, 3);
    EXPECT_EQ(lib.glass[1].kind, 3);
}

TEST(Reader, KindOneWithOnePointHasConstantTables) {
    // After kind 1 come the number of points, T 0.6 and the reflectances 0.1 (front) and 0.15
    // (back). The absorptances are the remainders: 1 - 0.6 - 0.1 = 0.3 and 1 - 0.6 - 0.15 = 0.25.
    const WinLib lib = wtest::load("1\nk1 0.84 0.84 1 1 0.6 0.1 0.15\n0\n0\n");
    const GlassType& g = lib.glass[0];
    // One point spans no interval, so a look-up has nothing to interpolate between and must not
    // divide by this count.
    EXPECT_EQ(g.intervals, 0);
    for (int k = 1; k <= 20; ++k) {
        EXPECT_DOUBLE_EQ(g.trans[k], 0.6);
        EXPECT_NEAR(g.absFront[k], 0.3, 1e-15);
        EXPECT_NEAR(g.absBack[k], 0.25, 1e-15);
    }
    // The constant does not reach grazing incidence, where nothing is transmitted.
    EXPECT_EQ(g.trans[0], 0.0);
}

TEST(Reader, KindFourHasNoOpticalData) {
    // Nothing follows the kind; the next token is the gas count.
    const WinLib lib = wtest::load("1\nblind 0.9 0.9 4\n0\n0\n");
    EXPECT_EQ(lib.glass[0].kind, 4);
    EXPECT_EQ(lib.glass[0].trans[20], 0.0);
}

TEST(Reader, ReadingAgainReplacesEverything) {
    WinLib lib =
        wtest::load(std::string("1\n") + wtest::kClear4 + wtest::kGases + "1\ns 1 clear4 0\n");
    // A code other than 0 makes the window routines throw a CalcError carrying it in place of a
    // FatalError.
    lib.errorCode = -601;
    // A vertical window (tilt pi/2) and the insulation switch are set so that the second reading
    // has something to clear.
    XQVWDW_WDSPC(lib, 3, 1, 3.0, 3.0, 1.5707963);
    XQVWDW_MION(lib, 1);
    readWindowLibrary(lib, std::string("1\n") + wtest::kClear4 + "0\n1\ns 1 clear4 0\n",
                      "again.lib");
    EXPECT_EQ(lib.glass.size(), 1u);
    EXPECT_TRUE(lib.gas.empty());
    // A case window refers to its type by number, and after a new reading that number may stand
    // for another type.
    EXPECT_TRUE(lib.windows.empty());
    EXPECT_FALSE(lib.insulationOn);
    EXPECT_EQ(lib.errorCode, -601);  // the caller's setting stays
}

TEST(Reader, LimitsAndBadLibrariesGiveClearMessages) {
    auto glassList = [](int n) {
        std::string s = std::to_string(n) + "\n";
        for (int i = 0; i < n; ++i)
            s.append("g").append(std::to_string(i)).append(" 0.84 0.84 3 0.8 0.08\n");
        return s;
    };
    // The eight numbers are four pairs, a value and its change per degree, for conductivity,
    // viscosity, density and Prandtl number.
    auto gasList = [](int n) {
        std::string s = std::to_string(n) + "\n";
        for (int i = 0; i < n; ++i)
            s.append("gas").append(std::to_string(i)).append(" 0.024 0 1.7e-5 0 1.3 0 0.7 0\n");
        return s;
    };
    // The types use g0 and gas0, so a glass and a gas list must stand before them. Two panes give
    // "w0 2 g0 0 12 gas0 g0 0".
    auto typeList = [](int n, int panes) {
        std::string s = std::to_string(n) + "\n";
        for (int i = 0; i < n; ++i) {
            s.append("w").append(std::to_string(i)).append(" ").append(std::to_string(panes));
            for (int p = 0; p < panes; ++p) s.append(p ? " 12 gas0 g0 0" : " g0 0");
            s += "\n";
        }
        return s;
    };
    // Some texts stop right after a bad count, such as the 22 table points: the count must be
    // refused before the rows are read, or the message would be about the end of the file. Kind 1
    // tables stand column by column, so in "0.9 0.5 0.3 0.05 0.05 0.05" row 1 is 0.9, 0.3, 0.05.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {glassList(41) + "0\n0\n", "41 glass types exceed the limit of 40"},
        {glassList(1) + gasList(11) + "0\n", "11 gas types exceed the limit of 10"},
        {glassList(1) + gasList(1) + typeList(41, 1), "41 window types exceed the limit of 40"},
        {glassList(1) + gasList(1) + typeList(1, 6), "has 6 panes; 1 to 5 are allowed"},
        {glassList(1) + gasList(1) + typeList(1, 0), "has 0 panes; 1 to 5 are allowed"},
        {"1\nt 0.8 0.8 1 22\n", "has 22 table points; 1 to 21 are allowed"},
        {"1\nt 0.8 0.8 1 0\n", "has 0 table points"},
        {"-1\n", "the number of glass types is negative"},
        {glassList(1) + gasList(1) + "1\nw 1 nosuch 0\n",
         "glass \"nosuch\" is not in the list of glass types"},
        {glassList(1) + gasList(1) + "1\nw 2 g0 0 12 xenon g0 0\n",
         "gas \"xenon\" is not in the list of gas types"},
        {glassList(1) + gasList(1) + "1\nw 2 g0 0 0 gas0 g0 0\n", "a gap width must be above 0 mm"},
        {glassList(1) + gasList(1) + "1\nw 2 g0 0 12\n",
         "the file ends before the gas after pane 1"},
        {"2\ng 0.8 0.8 3 0.8 0.08\n", "the file ends before the name of glass type 2"},
        {"1\ng 0.8 0.8 3 0.8 x\n", "\"x\" is not a number (reflectance of glass type 1 (g))"},
        {"1\ng 0.8 0.8 3 0.8 0.3\n", "sum of at most 1"},
        {"1\ng 0.8 0.8 2 4 0.9 10\n", "the refractive index is below 1"},
        {"0\n1\nair 0 0 1.7e-5 0 1.3 0 0.7 0\n0\n", "conductivity and viscosity must be above 0"},
        {"0\n1\nair 0.024 0 1.7e-5 0 0 0 0.7 0\n0\n", "density and Prandtl number must be above 0"},
        // An emittance typed as a percentage.
        {"1\ng 84 0.84 3 0.8 0.08\n", "glass type 1 (g): the front emittance 84 is not in 0 to 1"},
        {"1\ng 0.84 -0.1 3 0.8 0.08\n", "the back emittance -0.1 is not in 0 to 1"},
        {"1\nt 0.8 0.8 1 2 0.9 0.5 0.3 0.05 0.05 0.05\n",
         "in row 1 transmittance 0.9 and reflectance 0.3 add up to more than 1"},
        {"1\nt 0.8 0.8 1 2 0.9 0.5 0.05 0.05 0.05 0.6\n",
         "in row 2 transmittance 0.5 and reflectance 0.6 add up"},
        {"1\nt 0.8 0.8 1 1 1.2 0 0\n", "the transmittance of row 1 1.2 is not in 0 to 1"},
        // Names that the tables cut to the same 16 characters.
        {"2\nClear_float_glass_A 0.84 0.84 3 0.8 0.08\nClear_float_glass_B 0.84 0.84 3 0.8 0.08\n",
         "glass type 2 (clear_float_glass_b) and glass type 1 (clear_float_glass_a) have the same "
         "first 16 characters"},
        {"1\ng 0.84 0.84 3 0.8 0.08\n2\nArgon_mixture_90pc 0.016 0 2.1e-5 0 1.78 0 0.67 0\n"
         "argon_mixture_90PC 0.016 0 2.1e-5 0 1.78 0 0.67 0\n0\n",
         "gas type 2 (argon_mixture_90pc) and gas type 1 (argon_mixture_90pc) have the same first "
         "16"},
        // A pane is found by its whole name, not by its first 16 characters.
        {"1\nClear_float_glass_A 0.84 0.84 3 0.8 0.08\n0\n1\nw 1 Clear_float_glass_C 0\n",
         "glass \"clear_float_glass_c\" is not in the list of glass types"},
    };
    for (const auto& c : cases) {
        const std::string msg = readError(c.text);
        // A library accepted by mistake gives an empty message, which contains none of the
        // expected texts and so fails here too.
        EXPECT_NE(msg.find(c.expected), std::string::npos) << "got: " << msg << "\nfor: " << c.text;
        // rfind from position 0 tests the start of the message, which must name the library.
        EXPECT_EQ(msg.rfind("test.lib", 0), 0u) << msg;
    }
    // At the limits the library is accepted.
    EXPECT_EQ(readError(glassList(40) + gasList(10) + typeList(40, 5)), "");
}

TEST(Reader, MissingFile) {
    WinLib lib;
    const platform::testing::TempFolder dir("zc_window_missing");
    try {
        XQVWDW(lib, dir / "Wndw.Lib");
        FAIL();
    } catch (const zc::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("Window library not found"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "Wndw.Lib"));  // reading never creates it
}

TEST(Reader, RatingModelFoldsToCapitals) {
    const WinLib lib = wtest::load(
        std::string("1\n") + wtest::kClear4 + wtest::kGases + "1\nd 2 Clear4 0 12 Air clear4 0\n",
        ratingModel());
    EXPECT_EQ(lib.glass[0].name, "CLEAR4");
    EXPECT_EQ(lib.types[0].pane[1].glass, 1);
    // This model takes 5.67e-8 where the tests above expect 5.7e-8. With 0.837 on both faces the
    // factor is 5.67e-8 / 1.3895 = 4.08e-8.
    EXPECT_NEAR(lib.types[0].gap[0].radFactor, 5.67e-8 / (2 / 0.837 - 1), 1e-20);
}
