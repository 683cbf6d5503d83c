// The zrad program run on small cases in a temporary directory: the files it
// writes, its listing, its comfort section and its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "calc/chain/zrad/tests/fixture.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/scratch/dat9.h"
#include "platform/files.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

using zrad_test::CaseFolder;
using zrad_test::ElementSpec;

int runZrad(const CaseFolder& c) {
    const std::string cmd = std::string(ZRAD_EXE) + " '" + c.caseDir.string() + "/' 2>/dev/null";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The records of the ZRAD section, markers included.
std::vector<std::string> zradSection(const CaseFolder& c) {
    const auto lines = platform::readLines(c.caseDir / "Kmfrtbas.DAT");
    const auto start = std::find(lines.begin(), lines.end(), "C***ZRAD-S");
    const auto end = std::find(lines.begin(), lines.end(), "C***ZRAD-E");
    if (start == lines.end() || end == lines.end()) return {};
    return {start, end + 1};
}

// The box of 20 x 12 x 9 ft as the 7.DAT of C, its first wall (+x) a window
// of the one-pane library's type 1 with a curtain.
void boxWithACurtainedWindow(const CaseFolder& c) {
    c.windowLibrary(zrad_test::kOnePaneLibrary);
    auto elements = zrad_test::box(20, 12, 9);
    elements[0].kind = 6;
    elements[0].glass = 1;
    elements[0].movins = 1;
    c.dat7(zrad_test::makeDat7(elements, 1));
}

// A box of 20 x 12 x 9 ft as elements 2 to 7, behind a shading screen as
// element 1 that lies flat 100 ft below it, where it can shade nothing.
std::vector<ElementSpec> boxBehindAScreen() {
    ElementSpec screen;
    screen.kind = 0;
    screen.origin = {-10, -10, -100};
    screen.e1 = {1, 0, 0};
    screen.e2 = {0, 1, 0};
    screen.a = screen.b = 5;
    screen.frontZone = screen.backZone = 0;
    std::vector<ElementSpec> elements{screen};
    for (const auto& w : zrad_test::box(20, 12, 9)) elements.push_back(w);
    return elements;
}

TEST(ZradRun, AYearOfABoxBehindAScreenWritesTheSolarFileInSurfaceOrder) {
    CaseFolder c;
    const zc::Dat7 d7 = zrad_test::makeDat7(boxBehindAScreen(), 1);
    c.dat7(d7);
    c.site(20, 57.7, 2009, 1, 1, 2009, 12, 31);
    ASSERT_EQ(runZrad(c), 0);
    const auto status = c.status();
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(platform::trimBlanks(status[0]), "0       Zrad");

    const zc::Dat9 d9 = zc::readDat9(c.caseDir / "9.DAT");
    EXPECT_EQ(d9.header.startYear, 2009.0f);
    EXPECT_EQ(d9.header.endMonth, 12);
    EXPECT_EQ(d9.header.months, 12);
    ASSERT_EQ(d9.months.size(), 12u);
    for (const zc::Dat9Month& m : d9.months) {
        // No element has movable insulation: one state 0 every month.
        EXPECT_EQ(m.insulation, std::vector<float>{0.0f});
        ASSERT_EQ(m.parts.size(), 4u);
        for (const zc::Dat9Part& p : m.parts) {
            SCOPED_TRACE(testing::Message() << "month " << p.month << " part " << p.part);
            // Twelve surfaces of the box; the screen's two come first in the
            // full list only.
            ASSERT_EQ(p.sunlit.size(), 12u);
            ASSERT_EQ(p.sunlitAll.size(), 14u);
            EXPECT_EQ(p.rotation, 20.0f);
            for (std::size_t k = 0; k < 12; ++k) {
                // The k-th normal belongs to the k-th surface of the first list.
                const zc::Dat7Surface& s = d7.surfaces[k + 2];
                EXPECT_EQ(p.normals[k], (zc::Dat9Vector{s.frame[6], s.frame[7], s.frame[8]})) << k;
                EXPECT_EQ(p.sunlit[k], p.sunlitAll[k + 2]) << k;
                for (int h = 0; h < 24; ++h) {
                    const auto& sun = p.sun[h];
                    if (sun[2] <= 0) {
                        EXPECT_EQ(p.sunlit[k][h], 0.0f);
                        continue;
                    }
                    const double cosine =
                        sun[0] * s.frame[6] + sun[1] * s.frame[7] + sun[2] * s.frame[8];
                    EXPECT_NEAR(p.cosInc[k][h], cosine, 1e-6);
                    const double expected = k % 2 == 0 && cosine > 1e-6 ? cosine * s.area : 0.0;
                    EXPECT_NEAR(p.sunlit[k][h], expected, 1e-4 * s.area) << k << " hour " << h + 1;
                }
            }
        }
    }

    // The listing names the first representative day of each month.
    const std::string lis = platform::readBytes(c.caseDir / "Zrad.lis");
    EXPECT_NE(lis.find(" Solar angles calculated 4 times per month"), std::string::npos);
    EXPECT_EQ(count(lis, " SIMULATION MONTH"), 12);
    EXPECT_NE(lis.find("    SIMULATION MONTH  3  JULIAN DAY=  60."), std::string::npos);
    EXPECT_EQ(count(lis, "OF THE SURFACES FACING INTO VOLUME  1"), 12);
    // The box's volume, 2160 ft3, in cubic metres.
    EXPECT_NE(lis.find("  (THE VOLUME VALUE IS     61.16)"), std::string::npos);

    // The comfort section: head, then per part its day and 24 hour records;
    // the box has no glazing, so no face records.
    const auto section = zradSection(c);
    ASSERT_EQ(section.size(), 1 + 1 + 7 + 48 * 25 + 1u);
    EXPECT_EQ(section[1], " 1");
    EXPECT_EQ(section[2], "    20.000");
    EXPECT_EQ(section[3], "  2009.000");
    EXPECT_EQ(section[9], " 1 1");
    EXPECT_EQ(section[10], "   1 0     0.000     0.000     0.000");
    EXPECT_EQ(section[9 + 25], " 1 8");
}

TEST(ZradRun, CurtainMonthsWriteTheirStatesAndCloseTheWindowInTheirClosedHours) {
    // 20 November 2009 to 10 February 2010 at 40 degrees north; the box's
    // south wall is a window with a curtain. November: closed all day;
    // December: open; January: closed from 10 to 14 h; February: closed
    // all day by hour.
    CaseFolder c;
    boxWithACurtainedWindow(c);
    std::string january, february;
    for (int h = 1; h <= 24; ++h) {
        january += (h >= 10 && h <= 14) ? " 1" : " 0";
        february += " 1";
    }
    c.site(0, 40, 2009, 11, 20, 2010, 2, 10, {"1", "0", "2", january, "2.", february});
    ASSERT_EQ(runZrad(c), 0) << platform::readBytes(c.caseDir / "Zrad.lis");

    const zc::Dat9 d9 = zc::readDat9(c.caseDir / "9.DAT");
    ASSERT_EQ(d9.months.size(), 4u);
    EXPECT_EQ(d9.months[0].insulation, std::vector<float>{1.0f});
    EXPECT_EQ(d9.months[1].insulation, std::vector<float>{0.0f});
    ASSERT_EQ(d9.months[2].insulation.size(), 24u);
    EXPECT_EQ(d9.months[2].insulation[9], 1.0f);
    EXPECT_EQ(d9.months[2].insulation[14], 0.0f);
    EXPECT_EQ(d9.months[3].insulation, std::vector<float>(24, 1.0f));
    // November from its third part (days 15-21), February up to its second.
    const std::size_t parts[] = {2, 4, 4, 2};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(d9.months[j].parts.size(), parts[j]) << j;

    // The window's face towards zone 1 (surface 2) in the comfort section:
    // its transmittance is 0 in every closed hour with sun and above 0.5 in
    // every open one.
    const auto section = zradSection(c);
    ASSERT_FALSE(section.empty());
    int part = -1, faceRecords = 0;
    const int monthOfPart[] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
    for (std::size_t i = 9; i + 1 < section.size(); ++i) {
        const std::string& r = section[i];
        // Hour records are 36 columns long, face records 44; the record
        // that opens a part is a short free-format one.
        if (r.size() < 36) ++part;
        if (r.size() < 44) continue;
        ++faceRecords;
        const int hour = std::stoi(r.substr(0, 4));
        EXPECT_EQ(std::stoi(r.substr(6, 4)), 6);
        EXPECT_EQ(std::stoi(r.substr(10, 4)), 2);
        const double trans = std::stod(r.substr(34, 10));
        const int month = monthOfPart[part];
        const bool closed = month == 0 || month == 3 || (month == 2 && hour >= 10 && hour <= 14);
        if (closed)
            EXPECT_EQ(trans, 0.0) << r;
        else
            EXPECT_GT(trans, 0.5) << r;
    }
    EXPECT_EQ(part, 11);
    EXPECT_GT(faceRecords, 12 * 8);

    const std::string lis = platform::readBytes(c.caseDir / "Zrad.lis");
    EXPECT_EQ(count(lis, " SIMULATION MONTH"), 4);
    EXPECT_NE(lis.find("    SIMULATION MONTH 11  JULIAN DAY= 319."), std::string::npos);
}

TEST(ZradRun, APeriodOfMoreThanTwelveCalendarMonthsStopsWith501) {
    CaseFolder c;
    c.dat7(zrad_test::makeDat7(zrad_test::box(10, 10, 10), 1));
    c.site(0, 50, 2009, 3, 15, 2010, 3, 14);
    EXPECT_NE(runZrad(c), 0);
    const auto status = c.status();
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(platform::trimBlanks(status[0]), "-501       Zrad");
    EXPECT_EQ(platform::trimBlanks(status[1]), "TOM");
    EXPECT_EQ(status[2], "0");
    EXPECT_FALSE(fs::exists(c.caseDir / "9.DAT"));
    EXPECT_TRUE(zradSection(c).empty());
    EXPECT_EQ(platform::readLines(c.caseDir / "Kmfrtbas.DAT").back(), "C***ZKF-E");
}

TEST(ZradRun, AStoppedRunLeavesNoSolarFileAndNoOpenComfortSection) {
    // Each stop follows a run that ended normally, whose 9.DAT and ZRAD
    // section (and a thermal section after it) are there to be taken as
    // current: a stop in the middle of the months (the curtain states of
    // March unreadable, after January's and February's parts were written),
    // a wrong period, and a 7.DAT that cannot be read.
    struct Case {
        const char* what;
        std::function<void(const CaseFolder&)> spoil;
        const char* status;  // first status record, trimmed
    };
    // January to April: January's curtains closed by hour, February all
    // day, March's mode MARCH, April open.
    const auto curtains = [](const char* march) {
        return std::vector<std::string>{"2", " 0 0 0 0 0 0 0 0 0 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0",
                                        "1", march, "0"};
    };
    const Case cases[] = {
        {"a stop in the middle of the months",
         [&](const CaseFolder& c) { c.site(0, 50, 2009, 1, 1, 2009, 4, 30, curtains("x")); },
         "-502       Zrad"},
        {"a wrong period", [](const CaseFolder& c) { c.site(0, 50, 2009, 3, 15, 2010, 3, 14); },
         "-501       Zrad"},
        {"an unreadable 7.DAT", [](const CaseFolder& c) { c.write("7.DAT", {"not a record"}); },
         "-502       Zrad"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CaseFolder c;
        boxWithACurtainedWindow(c);
        c.site(0, 50, 2009, 1, 1, 2009, 4, 30, curtains("0"));
        ASSERT_EQ(runZrad(c), 0) << platform::readBytes(c.caseDir / "Zrad.lis");
        ASSERT_TRUE(fs::exists(c.caseDir / "9.DAT"));
        auto base = platform::readLines(c.caseDir / "Kmfrtbas.DAT");
        ASSERT_EQ(base.back(), "C***ZRAD-E");
        base.insert(base.end(), {"C***ZQV1-S", " 1", "C***ZQV1-E"});
        c.write("Kmfrtbas.DAT", base);

        c.write("ECM.Dat", {"    0 Start     ", "TOM", "0"});
        k.spoil(c);
        EXPECT_NE(runZrad(c), 0);
        EXPECT_EQ(platform::trimBlanks(c.status().at(0)), k.status);
        // Neither the old solar file nor a part of the new one.
        for (const auto& entry : fs::directory_iterator(c.caseDir))
            EXPECT_NE(entry.path().filename().string().rfind("9.DAT", 0), 0u) << entry.path();
        // The comfort base file ends with the section before ZRAD's.
        const auto after = platform::readLines(c.caseDir / "Kmfrtbas.DAT");
        EXPECT_EQ(after, std::vector<std::string>(base.begin(), base.begin() + 6));
    }
}

TEST(ZradRun, InputThatIsMissingUnreadableOrBeyondTheTablesStopsWith502) {
    struct Case {
        const char* what;
        std::function<void(CaseFolder&)> make;
        const char* message;
    };
    const auto box = [] { return zrad_test::box(10, 10, 10); };
    const Case cases[] = {
        {"an element kind beyond 10",
         [&](CaseFolder& c) {
             auto d = zrad_test::makeDat7(box(), 1);
             d.elements[2].kind = 11;
             c.dat7(d);
         },
         "7.DAT: element 3 of kind 11, kinds run from 0 to 10"},
        {"a surface facing a volume the case lacks",
         [&](CaseFolder& c) {
             auto d = zrad_test::makeDat7(box(), 1);
             d.surfaces[5].zone = 3;
             c.dat7(d);
         },
         "7.DAT: surface 6 faces volume 3 of 1"},
        {"more grid points than the tables hold",
         [&](CaseFolder& c) {
             auto walls = box();
             walls[0].grid = 9;
             c.dat7(zrad_test::makeDat7(walls, 1));
         },
         "grid point count 81 outside 0 to 64"},
        // The box's 12 surfaces: records 3 to 14 of 7.DAT hold their sizes,
        // 15 to 26 their origins, 27 to 38 their frames.
        {"a NaN in the normal of a window",
         [&](CaseFolder& c) {
             c.windowLibrary(zrad_test::kOnePaneLibrary);
             auto walls = box();
             walls[0].kind = 6;
             walls[0].glass = 1;
             auto d = zrad_test::makeDat7(walls, 1);
             d.surfaces[0].frame[6] = std::nanf("");
             c.dat7(d);
         },
         "7.DAT record 27: item 7 is not a finite number (NaN)"},
        {"a normal twice as long",
         [&](CaseFolder& c) {
             auto d = zrad_test::makeDat7(box(), 1);
             d.surfaces[0].frame[6] = 2;
             c.dat7(d);
         },
         "7.DAT record 27: items 7 to 9: the normal of surface 1 (2, 0, 0) is not a unit vector "
         "(length 2)"},
        {"no 7.DAT", [](CaseFolder&) {}, "7.DAT"},
        {"no dat3.dat",
         [&](CaseFolder& c) {
             c.dat7(zrad_test::makeDat7(box(), 1));
             fs::remove(c.caseDir / "DAT3.DAT");
         },
         "Cannot read"},
        {"a latitude beyond the pole",
         [&](CaseFolder& c) {
             c.dat7(zrad_test::makeDat7(box(), 1));
             c.site(0, 95, 2009, 1, 1, 2009, 12, 31);
         },
         "DAT3.DAT: record 3: latitude     95.000 outside -90 to 90 degrees"},
        {"a curtain schedule that ends early",
         [&](CaseFolder& c) {
             auto walls = box();
             walls[0].movins = 1;
             c.dat7(zrad_test::makeDat7(walls, 1));
             c.site(0, 50, 2009, 1, 1, 2009, 3, 31, {"0", "1"});
         },
         "DAT3.DAT: end of file inside a free-format read (the curtain states of month 3)"},
        {"a window type that is not in the window library",
         [&](CaseFolder& c) {
             c.windowLibrary(zrad_test::kOnePaneLibrary);
             auto walls = box();
             walls[0].kind = 2;
             walls[0].glass = 2;
             c.dat7(zrad_test::makeDat7(walls, 1));
         },
         "window type 2 is not in the window library (1 types)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CaseFolder c;
        c.site(0, 50, 2009, 1, 1, 2009, 12, 31);
        k.make(c);
        EXPECT_NE(runZrad(c), 0);
        const auto status = c.status();
        ASSERT_EQ(status.size(), 3u);
        EXPECT_EQ(platform::trimBlanks(status[0]), "-502       Zrad");
        EXPECT_NE(status[1].find(k.message), std::string::npos) << status[1];
        EXPECT_EQ(status[2], "1");
        EXPECT_NE(platform::readBytes(c.caseDir / "Zrad.lis").find(k.message), std::string::npos);
    }
}

// DAT1.DAT of a case in shading-product mode with one zone and rectangles
// of the given kind, device key, and the two values after it (a screen's
// absorptance and transmittance): what the surface data take of it.
struct Dat1Element {
    int kind;
    int key;
    double p, q;
};
std::vector<std::string> shadingDat1(const std::vector<Dat1Element>& elements) {
    std::vector<std::string> lines{"FIXTURE"};
    lines.push_back(
        zc::fmt("(2F7.2,A)", 1.0, static_cast<double>(elements.size()), "      20 85").front());
    lines.push_back(zc::fmt("(F7.2)", 1.0).front());
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const Dat1Element& e = elements[k];
        lines.push_back(zc::fmt("(A10,6F10.2,2F5.2)", "EL" + std::to_string(k + 1), 1.0, 90.0, 0.0,
                                static_cast<double>(k), 0.0, 0.0, 0.0, e.kind == 0 ? 0.0 : 1.0)
                            .front());
        lines.push_back(zc::fmt("(6F7.2,5F5.2,F10.4)", 3.0, 2.5, 0.0, 0.0, 0.0, 0.0,
                                static_cast<double>(e.kind), static_cast<double>(e.key), e.p, e.q,
                                0.0, 0.0)
                            .front());
        if (e.kind == 1) lines.push_back(" .9 .9");
    }
    return lines;
}

TEST(ZradRun, InShadingProductModeAScreensDeviceLetsItsDirectShareThrough) {
    CaseFolder c;
    // Device 3: a fabric with 30 % openness, whose beam passes by that share.
    c.write("kivaret.lib", {"1 1 'Grey screen' 90 20 10", "3 3 'Fabric 30' 88 40 20 30"});
    c.write("DAT1.DAT", shadingDat1({{1, 1, 0.5, 0.5}, {0, 3, 0.3, 0.2}}));
    c.dat7(zrad_test::makeDat7(zrad_test::wallBehindScreen(), 1));
    c.site(0, 50, 2009, 6, 1, 2009, 6, 30);
    ASSERT_EQ(runZrad(c), 0) << platform::readBytes(c.caseDir / "Zrad.lis");
    EXPECT_EQ(platform::trimBlanks(c.status()[0]), "0       Zrad");
    // The banner reads the mode's title.
    EXPECT_NE(platform::readBytes(c.caseDir / "Zrad.lis").find("K I V A R E T"), std::string::npos);
    const zc::Dat9 d9 = zc::readDat9(c.caseDir / "9.DAT");
    int lit = 0;
    for (const zc::Dat9Part& p : d9.months.at(0).parts)
        for (int h = 0; h < 24; ++h) {
            const double cosInc = p.cosInc[0][h];
            if (p.sun[h][2] <= 0 || cosInc <= 1e-6) continue;
            EXPECT_NEAR(p.sunlit[0][h], 0.3 * cosInc * 80.0, 1e-3) << "hour " << h + 1;
            ++lit;
        }
    EXPECT_GT(lit, 10);

    // The same screen without a device shades completely.
    c.write("ECM.Dat", {"    0 Start     ", "TOM", "0"});
    c.write("DAT1.DAT", shadingDat1({{1, 1, 0.5, 0.5}, {0, 0, 0.3, 0.2}}));
    ASSERT_EQ(runZrad(c), 0);
    const zc::Dat9 dark = zc::readDat9(c.caseDir / "9.DAT");
    for (const zc::Dat9Part& p : dark.months.at(0).parts)
        for (int h = 0; h < 24; ++h) EXPECT_EQ(p.sunlit[0][h], 0.0f);
}

TEST(ZradRun, StopsOfTheShadingProductMode) {
    struct Case {
        std::string what;
        std::vector<std::string> dat1;
        bool library;
        std::string status;   // first status record, trimmed
        std::string message;  // in the listing
    };
    // 21 screens, each with the venetian blind of device 2.
    std::vector<Dat1Element> blinds(21, Dat1Element{0, 2, 0.3, 0.2});
    const std::vector<Case> cases = {
        {"a 21st venetian blind", shadingDat1(blinds), true, "-502       Zrad",
         "Too many venetian blinds specified, max allowed: 20"},
        {"no device library in the case", shadingDat1({{1, 1, 0.5, 0.5}, {0, 3, 0.3, 0.2}}), false,
         "-1       Zrad", " Can't find kivaret.lib"},
        {"a device the library lacks", shadingDat1({{1, 1, 0.5, 0.5}, {0, 9, 0.3, 0.2}}), true,
         "-1       Zrad", " Can't find shading type 9"},
        {"elements that 7.DAT does not have", shadingDat1({{1, 1, 0.5, 0.5}}), true,
         "-502       Zrad", "DAT1.DAT has 2 element faces, 7.DAT 4 surfaces"},
    };
    for (const auto& k : cases) {
        CaseFolder c;
        if (k.library)
            c.write("kivaret.lib",
                    {"2 2 'White blind' 85 70 25 20 45", "3 3 'Fabric 30' 88 40 20 30"});
        c.write("DAT1.DAT", k.dat1);
        c.dat7(zrad_test::makeDat7(zrad_test::wallBehindScreen(), 1));
        c.site(0, 50, 2009, 6, 1, 2009, 6, 30);
        EXPECT_NE(runZrad(c), 0) << k.what;
        const auto status = c.status();
        EXPECT_EQ(platform::trimBlanks(status.at(0)), k.status) << k.what;
        EXPECT_NE(platform::readBytes(c.caseDir / "Zrad.lis").find(k.message), std::string::npos)
            << k.what;
        if (k.status != "-1       Zrad") {
            EXPECT_NE(status.at(1).find(k.message), std::string::npos) << k.what;
        }
    }
}

TEST(ZradRun, TheDumpToolPrintsTheSolarFileByItsMeaning) {
    CaseFolder c;
    c.dat7(zrad_test::makeDat7(boxBehindAScreen(), 1));
    c.site(0, 57.7, 2009, 6, 1, 2009, 6, 30);
    ASSERT_EQ(runZrad(c), 0);
    const fs::path out = c.project / "dump.txt";
    const std::string cmd = std::string(SCRATCHDUMP_EXE) + " '" + (c.caseDir / "9.DAT").string() +
                            "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string text = platform::readBytes(out);
    EXPECT_EQ(text.rfind(" Period 2009-06-01 to 2009-06-30, 1 months\n", 0), 0u)
        << text.substr(0, 200);
    EXPECT_NE(text.find(" Month  1 part 4: days 22 to 30 of month  6, day of year 173"),
              std::string::npos);
    EXPECT_NE(text.find("   Non-screen surfaces  12 of  14"), std::string::npos);
    EXPECT_NE(text.find("   Sun vector by hour (X, Y, cosine of zenith)"), std::string::npos);
}

}  // namespace
