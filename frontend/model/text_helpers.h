// Text and number helpers of the front end: cutting TAB-separated lines into
// fields, trimmed line reading, file tests, fixed-width number fields, blank
// padding and the checks of typed values and names. This is the front end's
// one conversion module: every reader, writer and editor uses these.
//
// Texts are Latin-1 byte strings. Positions count from 1 where a routine
// speaks of positions. Trimming removes blanks (the space character) only;
// TABs stay. Comparisons are exact, letter case included.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/read_outcome.h"

namespace zomar {

class Prompter;

inline constexpr char kTab = '\t';
inline constexpr const char* kTabText = "\t";

// ---- cutting lines into fields -------------------------------------------

// The text before the first occurrence of SEP; "" when SEP does not occur,
// when TEXT is empty or when SEP is empty.
std::string StrBefore(const std::string& text, const std::string& sep);

// The text after the first occurrence of the whole SEP; "" when TEXT is empty
// or SEP does not occur; the whole TEXT when SEP is empty.
std::string StrAfter(const std::string& text, const std::string& sep);

// StrBefore(StrAfter(text, first), second).
std::string StrBetween(const std::string& text, const std::string& first,
                       const std::string& second);

// Drops the first N - 1 fields with StrAfter, then returns StrBefore of the
// rest: the N-th field, provided a separator follows it. N < 1 counts as 1.
std::string NthField(const std::string& text, const std::string& sep, int n);

// StrAfter applied N times: everything after the N-th separator.
std::string StrAfterNth(const std::string& text, const std::string& sep, int n);

// TEXT with its first "," turned into "." (a decimal comma typed into a
// grid cell or a field that is stored with a point); further commas stay.
std::string FirstCommaToPoint(std::string text);

// Latin-1 letter case conversions (ASCII letters and the accented letters of
// Latin-1); other bytes are kept.
std::string ToLowerText(const std::string& text);
std::string ToUpperText(const std::string& text);

// ---- files -----------------------------------------------------------------

// A text file opened for reading: its lines (CR LF or LF accepted) and the
// position of the next line. Opening never creates a file.
class TextFile {
  public:
    // Nothing when the file cannot be read (missing, a directory, no access).
    // UNREADABLE, when given, becomes true for a file that is there but
    // cannot be read (no permission, a folder in its place) and false for
    // one that is missing or was read.
    static std::optional<TextFile> open(const std::filesystem::path& file,
                                        bool* unreadable = nullptr);
    explicit TextFile(std::vector<std::string> lines, TextShape shape = {})
        : lines_(std::move(lines)), shape_(shape) {}
    // How the file stands as text (what TextFile::open found).
    const TextShape& shape() const { return shape_; }
    bool atEnd() const { return next_ >= lines_.size(); }
    // The next line as it stands; "" past the end.
    std::string nextLine();
    // The number (from 1) of the line read last; 0 before the first.
    int lineNumber() const { return static_cast<int>(next_); }

  private:
    std::vector<std::string> lines_;
    TextShape shape_;
    std::size_t next_ = 0;
};

// A reader's file: opens FILE, and RESULT names it, becomes Read, Missing
// or Unreadable and holds the file's shape as text. Nothing when the file
// could not be opened.
std::optional<TextFile> OpenForReading(const std::filesystem::path& file, ReadResult& result);

// Records in RESULT the first item a reader leaves out (later ones are not
// recorded): RESULT becomes Skipped with that LINE and PROBLEM.
void NoteLeftOut(ReadResult& result, int line, const std::string& problem);

// The next line of FILE with leading and trailing blanks removed; TABs stay.
// Past the end of the file it gives "".
std::string ReadTrimmedLine(TextFile& file);

// True when PATH names a regular file that can be opened for reading; false
// for a missing file, an empty path or a directory. Never reports an error.
bool FileExists(const std::filesystem::path& path);

// ---- small helpers -----------------------------------------------------------

std::int16_t MaxInt(std::int16_t a, std::int16_t b);
std::int16_t MinInt(std::int16_t a, std::int16_t b);
void SwapText(std::string& a, std::string& b);

// ---- numbers -----------------------------------------------------------------

// The number the text starts with: leading blanks and TABs skipped, an
// optional sign, digits with an optional "." and an optional exponent
// ("e" or "E", optional sign, digits). 0 when the text starts with no number
// (or with one beyond the range of a double). The point is "." whatever the
// locale.
double LeadingNumber(const std::string& text);

// The number TEXT holds when it holds one number and nothing else: blanks
// around it aside, an optional sign, digits with an optional "." and an
// optional exponent, as platform::parseDecimal reads it. Nothing for an
// empty text, for one with anything beside the number (a decimal comma, a
// trailing text, "nan", "inf") and for a number beyond the range of a
// double. The preparation reads every value it hands on with this, where
// the editors show a file by LeadingNumber.
std::optional<double> StrictNumber(const std::string& text);

// LeadingNumber rounded to the nearest whole number (halves to the even
// number), limited to the range of a 32-bit integer.
int LeadingInteger(const std::string& text);

// Significant digits of the number-to-text forms: 7 for a value held in
// single precision (a typed bound, an angle), 15 for one in double precision
// (the values of the prepared files).
inline constexpr int kSingleDigits = 7;
inline constexpr int kDoubleDigits = 15;

// The standard number-to-text form: at most DIGITS significant digits, no
// trailing zeros, no zero before the point of a value below 1, an exponent
// "E+nn" or "E-nn" for very large or small values, a leading blank for a
// value that is not negative and "-" otherwise (7.5 -> " 7.5", 0.87 ->
// " .87", -0.25 -> "-.25", 0 -> " 0", 1e20 -> " 1E+20"). Always a ".".
std::string SignedNumberText(double value, int digits = kSingleDigits);
// The same without the leading blank of a value that is not negative.
std::string NumberText(double value, int digits = kSingleDigits);

// The number in the trimmed TEXT (LeadingNumber), rounded to DECIMALS
// decimals (halves away from zero), with at least one digit before the point
// and the point even for 0 decimals ("5."), right-aligned with blanks in
// WIDTH columns and cut to its first WIDTH characters when longer; never
// holds a ",". The rounding works on the decimal digits of the value (1.005
// with 2 decimals is "1.01"), as for a number typed in the text.
std::string FormatNumField(const std::string& text, int decimals, int width);
// The same for a value computed from the texts (a percentage as a fraction).
std::string FormatNumField(double value, int decimals, int width);

// Cuts or pads TEXT with blanks to WIDTH: ALIGN "V"/"v" left-aligned, "H"/"h"
// right-aligned, "C"/"c" centred ((width - length) / 2 leading blanks,
// halves to the even number). An empty ALIGN counts as a valid letter but
// aligns nothing and gives "". Any other letter shows "Ange V,H eller C "
// through PROMPTER (when given) and gives "".
std::string PadText(const std::string& text, int width, const std::string& align,
                    Prompter* prompter = nullptr);

// ---- checks of typed values ------------------------------------------------

// A plain decimal number: digits, at most one ".", an optional leading "+"
// or "-"; not empty and not a lone "-", "." or "+". "5." and "-." pass.
bool IsNumberText(const std::string& text);

// The rule the user sees for a number typed with a decimal comma where a
// field takes a point only: " - use a decimal point, not a comma" when TEXT
// (trimmed) is a number text but for its one comma, else "". Appended to the
// field's refusal.
std::string DecimalPointNote(const std::string& text);

// Character classes of IsRealNumberText: 0..9 the digits, 11 "+", 12 "-",
// 13 ".", 14 "e", 15 anything else.
struct CharClasses {
    std::array<std::int16_t, 12> CharClassSeq{};    // positions 1..11 used
    std::array<std::int16_t, 16> CharClassCount{};  // count per class
};

// The first position 1..COUNT whose class equals CLS; 0 when none or COUNT < 1.
int CharClassIndex(const CharClasses& classes, int cls, int count);

// An integer or real number with an optional exponent "e" followed by a
// sign and a digit 1..9. Texts of any length are judged whole; CLASSES, when
// given, receives the classes of the first 11 positions and the counts.
bool IsRealNumberText(const std::string& text, CharClasses* classes = nullptr);

// True when every character is a digit "0".."9"; true for "".
bool IsDigitsOrEmpty(const std::string& text);

// Converts NAME to capitals in place; true when it then holds neither a
// blank nor "." nor anything that would change a path (a "/" or "\" or a
// control character) and is not empty.
bool IsValidCaseName(std::string& name);

// A name that can stand as one directory entry: not empty, not "." or "..",
// no "/", "\" or control character. Project and case directories, and every
// target of a deletion, must pass this.
bool IsSafeEntryName(const std::string& name);

}  // namespace zomar
