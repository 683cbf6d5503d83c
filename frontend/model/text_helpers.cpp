/*
 * Cuts Latin-1 lines into fields, reads text files into lines, turns texts into numbers and back,
 * and checks typed values and names. A file is read whole: TextFile::open splits the bytes,
 * shapeOf judges them, and OpenForReading puts the outcome into a ReadResult that StrayByteText
 * and NoteLeftOut work on later. A number field runs from LeadingNumber through roundedDecimal to
 * PadText. Input that does not fit mostly comes back as an empty text, 0, false or an empty
 * optional, so callers must know which of these can also be a real value. The functions share no
 * state; the read position belongs to each TextFile.
 */
#include "frontend/model/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "frontend/model/app_state.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/prompt.h"
#include "platform/text.h"

namespace zomar {

// ---- cutting lines into fields -------------------------------------------

std::string StrBefore(const std::string& text, const std::string& sep) {
    if (text.empty() || sep.empty()) return "";
    std::size_t pos = text.find(sep);
    // A missing separator gives the same "" as an empty first field, so a caller cannot tell the
    // two apart from this result.
    if (pos == std::string::npos) return "";
    return text.substr(0, pos);
}

std::string StrAfter(const std::string& text, const std::string& sep) {
    if (text.empty()) return "";
    if (sep.empty()) return text;
    std::size_t pos = text.find(sep);
    if (pos == std::string::npos) return "";
    // Steps over the whole separator: in "case1 - my headline" it is found at 5 and is 3 long, so
    // the rest starts at 8.
    return text.substr(pos + sep.size());
}

std::string StrBetween(const std::string& text, const std::string& first,
                       const std::string& second) {
    // SECOND is looked for only behind FIRST, so both may be the same: with TABs, "a", "b", "c"
    // gives "b".
    return StrBefore(StrAfter(text, first), second);
}

std::string NthField(const std::string& text, const std::string& sep, int n) {
    std::string rest = text;
    // Runs N - 1 times, so 1 and anything below it leave the text whole. When the separators run
    // out, REST becomes "" and further rounds keep it so.
    for (int i = 1; i < n; ++i) rest = StrAfter(rest, sep);
    return StrBefore(rest, sep);
}

std::string StrAfterNth(const std::string& text, const std::string& sep, int n) {
    std::string rest = text;
    for (int i = 0; i < n; ++i) rest = StrAfter(rest, sep);
    return rest;
}

std::string FirstCommaToPoint(std::string text) {
    const auto p = text.find(',');
    if (p != std::string::npos) text[p] = '.';
    return text;
}

std::string ToLowerText(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        // The ranges need the unsigned value: where char is signed, bytes from 0x80 up are
        // negative and would match none of the accented letters.
        unsigned char c = static_cast<unsigned char>(ch);
        // Capitals and small letters lie 0x20 apart, as 0xC4 and 0xE4 do. The range stops at 0xDE
        // because 0xDF, the sharp s, is a small letter already.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 0x20);
    }
    return out;
}

std::string ToUpperText(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Stops at 0xFE: 0xFF is a small letter whose capital Latin-1 does not have, and taking
        // 0x20 away would make it 0xDF, another letter.
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            ch = static_cast<char>(c - 0x20);
    }
    return out;
}

// ---- files -----------------------------------------------------------------

namespace {

// The shape of the text BYTES split into LINES.
TextShape shapeOf(const std::string& bytes, const std::vector<std::string>& lines) {
    TextShape shape;
    shape.lines = static_cast<int>(lines.size());
    // An empty file counts as ended, since it has no last line that could have been cut off.
    shape.lastLineEnded = bytes.empty() || bytes.back() == '\n';
    if (!lines.empty()) shape.lastLine = lines.back();
    // The line ends are gone from LINES (a CR before its LF with them), so
    // any byte below 0x20 but TAB that is left stands inside a line.
    for (std::size_t i = 0; i < lines.size() && shape.strayLine == 0; ++i)
        for (std::size_t c = 0; c < lines[i].size(); ++c) {
            // Without the cast a signed char from 0x80 up would be negative, and each accented
            // letter would count as a stray byte.
            const auto u = static_cast<unsigned char>(lines[i][c]);
            if (u < 0x20 && u != '\t') {
                shape.strayLine = static_cast<int>(i) + 1;
                shape.strayColumn = static_cast<int>(c) + 1;
                shape.strayByte = u;
                // Leaves the inner loop only; the outer one stops by its own test of strayLine. So
                // the first stray byte in the file is the one recorded.
                break;
            }
        }
    // The lines lose a CR at the very end as well, where no LF follows it.
    if (shape.strayLine == 0 && !bytes.empty() && bytes.back() == '\r') {
        shape.strayLine = shape.lines;
        // The CR is already gone from the line, so its column is one past what is left: "ab" and a
        // CR give column 3.
        shape.strayColumn = static_cast<int>(lines.back().size()) + 1;
        shape.strayByte = '\r';
    }
    return shape;
}

}  // namespace

std::optional<TextFile> TextFile::open(const std::filesystem::path& file, bool* unreadable) {
    // Set before anything can fail, so the caller's flag has a meaning on each way out.
    if (unreadable) *unreadable = false;
    if (FileExists(file)) {
        try {
            const std::string bytes = platform::readBytes(file);
            std::vector<std::string> lines = platform::splitLines(bytes);
            // Must come before the return, which moves LINES away and leaves nothing to judge.
            const TextShape shape = shapeOf(bytes, lines);
            return TextFile(std::move(lines), shape);
        } catch (const std::exception&) {
        }
    }
    std::error_code ec;
    if (unreadable && !file.empty())
        *unreadable = std::filesystem::exists(std::filesystem::status(file, ec));
    return std::nullopt;
}

std::string TextFile::nextLine() {
    if (atEnd()) return "";
    // After the step next_ equals the number, from 1, of the line just returned, which is what
    // lineNumber gives.
    return lines_[next_++];
}

std::optional<TextFile> OpenForReading(const std::filesystem::path& file, ReadResult& result) {
    result.file = file;
    bool unreadable = false;
    auto text = TextFile::open(file, &unreadable);
    result.outcome = text         ? ReadOutcome::Read
                     : unreadable ? ReadOutcome::Unreadable
                                  : ReadOutcome::Missing;
    // A failed open stores an empty shape, so a ReadResult used again does not keep the shape of
    // an earlier file.
    result.text = text ? text->shape() : TextShape{};
    result.reason = unreadable ? platform::unreadableReason(file) : std::string();
    return text;
}

std::string StrayByteText(const ReadResult& r) {
    const TextShape& t = r.text;
    if (t.strayLine == 0) return "";
    static const char* const hex = "0123456789ABCDEF";
    // Each half of the byte picks one hex digit: 0x0D gives index 0 and index 13, hence "0D".
    const std::string byte = std::string("0x") + hex[t.strayByte >> 4] + hex[t.strayByte & 15];
    const std::string what = t.strayByte == '\r'
                                 ? "a carriage return (" + byte + ") that no line feed follows"
                                 : "the control character " + byte;
    return platform::pathText(r.file.filename()) + ", line " + std::to_string(t.strayLine) +
           ", column " + std::to_string(t.strayColumn) + ": " + what +
           " stands inside the line; no editor writes one, so the file is damaged (a line may "
           "have been joined to the next or cut)";
}

void NoteLeftOut(ReadResult& result, int line, const std::string& problem) {
    // The outcome itself marks that an item is recorded, so a second call leaves the first line
    // and problem alone.
    if (result.outcome == ReadOutcome::Skipped) return;
    result.outcome = ReadOutcome::Skipped;
    result.line = line;
    result.problem = problem;
}

std::string ReadTrimmedLine(TextFile& file) {
    return platform::trimBlanks(file.nextLine());
}

bool FileExists(const std::filesystem::path& path) {
    if (path.empty()) return false;
    // Taking an error code keeps the test from throwing, for instance when access to a folder on
    // the way is denied.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // The test for a regular file comes first because some systems let a directory be opened as a
    // stream. Opening for input only never creates the file.
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// ---- small helpers -----------------------------------------------------------

std::int16_t MaxInt(std::int16_t a, std::int16_t b) {
    return a > b ? a : b;
}
std::int16_t MinInt(std::int16_t a, std::int16_t b) {
    return a < b ? a : b;
}
void SwapText(std::string& a, std::string& b) {
    a.swap(b);
}

// ---- numbers -----------------------------------------------------------------

namespace {

bool isDigit(char c) {
    // A plain comparison, independent of the locale and also defined for negative chars, which
    // std::isdigit is not.
    return c >= '0' && c <= '9';
}

}  // namespace

double LeadingNumber(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    const std::string_view rest = std::string_view(text).substr(start);
    // Cuts the text down to its numeric start before parsing, so "3.5 m" is parsed as "3.5". A
    // start of length 0 parses to nothing and ends as 0.
    const std::optional<double> v =
        platform::parseDecimal(rest.substr(0, platform::decimalPrefixLength(rest)));
    return v ? *v : 0.0;
}

std::optional<double> StrictNumber(const std::string& text) {
    const std::string t = platform::trimBlanks(text);
    if (t.empty()) return std::nullopt;
    // Hands over the whole trimmed text, not just its numeric start, so a trailing unit makes the
    // parse fail instead of being dropped.
    return platform::parseDecimal(t);
}

int LeadingInteger(const std::string& text) {
    double v = std::nearbyint(LeadingNumber(text));
    // The limits come before the cast, because converting a double outside the range of int is
    // undefined.
    if (v > static_cast<double>(INT_MAX)) return INT_MAX;
    if (v < static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

std::string NumberText(double value, int digits) {
    // Catches negative zero as well, which would otherwise be written as "-0"; infinities and NaN
    // are shown as "0" too.
    if (value == 0.0 || !std::isfinite(value)) return "0";
    if (digits < 1) digits = 1;
    char buf[64];
    // The general form picks plain or exponent notation by the size of the value and drops
    // trailing zeros; what follows only changes its spelling.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string s(buf, res.ec == std::errc() ? res.ptr : buf);
    std::string mantissa = s, exponent;
    if (const std::size_t e = s.find('e'); e != std::string::npos) {
        mantissa = s.substr(0, e);
        // At least two exponent digits: E+20, E-05.
        const char sign = e + 1 < s.size() ? s[e + 1] : '+';
        // Skips the "e" and its sign, so "1e-05" leaves "05" with the sign kept apart.
        std::string expDigits = s.substr(e + 2);
        while (expDigits.size() > 2 && expDigits[0] == '0') expDigits.erase(0, 1);
        if (expDigits.size() < 2) expDigits.insert(0, "0");
        exponent = std::string("E") + sign + expDigits;
    }
    // Takes the zero before the point away: "0.5" becomes ".5", and below it "-0.25" becomes
    // "-.25", with the sign left in place.
    if (mantissa.rfind("0.", 0) == 0)
        mantissa.erase(0, 1);
    else if (mantissa.rfind("-0.", 0) == 0)
        mantissa.erase(1, 1);
    return mantissa + exponent;
}

std::string SignedNumberText(double value, int digits) {
    const std::string s = NumberText(value, digits);
    return s[0] == '-' ? s : " " + s;
}

namespace {

// |V| rounded to DECIMALS decimals, halves away from zero, worked on the
// decimal digits of V (15 significant), as "int.frac" without a sign.
std::string roundedDecimal(double v, int decimals, bool& isZero) {
    char buf[64];
    // Fourteen decimals behind the leading digit make 15 significant ones, so the double nearest
    // to 1.005 shows as 1.00500000000000. The buffer is offered one byte short to leave room for
    // the terminator, which to_chars does not write.
    const auto res =
        std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
    *res.ptr = '\0';
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p)) digits += *p;
    int exp = (*p == 'e') ? std::atoi(p + 1) : 0;
    // The place of the point within DIGITS, and it may be zero or negative: 1.005 gives 1, 0.5
    // gives 0, 0.00123 gives -2.
    int pointPos = exp + 1;  // digits before the point
    if (std::fabs(v) == 0.0) {
        digits = "0";
        pointPos = 1;
    }
    // The number of digits that survive. For 1.005 with 2 decimals it is 3, so the digit at index
    // 3, a "5", decides and "100" becomes "101". Below 0 even the first digit lies beyond the
    // place that decides, and the result is zero.
    int keep = pointPos + decimals;
    if (keep < 0) {
        digits = "0";
        pointPos = 1;
    } else if (keep < static_cast<int>(digits.size())) {
        // Has to be read before the resize, which drops this very digit.
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits[k] == '9') digits[k--] = '0';
            if (k >= 0) {
                ++digits[k];
            } else {
                // The carry ran off the front, so the number gains a digit: 9.999 with 2 decimals
                // goes from "999" to "000" and then "1000" with the point after two digits, 10.00.
                // With 0.5 and 0 decimals nothing is kept and the new "1" is the whole number.
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Bring the digit string to exactly pointPos + decimals digits.
    while (pointPos <= 0) {
        // Fills up small values until one digit stands before the point: 0.05 with 2 decimals
        // starts as "5" with the point at -1 and ends as "005" with the point at 1.
        digits.insert(digits.begin(), '0');
        ++pointPos;
    }
    while (static_cast<int>(digits.size()) < pointPos + decimals) digits += '0';
    std::string intPart = digits.substr(0, pointPos);
    std::string fracPart = digits.substr(pointPos, decimals);
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = (nz == std::string::npos) ? "0" : intPart.substr(nz);
    // Judged after the rounding, so the caller can leave the minus off a value such as -0.001 that
    // has become 0.00.
    isZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    return intPart + "." + fracPart;
}

}  // namespace

std::string FormatNumField(const std::string& text, int decimals, int width) {
    // A text without a number becomes 0 here and is printed as one: "abc" with 2 decimals gives
    // "0.00".
    return FormatNumField(LeadingNumber(platform::trimBlanks(text)), decimals, width);
}

std::string FormatNumField(double v, int decimals, int width) {
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    // Infinity and NaN have no digits to round, so they are printed as zero.
    if (!std::isfinite(v)) v = 0.0;
    bool isZero = true;
    std::string s = roundedDecimal(v, decimals, isZero);
    if (v < 0 && !isZero) s = "-" + s;
    // A field that is too long is cut at its right end, so decimals go first and then digits of
    // the whole part.
    s = PadText(s, width, "H");
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

std::string PadText(const std::string& text, int width, const std::string& align,
                    Prompter* prompter) {
    // Only reports; the way to the "" at the end is the same with or without a prompter.
    if (!align.empty() && std::string("VvHhCc").find(align) == std::string::npos && prompter)
        prompter->message(kAppTitle, "Ange V,H eller C ");
    // Comes before the cast below, where a negative width would turn into a huge one. After the
    // cut the text is no longer than the width, so DIFF is never negative.
    if (width < 0) width = 0;
    std::string t = text.size() > static_cast<std::size_t>(width) ? text.substr(0, width) : text;
    int diff = width - static_cast<int>(t.size());
    if (align == "V" || align == "v") return t + std::string(diff, ' ');
    if (align == "H" || align == "h") return std::string(diff, ' ') + t;
    if (align == "C" || align == "c") {
        int lead = static_cast<int>(std::nearbyint(diff / 2.0));
        // The blanks behind are what is left of DIFF, so the result has the full width whichever
        // way the half went.
        return std::string(lead, ' ') + t + std::string(diff - lead, ' ');
    }
    return "";
}

// ---- checks of typed values ------------------------------------------------

bool IsNumberText(const std::string& text) {
    if (text.empty() || text == "-" || text == "." || text == "+") return false;
    int points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (isDigit(c)) continue;
        if (c == '.') {
            if (++points > 1) return false;
        } else if (c == '+' || c == '-') {
            // A sign counts only as the first character, which refuses "1-2" and "+-1" alike.
            if (i != 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

std::string DecimalPointNote(const std::string& text) {
    const std::string t = platform::trimBlanks(text);
    // Exactly one comma is asked for, so FirstCommaToPoint below changes the only one. "1.5,2"
    // still gets no note, since it would then hold two points.
    if (std::count(t.begin(), t.end(), ',') != 1) return {};
    return IsNumberText(FirstCommaToPoint(t)) ? " - use a decimal point, not a comma"
                                              : std::string();
}

int CharClassIndex(const CharClasses& classes, int cls, int count) {
    if (count < 1) return 0;
    // The sequence holds positions 1 to 11, so a larger COUNT must not lead the loop past its end.
    int last = count < 11 ? count : 11;
    for (int i = 1; i <= last; ++i)
        if (classes.CharClassSeq[i] == cls) return i;
    return 0;
}

bool IsRealNumberText(const std::string& text, CharClasses* out) {
    CharClasses local;
    CharClasses& cc = out ? *out : local;
    // Cleared before the first return, so a caller's classes never carry over from an earlier
    // text.
    cc = CharClasses{};
    if (text.empty()) return false;
    // Every character is classified; the class sequence keeps the first
    // eleven positions, so longer texts are judged whole all the same.
    const int len = static_cast<int>(text.size());
    // Position 0 stays unused, so positions count from 1 as in CharClassSeq. The decisions below
    // read this sequence and N, because the caller's stops at position 11.
    std::vector<std::int16_t> seq(static_cast<std::size_t>(len) + 1, 0);
    std::array<int, 16> n{};
    for (int i = 1; i <= len; ++i) {
        char c = text[i - 1];
        // Whatever matches no branch keeps class 15 and refuses the text, a capital "E" among
        // them.
        std::int16_t cls = 15;
        if (isDigit(c))
            cls = static_cast<std::int16_t>(c - '0');
        else if (c == '+')
            cls = 11;
        else if (c == '-')
            cls = 12;
        else if (c == '.')
            cls = 13;
        else if (c == 'e')
            cls = 14;
        seq[i] = cls;
        ++n[cls];
        if (i <= 11) cc.CharClassSeq[i] = cls;
        ++cc.CharClassCount[cls];
    }
    const char first = text[0];
    if (len == 1 && seq[1] > 9) return false;
    if (text.back() == '.') return false;
    // Two of each sign are let through at first, as one may open the number and one may follow the
    // "e"; where they stand is settled below.
    if (n[15] > 0 || n[14] > 1 || n[13] > 1 || n[11] > 2 || n[12] > 2) return false;
    if (n[14] == 0) {
        if (n[11] > 0 && n[12] > 0) return false;
        if (n[11] > 1 || n[12] > 1) return false;
        if (n[11] == 1 && first != '+') return false;
        // There is exactly one "-" at this point, so finding it in front proves that it stands
        // nowhere else.
        if (n[12] == 1 && first != '-') return false;
        return true;
    }
    // The counts have left exactly one "e", so the search is sure to end inside the text.
    int p = 1;
    while (seq[p] != 14) ++p;
    // A sign and a digit must follow the "e", and this also keeps the two reads below within the
    // text: "1e-" has its "e" at 2 and is 3 long, so 4 > 3 refuses it.
    if (p + 2 > len) return false;
    char sign = text[p];  // position p + 1
    char digit = text[p + 1];
    if (sign != '+' && sign != '-') return false;
    if (digit < '1' || digit > '9') return false;
    // One of the two stands behind the "e", so the other has to open the text, as in "+1.5e+7".
    if (n[11] == 2 && first != '+') return false;
    if (n[12] == 2 && first != '-') return false;
    // With one of each, either may be the exponent's sign; the remaining one must then come first,
    // as in "-1.5e+3".
    if (n[11] == 1 && n[12] == 1 && first != '+' && first != '-') return false;
    return true;
}

bool IsDigitsOrEmpty(const std::string& text) {
    for (char c : text)
        if (!isDigit(c)) return false;
    return true;
}

bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name) {
        // Needed for the test against 0x20: as negative chars, accented letters would be refused
        // like control characters.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool IsValidCaseName(std::string& name) {
    // Done before any test, so the caller's name is in capitals even when the answer is false.
    name = ToUpperText(name);
    // Stricter than IsSafeEntryName, which lets "my proj" and "v1.2" pass; a case name may hold
    // neither a blank nor a point.
    if (name.find(' ') != std::string::npos || name.find('.') != std::string::npos) return false;
    return IsSafeEntryName(name);
}

}  // namespace zomar
