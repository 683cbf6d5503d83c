/*
 * Compares the fast number readers with the general formatted readers on the same text. Two tables
 * state which tokens and which fixed-column fields the fast path takes; for each one taken, the
 * test reads the text again through RecordReader or FixedRecord and requires the same result, bit
 * for bit for reals. A refused text is checked only for the refusal, not for a value. One further
 * test walks a single PlainNumbers reader through a whole record, where each call continues after
 * the value before it.
 */
#include "calc/common/core/plain_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "calc/common/core/fortran_io.h"

namespace {

// The general readers are the reference: whatever the fast path takes, a
// free-format or fixed-column read of the same text must give bit for bit.

std::optional<double> listReal(const std::string& text) {
    // A FormatError becomes an empty result, so the test can name the offending token in an
    // assertion instead of ending on the exception.
    try {
        zc::RecordReader in({text});
        double v = 0.0;
        in.list() >> v;
        return v;
    } catch (const zc::FormatError&) {
        return std::nullopt;
    }
}

std::optional<long long> listInteger(const std::string& text) {
    try {
        zc::RecordReader in({text});
        // Read as an int, the type the test hands to next(), and widened only on return, so the
        // reference has the same range as the fast path.
        int v = 0;
        in.list() >> v;
        return v;
    } catch (const zc::FormatError&) {
        return std::nullopt;
    }
}

bool sameBits(double a, double b) {
    // Comparing bytes tells -0.0 from 0.0, which == does not; tokens such as "-0" and "-0.000"
    // depend on it.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct TokenCase {
    const char* text;
    // Stated apart from the real flag because the same token can differ: "42" is taken as both,
    // "12.345" only as a real.
    bool integer;  // taken by the fast path as an integer
    bool real;     // taken by the fast path as a real
};

class PlainToken : public ::testing::TestWithParam<TokenCase> {};

// Every value the writers give is taken; anything in another form is left
// to the general reader, and what is taken reads as the general reader
// reads it.
TEST_P(PlainToken, TakesThePlainFormAsTheFreeFormatReadDoes) {
    const TokenCase& c = GetParam();
    int i = 0;
    double d = 0.0;
    // Each read gets its own reader, because a successful next() moves past the token and would
    // leave nothing for the second.
    const bool gotInt = zc::PlainNumbers(c.text).next(i);
    const bool gotReal = zc::PlainNumbers(c.text).next(d);
    EXPECT_EQ(gotInt, c.integer) << c.text;
    EXPECT_EQ(gotReal, c.real) << c.text;
    if (gotInt) {
        const std::optional<long long> ref = listInteger(c.text);
        // Must be an ASSERT: the next line dereferences the optional, which is empty if the
        // general reader refused a token that the fast path took.
        ASSERT_TRUE(ref) << c.text;
        EXPECT_EQ(i, *ref) << c.text;
    }
    if (gotReal) {
        const std::optional<double> ref = listReal(c.text);
        ASSERT_TRUE(ref) << c.text;
        EXPECT_TRUE(sameBits(d, *ref)) << c.text << ": " << d << " against " << *ref;
    }
}

// "-123456789" with nine digits is taken as an integer, but "1234567890" is not, although it would
// fit a 32-bit int; as a real it is taken. The long decimals hold more digits than a double can,
// so they test that the rounding matches too. Signs with "+", exponents, repeat counts and
// separators are refused as a whole.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainToken,
    ::testing::Values(TokenCase{"0", true, true}, TokenCase{"-0", true, true},
                      TokenCase{"42", true, true}, TokenCase{"-123456789", true, true},
                      TokenCase{"1234567890", false, true}, TokenCase{"007", true, true},
                      TokenCase{"12.345", false, true}, TokenCase{"-0.000", false, true},
                      TokenCase{".5", false, true}, TokenCase{"5.", false, true},
                      TokenCase{"-.5", false, true}, TokenCase{"0.1", false, true},
                      TokenCase{"-273.150", false, true},
                      TokenCase{"123456789012345678901234567890.5", false, true},
                      TokenCase{"0.30000000000000004441", false, true},
                      TokenCase{"+1", false, false}, TokenCase{"1e3", false, false},
                      TokenCase{"1.5E-2", false, false}, TokenCase{"1,5", false, false},
                      TokenCase{"2*3", false, false}, TokenCase{"1/", false, false},
                      TokenCase{"'1'", false, false}, TokenCase{"-", false, false},
                      TokenCase{".", false, false}, TokenCase{"1.2.3", false, false},
                      TokenCase{"--1", false, false}, TokenCase{"1-", false, false},
                      TokenCase{"******", false, false}, TokenCase{"", false, false},
                      TokenCase{"x", false, false}));

// A record of several values: blanks and TABs part them, the values come in
// order and the end of the record ends them.
TEST(PlainNumbers, ValuesOfARecordInOrder) {
    zc::PlainNumbers p("  1  12\t-3.5   0.250 7");
    int a = 0, b = 0;
    double c = 0.0, d = 0.0, e = 0.0, f = 0.0;
    // The && chain reads strictly left to right and stops at the first refusal, so each variable
    // gets the value at its own place in the record.
    ASSERT_TRUE(p.next(a) && p.next(b) && p.next(c) && p.next(d) && p.next(e));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 12);
    EXPECT_EQ(c, -3.5);
    EXPECT_EQ(d, 0.25);
    // The token is "7", without a point: next() takes a whole number for a real as well.
    EXPECT_EQ(e, 7.0);
    EXPECT_FALSE(p.next(f));
    // A value in another form stops the fast path there.
    zc::PlainNumbers q("1 2,3");
    ASSERT_TRUE(q.next(a));
    // "2,3" is refused as a whole; the reader does not hand back the 2 before the comma.
    EXPECT_FALSE(q.next(b));
}

struct FieldCase {
    const char* record;
    // start counts the columns skipped before the field, so it is zero-based: in "xx  -1.50",
    // start 2 and width 7 select "  -1.50".
    std::size_t start, width;
    const char* format;  // the field as a fixed-column read takes it
    bool integer, real;  // taken by the fast path
};

class PlainField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PlainField, TakesThePlainFormAsTheFixedColumnReadDoes) {
    const FieldCase& c = GetParam();
    long long i = 0;
    double d = 0.0;
    const bool gotInt = zc::plainFixedField(c.record, c.start, c.width, i);
    const bool gotReal = zc::plainFixedField(c.record, c.start, c.width, d);
    EXPECT_EQ(gotInt, c.integer) << '"' << c.record << '"';
    EXPECT_EQ(gotReal, c.real) << '"' << c.record << '"';
    // Turns the offset into a skip for the reference format: start 2 with "F7.2" gives
    // "(2X,F7.2)", and start 0 adds nothing.
    const std::string skip = c.start ? std::to_string(c.start) + "X," : "";
    if (gotInt) {
        zc::FixedRecord r(c.record, "(" + skip + "I" + std::to_string(c.width) + ")");
        EXPECT_EQ(i, r.integer()) << '"' << c.record << '"';
    }
    if (gotReal) {
        zc::FixedRecord r(c.record, "(" + skip + c.format + ")");
        const double ref = r.real();
        // The values are compared by their bits, so a zero must carry the same sign in both.
        EXPECT_TRUE(sameBits(d, ref)) << '"' << c.record << "\": " << d << " against " << ref;
    }
}

// Unlike a free token, a field of digits without a point is not taken as a real: under F8.2 the
// general read places the point itself, making "   12345" 123.45. A written point overrides the
// format's decimals, so "  1234.567" is taken under F10.1. Refused too are blanks after the
// number, a TAB, and "    1.5", whose seven characters do not fill the width of eight. An
// all-blank field is taken by both reads.
INSTANTIATE_TEST_SUITE_P(Table, PlainField,
                         ::testing::Values(FieldCase{"  5", 0, 3, "F3.0", true, false},
                                           FieldCase{" -5", 0, 3, "F3.0", true, false},
                                           FieldCase{"   ", 0, 3, "F3.0", true, true},
                                           FieldCase{" 12 24", 3, 3, "F3.0", true, false},
                                           FieldCase{"    -0.125", 0, 10, "F10.3", false, true},
                                           FieldCase{"  1234.567", 0, 10, "F10.1", false, true},
                                           FieldCase{"xx  -1.50", 2, 7, "F7.2", false, true},
                                           FieldCase{"   12345", 0, 8, "F8.2", true, false},
                                           FieldCase{"1 2.5   ", 0, 8, "F8.2", false, false},
                                           FieldCase{"  1.5E+2", 0, 8, "F8.2", false, false},
                                           FieldCase{"    +1.5", 0, 8, "F8.2", false, false},
                                           FieldCase{"  1.5   ", 0, 8, "F8.2", false, false},
                                           FieldCase{"    1.5", 0, 8, "F8.2", false, false},
                                           FieldCase{"  \t1.5", 0, 6, "F6.2", false, false},
                                           FieldCase{"****", 0, 4, "F4.1", false, false}));

}  // namespace
