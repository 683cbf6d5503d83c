#include "calc/common/core/field_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/number_text.h"
#include "platform/text.h"

namespace zc::detail {

std::string stars(int w) {
    return std::string(static_cast<std::size_t>(w), '*');
}

namespace {

std::string rightIn(const std::string& s, int w) {
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string nonFinite(double v, int w) {
    std::string s = std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
    return rightIn(s, w);
}

// Rounds the decimal digits DIGITS (no sign, no point) to KEEP digits, ties
// away from zero; returns true when the rounding carried into a new leading digit.
bool roundDigits(std::string& digits, std::size_t keep) {
    if (digits.size() <= keep) {
        digits.append(keep - digits.size(), '0');
        return false;
    }
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return false;
    for (std::size_t k = keep; k-- > 0;) {
        if (digits[k] == '9') {
            digits[k] = '0';
        } else {
            ++digits[k];
            return false;
        }
    }
    digits.insert(digits.begin(), '1');
    return true;
}

constexpr int kGuardDigits = 25;

// The field of the rounded value: the sign, the integer digits INT (no
// leading zeros but one), the point and the decimals FRAC.
std::string fixedField(bool neg, std::string_view intPart, std::string_view frac, int w) {
    std::size_t len = (neg ? 1 : 0) + intPart.size() + 1 + frac.size();
    // The leading zero of a value below 1 is dropped when the field is too narrow for it.
    if (w != 0 && static_cast<int>(len) > w && intPart == "0") {
        intPart = {};
        --len;
    }
    if (w == 0) w = static_cast<int>(len);  // F0.d: as wide as needed
    if (static_cast<int>(len) > w) return stars(w);
    std::string out(static_cast<std::size_t>(w) - len, ' ');
    if (neg) out += '-';
    out.append(intPart);
    out += '.';
    out.append(frac);
    return out;
}

}  // namespace

std::string editInteger(long long v, int w, int m) {
    std::string digits;
    unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    if (!(m == 0 && v == 0)) digits = std::to_string(mag);
    if (m > 0 && static_cast<int>(digits.size()) < m)
        digits = std::string(static_cast<std::size_t>(m) - digits.size(), '0') + digits;
    if (v < 0) digits = "-" + digits;
    if (w == 0) return digits;  // I0: as wide as needed
    return rightIn(digits, w);
}

std::string editFixed(double v, int w, int d) {
    if (!std::isfinite(v)) return nonFinite(v, w);
    if (std::fabs(v) >= 1e300) return stars(w);
    const double a = std::fabs(v);
    if (d <= 17 && a < 1e15) {
        // Exactly: A = m 2^e, and floor(A 10^(d+1)) in 128-bit arithmetic;
        // the last digit decides the rounding, half away from zero.
        int e = 0;
        const double fr = std::frexp(a, &e);
        const auto m = static_cast<std::uint64_t>(std::ldexp(fr, 53));
        e -= 53;
        unsigned __int128 p = m;
        for (int k = 0; k <= d; ++k) p *= 10;
        if (e >= 0)
            p <<= e;
        else
            p = -e >= 128 ? 0 : p >> -e;
        const bool up = static_cast<unsigned>(p % 10) >= 5;
        p /= 10;
        if (up) ++p;
        const bool zero = p == 0;
        char rev[48];
        int n = 0;
        do {
            rev[n++] = static_cast<char>('0' + static_cast<int>(p % 10));
            p /= 10;
        } while (p != 0);
        while (n < d + 1) rev[n++] = '0';
        char digits[48];
        for (int i = 0; i < n; ++i) digits[i] = rev[n - 1 - i];
        int lead = 0;
        while (n - lead - d > 1 && digits[lead] == '0') ++lead;
        const std::string_view all(digits, static_cast<std::size_t>(n));
        return fixedField(
            std::signbit(v) && !zero,
            all.substr(static_cast<std::size_t>(lead), static_cast<std::size_t>(n - lead - d)),
            all.substr(static_cast<std::size_t>(n - d)), w);
    }
    // The exact decimal expansion to the guard digits (to_chars gives the
    // same digits as printf, without its multi-precision arithmetic).
    std::vector<char> buf(400 + static_cast<std::size_t>(d));
    const char* end = std::to_chars(buf.data(), buf.data() + buf.size(), a,
                                    std::chars_format::fixed, d + kGuardDigits)
                          .ptr;
    const char* point = std::find(static_cast<const char*>(buf.data()), end, '.');
    std::string digits(static_cast<const char*>(buf.data()), point);
    const std::size_t whole = digits.size();
    digits.append(point + 1, point + 2 + d);
    const bool carry = roundDigits(digits, whole + static_cast<std::size_t>(d));
    const std::size_t intLen = whole + (carry ? 1 : 0);
    std::string ip = digits.substr(0, intLen);
    while (ip.size() > 1 && ip[0] == '0') ip.erase(0, 1);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return fixedField(std::signbit(v) && !zero, ip, std::string_view(digits).substr(intLen), w);
}

std::string editExponent(double v, int w, int d) {
    if (!std::isfinite(v)) return nonFinite(v, w);
    bool neg = std::signbit(v) && v != 0.0;
    std::string digits;
    int exp = 0;
    if (v == 0.0) {
        digits.assign(static_cast<std::size_t>(d), '0');
    } else {
        // The decimal expansion to the guard digits, "d.ddd...e+xx", the
        // same in every locale.
        const std::string s = platform::scientificText(std::fabs(v), d + kGuardDigits);
        const std::size_t e = s.find('e');
        for (std::size_t i = 0; i < e; ++i)
            if (std::isdigit(static_cast<unsigned char>(s[i]))) digits += s[i];
        std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
        exp += 1;
        if (roundDigits(digits, static_cast<std::size_t>(d))) {
            digits.pop_back();
            ++exp;
        }
    }
    int ae = exp < 0 ? -exp : exp;
    if (ae > 999) return stars(w);
    char eb[16];
    if (ae <= 99)
        std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', ae);
    else
        std::snprintf(eb, sizeof eb, "%c%03d", exp < 0 ? '-' : '+', ae);
    std::string s = neg ? "-0." : "0.";
    s.append(digits).append(eb);
    if (static_cast<int>(s.size()) > w) {
        std::size_t z = neg ? 1 : 0;
        s.erase(z, 1);
    }
    return rightIn(s, w);
}

bool parseInteger(std::string_view t, long long& out) {
    if (t.empty()) return false;
    std::size_t i = 0;
    bool neg = false;
    if (t[0] == '+' || t[0] == '-') {
        neg = t[0] == '-';
        i = 1;
    }
    if (i >= t.size()) return false;
    unsigned long long v = 0;
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        v = v * 10 + static_cast<unsigned>(t[i] - '0');
        if (v > 9000000000000000000ULL) return false;
    }
    out = neg ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

// A real as the programs read it: optional sign, digits with an optional
// point, an optional exponent (E, D, or a bare sign). Without a point the
// value gets IMPLIED decimals (fixed-column input; 0 in free format).
bool parseReal(std::string_view t, int implied, double& out) {
    if (t.empty()) return false;
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') ++i;
    bool point = false, digits = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else
            break;
    }
    if (!digits) return false;
    // The number as the decimal parser takes it: the mantissa as written,
    // then "e" and the exponent's sign and digits.
    const std::size_t mantissa = i;
    std::size_t expFirst = 0, expLen = 0;
    if (i < t.size()) {
        char c = platform::asciiUpper(t[i]);
        if (c == 'E' || c == 'D' || c == 'Q')
            ++i;
        else if (c != '+' && c != '-')
            return false;
        expFirst = i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        bool expDigits = false;
        for (; i < t.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
            expDigits = true;
        }
        if (!expDigits) return false;
        expLen = i - expFirst;
    }
    char buf[128];
    std::string big;
    std::string_view s;
    if (mantissa + 1 + expLen <= sizeof buf) {
        std::memcpy(buf, t.data(), mantissa);
        std::size_t n = mantissa;
        if (expLen > 0) {
            buf[n++] = 'e';
            std::memcpy(buf + n, t.data() + expFirst, expLen);
            n += expLen;
        }
        s = std::string_view(buf, n);
    } else {
        big.assign(t.substr(0, mantissa));
        if (expLen > 0) big.append("e").append(t.substr(expFirst, expLen));
        s = big;
    }
    // A value beyond the range of a real (1E999) is a read error, not an infinity.
    const std::optional<double> parsed = platform::parseDecimal(s);
    if (!parsed) return false;
    double v = *parsed;
    if (!point && implied > 0) v /= std::pow(10.0, implied);
    out = v;
    return true;
}

}  // namespace zc::detail
