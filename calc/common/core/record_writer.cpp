#include "calc/common/core/record_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/common/core/field_text.h"
#include "calc/common/core/format_items.h"

namespace zc {

using namespace detail;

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
            Step s{Step::Lit, 0, 0, 0, it.w, it.d, 0, 0, 0, {0, 0}};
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

// The largest field and number of decimals that the short path edits.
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

// The bound of the numbers of at most K digits: 0 for a negative K, 10^K, or
// 10^18 for a K beyond 18, which every number of the short path is below.
std::uint64_t digitsLimit(int k) {
    return k < 0 ? 0 : kPow10[k < 18 ? k : 18];
}

// The bounds of the digits that a short field of W columns holds, for a
// value that is not negative and for one that is (a column for the minus):
// for an F field (FIXED) with D decimals, W - 1 columns for the digits
// around the point, of which D decimals must fit (a zero integer part needs
// no digit); for an I field with at least D digits, W columns.
void setLimits(int w, int d, bool fixed, std::uint64_t limit[2]) {
    for (int neg = 0; neg < 2; ++neg) {
        const int room = w - neg - (fixed ? 1 : 0);
        limit[neg] = room < d ? 0 : digitsLimit(room);
    }
}

}  // namespace

CompiledFormat::CompiledFormat(std::string_view format) : text_(format) {
    const std::vector<Item> items = parseFormat(format);
    unroll(items, steps_, literals_, hasData_, text_);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Step& s = steps_[i];
        if (s.kind <= Step::A) ++fields_;
        const bool shortF = s.kind == Step::F && s.d <= kFastDecimals;
        const bool shortI = s.kind == Step::I && s.d <= s.w;
        if ((shortF || shortI) && s.w >= 1 && s.w <= kFastWidth) {
            s.shortPath = static_cast<std::uint8_t>(shortF ? kShortF + s.d : kShortI);
            setLimits(s.w, s.d, shortF, s.limit);
            s.fast = 1;
            if (i + 1 < steps_.size() && steps_[i + 1].kind == Step::Lit &&
                steps_[i + 1].litLen == 1) {
                s.fast = 2;
                s.sep = literals_[steps_[i + 1].lit];
            }
        }
    }
    // The runs of like F fields, from the last step back.
    for (std::size_t i = steps_.size(); i-- > 0;) {
        Step& s = steps_[i];
        if (s.shortPath < kShortF) continue;
        s.same = 1;
        const std::size_t next = i + s.fast;
        if (next < steps_.size()) {
            const Step& t = steps_[next];
            if (t.shortPath == s.shortPath && t.w == s.w && t.fast == s.fast && t.sep == s.sep)
                s.same = t.same + 1;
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
    allRead_ = true;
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

// The F field of V with W columns (1 to kFastWidth) and D decimals (at most
// kFastDecimals), whose bounds setLimits gave in LIMIT, as putFixed edits it,
// for the values whose rounded value times 10^D is below 2^32: written at
// OUT, whose kFastWidth characters are the caller's to fill, in the first W
// of them (the rest are left in any state). False for any other value (not
// finite, too large, too many digits), with the characters at OUT in any
// state. ROUNDED, when given, gets the value of the digits written (q / 10^D
// with its sign, the quotient of two exact doubles and so the double that a
// read of them gives; +0 when they are all zeros, as no "-" is written then).
[[gnu::always_inline]] inline bool shortFixed(double v, int w, int d, const std::uint64_t* limit,
                                              char* out, double* rounded = nullptr) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // |v| < 2^32: every larger value has more than 32 bits of digits.
    if (biased >= 1023 + 32) return false;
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
        if ((p >> 63) != 0) return false;
        f = static_cast<std::uint64_t>(p);
    }
    // f/10 rounded up when its last digit is 5 or more (f < 2^63).
    const std::uint64_t q = (f + 5) / 10;
    const bool neg = (bits >> 63) != 0 && q != 0;
    // Beyond 32 bits the general path edits it. The bound of the negative
    // values is the lower: a value below it fits the field whatever its sign,
    // and one below bounds that are constants under 2^32 needs no test of its
    // own for the 32 bits.
    if (q >= limit[1] && (q > 0xFFFFFFFFu || q >= limit[neg ? 1 : 0])) {
        if (q > 0xFFFFFFFFu) return false;
        if (rounded != nullptr) {
            const double x = static_cast<double>(q) / static_cast<double>(kPow10[d]);
            *rounded = neg ? -x : x;
        }
        std::memset(out, '*', kFastWidth);
        return true;
    }
    if (q > 0xFFFFFFFFu) return false;
    if (rounded != nullptr) {
        const double x = static_cast<double>(q) / static_cast<double>(kPow10[d]);
        *rounded = neg ? -x : x;
    }
    std::memset(out, ' ', kFastWidth);
    std::uint32_t r = static_cast<std::uint32_t>(q);
    char* s = out + w;
    int k = d;
    for (; k >= 2; k -= 2) s = pairBack(s, r);
    if (k > 0) {
        *--s = static_cast<char>('0' + r % 10);
        r /= 10;
    }
    *--s = '.';
    // The leading zero of a value below 1 where the field has a column for it.
    if (r != 0)
        s = digitsBack(s, r);
    else if (s > out + (neg ? 1 : 0))
        *--s = '0';
    if (neg) *--s = '-';
    return true;
}

// The I field of V with W columns (1 to kFastWidth) and at least M digits
// (M at most W; none when -1), whose bounds setLimits gave in LIMIT, as
// putInteger edits it, for |V| below 2^32 (and not a zero without digits):
// written at OUT as shortFixed writes; false for any other value.
[[gnu::always_inline]] inline bool shortInteger(long long v, int w, int m,
                                                const std::uint64_t* limit, char* out) {
    const std::uint64_t mag =
        v < 0 ? 0ULL - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (mag > 0xFFFFFFFFu || (m == 0 && v == 0)) return false;
    if (mag >= limit[v < 0 ? 1 : 0]) {
        std::memset(out, '*', kFastWidth);
        return true;
    }
    std::memset(out, ' ', kFastWidth);
    char* const end = out + w;
    char* s = digitsBack(end, static_cast<std::uint32_t>(mag));
    while (end - s < m) *--s = '0';
    if (v < 0) *--s = '-';
    return true;
}

// V in the short-path F field S at OUT, as shortFixed writes it (ROUNDED as
// it gives it); the decimals of the tables as constants, so that their digit
// loops unroll.
[[gnu::always_inline]] inline bool fixedStep(const CompiledFormat::Step& s, double v, char* out,
                                             double* rounded = nullptr) {
    switch (s.d) {
        case 1:
            return shortFixed(v, s.w, 1, s.limit, out, rounded);
        case 2:
            return shortFixed(v, s.w, 2, s.limit, out, rounded);
        case 0:
            return shortFixed(v, s.w, 0, s.limit, out, rounded);
        case 3:
            return shortFixed(v, s.w, 3, s.limit, out, rounded);
        default:
            return shortFixed(v, s.w, s.d, s.limit, out, rounded);
    }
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

// editFixed in place: the same exact digits, rounded half away from zero,
// from the product of the value's mantissa and a power of ten (in 64 bits
// when it fits, else in 128); a short field through shortFixed.
void RecordWriter::putFixed(double v, int w, int d) {
    if (w >= 1 && w <= kFastWidth && d <= kFastDecimals) {
        char tmp[kFastWidth];
        std::uint64_t limit[2];
        setLimits(w, d, true, limit);
        if (shortFixed(v, w, d, limit, tmp)) {
            copyShort(slot(static_cast<std::size_t>(w)), tmp, static_cast<std::size_t>(w));
            return;
        }
    }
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

// The values one after another, in runs of short F fields of the same
// decimals through fixedRun; any other value or step goes through <<.
RecordWriter& RecordWriter::reals(const double* v, std::size_t n) {
    return realRuns(v, nullptr, n);
}

RecordWriter& RecordWriter::rounded(const double* v, double* read, std::size_t n) {
    return realRuns(v, read, n);
}

// reals, or rounded for each value with READ; any value that a run does not
// take goes through << or the single rounded().
RecordWriter& RecordWriter::realRuns(const double* v, double* read, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::size_t done = 0;
        double* const back = read != nullptr ? read + i : nullptr;
        // The steps up to the value's field, as << and rounded() take them
        // first: a format used again starts its new record here.
        toField();
        if (step_ < stepCount_ && recordStart_ + col_ >= len_) {
            switch (steps_[step_].shortPath) {
                case CompiledFormat::kShortF + 1:
                    done = fixedRun<1>(v + i, n - i, back);
                    break;
                case CompiledFormat::kShortF + 2:
                    done = fixedRun<2>(v + i, n - i, back);
                    break;
                case CompiledFormat::kShortF + 0:
                    done = fixedRun<0>(v + i, n - i, back);
                    break;
                case CompiledFormat::kShortF + 3:
                    done = fixedRun<3>(v + i, n - i, back);
                    break;
                default:
                    break;
            }
        }
        if (done != 0) {
            i += done;
        } else if (back != nullptr) {
            rounded(v[i], *back);
            ++i;
        } else {
            *this << v[i++];
        }
    }
    return *this;
}

namespace {

// The bounds of a short F field of W columns and D decimals, as setLimits
// gives them.
template <int W, int D>
constexpr std::uint64_t kFixedLimits[2] = {W - 1 < D ? 0 : kPow10[W - 1 < 18 ? W - 1 : 18],
                                           W - 2 < D ? 0 : kPow10[W - 2 < 18 ? W - 2 : 18]};

// The values V[0] to V[K-1] in the like short F fields of S (D decimals; W
// columns, or 0 for the width and bounds of S), STRIDE characters apart from
// OUT, each with its separator, until one that shortFixed does not edit;
// with READ, each value's READ as rounded() sets it, ALLREAD false for one
// it does not set. The number of values written.
template <int D, int W>
[[gnu::always_inline]] inline std::size_t likeFields(const CompiledFormat::Step& s, const double* v,
                                                     std::size_t k, char* out, std::size_t stride,
                                                     double* read, bool& allRead) {
    int w = s.w;
    const std::uint64_t* limit = s.limit;
    if constexpr (W != 0) {
        w = W;
        limit = kFixedLimits<W, D>;
    }
    const char sep = s.sep;
    std::size_t j = 0;
    for (; j < k; ++j) {
        double r = 0.0;
        if (!shortFixed(v[j], w, D, limit, out, read != nullptr ? &r : nullptr)) break;
        if (read != nullptr) {
            if (out[0] == ' ')
                read[j] = r;
            else
                allRead = false;
        }
        out[w] = sep;
        out += stride;
    }
    return j;
}

}  // namespace

// The values V[0] to V[N-1] at the end of the record's text as long as the
// next step is a short F field of D decimals and the value is one that
// shortFixed edits, with the end and the step kept in locals: each field in
// place, its separator (or, without one, a byte past the text) stored after
// it. With READ, each value's READ as rounded() sets it. The number of
// values written.
template <int D>
std::size_t RecordWriter::fixedRun(const double* v, std::size_t n, double* read) {
    using Step = CompiledFormat::Step;
    const std::size_t start = recordStart_ + col_;
    std::size_t at = start, step = step_, i = 0;
    bool allRead = true;
    while (i < n && step < stepCount_) {
        const Step& s = steps_[step];
        if (s.shortPath != CompiledFormat::kShortF + D) break;
        // The like fields from this one on: their room made at once, their
        // figures held for the run.
        const std::size_t k = std::min<std::size_t>(s.same, n - i);
        const int w = s.w;
        const std::size_t fast = s.fast, stride = static_cast<std::size_t>(w) + fast - 1u;
        char* const buf = roomAt(at + (k - 1) * stride);
        const double* const from = v + i;
        double* const back = read != nullptr ? read + i : nullptr;
        std::size_t j;
        // The widths of the result tables with their figures as constants.
        switch (w) {
            case 5:
                j = likeFields<D, 5>(s, from, k, buf + at, stride, back, allRead);
                break;
            case 7:
                j = likeFields<D, 7>(s, from, k, buf + at, stride, back, allRead);
                break;
            case 10:
                j = likeFields<D, 10>(s, from, k, buf + at, stride, back, allRead);
                break;
            default:
                j = likeFields<D, 0>(s, from, k, buf + at, stride, back, allRead);
                break;
        }
        at += j * stride;
        i += j;
        step += j * fast;
        if (j < k) break;
    }
    if (i > 0) {
        endRun(start, at, step, i);
        allRead_ = allRead_ && allRead;
    }
    return i;
}

// The integers one after another, in runs of short I fields through
// integerRun; any other value or step goes through <<.
RecordWriter& RecordWriter::integers(const long long* v, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::size_t done = 0;
        if (step_ < stepCount_ && recordStart_ + col_ >= len_ &&
            steps_[step_].shortPath == CompiledFormat::kShortI)
            done = integerRun(v + i, n - i);
        if (done == 0)
            *this << v[i++];
        else
            i += done;
    }
    return *this;
}

// fixedRun for short I fields and the values that shortInteger edits.
std::size_t RecordWriter::integerRun(const long long* v, std::size_t n) {
    using Step = CompiledFormat::Step;
    const std::size_t start = recordStart_ + col_;
    std::size_t at = start, step = step_, i = 0;
    for (; i < n && step < stepCount_; ++i) {
        const Step& s = steps_[step];
        if (s.shortPath != CompiledFormat::kShortI) break;
        char* const buf = roomAt(at);
        if (!shortInteger(v[i], s.w, s.d, s.limit, buf + at)) break;
        at += static_cast<std::size_t>(s.w);
        buf[at] = s.sep;
        at += s.fast - 1u;
        step += s.fast;
    }
    if (i > 0) endRun(start, at, step, i);
    return i;
}

// A run of COUNT fields written from column START of the buffer to AT, the
// next step STEP: the blanks of the columns that positions skipped before
// its first field, and the record's end, column and step after it.
void RecordWriter::endRun(std::size_t start, std::size_t at, std::size_t step, std::size_t count) {
    if (start > len_) fillChars(buf_.data() + len_, ' ', start - len_);
    values_ += count;
    step_ = step;
    len_ = at;
    col_ = at - recordStart_;
}

// A value in the short field S, the next step, through EDIT (shortFixed or
// shortInteger with the value and the field's figures, at a pointer), when
// the column is at or past the end of the record's text: blanks fill the
// columns that positions skipped, and the separator follows the field. False,
// with the text as it was, for a column within the text or a value that
// the general path edits.
template <class Edit>
bool RecordWriter::putShort(const CompiledFormat::Step& s, Edit edit) {
    const std::size_t at = recordStart_ + col_;
    if (at < len_) return false;
    char* const buf = roomAt(at);
    if (!edit(buf + at)) return false;
    if (at > len_) fillChars(buf + len_, ' ', at - len_);
    std::size_t end = at + static_cast<std::size_t>(s.w);
    buf[end] = s.sep;
    end += s.fast - 1u;
    len_ = end;
    col_ = end - recordStart_;
    step_ += s.fast;
    ++values_;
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
    const CompiledFormat::Step& f = toField();
    if (f.shortPath != CompiledFormat::kShortI ||
        !putShort(f, [&](char* out) { return shortInteger(v, f.w, f.d, f.limit, out); }))
        putGeneral(v);
    return *this;
}

RecordWriter& RecordWriter::operator<<(double v) {
    const CompiledFormat::Step& f = toField();
    if (f.shortPath < CompiledFormat::kShortF ||
        !putShort(f, [&](char* out) { return fixedStep(f, v, out); }))
        putGeneral(v);
    return *this;
}

// Kept out of <<, so that its short path is a small function.
[[gnu::noinline]] void RecordWriter::putGeneral(long long v) {
    using Step = CompiledFormat::Step;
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
}

[[gnu::noinline]] void RecordWriter::putGeneral(double v) {
    using Step = CompiledFormat::Step;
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
}

// The field starts where the column is once the steps before it are done,
// and a blank in its first column stands before the number: asterisks and a
// full field have none.
RecordWriter& RecordWriter::rounded(double v, double& read) {
    const CompiledFormat::Step& f = toField();
    const std::size_t at = recordStart_ + col_;
    double r = 0.0;
    if (f.shortPath >= CompiledFormat::kShortF &&
        putShort(f, [&](char* out) { return fixedStep(f, v, out, &r); })) {
        if (buf_[at] == ' ')
            read = r;
        else
            allRead_ = false;
        return *this;
    }
    allRead_ = false;
    putGeneral(v);
    return *this;
}

RecordWriter& RecordWriter::rounded(int v, int& read) {
    const CompiledFormat::Step& f = toField();
    const std::size_t at = recordStart_ + col_;
    const long long x = v;
    if (f.shortPath == CompiledFormat::kShortI &&
        putShort(f, [&](char* out) { return shortInteger(x, f.w, f.d, f.limit, out); })) {
        if (buf_[at] == ' ')
            read = v;
        else
            allRead_ = false;
        return *this;
    }
    allRead_ = false;
    putGeneral(x);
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

}  // namespace zc
