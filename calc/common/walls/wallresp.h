// Response of layered walls to the daily temperature swing and the lumped
// node model that the thermal simulation steps hour by hour. Everything is in
// English units: ft, Btu/(h ft F), Btu/(lb F), lb/ft3, Btu/(h ft2 F),
// Btu/(ft2 F), hours.
#pragma once

#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/matrix.h"

namespace zc::walls {

using zc::limits::kMaxMaterials;
inline constexpr int kMaxLayers = zc::limits::kMaxWallLayers;
inline constexpr int kMaxNodes = 8;  // nodes of one wall model
inline constexpr int kAirSpace = 7;  // the built-in still air space

// Square root of pi/24: the penetration scale of the 24-hour period.
inline constexpr double kPenetration = 0.361801;
// Film conductance of the inner surface in the periodic response.
inline constexpr double kInnerFilm = 2.0;
// Effective gamma at or below which a wall is treated as massless.
inline constexpr double kMasslessGamma = 0.1;
// Error of the node model (percent) that a node count must reach.
inline constexpr double kNodeErrorLimit = 10.0;
// Thermal depth for the daily swing (gamma) above which a layer is refused.
// A layer within the ranges of the material and wall editors stays below
// 1E+7 (100 m of the densest, most capacious and least conducting
// material); beyond 1E+14 lies no wall, and twenty such layers keep the
// effective gamma below kMaxEffectiveGamma.
inline constexpr double kMaxLayerDepth = 1e14;
// The effective gamma's search ends at this depth (2^52): up to it the
// coarse steps of 1 are whole numbers that a double holds exactly, so that
// the bisection among them ends.
inline constexpr double kMaxEffectiveGamma = 4503599627370496.0;

// Conversions between the SI of the files and listing and the units here.
inline constexpr double kCmToFt = zc::units::kFeetPerCm;
inline constexpr double kFtToCm = zc::units::kCmPerFoot;
inline constexpr double kInchToCm = zc::units::kCmPerInch;
using zc::units::kConductanceSI;
using zc::units::kConductivitySI;
using zc::units::kDensitySI;
using zc::units::kSpecificHeatSI;

// A material as described in dat2.dat (SI units, as read). The conductivity
// stays negative while the material has not been read.
struct Material {
    std::string name;  // 10 characters
    double k = -1.0;   // W/(m K)
    double c = 0.0;    // Wh/(kg K)
    double rho = 0.0;  // kg/m3
    bool isRead() const { return k >= 0.0; }
};

// One layer of a wall type with its properties in English units.
struct Layer {
    double L = 0.0;  // thickness, ft
    int material = 0;
    double k = 0.0, c = 0.0, rho = 0.0;
    double gamma = 0.0;  // thermal depth L * 0.361801 * sqrt(rho c / k)
    double m = 0.0;      // penetration coefficient gamma / L, 1/ft
    std::string name;    // 20 characters for the listing
};

// The layer's properties: material 7 is the still air space whatever its
// description says, any other material is converted from SI.
Layer layerProperties(double thicknessFt, int material, const Material& mat);

// layerProperties, and the layer's listing line (layer number INDEX, 1-based).
Layer MTBANK(int index, double thicknessFt, int material, const Material& mat,
             std::vector<std::string>& listing);

// Response of a wall between its two surface temperatures (no films) to a
// swing of 24 hours, Btu/(h ft2 F): the heat flowing in at the inner
// (outer) surface per unit swing of that surface while the other surface is
// held, and the heat flowing out at the inner surface per unit swing of the
// outer surface while the inner one is held. The three fix the wall's whole
// periodic response, whatever films its surfaces get.
struct SurfaceResponse {
    std::complex<double> innerAdmittance, outerAdmittance, transmittance;
};

// Periodic response of a layered wall to a unit outer temperature swing of
// 24 hours, the inner surface losing heat through the film conductance 2,
// and the layered wall's surface response. It holds for layers of any
// depth: where the swing that passes the wall is below what a real number
// holds, z, the attenuation and the transmittance are 0, while the
// logarithm of the attenuation, the phase and the admittances keep their
// values.
struct Periodic {
    std::complex<double> z;       // complex inner surface temperature
    double R = 0.0;               // sum of L/k, h ft2 F/Btu
    double v = 0.0;               // steady inner/outer ratio 1/(1+2R)
    double attenuation = 0.0;     // |z| / v
    double logAttenuation = 0.0;  // its natural logarithm
    double phase = 0.0;           // radians, in (-2 pi, 0]
    double timeLag = 0.0;         // hours
    SurfaceResponse surfaces;
};
Periodic periodicResponse(const std::vector<Layer>& layers);

// Attenuation and phase ratio of the homogeneous wall of thermal depth G with
// the steady ratio q = v / (1 - v).
struct Homogeneous {
    double attenuation = 0.0;
    double logAttenuation = 0.0;  // its natural logarithm, for every depth
    double ratio = 0.0;           // Im W / Re W
};
Homogeneous GGAMA(double q, double g);

// A wall type whose response to the daily swing is not a finite number
// (layers whose properties are no finite numbers), or lies beyond the
// depth that the effective gamma's search covers.
class ResponseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The effective gamma: the thermal depth of the homogeneous wall with the
// same steady ratio Q whose attenuation equals the one whose natural
// logarithm is LOGA (coarse steps of 1, then 15 halvings). The attenuations
// are compared by their logarithms, which hold for walls of any depth.
// Throws ResponseError when the attenuation is not reached within
// kMaxEffectiveGamma.
double SEARCH(double logA, double q);

// Node count of a wall type: the first N (1..8) whose node model (TAMKJ,
// EFFEC) reproduces the layered wall's surface response WALL within 10
// percent, else 8. G, the effective gamma, goes to the listing. Appends the
// listing lines; an error whose figure would overflow its field because the
// wall passes next to nothing of the swing is listed as the error of the
// admittances, and says so.
struct NodeCount {
    int n = 0;
    double error = 0.0;  // percent
};
NodeCount NNODES(double g, const std::vector<Layer>& layers, const SurfaceResponse& wall,
                 std::vector<std::string>& listing);

// The borders of the N+1 node segments of a wall in thermal depth, from 0
// at the outer surface to the sum of the layers' gammas at the inner: N+2
// values, border j (1..N) being node j. A node lies on every interface
// between different materials (on the interfaces nearest to an equal
// division when there are fewer nodes than interfaces); the other nodes are
// shared out over the runs of one material so that their parts are as equal
// in thermal depth as can be, the part at a surface being half of one.
std::vector<double> segmentBorders(const std::vector<Layer>& layers, int n);

// Division of the layers over the N+1 node segments of segmentBorders:
// tam[i][j] is the thickness (ft) of layer i within segment j (0-based, j =
// 0..N). Appends the listing lines.
using Tam = std::vector<std::vector<double>>;
Tam TAMKJ(const std::vector<Layer>& layers, int n, std::vector<std::string>& listing);

// Segment conductances WA1 (N+1) and node capacities WA2 (N) of wall type W.
struct NodeChain {
    std::vector<double> wa1, wa2;
};
NodeChain EFFEC(int w, const std::vector<Layer>& layers, const Tam& tam, int n,
                std::vector<std::string>& listing);

// Surface response of the node chain (segment conductances and node
// capacities between the two surfaces) to a swing of 24 hours.
SurfaceResponse chainResponse(const NodeChain& chain);
// Percentage error of MODEL against WALL: the largest of the complex
// deviations of the two admittances and the transmittance, each relative to
// the wall's value. It bounds the relative error of each magnitude, and the
// sine of each phase error.
double responseError(const SurfaceResponse& model, const SurfaceResponse& wall);
// The same error of the two admittances alone.
double admittanceError(const SurfaceResponse& model, const SurfaceResponse& wall);

// Exact one-hour step of the node chain with surface temperatures changing
// linearly over the hour: T(new) = WA3 T(old) + WB1 (To, Ti)(new) + WB2 (To, Ti)(old).
struct StepMatrices {
    zc::Matrix wa3;
    std::vector<double> wb1, wb2;  // N x 2, row by row: outer, inner
};
StepMatrices PMATRX(const NodeChain& chain);

// All results for one wall type.
struct WallType {
    int layerCount = 0;  // as read (a one-layer wall is computed as two halves)
    std::vector<Layer> layers;
    double U = 0.0;  // 1 / sum(L/k), Btu/(h ft2 F)
    Periodic periodic;
    double gamma = 0.0;  // effective gamma
    double timeConstant = 0.0;
    int order = 0;
    NodeChain chain;
    StepMatrices step;
};

// The U-value, periodic response and effective gamma (WALGAM), then, unless
// the wall is massless, the node count and the step matrices. LAYERS are
// (thickness ft, material) pairs, outside first, with the materials already
// read. Appends the wall's listing after its header line. Throws
// ResponseError, naming wall type W, when the wall's response to the daily
// swing is not a finite number or lies beyond the search's depth.
struct LayerInput {
    double thicknessFt = 0.0;
    int material = 0;
};
WallType computeWallType(int w, const std::vector<LayerInput>& layers,
                         const std::vector<Material>& materials, std::vector<std::string>& listing);

}  // namespace zc::walls
