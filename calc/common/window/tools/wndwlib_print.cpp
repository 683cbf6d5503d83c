// wndwlib-print: reads a window library (Wndw.Lib) as the calculation
// programs do and prints, for every glass type, its values at normal
// incidence and its hemispherical values, and for every window type its
// combined values.
//
//   wndwlib-print <window library file>
//
// Exit status 0 after printing, 1 when the library cannot be read (the
// reader's message on standard error), 2 for a wrong command line.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "calc/common/window/winlib.h"
#include "platform/number_text.h"

using namespace zc::window;

namespace {

// Callers pass c_str() of the returned temporary to printf, which is valid until the end of that
// statement; the pointer must not be kept longer.
std::string num(double v, int decimals = 4) {
    return platform::fixedText(v, decimals);
}

// V with at most DIGITS significant digits (printf's "%.*g"), with a "+"
// before a value that is not negative when PLUS.
std::string general(double v, int digits, bool plus = false) {
    // At most five digits are asked for, and a text like -1.2345e-308 has 12 characters, so the
    // buffer cannot run out and the error code is not read.
    char buf[64];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits).ptr;
    // The sign bit is tested, not v >= 0: to_chars writes -0.0 as "-0", and a comparison would
    // turn that into "+-0".
    return (plus && !std::signbit(v) ? "+" : "") +
           std::string(buf, static_cast<std::size_t>(end - buf));
}

void printGlass(const WinLib& lib, int i, const GlassType& g) {
    // The tables run over the cosine, and entry N is cosine 1, normal incidence.
    const int N = lib.model.steps;
    std::printf("  %2d %-16s kind %d  emittance front %s back %s\n", i, g.name.c_str(), g.kind,
                num(g.emitFront, 3).c_str(), num(g.emitBack, 3).c_str());
    // For a kind 3 glass these are derived numbers, not the library's: one with low reflectance
    // shows a nominal thickness of 1 m.
    if (g.kind == 2 || g.kind == 3)
        std::printf("      slab       thickness %s m  index %s  absorption %s 1/m\n",
                    num(g.thickness, 4).c_str(), num(g.index, 4).c_str(),
                    num(g.absorption, 3).c_str());
    // Must return before the tables are used: this kind has no optical data behind it.
    if (g.kind >= 4) {
        std::printf("      no optical data (opaque)\n");
        return;
    }
    // One transmittance serves both faces, and the reflectances follow from it: T 0.6 with Af 0.3
    // and Ab 0.25 gives Rf 0.1 and Rb 0.15.
    const double t = g.trans[N], af = g.absFront[N], ab = g.absBack[N];
    std::printf("      normal     T %s  Rf %s  Rb %s  Af %s  Ab %s\n", num(t).c_str(),
                num(1 - t - af).c_str(), num(1 - t - ab).c_str(), num(af).c_str(), num(ab).c_str());
    // These reflectances are remainders as well, so they also take up the small shortfall of the
    // hemispherical quadrature.
    std::printf("      hemisph.   T %s  Rf %s  Rb %s  Af %s  Ab %s\n", num(g.diffTrans).c_str(),
                num(1 - g.diffTrans - g.diffAbsFront).c_str(),
                num(1 - g.diffTrans - g.diffAbsBack).c_str(), num(g.diffAbsFront).c_str(),
                num(g.diffAbsBack).c_str());
}

void printType(const WinLib& lib, int i, const WindowType& wt) {
    const int N = lib.model.steps;
    const CombinedOptics& o = lib.typeOptics[i - 1];
    std::string layout;
    // Panes run from the outermost inwards, and gap p - 1 lies before pane p. A double window
    // reads "clear4 | 12.0 mm air | clear4".
    for (int p = 0; p < wt.panes; ++p) {
        if (p > 0) {
            const Gap& g = wt.gap[p - 1];
            layout += " | " + num(g.width * 1000.0, 1) + " mm " + lib.gas[g.gas - 1].name + " | ";
        }
        layout += lib.glass[wt.pane[p].glass - 1].name;
        if (wt.pane[p].reversed) layout += " (reversed)";
    }
    std::printf("  %2d %-16s %d pane%s: %s\n", i, wt.name.c_str(), wt.panes,
                wt.panes == 1 ? "" : "s", layout.c_str());
    std::printf("      normal     Tf %s  Rf %s  Tb %s  Rb %s\n", num(o.transFront[N]).c_str(),
                num(o.reflFront[N]).c_str(), num(o.transBack[N]).c_str(),
                num(o.reflBack[N]).c_str());
    std::string af, ab, df, db;
    // One absorptance per layer, outermost first, in the same order as the layout line.
    for (int l = 0; l < o.layers; ++l) {
        af.append(" ").append(num(o.absFront[l][N]));
        ab.append(" ").append(num(o.absBack[l][N]));
        df.append(" ").append(num(o.diffAbsFront[l]));
        db.append(" ").append(num(o.diffAbsBack[l]));
    }
    std::printf("      normal     A front%s  A back%s\n", af.c_str(), ab.c_str());
    std::printf("      hemisph.   Tf %s  Rf %s  Tb %s  Rb %s\n", num(o.diffTransFront).c_str(),
                num(o.diffReflFront).c_str(), num(o.diffTransBack).c_str(),
                num(o.diffReflBack).c_str());
    std::printf("      hemisph.   A front%s  A back%s\n", df.c_str(), db.c_str());
    std::printf("      emittance  outer %s  inner %s\n", num(typeOuterEmittance(lib, i), 3).c_str(),
                num(typeInnerEmittance(lib, i), 3).c_str());
    // A one-pane type has no gap and prints no line here. The factors are of the order of 1e-8, so
    // four fixed decimals would show 0.0000; hence the scientific form.
    for (int p = 0; p + 1 < wt.panes; ++p)
        std::printf("      gap %d      radiative factor %s W/m2K4\n", p + 1,
                    platform::scientificText(wt.gap[p].radFactor, 4).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wndwlib-print <window library file>\n");
        return 2;
    }
    WinLib lib;
    // Reading is finished before anything is printed, so a library that fails leaves standard
    // output empty.
    try {
        XQVWDW(lib, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wndwlib-print: %s\n", e.what());
        return 1;
    }
    std::printf("Window library %s\n", argv[1]);
    std::printf("Glass types: %d\n", static_cast<int>(lib.glass.size()));
    for (std::size_t i = 0; i < lib.glass.size(); ++i)
        printGlass(lib, static_cast<int>(i) + 1, lib.glass[i]);
    std::printf("Gas types: %d\n", static_cast<int>(lib.gas.size()));
    for (std::size_t i = 0; i < lib.gas.size(); ++i) {
        const GasType& g = lib.gas[i];
        // Each property is a linear function, value + slope * t, with t the mean gas temperature
        // in degrees Celsius. The forced "+" joins the two parts; a negative slope brings its own
        // minus sign.
        std::printf("  %2d %-16s k %s%s*t  mu %s%s*t  rho %s%s*t  Pr %s%s*t\n",
                    static_cast<int>(i) + 1, g.name.c_str(), general(g.k, 5).c_str(),
                    general(g.dk, 3, true).c_str(), general(g.mu, 5).c_str(),
                    general(g.dmu, 3, true).c_str(), general(g.rho, 5).c_str(),
                    general(g.drho, 3, true).c_str(), general(g.pr, 5).c_str(),
                    general(g.dpr, 3, true).c_str());
    }
    std::printf("Window types: %d\n", static_cast<int>(lib.types.size()));
    for (std::size_t i = 0; i < lib.types.size(); ++i)
        printType(lib, static_cast<int>(i) + 1, lib.types[i]);
    return 0;
}
