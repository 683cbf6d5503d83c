// The comfort program on hand-made cases: comfort sections laid out as the
// chain programs write them, Surf_tmp.TXT as the thermal program writes it.
#include "calc/chain/comfort/comfort.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "calc/common/comfort/comfort_data.h"
#include "calc/common/comfort/komfort_create.h"
#include "calc/common/comfort/surf_tmp.h"
#include "calc/common/comfort/tests/comfort_geometry.h"
#include "calc/common/comfort/zqv_section.h"
#include "calc/common/comfort/zrad_section.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/testing/killed_writer.h"
#include "calc/common/core/tests/test_dir.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

void add(Lines& out, const Lines& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// One surface of the comfort zone: element and surface number, kind, the
// zone on the other side, emissivity, absorptance and corners.
struct Surf {
    int element, surface, kind, other;
    double emm, abs;
    std::vector<std::array<double, 3>> corners;
};

using comfort_test::rectCorners;

// A 4 x 5 x 3 m room: floor, ceiling, wall x = 0, wall x = 4 with a hole
// (ten corners) and its window, walls y = 0 and y = 5.
std::vector<Surf> roomSurfaces() {
    auto wall = rectCorners({4, 0, 0}, {4, 5, 3});
    const auto hole = rectCorners({4, 1.5, 1.0}, {4, 3.5, 2.2});
    wall.push_back(wall[0]);
    wall.insert(wall.end(), hole.begin(), hole.end());
    wall.push_back(hole[0]);
    return {
        {1, 2, 1, -1, 0.90, 0.60, rectCorners({0, 0, 0}, {4, 5, 0})},
        {2, 4, 1, 2, 0.90, 0.30, rectCorners({0, 0, 3}, {4, 5, 3})},
        {3, 6, 1, 0, 0.90, 0.50, rectCorners({0, 0, 0}, {0, 5, 3})},
        {4, 8, 1, 0, 0.90, 0.50, wall},
        {5, 10, 6, 0, 0.84, 0.10, hole},
        {6, 12, 1, 0, 0.90, 0.50, rectCorners({0, 0, 0}, {4, 0, 3})},
        {7, 14, 1, 0, 0.90, 0.50, rectCorners({0, 5, 0}, {4, 5, 3})},
    };
}

// The sun of hour H of month part PART (cosine of the zenith angle,
// southward, eastward component), up from 8 to 16 h.
std::array<double, 3> sunOf(int part, int h) {
    if (h < 8 || h > 16) return {0, 0, 0};
    const double z = 0.05 * (h - 7) + 0.01 * part;
    return {z, 0.5 - 0.01 * h, -0.3 + 0.05 * (h - 8)};
}
double transOf(int part, int h) {
    return 0.4 + 0.01 * h + 0.001 * part;
}
// ZQV2: direct normal irradiance and the short-wave power of surface I (W).
double dirnOf(int day, int h) {
    return 10.0 * h + day;
}
double powerOf(int i, int day, int h) {
    return 100.0 * i + h + 0.5 * day;
}
// Surf_tmp.TXT: temperature of surface I and the air.
double surfTempOf(int i, int h) {
    return 18.0 + i + 0.1 * h;
}
double airOf(int h) {
    return 20.0 + 0.1 * h;
}

// The case: comfort zone 1, the period 28 January to 3 February 2001.
struct Fixture {
    std::vector<Surf> surfaces = roomSurfaces();
    int zone = 1;
    // Month parts of the period: part 4 of January (22-31), part 1 of February (1-7).
    std::vector<std::array<int, 3>> parts{{1, 4, 22}, {2, 1, 32}};  // month, part, day of year
    // Days of the period: day of month, month, the part's index in PARTS.
    std::vector<std::array<int, 3>> days{{28, 1, 0}, {29, 1, 0}, {30, 1, 0}, {31, 1, 0},
                                         {1, 2, 1},  {2, 2, 1},  {3, 2, 1}};

    Lines dat4(bool comfort) const {
        return {" 2 0 0 0.0 2", "C:/climate/file.txt", "Title",          " 0",
                "      1.00",   "      0.00",          " 0.1 25 -1 0.2", "     1 -1",
                "     100000",  comfort ? "1" : "0",   " 0 0 0 0"};
    }

    Lines znod() const {
        Lines out{"C***ZNOD-S", " " + std::to_string(zone)};
        for (std::size_t k = 0; k < surfaces.size(); ++k) {
            const auto& s = surfaces[k];
            out.push_back(" " + std::to_string(k + 1) + " " + std::to_string(s.surface) + " " +
                          std::to_string((s.surface - 1) / 2 + 1) + " " + std::to_string(zone) +
                          " " + std::to_string(s.corners.size()));
            std::vector<zc::FValue> xyz;
            for (const auto& c : s.corners)
                for (double v : c) xyz.emplace_back(v);
            add(out, zc::formatRecords("(9F7.2)", xyz));
        }
        out.push_back("C***ZNOD-E");
        return out;
    }
    Lines zkf() const {
        Lines out{"C***ZKF-S", " " + std::to_string(zone), " " + std::to_string(surfaces.size())};
        for (std::size_t k = 0; k < surfaces.size(); ++k)
            add(out, zc::fmt("(3I10,F10.2)", static_cast<int>(k + 1), surfaces[k].surface,
                             (surfaces[k].surface + 1) / 2, 5.0));
        out.push_back("C***ZKF-E");
        return out;
    }
    Lines zrad() const {
        const double dates[6] = {2001, 1, 28, 2001, 2, 3};
        Lines out = zc::zradSectionHead(zone, 0.0, dates);
        for (const auto& [month, part, doy] : parts) {
            out.push_back(zc::zradPartRecord(month, doy));
            for (int h = 1; h <= 24; ++h) {
                const auto s = sunOf(part, h);
                out.push_back(zc::zradHourRecord(h, s[0], s[1], s[2]));
                if (s[0] <= 0.0) continue;
                for (const auto& sf : surfaces)
                    if (sf.kind == 6)
                        out.push_back(zc::zradFaceRecord(h, sf.kind, sf.surface, 0.5, 1.047,
                                                         transOf(part, h)));
            }
        }
        out.push_back(zc::zradSectionEnd());
        return out;
    }
    Lines zqv1() const {
        Lines out = zc::zqv1SectionHead(zone);
        for (std::size_t k = 0; k < surfaces.size(); ++k) {
            const auto& s = surfaces[k];
            out.push_back(zc::zqv1SurfaceRecord({static_cast<int>(k + 1), s.element, s.surface,
                                                 s.kind, zone, s.other, s.emm, s.abs}));
        }
        out.push_back("C***ZQV1-E");
        return out;
    }
    Lines zqv2() const {
        Lines out{"C***ZQV2-S"};
        for (std::size_t d = 0; d < days.size(); ++d)
            for (int h = 1; h <= 24; ++h) {
                zc::Zqv2Hour rec{h, zone, dirnOf(static_cast<int>(d), h), {}};
                for (std::size_t i = 0; i < surfaces.size(); ++i)
                    rec.power.push_back(powerOf(static_cast<int>(i + 1), static_cast<int>(d), h));
                out.push_back(zc::zqv2HourRecord(rec));
            }
        out.push_back("C***ZQV2-E");
        return out;
    }
    // Surf_tmp.TXT with the comfort zone selected, or with OTHERZONE (a zone
    // of three surfaces) selected too; the element ids only for one zone,
    // and only with IDS (the thermal program found DAT1.DAT).
    Lines surfTmp(int otherZone = 0, bool ids = true) const {
        zc::SurfTmpHead head;
        head.zones = {{zone, static_cast<int>(surfaces.size())}};
        if (otherZone > 0)
            head.zones.insert(head.zones.begin() + (otherZone < zone ? 0 : 1), {otherZone, 3});
        else if (ids)
            head.idLine = zc::surfTmpIdLine({"Floor", "Roof", "West", "East", "East-hole", "South",
                                             "North", "Temp", "Op_Temp", "Outd_Temp"},
                                            '\t');
        Lines out = zc::surfTmpHead(head, '\t');
        for (const auto& [mday, month, part] : days)
            for (int h = 1; h <= 24; ++h)
                for (const auto& z : head.zones) {
                    zc::SurfTmpRow row{2001, month,    mday,           h,   z.zone, 1,
                                       {},   airOf(h), airOf(h) - 0.5, -2.0};
                    for (int i = 0; i < z.surfaces; ++i)
                        row.surfaces.push_back(z.zone == zone ? surfTempOf(i + 1, h) : 5.0);
                    out.push_back(zc::surfTmpRow(row, '\t'));
                }
        return out;
    }
};

class ComfortProgram : public TempDirTest {
  protected:
    void write(const Fixture& f, bool comfort = true) {
        platform::writeLinesAtomic(dir_ / "DAT4.DAT", f.dat4(comfort),
                                   platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(dir_ / "DAT1.DAT",
                                   {"Comfort test house, two zones, south windows", "   2   9"},
                                   platform::Durability::remadeByRerun);
        Lines base;
        for (const Lines& s : {f.znod(), f.zkf(), f.zrad(), f.zqv1(), f.zqv2()}) add(base, s);
        platform::writeLinesAtomic(dir_ / "Kmfrtbas.DAT", base,
                                   platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(dir_ / "Surf_tmp.TXT", f.surfTmp(),
                                   platform::Durability::remadeByRerun);
    }
    // The fixture's case with its comfort base file and surface table as
    // DAMAGE leaves them.
    void writeDamaged(const std::function<void(Lines& base, Lines& temps)>& damage) {
        Fixture f;
        write(f);
        Lines base;
        for (const Lines& s : {f.znod(), f.zkf(), f.zrad(), f.zqv1(), f.zqv2()}) add(base, s);
        Lines temps = f.surfTmp();
        damage(base, temps);
        platform::writeLinesAtomic(dir_ / "Kmfrtbas.DAT", base,
                                   platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(dir_ / "Surf_tmp.TXT", temps,
                                   platform::Durability::remadeByRerun);
    }
    int run() {
        std::ostringstream err;
        const int rc = comfortprog::run(dir_.string() + "/", err);
        err_ = err.str();
        return rc;
    }
    bool exists(const char* name) const { return fs::exists(dir_ / name); }
    std::string err_;
};

// The sections of the comfort base file are found by their markers, in
// whatever order the file holds them: the hours of ZQV2 read as they are
// read after the sections before them.
TEST_F(ComfortProgram, TheSectionsMayStandInAnyOrder) {
    Fixture f;
    write(f);
    ASSERT_EQ(run(), 0) << err_;
    const std::string ggg = platform::readBytes(dir_ / "Comfort.GGG");
    const std::string ddd = platform::readBytes(dir_ / "Comfort.DDD");
    for (const auto& order :
         {std::vector<Lines>{f.zqv2(), f.znod(), f.zkf(), f.zrad(), f.zqv1()},
          std::vector<Lines>{f.znod(), f.zkf(), f.zqv2(), f.zrad(), f.zqv1()},
          std::vector<Lines>{f.zqv1(), f.zrad(), f.zkf(), f.znod(), f.zqv2()}}) {
        Lines base;
        for (const Lines& s : order) add(base, s);
        platform::writeLinesAtomic(dir_ / "Kmfrtbas.DAT", base,
                                   platform::Durability::remadeByRerun);
        ASSERT_EQ(run(), 0) << err_;
        EXPECT_EQ(platform::readBytes(dir_ / "Comfort.GGG"), ggg);
        EXPECT_EQ(platform::readBytes(dir_ / "Comfort.DDD"), ddd);
    }
}

TEST_F(ComfortProgram, WritesTheRoomAndOneRecordPerHour) {
    Fixture f;
    write(f);
    ASSERT_EQ(run(), 0) << err_;
    EXPECT_EQ(err_, "");
    EXPECT_FALSE(exists("Comfort.GGG.new"));
    EXPECT_FALSE(exists("Comfort.DDD.new"));
    const Lines ggg = platform::readLines(dir_ / "Comfort.GGG");
    // Title (80 characters of DAT1.DAT's first line), zone, rotation, NS.
    ASSERT_GE(ggg.size(), 2u);
    EXPECT_EQ(ggg[0], zc::textField("Comfort test house, two zones, south windows", 80));
    EXPECT_EQ(ggg[1], "         1      0.00         7");
    // Surface records from ZQV1 (other side, type, absorptance, emissivity)
    // and ZNOD (corners): the floor, then the wall with its hole.
    EXPECT_EQ(ggg[2], "        -1         1      0.60      0.90         4");
    EXPECT_EQ(ggg[3], "   0.00   0.00   0.00   4.00   0.00   0.00   4.00   5.00   0.00");
    EXPECT_EQ(ggg[4], "   0.00   5.00   0.00");
    const auto wallAt =
        std::find(ggg.begin(), ggg.end(), "         0         1      0.50      0.90        10");
    ASSERT_NE(wallAt, ggg.end());
    EXPECT_EQ(
        *(wallAt + 5),
        "         0         6      0.10      0.84         4");  // the window after 4 corner lines
    // After the 7 surfaces (each its record and its corner lines): the days, then 7 x 24 hours.
    const std::size_t head = 2 + 6 * 3 + (1 + 4);  // the ten-corner wall takes four corner lines
    ASSERT_EQ(ggg.size(), head + 1 + 7 * 24);
    EXPECT_EQ(ggg[head], " 7");
    for (std::size_t k = head + 1; k < ggg.size(); ++k)
        ASSERT_EQ(ggg[k].size(), 50u + 26u * 7u) << k;

    // 28 January, 12 h: January part 4; 1 February, 12 h: February part 1.
    struct Hour {
        std::size_t record;  // 0-based hour of the period
        int month, mday, h, day, part;
    } hours[] = {{11, 1, 28, 12, 0, 4},
                 {4 * 24 + 11, 2, 1, 12, 4, 1},
                 {6 * 24 + 23, 2, 3, 24, 6, 1},
                 {0, 1, 28, 1, 0, 4}};
    for (const auto& hr : hours) {
        zc::ComfortHourRecord want;
        want.month = hr.month;
        want.day = hr.mday;
        want.hour = hr.h;
        want.airTemp = airOf(hr.h);
        want.directRad = dirnOf(hr.day, hr.h);
        const auto s = sunOf(hr.part, hr.h);
        want.sun = {s[1], s[2], s[0]};  // southward, eastward, vertical
        for (int i = 1; i <= 7; ++i)
            want.surfaces.push_back({powerOf(i, hr.day, hr.h), surfTempOf(i, hr.h),
                                     i == 5 && s[0] > 0 ? transOf(hr.part, hr.h) : 0.0});
        EXPECT_EQ(ggg[head + 1 + hr.record], zc::comfortHourText(want)) << hr.record;
    }

    // Comfort.DDD: one record of 46 + 24 x 7 bytes per hour, the power per area.
    EXPECT_EQ(fs::file_size(dir_ / "Comfort.DDD"), 7u * 24u * (46u + 24u * 7u));
    zc::ComfortHourReader ddd(dir_ / "Comfort.DDD", 7);
    EXPECT_TRUE(ddd.holdsDays(7));
    const auto first = ddd.read(1);
    EXPECT_EQ(first.month, 1);
    EXPECT_EQ(first.day, 28);
    EXPECT_EQ(first.hour, 1);
    const auto noon = ddd.read(12);
    EXPECT_EQ(noon.hour, 12);
    EXPECT_NEAR(noon.airTemp, airOf(12), 1e-9);
    EXPECT_NEAR(noon.directRad, dirnOf(0, 12), 1e-9);
    EXPECT_NEAR(noon.sun[2], sunOf(4, 12)[0], 1e-9);
    // Floor 4 x 5 m; the wall 5 x 3 m less the 2 x 1.2 m window; the window.
    EXPECT_NEAR(noon.surfaces[0].swRad, powerOf(1, 0, 12) / 20.0, 1e-9);
    EXPECT_NEAR(noon.surfaces[3].swRad, powerOf(4, 0, 12) / (15.0 - 2.4), 1e-9);
    EXPECT_NEAR(noon.surfaces[4].swRad, powerOf(5, 0, 12) / 2.4, 1e-9);
    EXPECT_NEAR(noon.surfaces[4].directFactor, transOf(4, 12), 1e-9);
    EXPECT_NEAR(noon.surfaces[4].temperature, surfTempOf(5, 12), 1e-9);
    EXPECT_EQ(ddd.read(1 + 24 * 6 + 23).day, 3);
}

// A run that was ended while it wrote left the temporaries of both files;
// the next run removes them (whether it writes the files or not) and
// leaves the thermal program's temporary of Surf_tmp.TXT where it is.
TEST_F(ComfortProgram, RemovesWhatAnEndedRunLeftOfItsFilesAndNoOtherProgramsFiles) {
    for (const bool comfortZone : {true, false}) {
        write(Fixture{}, comfortZone);
        for (const char* file : {"Comfort.GGG", "Comfort.DDD", "Surf_tmp.TXT"})
            zc::testing::killedWriter(dir_ / file);
        EXPECT_EQ(run(), comfortZone ? 0 : 1) << err_;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir_))
            if (platform::isTemporaryName(e.path().filename().string()))
                left.push_back(e.path().filename().string());
        ASSERT_EQ(left.size(), 1u) << comfortZone;
        EXPECT_EQ(left[0].rfind(".Surf_tmp.TXT.tmp", 0), 0u) << left[0];
        fs::remove(dir_ / left[0]);
    }
}

TEST_F(ComfortProgram, NoFileAtAllWhenNothingCanBeWritten) {
    struct Case {
        const char* what;
        bool comfortZone;
        const char* removeFile;
        std::string message;  // the reason on standard error
    } cases[] = {
        {"no comfort zone", false, nullptr, "(1): no comfort zone is marked in"},
        {"no Surf_tmp.TXT", true, "Surf_tmp.TXT",
         "(1): " + (dir_ / "Surf_tmp.TXT").string() + " is missing"},
        {"no Kmfrtbas.DAT", true, "Kmfrtbas.DAT",
         "(1): " + (dir_ / "Kmfrtbas.DAT").string() + " is missing"},
        {"no DAT4.DAT", true, "DAT4.DAT", "DAT4.DAT is missing"},
    };
    for (const auto& c : cases) {
        write(Fixture{}, c.comfortZone);
        platform::writeLinesAtomic(
            dir_ / "comfort.ggg", {"old"},
            platform::Durability::remadeByRerun);  // an earlier run's files, in another case
        platform::writeLinesAtomic(dir_ / "Comfort.DDD", {"old"},
                                   platform::Durability::remadeByRerun);
        if (c.removeFile) fs::remove(dir_ / c.removeFile);
        EXPECT_EQ(run(), 1) << c.what;
        EXPECT_FALSE(exists("comfort.ggg")) << c.what;
        EXPECT_FALSE(exists("Comfort.DDD")) << c.what;
        EXPECT_FALSE(exists("Comfort.GGG.new")) << c.what;
        EXPECT_NE(err_.find(c.message), std::string::npos) << c.what << ": " << err_;
    }
}

TEST_F(ComfortProgram, InconsistentSectionsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Lines& base, Lines& temps)> damage;
        std::string message;
    } cases[] = {
        {"ZQV1 record out of sequence",
         [](Lines& b, Lines&) {
             auto at = std::find(b.begin(), b.end(), "C***ZQV1-S") + 2;
             std::iter_swap(at, at + 1);
         },
         "(2): a record of the ZQV1 section of Kmfrtbas.DAT is out of sequence"},
        {"ZKF record out of sequence",
         [](Lines& b, Lines&) {
             auto at = std::find(b.begin(), b.end(), "C***ZKF-S") - b.begin();
             b[static_cast<std::size_t>(at) + 3].replace(9, 1, "9");
         },
         "(3): a record of the ZKF section of Kmfrtbas.DAT is out of sequence"},
        {"ZQV2 hour missing",
         [](Lines& b, Lines&) { b.erase(std::find(b.begin(), b.end(), "C***ZQV2-S") + 5); },
         "(4): a record of the ZQV2 section of Kmfrtbas.DAT is for the wrong hour"},
        {"Surf_tmp.TXT hour missing", [](Lines&, Lines& t) { t.erase(t.begin() + 25 + 30); },
         "(5): the comfort zone's record of Surf_tmp.TXT is for the wrong hour"},
        {"ZQV2 ends early",
         [](Lines& b, Lines&) {
             auto end = std::find(b.begin(), b.end(), "C***ZQV2-E");
             b.erase(end - 24, end);
         },
         "Kmfrtbas.DAT"},
        {"ZRAD hour out of order",
         [](Lines& b, Lines&) {
             auto at = std::find(b.begin(), b.end(), "C***ZRAD-S") + 11;  // the first part's hour 2
             at->replace(0, 4, "   3");
         },
         "hour 3 where hour 2 is due"},
        {"ZRAD section ends early",
         [](Lines& b, Lines&) {
             auto end = std::find(b.begin(), b.end(), "C***ZRAD-E");
             b.erase(end - 30, end);
         },
         "the ZRAD section ends before"},
        {"ZNOD marker missing", [](Lines& b, Lines&) { b[0] = "C***ZNOD"; },
         "C***ZNOD-S is missing"},
        {"transmittance for a surface of another zone",
         [](Lines& b, Lines&) {
             for (auto l = std::find(b.begin(), b.end(), "C***ZRAD-S"); l != b.end(); ++l)
                 if (l->size() > 14 && l->substr(4, 2) == " 1") {
                     l->replace(10, 4, "  99");
                     break;
                 }
         },
         "surface 99 is not a surface of the comfort zone"},
        {"Surf_tmp.TXT without the comfort zone", [](Lines&, Lines& t) { t[23] = "002\t007"; },
         "the comfort zone 1 is not among its zones"},
        {"Surf_tmp.TXT with another number of the zone's surfaces",
         [](Lines&, Lines& t) { t[23] = "001\t006"; },
         "zone 1 has 6 surfaces, the comfort sections 7"},
        {"a count of values that is not the zone's",
         [](Lines& b, Lines&) {
             auto at = std::find(b.begin(), b.end(), "C***ZQV2-S") + 1;
             at->replace(16, 3, "  6");
         },
         "6 surface values, the comfort zone has 7"},
    };
    for (const auto& c : cases) {
        writeDamaged(c.damage);
        EXPECT_EQ(run(), 1) << c.what;
        EXPECT_FALSE(exists("Comfort.GGG")) << c.what;
        EXPECT_FALSE(exists("Comfort.DDD")) << c.what;
        EXPECT_NE(err_.find(c.message), std::string::npos) << c.what << ": " << err_;
    }
}

// The reader's one error names the kind of fault, the file and the record;
// each damage says which record (0-based in its file) it makes the faulty one.
TEST_F(ComfortProgram, TheErrorNamesItsCodeFileAndRecord) {
    struct Case {
        const char* what;
        std::function<std::size_t(Lines& base, Lines& temps)> damage;
        int code;
        const char* file;
    } cases[] = {
        {"ZQV2 hour missing",
         [](Lines& b, Lines&) {
             const auto at = b.erase(std::find(b.begin(), b.end(), "C***ZQV2-S") + 5);
             return static_cast<std::size_t>(at - b.begin());  // the record read in its place
         },
         zc::kKomfortZqv2Hour, "Kmfrtbas.DAT"},
        {"Surf_tmp.TXT hour missing",
         [](Lines&, Lines& t) {
             t.erase(t.begin() + 25 + 30);
             return std::size_t{25 + 30};
         },
         zc::kKomfortSurfTmpHour, "Surf_tmp.TXT"},
        {"transmittance for a surface of another zone",
         [](Lines& b, Lines&) {
             for (auto l = std::find(b.begin(), b.end(), "C***ZRAD-S"); l != b.end(); ++l)
                 if (l->size() > 14 && l->substr(4, 2) == " 1") {
                     l->replace(10, 4, "  99");
                     return static_cast<std::size_t>(l - b.begin());
                 }
             return std::size_t{0};
         },
         zc::kKomfortBadInput, "Kmfrtbas.DAT"},
        {"text for the count of surfaces",
         [](Lines& b, Lines&) {
             const auto at = std::find(b.begin(), b.end(), "C***ZKF-S") + 2;
             *at = " x";
             return static_cast<std::size_t>(at - b.begin());
         },
         zc::kKomfortBadInput, "Kmfrtbas.DAT"},
    };
    for (const auto& c : cases) {
        std::size_t faulty = 0;
        writeDamaged([&](Lines& base, Lines& temps) { faulty = c.damage(base, temps); });
        zc::ChainRun chain;
        chain.program = "Comfort";
        chain.caseDir = dir_.string() + "/";
        try {
            zc::XJ_KOMFORT_CREATE(chain);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const zc::KomfortInputError& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
            EXPECT_EQ(e.file(), (dir_ / c.file).string()) << c.what;
            EXPECT_EQ(e.record(), static_cast<int>(faulty) + 1) << c.what << ": " << e.what();
        }
    }
}

TEST_F(ComfortProgram, TheSurfaceTableIsReadWithOrWithoutItsIdLine) {
    // The thermal program leaves the element-id line out when it cannot
    // read DAT1.DAT, and when two zones are selected; then the rows of the
    // other zone, shorter than the comfort zone's, come between.
    Fixture f;
    write(f);
    ASSERT_EQ(run(), 0) << err_;
    const Lines withIds = platform::readLines(dir_ / "Comfort.GGG");
    struct Case {
        const char* what;
        Lines table;
    } cases[] = {
        {"one zone without ids", f.surfTmp(0, false)},
        {"a second zone", f.surfTmp(3)},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.table[21].substr(0, 1), " ") << c.what;  // the zone count follows the comments
        platform::writeLinesAtomic(dir_ / "Surf_tmp.TXT", c.table,
                                   platform::Durability::remadeByRerun);
        ASSERT_EQ(run(), 0) << c.what << ": " << err_;
        EXPECT_EQ(platform::readLines(dir_ / "Comfort.GGG"), withIds) << c.what;
    }
}

TEST(ComfortAreas, OneOpeningRuleWithTheMaps) {
    auto rect = [](int kind, std::array<double, 3> lo, std::array<double, 3> hi,
                   int extraCorners = 0) {
        zc::ComfortSurfaceData s;
        s.kind = kind;
        s.corners = rectCorners(lo, hi);
        for (int k = 0; k < extraCorners; ++k) s.corners.push_back(s.corners[0]);
        s.ncorner = static_cast<int>(s.corners.size());
        return s;
    };
    using S = std::vector<zc::ComfortSurfaceData>;
    struct Case {
        const char* what;
        S surfaces;
        std::vector<double> areas;
    } cases[] = {
        {"planes x, y and z constant",
         {rect(1, {2, 0, 0}, {2, 5, 3}), rect(1, {0, 1, 0}, {4, 1, 3}),
          rect(1, {0, 0, 3}, {4, 5, 3})},
         {15, 12, 20}},
        {"negative coordinates", {rect(1, {-4, -5, 0}, {-1, -1, 0})}, {12}},
        {"wall with a window",
         {rect(1, {4, 0, 0}, {4, 5, 3}, 6), rect(6, {4, 1, 1}, {4, 3, 2})},
         {13, 2}},
        {"partition with a door",
         {rect(1, {4, 0, 0}, {4, 5, 3}, 6), rect(1, {4, 1, 0}, {4, 2, 2})},
         {13, 2}},
        {"five corners hold no opening",
         {rect(1, {4, 0, 0}, {4, 5, 3}, 1), rect(6, {4, 1, 1}, {4, 3, 2})},
         {15, 2}},
        {"a window first reduces nothing",
         {rect(6, {4, 1, 1}, {4, 3, 2}), rect(1, {4, 0, 0}, {4, 5, 3})},
         {2, 15}},
        {"a window of ten corners holds none",
         {rect(6, {4, 0, 0}, {4, 5, 3}, 6), rect(6, {4, 1, 1}, {4, 3, 2})},
         {15, 2}},
        {"a window as big as its wall",
         {rect(1, {4, 0, 0}, {4, 5, 3}, 6), rect(6, {4, 0, 0}, {4, 5, 3})},
         {0, 15}},
    };
    for (const auto& c : cases) {
        const auto a = zc::komfortSurfaceAreas(c.surfaces);
        ASSERT_EQ(a.size(), c.areas.size()) << c.what;
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], c.areas[i], 1e-12) << c.what << " " << i;
    }
}

TEST_F(ComfortProgram, ASurfaceWithoutAreaGetsNoPowerPerArea) {
    // The window fills its whole wall: the wall's net area is 0.
    Fixture f;
    auto& wall = f.surfaces[3].corners;
    auto& window = f.surfaces[4].corners;
    window = rectCorners({4, 0, 0}, {4, 5, 3});
    wall = rectCorners({4, 0, 0}, {4, 5, 3});
    wall.push_back(wall[0]);
    wall.insert(wall.end(), window.begin(), window.end());
    wall.push_back(window[0]);
    write(f);
    ASSERT_EQ(run(), 0) << err_;
    zc::ComfortHourReader ddd(dir_ / "Comfort.DDD", 7);
    const auto r = ddd.read(12);
    EXPECT_EQ(r.surfaces[3].swRad, 0.0);
    EXPECT_NEAR(r.surfaces[4].swRad, powerOf(5, 0, 12) / 15.0, 1e-9);
}

TEST_F(ComfortProgram, TheInstalledProgram) {
    const std::string exe = COMFORT_EXE;
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " 2>/dev/null").c_str())), 2);
    Fixture f;
    write(f);
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " '" + dir_.string() + "/'").c_str())), 0);
    EXPECT_TRUE(exists("Comfort.GGG"));
    EXPECT_TRUE(exists("Comfort.DDD"));
    EXPECT_FALSE(exists("ECM.Dat"));  // it keeps out of the run-status protocol
    // A file-size limit (as a full disk) stops it with the file and the
    // reason; it is not ended by the limit's signal, and leaves no file.
    const fs::path said = dir_.parent_path() / (dir_.filename().string() + "-stderr.txt");
    const int limited = std::system(
        ("ulimit -f 1; " + exe + " '" + dir_.string() + "/' 2>'" + said.string() + "'").c_str());
    ASSERT_TRUE(WIFEXITED(limited));
    EXPECT_EQ(WEXITSTATUS(limited), 1);
    EXPECT_NE(platform::readBytes(said).find(": File too large"), std::string::npos)
        << platform::readBytes(said);
    fs::remove(said);
    EXPECT_FALSE(exists("Comfort.GGG"));
    EXPECT_FALSE(exists("Comfort.DDD"));
    fs::remove(dir_ / "Surf_tmp.TXT");
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " '" + dir_.string() + "/' 2>/dev/null").c_str())), 1);
    EXPECT_FALSE(exists("Comfort.GGG"));
}

}  // namespace
