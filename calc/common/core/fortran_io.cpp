#include "calc/common/core/fortran_io.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "calc/common/core/line_stream.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace zc {

namespace {

// ---------------------------------------------------------------------------
// Format parsing, shared by output and fixed-column input.

struct Item {
    enum Kind { I, F, E, A, X, T, TR, TL, Lit, Slash, Colon, Group };
    explicit Item(Kind k) : kind(k) {}
    Kind kind;
    int repeat = 1;
    int w = -1;                  // -1: no width given (A alone)
    int d = -1;                  // decimals (F, E) or minimum digits (I); -1 when absent
    std::string text;            // literal
    std::vector<Item> children;  // group
};

class FormatParser {
  public:
    explicit FormatParser(std::string_view f) : f_(f) {}

    std::vector<Item> parse() {
        skipBlanks();
        if (pos_ < f_.size() && f_[pos_] == '(') {
            ++pos_;
            auto items = list(')');
            skipBlanks();
            if (pos_ != f_.size()) fail("text after the closing parenthesis");
            return items;
        }
        auto items = list('\0');
        return items;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw FormatError("Bad format \"" + std::string(f_) + "\": " + what);
    }
    void skipBlanks() {
        while (pos_ < f_.size() && (f_[pos_] == ' ' || f_[pos_] == '\t')) ++pos_;
    }
    bool atDigit() const {
        return pos_ < f_.size() && std::isdigit(static_cast<unsigned char>(f_[pos_]));
    }
    int number() {
        int v = 0;
        bool any = false;
        while (atDigit()) {
            v = v * 10 + (f_[pos_] - '0');
            if (v > 100000) fail("number too large");
            ++pos_;
            any = true;
        }
        if (!any) fail("number expected");
        return v;
    }

    std::vector<Item> list(char close) {
        std::vector<Item> items;
        for (;;) {
            skipBlanks();
            if (pos_ >= f_.size()) {
                if (close != '\0') fail("missing closing parenthesis");
                return items;
            }
            char c = f_[pos_];
            if (c == close) {
                ++pos_;
                return items;
            }
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '/') {
                ++pos_;
                Item it(Item::Slash);
                items.push_back(it);
                continue;
            }
            if (c == ':') {
                ++pos_;
                items.push_back(Item(Item::Colon));
                continue;
            }
            items.push_back(item());
        }
    }

    Item item() {
        int repeat = 1;
        bool hasRepeat = false;
        if (atDigit()) {
            repeat = number();
            hasRepeat = true;
            skipBlanks();
        }
        if (pos_ >= f_.size()) fail("descriptor expected");
        char c = platform::asciiUpper(f_[pos_]);
        Item it(Item::Lit);
        it.repeat = repeat;
        if (c == '(') {
            ++pos_;
            it.kind = Item::Group;
            it.children = list(')');
            return it;
        }
        if (c == '\'' || c == '"') {
            char q = f_[pos_++];
            std::string s;
            for (;;) {
                if (pos_ >= f_.size()) fail("unterminated literal");
                if (f_[pos_] == q) {
                    if (pos_ + 1 < f_.size() && f_[pos_ + 1] == q) {
                        s += q;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                s += f_[pos_++];
            }
            it.kind = Item::Lit;
            it.text = s;
            return it;
        }
        if (c == 'H' && hasRepeat) {  // Hollerith literal nH...
            ++pos_;
            if (pos_ + static_cast<std::size_t>(repeat) > f_.size())
                fail("short Hollerith literal");
            it.kind = Item::Lit;
            it.text = std::string(f_.substr(pos_, static_cast<std::size_t>(repeat)));
            it.repeat = 1;
            pos_ += static_cast<std::size_t>(repeat);
            return it;
        }
        if (c == 'X') {
            ++pos_;
            it.kind = Item::X;
            it.w = hasRepeat ? repeat : 1;
            it.repeat = 1;
            return it;
        }
        if (c == 'T') {
            ++pos_;
            it.kind = Item::T;
            if (pos_ < f_.size() && platform::asciiUpper(f_[pos_]) == 'R') {
                ++pos_;
                it.kind = Item::TR;
            } else if (pos_ < f_.size() && platform::asciiUpper(f_[pos_]) == 'L') {
                ++pos_;
                it.kind = Item::TL;
            }
            skipBlanks();
            it.w = number();
            return it;
        }
        if (c == 'I' || c == 'F' || c == 'E' || c == 'D' || c == 'A') {
            ++pos_;
            it.kind = c == 'I' ? Item::I : c == 'A' ? Item::A : c == 'F' ? Item::F : Item::E;
            skipBlanks();
            if (atDigit()) {
                it.w = number();
                skipBlanks();
                if (pos_ < f_.size() && f_[pos_] == '.') {
                    ++pos_;
                    skipBlanks();
                    it.d = number();
                }
            } else if (c != 'A') {
                fail(std::string("width expected after ") + c);
            }
            if ((it.kind == Item::F || it.kind == Item::E) && it.d < 0) fail("decimals expected");
            if (it.kind == Item::A && it.w == 0) fail("A0 is not a field");
            // An exponent width (Ew.dEe) is accepted and ignored.
            if (it.kind == Item::E && pos_ < f_.size() && platform::asciiUpper(f_[pos_]) == 'E') {
                ++pos_;
                number();
            }
            return it;
        }
        fail(std::string("unknown descriptor '") + f_[pos_] + "'");
    }

    std::string_view f_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
// Output editing.

std::string stars(int w) {
    return std::string(static_cast<std::size_t>(w), '*');
}

std::string rightIn(const std::string& s, int w) {
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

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

std::string describe(const FValue& v) {
    if (std::holds_alternative<std::string>(v)) return "text";
    return "number";
}

class Writer {
  public:
    // WIDEN: a number too wide for its field is written whole.
    Writer(std::string_view format, const std::vector<FValue>& values, bool widen = false)
        : format_(format), values_(values), widen_(widen) {}

    std::vector<std::string> run(const std::vector<Item>& items) {
        bool hasData = containsData(items);
        for (;;) {
            bool stopped = walk(items, 1);
            if (stopped || next_ >= values_.size()) break;
            if (!hasData)
                throw FormatError("Format \"" + std::string(format_) +
                                  "\" has no field for the values");
            newRecord();
        }
        records_.push_back(current_);
        return records_;
    }

  private:
    static bool containsData(const std::vector<Item>& items) {
        for (const auto& it : items) {
            if (it.kind == Item::I || it.kind == Item::F || it.kind == Item::E ||
                it.kind == Item::A)
                return true;
            if (it.kind == Item::Group && containsData(it.children)) return true;
        }
        return false;
    }

    void newRecord() {
        records_.push_back(current_);
        current_.clear();
        col_ = 0;
    }

    void put(const std::string& s) {
        if (current_.size() < col_) current_.resize(col_, ' ');
        current_.replace(col_, std::min(s.size(), current_.size() - col_), s);
        col_ += s.size();
    }

    // Returns true when output ended because the values ran out.
    bool walk(const std::vector<Item>& items, int) {
        for (const auto& it : items) {
            for (int r = 0; r < it.repeat; ++r) {
                switch (it.kind) {
                    case Item::Group:
                        if (walk(it.children, 0)) return true;
                        break;
                    case Item::Lit:
                        put(it.text);
                        break;
                    case Item::X:
                    case Item::TR:
                        col_ += static_cast<std::size_t>(it.w);
                        break;
                    case Item::TL:
                        col_ = col_ > static_cast<std::size_t>(it.w)
                                   ? col_ - static_cast<std::size_t>(it.w)
                                   : 0;
                        break;
                    case Item::T:
                        col_ = it.w > 0 ? static_cast<std::size_t>(it.w - 1) : 0;
                        break;
                    case Item::Slash:
                        newRecord();
                        break;
                    case Item::Colon:
                        if (next_ >= values_.size()) return true;
                        break;
                    default:
                        if (next_ >= values_.size()) return true;
                        put(edit(it, values_[next_]));
                        ++next_;
                        break;
                }
            }
        }
        // Blanks skipped at the end of a record are not written.
        return false;
    }

    std::string edit(const Item& it, const FValue& v) {
        switch (it.kind) {
            case Item::I: {
                long long n;
                if (auto p = std::get_if<long long>(&v))
                    n = *p;
                else if (auto q = std::get_if<double>(&v)) {
                    if (!std::isfinite(*q) || std::fabs(*q) > 9.2e18) return stars(it.w);
                    n = std::llround(*q);
                } else
                    throw mismatch(it, v);
                if (widen_) {
                    std::string whole = editInteger(n, 0, it.d);
                    if (static_cast<int>(whole.size()) > it.w) return whole;
                }
                return editInteger(n, it.w, it.d);
            }
            case Item::F:
            case Item::E: {
                double x;
                if (auto p = std::get_if<double>(&v))
                    x = *p;
                else if (auto q = std::get_if<long long>(&v))
                    x = static_cast<double>(*q);
                else
                    throw mismatch(it, v);
                if (widen_ && it.kind == Item::F && std::isfinite(x)) {
                    std::string whole = editFixed(x, 0, it.d);
                    if (static_cast<int>(whole.size()) > it.w) return whole;
                }
                return it.kind == Item::F ? editFixed(x, it.w, it.d) : editExponent(x, it.w, it.d);
            }
            case Item::A: {
                auto p = std::get_if<std::string>(&v);
                if (!p) throw mismatch(it, v);
                if (it.w < 0) return *p;
                std::size_t w = static_cast<std::size_t>(it.w);
                if (p->size() >= w) return p->substr(0, w);
                return std::string(w - p->size(), ' ') + *p;
            }
            default:
                return {};
        }
    }

    FormatError mismatch(const Item& it, const FValue& v) const {
        const char* k = it.kind == Item::I   ? "I"
                        : it.kind == Item::A ? "A"
                        : it.kind == Item::F ? "F"
                                             : "E";
        return FormatError("Format \"" + std::string(format_) + "\": value " +
                           std::to_string(next_ + 1) + " is a " + describe(v) + " for an " + k +
                           " field");
    }

    std::string_view format_;
    const std::vector<FValue>& values_;
    bool widen_ = false;
    std::size_t next_ = 0;
    std::vector<std::string> records_;
    std::string current_;
    std::size_t col_ = 0;
};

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

}  // namespace

namespace {

// The parsed items of FORMAT; a program's formats are few and used again and
// again, so each is parsed once.
const std::vector<Item>& parsedFormat(std::string_view format) {
    thread_local std::map<std::string, std::vector<Item>, std::less<>> cache;
    auto it = cache.find(format);
    if (it == cache.end()) {
        FormatParser parser(format);
        std::vector<Item> items = parser.parse();
        if (cache.size() > 4096) cache.clear();
        it = cache.emplace(std::string(format), std::move(items)).first;
    }
    return it->second;
}

}  // namespace

std::vector<std::string> formatRecords(std::string_view format, const std::vector<FValue>& values) {
    const auto& items = parsedFormat(format);
    Writer w(format, values);
    return w.run(items);
}

// ---------------------------------------------------------------------------
// Compiled formats.

namespace {

void unroll(const std::vector<Item>& items, std::vector<CompiledFormat::Step>& steps,
            std::string& literals, bool& hasData, const std::string& format) {
    using Step = CompiledFormat::Step;
    for (const auto& it : items) {
        for (int r = 0; r < it.repeat; ++r) {
            if (it.kind == Item::Group) {
                unroll(it.children, steps, literals, hasData, format);
                continue;
            }
            Step s{Step::Lit, 0, 0, it.w, it.d, 0, 0};
            switch (it.kind) {
                case Item::I:
                    s.kind = Step::I;
                    break;
                case Item::F:
                    s.kind = Step::F;
                    break;
                case Item::E:
                    s.kind = Step::E;
                    break;
                case Item::A:
                    s.kind = Step::A;
                    break;
                case Item::X:
                case Item::TR:
                    s.kind = Step::Skip;
                    break;
                case Item::TL:
                    s.kind = Step::Left;
                    break;
                case Item::T:
                    s.kind = Step::Tab;
                    break;
                case Item::Slash:
                    s.kind = Step::Slash;
                    break;
                case Item::Colon:
                    s.kind = Step::Colon;
                    break;
                case Item::Lit:
                    s.lit = static_cast<std::uint32_t>(literals.size());
                    s.litLen = static_cast<std::uint32_t>(it.text.size());
                    literals += it.text;
                    break;
                case Item::Group:
                    break;
            }
            if (s.kind <= Step::A) hasData = true;
            steps.push_back(s);
            if (steps.size() > CompiledFormat::kMaxSteps)
                throw FormatError("Format \"" + format + "\" has too many items to compile");
        }
    }
}

// The largest field and number of decimals that fastFixedField edits.
constexpr int kFastWidth = 32;
constexpr int kFastDecimals = 8;

// Powers of ten up to 10^18 for the fixed-point editing.
constexpr std::uint64_t kPow10[19] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL};

// "00" to "99": the two digits of a number below 100.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546"
    "474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596"
    "979899";

// The last two digits of R written before S, R divided by 100; the new start.
[[gnu::always_inline]] inline char* pairBack(char* s, std::uint32_t& r) {
    s -= 2;
    std::memcpy(s, kDigitPairs + 2 * (r % 100), 2);
    r /= 100;
    return s;
}

// All the digits of R (at least one) written before S; their start.
[[gnu::always_inline]] inline char* digitsBack(char* s, std::uint32_t r) {
    while (r >= 100) s = pairBack(s, r);
    if (r >= 10) {
        s -= 2;
        std::memcpy(s, kDigitPairs + 2 * r, 2);
    } else {
        *--s = static_cast<char>('0' + r);
    }
    return s;
}

// All the digits of Q (at least one) written before S, one at a time for
// the numbers beyond 32 bits; their start.
template <class U>
inline char* wideDigitsBack(char* s, U q) {
    do {
        *--s = static_cast<char>('0' + static_cast<int>(q % 10));
        q /= 10;
    } while (q != 0);
    return s;
}

// The fixed field's text of Q, the value times 10^D rounded, written before
// S: D decimals, the point and the integer part (a lone 0 when it is zero,
// which INTZERO tells); its start.
template <class U>
inline char* fixedDigitsBack(char* s, U q, int d, bool& intZero) {
    for (int k = 0; k < d; ++k) {
        *--s = static_cast<char>('0' + static_cast<int>(q % 10));
        q /= 10;
    }
    *--s = '.';
    intZero = q == 0;
    return wideDigitsBack(s, q);
}

}  // namespace

CompiledFormat::CompiledFormat(std::string_view format) : text_(format) {
    FormatParser parser(format);
    const std::vector<Item> items = parser.parse();
    unroll(items, steps_, literals_, hasData_, text_);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Step& s = steps_[i];
        if (s.kind <= Step::A) ++fields_;
        const bool shortF = s.kind == Step::F && s.d <= kFastDecimals;
        const bool shortI = s.kind == Step::I && s.d <= s.w;
        if ((shortF || shortI) && s.w >= 1 && s.w <= kFastWidth) {
            s.fast = 1;
            if (i + 1 < steps_.size() && steps_[i + 1].kind == Step::Lit &&
                steps_[i + 1].litLen == 1) {
                s.fast = 2;
                s.sep = literals_[steps_[i + 1].lit];
            }
        }
    }
}

RecordWriter& RecordWriter::start(const CompiledFormat& format) {
    format_ = &format;
    steps_ = format.steps_.data();
    stepCount_ = format.steps_.size();
    step_ = 0;
    values_ = 0;
    len_ = 0;
    ends_.clear();
    recordStart_ = 0;
    col_ = 0;
    return *this;
}

void RecordWriter::newRecord() {
    ends_.push_back(len_);
    recordStart_ = len_;
    col_ = 0;
}

namespace {

// N characters from S to D: most fields and literals are short.
inline void copyChars(char* d, const char* s, std::size_t n) {
    if (n > 16) {
        std::memcpy(d, s, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
}

inline void fillChars(char* d, char c, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) d[i] = c;
}

// N characters (at most 32) from S to D in two overlapping fixed-size
// copies, without a call for the short fields of a table.
[[gnu::always_inline]] inline void copyShort(char* d, const char* s, std::size_t n) {
    if (n >= 16) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n > 0) {
        d[0] = s[0];
        d[n / 2] = s[n / 2];
        d[n - 1] = s[n - 1];
    }
}

// A field of FIELD characters whose last LEN (the text) stand at the end
// of SCRATCH, a buffer of blanks of SIZE characters: blanks, then the text.
inline void putRightAligned(char* out, std::size_t field, const char* scratchEnd, std::size_t size,
                            std::size_t len) {
    if (field <= 32 && field <= size) {
        copyShort(out, scratchEnd - field, field);
        return;
    }
    fillChars(out, ' ', field - len);
    copyChars(out + (field - len), scratchEnd - len, len);
}

// The common F field (width 1 to kFastWidth, at most kFastDecimals
// decimals, the rounded value times 10^D below 2^32) as putFixed edits it,
// without its general paths: its W characters right-aligned before END in
// a buffer of kFastWidth blanks; their start, or nullptr for any other value
// (not finite, too large, too many digits), which the general path edits.
[[gnu::always_inline]] inline const char* fastFixedField(double v, int w, int d, char* end) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // |v| < 2^32: every larger value has more than 32 bits of digits.
    if (biased >= 1023 + 32) return nullptr;
    // |v| = m 2^-shift exactly; floor(|v| 10^(d+1)) decides the rounding
    // by its last digit, half away from zero.
    std::uint64_t m = bits & ((1ULL << 52) - 1);
    int shift = 1074;
    if (biased != 0) {
        m |= 1ULL << 52;
        shift = 1075 - biased;
    }
    std::uint64_t f;
    if (d <= 2) {
        // m 10^3 < 2^63
        const std::uint64_t x = m * kPow10[d + 1];
        f = shift >= 64 ? 0 : x >> shift;
    } else if (d == 3) {
        // m 10^4 2^-shift = m 625 2^-(shift-4), m 625 < 2^63, shift > 20.
        const std::uint64_t x = m * 625;
        f = shift >= 68 ? 0 : x >> (shift - 4);
    } else {
        const unsigned __int128 x = static_cast<unsigned __int128>(m) * kPow10[d + 1];
        const unsigned __int128 p = shift >= 128 ? 0 : x >> shift;
        if ((p >> 63) != 0) return nullptr;
        f = static_cast<std::uint64_t>(p);
    }
    // f/10 rounded up when its last digit is 5 or more (f < 2^63).
    const std::uint64_t q = (f + 5) / 10;
    if (q > 0xFFFFFFFFu) return nullptr;
    std::uint32_t r = static_cast<std::uint32_t>(q);
    char* s = end;
    int k = d;
    for (; k >= 2; k -= 2) s = pairBack(s, r);
    if (k > 0) {
        *--s = static_cast<char>('0' + r % 10);
        r /= 10;
    }
    *--s = '.';
    const bool intZero = r == 0;
    s = digitsBack(s, r);
    const bool neg = (bits >> 63) != 0 && q != 0;
    std::size_t len = static_cast<std::size_t>(end - s) + (neg ? 1 : 0);
    const std::size_t field = static_cast<std::size_t>(w);
    // The leading zero of a value below 1 is dropped when the field is too narrow for it.
    if (len > field && intZero) {
        ++s;
        --len;
    }
    if (len > field) {
        fillChars(end - field, '*', field);
        return end - field;
    }
    if (neg) *--s = '-';
    return end - field;
}

// The common I field (width 1 to kFastWidth, at most as many minimum
// digits M as its width, |V| below 2^32) as putInteger edits it: its W
// characters right-aligned before END in a buffer of kFastWidth blanks;
// their start, or nullptr for any other value.
[[gnu::always_inline]] inline const char* fastIntegerField(long long v, int w, int m, char* end) {
    const std::uint64_t mag =
        v < 0 ? 0ULL - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (mag > 0xFFFFFFFFu || (m == 0 && v == 0)) return nullptr;
    char* s = digitsBack(end, static_cast<std::uint32_t>(mag));
    const std::size_t digits = static_cast<std::size_t>(end - s);
    const std::size_t zeros =
        m > 0 && static_cast<std::size_t>(m) > digits ? static_cast<std::size_t>(m) - digits : 0;
    const std::size_t field = static_cast<std::size_t>(w);
    if ((v < 0 ? 1 : 0) + zeros + digits > field) {
        fillChars(end - field, '*', field);
        return end - field;
    }
    for (std::size_t k = 0; k < zeros; ++k) *--s = '0';
    if (v < 0) *--s = '-';
    return end - field;
}

// The field of the short-path step S (and its separator) at AT in BUF,
// which has room for them, from FIELD, the field's text before the middle
// of a scratch of 2 kFastWidth characters; AT moves past them. At the end of
// the buffer's text (LEN) the field goes in one fixed-size copy: what it
// puts beyond the field lies past the text, where the next output writes.
[[gnu::always_inline]] inline void putShortStep(const CompiledFormat::Step& s, const char* field,
                                                char* buf, std::size_t& at, std::size_t len) {
    const std::size_t w = static_cast<std::size_t>(s.w);
    if (at >= len)
        std::memcpy(buf + at, field, kFastWidth);
    else
        copyShort(buf + at, field, w);
    at += w;
    if (s.fast == 2) buf[at++] = s.sep;
}

// The value V in the short-path F field S (and its separator) at AT in BUF,
// whose text ends at LEN and which has room for them; AT moves past them.
// False, with nothing written, for a value that the general path edits.
[[gnu::always_inline]] inline bool fastRealStep(const CompiledFormat::Step& s, double v, char* buf,
                                                std::size_t& at, std::size_t len) {
    char tmp[2 * kFastWidth];
    std::memset(tmp, ' ', sizeof tmp);
    char* const end = tmp + kFastWidth;
    const char* field;
    // The decimals of the tables as constants, so that their digit loops unroll.
    switch (s.d) {
        case 0:
            field = fastFixedField(v, s.w, 0, end);
            break;
        case 1:
            field = fastFixedField(v, s.w, 1, end);
            break;
        case 2:
            field = fastFixedField(v, s.w, 2, end);
            break;
        case 3:
            field = fastFixedField(v, s.w, 3, end);
            break;
        default:
            field = fastFixedField(v, s.w, s.d, end);
            break;
    }
    if (field == nullptr) return false;
    putShortStep(s, field, buf, at, len);
    return true;
}

// The same for the integer V in the short-path I field S.
[[gnu::always_inline]] inline bool fastIntegerStep(const CompiledFormat::Step& s, long long v,
                                                   char* buf, std::size_t& at, std::size_t len) {
    char tmp[2 * kFastWidth];
    std::memset(tmp, ' ', sizeof tmp);
    const char* field = fastIntegerField(v, s.w, s.d, tmp + kFastWidth);
    if (field == nullptr) return false;
    putShortStep(s, field, buf, at, len);
    return true;
}

}  // namespace

// The record goes on where the column is: blanks fill a gap after its end,
// characters within it are written over.
char* RecordWriter::slotGrowing(std::size_t n) {
    const std::size_t at = recordStart_ + col_;
    if (buf_.size() < at + n) buf_.resize(std::max(at + n, 2 * buf_.size()));
    if (at > len_) fillChars(buf_.data() + len_, ' ', at - len_);
    len_ = std::max(len_, at + n);
    col_ += n;
    return buf_.data() + at;
}

void RecordWriter::put(std::string_view s) {
    copyChars(slot(s.size()), s.data(), s.size());
}

void RecordWriter::putStars(int w) {
    const std::size_t n = static_cast<std::size_t>(w < 0 ? 0 : w);
    fillChars(slot(n), '*', n);
}

// editInteger in place: the digits from the right into a scratch buffer,
// then the field in one copy.
void RecordWriter::putInteger(long long v, int w, int m) {
    char tmp[48];
    std::memset(tmp, ' ', sizeof tmp);
    char* const end = tmp + sizeof tmp;
    char* s = end;
    unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    if (m == 0 && v == 0) {
        // no digits
    } else if (mag <= 0xFFFFFFFFu) {
        s = digitsBack(s, static_cast<std::uint32_t>(mag));
    } else {
        s = wideDigitsBack(s, mag);
    }
    const std::size_t digits = static_cast<std::size_t>(end - s);
    const std::size_t zeros =
        m > 0 && static_cast<std::size_t>(m) > digits ? static_cast<std::size_t>(m) - digits : 0;
    const std::size_t len = (v < 0 ? 1 : 0) + zeros + digits;
    if (w != 0 && len > static_cast<std::size_t>(w)) return putStars(w);
    const std::size_t field = w != 0 ? static_cast<std::size_t>(w) : len;
    if (len > sizeof tmp) {
        // More leading zeros than the scratch holds.
        char* out = slot(field);
        const std::size_t blanks = field - len;
        fillChars(out, ' ', blanks);
        out += blanks;
        if (v < 0) *out++ = '-';
        fillChars(out, '0', zeros);
        copyChars(out + zeros, s, digits);
        return;
    }
    for (std::size_t k = 0; k < zeros; ++k) *--s = '0';
    if (v < 0) *--s = '-';
    putRightAligned(slot(field), field, end, sizeof tmp, len);
}

// The common F field through fastFixedField; false (nothing written) for
// any other.
bool RecordWriter::putFastFixed(double v, int w, int d) {
    if (w < 1 || w > kFastWidth || d > kFastDecimals) return false;
    char tmp[kFastWidth];
    std::memset(tmp, ' ', sizeof tmp);
    const char* field = fastFixedField(v, w, d, tmp + kFastWidth);
    if (field == nullptr) return false;
    copyShort(slot(static_cast<std::size_t>(w)), field, static_cast<std::size_t>(w));
    return true;
}

// editFixed in place: the same exact digits, rounded half away from zero,
// from the product of the value's mantissa and a power of ten (in 64 bits
// when it fits, else in 128).
void RecordWriter::putFixed(double v, int w, int d) {
    if (putFastFixed(v, w, d)) return;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF || d > 17 || !(std::fabs(v) < 1e15)) return put(editFixed(v, w, d));
    // |v| = m 2^e exactly, with e < 0 as |v| < 2^50.
    std::uint64_t m = bits & ((1ULL << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= 1ULL << 52;
        e = biased - 1075;
    }
    // The digits from the right: D decimals, the point, the integer part
    // (a lone 0 when it is zero).
    char tmp[64];
    std::memset(tmp, ' ', sizeof tmp);
    char* const end = tmp + sizeof tmp;
    char* s = end;
    bool zero, intZero;
    // floor(|v| 10^(d+1)), in 64 bits when it fits; its last digit decides
    // the rounding.
    std::uint64_t x, f = 0;
    unsigned __int128 p = 0;
    bool narrow = true;
    if (!__builtin_mul_overflow(m, kPow10[d + 1], &x)) {
        f = -e >= 64 ? 0 : x >> -e;
    } else {
        p = static_cast<unsigned __int128>(m) * kPow10[d + 1];
        p = -e >= 128 ? 0 : p >> -e;
        narrow = (p >> 64) == 0;
        f = static_cast<std::uint64_t>(p);
    }
    if (narrow) {
        std::uint64_t q = f / 10 + (f % 10 >= 5 ? 1 : 0);
        zero = q == 0;
        if (q <= 0xFFFFFFFFu) {
            // Most values of a table: two digits at a time in 32 bits.
            std::uint32_t r = static_cast<std::uint32_t>(q);
            int k = d;
            for (; k >= 2; k -= 2) s = pairBack(s, r);
            if (k > 0) {
                *--s = static_cast<char>('0' + r % 10);
                r /= 10;
            }
            *--s = '.';
            intZero = r == 0;
            s = digitsBack(s, r);
        } else {
            s = fixedDigitsBack(s, q, d, intZero);
        }
    } else {
        const bool up = static_cast<unsigned>(p % 10) >= 5;
        p /= 10;
        if (up) ++p;
        zero = p == 0;
        s = fixedDigitsBack(s, p, d, intZero);
    }
    const bool neg = std::signbit(v) && !zero;
    std::size_t len = static_cast<std::size_t>(end - s) + (neg ? 1 : 0);
    // The leading zero of a value below 1 is dropped when the field is too narrow for it.
    if (w != 0 && len > static_cast<std::size_t>(w) && intZero) {
        ++s;
        --len;
    }
    if (w != 0 && len > static_cast<std::size_t>(w)) return putStars(w);
    if (neg) *--s = '-';
    const std::size_t field = w != 0 ? static_cast<std::size_t>(w) : len;
    putRightAligned(slot(field), field, end, sizeof tmp, len);
}

static_assert(RecordWriter::kFieldRoom >= kFastWidth + 1,
              "room for a short field and its separator");

void RecordWriter::growFor(std::size_t at) {
    buf_.resize(std::max(at + kFieldRoom, 2 * buf_.size()));
}

// The values one after another in the record's buffer, its end and the
// step kept in locals; any value or step off the short path goes through <<.
RecordWriter& RecordWriter::reals(const double* v, std::size_t n) {
    using Step = CompiledFormat::Step;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t start = recordStart_ + col_;
        if (start <= len_) {
            std::size_t at = start, step = step_, len = len_;
            const std::size_t first = i;
            for (; i < n && step < stepCount_; ++i) {
                const Step& s = steps_[step];
                if (s.fast == 0 || s.kind != Step::F) break;
                char* buf = roomAt(at);
                if (!fastRealStep(s, v[i], buf, at, len)) break;
                step += s.fast;
                if (at > len) len = at;
            }
            values_ += i - first;
            step_ = step;
            len_ = len;
            col_ += at - start;
        }
        if (i < n) *this << v[i++];
    }
    return *this;
}

// V in the next step when it is a short field of KIND, through EDIT (the
// short path of the kind); false, with nothing written, when it is not or
// the value needs the general path.
template <class V, class Edit>
bool RecordWriter::putShort(CompiledFormat::Step::Kind kind, V v, Edit edit) {
    if (step_ >= stepCount_) return false;
    const CompiledFormat::Step& s = steps_[step_];
    if (s.fast == 0 || s.kind != kind) return false;
    std::size_t at = recordStart_ + col_;
    if (at > len_) return false;
    const std::size_t start = at;
    if (!edit(s, v, roomAt(at), at, len_)) return false;
    ++values_;
    step_ += s.fast;
    if (at > len_) len_ = at;
    col_ += at - start;
    return true;
}

// Runs the steps up to the next field. With a value waiting, the format
// starts again on a new record at its end; without, output ends at a colon,
// a field or the end. True when a field is next.
bool RecordWriter::advance(bool valueWaiting) {
    const auto& steps = format_->steps_;
    using Step = CompiledFormat::Step;
    for (;;) {
        if (step_ >= steps.size()) {
            if (!valueWaiting) return false;
            if (!format_->hasData_)
                throw FormatError("Format \"" + format_->text_ + "\" has no field for the values");
            newRecord();
            step_ = 0;
            continue;
        }
        const Step& s = steps[step_];
        switch (s.kind) {
            case Step::I:
            case Step::F:
            case Step::E:
            case Step::A:
                return true;
            case Step::Lit: {
                // Most literals are one separator.
                const char* text = format_->literals_.data() + s.lit;
                char* to = slot(s.litLen);
                if (s.litLen == 1)
                    *to = *text;
                else
                    copyChars(to, text, s.litLen);
                break;
            }
            case Step::Skip:
                col_ += static_cast<std::size_t>(s.w);
                break;
            case Step::Left:
                col_ =
                    col_ > static_cast<std::size_t>(s.w) ? col_ - static_cast<std::size_t>(s.w) : 0;
                break;
            case Step::Tab:
                col_ = s.w > 0 ? static_cast<std::size_t>(s.w - 1) : 0;
                break;
            case Step::Slash:
                newRecord();
                break;
            case Step::Colon:
                if (!valueWaiting) return false;
                break;
        }
        ++step_;
    }
}

FormatError RecordWriter::mismatch(const CompiledFormat::Step& s, const char* what) const {
    using Step = CompiledFormat::Step;
    const char* k = s.kind == Step::I   ? "I"
                    : s.kind == Step::A ? "A"
                    : s.kind == Step::F ? "F"
                                        : "E";
    return FormatError("Format \"" + format_->text_ + "\": value " + std::to_string(values_) +
                       " is a " + what + " for an " + k + " field");
}

RecordWriter& RecordWriter::operator<<(long long v) {
    using Step = CompiledFormat::Step;
    if (putShort(Step::I, v,
                 [](const Step& s, auto x, char* buf, std::size_t& at, std::size_t len) {
                     return fastIntegerStep(s, x, buf, at, len);
                 }))
        return *this;
    const Step& s = nextField();
    if (s.kind == Step::I)
        putInteger(v, s.w, s.d);
    else if (s.kind == Step::F)
        putFixed(static_cast<double>(v), s.w, s.d);
    else if (s.kind == Step::E)
        put(editExponent(static_cast<double>(v), s.w, s.d));
    else
        throw mismatch(s, "number");
    separatorAfterField();
    return *this;
}

RecordWriter& RecordWriter::operator<<(double v) {
    using Step = CompiledFormat::Step;
    if (putShort(Step::F, v,
                 [](const Step& s, auto x, char* buf, std::size_t& at, std::size_t len) {
                     return fastRealStep(s, x, buf, at, len);
                 }))
        return *this;
    const Step& s = nextField();
    if (s.kind == Step::F) {
        putFixed(v, s.w, s.d);
    } else if (s.kind == Step::I) {
        if (!std::isfinite(v) || std::fabs(v) > 9.2e18)
            putStars(s.w);
        else
            putInteger(std::llround(v), s.w, s.d);
    } else if (s.kind == Step::E) {
        put(editExponent(v, s.w, s.d));
    } else {
        throw mismatch(s, "number");
    }
    separatorAfterField();
    return *this;
}

RecordWriter& RecordWriter::operator<<(std::string_view text) {
    using Step = CompiledFormat::Step;
    const Step& s = nextField();
    if (s.kind != Step::A) throw mismatch(s, "text");
    if (s.w < 0) {
        put(text);
    } else {
        const std::size_t w = static_cast<std::size_t>(s.w);
        if (text.size() >= w) {
            put(text.substr(0, w));
        } else {
            char* out = slot(w);
            fillChars(out, ' ', w - text.size());
            copyChars(out + (w - text.size()), text.data(), text.size());
        }
    }
    separatorAfterField();
    return *this;
}

RecordWriter& RecordWriter::finish() {
    advance(false);
    newRecord();
    return *this;
}

std::vector<std::string> RecordWriter::records() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
    return out;
}

std::string FormatError::inRecord() const {
    if (cause_ != Cause::BadField) return what();
    if (place_.firstColumn > 0)
        return "columns " + std::to_string(place_.firstColumn) + "-" +
               std::to_string(place_.lastColumn) + ": " + detail_;
    if (place_.item > 0) return "item " + std::to_string(place_.item) + ": " + detail_;
    return detail_;
}

std::string formatMessage(std::string_view format, const std::vector<FValue>& values) {
    const auto& items = parsedFormat(format);
    Writer w(format, values, true);
    std::string out;
    for (const std::string& r : w.run(items)) {
        if (!out.empty()) out += ' ';
        out += r;
    }
    return out;
}

std::string numberText(double v) {
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// ---------------------------------------------------------------------------
// Fixed-column input.

namespace {

void layoutFields(const std::vector<Item>& items, std::size_t& col,
                  std::vector<std::tuple<char, std::size_t, std::size_t, int>>& out) {
    for (const auto& it : items) {
        for (int r = 0; r < it.repeat; ++r) {
            switch (it.kind) {
                case Item::Group:
                    layoutFields(it.children, col, out);
                    break;
                case Item::X:
                case Item::TR:
                    col += static_cast<std::size_t>(it.w);
                    break;
                case Item::TL:
                    col = col > static_cast<std::size_t>(it.w)
                              ? col - static_cast<std::size_t>(it.w)
                              : 0;
                    break;
                case Item::T:
                    col = it.w > 0 ? static_cast<std::size_t>(it.w - 1) : 0;
                    break;
                case Item::Lit:
                    col += it.text.size();
                    break;
                case Item::Slash:
                case Item::Colon:
                    break;
                case Item::I:
                    out.emplace_back('I', col, it.w, 0);
                    col += static_cast<std::size_t>(it.w);
                    break;
                case Item::F:
                case Item::E:
                    out.emplace_back(it.kind == Item::F ? 'F' : 'E', col, it.w, it.d);
                    col += static_cast<std::size_t>(it.w);
                    break;
                case Item::A: {
                    // A without a width takes the rest of the record.
                    std::size_t w = it.w < 0 ? std::string::npos : static_cast<std::size_t>(it.w);
                    out.emplace_back('A', col, w, 0);
                    if (w != std::string::npos) col += w;
                    break;
                }
            }
        }
    }
}

}  // namespace

FixedRecord::FixedRecord(std::string record, std::string_view format, int lineNo)
    : record_(std::move(record)), lineNo_(lineNo) {
    FormatParser parser(format);
    auto items = parser.parse();
    std::vector<std::tuple<char, std::size_t, std::size_t, int>> fields;
    std::size_t col = 0;
    layoutFields(items, col, fields);
    for (auto& [k, s, w, d] : fields) fields_.push_back(Field{k, s, w, d});
}

std::size_t FixedRecord::fieldsLeft() const {
    return fields_.size() - pos_;
}

const FixedRecord::Field& FixedRecord::next(char wanted) {
    if (pos_ >= fields_.size())
        throw FormatError("Record " + std::to_string(lineNo_) + ": no field " +
                          std::to_string(pos_ + 1) + " in the format");
    const Field& f = fields_[pos_++];
    (void)wanted;
    return f;
}

namespace {

std::string fieldText(const std::string& rec, std::size_t start, std::size_t width) {
    if (width == std::string::npos) return start < rec.size() ? rec.substr(start) : std::string();
    std::string s = start < rec.size() ? rec.substr(start, width) : std::string();
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Blanks inside a numeric field are ignored, as in the programs' input.
std::string squeeze(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

}  // namespace

long long FixedRecord::integer() {
    std::size_t index = pos_ + 1;
    const Field& f = next('I');
    std::string t = squeeze(fieldText(record_, f.start, f.width));
    if (t.empty()) return 0;
    long long v;
    if (f.kind == 'I' && parseInteger(t, v)) return v;
    double x;
    // The integer part of a real field, when it fits the integer range.
    if (f.kind != 'I' && f.kind != 'A' && parseReal(t, f.decimals, x) && std::fabs(x) < 9.0e18)
        return static_cast<long long>(x);
    throw fieldError(index, f, "\"" + t + "\" is not an integer");
}

double FixedRecord::real() {
    std::size_t index = pos_ + 1;
    const Field& f = next('F');
    std::string t = squeeze(fieldText(record_, f.start, f.width));
    if (t.empty()) return 0.0;
    double x;
    if (f.kind != 'A' && parseReal(t, f.kind == 'I' ? 0 : f.decimals, x)) return x;
    throw fieldError(index, f, "\"" + t + "\" is not a number");
}

FormatError FixedRecord::fieldError(std::size_t index, const Field& f,
                                    const std::string& detail) const {
    FormatError::Place place;
    place.record = lineNo_;
    place.firstColumn = static_cast<int>(f.start + 1);
    place.lastColumn =
        f.width == std::string::npos ? place.firstColumn : static_cast<int>(f.start + f.width);
    return FormatError("Record " + std::to_string(lineNo_) + ", field " + std::to_string(index) +
                           " (columns " + std::to_string(place.firstColumn) + "-" +
                           std::to_string(place.lastColumn) + "): " + detail,
                       FormatError::Cause::BadField, place, detail);
}

std::string FixedRecord::text() {
    const Field& f = next('A');
    return fieldText(record_, f.start, f.width);
}

// ---------------------------------------------------------------------------
// Record reader.

RecordReader::RecordReader(std::vector<std::string> lines, std::string name)
    : lines_(std::move(lines)), name_(std::move(name)) {}

RecordReader::RecordReader(RecordReader&&) noexcept = default;
RecordReader& RecordReader::operator=(RecordReader&&) noexcept = default;
RecordReader::~RecordReader() = default;

RecordReader RecordReader::streamFile(const std::string& path) {
    RecordReader r({}, path);
    r.source_ = std::make_unique<LineStream>(path);
    return r;
}

bool RecordReader::pull() const {
    if (!source_) return false;
    if (source_->atEnd()) {
        source_.reset();
        return false;
    }
    lines_.push_back(source_->nextRecord());
    return true;
}

RecordReader RecordReader::fromFile(const std::string& path) {
    try {
        return RecordReader(platform::readLines(path), path);
    } catch (const std::exception&) {
        throw FormatError("Cannot read " + path);
    }
}

RecordReader RecordReader::fromFile(const std::string& path, std::string name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw FormatError(name + " is missing: " + path);
    try {
        return RecordReader(platform::readLines(path), std::move(name));
    } catch (const std::exception&) {
        throw FormatError(name + " cannot be read: " + path);
    }
}

FormatError endOfFileError(const std::string& name, std::size_t records) {
    FormatError::Place place;
    place.record = static_cast<int>(records);
    return FormatError((name.empty() ? std::string("input") : name) +
                           ": end of file after record " + std::to_string(records),
                       FormatError::Cause::EndOfFile, place, "end of file");
}

std::string RecordReader::nextRecord() {
    if (atEnd()) throw endOfFileError(name_, lines_.size());
    return lines_[next_++];
}

void RecordReader::backspace() {
    if (next_ > 0) --next_;
}

ListRead RecordReader::list() {
    return ListRead(*this);
}

// ---------------------------------------------------------------------------
// Free-format reads.

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool endsUnquoted(char c) {
    return isBlank(c) || c == ',' || c == '/';
}

}  // namespace

bool ListRead::token(std::string_view& out, bool& quoted) {
    quoted = false;
    if (slashed_) return false;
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
        if (rest.empty()) {
            if (reader_->atEnd())
                throw FormatError(where() + ": end of file inside a free-format read",
                                  FormatError::Cause::EndOfFile, place(),
                                  "end of file inside a free-format read");
            record_ = reader_->next_++;
            pos_ = 0;
            recordLine_ = static_cast<std::size_t>(reader_->lineNumber());
            started_ = true;
            continue;
        }
        char c = rest[0];
        if (c == ',') {
            ++pos_;
            if (needSeparator_) {
                needSeparator_ = false;
                continue;
            }
            ++item_;
            return false;  // a null value: the target keeps its value
        }
        if (c == '/') {
            slashed_ = true;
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
            pos_ += j;
            value = quotedValue_;
            quoted = true;
        } else {
            std::size_t j = 0;
            while (j < rest.size() && !endsUnquoted(rest[j])) ++j;
            value = rest.substr(0, j);
            pos_ += j;
            isNull = value.empty();
        }
        if (repeat > 1) {
            repeatLeft_ = repeat - 1;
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
    if (recordLine_ > 0) n += " record " + std::to_string(recordLine_);
    return n;
}

ListRead& ListRead::operator>>(long long& v) {
    std::string_view t;
    bool q;
    if (!token(t, q)) return *this;
    long long x;
    if (q || !parseInteger(t, x)) throw itemError("\"" + std::string(t) + "\" is not an integer");
    v = x;
    return *this;
}

ListRead& ListRead::operator>>(int& v) {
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
