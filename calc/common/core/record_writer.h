// Compiled formats and their writer: the same records as formatRecords for
// output that is written again and again, such as a row of a table every
// hour.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/record_format.h"

namespace zc {

// A format parsed once, for output that is written again and again (a row
// of a table every hour): its items with their repeat counts unrolled into
// a flat list of steps. Written through a RecordWriter, it gives the same
// records as formatRecords with the same format and values, without the
// value list, a string per field or a search for the parsed format.
class CompiledFormat {
  public:
    // Throws FormatError for a format that formatRecords refuses, and for
    // one whose unrolled steps would exceed kMaxSteps.
    explicit CompiledFormat(std::string_view format);
    const std::string& text() const { return text_; }
    // The fields (I, F, E, A) of one use of the format.
    std::size_t fields() const { return fields_; }
    static constexpr std::size_t kMaxSteps = 1u << 16;

    // One step: a field, a literal, a position or a record end.
    struct Step {
        enum Kind : std::uint8_t { I, F, E, A, Lit, Skip, Left, Tab, Slash, Colon };
        Kind kind;
        // An F or I field that the writer edits on its short path (a width
        // of 1 to 32; at most 8 decimals, or as many minimum digits as the
        // width): kShortI, or kShortF plus the decimals; 0 for every other
        // step.
        std::uint8_t shortPath = 0;
        // For a field on the short path: the steps it takes, 2 with the
        // one-character literal SEP after it (a table's column separator),
        // else 1; 0 for every other step.
        std::uint8_t fast = 0;
        char sep = 0;
        int w;                      // width (-1 for A alone), columns for Skip/Left, column for Tab
        int d;                      // decimals of F and E, minimum digits of I (-1 when absent)
        std::uint32_t lit, litLen;  // a literal's text in literals_
        // For an F field on the short path: the fields from this one on,
        // each FAST steps after the one before, with its width, decimals and
        // separator (1 when the next is another), so that a row's run of
        // them is written with its figures held; 0 for every other step.
        std::uint32_t same = 0;
        // For a field on the short path: the bound of the numbers that it
        // holds, a value's digits (the rounded value times 10^d for F, the
        // magnitude for I) below limit[0] when it is not negative, below
        // limit[1] when it is.
        std::uint64_t limit[2] = {0, 0};
    };
    static constexpr std::uint8_t kShortI = 1, kShortF = 2;

  private:
    friend class RecordWriter;
    std::string text_;
    std::vector<Step> steps_;
    std::string literals_;
    bool hasData_ = false;
    std::size_t fields_ = 0;
};

// The records of one output list of a CompiledFormat, written value by
// value into a buffer that the writer keeps from one list to the next, so
// a writer used for every row of a file allocates nothing once it has grown
// to the longest row:
//   w.start(kRow) << year << month << x; w.finish();  // or w.write(kRow, year, month, x)
//   file.line(w.front());
// Values are edited as formatRecords edits them: an integer into an F or E
// field as a real, a real into an I field rounded; a text into a number
// field or a number into an A field throws FormatError. The records are
// there after finish() and stay until the next start().
class RecordWriter {
  public:
    RecordWriter& start(const CompiledFormat& format);
    RecordWriter& operator<<(long long v);
    RecordWriter& operator<<(double v);
    RecordWriter& operator<<(std::string_view text);
    RecordWriter& operator<<(const char* text) { return *this << std::string_view(text); }
    RecordWriter& operator<<(const std::string& text) { return *this << std::string_view(text); }
    RecordWriter& operator<<(float v) { return *this << static_cast<double>(v); }
    RecordWriter& operator<<(int v) { return *this << static_cast<long long>(v); }
    RecordWriter& operator<<(long v) { return *this << static_cast<long long>(v); }
    RecordWriter& operator<<(unsigned v) { return *this << static_cast<long long>(v); }
    RecordWriter& operator<<(unsigned long v) { return *this << static_cast<long long>(v); }
    // The reals V[0] to V[N-1], as << writes them one after another; a
    // row's run of F fields is edited in one loop.
    RecordWriter& reals(const double* v, std::size_t n);
    template <std::size_t N>
    RecordWriter& reals(const double (&v)[N]) {
        return reals(v, N);
    }
    // The integers V[0] to V[N-1], as << writes them one after another; a
    // row's run of I fields is edited in one loop.
    RecordWriter& integers(const long long* v, std::size_t n);
    RecordWriter& integers(std::initializer_list<long long> v) {
        return integers(v.begin(), v.size());
    }
    // V written as << writes it, and in READ the value that a read of its
    // field's text gives, when that text is a number with a blank before it
    // (a short-path field that holds neither asterisks nor a number filling
    // its width): the value as the field rounded it, so that a caller need
    // not read back what it wrote. For any other field READ stays as it was
    // and allRead() is false until the next start().
    RecordWriter& rounded(double v, double& read);
    RecordWriter& rounded(int v, int& read);
    // The reals V[0] to V[N-1] with rounded(V[i], READ[i]) one after
    // another; a row's run of F fields is edited in one loop.
    RecordWriter& rounded(const double* v, double* read, std::size_t n);
    // True when every value since start() given through rounded() had its
    // READ set.
    bool allRead() const { return allRead_; }
    // Ends the list as formatRecords ends it: the literals and positions
    // after the last value are written up to the next field or colon.
    RecordWriter& finish();
    // start, the values ARGS in order, finish.
    template <typename... Args>
    RecordWriter& write(const CompiledFormat& format, const Args&... args) {
        start(format);
        ((*this << args), ...);
        return finish();
    }

    // The room the writer keeps after the column for a short field.
    static constexpr std::size_t kFieldRoom = 33;

    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t b = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(buf_.data() + b, ends_[i] - b);
    }
    std::string_view front() const { return (*this)[0]; }
    // The records one after another, with nothing between them.
    std::string_view text() const {
        return std::string_view(buf_.data(), ends_.empty() ? 0 : ends_.back());
    }
    // The records as formatRecords returns them.
    std::vector<std::string> records() const;

  private:
    bool advance(bool valueWaiting);
    // The steps up to the field the next value goes to; that field.
    const CompiledFormat::Step& toField() {
        if (step_ >= stepCount_ || steps_[step_].kind > CompiledFormat::Step::A) advance(true);
        return steps_[step_];
    }
    // The field the next value goes to (and the steps before it), taken.
    const CompiledFormat::Step& nextField() {
        const CompiledFormat::Step& s = toField();
        ++values_;
        ++step_;
        return s;
    }
    // A one-character literal right after a field (the separator of a
    // table's columns) is written with the field: every way on from a field
    // writes it before anything else, so the record is the same.
    void separatorAfterField() {
        if (step_ < stepCount_ && steps_[step_].kind == CompiledFormat::Step::Lit &&
            steps_[step_].litLen == 1) {
            *slot(1) = format_->literals_[steps_[step_].lit];
            ++step_;
        }
    }
    void put(std::string_view s);
    // N characters at the current column, for a field written in place.
    [[gnu::always_inline]] char* slot(std::size_t n) {
        const std::size_t at = recordStart_ + col_;
        if (at > len_ || at + n > buf_.size()) return slotGrowing(n);
        if (at + n > len_) len_ = at + n;
        col_ += n;
        return buf_.data() + at;
    }
    char* slotGrowing(std::size_t n);
    void putStars(int w);
    void putInteger(long long v, int w, int m);
    void putFixed(double v, int w, int d);
    // The buffer with room for one short field and its separator at AT; it
    // grows when it has not.
    [[gnu::always_inline]] char* roomAt(std::size_t at) {
        if (at + kFieldRoom > buf_.size()) growFor(at);
        return buf_.data();
    }
    void growFor(std::size_t at);
    template <class Edit>
    [[gnu::always_inline]] inline bool putShort(const CompiledFormat::Step& s, Edit edit);
    template <int D>
    std::size_t fixedRun(const double* v, std::size_t n, double* read);
    RecordWriter& realRuns(const double* v, double* read, std::size_t n);
    std::size_t integerRun(const long long* v, std::size_t n);
    void endRun(std::size_t start, std::size_t at, std::size_t step, std::size_t count);
    // The general paths of <<, for the fields and values the short path does not edit.
    void putGeneral(long long v);
    void putGeneral(double v);
    void newRecord();
    FormatError mismatch(const CompiledFormat::Step& s, const char* what) const;

    const CompiledFormat* format_ = nullptr;
    const CompiledFormat::Step* steps_ =
        nullptr;  // the format's steps, held for the per-value test
    std::size_t stepCount_ = 0;
    std::size_t step_ = 0;
    std::size_t values_ = 0;
    std::string buf_;  // the records one after another in its first len_ characters
    std::size_t len_ = 0;
    std::vector<std::size_t> ends_;  // the end of each record in buf_
    std::size_t recordStart_ = 0;    // the current record in buf_
    std::size_t col_ = 0;            // the column of the next output
    bool allRead_ = true;            // every rounded() value since start() read
};

}  // namespace zc
