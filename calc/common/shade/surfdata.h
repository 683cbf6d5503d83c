// Surface data of the shading model: every building element of the prepared
// geometry (DAT1.DAT) as its two faces (and the two faces of its hole), each
// a 3-D polygon with its normal, area, zone and the optical values of the
// element or of the shading device it carries. Lengths are those of
// DAT1.DAT (metres).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"
#include "calc/common/geom/geom.h"
#include "calc/common/shade/blinds.h"
#include "calc/common/shade/devices.h"
#include "calc/common/shade/polygon.h"

namespace zc::window {
struct WinLib;
}

namespace zc::shade {

using geom::Vec3;

// Faces of the surface data: two per wall of the chain.
inline constexpr int kMaxFaces = limits::kMaxSurfaces;

// Device codes of a face.
namespace device {
inline constexpr int kNone = 0;
inline constexpr int kLibraryKind1 = -1;  // a library device of kind 1
inline constexpr int kLibraryOther = -2;  // a library device of another kind than 1, 2 and 4
}  // namespace device

struct Face {
    std::string name;  // 16 characters, the entry's number in columns 14-16
    int kind = 0;      // element kind (integer part): 0 screen, 1 opaque, 2 and above glazed
    int device = 0;    // device code: 0, -1, -2, a blind number; the window type for kind >= 2;
                       // the device number as read for kind 1
    int zone = 0;      // zone faced: -1 ground, 0 outdoors, 1 and above a zone
    // Optical values (fractions).
    double tdd = 0;             // direct-to-direct transmittance
    double tds = 0;             // direct transmittance scattered
    double rdir = 0;            // direct reflectance
    double adir = 0;            // direct absorptance
    double tdif = 0;            // diffuse transmittance
    double rdif = 0;            // diffuse reflectance
    double adif = 0;            // diffuse absorptance
    double emis = 0;            // long-wave emissivity
    double area = 0;            // element faces: the polygon's area less that of the hole
    double zmin = 0, zmax = 0;  // lowest and highest corner height
    std::vector<Vec3> corners;  // counter-clockwise seen from the zone faced
    Vec3 N, U, W;               // unit normal, horizontal in-plane and up-slope in-plane vectors
    int holeLink = 0;           // a hole's face: the number (1-based) of its element's face; else 0
    // Faces towards a zone or the ground take no part in the radiation
    // exchange outside (they still cast shade).
    bool excluded = false;
};

struct SurfaceData {
    std::string title;        // 10 characters, for the error reports
    std::vector<Face> faces;  // two per element and per hole: first face, second face
    BlindTable blinds;
};

// One element (or hole) as read from DAT1.DAT.
struct ElementInput {
    std::string name;    // 10 characters
    int shape = 1;       // 1 rectangle, 2 triangle, 3 rectangle with a hole, 4, 5
    double tilt = 0;     // beta (degrees)
    double azimuth = 0;  // gamma (degrees)
    double x0 = 0, y0 = 0, z0 = 0;
    int front = 0, back = 0;  // zones of the first and the second face
    double d[6] = {0, 0, 0, 0, 0, 0};
    int kind = 0;         // K
    int key = 0;          // n: construction key, device number
    double p = 0, q = 0;  // the two values after the key (absorptances; screen: p, transmittance q)
    double emis1 = 0, emis2 = 0;  // emittance record of the element (kinds other than 0 and 6)
    int windowType = 0;           // extra type record (kinds 2, 3, 4 and 6)
};

// Where SPEC_SURFDATA finds what an element refers to.
struct SurfaceSources {
    bool shadingProduct = false;             // the case is in shading-product mode
    const window::WinLib* winlib = nullptr;  // window types of glazed elements
    DeviceLibrary* devices = nullptr;        // kivaret.lib of the case (shading-product mode)
    // Status code for a capacity limit of the tables (0: zc::FatalError).
    int limitCode = 0;
    // Receives the lines of an error report (the listing).
    std::function<void(const std::string&)> report;
};

// The corners (u, v) of an element's plane polygon by its shape code.
std::vector<Point2> planePolygon(const ElementInput& e);
// The hole's plane polygon of a shape-3 element.
std::vector<Point2> holePolygon(const ElementInput& e);

// SPEC_SURFDATA: appends the two faces of element E (HOLE false) or of its
// hole, E's hole values (HOLE true: E.kind, key, p, q, emittances and window
// type are then those of the hole record). Errors are reported on
// SRC.report and thrown: more than kMaxFaces faces as zc::CalcError with
// SRC.limitCode (zc::FatalError when 0); too close corners, a device that
// cannot be found, a glazed element without a valid window type and the
// stops of the device library as zc::FatalError.
void SPEC_SURFDATA(SurfaceData& data, const ElementInput& e, bool hole, const SurfaceSources& src);

// READ_SURFDATA: the surface data of DAT1.DAT (the file path given). Read
// errors throw zc::FatalError naming the file, line and item.
SurfaceData READ_SURFDATA(const std::filesystem::path& dat1, const SurfaceSources& src);

// GET_SHDIR: the direct values of face I (1-based) for the sun's unit
// vector S. A venetian blind's values follow from the sun's position; other
// faces of kinds below 2 give their stored values; glazed faces throw
// zc::FatalError ("get_shdir can't be used for windows").
DirectOptics GET_SHDIR(const SurfaceData& data, int i, Vec3 s);

// The error report of the surface data: an empty line, " Case: " with the
// title, an empty line, " " and the message (a blank and NUM when given),
// an empty line.
std::vector<std::string> errorReport(const std::string& title, const std::string& message);
std::vector<std::string> errorReport(const std::string& title, const std::string& message,
                                     long long num);

}  // namespace zc::shade
