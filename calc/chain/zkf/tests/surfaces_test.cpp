/*
 * Checks the surface and zone set-up against values worked out by hand. A small surface list goes
 * through SRFINF into a fresh Model, and the tests read back areas, frames, grid points and zone
 * lists; the volume tests then run VOLUME on the same Model, since it works from the surfaces
 * stored there. Refused input is judged by the code and message of the zc::CalcError thrown. Case
 * tables carry a label that is printed with a failure.
 */
#include "calc/chain/zkf/surfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/chain/zkf/tests/fixtures.h"
#include "calc/common/core/status.h"

namespace zkf {
namespace {

using test::Corner;

// The surface has no partner on the other side of a wall. SRFINF accepts that, although the
// program refuses a 1.DAT with an odd number of surfaces.
zc::Dat1 oneSurface(const std::vector<Corner>& corners, int zone = 1) {
    zc::Dat1 d;
    d.title = "T";
    zc::Dat1Surface s;
    s.zone = zone;
    s.corners = corners;
    d.surfaces.push_back(s);
    return d;
}

TEST(Srfinf, GridPointsAndWeights) {
    struct Case {
        std::string what;
        std::vector<Corner> corners;
        double area;
        int ng;
    };
    // The wall with its window is a single polygon: it runs down a slit at x = 3 from the top
    // edge, round the opening and back up. The slit encloses no area and, lying between the cell
    // centres at 2.5 and 3.5, drops no point.
    const std::vector<Case> cases = {
        {"rectangle", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, 12.0, 64},
        // 28 cell centres lie below the slanted edge and 8 on it.
        {"right triangle", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, 8.0, 36},
        // The window's 3 x 3 cells are cut out of the 8 x 8 of the wall.
        {"wall with a window",
         {{0, 8, 0},
          {0, 0, 0},
          {8, 0, 0},
          {8, 8, 0},
          {3, 8, 0},
          {3, 5, 0},
          {6, 5, 0},
          {6, 2, 0},
          {3, 2, 0},
          {3, 8, 0}},
         64.0 - 9.0,
         55},
        {"tilted rectangle", {{0, 0, 0}, {0, 6, 0}, {0, 6, 8}, {0, 0, 8}}, 48.0, 64},
        // A 4 x 2.7 wall round a 3.6 x 2.4 window: its frame of 0.2 and 0.15
        // holds no centre of the 8 x 8 grid; of the 16 x 16 grid (cells of
        // 0.25 x 0.16875) the two side columns hold 16 each and the bottom
        // and top rows 14 each.
        {"frame of a large window",
         {{0, 2.7, 0},
          {0, 0, 0},
          {4, 0, 0},
          {4, 2.7, 0},
          {0.2, 2.7, 0},
          {0.2, 2.55, 0},
          {3.8, 2.55, 0},
          {3.8, 0.15, 0},
          {0.2, 0.15, 0},
          {0.2, 2.7, 0}},
         10.8 - 3.6 * 2.4,
         60},
    };
    for (const auto& c : cases) {
        Model m;
        SRFINF(oneSurface(c.corners), m);
        const Surface& s = m.surface(1);
        EXPECT_NEAR(s.area, c.area, 1e-9) << c.what;
        EXPECT_EQ(s.ng(), c.ng) << c.what;
        // The weights add up to the exact area however many points were kept: the triangle's 36
        // points get 8 / 36 = 0.222 each, where whole cells of 0.25 would add up to 9.
        EXPECT_NEAR(s.weight, c.area / c.ng, 1e-12) << c.what;
        // The triangle's 8 points on the slanted edge belong to the grid too, so INTER has to
        // return 1 for them as well.
        for (int p = 0; p < s.ng(); ++p)
            EXPECT_EQ(zc::geom::INTER(s.gridU[p], s.gridV[p], s.plane.u, s.plane.v), 1) << c.what;
    }
}

TEST(Srfinf, GridOrderRunsAlongTheFirstEdgeOutermost) {
    Model m;
    SRFINF(oneSurface({{0, 0, 0}, {8, 0, 0}, {8, 4, 0}, {0, 4, 0}}), m);
    const Surface& s = m.surface(1);
    // A short grid has to end the test before points up to 8 are read. With cells of 1 x 0.5 and
    // none dropped, point p lies in column p / 8 along u and row p % 8 along v: p = 8 gives (1.5,
    // 0.25).
    ASSERT_EQ(s.ng(), 64);
    EXPECT_DOUBLE_EQ(s.gridU[0], 0.5);
    EXPECT_DOUBLE_EQ(s.gridV[0], 0.25);
    EXPECT_DOUBLE_EQ(s.gridU[1], 0.5);
    EXPECT_DOUBLE_EQ(s.gridV[1], 0.75);
    EXPECT_DOUBLE_EQ(s.gridU[8], 1.5);
    EXPECT_DOUBLE_EQ(s.gridV[8], 0.25);
}

// An L-shaped outline read from the corner before its reflex corner: the
// first three corners turn the wrong way, so the frame comes from the next
// start corner, while the corners keep the order read.
TEST(Srfinf, ReflexStartCornerTakesFrameFromLaterCorner) {
    // The first two edges, (-1, 0) and (0, 1), give a normal along -z; the next pair, (0, 1) and
    // (-1, 0), gives +z. The area is a 2 x 2 square less a 1 x 1 notch, and the centroid is (4 * 1
    // - 1 * 1.5) / 3 = 5 / 6 on both axes.
    Model m;
    SRFINF(oneSurface({{2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}}), m);
    const Surface& s = m.surface(1);
    EXPECT_NEAR(s.area, 3.0, 1e-12);
    EXPECT_NEAR(s.centroid.x, 5.0 / 6.0, 1e-12);
    EXPECT_NEAR(s.centroid.y, 5.0 / 6.0, 1e-12);
    EXPECT_NEAR(s.centroid.z, 0.0, 1e-12);
    // Origin at the second corner read, e1 along +y, normal +z.
    EXPECT_DOUBLE_EQ(s.plane.origin.x, 1);
    EXPECT_DOUBLE_EQ(s.plane.origin.y, 1);
    EXPECT_DOUBLE_EQ(s.plane.e1.y, 1);
    EXPECT_DOUBLE_EQ(s.plane.n.z, 1);
    EXPECT_DOUBLE_EQ(s.rawNormal.z, 1);
    EXPECT_DOUBLE_EQ(s.corners[0].x, 2);
    EXPECT_DOUBLE_EQ(s.corners[0].y, 1);
    // Local corner 1 is the first corner read: (2, 1) - (1, 1) = +x, and e2 = n x e1 = -x.
    EXPECT_NEAR(s.plane.u[0], 0, 1e-12);
    EXPECT_NEAR(s.plane.v[0], -1, 1e-12);
    EXPECT_NEAR(s.plane.u[1], 0, 1e-12);
    EXPECT_NEAR(s.plane.v[1], 0, 1e-12);
}

TEST(Srfinf, ZoneListsAndPositions) {
    // With the box in zone 2, zone 1 has no surfaces but must still exist with an empty list.
    zc::Dat1 d = test::boxCase(2, 3, 4, 2);
    Model m;
    SRFINF(d, m);
    ASSERT_EQ(m.maxvol(), 2);
    EXPECT_TRUE(m.zone(1).surfaces.empty());
    EXPECT_EQ(m.zone(2).surfaces, (std::vector<int>{2, 4, 6, 8, 10, 12}));
    // Outside surfaces keep the position last handed out (0 before the first).
    const std::vector<int> positions = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(m.surface(i).position, positions[i - 1]) << "surface " << i;
}

struct ErrorCase {
    std::string what;
    zc::Dat1 input;
    int code;
    std::string message;
};

zc::Dat1 manySurfaces(int count, int zones) {
    zc::Dat1 d;
    d.title = "MANY";
    for (int i = 0; i < count; ++i) {
        zc::Dat1Surface s;
        // Surfaces are dealt to the zones in turn. With zones = 0 they go outdoors, so 401 of them
        // exceed the surface limit without touching a zone limit.
        s.zone = zones > 0 ? 1 + i % zones : 0;
        s.corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        d.surfaces.push_back(s);
    }
    return d;
}

TEST(Srfinf, RefusedInput) {
    zc::Dat1 zone21 = oneSurface({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    zone21.surfaces[0].zone = 21;
    // Ten zones of 27 respect the zone and surface limits but need 10 * 27 * 27 = 7290 factors;
    // nine such zones would just fill the 6561. The eleven corners coincide and could give no
    // frame either, so their expected code also fixes that corners are counted before a frame is
    // sought.
    const std::vector<ErrorCase> cases = {
        {"zero area", oneSurface({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}}), kErrTinyArea,
         "Surface number is :    1"},
        {"thin outline between the grid points",
         oneSurface({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {7.99, 8, 0}, {7.99, 0.01, 0}, {0, 0.01, 0}}),
         kErrNoGridPoint, "Surface number is :    1"},
        {"first three corners in line", oneSurface({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}),
         kErrNoFrame, ""},
        {"first edge of zero length", oneSurface({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}),
         kErrNoFrame, ""},
        {"warped outline crossing itself",
         oneSurface({{3, 2, 3}, {4, 2, 3}, {0, 3, 1}, {2, 3, 2}, {3, 0, 0}, {3, 1, 0}}),
         kErrCrossedOutline, "Surface number is :    1"},
        {"401 surfaces", manySurfaces(401, 0), kErrSurfaceCount,
         "Number of surfaces is :  401 Max surfaces is :  400"},
        {"two corners", oneSurface({{0, 0, 0}, {1, 0, 0}}), kErrCornerCount,
         "Surface number is :    1 Number of corners is :    2"},
        {"eleven corners", oneSurface(std::vector<Corner>(11, Corner{0, 0, 0})), kErrCornerCount,
         "Surface number is :    1 Number of corners is :   11"},
        {"28 surfaces in a zone", manySurfaces(28, 1), kErrZoneSurfaces,
         "Volume is :   1 Number of surfaces is :  28 Max surfaces is :  27"},
        {"zone 21", zone21, kErrZoneNumber, "Surface number is :    1 Volume is :   21"},
        {"ten zones of 27 surfaces", manySurfaces(270, 10), kErrFactorTable,
         "Number of view factors is :  7290 Max is :  6561"},
    };
    for (const auto& c : cases) {
        Model m;
        try {
            SRFINF(c.input, m);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const zc::CalcError& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
            // An empty message in the table stands for an error thrown without text, as the frame
            // errors are.
            if (c.message.empty())
                EXPECT_EQ(e.message(), zc::kNoMessage) << c.what;
            else
                EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
}

// The largest count a zone may hold; the 28 in the refused input is the first beyond it.
TEST(Srfinf, TwentySevenSurfacesInAZonePass) {
    Model m;
    EXPECT_NO_THROW(SRFINF(manySurfaces(27, 1), m));
    EXPECT_EQ(m.zone(1).nsv(), 27);
}

TEST(Volume, BoxVolumeAndCentreAreExact) {
    struct Case {
        double a, b, c;
        Corner origin;
    };
    const std::vector<Case> cases = {
        {2, 3, 4, {0, 0, 0}}, {5, 5, 5, {-1, 2, 7}}, {10.5, 4.25, 2.75, {100, -50, 3}}};
    for (const auto& c : cases) {
        Model m;
        SRFINF(test::boxCase(c.a, c.b, c.c, 1, c.origin), m);
        zc::Listing listing;
        VOLUME(m, listing);
        const Zone& z = m.zone(1);
        EXPECT_NEAR(z.volume, c.a * c.b * c.c, 1e-9 * c.a * c.b * c.c);
        EXPECT_NEAR(z.centre.x, c.origin[0] + c.a / 2, 1e-9);
        EXPECT_NEAR(z.centre.y, c.origin[1] + c.b / 2, 1e-9);
        EXPECT_NEAR(z.centre.z, c.origin[2] + c.c / 2, 1e-9);
        EXPECT_EQ(z.offset, 0);
        // Six surfaces need a full 6 x 6 block, diagonal included.
        EXPECT_EQ(m.packed.size(), 36u);
    }
}

TEST(Volume, OffsetsAndEmptyZones) {
    // Zone 1 faced by nothing, zone 2 a box, zone 3 a box.
    zc::Dat1 d = test::boxCase(1, 1, 1, 2);
    const zc::Dat1 third = test::boxCase(2, 2, 2, 3, {5, 0, 0});
    d.surfaces.insert(d.surfaces.end(), third.surfaces.begin(), third.surfaces.end());
    Model m;
    SRFINF(d, m);
    zc::Listing listing;
    VOLUME(m, listing);
    ASSERT_EQ(m.maxvol(), 3);
    // An empty zone takes no entries, so zones 1 and 2 share offset 0, and zone 3 starts after the
    // 6 * 6 entries of zone 2.
    EXPECT_EQ(m.zone(1).offset, 0);
    EXPECT_EQ(m.zone(1).volume, 0.0);
    EXPECT_EQ(m.zone(1).centre.x, 0.0);
    EXPECT_EQ(m.zone(2).offset, 0);
    EXPECT_EQ(m.zone(3).offset, 36);
    EXPECT_NEAR(m.zone(3).volume, 8, 1e-9);
    EXPECT_NEAR(m.zone(3).centre.x, 6, 1e-9);
    EXPECT_EQ(m.packed.size(), 72u);
}

}  // namespace
}  // namespace zkf
