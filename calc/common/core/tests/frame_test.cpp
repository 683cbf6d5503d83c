#include "calc/common/core/frame.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/status.h"
#include "calc/common/core/testing/killed_writer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> frontEndStatus() {
    return {"    0 Start     ", "TOM", "0"};
}

// A project directory with one case directory "case1" in a fresh temp dir.
class FrameProbe : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(caseDir_); }

    void write(const std::string& name, const std::vector<std::string>& lines) {
        platform::writeLinesAtomic(caseDir_ / name, lines, platform::Durability::remadeByRerun);
    }
    void writeDat1(const std::string& record2) {
        write("DAT1.DAT", {"Office A  more title", record2});
    }

    // Runs the probe program (after the shell commands BEFORE); returns its exit status.
    int run(const std::vector<std::string>& args, const std::string& before = "") {
        std::string cmd = before + std::string(ZC_FRAME_PROBE);
        for (const auto& a : args) cmd += " '" + a + "'";
        cmd += " 2>" + (root_ / "stderr.txt").string();
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    int runOnCase() { return run({caseDir_.string() + "/"}); }

    std::vector<std::string> caseFiles() {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(caseDir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> status() { return platform::readLines(caseDir_ / "ECM.Dat"); }
    std::vector<std::string> listing() { return platform::readLines(caseDir_ / "Probe.lis"); }

    platform::testing::TempFolder folder_{"zc_frame"};
    fs::path root_ = folder_.path(), caseDir_ = root_ / "proj" / "case1";
};

const std::string kProbeEnd = "    0      Probe";
const std::string kProbeRunning = "   -1      Probe";
const std::string kTomRecord = std::string(97, ' ') + "TOM";

TEST_F(FrameProbe, FreshStatusRunsAndEndsWithCodeZeroAndBanner) {
    write("ECM.Dat", frontEndStatus());
    writeDat1("   2.00   5.00");
    auto before = platform::localNow();
    EXPECT_EQ(runOnCase(), 0);
    auto after = platform::localNow();
    EXPECT_EQ(status(), (std::vector<std::string>{kProbeEnd, kTomRecord, "0"}));
    auto lis = listing();
    ASSERT_GE(lis.size(), 14u);
    EXPECT_EQ(lis[0], std::string(46, ' ') + "Z O M A R - Q J X");
    EXPECT_EQ(lis[1], std::string(48, ' ') + "Version 2.0    ");
    EXPECT_EQ(lis[7], std::string(36, ' ') + "    Module  Probe");
    EXPECT_EQ(lis[8], std::string(36, ' ') + "    Case    Office A  ");
    char d1[16], d2[16];
    std::snprintf(d1, sizeof d1, "%04d-%02d-%02d", before.year, before.month, before.day);
    std::snprintf(d2, sizeof d2, "%04d-%02d-%02d", after.year, after.month, after.day);
    const std::string dateLead = std::string(36, ' ') + "    Date    ";
    EXPECT_TRUE(lis[9] == dateLead + d1 || lis[9] == dateLead + d2) << lis[9];
    EXPECT_EQ(lis[10].substr(0, 48), std::string(36, ' ') + "    Time    ");
    EXPECT_EQ(lis[11], " " + std::string(100, '_'));
    EXPECT_EQ(lis[12], "");
    EXPECT_EQ(lis[13], " Probe body ran");
    // CR LF line ends in the listing.
    EXPECT_NE(platform::readBytes(caseDir_ / "Probe.lis").find("Z O M A R - Q J X\r\n"),
              std::string::npos);
}

TEST_F(FrameProbe, MissingStatusLeavesMinusOneAndWritesNothingElse) {
    writeDat1("   2.00   5.00");
    EXPECT_NE(runOnCase(), 0);
    EXPECT_EQ(status(), (std::vector<std::string>{kProbeRunning, kTomRecord, "0"}));
    EXPECT_EQ(caseFiles(), (std::vector<std::string>{"DAT1.DAT", "ECM.Dat"}));
}

TEST_F(FrameProbe, PreviousCodeNotZeroStopsAtOnce) {
    writeDat1("   2.00   5.00");
    const std::vector<std::vector<std::string>> previous = {
        {"   -1       Znod", kTomRecord, "0"},                           // crashed predecessor
        {" -203        Zkf", std::string(90, ' ') + "Bad volume", "1"},  // reported error
        {},                                                              // empty file
        {"  abc Start     ", "TOM", "0"},                                // text in the code field
        {"      Start     ", "TOM", "0"},                                // blank code field
    };
    for (const auto& prev : previous) {
        write("ECM.Dat", prev);
        EXPECT_NE(runOnCase(), 0);
        EXPECT_EQ(status(), (std::vector<std::string>{kProbeRunning, kTomRecord, "0"}))
            << (prev.empty() ? std::string("empty") : prev[0]);
        EXPECT_EQ(caseFiles(), (std::vector<std::string>{"DAT1.DAT", "ECM.Dat"}));
    }
}

TEST_F(FrameProbe, TextAfterColumn14OfDat1SelectsTheShadingProductTitle) {
    write("ECM.Dat", frontEndStatus());
    writeDat1("   2.00   5.00 20 85");
    EXPECT_EQ(runOnCase(), 0);
    EXPECT_EQ(listing().at(0), std::string(48, ' ') + "K I V A R E T");
}

TEST_F(FrameProbe, WrongArgumentCountPrintsUsageAndTouchesNothing) {
    write("ECM.Dat", frontEndStatus());
    writeDat1("   2.00   5.00");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {caseDir_.string() + "/", "extra"}}) {
        EXPECT_EQ(run(args), 2);
        EXPECT_NE(platform::readBytes(root_ / "stderr.txt").find("Usage: probe <case directory>/"),
                  std::string::npos);
        EXPECT_EQ(status(), frontEndStatus());
        EXPECT_EQ(caseFiles(), (std::vector<std::string>{"DAT1.DAT", "ECM.Dat"}));
    }
}

TEST_F(FrameProbe, DetectedErrorIsRecordedWithCodeMessageAndFlag) {
    write("ECM.Dat", frontEndStatus());
    writeDat1("   2.00   5.00");
    write("probe.inp", {"error -105 Volume 3 has no floor"});
    EXPECT_EQ(runOnCase(), 1);
    EXPECT_EQ(status(),
              (std::vector<std::string>{
                  " -105      Probe", std::string(100 - 21, ' ') + "Volume 3 has no floor", "1"}));
    EXPECT_EQ(listing().back(), " Volume 3 has no floor");
    // The next program refuses to run on it.
    auto st = zc::readPreviousStatus(caseDir_ / "ECM.Dat");
    EXPECT_EQ(st.code, -105);
}

// A message longer than the status field: the listing carries it whole, the
// status file up to its last whole word within the field.
TEST_F(FrameProbe, LongMessageIsWholeInTheListingAndCutAtAWordInTheStatus) {
    write("ECM.Dat", frontEndStatus());
    writeDat1("   2.00   5.00");
    const std::string msg =
        "Wall type 12 layer 3: material 44 (Concrete block, hollow) has conductivity -0.5 W/mK in "
        "dat2.dat; a conductivity must be above 0";
    write("probe.inp", {"error -404 " + msg});
    EXPECT_EQ(runOnCase(), 1);
    EXPECT_EQ(listing().back(), " " + msg);
    const std::string kept = msg.substr(0, msg.rfind(' ', 100));
    EXPECT_EQ(status().at(1), std::string(100 - kept.size(), ' ') + kept);
}

TEST_F(FrameProbe, FatalAndOtherFailuresLeaveMinusOneWithTheMessageInTheListing) {
    struct Case {
        const char* input;
        const char* listed;
    };
    for (Case c : {Case{"fatal Bad record in dat4.dat", "Bad record in dat4.dat"},
                   Case{"throw disk on fire", " Error: disk on fire"}}) {
        write("ECM.Dat", frontEndStatus());
        writeDat1("   2.00   5.00");
        write("probe.inp", {c.input});
        EXPECT_EQ(runOnCase(), 1);
        EXPECT_EQ(status().at(0), kProbeRunning);
        EXPECT_EQ(listing().back(), c.listed);
        EXPECT_NE(platform::readBytes(root_ / "stderr.txt").find(c.listed), std::string::npos);
        // The status says why beside its -1, flagged for the user.
        const std::string said = std::string(c.listed).substr(c.listed[0] == ' ' ? 1 : 0);
        EXPECT_EQ(status().at(1), std::string(100 - said.size(), ' ') + said);
        EXPECT_EQ(status().at(2), "1");
    }
}

// An error found before the program lists anything leaves an earlier
// listing of the case whole; its message goes to standard error and the
// status file.
TEST_F(FrameProbe, AnErrorBeforeTheListingKeepsTheEarlierListing) {
    write("Probe.lis", {"the listing of an earlier run"});
    write("ECM.Dat", frontEndStatus());
    writeDat1("   2.00   5.00");
    write("probe.inp", {"early -602 The climate file named in DAT4.DAT does not exist: /a/b.cli"});
    EXPECT_EQ(runOnCase(), 1);
    EXPECT_EQ(listing(), std::vector<std::string>{"the listing of an earlier run"});
    EXPECT_EQ(status().at(0), " -602      Probe");
    EXPECT_NE(platform::readBytes(root_ / "stderr.txt")
                  .find(" The climate file named in DAT4.DAT does not exist: /a/b.cli"),
              std::string::npos);
}

// A listing that cannot be made: the program says so on standard error and
// stops with the start code and the reason, and nothing leaves its main.
TEST_F(FrameProbe, AListingThatCannotBeMadeIsAStopThatSaysWhy) {
    fs::create_directories(caseDir_ / "Probe.lis" / "in-the-way");
    write("ECM.Dat", frontEndStatus());
    writeDat1("   2.00   5.00");
    EXPECT_EQ(runOnCase(), 1);
    EXPECT_EQ(status().at(0), kProbeRunning);
    const std::string err = platform::readBytes(root_ / "stderr.txt");
    EXPECT_NE(err.find("Cannot write " + (caseDir_ / "Probe.lis").string()), std::string::npos)
        << err;
    EXPECT_NE(status().at(1).find("Cannot write"), std::string::npos) << status().at(1);
    EXPECT_EQ(status().at(2), "1");
}

// Every stop records the program's own failure when it stops, so the status
// file tells it even after another process wrote a fresh status meanwhile;
// a listing that cannot be written whole (here a file size limit, as a full
// disk, whose signal the program does not die of) is such a stop, told with
// the system's reason.
TEST_F(FrameProbe, EveryStopRecordsItsOwnFailureAtTheStop) {
    const std::string listing = (caseDir_ / "Probe.lis").string();
    struct Case {
        const char* input;
        std::string shell;  // before the program
        std::string record1;
        std::string told;  // on standard error
    } cases[] = {
        {"clobber fatal Bad record in dat4.dat", "", kProbeRunning, "Bad record in dat4.dat"},
        {"clobber throw disk on fire", "", kProbeRunning, " Error: disk on fire"},
        {"clobber error -404 Wall type 1 has no layer", "", " -404      Probe",
         " Wall type 1 has no layer"},
        {"fill 2000", "ulimit -f 8; ", kProbeRunning,
         "Cannot write " + listing + ": File too large"},
    };
    for (const Case& c : cases) {
        write("ECM.Dat", frontEndStatus());
        writeDat1("   2.00   5.00");
        write("probe.inp", {c.input});
        EXPECT_EQ(run({caseDir_.string() + "/"}, c.shell), 1) << c.input;
        EXPECT_EQ(status().at(0), c.record1) << c.input;
        EXPECT_NE(platform::readBytes(root_ / "stderr.txt").find(c.told), std::string::npos)
            << c.input << ": " << platform::readBytes(root_ / "stderr.txt");
    }
}

TEST_F(FrameProbe, MissingDat1StopsWithTheShadingCheckMessage) {
    write("ECM.Dat", frontEndStatus());
    EXPECT_EQ(runOnCase(), 1);
    EXPECT_EQ(status().at(0), kProbeRunning);
    EXPECT_EQ(listing().back(),
              "Error: kivaret_check can't find " + caseDir_.string() + "/dat1.dat");
}

TEST_F(FrameProbe, MissingCaseDirectoryFailsWithoutCreatingIt) {
    EXPECT_EQ(run({(root_ / "proj" / "nocase").string() + "/"}), 1);
    EXPECT_FALSE(fs::exists(root_ / "proj" / "nocase"));
    EXPECT_NE(platform::readBytes(root_ / "stderr.txt").find("Probe: "), std::string::npos);
}

TEST_F(FrameProbe, FilesAreFoundWithoutRegardToLetterCase) {
    platform::writeLinesAtomic(caseDir_ / "ecm.dat", frontEndStatus(),
                               platform::Durability::remadeByRerun);
    write("dat1.DAT", {"Lower     ", "   2.00   5.00"});
    EXPECT_EQ(runOnCase(), 0);
    EXPECT_EQ(platform::readLines(caseDir_ / "ecm.dat").at(0), kProbeEnd);
    EXPECT_FALSE(fs::exists(caseDir_ / "ECM.Dat"));
}

// A run that is ended while it writes leaves a temporary file beside its
// file; the next run of the same program removes the temporaries of its own
// files (its outputs in any letter case, its listing, the status file) and
// nothing else: not another program's, not a folder or an entry whose name
// only resembles the writer's, and of a link only the link.
TEST_F(FrameProbe, TheNextRunRemovesWhatAnEndedRunLeftOfItsOwnFilesAndNothingElse) {
    write("ECM.Dat", frontEndStatus());
    writeDat1("   2.00   5.00");
    write("probe.inp", {"die"});
    EXPECT_NE(runOnCase(), 0);  // killed
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const std::string& n : caseFiles())
            if (platform::isTemporaryName(n)) names.push_back(n);
        return names;
    };
    const std::vector<std::string> left = temporaries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".probe.out.tmp", 0), 0u) << left[0];

    for (const char* own : {"PROBE.OUT", "Probe.lis", "ECM.Dat"})
        zc::testing::killedWriter(caseDir_ / own);
    for (const char* other : {"9.DAT", "Other.lis", "probe.out.bak"})
        zc::testing::killedWriter(caseDir_ / other);
    const std::vector<std::string> users{".probe.out.tmpAbc12", ".probe.out.tmpAbc1234",
                                         "probe.out.tmpAbc123", ".probe.out.tmp-bc123",
                                         ".probe.out.tmpAbc123.txt"};
    for (const std::string& n : users) write(n, {"the user's"});
    fs::create_directory(caseDir_ / ".probe.out.tmpFolder");
    write("kept.txt", {"what the link names"});
    fs::create_symlink(caseDir_ / "kept.txt", caseDir_ / ".probe.out.tmpLinked");
    const std::vector<std::string> everything = caseFiles();

    // A start that is refused touches none of them.
    write("ECM.Dat", {"   -1       Znod", kTomRecord, "0"});
    EXPECT_EQ(runOnCase(), 1);
    EXPECT_EQ(caseFiles(), everything);

    write("ECM.Dat", frontEndStatus());
    write("probe.inp", {"write"});
    EXPECT_EQ(runOnCase(), 0);
    std::vector<std::string> kept;
    for (const std::string& n : temporaries())
        if (n.rfind(".9.DAT.", 0) == 0 || n.rfind(".Other.lis.", 0) == 0 ||
            n.rfind(".probe.out.bak.", 0) == 0)
            kept.push_back(n);
    EXPECT_EQ(kept.size(), 3u);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), users.begin(), users.end());
    for (const char* n : {".probe.out.tmpFolder", "DAT1.DAT", "ECM.Dat", "Probe.lis", "kept.txt",
                          "probe.inp", "probe.out"})
        expected.push_back(n);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(caseFiles(), expected);
    EXPECT_EQ(platform::readLines(caseDir_ / "kept.txt"),
              std::vector<std::string>{"what the link names"});
}

// ---------------------------------------------------------------------------

TEST(CasePaths, FormedFromTheArgument) {
    zc::ChainRun run;
    run.caseDir = "/P/case1/";
    EXPECT_EQ(run.casePath("ECM.Dat"), fs::path("/P/case1/ECM.Dat"));
    EXPECT_EQ(run.casePath("dat3.dat     "), fs::path("/P/case1/dat3.dat"));
    EXPECT_EQ(run.projectPath("wndw.lib"), fs::path("/P/wndw.lib"));
    // A long path is never cut.
    std::string longDir = "/" + std::string(200, 'p') + "/" + std::string(150, 'c') + "/";
    run.caseDir = longDir;
    EXPECT_EQ(run.casePath("Kmfrtbas.DAT   ").string(), longDir + "Kmfrtbas.DAT");
    EXPECT_EQ(run.projectPath("wndw.lib").string(), "/" + std::string(200, 'p') + "/wndw.lib");
    // Without a parent in the argument the project file is relative to the working directory.
    run.caseDir = "case1/";
    EXPECT_EQ(run.projectPath("wndw.lib"), fs::path("./wndw.lib"));
}

TEST(Banner, RecordsForAGivenMoment) {
    auto b = zc::bannerRecords("Zrad", "2.0    ", "Title", false, 2002, 3, 7, 0, 0, 0);
    ASSERT_EQ(b.size(), 13u);
    EXPECT_EQ(b[2], std::string(40, ' ') + "Zomar-Qjx development team");
    EXPECT_EQ(b[3], std::string(30, ' ') + "Building physics software");
    EXPECT_EQ(b[4] + b[5] + b[6], "");
    EXPECT_EQ(b[8], std::string(36, ' ') + "    Case    Title     ");
    EXPECT_EQ(b[9], std::string(36, ' ') + "    Date    2002-03-07");
    EXPECT_EQ(b[10], std::string(36, ' ') + "    Time    00:00:00");
    auto k = zc::bannerRecords("Zqv", "2.0    ", "T", true, 2099, 12, 31, 23, 59, 58);
    EXPECT_EQ(k[0], std::string(48, ' ') + "K I V A R E T");
    EXPECT_EQ(k[10], std::string(36, ' ') + "    Time    23:59:58");
}

}  // namespace
