// The sunlit part of every surface: the surfaces and elements of the case as
// read from 7.DAT, which surfaces may stand in front of which, and the hour's
// sun vector, cosines of incidence, element transmittances and effective
// sunlit areas found by casting the sun's rays from the sample points of a
// surface through the other surfaces.
#pragma once

#include <array>
#include <vector>

#include "calc/chain/zrad/sun.h"
#include "calc/common/geom/geom.h"
#include "calc/common/scratch/dat7.h"
#include "calc/common/window/winlib.h"

namespace zrad {

using zc::geom::Vec3;

struct Surface {
    zc::geom::PlaneSurface plane;  // origin, frame (n the unit normal) and corners
    zc::geom::Extent extent;       // of the corners (set with the shaders)
    std::vector<Vec3> points;      // sample points in building coordinates
    double weight = 0;             // area per sample point, ft2
    double area = 0;               // ft2
    int zone = 0;                  // zone faced: -1 ground, 0 outdoors, 1.. a zone
    int element = 0;               // 1-based; surfaces 2p-1 and 2p belong to element p
    // A ball holding every sample point (set with the shaders; a negative
    // radius: none), for passing over a surface that no ray from the points
    // can reach in an hour.
    Vec3 pointCentre;
    double pointRadius = -1;
    std::size_t pointsInBall = 0;  // the points it was made for
    // The corners' edge bands, and per edge of them its least and greatest
    // u, less and plus twice the edge tolerance (set with the shaders).
    zc::geom::EdgeBands bands;
    std::vector<std::array<double, 2>> edgeSpans;
    double axisLength = 1;  // the longest of e1, e2 and n, at least 1
};

struct Element {
    int kind = 0;  // 0 screen, 1 opaque, 2-4 and 6 glazed with a window type, 5 and 7-10 without
    int movins = 0;
    int glass = 0;
    double width = 0, height = 0, tilt = 0;  // ft, ft, radians
};

// Kinds defined as windows of the window model.
bool hasWindowType(int kind);

struct Model {
    std::vector<Surface> surfaces;
    std::vector<Element> elements;
    int nz = 0;
    // Per surface s, the surfaces that may stand in front of it (0-based, in
    // surface order): some corner of each lies in front of the plane of s and
    // some corner of s in front of its plane. The partner face of s never
    // does. Filled by findShaders.
    std::vector<std::vector<int>> shaders;

    const Element& elementOf(std::size_t s) const { return elements[surfaces[s].element - 1]; }
};

// The model of the surfaces and elements of 7.DAT. Throws zc::CalcError with
// BADINPUT naming the limit or item when the file does not fit the tables of
// the program (surfaces, elements, zones, a kind outside 0 to 10).
Model buildModel(const zc::Dat7& d7, int badInput);

// Fills Model::shaders (the pre-test of SHADOW for every pair of surfaces).
void findShaders(Model& m);

// VOLUME: per zone 1..nz the volume enclosed by its surfaces (ft3).
std::vector<double> VOLUME(const Model& m);

// Shading definitions of faces, read in shading-product mode (screens,
// fabrics, blinds of the device library). In the normal mode no face has one
// and a screen shades completely.
class ShadingDefinitions {
  public:
    virtual ~ShadingDefinitions() = default;
    // True when face SURFACE (1-based) has a shading definition.
    virtual bool defined(int surface) const;
    // The direct transmittance of face SURFACE for the sun's unit vector SUN
    // in building axes (GET_SHDIR); asked for defined faces only.
    virtual double direct(int surface, Vec3 sun) const;
};

// One face of the comfort zone and what the comfort data need of it in an
// hour with sun.
struct ComfortFace {
    int kind = 0;
    int surface = 0;    // 1-based
    double cosInc = 0;  // |cosine of incidence| on the element's first face
    double angle = 0;   // arccos of it, radians
    double trans = 0;   // the element's direct transmittance
};

// The hour's values of every surface and element of one representative day.
struct DayResults {
    std::array<Vec3, 24> sun{};                  // X, Y (after rotation), Z
    std::vector<std::array<double, 24>> cosInc;  // per surface
    std::vector<std::array<double, 24>> sunlit;  // per surface, ft2
    std::vector<std::array<double, 24>> trans;   // per element
    // Work list of an hour's surface: the surfaces that may shade it, each
    // with what the hour's sun makes of it.
    struct Shader {
        int surface = 0;      // 0-based
        double along = 0;     // the sun's direction on its normal, not 0
        bool passes = false;  // the sun passes it (glazed, or a screen with a definition)
        double trans = 0;     // its element's direct transmittance in the hour
        // Where the ray from a point p of the surface crosses this one's
        // plane, as a real affine map: its local u, v and lambda are
        // (p - origin) dotted with these, origin this one's (set when the
        // surface has its ball).
        Vec3 gu, gv, gl;
        double slack = -1;  // a bound on the rounding of either way to it; < 0: none
        double ulo = 0, uhi = 0, vlo = 0, vhi = 0;  // meetsBeyond's bounds, widened by SLACK
    };
    std::vector<Shader> shaders;

    explicit DayResults(const Model& m = Model());
};

struct HourContext {
    const Model* model = nullptr;
    const zc::window::WinLib* windows =
        nullptr;  // windows defined as elements p (kinds with a window type)
    const ShadingDefinitions* shading = nullptr;
    double cosRot = 1, sinRot = 0;  // of the building rotation
    bool insulationClosed = false;  // the movable insulation's state this hour
    int comfortZone = -2;
};

// SOLEXP: the values of hour H (1 to 24) for the sun position SUN. Returns
// the faces of the comfort zone that get a comfort record this hour.
std::vector<ComfortFace> SOLEXP(const HourContext& ctx, int h, const SunPosition& sun,
                                DayResults& day);

}  // namespace zrad
