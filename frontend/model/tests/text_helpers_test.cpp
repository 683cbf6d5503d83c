/*
 * Holds the text and number helpers to exact results, mostly by tables whose rows pair an input
 * with its expected output and run through one loop; the streamed text names the row that failed.
 * The file tests go through the disk instead: they write chosen bytes into the fixture's
 * directory, open them again with TextFile::open or OpenForReading and look at the lines or at the
 * shape recorded in the ReadResult. Many rows sit on an edge, such as a missing separator, a half
 * to be rounded or an empty text, so a changed edge shows up as one named row.
 */
#include "frontend/model/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"
#include "platform/prompt.h"

namespace {

using namespace zomar;
namespace fs = std::filesystem;

// A std::string and not a literal, so that "abc" + T joins texts; two bare literals cannot be
// added.
const std::string T = "\t";

// One text and separator with the results of both cuts, so StrBefore and StrAfter are held to the
// same position of the separator.
struct CutCase {
    const char* what;
    std::string text, sep;
    std::string before, after;
};

TEST(FieldCutting, StrBeforeAndStrAfterAtTheEdges) {
    // A separator that does not occur gives "" on both sides, so "def" alone loses its text. The
    // empty separator is the uneven case: nothing before it, the whole text after it. In "a -b -
    // c" the " -" before "b" is passed over, as the search wants all three characters, and the cut
    // falls at index 4.
    const std::vector<CutCase> cases = {
        {"two fields", "abc" + T + "def", T, "abc", "def"},
        {"last field without a TAB", "def", T, "", ""},
        {"field followed by its TAB", "def" + T, T, "def", ""},
        {"empty text", "", T, "", ""},
        {"empty separator", "abc", "", "", "abc"},
        {"separator of several characters", "case1 - my headline", " - ", "case1", "my headline"},
        {"only the whole separator counts", "a -b - c", " - ", "a -b", "c"},
        {"separator at the start", T + "x", T, "", "x"},
        {"first of several", "a" + T + "b" + T + "c", T, "a", "b" + T + "c"},
        {"leading blanks are kept", "  a" + T, T, "  a", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrBefore(c.text, c.sep), c.before) << c.what;
        EXPECT_EQ(StrAfter(c.text, c.sep), c.after) << c.what;
    }
}

TEST(FieldCutting, NthFieldNeedsASeparatorAfterTheField) {
    const std::string line = "a" + T + "b" + T + "c";
    EXPECT_EQ(NthField(line, T, 1), StrBefore(line, T));
    EXPECT_EQ(NthField(line, T, 1), "a");
    EXPECT_EQ(NthField(line, T, 2), "b");
    // Two StrAfter steps leave "c", and StrBefore finds no TAB in it. A line whose last field is
    // wanted this way needs a closing TAB, as the next check shows.
    EXPECT_EQ(NthField(line, T, 3), "") << "the last field has no TAB after it";
    EXPECT_EQ(NthField(line + T, T, 3), "c");
    // Once the separators run out the rest becomes "" and stays so, which makes a field number
    // past the end harmless.
    EXPECT_EQ(NthField(line, T, 7), "");
}

TEST(FieldCutting, StrAfterNthAndStrBetween) {
    const std::string line = "a" + T + "b" + T + "c";
    EXPECT_EQ(StrAfterNth(line, T, 2), "c");
    // With N = 0 no cut is made and the line comes back whole.
    EXPECT_EQ(StrAfterNth(line, T, 0), line);
    EXPECT_EQ(StrAfterNth(line, T, 3), "");
    EXPECT_EQ(StrBetween(line, T, T), "b");
    // After the first "-" stands " 2", a TAB and "3"; the cut at the TAB keeps the blank, since
    // cutting never trims.
    EXPECT_EQ(StrBetween("1 - 2" + T + "3", "-", T), " 2");
    EXPECT_EQ(StrBetween("x", T, T), "");
}

// 0xD7 and 0xF7 are the signs for multiplication and division. They lie inside the ranges of the
// accented letters and 0x20 apart, so without their exclusion one would turn into the other.
TEST(LetterCase, Latin1LettersChangeCaseOtherBytesStay) {
    EXPECT_EQ(ToLowerText("My Proj \xC4\xD6\xDC\xD7"), "my proj \xE4\xF6\xFC\xD7");
    EXPECT_EQ(ToUpperText("case1 \xE5\xF7"), "CASE1 \xC5\xF7");
}

// Adds nothing to its base, which supplies dir_ and write; the class gives these tests a suite
// name of their own.
class TrimmedLines : public zomar::testing::TempDirTest {};

TEST_F(TrimmedLines, ReadTrimmedLineAcceptsCrLfAndLfAndKeepsTabs) {
    // The first line has blanks before its CR, so the CR must go before the trimming can reach
    // them. The second has a blank behind its last TAB: the blank goes, the TAB stays. The third
    // has no line end and still counts as a line.
    write(dir_ / "f.txt", "  one \r\n\ttwo\t \nthree");
    auto file = TextFile::open(dir_ / "f.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadTrimmedLine(*file), "one");
    EXPECT_EQ(ReadTrimmedLine(*file), "\ttwo\t");
    EXPECT_EQ(ReadTrimmedLine(*file), "three");
    EXPECT_TRUE(file->atEnd());
    // Reading past the end gives the same "" as an empty line, so a reading loop has to ask atEnd
    // and not look at the text.
    EXPECT_EQ(ReadTrimmedLine(*file), "");
}

// How a file stands as text, which the preparation judges it by: a byte
// below 0x20 other than TAB inside a line (a CR without its LF among them)
// and a last line without its line end; bytes from 0x80 up are text.
TEST_F(TrimmedLines, TheShapeOfAFileTellsTheBytesThatNoEditorWrites) {
    // Lines and columns count from 1, so strayLine 0 means that no stray byte was found.
    struct Case {
        const char* what;
        std::string bytes;
        int lines;
        bool ended;
        int strayLine, strayColumn;
        unsigned char stray;
    };
    // The rows with a NUL pass their length, 8 and 6 bytes, because a string built from a bare
    // literal would end at the NUL. In the CR CR LF row the second CR belongs to the line end and
    // the first stays in the line, at column 3.
    const std::vector<Case> cases{
        {"an empty file", "", 0, true, 0, 0, 0},
        {"CR LF and LF lines with TABs", "a\tb\r\nc\n", 2, true, 0, 0, 0},
        {"a last line without its end", "a\r\nb", 2, false, 0, 0, 0},
        {"Latin-1 umlauts and a high byte", "K\xE4\xFCr\xFF\r\n", 1, true, 0, 0, 0},
        {"a NUL inside the second line", std::string("a\r\nb\0c\r\n", 8), 2, true, 2, 2, 0},
        {"a CR that no LF follows", "a\rb\r\n", 1, true, 1, 2, '\r'},
        {"a CR at the very end", "ab\r", 1, false, 1, 3, '\r'},
        {"CR CR LF", "ab\r\r\n", 1, true, 1, 3, '\r'},
        {"an escape and a later NUL", std::string("x\x1by\0\r\n", 6), 1, true, 1, 2, 0x1B},
    };
    for (const Case& c : cases) {
        write(dir_ / "f.txt", c.bytes);
        ReadResult r;
        // An assertion and not an expectation: when the file does not open, r holds no shape worth
        // comparing.
        ASSERT_TRUE(OpenForReading(dir_ / "f.txt", r)) << c.what;
        EXPECT_EQ(r.text.lines, c.lines) << c.what;
        EXPECT_EQ(r.text.lastLineEnded, c.ended) << c.what;
        EXPECT_EQ(r.text.strayLine, c.strayLine) << c.what;
        EXPECT_EQ(r.text.strayColumn, c.strayColumn) << c.what;
        EXPECT_EQ(r.text.strayByte, c.stray) << c.what;
        // The line number decides and not the byte, since a NUL that was found has the value 0 as
        // well.
        EXPECT_EQ(StrayByteText(r).empty(), c.strayLine == 0) << c.what;
    }
    // The second line is a TAB, "6", a CR and "10", which puts the CR in column 3.
    write(dir_ / "f.txt", "1\tW\r\n\t6\r10\r\n");
    ReadResult r;
    ASSERT_TRUE(OpenForReading(dir_ / "f.txt", r));
    // rfind with start 0 can match only at the beginning, so this fixes the opening of the message
    // and leaves its further wording free.
    EXPECT_EQ(StrayByteText(r).rfind("f.txt, line 2, column 3: a carriage return (0x0D) that no "
                                     "line feed follows stands inside the line",
                                     0),
              0u)
        << StrayByteText(r);
}

TEST_F(TrimmedLines, FileExistsOnlyForReadableFilesAndNeverCreatesOne) {
    write(dir_ / "there.txt", "x");
    fs::create_directories(dir_ / "folder");
    EXPECT_TRUE(FileExists(dir_ / "there.txt"));
    EXPECT_FALSE(FileExists(dir_ / "missing.txt"));
    EXPECT_FALSE(FileExists(dir_ / "folder"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(TextFile::open(dir_ / "missing.txt"));
    // Looks at the directory after the failed open, to see that asking for a missing file left
    // nothing behind.
    EXPECT_FALSE(fs::exists(dir_ / "missing.txt"));
}

TEST(SmallHelpers, MaxMinAndSwap) {
    EXPECT_EQ(MaxInt(3, -7), 3);
    EXPECT_EQ(MinInt(3, -7), -7);
    std::string a = "a", b = "b";
    SwapText(a, b);
    EXPECT_EQ(a + b, "ba");
}

TEST(Numbers, LeadingNumberTakesTheNumericStartOfTheText) {
    // Reading stops at the first character that cannot continue the number: "1,5" gives 1, and
    // "2e" gives 2 because an "e" without digits is no exponent. A text without a number gives 0,
    // the same as a typed zero.
    const std::vector<std::pair<std::string, double>> cases = {
        {"12.5", 12.5}, {"  -3", -3}, {"+.5", 0.5},  {"3.5 m", 3.5}, {"abc", 0},         {"", 0},
        {"-", 0},       {".", 0},     {"1e3", 1000}, {"2e", 2},      {"7" + T + "x", 7}, {"1,5", 1},
        {"-1", -1},     {"0042", 42},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << text;
    // 2.5 and 3.5 together show halves going to the even number, where rounding away from zero
    // would give 3 and 4. 1e30 is held at the largest 32-bit integer.
    EXPECT_EQ(LeadingInteger("2.5"), 2);
    EXPECT_EQ(LeadingInteger("3.5"), 4);
    EXPECT_EQ(LeadingInteger(" 3 "), 3);
    EXPECT_EQ(LeadingInteger("1e30"), 2147483647);
}

TEST(Numbers, SignedNumberTextHasABlankInTheSignPlace) {
    // Seven significant digits turn 12.857142857 into 12.85714. The last two rows stand on either
    // side of the change to an exponent: 0.0001 is still written out, 1e-5 is not.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, " 0"},        {45, " 45"},        {7.5, " 7.5"},
        {-2, "-2"},       {90, " 90"},        {12.857142857, " 12.85714"},
        {1e20, " 1E+20"}, {-0.25, "-.25"},    {0.5, " .5"},
        {1e-5, " 1E-05"}, {0.0001, " .0001"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(SignedNumberText(value), text) << value;
    // Double precision: 15 digits, and the form without the blank.
    EXPECT_EQ(SignedNumberText(0.87, kDoubleDigits), " .87");
    EXPECT_EQ(SignedNumberText(1.0 / 3.0, kDoubleDigits), " .333333333333333");
    EXPECT_EQ(NumberText(0.2, kDoubleDigits), ".2");
    EXPECT_EQ(NumberText(-0.25, kDoubleDigits), "-.25");
    EXPECT_EQ(NumberText(85, kDoubleDigits), "85");
}

TEST(Numbers, FormatNumFieldRoundsAndRightAligns) {
    struct Case {
        std::string text;
        int decimals, width;
        std::string result;
    };
    // The width counts the point and the sign. The double nearest to 1.005 lies slightly below it,
    // so rounding the binary value would give 1.00; the digits "1.005" give 1.01. A number that is
    // too long loses its end, so 123456.0 in four columns reads as 1234.
    const std::vector<Case> cases = {
        {"3.14159", 2, 8, "    3.14"},
        {"abc", 2, 6, "  0.00"},
        {"5", 0, 3, " 5."},
        {"-2.5", 1, 6, "  -2.5"},
        {"2.5", 0, 3, " 3."},      // halves go away from zero
        {"0.125", 2, 5, " 0.13"},  // worked on the decimal digits
        {"1.005", 2, 5, " 1.01"},
        {"-0.001", 2, 5, " 0.00"},  // no minus sign for a value that
                                    // rounds to zero
        {"9.999", 2, 6, " 10.00"},
        {"123456", 1, 4, "1234"},  // too long: cut to its first
                                   // columns
        {" 42 ", 3, 7, " 42.000"},
        {".5", 0, 2, "1."},
        {"1e3", 1, 7, " 1000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumField(c.text, c.decimals, c.width), c.result)
            << c.text << " " << c.decimals << " " << c.width;

    // Values computed from the texts (the fields of the prepared files).
    struct Value {
        double value;
        int decimals, width;
        const char* result;
    };
    // These rows pass a double and so reach the other overload, which does the rounding for both.
    for (const Value& c :
         std::vector<Value>{{5, 0, 10, "        5."},  // a point also without decimals
                            {-1, 2, 5, "-1.00"},       // fills five columns exactly
                            {100, 2, 5, "100.0"},      // too wide: cut to the width
                            {0.125, 2, 6, "  0.13"},   // halves away from zero
                            {1.005, 2, 5, " 1.01"},    // on the decimal digits
                            {-0.001, 2, 6, "  0.00"},  // no minus on a zero
                            {0.837, 2, 6, "  0.84"}})
        EXPECT_EQ(FormatNumField(c.value, c.decimals, c.width), c.result) << c.value;
}

TEST(Padding, PadTextAlignsCutsAndRefusesUnknownLetters) {
    struct Case {
        std::string text;
        int width;
        std::string align, result;
    };
    // Centring shows halves going to the even number: three spare blanks put 2 in front and 1
    // behind, one spare blank puts 0 in front and 1 behind, five put 2 in front and 3 behind.
    const std::vector<Case> cases = {
        {"abc", 6, "V", "abc   "}, {"abc", 6, "v", "abc   "}, {"abc", 6, "H", "   abc"},
        {"abc", 6, "h", "   abc"}, {"abc", 6, "C", "  abc "}, {"abc", 4, "C", "abc "},
        {"a", 6, "c", "  a   "},   {"abcdef", 3, "V", "abc"}, {"abcdef", 3, "H", "abc"},
        {"ab", 2, "C", "ab"},      {"abc", 6, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadText(c.text, c.width, c.align), c.result)
            << "'" << c.text << "' " << c.width << " " << c.align;
}

TEST(Padding, AnUnknownAlignmentLetterIsReportedAndGivesNothing) {
    ScriptedPrompter prompter;
    EXPECT_EQ(PadText("abc", 6, "X", &prompter), "");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Ange V,H eller C ");
    EXPECT_EQ(PadText("abc", 6, "", &prompter), "");
    EXPECT_EQ(PadText("abc", 6, "H", &prompter), "   abc");
    // The count is still the one from "X", so neither of the two calls in between added a message.
    EXPECT_EQ(prompter.shown.size(), 1u) << "valid or empty letters show nothing";
}

TEST(ValueChecks, IsNumberText) {
    // The text is taken as it stands, so a blank at the front already refuses it. "-." passes
    // because only the single characters "-", "." and "+" are turned away as a whole.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"12.5", true}, {"-3", true},   {"+.5", true},    {"5.", true},   {"-.", true},
        {"0", true},    {"1-2", false}, {"1.2.3", false}, {"1e5", false}, {"", false},
        {"-", false},   {".", false},   {"+", false},     {"1 2", false}, {" 1", false},
        {"1,5", false}, {"+-1", false}, {"--1", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(IsNumberText(text), ok) << "'" << text << "'";
}

TEST(ValueChecks, IsRealNumberText) {
    // The exponent needs its sign and then a digit from 1 to 9, so "1e5" and "1e+05" both fail,
    // while "e+5" passes since no digit is asked for before the "e". The long rows put the
    // deciding character at or beyond position 11, where the recorded sequence ends.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1.5e-3", true},
        {"-2", true},
        {".5", true},
        {"e+5", true},
        {"+1.5e+7", true},
        {"-1e-9", true},
        {"12345678901", true},
        {"5.", false},
        {"1e5", false},
        {"1e+05", false},
        {"1E+5", false},
        {"1 2", false},
        {"", false},
        {"-", false},
        {"e", false},
        {"1-2", false},
        {"+-1", false},
        {"1e+5e+5", false},
        {"1.2.3", false},
        {"123456789012", true},  // longer than the eleven recorded positions
        {"1.2345678901e+5", true},
        {"1.2345678901e5", false},
        {"1234567890e", false},   // "e" as the eleventh character, no exponent
        {"12345678901-", false},  // the faulty character beyond position 11 still counts
        {"1e-", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(IsRealNumberText(text), ok) << "'" << text << "'";
}

TEST(ValueChecks, CharacterClassesOfTheRealNumberCheck) {
    CharClasses cc;
    EXPECT_TRUE(IsRealNumberText("-1.5e+3", &cc));
    EXPECT_EQ(cc.CharClassSeq[1], 12);
    EXPECT_EQ(cc.CharClassSeq[2], 1);
    EXPECT_EQ(cc.CharClassSeq[3], 13);
    EXPECT_EQ(cc.CharClassSeq[5], 14);
    EXPECT_EQ(cc.CharClassCount[12], 1);
    EXPECT_EQ(cc.CharClassCount[11], 1);
    // The "e" of "-1.5e+3" is its fifth character, so a search of seven positions finds it and one
    // of four does not.
    EXPECT_EQ(CharClassIndex(cc, 14, 7), 5);
    EXPECT_EQ(CharClassIndex(cc, 14, 4), 0);
    EXPECT_EQ(CharClassIndex(cc, 14, 0), 0);
    // Every check starts from cleared classes.
    EXPECT_FALSE(IsRealNumberText("", &cc));
    EXPECT_EQ(cc.CharClassCount[12], 0);
    EXPECT_EQ(cc.CharClassSeq[1], 0);
}

TEST(ValueChecks, IsDigitsOrEmpty) {
    // An empty text passes, so a field that must hold a value needs its own test for that.
    EXPECT_TRUE(IsDigitsOrEmpty(""));
    EXPECT_TRUE(IsDigitsOrEmpty("0042"));
    EXPECT_FALSE(IsDigitsOrEmpty("4.2"));
    EXPECT_FALSE(IsDigitsOrEmpty("-4"));
    EXPECT_FALSE(IsDigitsOrEmpty(" 4"));
    EXPECT_FALSE(IsDigitsOrEmpty("4a"));
}

TEST(NameChecks, IsValidCaseNameCapitalisesAndRefusesPathChanges) {
    struct Case {
        std::string name, capitals;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"case1", "CASE1", true},   {"case a", "CASE A", false},
        {"v1.2", "V1.2", false},    {"..", "..", false},
        {"a/b", "A/B", false},      {"a\\b", "A\\B", false},
        {"a\tb", "A\tB", false},    {"", "", false},
        {"k\xE4k", "K\xC4K", true},
    };
    for (const auto& c : cases) {
        // The check rewrites its argument, so it gets a copy. The capitals are compared for
        // refused names too, since the change is made before the name is judged.
        std::string name = c.name;
        EXPECT_EQ(IsValidCaseName(name), c.ok) << c.name;
        EXPECT_EQ(name, c.capitals) << c.name;
    }
}

TEST(NameChecks, IsSafeEntryName) {
    // Only "." and ".." are refused as whole names; "..." and "my proj" are ordinary entries here,
    // though IsValidCaseName would refuse both.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"my proj", true}, {"case1", true}, {"", false},     {".", false},
        {"..", false},     {"a/b", false},  {"a\\b", false}, {"x\ny", false},
        {"\x7F", false},   {"...", true},   {"-", true},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(IsSafeEntryName(name), ok) << "'" << name << "'";
}

}  // namespace

// A number typed with a decimal comma gets the note that says to take a
// point; anything else that is no number gets none (it is simply refused).
TEST(TextHelpers, TheDecimalPointNoteIsForANumberWithItsComma) {
    const std::string note = " - use a decimal point, not a comma";
    // A lone "," would become a lone ".", which is no number, so it gets no note; "1,5,3" fails on
    // its second comma.
    const std::pair<const char*, bool> cases[] = {
        {"0,5", true},    {" -2,0 ", true}, {"5,", true}, {",5", true},   {"0.5", false},
        {"1,5,3", false}, {"abc", false},   {",", false}, {"1,x", false}, {"", false},
    };
    for (const auto& [text, noted] : cases)
        EXPECT_EQ(zomar::DecimalPointNote(text), noted ? note : std::string()) << text;
}
