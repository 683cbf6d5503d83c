/*
 * Exercises Fortran-style record I/O in both directions. For output, a format and its values
 * become records through fmt and formatRecords, or a message through messageText. For input,
 * FixedRecord hands out the fields of one record in the order of its format, while RecordReader
 * steps through the lines of a file and starts a free-format read with each list(). Both readers
 * keep a position, so the order of calls in a test decides which field or record an expectation is
 * about. Faults arrive as FormatError, whose cause, place and wording are checked too.
 */
#include "calc/common/core/fortran_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zc::fmt;
using zc::FormatError;
using zc::formatRecords;
using zc::FValue;

struct EditCase {
    const char* format;
    FValue value;
    const char* expected;
};

class EditDescriptor : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditDescriptor, WritesTheField) {
    const auto& c = GetParam();
    // One value for one descriptor must give exactly one record; the size is asserted first
    // because recs[0] would not exist in an empty result.
    auto recs = formatRecords(c.format, {c.value});
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0], c.expected) << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditDescriptor,
    ::testing::Values(
        // Iw: right-aligned, sign, overflow to asterisks.
        EditCase{"(I5)", 42LL, "   42"}, EditCase{"(I5)", -42LL, "  -42"},
        EditCase{"(I5)", 0LL, "    0"}, EditCase{"(I3)", 999LL, "999"},
        EditCase{"(I3)", 1000LL, "***"}, EditCase{"(I3)", -100LL, "***"},
        EditCase{"(I2)", -9LL, "-9"}, EditCase{"(I0)", -1234LL, "-1234"},
        // Iw.m: at least m digits.
        EditCase{"(I4.2)", 7LL, "  07"}, EditCase{"(I4.4)", 2002LL, "2002"},
        EditCase{"(I2.2)", 0LL, "00"}, EditCase{"(I4.3)", -5LL, "-005"},
        EditCase{"(I3.3)", -5LL, "***"},
        // A real given to an I field is rounded.
        EditCase{"(I4)", 2.6, "   3"},
        // Fw.d
        EditCase{"(F7.2)", 3.14159, "   3.14"}, EditCase{"(F7.2)", -3.145, "  -3.15"},
        EditCase{"(F5.2)", 0.5, " 0.50"}, EditCase{"(F3.2)", 0.5, ".50"},
        EditCase{"(F4.2)", -0.5, "-.50"}, EditCase{"(F5.1)", 999.94, "999.9"},
        EditCase{"(F5.1)", 999.96, "*****"}, EditCase{"(F10.3)", 12345678.0, "**********"},
        EditCase{"(F6.0)", 12.0, "   12."}, EditCase{"(F7.2)", 5LL, "   5.00"},
        EditCase{"(F0.1)", -12.25, "-12.3"},
        // Ties round away from zero; a value that rounds to zero loses its sign.
        EditCase{"(F5.2)", 0.125, " 0.13"}, EditCase{"(F5.2)", -0.125, "-0.13"},
        EditCase{"(F5.2)", -0.001, " 0.00"}, EditCase{"(F4.1)", 9.96, "10.0"},
        // Ew.d
        EditCase{"(E12.4)", 1234.5, "  0.1235E+04"}, EditCase{"(E12.4)", -0.000123, " -0.1230E-03"},
        EditCase{"(E10.4)", 0.0, "0.0000E+00"}, EditCase{"(E10.4)", -1234.5, "-.1235E+04"},
        EditCase{"(E9.4)", -1234.5, "*********"}, EditCase{"(E12.4)", 1e150, "  0.1000+151"},
        EditCase{"(E10.3)", 9.9996, " 0.100E+02"},
        // Aw and A
        EditCase{"(A6)", std::string("abc"), "   abc"}, EditCase{"(A2)", std::string("abc"), "ab"},
        EditCase{"(A)", std::string("free text"), "free text"}));

TEST(FormatRecords, LiteralsBlanksAndRecords) {
    EXPECT_EQ(fmt("(1X,'Total=',I3,3X,'end')", 7), std::vector<std::string>{" Total=  7   end"});
    // A doubled quote inside a literal stands for one quote character.
    EXPECT_EQ(fmt("(\"a\"\"b\",2X,A)", "c"), std::vector<std::string>{"a\"b  c"});
    EXPECT_EQ(fmt("(I2/I2)", 1, 2), (std::vector<std::string>{" 1", " 2"}));
    // A closing "/" ends the record and leaves an empty one.
    EXPECT_EQ(fmt("(I2/)", 1), (std::vector<std::string>{" 1", ""}));
    // A slash separates records, so one slash alone makes two empty ones, and a format with
    // nothing in it still makes one.
    EXPECT_EQ(fmt("(/)"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(fmt("()"), std::vector<std::string>{""});
}

TEST(FormatRecords, RepeatCountsAndGroups) {
    EXPECT_EQ(fmt("(3I3)", 1, 2, 3), std::vector<std::string>{"  1  2  3"});
    // The count before a group repeats its literals along with its field.
    EXPECT_EQ(fmt("(2(I2,'|'))", 1, 2), std::vector<std::string>{" 1| 2|"});
    EXPECT_EQ(fmt("(A3,2(1X,F4.1))", "ab", 1.0, 2.5), std::vector<std::string>{" ab  1.0  2.5"});
}

TEST(FormatRecords, FormatStartsAgainOnANewRecordWhenValuesRemain) {
    // Five values for three fields: the format starts over on a second record, which ends after
    // the fifth value.
    EXPECT_EQ(fmt("(3F5.1)", 1.0, 2.0, 3.0, 4.0, 5.0),
              (std::vector<std::string>{"  1.0  2.0  3.0", "  4.0  5.0"}));
    // Output stops at the first field without a value, literals before it are written.
    EXPECT_EQ(fmt("(I2,' and',I2,' end')", 1), std::vector<std::string>{" 1 and"});
    // The colon ends the output when no value is left, so the literal after it is not written,
    // unlike the one in the case above.
    EXPECT_EQ(fmt("(I2,:,' and')", 1), std::vector<std::string>{" 1"});
}

TEST(FormatRecords, PositionsWithTabs) {
    // T moves to an absolute column: x goes to column 5, then T2 steps back and puts y in column 2
    // without clearing what is already there.
    EXPECT_EQ(fmt("(T5,A,T2,A)", "x", "y"), std::vector<std::string>{" y  x"});
}

TEST(FormatRecords, BadFormatsAndValuesAreErrors) {
    // The faults in turn: an unclosed parenthesis, two letters that are not accepted, an F without
    // decimals, then text and numbers given to each other's fields. Integers and reals may be
    // swapped, as the table shows.
    EXPECT_THROW(fmt("(I5", 1), FormatError);
    EXPECT_THROW(fmt("(Q5)", 1), FormatError);
    EXPECT_THROW(fmt("(G10.3)", 1.0), FormatError);
    EXPECT_THROW(fmt("(F5)", 1.0), FormatError);
    EXPECT_THROW(fmt("(I5)", "text"), FormatError);
    EXPECT_THROW(fmt("(A5)", 1), FormatError);
    // Starting this format again could never use up the value, so it has to be an error.
    EXPECT_THROW(fmt("('only text')", 1), FormatError);  // no field for the value
}

// ---------------------------------------------------------------------------

// Messages keep the fields of their format, but a number too wide for its
// field is written whole instead of as asterisks.
TEST(FormatMessage, NumbersTakeTheWidthTheyNeed) {
    EXPECT_EQ(zc::messageText("(2(A,I4))", "Number of walls is : ", 12, " Max walls is : ", 200),
              "Number of walls is :   12 Max walls is :  200");
    // 10000 needs five columns in an I4 field, so the field grows by one and the text after it
    // moves right.
    EXPECT_EQ(zc::messageText("(2(A,I4))", "Number of walls is : ", 10000, " Max walls is : ", 200),
              "Number of walls is : 10000 Max walls is :  200");
    EXPECT_EQ(zc::messageText("(A,I3)", "Kind is : ", -2000000000), "Kind is : -2000000000");
    // Only the width gives way; the two decimals of F6.2 still round the value.
    EXPECT_EQ(zc::messageText("(A,F6.2)", "A = ", 12345.678), "A = 12345.68");
    EXPECT_EQ(zc::fmt("(A,I3)", "Kind is : ", 1000).front(),
              "Kind is : ***");  // records keep their widths
    EXPECT_EQ(zc::numberText(84.0), "84");
    EXPECT_EQ(zc::numberText(-0.5), "-0.5");
    EXPECT_EQ(zc::numberText(1e30), "1e+30");
}

TEST(FixedRecord, ImpliedDecimalsBlankFieldsAndShortRecords) {
    // Columns 1-10 are the text, then come four fields of seven columns, the last of them blank.
    // The record ends there, so the I3 field lies beyond it. The 4 is the record number that
    // errors report.
    zc::FixedRecord r("Wall one      2.5    250-1.25E1       ", "(A10,4F7.2,I3)", 4);
    EXPECT_EQ(r.text(), "Wall one  ");
    EXPECT_DOUBLE_EQ(r.real(), 2.5);    // "    2.5": point given
    EXPECT_DOUBLE_EQ(r.real(), 2.5);    // "    250": two implied decimals
    EXPECT_DOUBLE_EQ(r.real(), -12.5);  // "-1.25E1"
    EXPECT_DOUBLE_EQ(r.real(), 0.0);    // blank
    EXPECT_EQ(r.integer(), 0);          // past the end of the record
    EXPECT_EQ(r.fieldsLeft(), 0u);
    // Reading does not start the format again as writing does: a read after the last field is an
    // error.
    EXPECT_THROW(r.integer(), FormatError);
}

struct FixedCase {
    const char* record;
    const char* format;
    double expected;
};

class FixedReal : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedReal, ReadsTheField) {
    zc::FixedRecord r(GetParam().record, GetParam().format);
    EXPECT_DOUBLE_EQ(r.real(), GetParam().expected) << GetParam().record;
}

// Implied decimals apply only when the field has no point: 12345 under F8.2 is 123.45, and 15E+2
// is 0.15 times 100 = 15. Blanks inside a field are skipped, so "1 2.5" is 12.5, and a bare sign
// can start the exponent, as in 1.5-01. The I5 row shows that real() also reads integer fields.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedReal,
    ::testing::Values(FixedCase{"   12345", "(F8.2)", 123.45},
                      FixedCase{"  123.45", "(F8.2)", 123.45},
                      FixedCase{"      -5", "(F8.3)", -0.005},
                      FixedCase{"  1.5E+2", "(F8.2)", 150.0}, FixedCase{"   15E+2", "(F8.2)", 15.0},
                      FixedCase{"  1.5D-1", "(E8.2)", 0.15}, FixedCase{"  1.5-01", "(E8.2)", 0.15},
                      FixedCase{"1 2.5   ", "(F8.2)", 12.5}, FixedCase{"    7   ", "(F8.0)", 7.0},
                      FixedCase{"xx 4.0", "(2X,F4.1)", 4.0}, FixedCase{"   42", "(I5)", 42.0}));

TEST(FixedRecord, BadTextNamesRecordAndField) {
    // The I6 field takes columns 1-6 and the F5.1 field the next five, so the letters fall in
    // field 2.
    zc::FixedRecord r("    12  abc", "(I6,F5.1)", 17);
    EXPECT_EQ(r.integer(), 12);
    try {
        r.real();
        FAIL() << "no error";
    } catch (const FormatError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("Record 17"), std::string::npos) << m;
        EXPECT_NE(m.find("field 2"), std::string::npos) << m;
    }
    zc::FixedRecord i("  1.5", "(I5)");
    EXPECT_THROW(i.integer(), FormatError);
}

TEST(FixedRecord, IntegerPartOfARealField) {
    zc::FixedRecord r("   3.00  12.75", "(2F7.2)");
    EXPECT_EQ(r.integer(), 3);
    EXPECT_EQ(r.integer(), 12);
}

// Values beyond the range of a real, or a real field's integer part beyond
// the integer range, are read errors rather than infinities or undefined
// conversions.
TEST(FixedRecord, ValuesBeyondTheRangeAreErrors) {
    struct Case {
        const char* record;
        const char* format;
        bool asInt;
    };
    // 1.E999 is too large for a double. 1.E99 and -1.E19 are good doubles but lie outside the
    // 64-bit integers, which end near 9.22E18, so they fail only when read as integers.
    for (Case c : {Case{"1.E999", "(F7.2)", false}, Case{"-1.E999", "(F7.2)", false},
                   Case{" 1.E99", "(F7.2)", true}, Case{"-1.E19", "(F7.2)", true},
                   Case{"1.E999", "(F7.2)", true}}) {
        zc::FixedRecord r(c.record, c.format, 4);
        try {
            if (c.asInt)
                r.integer();
            else
                r.real();
            ADD_FAILURE() << c.record << " read without error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("Record 4, field 1"), std::string::npos)
                << e.what();
        }
    }
    zc::FixedRecord ok("1.E18", "(F7.2)");
    EXPECT_EQ(ok.integer(), 1000000000000000000LL);
}

// ---------------------------------------------------------------------------

TEST(ListRead, SeparatorsQuotesAndRuns) {
    // A comma with blanks or a TAB around it is one separator, and blanks alone separate as well.
    zc::RecordReader in({"1,\t2   3 , 4,'a b',\"it''s\"  'x''y'", "next"});
    int a = 0, b = 0, c = 0, d = 0;
    std::string s1, s2, s3;
    in.list() >> a >> b >> c >> d >> s1 >> s2 >> s3;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(s1, "a b");
    EXPECT_EQ(s2, "it''s");  // only the opening quote doubles inside
    EXPECT_EQ(s3, "x'y");
    EXPECT_EQ(in.nextRecord(), "next");
}

TEST(ListRead, SlashEndsTheReadAndLeavesTargets) {
    zc::RecordReader in({"1 2 / 3", "4"});
    // The 77 shows that an item after the slash keeps the value its target had.
    int a = 0, b = 0, c = 77;
    // The read is held in a variable so that ended() can be asked about it afterwards.
    auto r = in.list();
    r >> a >> b >> c;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 77);
    EXPECT_TRUE(r.ended());
    int e = 0;
    // The 3 behind the slash is dropped with its record; a new read starts on the next one.
    in.list() >> e;
    EXPECT_EQ(e, 4);
}

TEST(ListRead, NullValuesAndRepeatCounts) {
    // 3*2.5 supplies three values and 2* two nulls, which leave their targets alone, so the 9 is
    // the tenth item.
    zc::RecordReader in({",5,,7 3*2.5 2* 9"});
    int a = -1, b = -1, c = -1, d = -1;
    double x = 0, y = 0, z = 0;
    int n1 = -1, n2 = -1, last = 0;
    in.list() >> a >> b >> c >> d >> x >> y >> z >> n1 >> n2 >> last;
    EXPECT_EQ(a, -1);  // leading comma: null
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, -1);  // ",,"
    EXPECT_EQ(d, 7);
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_DOUBLE_EQ(z, 2.5);
    EXPECT_EQ(n1, -1);
    EXPECT_EQ(n2, -1);
    EXPECT_EQ(last, 9);
}

TEST(ListRead, ContinuesOverLinesAndNextReadStartsOnANewLine) {
    zc::RecordReader in({"1 2", "", "3 4 5", "6 7"});
    int a, b, c, d;
    in.list() >> a >> b >> c;  // continues over the blank line
    EXPECT_EQ(c, 3);
    // The line number is that of the record the read ended in, with the blank one counted.
    EXPECT_EQ(in.lineNumber(), 3);
    in.list() >> d;  // "4 5" are skipped
    EXPECT_EQ(d, 6);
    EXPECT_TRUE(in.atEnd());
    EXPECT_THROW(in.list() >> a, FormatError);
}

TEST(ListRead, NumbersInTheirForms) {
    zc::RecordReader in({"-1.5e2 .5 3. 1D3 +4 -7"});
    double a, b, c, d;
    float f;
    long long n;
    in.list() >> a >> b >> c >> d >> f >> n;
    EXPECT_DOUBLE_EQ(a, -150.0);
    EXPECT_DOUBLE_EQ(b, 0.5);
    EXPECT_DOUBLE_EQ(c, 3.0);
    EXPECT_DOUBLE_EQ(d, 1000.0);
    EXPECT_FLOAT_EQ(f, 4.0f);
    EXPECT_EQ(n, -7);
}

TEST(ListRead, BadNumbersNameTheRecord) {
    struct Case {
        const char* line;
        bool asInt;
    };
    // Each row breaks a different rule: no number at all, a fraction or a quoted digit for an
    // integer, two points, a value beyond the 32-bit int target, and two beyond the range of a
    // double.
    for (Case c : {Case{"abc", false}, Case{"1.5", true}, Case{"'5'", true}, Case{"1.2.3", false},
                   Case{"99999999999", true}, Case{"1e999", false}, Case{"-1D400", false}}) {
        zc::RecordReader in({"ok", c.line}, "dat4.dat");
        // Steps over the good record so that the bad one is record 2.
        in.nextRecord();
        try {
            if (c.asInt) {
                int v;
                in.list() >> v;
            } else {
                double v;
                in.list() >> v;
            }
            ADD_FAILURE() << c.line << " read without error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("dat4.dat record 2"), std::string::npos)
                << e.what();
        }
    }
}

// A reader's error carries its place and what was wrong as fields, so a
// program can word its own message.
TEST(FormatError, CarriesThePlaceAndTheFault) {
    try {
        zc::FixedRecord r("    12  abc", "(I6,F5.1)", 17);
        r.integer();
        r.real();
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(e.cause(), FormatError::Cause::BadField);
        EXPECT_EQ(e.place().record, 17);
        // The first field ends at column 6, so the five columns of the second are 7 to 11, counted
        // from 1.
        EXPECT_EQ(e.place().firstColumn, 7);
        EXPECT_EQ(e.place().lastColumn, 11);
        EXPECT_EQ(e.detail(), "\"abc\" is not a number");
        EXPECT_EQ(e.inRecord(), "columns 7-11: \"abc\" is not a number");
    }
    zc::RecordReader in({"1 x"}, "dat1.dat");
    try {
        // The place and the item number have to survive the passage through readNamed.
        zc::readNamed(in, "dat1.dat", [&] {
            double a, b;
            in.list() >> a >> b;
            return 0;
        });
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(e.place().record, 1);
        EXPECT_EQ(e.place().item, 2);
        EXPECT_EQ(e.inRecord(), "item 2: \"x\" is not a number");
    }
    // A read that goes on over records counts the items of the record it
    // names: the third record's second value, the seventh of the read.
    zc::RecordReader lines({"1 2 3", "4", "5 x 7"}, "Comfort.GGG");
    try {
        double v[7];
        // One ListRead serves the whole loop, which is what lets it run on over the records;
        // calling list() for each value would start a new record every time.
        zc::ListRead read = lines.list();
        for (double& x : v) read >> x;
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(e.place().record, 3);
        EXPECT_EQ(e.place().item, 2);
        EXPECT_EQ(e.inRecord(), "item 2: \"x\" is not a number");
        EXPECT_EQ(std::string(e.what()), "Comfort.GGG record 3, item 2: \"x\" is not a number");
    }
    // With no records at all, a free-format read and nextRecord must both report the end of the
    // file as the cause, not a bad field.
    zc::RecordReader empty({}, "dat1.dat");
    try {
        double a;
        empty.list() >> a;
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(e.cause(), FormatError::Cause::EndOfFile);
    }
    try {
        empty.nextRecord();
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(e.cause(), FormatError::Cause::EndOfFile);
        // Named by a reader of the file, the error keeps its fields.
        EXPECT_EQ(e.prefixed("1.DAT: ").cause(), FormatError::Cause::EndOfFile);
        // Named once: a message that starts with the name keeps it.
        EXPECT_STREQ(e.named("dat1.dat").what(), "dat1.dat: end of file after record 0");
        // The message starts with the bare file name and not with this path, so the path is put in
        // front.
        EXPECT_STREQ(e.named("temporar/dat1.dat").what(),
                     "temporar/dat1.dat: dat1.dat: end of file after record 0");
        EXPECT_EQ(e.named("temporar/dat1.dat").cause(), FormatError::Cause::EndOfFile);
    }
}

// A value beyond the 32-bit range read into a 32-bit target is a read
// error, as it is for a 64-bit one beyond its range.
TEST(ListRead, RealsBeyondTheThirtyTwoBitRangeAreErrors) {
    // The largest 32-bit real is about 3.4028e38, so 3.4e38 fits and 1e39 does not, though a
    // double holds it easily.
    zc::RecordReader in({"3.4e38 1e39", "-1e39", "1e39"}, "dat4.dat");
    float f = 0;
    double d = 0;
    try {
        in.list() >> f >> f;
        FAIL();
    } catch (const FormatError& e) {
        // The first item was stored before the second failed; an error does not undo earlier
        // targets.
        EXPECT_FLOAT_EQ(f, 3.4e38f);
        EXPECT_EQ(e.inRecord(), "item 2: 1e+39 is beyond the range of a 32-bit real");
    }
    // The failed read has used up its record, so this one starts on the second and the double
    // below gets the third.
    EXPECT_THROW(in.list() >> f, FormatError);
    in.list() >> d;
    EXPECT_DOUBLE_EQ(d, 1e39);
}

TEST(RecordReader, RecordsBackspaceAndEnd) {
    zc::RecordReader in({"a", "b"}, "f.txt");
    EXPECT_EQ(in.nextRecord(), "a");
    EXPECT_EQ(in.nextRecord(), "b");
    in.backspace();
    // The line number counts the records already read, so stepping back from 2 gives 1 and the
    // next read returns "b" again.
    EXPECT_EQ(in.lineNumber(), 1);
    EXPECT_EQ(in.nextRecord(), "b");
    EXPECT_TRUE(in.atEnd());
    EXPECT_THROW(in.nextRecord(), FormatError);
    EXPECT_THROW(zc::RecordReader::fromFile("/nonexistent/dir/file.txt"), FormatError);
}

}  // namespace
