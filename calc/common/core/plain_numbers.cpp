#include "calc/common/core/plain_numbers.h"

#include <optional>

#include "platform/number_text.h"

namespace zc {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional "-" and 1 to 9 digits.
bool plainInteger(std::string_view t, long long& v) {
    std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    const std::size_t digits = t.size() - i;
    if (digits < 1 || digits > 9) return false;
    long long x = 0;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i])) return false;
        x = x * 10 + (t[i] - '0');
    }
    v = t[0] == '-' ? -x : x;
    return true;
}

// The field's text after its leading blanks, or false when it does not lie
// wholly in the record. A blank or TAB after its first character is left to
// the readers of the text, which take digits, a sign and a point only.
bool fieldText(std::string_view record, std::size_t start, std::size_t width, std::string_view& t) {
    if (start > record.size() || width > record.size() - start) return false;
    const char* p = record.data() + start;
    const char* const end = p + width;
    while (p != end && *p == ' ') ++p;
    t = std::string_view(p, static_cast<std::size_t>(end - p));
    return true;
}

}  // namespace

// An optional "-" and 1 to 9 digits up to the end of the token (a blank, a
// TAB or the end of the record), read in one scan.
bool PlainNumbers::next(int& v) {
    skipBlanks();
    const char* p = p_;
    const bool negative = p != end_ && *p == '-';
    if (negative) ++p;
    const char* const first = p;
    int x = 0;
    for (; p != end_ && isDigit(*p) && p - first < 9; ++p) x = x * 10 + (*p - '0');
    if (p == first || (p != end_ && *p != ' ' && *p != '\t')) return false;
    p_ = p;
    v = negative ? -x : x;
    return true;
}

// The token is found and read in one scan.
bool PlainNumbers::next(double& v) {
    skipBlanks();
    std::size_t used = 0;
    const std::optional<double> x = platform::parsePlainDecimalToken(
        std::string_view(p_, static_cast<std::size_t>(end_ - p_)), false, used);
    if (!x) return false;
    p_ += used;
    v = *x;
    return true;
}

bool plainFixedField(std::string_view record, std::size_t start, std::size_t width, long long& v) {
    std::string_view t;
    if (!fieldText(record, start, width, t)) return false;
    if (t.empty()) {
        v = 0;
        return true;
    }
    return plainInteger(t, v);
}

bool plainFixedField(std::string_view record, std::size_t start, std::size_t width, double& v) {
    std::string_view t;
    if (!fieldText(record, start, width, t)) return false;
    if (t.empty()) {
        v = 0.0;
        return true;
    }
    // An optional "-" and digits with exactly one point, read by the one
    // decimal parser as the general readers read it.
    const std::optional<double> x = platform::parsePlainDecimal(t, true);
    if (!x) return false;
    v = *x;
    return true;
}

}  // namespace zc
