// F and I fields of the compiled formats (a row's reals, a value after
// skipped columns, a field written over a record's text) and of the
// interpreter against fields built from the C library's printf: the exact
// decimal expansion of each value, rounded half away from zero by hand, and
// printf's own integer fields. Over a large table of values, in the "C"
// locale and in a locale with a decimal comma.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "platform/tests/support/comma_locale.h"

namespace {

using zc::CompiledFormat;
using zc::RecordWriter;

std::string rightAligned(const std::string& text, int w) {
    if (static_cast<int>(text.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// Every digit of |V| as printf writes them with "%.1100f" (no double has
// more than 1074 after its point).
std::string exactDigits(double v) {
    std::vector<char> buf(1500);
    std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(v));
    return buf.data();
}

// V in an Fw.d field from TEXT, its exact digits, rounded to D decimals half
// away from zero, so that a tie such as 0.125 at
// two decimals gives 0.13 (printf's own "%.2f" rounds it to 0.12). A
// negative value that rounds to zero has no sign; the leading zero of a
// value below 1 goes when the field is too narrow for it, and a value that
// does not fit is W asterisks. Values that are not numbers or infinite are
// written as "NaN", "Inf" and "-Inf".
std::string fixedByPrintf(double v, const std::string& text, int w, int d) {
    if (std::isnan(v)) return rightAligned("NaN", w);
    if (std::isinf(v)) return rightAligned(v < 0 ? "-Inf" : "Inf", w);
    const std::size_t point = text.find('.');
    const std::size_t decimalCount = static_cast<std::size_t>(d);
    std::string digits = "0" + text.substr(0, point) + text.substr(point + 1, decimalCount);
    if (text[point + 1 + decimalCount] >= '5') {
        std::size_t k = digits.size();
        while (digits[--k] == '9') digits[k] = '0';
        ++digits[k];
    }
    std::string whole = digits.substr(0, digits.size() - decimalCount);
    const std::string decimals = digits.substr(whole.size());
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    const std::string sign = std::signbit(v) && !zero ? "-" : "";
    std::string field = sign + whole + "." + decimals;
    if (static_cast<int>(field.size()) > w && whole == "0") field = sign + "." + decimals;
    return rightAligned(field, w);
}

// V in an Iw.m field (M -1: no minimum) from printf's "%*.*lld": at least M
// digits, none for a zero when M is 0; W asterisks when it does not fit.
std::string integerByPrintf(long long v, int w, int m) {
    char buf[128];
    if (m < 0)
        std::snprintf(buf, sizeof buf, "%lld", v);
    else
        std::snprintf(buf, sizeof buf, "%.*lld", m, v);
    return rightAligned(buf, w);
}

// Reals of every sort: random across the magnitudes of the tables and far
// beyond, ties of the rounding to every number of decimals (the odd
// multiples of 2^-(d+1), such as 0.125 and 2.5) with their neighbours,
// values at the edges of the widths (9.95, 99.995, ...), zeros of both
// signs, subnormals, the edges of the 32-bit digits and values that are
// not numbers or infinite.
std::vector<double> realTable() {
    std::mt19937_64 rng(1789);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<>(a, b)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); };
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> t = {0.0,
                             -0.0,
                             0.125,
                             -0.125,
                             0.375,
                             2.5,
                             -2.5,
                             0.05,
                             2.675,
                             -0.004,
                             9.95,
                             99.995,
                             999.95,
                             4294967295.0,
                             4294967295.5,
                             429496729.55,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::min(),
                             1e15,
                             1e300,
                             std::numeric_limits<double>::max(),
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 1000; ++i) {
        const double sign = pick(2) ? 1.0 : -1.0;
        switch (pick(6)) {
            case 0:
                t.push_back(sign * std::ldexp(uniform(0.5, 1.0), pick(80) - 40));
                break;
            case 1:
                t.push_back(uniform(-1000.0, 1000.0));
                break;
            case 2: {
                const int d = pick(10);
                const double tie = std::ldexp(2.0 * pick(100000) + 1, -(d + 1));
                const double near[3] = {tie, std::nextafter(tie, 0.0), std::nextafter(tie, inf)};
                t.push_back(sign * near[pick(3)]);
                break;
            }
            case 3: {
                const double edge = std::pow(10.0, pick(10)) - 0.5 * std::pow(10.0, -pick(9));
                t.push_back(sign * std::nextafter(edge, pick(2) ? inf : 0.0));
                break;
            }
            case 4:
                t.push_back(std::round(uniform(-1e6, 1e6)) / std::pow(10.0, pick(4)));
                break;
            default:
                t.push_back(static_cast<float>(uniform(-100.0, 100.0)));
                break;
        }
    }
    return t;
}

std::vector<long long> integerTable() {
    std::mt19937_64 rng(1815);
    std::vector<long long> t = {0,
                                1,
                                -1,
                                9,
                                -10,
                                99,
                                100,
                                -999,
                                2009,
                                4294967295LL,
                                -4294967295LL,
                                4294967296LL,
                                std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min()};
    for (int i = 0; i < 400; ++i) {
        const double mag = std::pow(10.0, std::uniform_real_distribution<>(0.0, 12.0)(rng));
        t.push_back(
            static_cast<long long>(std::uniform_int_distribution<>(0, 1)(rng) ? mag : -mag));
    }
    return t;
}

// The fields the checks go over: every width up to 14 and wider ones, with
// up to 10 decimals or minimum digits (the short path and beyond it).
const int kWidths[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 20, 32, 33};
constexpr int kMostDecimals = 9;

struct Field {
    std::string descriptor;  // "F7.2", "I5.3"
    std::vector<std::string> expected;
};

// The reference fields of every value of the tables, made in the "C" locale.
std::vector<Field> referenceFields(const std::vector<double>& reals,
                                   const std::vector<long long>& integers) {
    std::vector<Field> out;
    std::vector<std::string> exact;
    for (double v : reals) exact.push_back(exactDigits(v));
    for (int w : kWidths)
        for (int d = 0; d <= kMostDecimals; ++d) {
            Field f{"F" + std::to_string(w) + "." + std::to_string(d), {}};
            for (std::size_t k = 0; k < reals.size(); ++k)
                f.expected.push_back(fixedByPrintf(reals[k], exact[k], w, d));
            out.push_back(std::move(f));
        }
    for (int w : kWidths)
        for (int m = -1; m <= kMostDecimals; ++m) {
            Field f{"I" + std::to_string(w) + (m < 0 ? "" : "." + std::to_string(m)), {}};
            for (long long v : integers) f.expected.push_back(integerByPrintf(v, w, m));
            out.push_back(std::move(f));
        }
    return out;
}

std::string shown(double v) {
    return zc::numberText(v);
}
std::string shown(long long v) {
    return std::to_string(v);
}

// Every value in its field through the compiled formats and the
// interpreter: rows of 16 values with a TAB after each (a row's reals, or
// integer by integer), one value after two skipped columns, one value
// written over the start of a record's text, and every fifth value alone
// through the interpreter; each gives the reference field.
template <class V>
void expectReferenceFields(const Field& f, const std::vector<V>& values) {
    const CompiledFormat row("(16(" + f.descriptor + ",'\t'))"),
        skipped("(2X," + f.descriptor + ")"), over("(A,T1," + f.descriptor + ")");
    const std::string text(40, 'x');
    RecordWriter w;
    for (std::size_t first = 0; first < values.size(); first += 16) {
        const std::size_t n = std::min<std::size_t>(16, values.size() - first);
        std::string expectedRow;
        w.start(row);
        if constexpr (std::is_same_v<V, double>) {
            w.reals(values.data() + first, n);
        } else {
            for (std::size_t k = 0; k < n; ++k) w << values[first + k];
        }
        for (std::size_t k = 0; k < n; ++k) expectedRow += f.expected[first + k] + '\t';
        ASSERT_EQ(w.finish().front(), expectedRow) << f.descriptor << " from value " << first;
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::string& e = f.expected[k];
        const std::string v = shown(values[k]);
        ASSERT_EQ(w.write(skipped, values[k]).front(), "  " + e) << f.descriptor << " of " << v;
        ASSERT_EQ(w.write(over, text, values[k]).front(), e + text.substr(e.size()))
            << f.descriptor << " of " << v;
        if (k % 5 == 0) {
            ASSERT_EQ(zc::fmt("(" + f.descriptor + ")", values[k]).front(), e)
                << f.descriptor << " of " << v;
        }
    }
}

void expectAllReferenceFields(const std::vector<Field>& fields, const std::vector<double>& reals,
                              const std::vector<long long>& integers) {
    for (const Field& f : fields) {
        if (f.descriptor[0] == 'F')
            expectReferenceFields(f, reals);
        else
            expectReferenceFields(f, integers);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(FieldsAgainstPrintf, EveryValueInEveryFieldInTheCAndInACommaLocale) {
    const std::vector<double> reals = realTable();
    const std::vector<long long> integers = integerTable();
    const std::vector<Field> fields = referenceFields(reals, integers);
    // Worked by hand: the ties of the table away from zero, a negative zero
    // without its sign, a leading zero dropped, too wide for the field.
    EXPECT_EQ(fixedByPrintf(0.125, exactDigits(0.125), 5, 2), " 0.13");
    EXPECT_EQ(fixedByPrintf(-2.5, exactDigits(-2.5), 4, 0), " -3.");
    EXPECT_EQ(fixedByPrintf(-0.004, exactDigits(-0.004), 5, 2), " 0.00");
    EXPECT_EQ(fixedByPrintf(0.375, exactDigits(0.375), 3, 2), ".38");
    EXPECT_EQ(fixedByPrintf(99.995, exactDigits(99.995), 5, 2), "*****");
    EXPECT_EQ(integerByPrintf(0, 3, 0), "   ");
    EXPECT_EQ(integerByPrintf(-7, 5, 3), " -007");

    expectAllReferenceFields(fields, reals, integers);
    if (HasFatalFailure()) return;
    testlocale::CommaLocale comma;
    ASSERT_TRUE(comma.ready()) << comma.problem();
    ASSERT_EQ(testlocale::printfHalf(), "0,5");
    expectAllReferenceFields(fields, reals, integers);
}

}  // namespace
