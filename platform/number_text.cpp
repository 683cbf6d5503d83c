#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <system_error>

namespace platform {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal exponent m of a number whose text passed the syntax check,
// written as 0.d... x 10^m with d the first non-zero digit. Only its sign
// matters (a number out of range either overflows or underflows), so the
// exponent is clamped.
long decimalMagnitude(std::string_view t) {
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    long lead = 0;             // digits before the point from the first non-zero one
    long zerosAfterPoint = 0;  // zeros after the point before the first non-zero digit
    bool seen = false, afterPoint = false;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        if (t[i] == '.') {
            afterPoint = true;
        } else if (!afterPoint) {
            if (seen || t[i] != '0') {
                seen = true;
                ++lead;
            }
        } else if (!seen) {
            if (t[i] == '0')
                ++zerosAfterPoint;
            else
                seen = true;
        }
    }
    long e = 0;
    if (i < t.size()) {
        ++i;
        bool neg = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
        for (; i < t.size(); ++i) e = std::min(e * 10 + (t[i] - '0'), 100000L);
        if (neg) e = -e;
    }
    return (lead > 0 ? lead : -zerosAfterPoint) + e;
}

// The short form that most records hold: at most 15 digits with at most
// one point, no exponent. Its digits make an integer below 2^53 and its
// point a power of ten up to 1e15, both exact doubles, so one division
// rounds the decimal's value correctly: the double that from_chars gives.
constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::size_t kShortDigits = 15;

// The digits from P on: digits, at most one point, digits, up to STOP (the
// first other character). M holds all the digits as one integer; past
// kShortDigits it is not used.
struct PlainDigits {
    unsigned long long m = 0;
    std::size_t digits = 0, decimals = 0;
    bool point = false;
    const char* stop = nullptr;
};

// One loop over the characters, the digits gathered in locals that stay in
// registers: a digit goes into M, the first point is marked, and anything
// else (a second point too) stops the scan.
[[gnu::always_inline]] inline PlainDigits scanPlainDigits(const char* p, const char* end) {
    unsigned long long m = 0;
    const char* const first = p;
    const char* point = nullptr;
    for (; p < end; ++p) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
        if (digit <= 9)
            m = m * 10 + digit;
        else if (*p == '.' && point == nullptr)
            point = p;
        else
            break;
    }
    PlainDigits d;
    d.m = m;
    d.point = point != nullptr;
    d.decimals = d.point ? static_cast<std::size_t>(p - point - 1) : 0;
    d.digits = static_cast<std::size_t>(p - first) - (d.point ? 1 : 0);
    d.stop = p;
    return d;
}

// The value of short digits, with their sign.
double shortValue(const PlainDigits& d, bool negative) {
    const double v = static_cast<double>(d.m) / kPow10[d.decimals];
    return negative ? -v : v;
}

// The whole of T in the short form, with an optional sign; nothing for any
// other text, which the general path reads or refuses.
std::optional<double> shortDecimal(std::string_view t) {
    const char* p = t.data();
    const char* const end = p + t.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const PlainDigits d = scanPlainDigits(p, end);
    if (d.stop != end || d.digits == 0 || d.digits > kShortDigits) return std::nullopt;
    return shortValue(d, negative);
}

}  // namespace

std::size_t decimalPrefixLength(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < n && isDigit(text[j])) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i;
}

std::optional<double> parseDecimal(std::string_view text) {
    if (const std::optional<double> v = shortDecimal(text)) return v;
    const std::size_t n = text.size();
    if (n == 0 || decimalPrefixLength(text) != n) return std::nullopt;

    // from_chars reads a "." whatever the locale; it takes no "+".
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + n;
    double v = 0.0;
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        if (decimalMagnitude(text) > 0) return std::nullopt;
        return text[0] == '-' ? -0.0 : 0.0;
    }
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> parsePlainDecimalToken(std::string_view t, bool withPoint,
                                             std::size_t& used) {
    const char* p = t.data();
    const char* const end = p + t.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const PlainDigits d = scanPlainDigits(p, end);
    const bool tokenEnds = d.stop == end || *d.stop == ' ' || *d.stop == '\t';
    if (!tokenEnds || d.digits == 0 || (withPoint && !d.point)) return std::nullopt;
    used = static_cast<std::size_t>(d.stop - t.data());
    // Longer ones by the general path.
    if (d.digits > kShortDigits) return parseDecimal(t.substr(0, used));
    return shortValue(d, negative);
}

// The token read of the whole of T, in one scan that must end at its end.
std::optional<double> parsePlainDecimal(std::string_view t, bool withPoint) {
    const char* p = t.data();
    const char* const end = p + t.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const PlainDigits d = scanPlainDigits(p, end);
    if (d.stop != end || d.digits == 0 || (withPoint && !d.point)) return std::nullopt;
    if (d.digits > kShortDigits) return parseDecimal(t);
    return shortValue(d, negative);
}

std::string fixedText(double value, int decimals) {
    decimals = std::max(decimals, 0);
    std::string s(static_cast<std::size_t>(decimals) + 330, '\0');
    const auto res =
        std::to_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed, decimals);
    s.resize(static_cast<std::size_t>(res.ptr - s.data()));
    return s;
}

std::string scientificText(double value, int decimals) {
    decimals = std::max(decimals, 0);
    std::string s(static_cast<std::size_t>(decimals) + 32, '\0');
    const auto res = std::to_chars(s.data(), s.data() + s.size(), value,
                                   std::chars_format::scientific, decimals);
    s.resize(static_cast<std::size_t>(res.ptr - s.data()));
    return s;
}

void useClassicNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform
