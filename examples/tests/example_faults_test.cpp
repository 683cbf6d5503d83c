// Scratch files of the example that hold values no geometry has, as a
// damaged disk or a foreign writer might leave them: a NaN in a surface
// normal of 5.DAT or 7.DAT, a NaN cosine of incidence in 9.DAT. The program
// that reads the file stops with its own code and a message naming the
// file, the record and the item (a NaN used to crash the solar and the
// thermal program, which took it as a table index).
#include <gtest/gtest.h>

#include <cmath>

#include "calc/common/scratch/dat5.h"
#include "calc/common/scratch/dat7.h"
#include "calc/common/scratch/dat9.h"
#include "examples/tests/example_copy.h"
#include "frontend/runner/run_status.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

class ExampleFaults : public testing::Test {
  protected:
    void SetUp() override {
        example_test::prepareCase(project_, caseDir_);
        // January only, with the example's climate beside the case.
        example_test::endInJanuary(caseDir_);
        example_test::useBuiltClimate(caseDir_, caseDir_ / "quorlin.cli", "quorlin.cli");
    }

    // Runs PROGRAM after a fresh status and returns the status it left.
    zomar::runner::RunStatus runAfresh(const char* program) {
        zomar::runner::resetRunStatus(caseDir_);
        return example_test::runProgram(program, caseDir_);
    }

    // PROGRAM, run after a fresh status, stops with CODE and MODULE, and its
    // message holds TEXT.
    void expectStop(const char* program, int code, const char* module, const std::string& text) {
        const zomar::runner::RunStatus status = runAfresh(program);
        EXPECT_EQ(status.code, code) << program;
        EXPECT_EQ(status.module, module);
        EXPECT_NE(status.message.find(text), std::string::npos) << status.message;
    }

    example_test::TempCopy copy_;
    const fs::path& project_ = copy_.project;
    const fs::path caseDir_ = project_ / "case1";
};

// Surface 3 is the south-west window (after the two faces of its wall), the
// third also of the surfaces that are no screen's.
TEST_F(ExampleFaults, ANaNNormalOrCosineStopsTheReaderWithItsCode) {
    ASSERT_NO_FATAL_FAILURE(
        example_test::runPrograms(caseDir_, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE}));
    const std::string good9 = platform::readBytes(caseDir_ / "9.DAT");

    // 9.DAT: records 1 to 3 the header and January's curtain states, then the
    // first part: NB sunlit areas, NS, NS sunlit areas, the sun, NB cosines.
    zc::Dat9 d9 = zc::readDat9(caseDir_ / "9.DAT");
    zc::Dat9Part& part = d9.months.at(0).parts.at(0);
    const int nb = static_cast<int>(part.sunlit.size()),
              ns = static_cast<int>(part.sunlitAll.size());
    ASSERT_EQ(nb + 2, ns);  // the overhang is the one screen
    ASSERT_GT(part.sun[11][2], 0.0f);
    part.cosInc[2][11] = std::nanf("");
    zc::writeDat9(caseDir_ / "9.DAT", d9);
    const int cosineRecord = 3 + nb + 1 + ns + 1 + 3;
    expectStop(
        ZQV_EXE, 607, "Zqv",
        "9.DAT record " + std::to_string(cosineRecord) + ": item 12 is not a finite number (NaN)");

    // With the file as the solar program wrote it the thermal program runs.
    platform::atomicWrite(caseDir_ / "9.DAT", good9, platform::Durability::remadeByRerun);
    EXPECT_EQ(runAfresh(ZQV_EXE).code, 0) << platform::readBytes(caseDir_ / "ECM.Dat");

    // 7.DAT: the title, the count, NS surface records, NS origins, then the
    // frames; the window's normal is items 7 to 9 of its frame.
    zc::Dat7 d7 = zc::readDat7(caseDir_ / "7.DAT");
    ASSERT_EQ(static_cast<int>(d7.surfaces.size()), ns);
    d7.surfaces[2].frame[6] = std::nanf("");
    {
        zc::UnfWriter w(caseDir_ / "7.DAT", platform::Durability::remadeByRerun);
        zc::writeDat7Title(w, d7.title);
        zc::writeDat7Body(w, d7);
        w.close();
    }
    expectStop(
        ZRAD_EXE, 502, "Zrad",
        "7.DAT record " + std::to_string(2 + 2 * ns + 3) + ": item 7 is not a finite number (NaN)");
    EXPECT_FALSE(fs::exists(caseDir_ / "9.DAT"));  // none to take as this run's

    // 5.DAT: the head, NS surface records, NS origins, then the frames.
    zc::Dat5 d5 = zc::readDat5(caseDir_ / "5.DAT");
    d5.surfaces[2].frame[7] = std::nanf("");
    zc::writeDat5(caseDir_ / "5.DAT", d5);
    expectStop(
        ZPIX_EXE, 302, "Zpix",
        "5.DAT record " + std::to_string(1 + 2 * ns + 3) + ": item 8 is not a finite number (NaN)");
}

}  // namespace
