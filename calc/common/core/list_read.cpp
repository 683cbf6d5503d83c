/*
 * Takes free-format values one after another from a reader's records. Each operator>> asks token()
 * for the next text and converts it; when token() returns false the target keeps its value, so
 * callers should set targets beforehand. The position, the pending separator, the copies left of a
 * repeat and the closing slash live in the object and carry over from one >> to the next.
 */
#include "calc/common/core/list_read.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "calc/common/core/field_text.h"
#include "calc/common/core/record_reader.h"

namespace zc {

using namespace detail;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
// A slash ends a value even without a blank before it: "3/4" gives 3 and then ends the read.
bool endsUnquoted(char c) {
    return isBlank(c) || c == ',' || c == '/';
}

}  // namespace

bool ListRead::token(std::string_view& out, bool& quoted) {
    quoted = false;
    if (slashed_) return false;
    // Copies still owed come before any further text: after "3*1.5" has given its first 1.5, two
    // more calls are served here without moving pos_.
    if (repeatLeft_ > 0) {
        --repeatLeft_;
        out = repeatValue_;
        quoted = repeatQuoted_;
        return !repeatNull_;
    }
    for (;;) {
        std::string_view rest;
        if (record_ != std::string::npos)
            rest = std::string_view(reader_->lines_[record_]).substr(pos_);
        std::size_t i = 0;
        while (i < rest.size() && isBlank(rest[i])) ++i;
        pos_ += i;
        rest.remove_prefix(i);
        // Blank records are skipped this way too, and a list may run over several records.
        // needSeparator_ is not reset, so a comma that opens the next record still only closes the
        // value before it.
        if (rest.empty()) {
            if (reader_->atEnd())
                throw FormatError(where() + ": end of file inside a free-format read",
                                  FormatError::Cause::EndOfFile, place(),
                                  "end of file inside a free-format read");
            record_ = reader_->next_++;
            pos_ = 0;
            recordLine_ = static_cast<std::size_t>(reader_->lineNumber());
            item_ = 0;  // messages count the items of the record they name
            started_ = true;
            continue;
        }
        char c = rest[0];
        if (c == ',') {
            ++pos_;
            // In "1,,2" the first comma closes the 1 and the second stands for a null value. A
            // comma before any value is a null as well.
            if (needSeparator_) {
                needSeparator_ = false;
                continue;
            }
            ++item_;
            return false;  // a null value: the target keeps its value
        }
        if (c == '/') {
            slashed_ = true;
            // Nothing after the slash is read; slashed_ makes each later call return false at
            // once.
            pos_ += rest.size();
            return false;
        }
        ++item_;
        needSeparator_ = true;
        // A repeat count "r*value" or "r*" (r null values).
        std::size_t k = 0;
        while (k < rest.size() && std::isdigit(static_cast<unsigned char>(rest[k]))) ++k;
        int repeat = 1;
        if (k > 0 && k < rest.size() && rest[k] == '*') {
            const auto count = std::from_chars(rest.data(), rest.data() + k, repeat);
            // "0*5" is refused, as is a count too large for an int, which from_chars reports as an
            // error.
            if (count.ec != std::errc() || repeat < 1)
                throw FormatError(where() + ": bad repeat count");
            pos_ += k + 1;
            rest.remove_prefix(k + 1);
        }
        bool isNull = false;
        std::string_view value;
        if (!rest.empty() && (rest[0] == '\'' || rest[0] == '"')) {
            char q = rest[0];
            std::size_t j = 1;
            quotedValue_.clear();
            for (;;) {
                if (j >= rest.size()) break;  // an unclosed text ends with its record
                if (rest[j] == q) {
                    // A doubled quote stands for one quote character: 'it''s' gives it's.
                    if (j + 1 < rest.size() && rest[j + 1] == q) {
                        quotedValue_ += q;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                quotedValue_ += rest[j++];
            }
            // j counts characters of the record, not of the value: 'it''s' moves 7 columns for a
            // text of 4.
            pos_ += j;
            value = quotedValue_;
            quoted = true;
        } else {
            std::size_t j = 0;
            while (j < rest.size() && !endsUnquoted(rest[j])) ++j;
            value = rest.substr(0, j);
            pos_ += j;
            // Empty only after a repeat count, as in "2*" followed by a blank, a comma, a slash or
            // the record's end.
            isNull = value.empty();
        }
        if (repeat > 1) {
            repeatLeft_ = repeat - 1;
            // Kept as a copy of its own, so the later copies do not depend on the view handed out
            // now.
            repeatValue_ = std::string(value);
            repeatQuoted_ = quoted;
            repeatNull_ = isNull;
        }
        out = value;
        return !isNull;
    }
}

FormatError::Place ListRead::place() const {
    FormatError::Place p;
    p.record = static_cast<int>(recordLine_);
    p.item = item_;
    return p;
}

FormatError ListRead::itemError(const std::string& detail) const {
    return FormatError(where() + ", item " + std::to_string(item_) + ": " + detail,
                       FormatError::Cause::BadField, place(), detail);
}

std::string ListRead::where() const {
    std::string n = reader_->name().empty() ? std::string("input") : reader_->name();
    // Before the first record is taken recordLine_ is 0 and the text names the input alone.
    if (recordLine_ > 0) n += " record " + std::to_string(recordLine_);
    return n;
}

ListRead& ListRead::operator>>(long long& v) {
    std::string_view t;
    bool q;
    if (!token(t, q)) return *this;
    long long x;
    // A quoted number such as '12' is refused; only the string form takes quoted text.
    if (q || !parseInteger(t, x)) throw itemError("\"" + std::string(t) + "\" is not an integer");
    v = x;
    return *this;
}

ListRead& ListRead::operator>>(int& v) {
    // Starts from v so that a null value passes the range check and is stored back unchanged.
    long long x = v;
    *this >> x;
    if (x < INT32_MIN || x > INT32_MAX) throw itemError("integer out of range");
    v = static_cast<int>(x);
    return *this;
}

ListRead& ListRead::operator>>(double& v) {
    std::string_view t;
    bool q;
    if (!token(t, q)) return *this;
    double x;
    if (q || !parseReal(t, 0, x)) throw itemError("\"" + std::string(t) + "\" is not a number");
    v = x;
    return *this;
}

ListRead& ListRead::operator>>(float& v) {
    double x = v;
    *this >> x;
    // A value beyond the 32-bit range would become an infinity.
    if (std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max()))
        throw itemError(numberText(x) + " is beyond the range of a 32-bit real");
    v = static_cast<float>(x);
    return *this;
}

ListRead& ListRead::operator>>(std::string& v) {
    std::string_view t;
    bool q;
    if (!token(t, q)) return *this;
    v = std::string(t);
    return *this;
}

}  // namespace zc
