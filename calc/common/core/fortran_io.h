// Record I/O of the calculation programs in the style of their formats:
// edit-descriptor output, fixed-column input with implied decimals, and
// free-format (list-directed) input.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zc {

// A bad record: text in a number field, a short record, end of file inside a
// read. The message names the record (line number) and the field; the
// readers of this file also give the facts as fields, so that a program can
// word its own message without taking the text apart.
class FormatError : public std::runtime_error {
  public:
    enum class Cause {
        Other,      // a fault without the fields below (a missing file, a bad frame, ...)
        BadField,   // a field or free-format item whose text is not what it must be
        EndOfFile,  // the file ended inside a read
    };
    // Where in the record: the columns of a fixed field or the number of a
    // free-format item (0 when not known).
    struct Place {
        int record = 0;
        int firstColumn = 0, lastColumn = 0;
        int item = 0;
    };
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
    FormatError(const std::string& message, Cause cause, Place place, std::string detail)
        : std::runtime_error(message), cause_(cause), place_(place), detail_(std::move(detail)) {}

    Cause cause() const { return cause_; }
    const Place& place() const { return place_; }
    // What was wrong, without the place: "\"x\" is not a number".
    const std::string& detail() const { return detail_; }
    // The place within the record and what was wrong, without the record:
    // "columns 8-14: \"x\" is not a number", "item 2: ..."; the whole message
    // when the error has no field.
    std::string inRecord() const;
    // The same error with PREFIX put in front of its message.
    FormatError prefixed(const std::string& prefix) const {
        return FormatError(prefix + what(), cause_, place_, detail_);
    }
    // The same error naming the file NAME: its message as it is when it
    // starts with NAME already, else with "NAME: " in front.
    FormatError named(const std::string& name) const {
        return std::string_view(what()).starts_with(name) ? *this : prefixed(name + ": ");
    }

  private:
    Cause cause_ = Cause::Other;
    Place place_;
    std::string detail_;
};

// One value of an output list.
using FValue = std::variant<long long, double, std::string>;

// Formats VALUES with a format such as "(1X,I5,2F10.3,A,'text',3X/)".
// Supported: Iw, Iw.m, Fw.d, Ew.d, Aw, A, nX, 'literal' and "literal", "/",
// repeat counts before items and parenthesised groups, and reuse of the format
// from its start on a new record when values remain. A value too wide for its
// field is written as w asterisks. Returns the records without line ends.
std::vector<std::string> formatRecords(std::string_view format, const std::vector<FValue>& values);

// A message of one record: formatted as formatRecords does, except that a
// number too wide for its field takes the width it needs instead of
// asterisks, so a message never hides its numbers; records beyond the first
// are joined to it with a blank.
std::string formatMessage(std::string_view format, const std::vector<FValue>& values);

// The value in the shortest form that reads back to it ("84", "0.3",
// "-0.5", "1e+30"), for messages that name a value.
std::string numberText(double v);

// Appends the records RECS to OUT.
inline void appendRecords(std::vector<std::string>& out, const std::vector<std::string>& recs) {
    out.insert(out.end(), recs.begin(), recs.end());
}

// TEXT as an Aw field: cut or blank-padded to WIDTH characters.
inline std::string textField(const std::string& text, std::size_t width) {
    std::string s = text.substr(0, std::min(width, text.size()));
    s.resize(width, ' ');
    return s;
}

inline FValue toFValue(const std::string& s) {
    return s;
}
inline FValue toFValue(const char* s) {
    return std::string(s);
}
inline FValue toFValue(std::string_view s) {
    return std::string(s);
}
inline FValue toFValue(double v) {
    return v;
}
inline FValue toFValue(float v) {
    return static_cast<double>(v);
}
inline FValue toFValue(int v) {
    return static_cast<long long>(v);
}
inline FValue toFValue(long v) {
    return static_cast<long long>(v);
}
inline FValue toFValue(long long v) {
    return v;
}
inline FValue toFValue(unsigned v) {
    return static_cast<long long>(v);
}
inline FValue toFValue(std::size_t v) {
    return static_cast<long long>(v);
}

// formatRecords for a list of arguments of any integer, floating or text type.
template <typename... Args>
std::vector<std::string> fmt(std::string_view format, const Args&... args) {
    std::vector<FValue> values;
    (values.push_back(toFValue(args)), ...);
    return formatRecords(format, values);
}

// formatMessage for a list of arguments of any integer, floating or text type.
template <typename... Args>
std::string messageText(std::string_view format, const Args&... args) {
    std::vector<FValue> values;
    (values.push_back(toFValue(args)), ...);
    return formatMessage(format, values);
}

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
        // For an F or I field that the writer edits on its short path (a
        // width of 1 to 32; at most 8 decimals, or as many minimum digits as
        // the width): the steps it takes, 2 with the one-character literal
        // SEP after it (a table's column separator), else 1; 0 for every
        // other step.
        std::uint8_t fast = 0;
        char sep = 0;
        int w;                      // width (-1 for A alone), columns for Skip/Left, column for Tab
        int d;                      // decimals of F and E, minimum digits of I (-1 when absent)
        std::uint32_t lit, litLen;  // a literal's text in literals_
    };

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
    // The records as formatRecords returns them.
    std::vector<std::string> records() const;

  private:
    bool advance(bool valueWaiting);
    // The field the next value goes to (and the steps before it).
    const CompiledFormat::Step& nextField() {
        if (step_ >= stepCount_ || steps_[step_].kind > CompiledFormat::Step::A) advance(true);
        ++values_;
        return steps_[step_++];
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
    [[gnu::always_inline]] inline bool putFastFixed(double v, int w, int d);
    // The buffer with room for one short field and its separator at AT; it
    // grows when it has not.
    [[gnu::always_inline]] char* roomAt(std::size_t at) {
        if (at + kFieldRoom > buf_.size()) growFor(at);
        return buf_.data();
    }
    void growFor(std::size_t at);
    template <class V, class Edit>
    [[gnu::always_inline]] inline bool putShort(CompiledFormat::Step::Kind kind, V v, Edit edit);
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
};

// Fixed-column input of one record with a format of I, F, E, A and X items
// (and repeat counts): "(A10,6F10.2,2F5.2)". A blank field reads as 0 (or an
// empty text); a real field without a decimal point gets d implied decimals;
// columns past the end of the record read as blanks. Getters take the fields
// in order and throw FormatError naming LINENO and the field on bad text.
class FixedRecord {
  public:
    FixedRecord(std::string record, std::string_view format, int lineNo = 0);
    long long integer();
    double real();
    std::string text();  // the field's text untrimmed
    std::size_t fieldsLeft() const;

  private:
    struct Field {
        char kind;  // 'I', 'F', 'E', 'A'
        std::size_t start, width;
        int decimals;
    };
    const Field& next(char wanted);
    FormatError fieldError(std::size_t index, const Field& f, const std::string& detail) const;
    std::string record_;
    std::vector<Field> fields_;
    std::size_t pos_ = 0;
    int lineNo_;
};

class ListRead;
class LineStream;

// The error of a record read past the end of the file NAME ("input" when
// empty) after its RECORDS records: "NAME: end of file after record N".
FormatError endOfFileError(const std::string& name, std::size_t records);

// Sequential reader of a text file (or lines) that offers whole-record reads
// (for formatted and fixed-column input) and free-format reads on the same
// stream, as the programs mix them on one unit.
class RecordReader {
  public:
    explicit RecordReader(std::vector<std::string> lines, std::string name = {});
    static RecordReader fromFile(const std::string& path);  // throws FormatError when unreadable
    // The same, the reader and its errors named NAME ("1.DAT"): a missing
    // file throws FormatError "NAME is missing: PATH", an unreadable one
    // "NAME cannot be read: PATH".
    static RecordReader fromFile(const std::string& path, std::string name);
    // The file at PATH read as its records are asked for, so that a reader
    // that stops early reads no further than a block beyond its last record
    // (a short period of a long climate file). Throws FormatError "Cannot
    // read PATH" when it cannot be opened, and when it cannot be read on.
    static RecordReader streamFile(const std::string& path);
    RecordReader(RecordReader&&) noexcept;
    RecordReader& operator=(RecordReader&&) noexcept;
    ~RecordReader();

    bool atEnd() const { return next_ >= lines_.size() && !pull(); }
    // The next record as text; throws FormatError at end of file.
    std::string nextRecord();
    // The next record without taking it (empty at end of file), and taking
    // it: for a reader of a record in a form of its own that leaves any
    // other form to the general reads. The view is valid until the next
    // record is read.
    std::string_view peekRecord() const {
        return atEnd() ? std::string_view() : std::string_view(lines_[next_]);
    }
    void skipRecord() {
        if (!atEnd()) ++next_;
    }
    // Steps back one record (BACKSPACE).
    void backspace();
    // Back to the first record (REWIND).
    void rewind() { next_ = 0; }
    // 1-based number of the record last taken.
    int lineNumber() const { return static_cast<int>(next_); }
    const std::string& name() const { return name_; }

    // Starts one free-format read at the next record. Values are separated by
    // blanks, TABs, commas or line ends; a run of blanks and TABs is one
    // separator; texts may be quoted with ' or "; "/" ends the read, leaving
    // the remaining targets unchanged; the read continues over records as
    // needed and the rest of its last record is skipped.
    ListRead list();

  private:
    friend class ListRead;
    friend class SeqTextFile;
    // One more record from the file being streamed into the records; false
    // when there is none (or nothing is streamed).
    bool pull() const;
    // The records read so far; a streamed file adds to them as they are
    // asked for.
    mutable std::vector<std::string> lines_;
    mutable std::unique_ptr<LineStream> source_;
    std::size_t next_ = 0;
    std::string name_;
};

class ListRead {
  public:
    explicit ListRead(RecordReader& reader) : reader_(&reader) {}
    ListRead& operator>>(int& v);
    ListRead& operator>>(long long& v);
    ListRead& operator>>(float& v);
    ListRead& operator>>(double& v);
    ListRead& operator>>(std::string& v);
    // True once a "/" ended the read.
    bool ended() const { return slashed_; }

  private:
    // The next value's text (valid until the next token); false for a null
    // value (",,", "r*") or once a "/" ended the read.
    bool token(std::string_view& out, bool& quoted);
    std::string where() const;
    FormatError::Place place() const;
    FormatError itemError(const std::string& detail) const;
    RecordReader* reader_;
    // The record being read (an index into the reader's records) and the
    // column of its rest; no record yet while record_ is npos.
    std::size_t record_ = std::string::npos;
    std::size_t pos_ = 0;
    std::string quotedValue_;  // a quoted text with its doubled quotes made single
    bool started_ = false;
    bool slashed_ = false;
    std::size_t recordLine_ = 0;
    bool needSeparator_ = false;  // a value was taken; a comma now only separates
    int item_ = 0;                // number of the value last taken, for messages
    int repeatLeft_ = 0;          // copies of a "r*value" still to hand out
    std::string repeatValue_;
    bool repeatQuoted_ = false;
    bool repeatNull_ = false;
};

// Runs READ, a reader of one text file on IN, so that a FormatError it
// throws names the file: its message is given the reader's name (or
// DEFAULTNAME when the reader has none) in front, unless it starts with it
// already.
template <typename F>
auto readNamed(RecordReader& in, const std::string& defaultName, F&& read) -> decltype(read()) {
    const std::string name = in.name().empty() ? defaultName : in.name();
    try {
        return read();
    } catch (const FormatError& e) {
        std::string what = e.what();
        if (what.rfind(name, 0) == 0) throw;
        throw e.prefixed(name + ": ");
    }
}

// Reads the text file PATH whole with READ (a reader of a RecordReader).
template <typename F>
auto readTextFile(const std::string& path, F&& read) {
    RecordReader in = RecordReader::fromFile(path);
    return read(in);
}

}  // namespace zc
