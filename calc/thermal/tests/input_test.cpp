// The case input of the thermal program: run header, options, scratch files,
// zone options, node numbering, initial state and fan check.
#include "calc/thermal/input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include "calc/thermal/tests/case_fixture.h"
#include "platform/number_text.h"

namespace {

namespace fs = std::filesystem;
using zqvtest::CaseFixture;
using zqvtest::findLine;

const auto& kWallLayers = zqvtest::kTwoLayerWall;

// A one-zone box of 20 x 15 x 10 ft with one wall type.
void oneBox(CaseFixture& f) {
    f.walls = {zqvtest::wallFromLayers(kWallLayers)};
    f.addBox(6, 4.5, 3, 1);
}

TEST(ZqvInput, RunHeaderNodeCountAndComfortSection) {
    CaseFixture f;
    oneBox(f);
    f.comfortLine = "100000000";
    f.ifixt = 1;
    f.tfix = -5;
    f.write();
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(f.status().code, 0);
    const auto lis = f.listing();
    // The banner names the module and the 10-character title of 8.DAT.
    ASSERT_GE(findLine(lis, "    Module  Zqv"), 0);
    EXPECT_GE(findLine(lis, "    Case    Fixture ca"), 0);
    const int run = findLine(lis, "     This run of Zomar-Qjx uses data from Fixture ca");
    ASSERT_GE(run, 0);
    // Type 2: a blank line before the solution line.
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 1)], "");
    EXPECT_EQ(
        lis[static_cast<std::size_t>(run + 2)],
        "     The numerical solution is of type 2: Coefficients calculated for each timestep");
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 4)],
              "     Type of terrain : No recalculation" + std::string(34, ' '));
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 6)],
              "     Climatic data file used : " + (f.project / f.climateName).string());
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 8)],
              zc::textField("     No solar radiation included in this simulation", 55));
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 10)],
              zc::textField("     Outdoor temperature set to      -5.00 \xB0"
                            "C ",
                            55));
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 12)],
              "     Solar angles calculated  4 times per month");
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 14)],
              "     Longwave sky radiation not included in heat balance ");
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 16)],
              "     Ground heat resistance :    1.00 m2K/W");
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 18)],
              "     Ground visible reflectivity :    0.20");
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 20)],
              "     Exterior convective film coeff. :   15.00 W/m2K");
    EXPECT_EQ(lis[static_cast<std::size_t>(run + 22)],
              "     Interior convective film coeff. is calculated  ");
    // Six elements of a massive wall of order n: 1 zone node, 6 (n + 2)
    // element nodes, the outdoor and the ground node.
    const int order = f.walls[0].order;
    const int nodes = 1 + 6 * (order + 2) + 2;
    const int count = findLine(lis, "   Total number of nodes=");
    ASSERT_GE(count, 1);
    EXPECT_EQ(lis[static_cast<std::size_t>(count - 1)], "");
    char expected[80];
    std::snprintf(expected, sizeof expected,
                  "     Total number of nodes= %5d, Maximum number of nodes=  2410", nodes);
    EXPECT_EQ(lis[static_cast<std::size_t>(count)], expected);

    // Section ZQV1 follows ZRAD, with one record per surface of zone 1 (the
    // back sides 2, 4, ..., 12), and whatever followed ZRAD before is gone.
    const auto k = f.lines("Kmfrtbas.DAT");
    const int start = findLine(k, "C***ZQV1-S");
    ASSERT_EQ(start, 6);
    EXPECT_EQ(k[5], "C***ZRAD-E");
    EXPECT_EQ(k[7], " 1");
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(k[static_cast<std::size_t>(7 + p)],
                  zc::fmt("(6I5,2F8.2)", p, p, 2 * p, 1, 1, 0, 0.9, 0.6).front());
    EXPECT_EQ(k[14], "C***ZQV1-E");
    EXPECT_EQ(k[15], "C***ZQV2-S");
    EXPECT_EQ(k.back(), "C***ZQV2-E");
}

TEST(ZqvInput, HeaderVariantsOfTheOptions) {
    struct Case {
        const char* what;
        int soltype, iskyx;
        std::string record7;
        std::vector<std::string> expect;  // lines that must follow one another
        const char* absent;
    };
    const Case cases[] = {
        {"type 4 without a blank line",
         4,
         1,
         "1.0 5.0 2.5 .2",
         {"     This run of Zomar-Qjx uses data from Fixture ca",
          "     The numerical solution is of type 4: Coefficients calculated for each iteration "
          "pass"},
         nullptr},
        {"another type writes no solution line",
         3,
         1,
         "1.0 5.0 2.5 .2",
         {"     This run of Zomar-Qjx uses data from Fixture ca", ""},
         "numerical solution"},
        {"sky radiation included raises the exterior coefficient",
         2,
         0,
         "1.0 5.0 2.5 .2",
         {"     Longwave sky radiation included in heat balance "},
         nullptr},
        {"the raised coefficient",
         2,
         0,
         "1.0 5.0 2.5 .2",
         {"     Exterior convective part of film coeff. :    7.00 W/m2K", "",
          "     Interior convective film coeff. :    2.50 W/m2K"},
         nullptr},
        {"without sky radiation the coefficient stays",
         2,
         1,
         "1.0 5.0 2.5 .2",
         {"     Exterior convective film coeff. :    5.00 W/m2K"},
         nullptr},
    };
    for (const auto& c : cases) {
        CaseFixture f;
        oneBox(f);
        f.soltype = c.soltype;
        f.iskyx = c.iskyx;
        f.record7 = c.record7;
        f.write();
        ASSERT_EQ(f.run(), 0) << c.what;
        const auto lis = f.listing();
        const int at = findLine(lis, c.expect[0]);
        ASSERT_GE(at, 0) << c.what;
        for (std::size_t i = 1; i < c.expect.size(); ++i)
            EXPECT_EQ(lis[static_cast<std::size_t>(at) + i], c.expect[i]) << c.what;
        if (c.absent) {
            EXPECT_EQ(findLine(lis, c.absent), -1) << c.what;
        }
    }
}

// Reads the options of DAT4.DAT into a run of its own, without the program frame.
struct InputRun {
    CaseFixture f;
    zc::ChainRun run;
    std::unique_ptr<zqv::Qv> q;
    void start(const std::vector<std::string>& dat4) {
        run.caseDir = f.caseDir.string() + "/";
        run.listing.open(f.caseDir / "Zqv.lis");
        q = std::make_unique<zqv::Qv>(run);
        q->dat4.emplace(dat4, "DAT4.DAT");
        zqv::readRunOptions(*q->dat4, q->gen, q->opt, q->climopt);
        q->dat4->nextRecord();
        q->climatePath = "climate";
    }
    void indat1() { zqv::INDAT1(run, *q->dat4, q->climatePath, q->climopt, q->gen, q->opt); }
};

TEST(ZqvInput, ZoneLoadSelectionAndSurfaceFlags) {
    struct Case {
        std::vector<std::string> lines;
        std::array<int, 4> sel;  // IVLSEL 1..4
    };
    const Case cases[] = {
        {{"     1    -3", "12", "0", "1346"}, {12, 0, 1346, 0}},
        {{"      0      0"}, {0, 0, 0, 0}},
        // A positive count gives temperature and heating of its zones.
        {{"      1      3"}, {12, 12, 12, 0}},
    };
    for (const auto& c : cases) {
        InputRun r;
        oneBox(r.f);
        r.f.writeScratch();
        auto d = r.f.dat4Lines();
        d.erase(d.begin() + 7);
        d.insert(d.begin() + 7, c.lines.begin(), c.lines.end());
        d[7 + c.lines.size()] = "010100000";
        r.start(d);
        r.indat1();
        for (int z = 1; z <= 4; ++z)
            EXPECT_EQ(r.q->opt.ivlsel[static_cast<std::size_t>(z)],
                      c.sel[static_cast<std::size_t>(z - 1)]);
        EXPECT_EQ(r.q->opt.isurfout[2], 1);
        EXPECT_EQ(r.q->opt.isurfout[4], 1);
        EXPECT_EQ(r.q->opt.isurfout[1] + r.q->opt.isurfout[3] + r.q->opt.isurfout[9], 0);
    }
}

TEST(ZqvInput, PassesAndSkyFlagAreNormalised) {
    struct Case {
        std::string iskyx, npass;
        int wantSky, wantPass;
    };
    for (const Case& c : {Case{"1", "     20.", 1, 20}, Case{"2", "      0.", 0, 1},
                          Case{"0", "     -3.", 0, 1}, Case{"1", "      2.9", 1, 2}}) {
        InputRun r;
        oneBox(r.f);
        r.f.writeScratch();
        auto d = r.f.dat4Lines();
        d[3] = c.iskyx;
        d[4] = c.npass;
        r.start(d);
        r.indat1();
        EXPECT_EQ(r.q->gen.iskyx, c.wantSky) << c.iskyx;
        EXPECT_EQ(r.q->gen.npass1, c.wantPass) << c.npass;
    }
}

// Every pass computes the first day again: a count above the editor's 99
// is refused with its line, one beyond the range of an int included (an
// F10.2 field without a point has two implied decimals).
TEST(ZqvInput, PassesAboveTheEditorsCountAreRefusedWithTheirLine) {
    struct Case {
        const char* field;
        const char* told;  // the count the message gives
    };
    for (const Case& c : {Case{"      100.", "100"}, Case{"  99999999", "999999"},
                          Case{"      1e30", "2147483647"}, Case{"       99.", nullptr}}) {
        InputRun r;
        oneBox(r.f);
        r.f.writeScratch();
        auto d = r.f.dat4Lines();
        d[4] = c.field;
        r.start(d);
        if (!c.told) {
            r.indat1();
            EXPECT_EQ(r.q->gen.npass1, 99);
            continue;
        }
        try {
            r.indat1();
            ADD_FAILURE() << c.field << " was taken";
        } catch (const zc::CalcError& e) {
            EXPECT_EQ(e.code(), zqv::kBadInput) << c.field;
            EXPECT_EQ(e.message(), std::string("DAT4.DAT line 5: the number of passes over the "
                                               "first day ") +
                                       c.told + " is above 99")
                << c.field;
        }
    }
}

// A fixed field that holds no number is named by its own line of DAT4.DAT:
// the passes are on line 5, the output type on line 6.
TEST(ZqvInput, AFixedFieldOfTheHeaderNamesItsLine) {
    for (const auto& [index, record] :
         {std::pair{4, "Record 5, field 1"}, std::pair{5, "Record 6, field 1"}}) {
        InputRun r;
        oneBox(r.f);
        r.f.writeScratch();
        auto d = r.f.dat4Lines();
        d[static_cast<std::size_t>(index)] = "        x.";
        r.start(d);
        try {
            r.indat1();
            ADD_FAILURE() << "line " << index + 1 << " was read as a number";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(record), std::string::npos) << e.what();
        }
    }
}

TEST(ZqvInput, NodesConductancesAndSolutionControl) {
    CaseFixture f;
    f.walls = {zqvtest::wallFromLayers(kWallLayers)};
    // Element 1: massive wall (outdoors | zone 1); 2: a massless element;
    // 3: an opening (kind 10) between zone 1 and itself's neighbour zone 2;
    // 4: a massive wall whose first conductance is far above 100; 5: a
    // massless element whose U-value is too.
    zc::Dat8Wall stiff = f.walls[0];
    stiff.wa1[0] = 5000;
    f.walls.push_back(stiff);
    f.zones = {zqvtest::FZone{}, zqvtest::FZone{}};
    zqvtest::FElem wall, light, open, hard, tin;
    wall.zone[1] = 1;
    light.etype = 5;
    light.eu = 0.5;
    light.area = 40;
    light.zone[1] = 1;
    open.etype = 10;
    open.zone[0] = 1;
    open.zone[1] = 2;
    hard.wallno = 2;
    hard.zone[1] = 2;
    tin.etype = 5;
    tin.eu = 300;
    tin.area = 10;
    tin.zone[1] = 2;
    f.elements = {wall, light, open, hard, tin};
    f.write();

    zc::ChainRun run;
    run.caseDir = f.caseDir.string() + "/";
    run.listing.open(f.caseDir / "Zqv.lis");
    zqv::Qv q(run);
    q.dat4.emplace(f.dat4Lines(), "DAT4.DAT");
    zqv::readRunOptions(*q.dat4, q.gen, q.opt, q.climopt);
    q.dat4->nextRecord();
    zqv::INDAT1(run, *q.dat4, q.climatePath, q.climopt, q.gen, q.opt);
    zqv::INDAT2(run, *q.dat4, q.lis(), q.opt, q.loads, q.sched, q.zn, q.adv, q.walls, q.sf, q.el,
                q.winlib, q.winlibRead);
    const int n = f.walls[0].order;
    const int nodes = zqv::BOKEEP(q.zn, q.walls, q.el, q.sf, q.net);
    EXPECT_EQ(q.sf.snode[1], 3);
    for (int k = 1; k <= n; ++k) EXPECT_EQ(q.el.wnode[1][static_cast<std::size_t>(k)], 3 + k);
    EXPECT_EQ(q.sf.snode[2], 4 + n);
    EXPECT_EQ(q.sf.snode[3], 5 + n);  // the massless element has no inner node
    EXPECT_EQ(q.sf.snode[4], 6 + n);
    EXPECT_EQ(q.sf.snode[5], 7 + n);  // an opening numbers its surfaces too
    EXPECT_EQ(q.sf.snode[6], 8 + n);
    EXPECT_EQ(q.sf.snode[8], 9 + 2 * n + 1);
    EXPECT_EQ(q.sf.snode[9], 11 + 2 * n);  // the massless element after them
    EXPECT_EQ(nodes, q.net.nnode + 2);
    EXPECT_EQ(q.net.nnode, 12 + 2 * n);

    zqv::INDATA(*q.dat4, q.gen, q.opt, q.sched, q.zn, q.el, q.adv, q.lis(), q.furn, q.fans, q.mi,
                q.winlib, q.sol);
    zqv::INTCND(q.zn, q.sf, q.lis(), q.fans, q.net, q.hr, q.tm, q.zs, q.gains, q.tab);
    zqv::KGEN(q.el, q.mi, q.walls, q.net);
    const double wa1 = f.walls[0].wa1[0], wan = f.walls[0].wa1[static_cast<std::size_t>(n)];
    EXPECT_NEAR(q.net.ksurf[1][1], wa1 * 100, 1e-3);
    EXPECT_NEAR(q.net.ksurf[1][2], wan * 100, 1e-3);
    EXPECT_NEAR(q.net.ksurf[1][3], 0.5 * 40, 1e-6);
    EXPECT_EQ(q.net.ksurf[1][5], 0.0);
    // A massive element's surface joins its first inner node through the
    // chain's own conductance, as the nodes' response takes it; the surfaces
    // of a massless one join at 100 Btu/(h ft2 F) at most.
    EXPECT_NEAR(q.net.ksurf[1][7], 5000.0 * 100, 1e-3);
    EXPECT_NEAR(q.net.ksurf[1][9], 100.0 * 10, 1e-6);
    EXPECT_NEAR(q.net.ksurf[1][10], 100.0 * 10, 1e-6);
    EXPECT_EQ(q.hr.mistate, 2);
    for (int k = 1; k <= nodes; ++k) EXPECT_EQ(q.net.tnode[static_cast<std::size_t>(k)], 68.0);

    // Solution control: type 2 with advection (the opening of equal heights)
    // gives mode 3, level 2 from the fourth hour and level 3 with the fine
    // tolerance on the printed day, where only a mode below 3 is raised to
    // level 3.
    EXPECT_EQ(q.adv.advflag, 1);
    EXPECT_EQ(q.sol.solmode, 3);
    EXPECT_EQ(q.sol.sollevel, 3);
    zqv::NIVEL(q.gen, q.adv, q.furn, 2, 3, q.sol);
    EXPECT_EQ(q.sol.sollevel, 3);
    zqv::NIVEL(q.gen, q.adv, q.furn, 2, 4, q.sol);
    EXPECT_EQ(q.sol.sollevel, 2);
    q.sol.iprday = true;
    zqv::NIVEL(q.gen, q.adv, q.furn, 2, 5, q.sol);
    EXPECT_EQ(q.sol.sollevel, 2);
    EXPECT_DOUBLE_EQ(q.sol.tolt, 0.01);
    q.sol.solmode = 2;
    zqv::NIVEL(q.gen, q.adv, q.furn, 2, 5, q.sol);
    EXPECT_EQ(q.sol.sollevel, 3);
    q.sol.iprday = false;
    zqv::NIVEL(q.gen, q.adv, q.furn, 2, 6, q.sol);
    EXPECT_DOUBLE_EQ(q.sol.tolt, 0.25);
    // A solution type other than 2 and 4 gives level 0 after the third hour.
    q.gen.soltype = 3;
    q.sol.solmode = 0;
    zqv::NIVEL(q.gen, q.adv, q.furn, 1, 24, q.sol);
    zqv::NIVEL(q.gen, q.adv, q.furn, 2, 4, q.sol);
    EXPECT_EQ(q.sol.sollevel, 0);
    q.gen.soltype = 4;
    zqv::NIVEL(q.gen, q.adv, q.furn, 1, 24, q.sol);
    EXPECT_EQ(q.sol.solmode, 4);
}

// Fan capacities of two zones, in the order of the option records: zone 1
// to zone 2, zone 1 to the outdoors, zone 2 to the outdoors (l/s; positive
// blows from the partner into the zone).
std::vector<std::string> fanOptions(double c12, double c1o, double c2o) {
    auto f = [](double v) { return CaseFixture::field(v, 10, 2); };
    return {"     -1.00", "      0.00", f(c12), f(c1o), "     -1.00", "      0.00", f(c2o)};
}

TEST(ZqvInput, FanCheck) {
    struct Case {
        const char* what;
        double c12, c1o, c2o;
        bool ok;
        int zone;  // the space whose sums differ
        double in, out;
    };
    const double f100 = 100.0 * 60 / 0.47195;
    const Case cases[] = {
        {"no fans", 0, 0, 0, true, 0, 0, 0},
        {"outdoors to 1 to 2 to outdoors", -50, 50, -50, true, 0, 0, 0},
        {"only outdoors to 1", 0, 100, 0, false, 1, f100, 0},
        {"outdoors to 1 to 2 without an exhaust", -100, 100, 0, false, 2, f100, 0},
    };
    for (const auto& c : cases) {
        CaseFixture f;
        f.walls = {zqvtest::wallFromLayers(kWallLayers)};
        f.addBox(3, 3, 3, 1);
        f.addBox(3, 3, 3, 1, false, 0, 5);
        f.options = fanOptions(c.c12, c.c1o, c.c2o);
        f.write();
        testing::internal::CaptureStderr();
        const int rc = f.run();
        const std::string err = testing::internal::GetCapturedStderr();
        const auto lis = f.listing();
        if (c.ok) {
            EXPECT_EQ(rc, 0) << c.what;
            EXPECT_EQ(findLine(lis, "fancapacities"), -1) << c.what;
            continue;
        }
        EXPECT_NE(rc, 0) << c.what;
        EXPECT_EQ(f.status().code, -1) << c.what;
        const int at = findLine(lis, " ** Error in inputdata for fancapacities ! ");
        ASSERT_GE(at, 1) << c.what;
        EXPECT_EQ(lis[static_cast<std::size_t>(at - 1)], " ");
        double k = 0, in = -1, out = -1;
        ASSERT_EQ(std::sscanf(lis[static_cast<std::size_t>(at + 1)].c_str(),
                              "    ii, sum1, sum2  %lf %lf %lf", &k, &in, &out),
                  3)
            << lis[static_cast<std::size_t>(at + 1)];
        EXPECT_EQ(k, c.zone) << c.what;
        EXPECT_NEAR(in, c.in, 0.05) << c.what;
        EXPECT_NEAR(out, c.out, 0.05) << c.what;
        EXPECT_GE(findLine(lis, " ** Program QV Stops ... ", at), 0) << c.what;
        // The user is told the volume and both sums in l/s (100 l/s is the
        // fan of the case, 0 the missing exhaust): on standard error and
        // beside the -1 of the status file.
        const std::string why = "The fan flows of volume " + std::to_string(c.zone) +
                                " do not balance: " + platform::fixedText(c.in * 0.47195 / 60, 2) +
                                " l/s flow in and " + platform::fixedText(c.out * 0.47195 / 60, 2) +
                                " l/s flow out";
        EXPECT_EQ(platform::fixedText(c.in * 0.47195 / 60, 2), "100.00") << c.what;
        EXPECT_NE(err.find(why), std::string::npos) << err;
        const zc::RunStatus st = f.status();
        EXPECT_EQ(st.flag, 1) << c.what;
        EXPECT_NE(st.message.find(why), std::string::npos) << st.message;
    }
}

TEST(ZqvInput, ZoneOptionsByFluid) {
    CaseFixture f;
    f.walls = {zqvtest::wallFromLayers(kWallLayers)};
    f.addBox(3, 3, 3, 1);
    f.addBox(3, 3, 3, 1, false, 0, 5);
    f.addBox(3, 3, 3, 1, false, 0, 10);
    f.zones[1].fluid = 2;  // water: no records
    f.zones[2].fluid = 3;  // rocks: fan records only
    f.elements[0].hasmi = 1;
    // Zone 1: furniture of 500 kg and no fans; zone 3 with its outdoor
    // capacity; the movable insulation set for all elements with E + T
    // above 1.
    f.options = {"      1.00", "    0.500000", "    500.00", "      0.00", "        0.",
                 "        0.", "        0.",   "      0.00", "      0.00"};
    f.tail = {"        0.", ".9 0.35 .2"};
    f.write();
    ASSERT_EQ(f.run(), 0);
    const auto lis = f.listing();
    EXPECT_GE(findLine(lis, "     Space 2 - is filled with water"), 0);
    EXPECT_GE(findLine(lis, "     Space 3 - is filled with rocks"), 0);
    EXPECT_GE(
        findLine(
            lis,
            "       VOLUME 1 HAS       500. KGS OF FURNITURE, WITH SURF/MASS=     0.500000 SQM/KG"),
        0);
    EXPECT_GE(findLine(lis,
                       "     The fan connecting the rockbed (space  3) and the outside (space  4) "
                       "has the capacity of    0. L/S"),
              0);
    EXPECT_EQ(findLine(lis, "The fan connecting the rockbed (space  3) and the outside (space  1)"),
              -1);
    EXPECT_GE(findLine(lis, "     There are   1 walls with moveable insulation"), 0);
    const int mi = findLine(lis, "     All moveable insulation/curtain is assigned values");
    ASSERT_GE(mi, 0);
    EXPECT_EQ(lis[static_cast<std::size_t>(mi + 1)],
              "       of emissivity= 0.900, transmission= 0.100");
    EXPECT_EQ(lis[static_cast<std::size_t>(mi + 2)],
              "       and thermal resistance=   0.35 (SQM DC)/WATT   ");
}

TEST(ZqvInput, FanModeOneGivesFiveHundredCfm) {
    InputRun r;
    r.f.walls = {zqvtest::wallFromLayers(kWallLayers)};
    r.f.addBox(3, 3, 3, 1);
    r.f.options = {"     -1.00", "      1.00"};
    r.f.writeScratch();
    r.start(r.f.dat4Lines());
    zqv::Qv& q = *r.q;
    r.indat1();
    zqv::INDAT2(r.run, *q.dat4, q.lis(), q.opt, q.loads, q.sched, q.zn, q.adv, q.walls, q.sf, q.el,
                q.winlib, q.winlibRead);
    zqv::BOKEEP(q.zn, q.walls, q.el, q.sf, q.net);
    zqv::INDATA(*q.dat4, q.gen, q.opt, q.sched, q.zn, q.el, q.adv, q.lis(), q.furn, q.fans, q.mi,
                q.winlib, q.sol);
    EXPECT_NEAR(r.q->fans.fancap[1], 500.0 * 60.0, 1e-9);  // 235.975 l/s in ft3/h
    EXPECT_TRUE(r.q->dat4->atEnd());                       // nothing more was read
}

TEST(ZqvInput, StopsWithTheirCodes) {
    struct Case {
        const char* what;
        std::function<void(CaseFixture&)> change;
        int code;
        const char* message;  // part of the status message
    };
    const Case cases[] = {
        {"climate file renamed away",
         [](CaseFixture& f) { fs::rename(f.project / f.climateName, f.project / "x.cli"); }, -602,
         "The climate file named in DAT4.DAT does not exist: "},
        // A name that is no file of records is never opened (a FIFO would
        // hang the program, /dev/zero fill its memory), and not called missing.
        {"climate file replaced by a folder",
         [](CaseFixture& f) {
             fs::remove(f.project / f.climateName);
             fs::create_directory(f.project / f.climateName);
         },
         -602, "The climate file named in DAT4.DAT is not a regular file: "},
        {"climate file replaced by a FIFO",
         [](CaseFixture& f) {
             fs::remove(f.project / f.climateName);
             ASSERT_EQ(::mkfifo((f.project / f.climateName).c_str(), 0600), 0);
         },
         -602, "The climate file named in DAT4.DAT is not a regular file: "},
        {"climate file that is a device",
         [](CaseFixture& f) {
             fs::remove(f.project / f.climateName);
             fs::create_symlink("/dev/zero", f.project / f.climateName);
         },
         -602, "The climate file named in DAT4.DAT is not a regular file: "},
        {"missing internal-load file",
         [](CaseFixture& f) {
             f.record10 = " 1\t 0\t 0\t 0\t";
             f.loadFileName = "loads.txt";
             f.write();
         },
         -605, "loads.txt"},
        {"an internal-load file that ends on day 2",
         [](CaseFixture& f) {
             f.record10 = " 1\t 0\t 0\t 0\t";
             f.loadFileName = "loads.txt";
             f.write();
             // The first day's block only.
             std::string loads;
             for (int h = 0; h < 24; ++h) loads += " 100";
             platform::writeLinesAtomic(f.caseDir / "loads.txt", {"1", loads},
                                        platform::Durability::remadeByRerun);
         },
         -605, "Internal loads of volume 1, day 2: the file ends (file loads.txt)"},
        {"an internal load that is no number",
         [](CaseFixture& f) {
             f.record10 = " 1\t 0\t 0\t 0\t";
             f.loadFileName = "loads.txt";
             f.write();
             platform::writeLinesAtomic(f.caseDir / "loads.txt", {"1", "100 x"},
                                        platform::Durability::remadeByRerun);
         },
         -605,
         "Internal loads of volume 1, day 1: record 2, item 2: \"x\" is not a number (file "
         "loads.txt)"},
        {"a zone beyond 27 surfaces",
         [](CaseFixture& f) {
             for (int i = 0; i < 22; ++i) f.elements.push_back(f.elements[0]);
             f.write();
         },
         -607, "the limit is 27"},
        {"an unreadable schedule row",
         [](CaseFixture& f) {
             f.heatingTo(20);
             f.schedule[5 + 6] = "7\t7\tx";
             f.write();
         },
         -607, "row 7"},
        {"a wall coefficient that is not a number",
         [](CaseFixture& f) {
             f.walls[0].wa3[0] = std::nanf("");
             f.write();
         },
         -607, "8.DAT record 6: item 1 is not a finite number"},
        {"a negative wall coefficient",
         [](CaseFixture& f) {
             f.walls[0].wa3[0] = -0.25f;
             f.write();
         },
         -607,
         "8.DAT damaged, wall type 1: inner node 1 has a weight below 0 or not a number; run Zcon "
         "again"},
        {"a wall whose weights do not keep a uniform temperature",
         [](CaseFixture& f) {
             f.walls[0].wb1[0] += 0.5f;
             f.write();
         },
         -607, "8.DAT damaged, wall type 1: the weights of inner node 1 sum to 1.5000, not 1"},
        {"a heat balance that runs away",
         [](CaseFixture& f) {
             f.iskyx = 0;
             f.setSchedule(1, [](int, int h, int v) { return v == 5 && h == 3 ? 1e300 : 0.0; });
             f.write();
         },
         -606,
         "Volume 1 has a temperature that is not a number in hour 3 of 2009-1-1: the heat balance "
         "diverged"},
        {"a terrain class beyond 4",
         [](CaseFixture& f) {
             f.terrain = 5;
             f.write();
         },
         -607, "terrain class 5"},
    };
    // Each cause also under a case path longer than the status file's 100
    // columns: the status keeps the head of the message, and standard error
    // the whole of it on a line that starts with that head, which the front
    // end shows.
    const std::string deep = std::string(60, 'p') + "/" + std::string(60, 'q');
    for (const auto& c : cases)
        for (const std::string& folders : {std::string(), deep}) {
            CaseFixture f(folders);
            oneBox(f);
            f.write();
            c.change(f);
            const std::vector<std::string> earlier{"the listing of an earlier run"};
            platform::writeLinesAtomic(f.caseDir / "Zqv.lis", earlier,
                                       platform::Durability::remadeByRerun);
            testing::internal::CaptureStderr();
            EXPECT_NE(f.run(), 0) << c.what;
            const std::string err =
                "\n" + testing::internal::GetCapturedStderr();  // every line after a "\n"
            const zc::RunStatus st = f.status();
            EXPECT_EQ(st.code, c.code) << c.what;
            std::string head = st.message;
            head.erase(0, head.find_first_not_of(' '));
            EXPECT_NE(err.find("\n " + head), std::string::npos) << c.what << ": " << head << "\n"
                                                                 << err;
            const std::size_t line = err.find("\n " + head);
            const std::string whole =
                line == std::string::npos
                    ? std::string()
                    : err.substr(line + 2, err.find('\n', line + 1) - line - 2);
            EXPECT_NE(whole.find(c.message), std::string::npos) << c.what << ": " << whole;
            if (folders.empty()) {
                EXPECT_NE(st.message.find(c.message), std::string::npos)
                    << c.what << ": " << st.message;
            }
            // Without a climate file the program lists nothing, and an earlier
            // listing of the case keeps what it holds; the others list the stop.
            if (c.code == -602)
                EXPECT_EQ(f.listing(), earlier);
            else
                EXPECT_NE(f.listing(), earlier) << c.what;
        }
}

TEST(ZqvInput, FurnitureInAZoneWithoutVolumeStops) {
    CaseFixture f;
    oneBox(f);
    f.zones[0].volume = 0;
    f.options = {"      1.00", "    0.500000", "    500.00", "      0.00", "        0."};
    f.write();
    EXPECT_NE(f.run(), 0);
    EXPECT_EQ(f.status().code, -1);
    const auto lis = f.listing();
    const int at = findLine(lis, "                    ----- STOP 601 -----");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lis[static_cast<std::size_t>(at + 2)],
              "  THE VOLUME OF FURNITURE IN SPACE 1 IS GREATER THAN THE");
    EXPECT_EQ(lis[static_cast<std::size_t>(at + 3)], "  VOLUME OF THAT SPACE");
}

}  // namespace
