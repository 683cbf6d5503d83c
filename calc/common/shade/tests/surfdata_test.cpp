/*
 * Checks how a DAT1.DAT case file becomes the face tables of the shade model, and how bad or
 * oversized input stops the reading. Each test writes its case into a temporary CaseDir, adds a
 * kivaret.lib when shading devices are needed, and passes the path with a Reader's sources to
 * READ_SURFDATA or XQV_SHADE_INIT. The results are then compared with hand-worked geometry and
 * optical values, or the thrown error and the reported lines with the expected text. Files have to
 * be written before the read, and a Reader has to outlive the reading because the sources point
 * back into it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/chain/znod/tests/case_fixture.h"
#include "calc/common/core/frame.h"
#include "calc/common/shade/shade.h"
#include "calc/common/window/winlib.h"

namespace zc::shade {
namespace {

using znodtest::boxCase;
using znodtest::CaseDir;
using znodtest::CaseSpec;
using znodtest::ElementSpec;

// Loads the window library that the glazed faces take their diffuse values from. The path starts
// at ZOMAR_SOURCE_DIR, so the tests do not depend on the directory they are run from.
window::WinLib smallLibrary() {
    window::WinLib lib;
    lib.model = window::chainModel();
    window::XQVWDW(
        lib, std::string(ZOMAR_SOURCE_DIR) + "/calc/common/window/tests/fixtures/small_Wndw.Lib");
    return lib;
}

// Owns what a SurfaceSources only points to: the window library and the list of reported lines.
// Make a new one for each read whose report is checked, since lines are appended and not cleared
// between reads.
struct Reader {
    window::WinLib lib = smallLibrary();
    std::vector<std::string> report;
    // The result holds a pointer to lib and a callback that captures this, so it must not be used
    // after the Reader is gone, nor after the Reader is moved. The code -607 set here is the one
    // the capacity tests expect back in CalcError.
    SurfaceSources sources(bool mode = false, DeviceLibrary* devices = nullptr) {
        SurfaceSources s;
        s.shadingProduct = mode;
        s.winlib = &lib;
        s.devices = devices;
        s.limitCode = -607;
        s.report = [this](const std::string& l) { report.push_back(l); };
        return s;
    }
};

// The tolerance is needed because directions come from angles in degrees through a rounded pi: a
// cosine that should be 0 comes out near 1e-8, and still stays well under 1e-6 when multiplied by
// a few metres.
void expectVec(const Vec3& v, double x, double y, double z, const std::string& what) {
    EXPECT_NEAR(v.x, x, 1e-6) << what;
    EXPECT_NEAR(v.y, y, 1e-6) << what;
    EXPECT_NEAR(v.z, z, 1e-6) << what;
}

// Elements give two faces each, front then back, and a hole adds its own pair directly after its
// wall: 6 x 2 + 2 = 14. The names and links count faces from 1 while the vector counts from 0, so
// faces[2] is face 3, the outer face of the window.
TEST(SurfaceData, BoxCaseFacesAndTheirValues) {
    CaseDir dir;
    dir.write("DAT1.DAT", boxCase().dat1());
    Reader r;
    const SurfaceData d = READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources());
    ASSERT_EQ(d.faces.size(), 14u);  // six elements and the east wall's hole
    EXPECT_EQ(d.title, "Box case  ");
    const Face& east = d.faces[0];
    EXPECT_EQ(east.name, "EAST f         1");
    EXPECT_EQ(d.faces[1].name, "EAST b         2");
    EXPECT_EQ(d.faces[2].name, "EAST fh        3");
    EXPECT_EQ(d.faces[3].name, "EAST bh        4");
    // 3 x 2.5 m less the 1.0 x 1.2 m window.
    EXPECT_NEAR(east.area, 6.3, 1e-9);
    EXPECT_NEAR(d.faces[1].area, 6.3, 1e-9);
    EXPECT_NEAR(d.faces[2].area, 1.2, 1e-9);
    // A hole's face links to the wall face on the same side: face 3 to face 1 and face 4 to face
    // 2. The link is a face number counted from 1, which leaves 0 free to mean that the face is no
    // hole.
    EXPECT_EQ(d.faces[2].holeLink, 1);
    EXPECT_EQ(d.faces[3].holeLink, 2);
    EXPECT_EQ(east.holeLink, 0);
    // A vertical wall facing azimuth 0.
    expectVec(east.N, 1, 0, 0, "N");
    expectVec(east.U, 0, 1, 0, "U");
    expectVec(east.W, 0, 0, 1, "W");
    expectVec(d.faces[1].N, -1, 0, 0, "N of the second face");
    // Its corners at x = 4 from (4, 0, 0) along y and up to 2.5 m; the
    // second face has them in reverse order.
    ASSERT_EQ(east.corners.size(), 4u);
    expectVec(east.corners[0], 4, 0, 0, "corner 1");
    expectVec(east.corners[2], 4, 3, 2.5, "corner 3");
    expectVec(d.faces[1].corners[0], 4, 0, 2.5, "second face, corner 1");
    expectVec(d.faces[1].corners[3], 4, 0, 0, "second face, corner 4");
    // The window starts 1 m along the wall and 0.8 m up, so with its height of 1.2 m it ends at
    // 2.0 m, the zmax checked below.
    expectVec(d.faces[2].corners[0], 4, 1, 0.8, "hole, corner 1");
    EXPECT_NEAR(d.faces[2].zmin, 0.8, 1e-6);
    EXPECT_NEAR(d.faces[2].zmax, 2.0, 1e-6);
    // Zones and the faces that take part outside.
    EXPECT_EQ(east.zone, 0);
    EXPECT_EQ(d.faces[1].zone, 1);
    EXPECT_FALSE(east.excluded);
    EXPECT_TRUE(d.faces[1].excluded);
    EXPECT_TRUE(d.faces[12].excluded);  // the floor's face towards the ground
    // Opaque: reflectances 1 - absorptance, emittances of the emittance line.
    EXPECT_NEAR(east.rdif, 0.5, 1e-9);
    EXPECT_NEAR(d.faces[1].rdir, 0.4, 1e-9);
    EXPECT_NEAR(east.emis, 0.9, 1e-9);
    EXPECT_NEAR(d.faces[1].emis, 0.8, 1e-9);
    EXPECT_NEAR(east.adif, 0.5, 1e-9);
    // The window (kind 6, window type 2) takes its window type's diffuse values.
    const window::DiffuseValues w = window::XQVWDW_DIFFTYPE(r.lib, 2);
    const Face& win = d.faces[2];
    EXPECT_EQ(win.kind, 6);
    // For a glazed face the device field holds the window type number, here 2, and not an entry of
    // the device library or the blind table.
    EXPECT_EQ(win.device, 2);
    EXPECT_DOUBLE_EQ(win.tdif, w.trans);
    EXPECT_DOUBLE_EQ(win.rdif, w.reflFront);
    // The two sides of a window may reflect differently, so the back face must take reflBack where
    // the front face takes reflFront.
    EXPECT_DOUBLE_EQ(d.faces[3].rdif, w.reflBack);
    EXPECT_DOUBLE_EQ(win.emis, w.emitOut);
    EXPECT_NEAR(win.tdif + win.rdif + win.adif, 1.0, 1e-12);
    EXPECT_GT(win.tdif, 0.5);
    EXPECT_TRUE(r.report.empty());
}

// No face of a convex box has another in front of it, so no view entries arise and the closed form
// holds: sky (1 + Nz) / 2 and ground (1 - Nz) / 2. A wall with Nz = 0 gets 0.5 of each, a roof
// with Nz = 1 gets 1 and 0. Excluded faces must keep exactly 0 for both.
TEST(SurfaceData, ConvexBoxFacesSeeOnlySkyAndGround) {
    CaseDir dir;
    dir.write("DAT1.DAT", boxCase().dat1());
    Reader r;
    ShadeModel m;
    XQV_SHADE_INIT(m, dir.dir() / "DAT1.DAT", r.sources());
    ASSERT_EQ(m.sides(), 14);
    EXPECT_TRUE(m.entries.empty());
    for (int k = 1; k <= m.sides(); ++k) {
        // Two numberings meet here, both counted from 1: side k is looked up in sideFace, which
        // gives a face number, and each step needs its own subtraction of 1 to index the vector.
        const Face& f =
            m.data.faces[static_cast<std::size_t>(m.sideFace[static_cast<std::size_t>(k - 1)] - 1)];
        const SkyGround v = XQV_VFSKYGRD(m, k);
        if (f.excluded) {
            EXPECT_EQ(v.sky + v.ground, 0.0) << f.name;
            continue;
        }
        EXPECT_NEAR(v.sky, (1 + f.N.z) / 2, 1e-6) << f.name;
        EXPECT_NEAR(v.ground, (1 - f.N.z) / 2, 1e-6) << f.name;
    }
}

// A screen of the case carrying device KEY, in shading-product mode.
CaseSpec screenCase(double key, double kind = 0) {
    // With front and back both 0, neither side of the screen lies towards a zone. A key of 0 means
    // no device, so such a case can be read outside shading-product mode; any other key used here
    // needs the device library.
    CaseSpec c;
    ElementSpec s;
    s.name = "SCREEN";
    s.kind = kind;
    s.key = key;
    s.front = 0;
    s.back = 0;
    s.absFront = 0.3;
    s.absBack = 0.2;
    s.dims = {2, 1};
    c.elements.push_back(s);
    return c;
}

// Extends the second line of DAT1, so the list must hold at least two lines. This changes only the
// file; the reader has to be put into the same mode through sources(true, ...). The argument is
// taken by value, which leaves the caller's lines as they were.
std::vector<std::string> withMode(std::vector<std::string> dat1) {
    dat1[1] += "   20   85";
    return dat1;
}

// A record gives the device number, its kind, the quoted name and then the values that belong to
// the kind. Optical values are in percent and start with the emittance; a blind continues with
// reflectance, slat width and distance in mm, and the slat angle in degrees.
const std::vector<std::string> kLibrary = {
    "1 1 'Grey screen' 90 20 10",
    "2 2 'White blind' 85 70 25 20 45",
    "3 3 'Fabric 30' 88 40 20 30",
    "4 4 'Dark blind' 90 10 16 14 0",
};

TEST(SurfaceData, DevicesOfTheLibraryByKind) {
    CaseDir dir;
    dir.write("kivaret.lib", kLibrary);
    struct Case {
        int key;
        double tdd, tds, rdir, tdif, rdif, emis;
        int device;
    };
    // Kind 1: reflectance b, transmittance c; kind 3 with openness 30 %:
    // tdd 0.3, tds 0.7 x 0.2, reflectance 0.7 x 0.4, diffuse 0.14 + 0.3.
    const std::vector<Case> cases = {
        {1, 0.0, 0.10, 0.20, 0.10, 0.20, 0.90, device::kLibraryKind1},
        {3, 0.30, 0.14, 0.28, 0.44, 0.28, 0.88, device::kLibraryOther},
    };
    for (const auto& c : cases) {
        dir.write("DAT1.DAT", withMode(screenCase(c.key).dat1()));
        Reader r;
        DeviceLibrary lib(dir.dir() / "kivaret.lib");
        const SurfaceData d = READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources(true, &lib));
        ASSERT_EQ(d.faces.size(), 2u);
        for (const Face& f : d.faces) {
            EXPECT_NEAR(f.tdd, c.tdd, 1e-12) << c.key;
            EXPECT_NEAR(f.tds, c.tds, 1e-12) << c.key;
            EXPECT_NEAR(f.rdir, c.rdir, 1e-12) << c.key;
            EXPECT_NEAR(f.tdif, c.tdif, 1e-12) << c.key;
            EXPECT_NEAR(f.rdif, c.rdif, 1e-12) << c.key;
            EXPECT_NEAR(f.emis, c.emis, 1e-12) << c.key;
            // Absorptance is what the other three shares leave over: 1 - 0 - 0.10 - 0.20 = 0.70
            // for device 1 and 1 - 0.30 - 0.14 - 0.28 = 0.28 for device 3.
            EXPECT_NEAR(f.adir, 1 - c.tdd - c.tds - c.rdir, 1e-12) << c.key;
            // For these kinds the device field holds a constant that marks the kind. For a blind,
            // further down, it is instead the blind's position in the blind table, counted from 1.
            EXPECT_EQ(f.device, c.device) << c.key;
        }
    }
    // A venetian blind (kind 2) is defined from its slats.
    dir.write("DAT1.DAT", withMode(screenCase(2).dat1()));
    Reader r;
    DeviceLibrary lib(dir.dir() / "kivaret.lib");
    const SurfaceData d = READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources(true, &lib));
    ASSERT_EQ(d.blinds.blinds.size(), 1u);
    const Blind& b = d.blinds.blinds[0];
    EXPECT_EQ(b.name, "White blind");
    // The library's 25 mm and 20 mm are stored in metres, while the percentages 70 and 85 become
    // fractions.
    EXPECT_DOUBLE_EQ(b.width, 0.025);
    EXPECT_DOUBLE_EQ(b.distance, 0.020);
    EXPECT_DOUBLE_EQ(b.angle, 45);
    EXPECT_DOUBLE_EQ(b.rho, 0.70);
    EXPECT_DOUBLE_EQ(b.eps, 0.85);
    EXPECT_EQ(d.faces[0].device, 1);
    EXPECT_DOUBLE_EQ(d.faces[0].tdif, b.tauD);
    EXPECT_DOUBLE_EQ(d.faces[1].rdif, b.rhoD);
    EXPECT_EQ(d.faces[0].tdd, 0.0);  // direct values come with the sun
    // Its direct values for a sun along the slats (45 degrees above the
    // normal of the vertical screen, which faces +x): all of the beam passes.
    const double h = std::sqrt(0.5);
    const DirectOptics o = GET_SHDIR(d, 1, {h, 0, h});
    EXPECT_NEAR(o.tdd, 1.0, 1e-6);
    // The second face uses the first face's vectors.
    const DirectOptics o2 = GET_SHDIR(d, 2, {h, 0, h});
    // The sun lies behind the second face, whose own normal points to -x. Working with that normal
    // would turn the slats the other way relative to the beam, so equal values show that both
    // faces share one frame.
    EXPECT_NEAR(o2.tdd, o.tdd, 1e-12);
}

TEST(SurfaceData, AShortDeviceRecordIsRefusedNamingTheDevice) {
    // Each device's values come from its own record: a fabric (kind 3)
    // whose record lacks its openness does not take the next device's
    // number for it, a blind lacking its angle the same.
    struct Case {
        int key;
        std::string message;  // part of the stop's text
    };
    // Fabric 30 needs four values and has three, so reading on across the line end would take the
    // 2 that opens the next record as its openness. White blind needs five, has four, and would
    // take the 4 of the last record as its angle. Device 3 is of kind 2, so the expected text also
    // tells the number from the kind.
    const std::vector<std::string> library = {
        "1 3 'Fabric 30' 88 40 20", "2 1 'Grey screen' 90 20 10", "3 2 'White blind' 85 70 25 20",
        "4 3 'Fabric 10' 88 40 20 10"};
    const std::vector<Case> cases = {
        {1,
         "kivaret.lib line 1, device 1 (Fabric 30): the record ends before the values of a device "
         "of kind 3"},
        {3,
         "kivaret.lib line 3, device 3 (White blind): the record ends before the values of a "
         "device of kind 2"},
    };
    CaseDir dir;
    dir.write("kivaret.lib", library);
    for (const Case& c : cases) {
        dir.write("DAT1.DAT", withMode(screenCase(c.key).dat1()));
        Reader r;
        DeviceLibrary lib(dir.dir() / "kivaret.lib");
        try {
            READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources(true, &lib));
            // ADD_FAILURE records the failure and lets the loop go on to the next device, where
            // FAIL would leave the whole test.
            ADD_FAILURE() << "device " << c.key << ": no stop";
        } catch (const FatalError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The records after a short one are still found whole.
    dir.write("DAT1.DAT", withMode(screenCase(4).dat1()));
    Reader r;
    DeviceLibrary lib(dir.dir() / "kivaret.lib");
    const SurfaceData d = READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources(true, &lib));
    EXPECT_NEAR(d.faces[0].tdd, 0.10, 1e-12);  // its own openness of 10 %
}

TEST(SurfaceData, StopsOfTheSurfaceData) {
    CaseDir dir;
    dir.write("kivaret.lib", kLibrary);
    struct Case {
        std::string what;
        std::vector<std::string> dat1;
        bool mode;
        bool withLibrary;
        std::string message;   // start of the exception's text
        std::string reported;  // the reported line, when any
    };
    CaseSpec close = screenCase(0);
    close.elements[0].shape = 4;
    close.elements[0].dims = {2, 1, 1, 1, 1, 0};  // corners 3 and 4 both at (-1, 1)
    CaseSpec bad = screenCase(0);
    std::vector<std::string> badLines = bad.dat1();
    // The replacement is as long as the seven characters it takes out, so the fields after it keep
    // their columns and only this one is unreadable.
    badLines[4].replace(0, 7, "   x.00");  // dimension A of record B
    const std::vector<Case> cases = {
        {"device absent from the library", withMode(screenCase(9).dat1()), true, true,
         "Can't find shading type 9", " Can't find shading type 9"},
        {"device outside shading-product mode", screenCase(1).dat1(), false, true,
         "Can't find kivaret.lib", " Can't find kivaret.lib"},
        {"no library file in the case", withMode(screenCase(1).dat1()), true, false, "Can't read",
         " Can't find kivaret.lib"},
        {"two equal corners", close.dat1(), false, true, "Too close corners in SCREEN f       1",
         " Too close corners in SCREEN f       1"},
        {"a bad field", badLines, false, true, "Read error in", ""},
    };
    for (const auto& c : cases) {
        dir.write("DAT1.DAT", c.dat1);
        // The report must start empty for each case, as its exact length and the positions of its
        // lines are checked below.
        Reader r;
        // The library is built outside the try block, so a file that does not exist must not stop
        // the test here; the stop is expected only once READ_SURFDATA looks for the device.
        DeviceLibrary lib(dir.dir() / (c.withLibrary ? "kivaret.lib" : "none.lib"));
        try {
            READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources(c.mode, &lib));
            ADD_FAILURE() << c.what << ": no stop";
        } catch (const FatalError& e) {
            // rfind with position 0 can match only at the start, so this tests a prefix and leaves
            // room for details such as a path after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
            if (!c.reported.empty()) {
                // A reported stop writes five lines, with the case title in the second and the
                // reason in the fourth. The reason may differ from the exception's text: with no
                // library file the exception says "Can't read" and the report "Can't find
                // kivaret.lib".
                ASSERT_EQ(r.report.size(), 5u) << c.what;
                EXPECT_EQ(r.report[1], " Case: Box case  ") << c.what;
                EXPECT_EQ(r.report[3], c.reported) << c.what;
            }
        }
    }
    // The bad field is named with its file and line.
    dir.write("DAT1.DAT", badLines);
    Reader r;
    try {
        READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources());
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("DAT1.DAT line 5, element 1 (SCREEN), record B"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SurfaceData, MoreFacesThanTheTablesStopWithTheLimitCode) {
    CaseDir dir;
    CaseSpec c;
    // Two faces come from each element, so one element more than kMaxFaces / 2 is enough to pass
    // the table's limit.
    for (int k = 0; k < kMaxFaces / 2 + 1; ++k) {
        ElementSpec s;
        s.name = "S" + std::to_string(k);
        s.kind = 0;
        s.key = 0;
        s.front = s.back = 0;
        s.absBack = 0.2;  // a screen's transmittance
        s.x = k;
        c.elements.push_back(s);
    }
    dir.write("DAT1.DAT", c.dat1());
    Reader r;
    try {
        READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources());
        FAIL() << "no stop";
    } catch (const CalcError& e) {
        EXPECT_EQ(e.code(), -607);
        EXPECT_EQ(e.message().rfind("b_dim (xqvshade) exceeded", 0), 0u) << e.message();
    }
}

TEST(SurfaceData, ATwentyFirstBlindStopsWithTheLimitCode) {
    CaseDir dir;
    dir.write("kivaret.lib", kLibrary);
    CaseSpec c;
    // All elements carry the same device 2, yet the limit is reached: the blind table takes one
    // entry per element and does not merge equal devices.
    for (int k = 0; k < kMaxBlinds + 1; ++k) {
        CaseSpec one = screenCase(2);  // device 2: a venetian blind
        one.elements[0].x = k;
        c.elements.push_back(one.elements[0]);
    }
    dir.write("DAT1.DAT", withMode(c.dat1()));
    Reader r;
    DeviceLibrary lib(dir.dir() / "kivaret.lib");
    try {
        READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources(true, &lib));
        FAIL() << "no stop";
    } catch (const CalcError& e) {
        EXPECT_EQ(e.code(), -607);
        EXPECT_EQ(e.message(), "Too many venetian blinds specified, max allowed: 20");
    }
}

TEST(SurfaceData, GlazedFacesHaveNoDirectValuesOfTheirOwn) {
    CaseDir dir;
    dir.write("DAT1.DAT", boxCase().dat1());
    Reader r;
    const SurfaceData d = READ_SURFDATA(dir.dir() / "DAT1.DAT", r.sources());
    try {
        // Face 3 is the window in the east wall. The call must throw and not return numbers,
        // because a window type supplies only diffuse values to the face.
        GET_SHDIR(d, 3, {1, 0, 0});
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "get_shdir can't be used for windows");
    }
    const DirectOptics o = GET_SHDIR(d, 1, {1, 0, 0});  // the opaque wall: its stored values
    EXPECT_NEAR(o.refl, 0.5, 1e-12);
    EXPECT_NEAR(o.abs, 0.5, 1e-12);
}

}  // namespace
}  // namespace zc::shade
