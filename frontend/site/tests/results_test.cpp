// The result-file viewer: the cases and files it lists, and the listings it
// opens as converted copies while the case's files stay as they are.
#include <gtest/gtest.h>

#include "frontend/site/results_logic.h"
#include "frontend/site/tests/zone_case.h"
#include "platform/prompt.h"

using namespace zomar;
using namespace zomar::site;

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The viewer is declared last, so the state, prompter and copies it is built with exist before it
// and outlive it. The callback captures this, so a Viewer has to stay where it was built. Each
// path the viewer asks to open lands in opened, in order.
struct Viewer {
    Viewer()
        : viewer(
              c.state, prompter,
              [this](const std::string& f) {
                  opened.push_back(f);
                  return opens;
              },
              copies) {
        c.write("Zqv.lis", "x");
        sitetest::CaseFixture::write(c.projectDir() / "CASES.LIB",
                                     "case1 - The case\r\nCase2 - second\r\ncase3 - third\r\n");
        // The names mix letter cases on purpose. "notes.lst" and the bare "lis" come close to the
        // listing type but must stay out of the lists.
        for (const char* name :
             {"Vol_load.txt", "MonthlySummary.TXT", "Zqv.lis", "ZNOD.LIS", "notes.lst", "lis"})
            sitetest::CaseFixture::write(c.projectDir() / "case3" / name,
                                         std::string(name) + "\r\n");
        // A folder whose name ends in .txt, which must not be listed as a table.
        fs::create_directories(c.projectDir() / "case3" / "old.txt");
    }
    airtest::ZoneCase c;
    ScriptedPrompter prompter;
    ListingCopies copies;
    Names opened;
    // What the callback returns; false plays a file that no program opens.
    bool opens = true;
    ResultViewer viewer;
};

}  // namespace

TEST(Results, TheCurrentCaseAndItsFilesOfEitherTypeInAnyLetterCase) {
    Viewer v;
    v.c.state.CurCaseName = "case3";
    ASSERT_TRUE(v.viewer.load());
    // The register holds "Case2", but the list gives "case2": the name is lowered while the
    // description keeps its capitals, as in "The case".
    EXPECT_EQ(v.viewer.cases(), (Names{"case1 - The case", "case2 - second", "case3 - third"}));
    EXPECT_EQ(v.viewer.selectedCase(), 2);
    EXPECT_EQ(v.viewer.caption(), "TextFiles - Project : proj");
    EXPECT_EQ(v.viewer.type(), ResultType::Tables);
    EXPECT_EQ(v.viewer.files(), (Names{"MonthlySummary.TXT", "Vol_load.txt"}));
    v.viewer.selectType(ResultType::Listings);
    EXPECT_EQ(v.viewer.files(), (Names{"ZNOD.LIS", "Zqv.lis"}));
    // The type stays Listings when the case changes, so case1 shows its listing without a new
    // selectType.
    v.viewer.selectCase(0);
    EXPECT_EQ(v.viewer.files(), (Names{"Zqv.lis"}));
    v.viewer.selectCase(1);  // no folder for case2
    EXPECT_TRUE(v.viewer.files().empty());
    // The missing folder of case2 gives an empty list and no message.
    EXPECT_TRUE(v.prompter.shown.empty());

    // Without a current case in the register the first case is chosen.
    v.c.state.CurCaseName = "gone";
    ASSERT_TRUE(v.viewer.load());
    EXPECT_EQ(v.viewer.selectedCase(), 0);
}

TEST(Results, AListingOpensAsAConvertedCopyAndTheOriginalStays) {
    struct Case {
        bool decimalComma;
        const char* listing;
        const char* shown;
    } cases[] = {
        {false, "  Load 1,5 and 2,5  \r\n\tnext 3.5\n", "  Load 1.5 and 2.5  \r\n\tnext 3.5\r\n"},
        {true, "   Load 1.5\r\n", "   Load 1,5\r\n"},
    };
    for (const Case& k : cases) {
        Viewer v;
        v.c.state.DecimalComma = k.decimalComma;
        v.c.write("Zqv.lis", k.listing);
        ASSERT_TRUE(v.viewer.load());
        v.viewer.selectType(ResultType::Listings);
        ASSERT_TRUE(v.viewer.open("Zqv.lis"));
        ASSERT_TRUE(v.viewer.open("Zqv.lis"));  // a second opening converts the original again
        ASSERT_EQ(v.opened.size(), 2u);
        const fs::path copy = v.opened[0];
        EXPECT_EQ(sitetest::CaseFixture::read(copy), k.shown);
        // The original keeps its separators and its line ends, even the bare line feed.
        EXPECT_EQ(v.c.read("Zqv.lis"), k.listing);
        EXPECT_EQ(copy.filename(), "Zqv.lis");
        // Project and case are folders of the path, so listings of the same name from two cases
        // get different copies.
        EXPECT_EQ(copy.parent_path(), v.copies.folder() / "proj" / "case1");
        // rfind with position 0 can match at the start alone, which makes this a prefix test.
        EXPECT_EQ(copy.string().rfind(fs::temp_directory_path().string(), 0), 0u);
        // The mask leaves the nine read, write and execute bits; equal to owner_all means that
        // group and others have none.
        EXPECT_EQ((fs::status(v.copies.folder()).permissions() & fs::perms::all),
                  fs::perms::owner_all);
        EXPECT_TRUE(v.prompter.shown.empty());
    }
}

// Under a decimal comma only the separators of numbers change: a path's
// points, a date, names and every blank stay, so the columns line up and the
// climate file named is the one that exists.
TEST(Results, TheCommaCopyChangesOnlyTheNumbers) {
    struct Case {
        std::string line, shown;
    };
    // A point changes where digits stand on both sides and the number stands by itself, a bracket
    // or semicolon being allowed next to it: (12.5) becomes (12,5). The 2.0 of the path is
    // followed by a slash and stays, as do 12.x, .5, 5. and 1.2.3.
    const Case cases[] = {
        {"     Climatic data file used : /home/anna/Zomar 2.0/ZOMARPROJ/QuorlinW(QL).cli",
         "     Climatic data file used : /home/anna/Zomar 2.0/ZOMARPROJ/QuorlinW(QL).cli"},
        {"                                                Version 2.0    ",
         "                                                Version 2,0    "},
        {"     Latitude :   59.35 deg", "     Latitude :   59,35 deg"},
        {"    1      17.5    -3.25  0.1234E+02 (12.5) 25.0;",
         "    1      17,5    -3,25  0,1234E+02 (12,5) 25,0;"},
        {"   Date 2009.01.01  2009-01-01  12.x  .5  5.  1.2.3",
         "   Date 2009.01.01  2009-01-01  12.x  .5  5.  1.2.3"},
        {"\t1.5\t\t2.5\t", "\t1,5\t\t2,5\t"},
    };
    // None of the lines holds a comma of its own, which is why converting back can restore them
    // exactly.
    for (const Case& c : cases) {
        EXPECT_EQ(convertedListing(c.line + "\r\n", true), c.shown + "\r\n") << c.line;
        // The point locale's copy of the shown line gives the line back.
        EXPECT_EQ(convertedListing(c.shown + "\r\n", false), c.line + "\r\n") << c.shown;
    }
}

TEST(Results, ATableOpensAsItIsAndTheCopiesEndWithTheViewer) {
    // Declared outside the block so that the path can still be tested once the Viewer is gone.
    fs::path folder;
    {
        Viewer v;
        ASSERT_TRUE(v.viewer.load());
        // Written after load(), so the selectCase below has to read the folder afresh to find it.
        v.c.write("Vol_load.TXT", " 1,5\r\n");
        v.viewer.selectCase(0);
        ASSERT_EQ(v.viewer.files(), (Names{"Vol_load.TXT"}));
        ASSERT_TRUE(v.viewer.open("Vol_load.TXT"));
        // The path handed over is the case's own file, with its decimal comma untouched.
        EXPECT_EQ(v.opened, (Names{(v.c.caseDir() / "Vol_load.TXT").string()}));
        EXPECT_TRUE(v.copies.folder().empty());  // nothing converted yet

        v.viewer.selectType(ResultType::Listings);
        ASSERT_TRUE(v.viewer.open("Zqv.lis"));
        folder = v.copies.folder();
        EXPECT_TRUE(fs::exists(folder));
    }
    // The copies are a member of Viewer, so the closing brace above ended them, and their folder
    // went with them.
    EXPECT_FALSE(fs::exists(folder));
}

TEST(Results, NoProgramForTheFileIsTold) {
    Viewer v;
    v.opens = false;
    ASSERT_TRUE(v.viewer.load());
    v.viewer.selectType(ResultType::Listings);
    // The refusal of the callback comes back as false from open, together with the one message
    // checked below.
    EXPECT_FALSE(v.viewer.open("Zqv.lis"));
    ASSERT_EQ(v.prompter.shown.size(), 1u);
    EXPECT_EQ(v.prompter.shown[0].text, "No Excel program was found ! ");
    EXPECT_EQ(v.prompter.shown[0].title, kAppTitle);
    EXPECT_EQ(v.c.read("Zqv.lis"), "x");
}
