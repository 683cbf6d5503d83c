// The shading model of the exterior faces: for every face the parts of its
// view that go to the sky, to the ground and to each other face, found by
// sampling the hemisphere above it and projecting the faces in front of it
// onto its plane; and, every hour, the diffuse (sky and ground-reflected)
// radiation falling on each face with one inter-reflection between faces.
//
// The model is owned by the calling program's run. Its faces are those of
// the surface data (DAT1.DAT order, screens included); the caller's sides
// are those of the thermal program, whose element p is the p-th element
// that is not a screen, with the sides 2p-1 and 2p.
//
// Units: areas in square metres (the surface data's), the hour's sunlit
// areas in square feet (converted with 0.0929), irradiances in the caller's
// unit, which the results keep.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "calc/common/shade/polygon.h"
#include "calc/common/shade/surfdata.h"

namespace zc::shade {

// Capacity of the view-factor lists: sampled surface pairs, and the entries
// used for the inter-reflection.
inline constexpr int kMaxPairs = 4000;
inline constexpr int kMaxViewEntries = 8000;

// The sampling grid: 18 polar angles and 72 azimuths of 5 degrees, and
// (5 degrees in radians)^2 / pi.
inline constexpr int kPolarSteps = 18;
inline constexpr int kAzimuthSteps = 72;
inline constexpr double kGridFactor = 0.0024240685;

struct ViewPair {
    int a = 0, b = 0;  // faces (1-based), either order
    double value = 0;  // view factor times area (m2)
};

struct ViewEntry {
    int from = 0, to = 0;  // faces (1-based)
    double factor = 0;     // view factor from FROM to TO
};

struct ShadeModel {
    SurfaceData data;
    ShadeDiagnostics diag;
    // Per face (index face - 1).
    std::vector<double> skyArea, groundArea;  // sky and ground view factors times area
    std::vector<char> skyFlag, groundFlag, shadedFlag;
    std::vector<double> incident;  // the hour's diffuse irradiance
    // The hour's beam, sky and ground diffuse, and leaving light per face,
    // kept from hour to hour so that an hour allocates nothing (0 for an
    // excluded face: the model's faces stay as they are made).
    std::vector<double> hourBeam, hourDiffuse, hourLeaving;
    std::vector<int> hourFaces;  // the faces that are not excluded (index face - 1)
    std::vector<ViewPair> pairs;
    std::map<std::pair<int, int>, int> pairIndex;  // (lower face, higher face) -> index in PAIRS
    std::vector<ViewEntry> entries;
    // The caller's side k (index k - 1) -> its face (1-based).
    std::vector<int> sideFace;

    int faces() const { return static_cast<int>(data.faces.size()); }
    int sides() const { return static_cast<int>(sideFace.size()); }
};

// The frame and polygons of one target face.
struct ShadingPolygon {
    std::vector<Vec3> corners;  // target frame, the part in front of the target plane
    Vec3 n;                     // plane normal in the target frame
    double d = 0;               // plane constant n . first corner
    double hmin = 0, hmax = 0;  // least and greatest height above the target plane
    int source = 0;             // face (1-based)
};

struct Target {
    int face = 0;             // 1-based
    Vec3 origin, ex, ey, en;  // frame: first corner, x axis, y = n x x, normal
    Polygon2 poly;            // the target in its frame
    bool hasHole = false;
    Polygon2 hole;  // the hole of an element face, in the same frame
    std::vector<ShadingPolygon> shading;
    bool sky = false, ground = false;  // obstruction above the lowest / below the highest corner
    bool shaded() const { return sky || ground; }
};

// XQV_TRANSROT: a building point in the frame (its height below 0.001 in
// magnitude set to 0), or with TRANSLATE false a direction.
Vec3 XQV_TRANSROT(const Target& t, Vec3 p, bool translate = true);

// XQV_SURFSYST: frame, target polygon (and hole) and the shading polygons of
// face I (1-based) with the obstruction flags.
Target XQV_SURFSYST(const ShadeModel& m, int i);

// The projected polygons of one direction, front to back.
struct Projection {
    std::vector<Polygon2> polys;  // clipped to the target, source recorded
    std::vector<int> shading;     // index of each one's shading polygon in Target::shading
};
// XQV_POLPROJ with the ordering: projects the shading polygons of T that face
// against the direction D (target frame) onto the target plane, clips them
// to the target and orders them front to back. Kept polygons are taken from
// BUDGET.
Projection XQV_POLPROJ(const Target& t, Vec3 d, PolygonBudget& budget,
                       const ShadeDiagnostics& diag);

// XQV_P1_SHADED_BY_P2: whether projected polygon B lies in front of A along D.
bool XQV_P1_SHADED_BY_P2(const ShadeModel& m, const Target& t, const Projection& pr, int a, int b,
                         Vec3 d);

// The visible area of the target for direction D, and of each projected
// polygon (in the order of the projection).
struct DirectionView {
    Projection projection;
    double target = 0;
    std::vector<double> visible;
};
DirectionView viewAlong(const ShadeModel& m, const Target& t, Vec3 d);
// The same into V, whose arrays are used again (for many directions).
void viewAlong(const ShadeModel& m, const Target& t, Vec3 d, DirectionView& v);

// XQV_VFA and XQV_VF for face I (1-based).
void XQV_VFA(ShadeModel& m, int i);
void XQV_VF(ShadeModel& m, int i);

// Builds the model from surface data: the sampled view factors of every
// face that is not excluded, their normalisation, and the index map of the
// caller's sides. A capacity limit throws zc::CalcError with
// DIAG.limitCode (zc::FatalError when 0) after its report.
void initShadeModel(ShadeModel& m, SurfaceData data, ShadeDiagnostics diag);

// XQV_SHADE_INIT: READ_SURFDATA of DAT1 with SRC, then initShadeModel with
// SRC's limit code and report.
void XQV_SHADE_INIT(ShadeModel& m, const std::filesystem::path& dat1, const SurfaceSources& src);

// XQV_SHADE_HOUR: the diffuse irradiance of every face for hour HOUR (1-24)
// from the sunlit areas of the faces (one row of 24 hours per face, ft2),
// the diffuse horizontal and direct normal irradiance, the sun's unit
// vector in building axes (its vertical component the cosine of the zenith
// angle; 0 0 0 at night) and the ground reflectance. The beam on a face is
// reflected, and let through scattered, by the face's direct values; a
// venetian blind's follow from the sun's position. Throws zc::FatalError
// when SUNLIT holds fewer rows than the model has faces.
void XQV_SHADE_HOUR(ShadeModel& m, int hour, const std::vector<std::array<double, 24>>& sunlit,
                    double dhi, double dni, Vec3 sun, double groundRefl);

// XQV_SHADE_INS: the diffuse irradiance of the hour on the caller's side K
// (1-based; 0 for a side whose face is excluded).
double XQV_SHADE_INS(const ShadeModel& m, int k);

// XQV_VFSKYGRD: the sky and ground view factors of the caller's side K.
struct SkyGround {
    double sky = 0, ground = 0;
};
SkyGround XQV_VFSKYGRD(const ShadeModel& m, int k);

}  // namespace zc::shade
