// The window model shared by Zpix, Zrad and Zqv: the project's window library
// (glass, gas and window types), the angle-dependent optics of every glass and
// window type, the windows of a case with their movable insulation, and the
// hourly heat balance of a window's layers.
//
// All state lives in one WinLib owned by the calling program's run and passed
// to every routine; nothing is global.
//
// Units: optical values are fractions. Temperatures are degrees F; film and gap
// conductances and absorbed solar are in the caller's units of power (Zqv:
// Btu/h and Btu/h per F). Window height and width are in the caller's length
// unit (ModelParams::metresPerLength, feet by default); the gas-gap physics is
// computed in SI inside.
//
// Errors:
// - Reading the library (XQVWDW, readWindowLibrary): a missing file, a bad
//   token, an early end, a count beyond a table limit, an unknown glass or gas
//   name or an unusable value throws zc::FatalError with a message that names
//   the file, line and item (a fatal input error: the program writes it to its
//   listing and leaves its start code -1).
// - The window routines after reading (an undefined window or window type,
//   more than kMaxWindows windows, a singular or non-finite heat balance, a
//   layer-temperature iteration that does not settle) throw zc::CalcError with
//   WinLib::errorCode when the calling program has set it (not 0), else
//   zc::FatalError. The calling program's main passes either through.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/common/core/constants.h"

namespace zc::window {

// Table limits, checked when the library is read and windows are defined.
constexpr int kMaxGlassTypes = 40;
constexpr int kMaxTablePoints = 21;  // points of a kind-1 optical table
constexpr int kMaxGasTypes = 10;
constexpr int kMaxWindowTypes = 40;
constexpr int kMaxPanes = 5;
constexpr int kMaxLayers = kMaxPanes + 1;  // panes plus one insulation layer
constexpr int kMaxWindows = 50;
constexpr int kTokenLength = 16;  // names keep their first 16 characters
constexpr int kLineLength = 256;  // characters of a library line

constexpr int kMaxSteps = 20;             // largest grid: 20 intervals
constexpr int kGridSize = kMaxSteps + 1;  // entries 0..steps

// How names of the library are folded before they are compared.
enum class NameCase { Lower, Upper };

// Rule of the gap's Nusselt number for tilts below 60 degrees.
enum class NusseltBelow60 {
    // Nu = NuH(horizontal) + Nu60 - NuH(60 degrees): the same value for every
    // tilt below 60 (the calculation programs).
    HorizontalOffset,
    // Nu = NuH(tilt) + Nu60 - NuH(60 degrees) (the window-rating library).
    TiltOffset,
};

// What differs between the calculation programs and the window-rating
// library. chainModel() gives the calculation programs' values.
struct ModelParams {
    int steps = 20;            // grid intervals: angle j*90/steps, cosine k/steps
    double gapSigma = 5.7e-8;  // radiation constant of a gap's factor
    double layerClamp = 0.0;   // combined layer values below it become 0 (0 = none)
    NameCase names = NameCase::Lower;
    double gravity = 9.82;            // m/s2 in the Rayleigh number
    double metresPerLength = 0.3048;  // caller's length unit of height and width
    // The caller's conductance per area unit for 1 W/m2K.
    double siToCaller = units::kConductanceEnglishWindows;
    double initialTempSpan = 68.0;  // layer k of n starts at 32 + k*span/(n+1) F
    NusseltBelow60 below60 = NusseltBelow60::HorizontalOffset;
    // In the angle pass of the combination a kind-1 pane takes its table at
    // the cosine of the angle (false), or the table entry of the step's
    // number (true, the rating library).
    bool kindOneAngleByIndex = false;
};
ModelParams chainModel();
// The window-rating library's values (19 entries, 5.67e-8, clamp 1e-6, names
// in capitals, g = 9.80665, the tilt-dependent rule below 60 degrees, kind-1
// panes by table entry in the angle pass).
ModelParams ratingModel();

using GridTable = std::array<double, kGridSize>;

// One glass type. Tables by cosine: entry k holds the value at cosine
// k/steps (entry 0 grazing: transmittance and absorptances 0).
struct GlassType {
    std::string name;        // folded token, at most 16 characters
    double emitFront = 0.0;  // long-wave emittance of the front face
    double emitBack = 0.0;
    int kind = 3;              // 1 tables, 2 material data, 3 normal T and R,
                               // 4 or more: no optical data (opaque reflector);
                               // 0 and negative are stored as 3
    double thickness = 0.0;    // m (kinds 2 and 3)
    double index = 0.0;        // refractive index (kinds 2 and 3)
    double absorption = 0.0;   // absorption coefficient, 1/m (kinds 2 and 3)
    double normalTrans = 0.0;  // normal-incidence values (all kinds)
    double normalRefl = 0.0;
    double normalAbs = 0.0;
    double diffTrans = 0.0;  // hemispherical values
    double diffAbsFront = 0.0;
    double diffAbsBack = 0.0;
    GridTable trans{}, absFront{}, absBack{};
    GridTable calcTrans{}, calcAbs{};  // kinds 2 and 3: unscaled slab values
    // Kind 1: the input tables (transmittance, front and back absorptance) at
    // points equally spaced from 0 to 90 degrees, and their interval count.
    int intervals = 0;
    std::vector<double> inTrans, inAbsFront, inAbsBack;
};

struct GasType {
    std::string name;
    double k = 0, dk = 0;      // conductivity at 0 C (W/mK) and change per degree
    double mu = 0, dmu = 0;    // dynamic viscosity (kg/ms)
    double rho = 0, drho = 0;  // density (kg/m3)
    double pr = 0, dpr = 0;    // Prandtl number
};

struct Pane {
    int glass = 0;          // 1-based index into WinLib::glass
    bool reversed = false;  // the glass's front faces inwards
};

struct Gap {
    double width = 0.0;      // m
    int gas = 0;             // 1-based index into WinLib::gas
    double radFactor = 0.0;  // sigma / (1/e1 + 1/e2 - 1), 0 when e1 or e2 <= 0
};

struct WindowType {
    std::string name;
    int panes = 0;
    std::array<Pane, kMaxPanes> pane{};
    std::array<Gap, kMaxPanes - 1> gap{};  // gap p between pane p and p+1 (0-based)
};

// Combined optics of a layer stack (a window type, or a case window with its
// movable insulation). Tables by cosine, entries 0..steps. Layer 0 is the
// outermost layer. Front = radiation arriving from outside.
struct CombinedOptics {
    int layers = 0;
    GridTable transFront{}, transBack{}, reflFront{}, reflBack{};
    std::array<GridTable, kMaxLayers> absFront{}, absBack{};
    double diffTransFront = 0, diffTransBack = 0;
    double diffReflFront = 0, diffReflBack = 0;
    std::array<double, kMaxLayers> diffAbsFront{}, diffAbsBack{};
};

// Diffuse transmittance (from outside), reflectances and long-wave
// emittances of a window or window type.
struct DiffuseValues {
    double trans = 0, reflFront = 0, reflBack = 0, emitOut = 0, emitIn = 0;
};

// A window of the case, keyed by the caller's window number.
struct CaseWindow {
    int number = 0;
    int type = 0;         // 1-based window type
    double height = 0.0;  // caller's length unit; also the gap height
    double width = 0.0;
    double tilt = 0.0;      // radians: 0 horizontal, pi/2 vertical
    int tiltDegrees = 0;    // the tilt in whole degrees (wholeDegrees), for the gaps
    int insulationPos = 0;  // 0 none, 1 outside the panes, 2 inside
    double insTrans = 0, insAbsFront = 0, insAbsBack = 0;
    double insEmitOut = 0, insEmitIn = 0;
    double insConductance = 0;               // conductance per area times height times width
    std::array<double, kMaxLayers> temp{};   // degrees F, outermost first
    std::array<double, kMaxLayers> solar{};  // absorbed solar of the hour
    double innerFlow = 0;                    // into the outermost layer from its inner side
    double outerFlow = 0;                    // into the innermost layer from its outer side
    CombinedOptics insulated;                // panes combined with the insulation layer
    // XQVWDW_DIFF's answers, set when the window and its insulation are
    // defined (the gains ask for them several times an hour): of the panes
    // alone, and of the panes with the insulation.
    DiffuseValues typeDiffuse, insulatedDiffuse;
};

// The window tables of one program run.
struct WinLib {
    ModelParams model;
    int errorCode = 0;  // status code for failures of the window routines
    std::vector<GlassType> glass;
    std::vector<GasType> gas;
    std::vector<WindowType> types;
    std::vector<CombinedOptics> typeOptics;  // one per window type
    std::vector<CaseWindow> windows;
    bool insulationOn = false;
    // Counts the changes of the windows' diffuse values (a window or its
    // insulation defined, the insulation switched, the library read): a
    // caller that keeps them knows by it when to take them again.
    unsigned revision = 1;
};

// ---------------------------------------------------------------- reading

// Tokens of a window library: separated by spaces only, "!" starts a comment
// to the end of its line, lines of at most 256 characters, blank lines
// skipped.
class TokenReader {
  public:
    TokenReader(std::string text, std::string fileLabel);
    // Next token (XQV_READ_SUB); throws FatalError at the end of the text.
    // WHAT names the expected item for the message.
    std::string next(const std::string& what);
    int nextInt(const std::string& what);
    double nextReal(const std::string& what);
    int line() const { return line_; }  // line of the last token (1-based)
    [[noreturn]] void fail(const std::string& message) const;

  private:
    std::vector<std::string> lines_;
    std::string label_;
    std::size_t nextLine_ = 0;
    std::string buffer_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

// Letter-case folding of names: Lower maps A-Z and the Latin-1 letters 197,
// 196, 214 to a-z, 229, 228, 246; Upper maps a-z to A-Z.
std::string foldName(const std::string& token, NameCase nameCase);

// True when TOKEN is a real number as the library's reader takes it: a sign,
// digits with an optional point (at least one digit), an optional exponent
// with E or D and its digits. The front end's editors hold their values to it.
bool isLibraryReal(const std::string& token);

// XQV_IN_CA: 1-based index of the first entry equal to NAME, 0 when none.
int XQV_IN_CA(const std::vector<std::string>& list, const std::string& name);

// XQVWDW: reads the window library file into LIB (everything before is
// replaced; the model parameters and errorCode stay), prepares every glass
// type's tables, every gap's radiative factor and every window type's
// combined optics, empties the windows of the case and switches the
// insulation off. Throws zc::FatalError.
void XQVWDW(WinLib& lib, const std::filesystem::path& file);
// The same from the text of a library; LABEL names it in messages.
void readWindowLibrary(WinLib& lib, const std::string& text, const std::string& label);

// ---------------------------------------------------------------- optics

// Fresnel optics of one absorbing pane per polarisation (0 perpendicular,
// 1 parallel). A cosine of 0 or less gives T 0, R 1, A 0.
struct PaneOptics {
    double T[2] = {0, 0}, R[2] = {1, 1}, A[2] = {0, 0};
    double meanT() const { return 0.5 * (T[0] + T[1]); }
    double meanR() const { return 0.5 * (R[0] + R[1]); }
    double meanA() const { return 0.5 * (A[0] + A[1]); }
};
PaneOptics XQV_FRESNEL(double thickness, double index, double absorption, double cosine);

// Linear look-up in a table of INTERVALS + 1 points spread over 0 <= x <= 1;
// X beyond the ends takes the end value, a NaN X gives NaN.
double XQV_INTPOL(const double* table, int intervals, double x);

// Hemispherical integral of values X(j) on the angle grid (j*90/steps
// degrees): (pi/(2 steps)) * sum over j = 1..steps-1 of X(j) sin(j pi/steps).
double hemispherical(const double* angleValues, int steps);

// Prepares the tables of a glass type whose input values are set.
void prepareGlass(const ModelParams& model, GlassType& g);

// A layer for the stack combination. Face 0 = front (outer side), 1 = back.
struct DirectFace {
    double T = 0, Ts = 0, R = 0, Rs = 0, A = 0;  // direct, scattered parts
};
struct StackLayer {
    DirectFace direct[2][2];  // [face][component]; components weigh 0.5 each
    double diffT[2] = {0, 0}, diffR[2] = {0, 0}, diffA[2] = {0, 0};  // per face
};
struct StackResult {
    // [arrival side]: 0 front (from outside), 1 back (from inside)
    double T[2] = {0, 0}, Ts[2] = {0, 0}, R[2] = {0, 0}, Rs[2] = {0, 0};
    std::array<double, kMaxLayers> A[2]{};
};
// XQV_GLASS_COMB: combines N layers (layer 0 outermost) for both arrival
// sides with their multiple reflections. CLAMP > 0 sets combined layer values
// below it to 0.
StackResult XQV_GLASS_COMB(int n, const StackLayer* layers, double clamp = 0.0);

// The direct values of a pane of glass G at cosine C for the stack
// combination (ENTRY >= 0: a kind-1 glass takes that entry of its tables);
// a reversed pane exchanges its faces.
void paneDirect(const ModelParams& model, const GlassType& g, bool reversed, double c, int entry,
                StackLayer& L);
// The diffuse values of a pane of glass G.
void paneDiffuse(const GlassType& g, bool reversed, StackLayer& L);

// A layer of a window's stack besides its panes (movable insulation, a
// fabric): its place in the layer list (0 = in front of the first pane, P
// = behind the last), its diffuse values per face, and its direct values at
// step K (1..steps) of either pass of the combination.
struct ExtraLayer {
    int position = 0;
    double diffT[2] = {0, 0}, diffR[2] = {0, 0}, diffA[2] = {0, 0};
    std::function<void(int k, StackLayer& layer)> direct;
};

// Combines the panes of window type TYPE (1-based), with EXTRA inserted when
// it is given, into the optics of the stack: the angle pass for the
// hemispherical values, then the cosine pass for the tables.
CombinedOptics combineLayers(const WinLib& lib, int type, const ExtraLayer* extra);

// XQV_COMBI: combines the panes of window type TYPE (1-based), plus the
// movable insulation of WINDOW when it is given and its position is above 0.
CombinedOptics XQV_COMBI(const WinLib& lib, int type, const CaseWindow* window);

// Outer and inner long-wave emittance of a window type's panes (inline: the
// thermal program asks for them in every pass).
inline double typeOuterEmittance(const WinLib& lib, int type) {
    const WindowType& wt = lib.types.at(type - 1);
    const Pane& p = wt.pane[0];
    const GlassType& g = lib.glass[p.glass - 1];
    return p.reversed ? g.emitBack : g.emitFront;
}
inline double typeInnerEmittance(const WinLib& lib, int type) {
    const WindowType& wt = lib.types.at(type - 1);
    const Pane& p = wt.pane[wt.panes - 1];
    const GlassType& g = lib.glass[p.glass - 1];
    return p.reversed ? g.emitFront : g.emitBack;
}

struct DirectValues {
    double trans = 0, refl = 0;
};
// XQVWDW_DIR: direct transmittance and reflectance of case window NUMBER for
// a beam from outside (SIDE odd) or inside (SIDE even) at the cosine. An
// undefined window number answers as an opaque element: 0 and 1.
DirectValues XQVWDW_DIR(const WinLib& lib, int number, int side, double cosine);

// XQVWDW_DIFFTYPE: the diffuse values of window type TYPE.
DiffuseValues XQVWDW_DIFFTYPE(const WinLib& lib, int type);

// ---------------------------------------------------------------- windows

// XQVWDW_WDSPC: defines window NUMBER (or redefines it).
void XQVWDW_WDSPC(WinLib& lib, int number, int type, double height, double width, double tilt);
// XQVWDW_MISPC: movable insulation of window NUMBER (position 0 none, 1
// outside, 2 inside).
void XQVWDW_MISPC(WinLib& lib, int number, int position, double condPerArea, double trans,
                  double absFront, double absBack, double emitOut, double emitIn);
// XQVWDW_MION: even = insulation off, odd = on.
void XQVWDW_MION(WinLib& lib, int sw);

// The window with the caller's number, or nullptr.
const CaseWindow* findWindow(const WinLib& lib, int number);
// Layers of a window now: its panes, plus the insulation while it is on.
int layerCount(const WinLib& lib, const CaseWindow& w);
// The combined optics that apply to the window now.
const CombinedOptics& currentOptics(const WinLib& lib, const CaseWindow& w);

// XQVWDW_DIFF: the diffuse values of the window's current optics.
DiffuseValues XQVWDW_DIFF(const WinLib& lib, int number);
// The window's outer long-wave emittance now: XQVWDW_DIFF's emitOut alone.
double outerEmittance(const WinLib& lib, int number);

// Absorbed solar of the hour: HOUR1 sets it from the beam, HOUR2 adds the
// diffuse from both sides, HOUR3 adds a heat to the outermost layer.
void XQVWDW_HOUR1(WinLib& lib, int number, double cosine, double irradiance);
void XQVWDW_HOUR2(WinLib& lib, int number, double outside, double inside);
void XQVWDW_HOUR3(WinLib& lib, int number, double heat);

struct SurfaceTemps {
    double outer = 0, inner = 0;  // degrees F of the outermost and innermost layer
};
// XQVWDW_TEMP: one solution of the layer temperatures with the gap
// conductances at the current temperatures. hOut, hIn film conductances;
// srcOut, srcIn the films times their air or environment temperatures.
SurfaceTemps XQVWDW_TEMP(WinLib& lib, int number, double hOut, double hIn, double srcOut,
                         double srcIn);
// XQVWDW_TEMP repeated until no layer temperature changes by more than TOL
// (F); throws after MAXITER solutions.
SurfaceTemps solveWindowSteady(WinLib& lib, int number, double hOut, double hIn, double srcOut,
                               double srcIn, int maxIter = 100, double tol = 5e-5);

struct WindowFlow {
    double flow = 0, absorbed = 0;
};
// XQVWDW_FLOW: SIDE odd: the inner-side flow of the outermost layer and its
// absorbed solar; even: the outer-side flow of the innermost layer and its.
WindowFlow XQVWDW_FLOW(const WinLib& lib, int number, int side);

// Gap physics.
// XQV_GSP: conductance of pane gap GAP (1-based, between panes GAP and GAP+1)
// of the window at its current layer temperatures, in the caller's units.
double XQV_GSP(const WinLib& lib, const CaseWindow& w, int gap);
// Convective coefficient k Nu / d (W/m2K) of a gas layer of width D (m)
// between surfaces at T1 and T2 (degrees C), in a window of tilt TILT
// (radians, turned for a warmer outer surface inside) and height HEIGHTM (m).
double gasLayerCoefficient(const ModelParams& model, const GasType& gas, double t1, double t2,
                           double d, double tilt, double heightM);
// A tilt (radians) in whole degrees, as the gap's Nusselt rules take it.
int wholeDegrees(double tilt);
double XQV_NUH(double ra, double tilt);
double XQV_NU60(double aspect, double ra);
double XQV_NU90(double aspect, double ra);
// The gap's Nusselt number from Ra, the aspect ratio, the tilt in whole
// degrees and in radians (both already turned for a warmer outer pane).
double gapNusselt(const ModelParams& model, double ra, double aspect, int tiltDeg, double tiltRad);

}  // namespace zc::window
