// Reader of the project's window library Wndw.Lib: the token stream, the
// glass, gas and window types, the radiative factors of the gaps and the
// preparation of every glass and window type's optics.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "calc/common/window/winlib.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace zc::window {

ModelParams chainModel() {
    return ModelParams{};
}

ModelParams ratingModel() {
    ModelParams m;
    m.steps = 18;
    m.gapSigma = 5.67e-8;
    m.layerClamp = 1e-6;
    m.names = NameCase::Upper;
    m.gravity = 9.80665;
    m.siToCaller = units::kConductanceEnglish;
    m.initialTempSpan = 36.0;
    m.below60 = NusseltBelow60::TiltOffset;
    m.kindOneAngleByIndex = true;
    return m;
}

// ---------------------------------------------------------------- tokens

TokenReader::TokenReader(std::string text, std::string fileLabel)
    : lines_(platform::splitLines(text)), label_(std::move(fileLabel)) {}

void TokenReader::fail(const std::string& message) const {
    std::string where = label_;
    if (line_ > 0) where += ", line " + std::to_string(line_);
    throw zc::FatalError(where + ": " + message);
}

std::string TokenReader::next(const std::string& what) {
    for (;;) {
        while (pos_ < buffer_.size() && buffer_[pos_] == ' ') ++pos_;
        if (pos_ < buffer_.size()) break;
        if (nextLine_ >= lines_.size()) {
            line_ = static_cast<int>(lines_.size());
            fail("the file ends before the " + what);
        }
        std::string text = lines_[nextLine_++];
        line_ = static_cast<int>(nextLine_);
        // A "!" starts a comment that runs to the end of the line.
        std::size_t bang = text.find('!');
        if (bang != std::string::npos) text.erase(bang);
        // Lines hold at most 256 characters; text beyond them would be lost
        // without notice, so it is refused.
        if (text.size() > static_cast<std::size_t>(kLineLength)) {
            if (text.find_first_not_of(' ', kLineLength) != std::string::npos)
                fail("the line is longer than " + std::to_string(kLineLength) + " characters");
            text.resize(kLineLength);
        }
        buffer_ = std::move(text);
        pos_ = 0;
    }
    std::size_t end = buffer_.find(' ', pos_);
    if (end == std::string::npos) end = buffer_.size();
    std::string token = buffer_.substr(pos_, end - pos_);
    pos_ = end;
    return token;
}

std::string foldName(const std::string& token, NameCase nameCase) {
    if (nameCase == NameCase::Upper) return platform::asciiUppered(token);
    // Lower case: the ASCII letters and the Latin-1 capitals 197, 196 and
    // 214 (A ring, A and O with dots), each 32 below its small letter.
    std::string out = platform::asciiLowered(token);
    for (char& ch : out) {
        const auto u = static_cast<unsigned char>(ch);
        if (u == 197 || u == 196 || u == 214) ch = static_cast<char>(u + 32);
    }
    return out;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number: optional sign and digits.
bool parseInt(const std::string& t, long long& value) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size()) return false;
    for (std::size_t j = i; j < t.size(); ++j)
        if (!isDigit(t[j])) return false;
    if (t.size() - i > 9) return false;  // beyond a 32-bit count
    value = std::strtoll(t.c_str(), nullptr, 10);
    return true;
}

// A real in free form: sign, digits with an optional point, an optional
// exponent with E or D. The whole token counts (a number is never cut).
bool parseReal(const std::string& t, double& value) {
    // The decimal parser takes the exponent letter E; a D is the same.
    std::string s = t;
    if (const std::size_t d = s.find_first_of("dD"); d != std::string::npos) s[d] = 'e';
    const std::optional<double> v = platform::parseDecimal(s);
    if (!v) return false;
    value = *v;
    return true;
}

}  // namespace

bool isLibraryReal(const std::string& token) {
    double value = 0;
    return parseReal(token, value);
}

int TokenReader::nextInt(const std::string& what) {
    std::string token = next(what);
    long long v = 0;
    if (!parseInt(token, v)) fail("\"" + token + "\" is not a whole number (" + what + ")");
    return static_cast<int>(v);
}

double TokenReader::nextReal(const std::string& what) {
    std::string token = next(what);
    double v = 0;
    if (!parseReal(token, v)) fail("\"" + token + "\" is not a number (" + what + ")");
    return v;
}

int XQV_IN_CA(const std::vector<std::string>& list, const std::string& name) {
    const std::string key = platform::trimTrailingBlanks(name);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (platform::trimTrailingBlanks(list[i]) == key) return static_cast<int>(i) + 1;
    return 0;
}

// ---------------------------------------------------------------- library

namespace {

std::string nth(const char* what, int i) {
    return std::string(what) + " " + std::to_string(i);
}

// A count with its table limit.
int readCount(TokenReader& tr, const std::string& what, int limit) {
    int n = tr.nextInt("number of " + what);
    if (n < 0) tr.fail("the number of " + what + " is negative (" + std::to_string(n) + ")");
    if (n > limit)
        tr.fail(std::to_string(n) + " " + what + " exceed the limit of " + std::to_string(limit));
    return n;
}

// Absorption coefficient, per metre of the slab's thickness, that makes a
// slab opaque: exp(-1000) is 0 in double precision.
constexpr double kOpaqueDepth = 1000.0;

// True when the Fresnel values of the glass's slab, scaled to its normal
// transmittance and absorptance, stay physical (T >= 0, A >= 0, T + A <= 1)
// for both polarisations at every cosine the model evaluates them at: the
// points of the angle grid and of the cosine grid. Between the points the
// tables interpolate, which keeps the bounds.
bool scaledSlabPhysical(const ModelParams& model, const GlassType& g) {
    const PaneOptics n = XQV_FRESNEL(g.thickness, g.index, g.absorption, 1.0);
    const double st = n.meanT() > 1e-12 ? g.normalTrans / n.meanT() : 0.0;
    const double sa = n.meanA() > 1e-12 ? g.normalAbs / n.meanA() : 0.0;
    const int N = model.steps;
    const double h = kPi / (2.0 * N);
    auto physical = [&](double c) {
        const PaneOptics f = XQV_FRESNEL(g.thickness, g.index, g.absorption, c);
        for (int p = 0; p < 2; ++p)
            if (f.T[p] * st + f.A[p] * sa > 1.0 + 1e-12 || f.A[p] * sa < -1e-12) return false;
        return true;
    };
    for (int j = 0; j <= N; ++j)
        if (!physical(std::cos(j * h))) return false;
    for (int k = 1; k <= N; ++k)
        if (!physical(static_cast<double>(k) / N)) return false;
    return true;
}

// Kind 3: the slab whose Fresnel optics the glass's tables are scaled from.
// An uncoated glass (R at most 0.1) gets the slab that reproduces its normal
// transmittance T and reflectance R exactly, so its values are physical at
// every angle; T = 0 makes it opaque and R = 0 gives it the index 1. A coated
// glass (R above 0.1) takes the standard substitute slab. Scaled to T and the
// absorptance, that slab can absorb more than the light it receives at
// oblique incidence when the glass absorbs far more than the slab (a low T);
// its absorption coefficient is then the one at which the slab transmits
// exactly T at normal incidence. Such a slab reflects less than the glass
// (at most 8.2 percent against more than 10), so the absorptance is scaled
// down and the values stay physical at every angle.
void deriveSlab(const ModelParams& model, GlassType& g) {
    const double T = g.normalTrans, R = g.normalRefl;
    g.thickness = 1.0;
    if (R <= 0.1) {
        const double b = 2.0 - R;
        const double e = T * T + R * b + 1.0;
        const double r =
            std::max(0.0, (e - std::sqrt(std::max(0.0, e * e - 4.0 * R * b))) * 0.5 / b);
        const double sr = std::sqrt(r);
        g.index = (1.0 + sr) / (1.0 - sr);
        // Internal transmittance of the slab: from R = r (1 + tau T), or T
        // itself when the surfaces reflect nothing.
        double tau = r > 0.0 ? (T > 0.0 ? (R - r) / (T * r) : 0.0) : T;
        tau = std::min(1.0, tau);
        g.absorption = tau > 0.0 ? -std::log(tau) : kOpaqueDepth;
        if (g.absorption < 0.0) g.absorption = 0.0;
        return;
    }
    g.index = 1.52;
    g.absorption = 120.0;
    g.thickness = T > 0.65 ? 0.002 : 0.003;
    if (scaledSlabPhysical(model, g)) return;
    // Internal transmittance tau of the slab with normal transmittance T:
    // T r^2 tau^2 + (1 - r)^2 tau - T = 0, r the reflectance of one surface.
    const double s = (g.index - 1.0) / (g.index + 1.0);
    const double r = s * s;
    const double q = (1.0 - r) * (1.0 - r);
    const double tau =
        T > 0.0 ? (-q + std::sqrt(q * q + 4.0 * T * T * r * r)) / (2.0 * T * r * r) : 0.0;
    g.absorption =
        tau > 0.0 ? -std::log(std::min(1.0, tau)) / g.thickness : kOpaqueDepth / g.thickness;
}

// A name of the library: the whole token, folded to the model's letter
// case. The tables keep its first 16 characters.
std::string readName(TokenReader& tr, const std::string& what, const ModelParams& model) {
    return foldName(tr.next(what), model.names);
}

std::string cutName(const std::string& full) {
    return full.substr(0, std::min<std::size_t>(full.size(), kTokenLength));
}

// Refuses a name whose first 16 characters are those of an earlier entry of
// the same list: the tables could not tell the two apart.
void checkDistinct(TokenReader& tr, const std::string& what,
                   const std::vector<std::string>& fullNames, const std::string& full) {
    const std::string cut = cutName(full);
    for (std::size_t j = 0; j < fullNames.size(); ++j)
        if (cutName(fullNames[j]) == cut)
            tr.fail(what + " " + std::to_string(fullNames.size() + 1) + " (" + full + ") and " +
                    what + " " + std::to_string(j + 1) + " (" + fullNames[j] +
                    ") have the same first " + std::to_string(kTokenLength) +
                    " characters; names must differ within them");
}

// A value that must lie in 0 to 1.
void checkFraction(TokenReader& tr, const std::string& named, const std::string& what, double v) {
    if (!(v >= 0.0 && v <= 1.0))
        tr.fail(named + ": the " + what + " " + zc::numberText(v) + " is not in 0 to 1");
}

// The physical checks of a glass type: emittances in 0 to 1, and in every
// row of optical data a transmittance and reflectances in 0 to 1 whose sum
// is at most 1.
void checkGlass(TokenReader& tr, const std::string& named, const GlassType& g,
                const std::vector<double>& reflFront, const std::vector<double>& reflBack) {
    checkFraction(tr, named, "front emittance", g.emitFront);
    checkFraction(tr, named, "back emittance", g.emitBack);
    if (g.kind == 1) {
        for (std::size_t k = 0; k < g.inTrans.size(); ++k) {
            const std::string row = "row " + std::to_string(k + 1);
            checkFraction(tr, named, "transmittance of " + row, g.inTrans[k]);
            checkFraction(tr, named, "front reflectance of " + row, reflFront[k]);
            checkFraction(tr, named, "back reflectance of " + row, reflBack[k]);
            for (double r : {reflFront[k], reflBack[k]})
                if (g.inTrans[k] + r > 1.0 + 1e-9)
                    tr.fail(named + ": in " + row + " transmittance " +
                            zc::numberText(g.inTrans[k]) + " and reflectance " + zc::numberText(r) +
                            " add up to more than 1");
        }
    } else if (g.kind == 2) {
        if (g.thickness < 0.0) tr.fail(named + ": the thickness is negative");
        if (g.index < 1.0) tr.fail(named + ": the refractive index is below 1");
        if (g.absorption < 0.0) tr.fail(named + ": the absorption coefficient is negative");
    } else if (g.kind == 3) {
        if (g.normalTrans < 0.0 || g.normalRefl < 0.0 || g.normalTrans + g.normalRefl > 1.0 + 1e-9)
            tr.fail(named + ": transmittance " + zc::numberText(g.normalTrans) +
                    " and reflectance " + zc::numberText(g.normalRefl) +
                    " must be 0 or more with a sum of at most 1");
    }
}

void readGlass(TokenReader& tr, const ModelParams& model, int i, GlassType& g,
               std::vector<std::string>& fullNames) {
    const std::string who = nth("glass type", i);
    const std::string full = readName(tr, "name of " + who, model);
    checkDistinct(tr, "glass type", fullNames, full);
    fullNames.push_back(full);
    g.name = cutName(full);
    const std::string named = who + " (" + g.name + ")";
    g.emitFront = tr.nextReal("front emittance of " + named);
    g.emitBack = tr.nextReal("back emittance of " + named);
    g.kind = tr.nextInt("kind of " + named);
    if (g.kind <= 0) g.kind = 3;
    std::vector<double> rf, rb;
    if (g.kind == 1) {
        const int n = tr.nextInt("number of table points of " + named);
        if (n < 1 || n > kMaxTablePoints)
            tr.fail(named + " has " + std::to_string(n) + " table points; 1 to " +
                    std::to_string(kMaxTablePoints) + " are allowed");
        std::vector<double> t(n);
        rf.resize(n);
        rb.resize(n);
        for (int k = 0; k < n; ++k) t[k] = tr.nextReal("transmittance of " + named);
        for (int k = 0; k < n; ++k) rf[k] = tr.nextReal("front reflectance of " + named);
        for (int k = 0; k < n; ++k) rb[k] = tr.nextReal("back reflectance of " + named);
        g.intervals = n - 1;
        g.inTrans = t;
        g.inAbsFront.resize(n);
        g.inAbsBack.resize(n);
        for (int k = 0; k < n; ++k) {
            g.inAbsFront[k] = 1.0 - rf[k] - t[k];
            g.inAbsBack[k] = 1.0 - rb[k] - t[k];
        }
        g.normalTrans = t[0];
        g.normalRefl = rf[0];
        g.normalAbs = g.inAbsFront[0];
    } else if (g.kind == 2) {
        g.thickness = tr.nextReal("thickness of " + named) / 1000.0;
        g.index = tr.nextReal("refractive index of " + named);
        g.absorption = tr.nextReal("absorption coefficient of " + named);
    } else if (g.kind == 3) {
        g.normalTrans = tr.nextReal("transmittance of " + named);
        g.normalRefl = tr.nextReal("reflectance of " + named);
    }
    checkGlass(tr, named, g, rf, rb);
    if (g.kind == 2) {
        const PaneOptics f = XQV_FRESNEL(g.thickness, g.index, g.absorption, 1.0);
        g.normalTrans = f.meanT();
        g.normalRefl = f.meanR();
        g.normalAbs = f.meanA();
    } else if (g.kind == 3) {
        g.normalAbs = 1.0 - g.normalTrans - g.normalRefl;
        deriveSlab(model, g);
    }
    prepareGlass(model, g);
}

// The physical checks of a gas type: conductivity, viscosity, density and
// Prandtl number above 0 at 0 degrees C.
void checkGas(TokenReader& tr, const std::string& named, const GasType& gas) {
    if (!(gas.k > 0.0) || !(gas.mu > 0.0))
        tr.fail(named + ": conductivity and viscosity must be above 0");
    if (!(gas.rho > 0.0) || !(gas.pr > 0.0))
        tr.fail(named + ": density and Prandtl number must be above 0");
}

void readGas(TokenReader& tr, const ModelParams& model, int i, GasType& gas,
             std::vector<std::string>& fullNames) {
    const std::string who = nth("gas type", i);
    const std::string full = readName(tr, "name of " + who, model);
    checkDistinct(tr, "gas type", fullNames, full);
    fullNames.push_back(full);
    gas.name = cutName(full);
    const std::string named = who + " (" + gas.name + ")";
    double* v[8] = {&gas.k, &gas.dk, &gas.mu, &gas.dmu, &gas.rho, &gas.drho, &gas.pr, &gas.dpr};
    static const char* items[8] = {
        "conductivity", "conductivity change", "viscosity",      "viscosity change",
        "density",      "density change",      "Prandtl number", "Prandtl number change"};
    for (int k = 0; k < 8; ++k) *v[k] = tr.nextReal(std::string(items[k]) + " of " + named);
    checkGas(tr, named, gas);
}

// Window types find their glass and gas by the whole name.
void readWindowType(TokenReader& tr, WinLib& lib, int i, WindowType& wt,
                    const std::vector<std::string>& glassNames,
                    const std::vector<std::string>& gasNames) {
    const std::string who = nth("window type", i);
    wt.name = cutName(readName(tr, "name of " + who, lib.model));
    const std::string named = who + " (" + wt.name + ")";
    wt.panes = tr.nextInt("pane count of " + named);
    if (wt.panes < 1 || wt.panes > kMaxPanes)
        tr.fail(named + " has " + std::to_string(wt.panes) + " panes; 1 to " +
                std::to_string(kMaxPanes) + " are allowed");
    for (int p = 0; p < wt.panes; ++p) {
        const std::string glassName =
            readName(tr, "glass of pane " + std::to_string(p + 1) + " of " + named, lib.model);
        wt.pane[p].glass = XQV_IN_CA(glassNames, glassName);
        if (wt.pane[p].glass == 0)
            tr.fail(named + ": glass \"" + glassName + "\" is not in the list of glass types");
        wt.pane[p].reversed =
            tr.nextInt("orientation of pane " + std::to_string(p + 1) + " of " + named) >= 1;
        if (p + 1 < wt.panes) {
            Gap& gap = wt.gap[p];
            gap.width =
                tr.nextReal("gap width after pane " + std::to_string(p + 1) + " of " + named) /
                1000.0;
            if (!(gap.width > 0.0)) tr.fail(named + ": a gap width must be above 0 mm");
            const std::string gasName =
                readName(tr, "gas after pane " + std::to_string(p + 1) + " of " + named, lib.model);
            gap.gas = XQV_IN_CA(gasNames, gasName);
            if (gap.gas == 0)
                tr.fail(named + ": gas \"" + gasName + "\" is not in the list of gas types");
        }
    }
    // Radiative factor of every gap from the emittances that face it.
    for (int p = 0; p + 1 < wt.panes; ++p) {
        const Pane& a = wt.pane[p];
        const Pane& b = wt.pane[p + 1];
        const GlassType& ga = lib.glass[a.glass - 1];
        const GlassType& gb = lib.glass[b.glass - 1];
        const double e1 = a.reversed ? ga.emitFront : ga.emitBack;
        const double e2 = b.reversed ? gb.emitBack : gb.emitFront;
        wt.gap[p].radFactor =
            (e1 <= 0.0 || e2 <= 0.0) ? 0.0 : lib.model.gapSigma / (1.0 / e1 + 1.0 / e2 - 1.0);
    }
}

}  // namespace

void readWindowLibrary(WinLib& lib, const std::string& text, const std::string& label) {
    WinLib fresh;
    fresh.model = lib.model;
    fresh.errorCode = lib.errorCode;
    if (fresh.model.steps < 1 || fresh.model.steps > kMaxSteps)
        throw zc::FatalError("window model: grid steps must be 1 to " + std::to_string(kMaxSteps));
    TokenReader tr(text, label);

    const int ng = readCount(tr, "glass types", kMaxGlassTypes);
    std::vector<std::string> glassNames;
    for (int i = 1; i <= ng; ++i) {
        GlassType g;
        readGlass(tr, fresh.model, i, g, glassNames);
        fresh.glass.push_back(std::move(g));
    }
    const int ngas = readCount(tr, "gas types", kMaxGasTypes);
    std::vector<std::string> gasNames;
    for (int i = 1; i <= ngas; ++i) {
        GasType gas;
        readGas(tr, fresh.model, i, gas, gasNames);
        fresh.gas.push_back(gas);
    }
    const int nw = readCount(tr, "window types", kMaxWindowTypes);
    for (int i = 1; i <= nw; ++i) {
        WindowType wt;
        readWindowType(tr, fresh, i, wt, glassNames, gasNames);
        fresh.types.push_back(wt);
        fresh.typeOptics.push_back(XQV_COMBI(fresh, i, nullptr));
    }
    fresh.windows.clear();
    fresh.insulationOn = false;
    fresh.revision = lib.revision + 1;
    lib = std::move(fresh);
}

void XQVWDW(WinLib& lib, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw zc::FatalError("Window library not found: " + file.string());
    std::string bytes;
    try {
        bytes = platform::readBytes(file);
    } catch (const std::exception& e) {
        throw zc::FatalError("Window library cannot be read: " + file.string());
    }
    readWindowLibrary(lib, bytes, file.filename().string());
}

}  // namespace zc::window
