// The converter on a project in the version-1.2 form, and a second run that
// changes nothing.
#include "frontend/projects/converter.h"

#include <gtest/gtest.h>

#include <map>

#include "frontend/model/elements.h"
#include "frontend/shell/tests/support.h"

using namespace zomar;
using namespace zomar::projects;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

namespace {

// One element block of the version-1.2 element file: the name and the 28
// values of fields 1 to 28 (no leakage), sides in fields 7 and 8.
std::string oldElement(const std::string& name, const std::string& front, const std::string& back) {
    std::string text = name + "\r\n";
    for (int f = 1; f <= 28; ++f)
        text += "\t" + (f == 7 ? front : f == 8 ? back : std::string(f == 1 ? "0" : "")) + "\r\n";
    return text;
}

// Every file below ROOT with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readFile(e.path());
    return files;
}

struct OldProject {
    TempDir dir;
    fs::path root = dir / "projects";
    fs::path project = root / "old";
    ProjectRecord record{"old", "old", "old\told"};

    OldProject() {
        writeFile(root / "PROJECTS.LIB", "old\told\r\n");
        writeFile(project / "CASES.LIB",
                  "case1 - Converted here\r\ncase2 - No site file\r\n../up - Outside\r\n");
        writeFile(project / "case1" / "Site.inp", "57.7\r\n12.0\r\n15.0\r\n0\r\nclimate.cli\r\n");
        writeFile(project / "case1" / "SURFACE.INP", oldElement("Wall", "1", "0") +
                                                         oldElement("Part", "2", "3") +
                                                         oldElement("Floor", "-1", "1"));
        writeFile(project / "case1" / "FORCEVEN.INP", "1\t2\t30\r\n");
        writeFile(project / "case1" / "HVAC_Cal.Inp", "old schedules\r\n");
        writeFile(project / "case2" / "SURFACE.INP", oldElement("Wall", "1", "0"));
        writeFile(project / "MOVEINS.LIB", "1\t20\t30\t0.12\r\n7\t5\t40\t0.2\r\n");
        writeFile(root / "up" / "Site.inp", "10.0\r\n");
    }
};

}  // namespace

TEST(Converter, LeakageFlagOfTheSides) {
    EXPECT_EQ(LeakageFlag("1", "0"), " 1");
    EXPECT_EQ(LeakageFlag("2", "3"), " 0");
    EXPECT_EQ(LeakageFlag("-1", "1"), " 1");
}

TEST(Converter, ConvertsAVersion12ProjectOnceAndASecondRunChangesNothing) {
    OldProject p;
    std::string status;
    EXPECT_EQ(ConverterCases(p.root, p.record, status),
              (std::vector<std::string>{"case1", "case2", "../up"}));
    EXPECT_EQ(status, "");

    const ConversionReport report = ConvertProject(p.root, p.record);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.converted, std::vector<std::string>{"case1"});
    EXPECT_EQ(report.notConverted, (std::vector<std::string>{"case2", "../up"}));
    const fs::path c1 = p.project / "case1";
    EXPECT_EQ(readFile(c1 / "Site.inp"), "57.7\t0\t0\r\n12.0\r\n15.0\r\n0\r\nclimate.cli\r\n");
    // Every element gets its leakage line; the model reads the file as version 2.0.
    auto table = std::make_unique<ElementTable>();
    EXPECT_EQ(ReadSurfaces(c1, *table), ReadOutcome::Read);
    ASSERT_EQ(table->ElementCount, 3);
    EXPECT_EQ(table->ElementData[1][kFieldLeakage], "1");
    EXPECT_EQ(table->ElementData[2][kFieldLeakage], "0");
    EXPECT_EQ(table->ElementData[3][kFieldLeakage], "1");
    EXPECT_EQ(table->ElementData[2][kFieldFront], "2");
    EXPECT_NE(readFile(c1 / "SURFACE.INP").find("\r\n\t 0\r\nFloor\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(c1 / "FORCEVEN.INP"));
    EXPECT_FALSE(fs::exists(c1 / "HVAC_Cal.Inp"));
    EXPECT_FALSE(fs::exists(c1 / "XSite.inp"));
    EXPECT_EQ(readFile(p.project / "MOVEINS.LIB"),
              "1\tCurtain type_1\t20\t30\t0.12\r\n7\tCurtain type_2\t5\t40\t0.2\r\n");
    EXPECT_EQ(readFile(p.project / "case2" / "SURFACE.INP"), oldElement("Wall", "1", "0"))
        << "no site file: unchanged";
    EXPECT_EQ(readFile(p.root / "up" / "Site.inp"), "10.0\r\n")
        << "a case line never leads out of the project";

    const auto before = snapshot(p.root);
    const ConversionReport again = ConvertProject(p.root, p.record);
    EXPECT_TRUE(again.converted.empty());
    EXPECT_EQ(again.notConverted, (std::vector<std::string>{"case1", "case2", "../up"}));
    EXPECT_EQ(snapshot(p.root), before);
}

// A case whose element file is already in the version-2.0 form (its line 30
// is a TAB and the leakage) keeps it; a cut-off element file stops the run
// and leaves that case whole.
TEST(Converter, ElementFilesInTheNewFormOrCutOff) {
    OldProject p;
    std::string newForm;
    for (const char* name : {"A", "B"}) newForm += oldElement(name, "1", "2") + "\t 0\r\n";
    writeFile(p.project / "case1" / "SURFACE.INP", newForm);
    EXPECT_EQ(ConvertProject(p.root, p.record).converted, std::vector<std::string>{"case1"});
    EXPECT_EQ(readFile(p.project / "case1" / "SURFACE.INP"), newForm);

    OldProject cut;
    const std::string site = readFile(cut.project / "case1" / "Site.inp");
    writeFile(cut.project / "case1" / "SURFACE.INP",
              oldElement("Wall", "1", "0") + "Half\r\n\t0\r\n");
    const ConversionReport report = ConvertProject(cut.root, cut.record);
    EXPECT_NE(
        report.error.find(
            "SURFACE.INP, line 30, element 2 (Half): the file ends after 1 of its 28 value lines"),
        std::string::npos)
        << report.error;
    EXPECT_TRUE(report.converted.empty());
    EXPECT_EQ(readFile(cut.project / "case1" / "Site.inp"), site) << "all or nothing";
    EXPECT_TRUE(fs::exists(cut.project / "case1" / "FORCEVEN.INP"));
    EXPECT_FALSE(fs::exists(cut.project / "case1" / "XSite.inp"));

    // A file in neither form (an element of version 2.0 that lost a line,
    // in a case still of version 1.2): blocks of 29 lines would cut its
    // elements wrongly, so the case is left whole and the line named.
    OldProject damaged;
    const std::string damagedSite = readFile(damaged.project / "case1" / "Site.inp");
    // Element A's first value line is gone: 59 lines, whose 59th stands
    // where a third name is due.
    std::string lost =
        oldElement("A", "1", "2") + "\t 0\r\n" + oldElement("B", "1", "0") + "\t 1\r\n";
    lost.erase(lost.find("\t0\r\n"), 4);
    writeFile(damaged.project / "case1" / "SURFACE.INP", lost);
    const ConversionReport refused = ConvertProject(damaged.root, damaged.record);
    EXPECT_NE(refused.error.find("is not in the form of version 1.2"), std::string::npos)
        << refused.error;
    EXPECT_NE(refused.error.find("SURFACE.INP, line 59, element 3: the element's name \"\t 1\" "
                                 "holds a TAB"),
              std::string::npos)
        << refused.error;
    EXPECT_TRUE(refused.converted.empty());
    EXPECT_EQ(readFile(damaged.project / "case1" / "SURFACE.INP"), lost);
    EXPECT_EQ(readFile(damaged.project / "case1" / "Site.inp"), damagedSite);
}
