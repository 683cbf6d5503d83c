/*
 * Iterates the heat balance of one square vertical test window and derives its U-value, g-value
 * and direct transmittance, turning failures into a status and a message. A path file, where used,
 * is first reduced to a project directory; rate then settles window type and shading, loads the
 * library and builds a single RatedWindow. That window goes through three heat-flow runs (summer
 * dark, summer sunlit, winter), the later ones starting from the layer temperatures the run before
 * left in it. Internally a fault travels as a RatingError carrying its status, which
 * rateWindowType converts into the RatingResult.
 */
#include "winprops/rating.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"
#include "calc/common/window/winlib.h"
#include "platform/files.h"
#include "platform/text.h"
#include "winprops/rated_window.h"
#include "winprops/shading_state.h"

namespace zomar1 {

namespace win = zc::window;

namespace {

// The test window: 1.2 m by 1.2 m, vertical.
constexpr double kSideFt = 3.9370079;
// The square of kSideFt held as its own number, so the two must change together: the window is
// built from the side, while the film coefficients and flow conversions use this area.
constexpr double kAreaFt2 = 15.500031;
constexpr double kTilt = 1.5707964;
// W/m2K of the whole window to Btu/h.F, and W/m2 to Btu/h.
constexpr double kConductance = zc::units::kConductanceEnglish * kAreaFt2;
constexpr double kIrradiance =
    500.0 * 1.8 * zc::units::kConductanceEnglish * kAreaFt2;  // 2456.7324 Btu/h at 500 W/m2
constexpr double kSigma = 5.67e-8;
// The winter temperature difference (36 F) times the area and the factor:
// turns the winter heat flow (Btu/h) into W/m2K.
constexpr double kWinterFlowToU = 36.0 * kAreaFt2 * zc::units::kConductanceEnglish;
// Conduction resistance of a pane: 4 mm of glass of conductivity 1 W/mK.
constexpr double kPaneResistance = 0.004 / 1.0;
// The layer temperature of the innermost layer settles within this (F).
constexpr double kTolerance = 0.00005;
// Far more passes than any window needs; reaching it means no settling.
constexpr int kMaxPasses = 1000;

struct Conditions {
    double tOut, tIn;    // F
    double hcOut, hcIn;  // W/m2K
};
constexpr Conditions kSummer{86.0, 77.0, 8.0, 2.5};
constexpr Conditions kWinter{32.0, 68.0, 20.0, 3.6};

double kelvin(double f) {
    return (f - 32.0) * 5.0 / 9.0 + 273.15;
}

// Radiative plus convective film coefficient of the whole window (Btu/h.F)
// between a surface at TS and air at TA (F).
double film(double ts, double ta, double emittance, double hc) {
    // The product (s + a)(s² + a²) equals (s⁴ - a⁴) / (s - a) without the division, so equal
    // surface and air temperatures are no special case. At 68 F on both sides it gives about 5.71
    // W/m2K for an emittance of 1, before the area conversion.
    const double s = kelvin(ts), a = kelvin(ta);
    return (s + a) * (s * s + a * a) * emittance * kSigma * kConductance + hc * kConductance;
}

class RatingError : public std::exception {
  public:
    RatingError(RatingStatus status, std::string message)
        : status_(status), message_(std::move(message)) {}
    RatingStatus status() const { return status_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    RatingStatus status_;
    std::string message_;
};

// The heat flow from the room into the window (Btu/h) once the layer
// temperatures have settled under CONDITIONS with DIRECT solar on the
// window's front: through the inner surface, and through an inside shading
// layer to the layer behind it.
double roomHeatFlow(RatedWindow& w, const Conditions& c, double direct, double emitOut,
                    double emitIn) {
    // hour1 has to come first because it sets the absorbed solar, while the other two add to it;
    // this also clears what an earlier run left in the window.
    w.hour1(1.0, 1.0, direct);
    w.hour2(0.0, 0.0);
    w.hour3(0.0);
    const int n = w.layers();
    const double hcout = c.hcOut * kConductance, hcin = c.hcIn * kConductance;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // A reference into the window, so after temp() it shows the new temperatures; the old
        // innermost value must therefore be copied into before.
        const auto& t = w.temps();
        const double before = t[static_cast<std::size_t>(n - 1)];
        // The radiative part depends on the surface temperatures, so both films are formed anew in
        // each pass; the convective parts stay fixed.
        const double hout = film(t[0], c.tOut, emitOut, c.hcOut);
        const double hin = film(t[static_cast<std::size_t>(n - 1)], c.tIn, emitIn, c.hcIn);
        if (!std::isfinite(hout) || !std::isfinite(hin))
            throw RatingError(RatingStatus::NotFinite,
                              "the film coefficients are not finite numbers");
        const double X = w.temp(hout, hin, hcout, hcin, hout * c.tOut, hin * c.tIn, hcout * c.tOut,
                                hcin * c.tIn);
        if (std::abs(t[static_cast<std::size_t>(n - 1)] - before) <= kTolerance) {
            const double behind = n >= 2 ? t[static_cast<std::size_t>(n - 2)] : 0.0;
            // X couples the room to the layer behind an inside shading layer, and the rest of the
            // film acts on the innermost layer. With hin 60, X 10, room 68 F, layer behind 50 F
            // and innermost layer 58 F the flow is 10 x 18 + 50 x 10 = 680 Btu/h. Without such a
            // layer X is 0 and the first term vanishes, which is why a single layer can use 0 for
            // behind.
            return X * (c.tIn - behind) + (hin - X) * (c.tIn - t[static_cast<std::size_t>(n - 1)]);
        }
    }
    throw RatingError(RatingStatus::NotConverged, "the layer temperatures did not settle in " +
                                                      std::to_string(kMaxPasses) + " passes");
}

WindowProperties rate(const std::filesystem::path& projectDir, int windowType, int shadingFlag) {
    ShadingState state;
    // The stored state is read before the library because it replaces the caller's window type,
    // which is then range-checked like one passed in.
    if (shadingFlag == kUseStoredShading) {
        try {
            state = readShadingState(projectDir);
        } catch (const std::exception& e) {
            throw RatingError(RatingStatus::ShadingStateUnreadable, e.what());
        }
        if (state.storedWindowType == 0)
            throw RatingError(RatingStatus::ShadingStateUnreadable,
                              "no stored shading state names a window type");
        windowType = state.storedWindowType;
    }
    win::WinLib lib;
    lib.model = win::ratingModel();
    try {
        win::XQVWDW(lib, platform::resolveFile(projectDir, "Wndw.Lib"));
    } catch (const zc::FatalError& e) {
        throw RatingError(RatingStatus::LibraryUnreadable, e.what());
    }
    const int types = static_cast<int>(lib.types.size());
    if (windowType < 1 || windowType > types)
        throw RatingError(RatingStatus::WindowTypeOutOfRange,
                          "window type " + std::to_string(windowType) +
                              ": the window library has " + std::to_string(types) +
                              " window types");
    const int panes = lib.types[static_cast<std::size_t>(windowType - 1)].panes;
    // This check waits for the library because the pane count limits the shading position; it must
    // precede blindSpec and fabricSpec, which receive the stored values as they are.
    if (shadingFlag == kUseStoredShading) {
        std::string fault = checkSelection(state, panes);
        if (fault.empty() && (state.kind == 1 || state.kind == 2) && state.position == panes + 1 &&
            state.storedPaneCount != panes)
            fault = "the stored pane count " + std::to_string(state.storedPaneCount) +
                    " is not that of window type " + std::to_string(windowType) + " (" +
                    std::to_string(panes) + ")";
        if (!fault.empty()) throw RatingError(RatingStatus::ShadingStateUnreadable, fault);
    }
    WindowProperties out;
    try {
        RatedWindow w(lib, windowType, kSideFt, kSideFt, kTilt);
        if (shadingFlag == kUseStoredShading) {
            if (state.kind == 1)
                w.blindSpec(state.position, state.blind);
            else if (state.kind == 2)
                w.fabricSpec(state.position, 12.0, state.fabric);
            // A stored kind other than 1 or 2 switches the layer off, and the type is rated
            // unshaded. The switch comes before dir and diff so that their values belong to the
            // window as it is rated.
            w.shadeSwitch(state.kind == 1 || state.kind == 2);
        }
        out.directTrans = w.dir(1, 1.0, 1.0).trans;
        const win::DiffuseValues d = w.diff();
        const double dark = roomHeatFlow(w, kSummer, 0.0, d.emitOut, d.emitIn);
        const double sunlit = roomHeatFlow(w, kSummer, kIrradiance, d.emitOut, d.emitIn);
        // Absorbed sun warms the layers and lowers the flow out of the room; that drop is the
        // inward part of the absorbed heat. Flows of 100 dark and -391.35 sunlit give 491.35 /
        // 2456.73 = 0.2, and with a direct transmittance of 0.6 the g-value is 0.8.
        out.gValue = (dark - sunlit) / kIrradiance + out.directTrans;
        const double winter = roomHeatFlow(w, kWinter, 0.0, d.emitOut, d.emitIn);
        // The heat balance leaves out conduction through the glass, so it is added here as a
        // series resistance. A flow of 196.54 Btu/h gives a surface U of 2.0; two panes make it 1
        // / (0.5 + 0.008) = 1.969.
        const double surfaceU = winter / kWinterFlowToU;
        // A shading layer adds no conduction resistance of its own.
        out.uValue = 1.0 / (1.0 / surfaceU + panes * kPaneResistance);
    } catch (const zc::FatalError& e) {
        throw RatingError(RatingStatus::NotFinite, e.what());
    } catch (const std::domain_error& e) {
        throw RatingError(RatingStatus::NotFinite, e.what());
    }
    for (double v : {out.uValue, out.gValue, out.directTrans})
        if (!std::isfinite(v))
            throw RatingError(RatingStatus::NotFinite, "the rating gave no finite values");
    return out;
}

}  // namespace

RatingResult rateWindowType(const std::filesystem::path& projectDir, int windowType,
                            int shadingFlag) {
    RatingResult r;
    try {
        // The values are assigned only when rate returns, so a failed rating keeps them at 0.
        // RatingError must be caught before std::exception, its base, or its status would be lost
        // as Failed.
        r.values = rate(projectDir, windowType, shadingFlag);
        r.status = RatingStatus::Ok;
    } catch (const RatingError& e) {
        r.status = e.status();
        r.message = e.what();
    } catch (const std::exception& e) {
        r.status = RatingStatus::Failed;
        r.message = e.what();
    }
    return r;
}

RatingResult rateFromPathFile(const std::filesystem::path& pathFile, int windowType,
                              int shadingFlag) {
    RatingResult r;
    std::error_code ec;
    // With the error code the test returns false instead of throwing, so a directory or an
    // inaccessible path is also reported as missing.
    if (!std::filesystem::is_regular_file(pathFile, ec)) {
        r.status = RatingStatus::PathFileMissing;
        r.message = pathFile.string() + " does not exist";
        return r;
    }
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(pathFile);
    } catch (const std::exception& e) {
        r.status = RatingStatus::PathFileUnreadable;
        r.message = e.what();
        return r;
    }
    std::string dir = lines.empty() ? std::string() : platform::trimTrailingBlanks(lines.front());
    // The length test keeps a lone "/" as the root directory, while "/data/p/" becomes "/data/p".
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.empty()) {
        r.status = RatingStatus::PathFileUnreadable;
        r.message = pathFile.string() + " names no project directory";
        return r;
    }
    return rateWindowType(dir, windowType, shadingFlag);
}

}  // namespace zomar1
