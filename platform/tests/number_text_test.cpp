// The locale-free number texts: the parser takes exactly the forms the
// programs' records use, and reads every one of them to the same double as
// the C library does in the "C" locale; the printers write the same bytes as
// printf in the "C" locale, and both stay so under a decimal-comma locale.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/tests/support/comma_locale.h"

extern "C" const char* __lsan_default_suppressions() {
    return testlocale::kLocaleLeakSuppressions;
}

namespace {

using platform::fixedText;
using platform::parseDecimal;
using platform::scientificText;

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The C library's reading and writing in the "C" locale: the reference.
double cRead(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}
std::string cPrint(const char* pattern, int decimals, double v) {
    char text[1024];
    std::snprintf(text, sizeof text, pattern, decimals, v);
    return text;
}

TEST(ParseDecimal, TakesTheFormsOfTheRecordsAndNothingElse) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c :
         std::initializer_list<Case>{{"0.84", 0.84},
                                     {"+1.5", 1.5},
                                     {"-2", -2.0},
                                     {".5", 0.5},
                                     {"5.", 5.0},
                                     {"1.e5", 1e5},
                                     {"-.5e-3", -0.5e-3},
                                     {"2E+03", 2000.0},
                                     {"7.6e-5", 7.6e-5},
                                     {"007", 7.0},
                                     {"1e-310", 1e-310},
                                     {"1.7976931348623157e308", 1.7976931348623157e308}}) {
        const auto v = parseDecimal(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_TRUE(sameBits(*v, c.value)) << c.text;
    }
    for (const char* bad : {"",    "+",    "-",    ".",     "-.",    "e5",   ".e5", "1e",   "1e+",
                            "1,5", "0,84", " 1",   "1 ",    "\t1",   "0x10", "inf", "-inf", "nan",
                            "++1", "+-1",  "1..2", "1.2.3", "1e5.5", "1d5",  "5%"})
        EXPECT_FALSE(parseDecimal(bad)) << '"' << bad << '"';
}

// The number a text starts with, as the front end's conversions take it:
// the longest start in the parser's form, an exponent only with its digits.
TEST(ParseDecimal, ThePrefixThatIsANumber) {
    struct Case {
        const char* text;
        std::size_t length;
    };
    for (const Case& c : std::initializer_list<Case>{{"12.5 m", 4},
                                                     {"-.5e3x", 5},
                                                     {"2e+", 1},
                                                     {"2E-07,1", 5},
                                                     {"3.5.1", 3},
                                                     {"7d2", 1},
                                                     {"0,84", 1},
                                                     {"+.", 0},
                                                     {"e5", 0},
                                                     {" 1", 0},
                                                     {"", 0}})
        EXPECT_EQ(platform::decimalPrefixLength(c.text), c.length) << '"' << c.text << '"';
}

TEST(ParseDecimal, RefusesAnOverflowAndReadsAnUnderflowAsASignedZero) {
    for (const char* big :
         {"1e400", "-1e400", "1.7976931348623159e308", "0.00001e99999", "123456789e99999999999"})
        EXPECT_FALSE(parseDecimal(big)) << big;
    for (const char* tiny : {"1e-400", "2e-324", "0.000001e-320", "1e-99999999999"}) {
        const auto v = parseDecimal(tiny);
        ASSERT_TRUE(v) << tiny;
        EXPECT_EQ(*v, 0.0) << tiny;
        EXPECT_FALSE(std::signbit(*v)) << tiny;
    }
    const auto negative = parseDecimal("-1e-400");
    ASSERT_TRUE(negative);
    EXPECT_TRUE(std::signbit(*negative));
    EXPECT_TRUE(parseDecimal("0e99999")) << "a zero with any exponent is zero";
}

TEST(ParseDecimal, ReadsWhatTheCLibraryReadsInTheCLocale) {
    std::mt19937_64 random(40);
    std::uniform_int_distribution<int> length(1, 25), digit(0, 9), exponent(-330, 330), form(0, 5);
    for (int n = 0; n < 200000; ++n) {
        std::string t;
        if (form(random) == 0) t += random() % 2 ? "-" : "+";
        const int digits = length(random);
        const int point =
            form(random) == 1 ? -1 : static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        for (int i = 0; i < digits; ++i) {
            if (i == point) t += '.';
            t += static_cast<char>('0' + digit(random));
        }
        if (point == digits) t += '.';
        if (form(random) >= 3) t += (random() % 2 ? "e" : "E") + std::to_string(exponent(random));
        const double expected = cRead(t);
        const auto v = parseDecimal(t);
        if (!std::isfinite(expected)) {
            EXPECT_FALSE(v) << t;
        } else {
            ASSERT_TRUE(v) << t;
            ASSERT_TRUE(sameBits(*v, expected)) << t;
        }
    }
}

// The short form of the records (a sign, up to 15 digits and a point, no
// exponent) around its limits: every point position of every length to 17
// digits, the largest digits, zeros with a sign.
TEST(ParseDecimal, ReadsTheShortFormsAsTheCLibraryDoes) {
    std::mt19937_64 random(53);
    for (int digits = 1; digits <= 17; ++digits)
        for (int point = -1; point <= digits; ++point)
            for (int k = 0; k < 400; ++k) {
                std::string t = k % 3 == 0 ? "-" : k % 3 == 1 ? "" : "+";
                for (int i = 0; i < digits; ++i) {
                    if (i == point) t += '.';
                    t += static_cast<char>(
                        '0' + (k < 20 ? (k % 2 ? 9 : 0) : static_cast<int>(random() % 10)));
                }
                if (point == digits) t += '.';
                const auto v = parseDecimal(t);
                ASSERT_TRUE(v) << t;
                ASSERT_TRUE(sameBits(*v, cRead(t))) << t;
            }
    for (const char* t :
         {"-0", "-0.000", "+.5", "0.000000000000001", "999999999999999", "-99999999999999.9"}) {
        const auto v = parseDecimal(t);
        ASSERT_TRUE(v) << t;
        EXPECT_TRUE(sameBits(*v, cRead(t))) << t;
    }
}

// The plain form in one scan: what it takes reads bit for bit as
// parseDecimal reads it, up to and beyond the short path's 15 digits; any
// other form is left alone, and a point is asked for where the field needs one.
TEST(ParsePlainDecimal, TakesThePlainFormAsParseDecimalReadsIt) {
    std::mt19937_64 random(71);
    for (int digits = 1; digits <= 20; ++digits)
        for (int point = -1; point <= digits; ++point)
            for (int k = 0; k < 200; ++k) {
                std::string t = k % 2 == 0 ? "-" : "";
                for (int i = 0; i < digits; ++i) {
                    if (i == point) t += '.';
                    t += static_cast<char>(
                        '0' + (k < 10 ? (k % 4 < 2 ? 9 : 0) : static_cast<int>(random() % 10)));
                }
                if (point == digits) t += '.';
                const auto v = platform::parsePlainDecimal(t, false);
                ASSERT_TRUE(v) << t;
                ASSERT_TRUE(sameBits(*v, *parseDecimal(t))) << t;
                EXPECT_EQ(platform::parsePlainDecimal(t, true).has_value(), point >= 0) << t;
            }
    for (const char* t :
         {"", "-", ".", "-.", "+1", "1e3", "1.5E-2", "1.2.3", "--1", "1-", "1,5", " 1", "1 ", "x"})
        EXPECT_FALSE(platform::parsePlainDecimal(t, false)) << t;
    EXPECT_TRUE(sameBits(*platform::parsePlainDecimal("-0", false), -0.0));
    // A token ends at a blank or a TAB; one that runs into another character is refused.
    struct Token {
        const char* text;
        bool taken;
        std::size_t used;
        double value;
    };
    for (const Token& c :
         {Token{"12.5 7", true, 4, 12.5}, Token{"-3\t1", true, 2, -3.0},
          Token{"0.25", true, 4, 0.25}, Token{"1234567890123456.5 x", true, 18, 1234567890123456.5},
          Token{"1e3 x", false, 0, 0}, Token{"1.5\r", false, 0, 0}, Token{" 1", false, 0, 0},
          Token{"", false, 0, 0}}) {
        std::size_t used = 0;
        const auto v = platform::parsePlainDecimalToken(c.text, false, used);
        EXPECT_EQ(v.has_value(), c.taken) << c.text;
        if (!v || !c.taken) continue;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_TRUE(sameBits(*v, c.value)) << c.text;
    }
}

// Values of every kind: random bit patterns (subnormals and huge values
// among them), values with short exact expansions whose last digit is a tie
// (0.125, 2.5), and the printers' usual values.
std::vector<double> someValues() {
    std::vector<double> values{0.0,     -0.0,   0.5,     1.5,    2.5,  0.125,  0.375, 1e15,
                               1e22,    1e23,   -1e300,  5e-324, 0.05, 0.0005, 2.675, 1.005,
                               0.84,    2009.0, 123.456, 9.9999, 0.95, 99.995, 1e-20, 3.14159,
                               6.02e23, -1.25,  1e308,   7.6e-5, 0.1,  1.0 / 3};
    std::mt19937_64 random(4);
    for (int n = 0; n < 20000; ++n) {
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        values.push_back(
            std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 20)));
        values.push_back((static_cast<double>(random() % 2000001) - 1000000) / 1000.0);
    }
    values.push_back(std::numeric_limits<double>::infinity());
    values.push_back(-std::numeric_limits<double>::infinity());
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    return values;
}

TEST(NumberPrinters, WriteTheBytesOfPrintfInTheCLocale) {
    ASSERT_EQ(testlocale::printfHalf(), "0.5") << "the test program runs in the C locale";
    const std::vector<double> values = someValues();
    for (double v : values) {
        for (int d : {0, 1, 2, 3, 4, 6, 10, 17, 30})
            ASSERT_EQ(fixedText(v, d), cPrint("%.*f", d, v)) << v << " " << d;
        for (int d : {0, 1, 2, 3, 7, 14, 20, 33, 40, 60})
            ASSERT_EQ(scientificText(v, d), cPrint("%.*e", d, v)) << v << " " << d;
    }
    EXPECT_EQ(fixedText(0.5, -3), "0") << "a negative count of decimals counts as 0";
}

TEST(NumberTexts, AreTheSameUnderADecimalCommaLocale) {
    testlocale::CommaLocale comma;
    ASSERT_TRUE(comma.ready()) << comma.problem();
    EXPECT_EQ(testlocale::printfHalf(), "0,5");
    const auto v = parseDecimal("0.84");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, 0.84);
    EXPECT_FALSE(parseDecimal("0,84"));
    EXPECT_EQ(fixedText(2.875, 2), "2.88");
    EXPECT_EQ(fixedText(-0.5, 3), "-0.500");
    EXPECT_EQ(scientificText(1234.5678, 4), "1.2346e+03");
    EXPECT_EQ(scientificText(-7.6e-5, 1), "-7.6e-05");
}

TEST(NumberTexts, TheClassicNumericLocaleMakesPrintfWriteAPointAgain) {
    testlocale::CommaLocale comma;
    ASSERT_TRUE(comma.ready()) << comma.problem();
    platform::useClassicNumericLocale();
    EXPECT_EQ(testlocale::printfHalf(), "0.5");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STRNE(std::setlocale(LC_MONETARY, nullptr), "C") << "only the numbers are reset";
}

}  // namespace
