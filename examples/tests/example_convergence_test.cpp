// The thermal program on the prepared example at several interior convection
// coefficients (record 7 of DAT4.DAT): the year's heating does not depend on
// the tolerance of the hour's iteration, and heating rises with the
// coefficient.
#include <gtest/gtest.h>

#include <sstream>

#include "calc/common/core/frame.h"
#include "calc/common/core/status.h"
#include "calc/thermal/zqv.h"
#include "examples/tests/example_copy.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

class ExampleYear : public testing::Test {
protected:
    // The case prepared and run up to the thermal program, for the year or
    // for January only (the period ends in lines 7 to 9 of DAT3.DAT).
    void prepare(bool januaryOnly) {
        example_test::prepareCase(copy_.project, caseDir_);
        auto dat3 = platform::readLines(caseDir_ / "DAT3.DAT");
        ASSERT_EQ(dat3[7], "    12.000");
        ASSERT_EQ(dat3[8], "    31.000");
        if (januaryOnly) dat3[7] = "     1.000";
        platform::writeLinesAtomic(caseDir_ / "DAT3.DAT", dat3);
        example_test::useBuiltClimate(caseDir_, copy_.path / "QuorlinW(QL).cli");
        example_test::runPrograms(caseDir_, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE});
    }

    // The period's heating of both zones (kWh, the listing's yearly summary)
    // with the interior coefficient HIN (W/m2K, -1 calculated) and the
    // iteration's TOLERANCE (F).
    std::vector<double> heating(double hin, double tolerance) {
        auto dat4 = platform::readLines(caseDir_ / "DAT4.DAT");
        EXPECT_EQ(dat4[6], "1.87 11.0 -1 .2");
        std::ostringstream r7;
        r7 << "1.87 11.0 " << hin << " .2";
        dat4[6] = r7.str();
        platform::writeLinesAtomic(caseDir_ / "DAT4.DAT", dat4);
        platform::writeLinesAtomic(caseDir_ / "ECM.Dat", zc::statusRecords(0, "Zrad", "TOM", 0));
        std::string arg = caseDir_.string() + "/";
        char prog[] = "zqv";
        char* argv[] = {prog, arg.data(), nullptr};
        zqv::Settings settings = zqv::defaultSettings();
        settings.tolerance = tolerance;
        const int rc = zc::runChainProgram(2, argv, zqv::programInfo(),
                                           [&](zc::ChainRun& run) { zqv::runWith(run, settings); });
        dat4[6] = "1.87 11.0 -1 .2";
        platform::writeLinesAtomic(caseDir_ / "DAT4.DAT", dat4);
        EXPECT_EQ(rc, 0) << platform::readBytes(caseDir_ / "ECM.Dat");
        std::vector<double> out;
        const auto lis = platform::readLines(caseDir_ / "Zqv.lis");
        auto at = std::find_if(lis.begin(), lis.end(), [](const std::string& l) { return l.find("YEARLY SUMMARY") != l.npos; });
        for (; at != lis.end(); ++at) {
            const auto h = at->find("HEATING=");
            if (at->find("VOLUME") == std::string::npos || h == std::string::npos) continue;
            out.push_back(std::stod(at->substr(h + 8, 10)));
            if (out.size() == 2) break;
        }
        EXPECT_EQ(out.size(), 2u);
        out.resize(2);
        return out;
    }

    example_test::TempCopy copy_;
    const fs::path caseDir_ = copy_.project / "case1";
};

class ExampleYearByCoefficient : public ExampleYear, public testing::WithParamInterface<double> {};

TEST_P(ExampleYearByCoefficient, HeatingDoesNotDependOnTheTolerance) {
    const double hin = GetParam();
    prepare(false);
    const double tolerance = zqv::defaultSettings().tolerance;
    const auto normal = heating(hin, tolerance);
    const auto tighter = heating(hin, tolerance / 10);
    for (int z = 0; z < 2; ++z) {
        EXPECT_GT(normal[z], 1000.0);
        EXPECT_NEAR(normal[z], tighter[z], 0.001 * tighter[z]) << "zone " << z + 1 << ", HIN " << hin;
    }
}

INSTANTIATE_TEST_SUITE_P(Hin, ExampleYearByCoefficient, testing::Values(-1.0, 3.0, 10.0, 30.0));

TEST_F(ExampleYear, HeatingRisesWithTheInteriorCoefficient) {
    // A larger interior film coefficient couples the air more closely to the
    // cold outer walls and windows: the held zones lose more (January).
    prepare(true);
    const double tolerance = zqv::defaultSettings().tolerance;
    const auto h3 = heating(3, tolerance), h10 = heating(10, tolerance), h30 = heating(30, tolerance);
    for (int z = 0; z < 2; ++z) {
        EXPECT_LT(h3[z], h10[z]) << "zone " << z + 1;
        EXPECT_LT(h10[z], h30[z]) << "zone " << z + 1;
    }
}

}  // namespace
