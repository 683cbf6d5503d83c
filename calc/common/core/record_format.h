// Record output of the calculation programs in the style of their formats:
// the error of a bad format or record, and edit-descriptor output of a list
// of values into records and into a message.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zc {

// A bad record: text in a number field, a short record, end of file inside a
// read. The message names the record (line number) and the field; the
// record readers also give the facts as fields, so that a program can word
// its own message without taking the text apart.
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

}  // namespace zc
