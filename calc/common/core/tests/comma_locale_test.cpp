// The record I/O of the calculation library under a locale that writes a
// decimal comma, as in a Qt program on a German desktop: the edit
// descriptors write points and the readers read them, with the same bytes
// and values as in the "C" locale.
#include "platform/tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"

extern "C" const char* __lsan_default_suppressions() {
    return testlocale::kLocaleLeakSuppressions;
}

namespace {

struct Output {
    const char* format;
    std::vector<zc::FValue> values;
};

const std::vector<Output>& outputs() {
    static const std::vector<Output> table{
        {"(F8.3,1X,E12.4)", {0.84, -1234.5}},
        {"(2F10.3)", {2009.0, -0.0005}},
        {"(F5.2,F0.1,F7.0)", {0.5, -12.25, 31.0}},
        {"(3E15.7)", {1.0 / 3, 6.02e23, -7.6e-5}},
        {"(E12.4,E10.3)", {1e150, 9.9996}},
        {"(1X,F6.1,2X,'W/m2',E11.3E3)", {123.45, 0.000125}},
    };
    return table;
}

std::vector<std::vector<std::string>> written() {
    std::vector<std::vector<std::string>> out;
    for (const Output& o : outputs()) out.push_back(zc::formatRecords(o.format, o.values));
    out.push_back({zc::formatMessage("(A,F4.2)", {std::string("value "), 123.456})});
    out.push_back({zc::numberText(0.3)});
    return out;
}

TEST(CommaLocale, EditDescriptorsWritePointsAndTheBytesOfTheCLocale) {
    const auto plain = written();
    testlocale::CommaLocale comma;
    ASSERT_TRUE(comma.ready()) << comma.problem();
    ASSERT_EQ(testlocale::printfHalf(), "0,5");
    // Worked by hand from the descriptors: F8.3 of 0.84 is "0.840" in eight
    // columns, 1X a blank, E12.4 of -1234.5 is -0.12345E+04 rounded to
    // "-0.1235E+04" in twelve.
    EXPECT_EQ(zc::fmt("(F8.3,1X,E12.4)", 0.84, -1234.5),
              std::vector<std::string>{"   0.840  -0.1235E+04"});
    EXPECT_EQ(zc::fmt("(3E15.7)", 1.0 / 3, 6.02e23, -7.6e-5),
              std::vector<std::string>{"  0.3333333E+00  0.6020000E+24 -0.7600000E-04"});
    EXPECT_EQ(zc::fmt("(F0.1)", -12.25), std::vector<std::string>{"-12.3"});
    const auto underComma = written();
    EXPECT_EQ(underComma, plain);
    for (const auto& records : underComma)
        for (const std::string& r : records) EXPECT_EQ(r.find(','), std::string::npos) << r;
}

TEST(CommaLocale, FixedColumnAndFreeFormatInputReadPoints) {
    testlocale::CommaLocale comma;
    ASSERT_TRUE(comma.ready()) << comma.problem();
    zc::FixedRecord fixed("  0.84 1.5E+03   125-3", "(F6.2,2F8.2)", 3);
    EXPECT_DOUBLE_EQ(fixed.real(), 0.84);
    EXPECT_DOUBLE_EQ(fixed.real(), 1500.0);
    EXPECT_DOUBLE_EQ(fixed.real(), 1.25e-3) << "implied decimals, then the bare-sign exponent";
    zc::FixedRecord implied("   12345", "(F8.2)");
    EXPECT_DOUBLE_EQ(implied.real(), 123.45);

    // The first items of DAT3.DAT's period record and of a Wndw.Lib gas line.
    zc::RecordReader in({"2009.000 +.5 5. 1.e5 -7.6E-05 0.02496 1D-3"});
    double year = 0, half = 0, five = 0, big = 0, slope = 0, k = 0, d = 0;
    in.list() >> year >> half >> five >> big >> slope >> k >> d;
    EXPECT_EQ(year, 2009.0);
    EXPECT_EQ(half, 0.5);
    EXPECT_EQ(five, 5.0);
    EXPECT_EQ(big, 1e5);
    EXPECT_EQ(slope, -7.6e-5);
    EXPECT_EQ(k, 0.02496);
    EXPECT_EQ(d, 1e-3);
}

}  // namespace
