/*
 * Distributes an hour's sun and long-wave radiation over the sides of the building, where element
 * p owns the front side 2p - 1 and the back side 2p. QSORCE resets the side and zone sums in Gains
 * and books what arrives from outside; QSORC2 then carries diffuse sun through glazing into
 * g.diffin, and ABSRAD adds what the sides of a zone exchange. They must run in that order, since
 * each step reads what the earlier ones left. All three share the tables that layOut prepares.
 * VOLOK, SUM1, SUM2 and MODRAD stand apart and work on solar.sunfac.
 */
#include "calc/thermal/gains.h"

#include <cmath>

#include "calc/common/comfort/zqv_section.h"
#include "calc/common/core/numeric.h"
#include "calc/common/shade/longwave.h"

namespace zqv {

namespace win = zc::window;

namespace {

using SideOptics = Gains::SideOptics;
// Glazed sides take their values from the window library, where an odd k is the outer face and an
// even k the inner one, so emittance and reflectance must switch together. Side 7 is the front of
// element 4 and gets emitOut and reflFront.
SideOptics sideOptics(const Building& b, const win::WinLib& winlib, int k) {
    SideOptics o;
    const int p = elementOf(k);
    if (isGlazed(b.el.etype[ix(p)])) {
        const win::DiffuseValues d = win::XQVWDW_DIFF(winlib, p);
        o.glazed = true;
        if (k % 2 == 1) {
            o.e = d.emitOut;
            o.rho = d.reflFront;
        } else {
            o.e = d.emitIn;
            o.rho = d.reflBack;
        }
        o.a = 1.0 - d.trans - o.rho;
    } else {
        o.e = b.sf.semis[ix(k)];
        o.a = b.sf.sabs[ix(k)];
    }
    return o;
}

// The side count is the whole test, and layOut stores it as its last step. Areas, optics and
// exchange factors are copied there, so they are taken as fixed for as long as the count stays the
// same.
bool laidOut(const Building& b, const Gains& g) {
    return g.laidOutSides == b.sf.nsurf;
}

// Lays out what the hour's gains read of the building and of the shading
// model SHADE (its faces and view factors fixed from its start) into G: the
// sides with an element and their terms, the opaque sides' optics, and the
// exchange factors of every side facing a volume with its volume's sides.
void layOut(const Building& b, const zc::shade::ShadeModel& shade, Gains& g) {
    const Surfaces& sf = b.sf;
    const int ns = sf.nsurf;
    g.sides.clear();
    g.outdoorSides.clear();
    g.zoneSides.clear();
    g.glazedZoneSides.clear();
    g.glazedElements.clear();
    g.sideIndex.assign(ix(ns + 1), -1);
    g.optics.assign(ix(ns + 1), SideOptics{});
    for (int k = 1; k <= ns; ++k) {
        const auto uk = ix(k);
        const int p = elementOf(k);
        const auto up = ix(p);
        const int t = b.el.etype[up];
        if (t == 0) continue;
        Gains::Side s;
        s.k = k;
        s.ko = zc::NEXTIND(k);
        s.p = p;
        s.zone = sf.szone[uk];
        s.other = sf.szone[ix(s.ko)];
        s.hasmi = b.el.hasmi[up];
        s.glazed = isGlazed(t);
        s.front = k % 2 == 1;
        s.area = b.el.earea[up];
        s.ground = s.zone <= 0 ? 1.0 - sf.fsky[uk] : 0.0;
        // The ground share counts for a tenth of the sky term. A wall with a sky factor of 0.5
        // gets 0.1 * 0.5 + 0.5 = 0.55.
        s.skyLw = 0.1 * s.ground + sf.fsky[uk];
        s.keepLw = 1.0 - sf.semis[uk] - sf.slwtr[uk];
        s.passLw = sf.slwtr[uk];
        s.sabs = sf.sabs[uk];
        // Stored as a difference so that sabs + absIns * m blends linearly between bare and
        // insulated. With sabs 0.7 and miemis 0.3 the difference is -0.4, and m = 1 gives 0.3.
        s.absIns = b.mi.miemis[up] - sf.sabs[uk];
        s.refl = 1.0 - sf.sabs[uk] - sf.strans[uk];
        s.reflIns = b.mi.miemis[up] + b.mi.mitrans[up] - sf.sabs[uk] - sf.strans[uk];
        s.strans = sf.strans[uk];
        s.miemis = b.mi.miemis[up];
        s.reflOfIns = 1.0 - b.mi.miemis[up] - b.mi.mitrans[up];
        // A side the shading model lacks keeps face 0 and is asked for by
        // the model's own look-ups, which report it.
        if (s.zone == 0 && k <= shade.sides()) {
            s.face = shade.sideFace[uk - 1];
            const ViewFactors v = skyGround(shade, k);
            // With sky 0.5 and ground 0.5 the two parts come to 0.55 and 0.45; they sum to 1
            // whenever the view factors do.
            s.skyPart = v.sky + 0.1 * v.ground;
            s.airPart = (1.0 - v.sky) * 0.9;
        }
        if (!s.glazed) {
            g.optics[uk] = {sf.semis[uk], sf.sabs[uk], 0.0, false};
            s.emitArea = sf.semis[uk] * s.area * kSigma;
        }
        const int i = static_cast<int>(g.sides.size());
        g.sideIndex[uk] = i;
        // A side toward the ground, with a zone below 0, lands in neither list and so takes no
        // part in the exchange of ABSRAD.
        if (s.zone == 0) g.outdoorSides.push_back(i);
        if (s.zone > 0) g.zoneSides.push_back(i);
        if (s.zone > 0 && s.glazed) g.glazedZoneSides.push_back(i);
        g.sides.push_back(s);
    }
    for (int p = 1; p <= b.el.nelem; ++p)
        if (isGlazed(b.el.etype[ix(p)])) g.glazedElements.push_back(p);
    g.radf1.clear();
    g.radf2.clear();
    g.pairStart.assign(ix(ns + 2), 0);
    for (int k = 1; k <= ns; ++k) {
        // A side that faces no volume gets an empty row. For the others the pair factors are
        // copied out in the order of the zone's list, which lets the hourly loops step through
        // them without pairIndex.
        g.pairStart[ix(k)] = static_cast<int>(g.radf1.size());
        const int z = sf.szone[ix(k)];
        if (z > 0)
            for (int j = 1; j <= b.zn.nsz[ix(z)]; ++j) {
                const auto pj = ix(b.zn.pairIndex(z, sf.slocal[ix(k)], j));
                g.radf1.push_back(b.zn.radf1[pj]);
                g.radf2.push_back(b.zn.radf2[pj]);
            }
    }
    g.pairStart[ix(ns + 1)] = static_cast<int>(g.radf1.size());
    int n = 0;
    for (int z = 1; z <= b.zn.nzone; ++z) {
        // Running start of each zone's block: zones with 6 and 8 sides begin at 0 and 6, and the
        // closing entry is 14. The four arrays sized from it use these same offsets.
        g.zoneStart[ix(z)] = n;
        n += static_cast<int>(b.zn.list[ix(z)].size());
    }
    g.zoneStart[ix(b.zn.nzone + 1)] = n;
    for (auto* v : {&g.zoneDiffin, &g.zoneLw, &g.zoneE, &g.zoneESigma}) v->assign(ix(n), 0.0);
    g.opticsRevision = 0;
    g.laidOutSides = ns;
}

// The sum over the sides i of zone Z of RADF1(pair of i and K) x DIFFIN(i).
double diffuseArriving(const Building& b, const Gains& gains, int z, int k) {
    double sum = 0;
    const auto& list = b.zn.list[ix(z)];
    // The prepared row lies in the same order as the zone's list, so one counter serves both.
    // Before the layout exists the same factors are found through pairIndex, whose places count
    // from 1.
    if (laidOut(b, gains)) {
        const double* r1 = gains.radf1.data() + gains.pairStart[ix(k)];
        for (std::size_t j = 0; j < list.size(); ++j) sum += r1[j] * gains.diffin[ix(list[j])];
        return sum;
    }
    const int a = b.sf.slocal[ix(k)];
    for (std::size_t j = 0; j < list.size(); ++j)
        sum += b.zn.radf1[ix(b.zn.pairIndex(z, a, static_cast<int>(j + 1)))] *
               gains.diffin[ix(list[j])];
    return sum;
}

}  // namespace

double diffuseOn(const zc::shade::ShadeModel& shade, int k) {
    return zc::shade::XQV_SHADE_INS(shade, k);
}

ViewFactors skyGround(const zc::shade::ShadeModel& shade, int k) {
    const zc::shade::SkyGround s = zc::shade::XQV_VFSKYGRD(shade, k);
    return {s.sky, s.ground};
}

// ------------------------------------------------------------ QSORCE

double QRTWDW_HOUR1(const Hour& hr, const Solar& solar, int ih, int p, double cosinc) {
    // The sign of the cosine picks the side: element 4 reads side 7 at 0 or above and side 8 below
    // 0. sunfac holds a sunlit area, so the product with dirn is a rate for the whole element and
    // not per area.
    const int k = cosinc >= 0 ? 2 * p - 1 : 2 * p;
    return hr.dirn * solar.sunfac[ix(k)][ix(ih)];
}

// Each pass of the loop writes to its own side and to the one behind it, so diffin and qlwout are
// complete only after the last side. That is why both are cleared before the loop and added to
// inside it.
double QSORCE(const Building& b, const Hour& hr, const Solar& solar, int ih, bool winlibRead,
              zc::shade::ShadeModel& shade, win::WinLib& winlib, Gains& g) {
    const double sinalt = solar.sinalt(ih);
    const auto& sun = solar.sunpos[ix(ih)];
    // The shading model must be set to this hour first; shade.incident and diffuseOn below read
    // what it leaves.
    zc::shade::XQV_SHADE_HOUR(shade, ih, solar.shadesun, sinalt * hr.difh, hr.dirn,
                              {sun[1], sun[2], sun[3]}, b.gen.grefl);
    // Windows know only two states: a mifac of exactly 1 puts the insulation in place and 0.5
    // counts as open, while opaque sides blend by the fraction. The switch has to come before the
    // transmittances are asked for below.
    if (winlibRead) win::XQVWDW_MION(winlib, hr.mifac == 1.0 ? 1 : 0);
    if (!laidOut(b, g)) layOut(b, shade, g);
    g.solout.fill(0.0);
    g.solin.fill(0.0);
    g.solabsz.fill(0.0);
    std::fill(g.qlwout.begin(), g.qlwout.end(), 0.0);
    std::fill(g.diffin.begin(), g.diffin.end(), 0.0);
    const auto uh = ix(ih);
    // The sums below start from 0 and never become -0, so a term that is 0
    // (the diffuse and long-wave of a side away from the outdoors) is left
    // out.
    for (const Gains::Side& sd : g.sides) {
        const int k = sd.k, p = sd.p;
        const auto uk = ix(k), uo = ix(sd.ko);
        const double area = sd.area;
        const double m = sd.hasmi * hr.mifac;
        const int zo = sd.other;
        const int zk = sd.zone;
        const bool glazed = sd.glazed;
        const double cosk = solar.cosinc[uk][uh];
        double td = 0, rd = 0, tb = 0, rb = 0;
        if (glazed) {
            const win::DiffuseValues d = win::XQVWDW_DIFF(winlib, p);
            const win::DirectValues bv = win::XQVWDW_DIR(winlib, p, k, cosk);
            td = d.trans;
            rd = sd.front ? d.reflFront : d.reflBack;
            tb = bv.trans;
            rb = bv.refl;
        }
        // sunfac is the sunlit area, so this is the beam averaged over the whole side: dirn 200 on
        // 15 of 60 area units gives 50. An element without area gets 0 and avoids the division.
        const double beam = area > 0 ? hr.dirn * solar.sunfac[uk][uh] / area : 0.0;
        double dif = 0, lw = 0;
        if (zk == 0) {
            dif = sd.face > 0 ? shade.incident[ix(sd.face - 1)] : diffuseOn(shade, k);
            lw = sd.ground * hr.qgrnd + sd.skyLw * hr.qsky;
        }
        const double s = beam + dif;
        if (glazed)
            g.qsol[uk] = ((1.0 - tb - rb) * beam + (1.0 - td - rd) * dif) * area;
        else
            g.qsol[uk] = (sd.sabs + sd.absIns * m) * s * area;
        g.qinc[uk] = s * area;
        if (zk > 0) {
            g.solabsz[ix(zk)] += g.qsol[uk] * kWattPerBtuh;
            g.solin[ix(zk)] += g.qinc[uk] * kWattPerBtuh;
        }
        if (zo > 0 && glazed) g.solout[ix(zo)] += s * area * kWattPerBtuh;
        if (zk == 0) {
            // Long-wave from outdoors splits in two: the reflected part leaves again on this side,
            // the transmitted part leaves on the side behind.
            g.qlwout[uk] += sd.keepLw * lw;
            g.qlwout[uo] += sd.passLw * lw;
        }
        const double r = glazed ? rb : sd.refl - sd.reflIns * m;
        g.diffin[uk] += r * beam;
        if (!glazed) {
            if (zk == 0) g.diffin[uo] += (1.0 - m) * sd.strans * dif;
        } else {
            // Insulation in place makes the whole beam diffuse.
            const double v = m == 0 ? dif : s;
            // With td 0.5, dif 40 and beam 100, an uninsulated window sends on 20, and one with m
            // above 0 sends on 70.
            g.diffin[uo] += td * v;
            if (zo > 0) g.solin[ix(zo)] += td * v * area * kWattPerBtuh;
        }
        // Once per window, from its front. QRTWDW_HOUR1 uses the sign of the front's cosine to
        // find the sunlit side, so a window lit from behind is covered as well.
        if (glazed && sd.front) {
            const double qdir = QRTWDW_HOUR1(hr, solar, ih, p, cosk);
            win::XQVWDW_HOUR1(winlib, p, cosk, qdir);
        }
    }
    return hr.dirn;
}

// ------------------------------------------------------------ QSORC2

WindowDiffuse QRTWDW_HOUR2(const Building& b, const zc::shade::ShadeModel& shade,
                           const Gains& gains, int p) {
    WindowDiffuse w;
    const double area = b.el.earea[ix(p)];
    // Outdoors the model gives an irradiance, which needs the area; inside a volume
    // diffuseArriving already sums to a rate for the whole side.
    auto side = [&](int k) {
        const int z = b.sf.szone[ix(k)];
        if (z == 0) return diffuseOn(shade, k) * area;
        if (z > 0) return diffuseArriving(b, gains, z, k);
        return 0.0;  // a side toward the ground receives no diffuse sun
    };
    w.out = side(2 * p - 1);
    w.in = side(2 * p);
    return w;
}

double QRTWDW_HOUR3(const Building& b, const Hour& hr, const win::WinLib& winlib,
                    const zc::shade::ShadeModel& shade, const zc::KivaretState& kivaret, int p,
                    double dirncopy) {
    const ViewFactors v = skyGround(shade, 2 * p - 1);
    zc::shade::OuterLongWaveInput in;
    in.emittance = win::XQVWDW_DIFF(winlib, p).emitOut;
    in.area = b.el.earea[ix(p)];
    in.skyView = v.sky;
    in.groundView = v.ground;
    in.tout = hr.tout;
    in.tsky = hr.tsky;
    in.sigma = kSigma;
    in.shadingProduct = kivaret.mode;
    in.deviceAbsorptance = kivaret.frac[1];
    in.directNormal = dirncopy;
    return zc::shade::outerLongWave(in);
}

void QSORC2(const Building& b, const Hour& hr, const zc::shade::ShadeModel& shade,
            const zc::KivaretState& kivaret, double dirncopy, win::WinLib& winlib, Gains& g) {
    const Surfaces& sf = b.sf;
    if (!laidOut(b, g)) layOut(b, shade, g);
    // The loop changes diffin while diffuseArriving reads it, so light passed into one volume can
    // go on through a window handled later. The result therefore depends on the ascending side
    // order laid out in glazedZoneSides.
    for (int i : g.glazedZoneSides) {
        const Gains::Side& sd = g.sides[ix(i)];
        const double td = win::XQVWDW_DIFF(winlib, sd.p).trans;
        const double dk = td * diffuseArriving(b, g, sd.zone, sd.k);
        const double area = sd.area;
        if (area > 0) g.diffin[ix(sd.ko)] += dk / area;
    }
    // Runs after the loop above, so that the diffuse sun on each window includes what other
    // glazing passed on.
    for (int p : g.glazedElements) {
        const WindowDiffuse d = QRTWDW_HOUR2(b, shade, g, p);
        win::XQVWDW_HOUR2(winlib, p, d.out, d.in);
        if (b.gen.iskyx == 0 && sf.szone[ix(2 * p - 1)] == 0)
            win::XQVWDW_HOUR3(winlib, p, QRTWDW_HOUR3(b, hr, winlib, shade, kivaret, p, dirncopy));
    }
}

// ------------------------------------------------------------ ABSRAD

namespace {

// The diffuse sun and long-wave that side SD of zone Z (optics O, absorbing
// ABSORBS and reflecting REFLECTS of the diffuse) receives from the sides of
// its zone, added in the zone's order to its sums QSOL and QINC, the zone's
// ZONEABSORBED and, in the comfort zone (COMFORT), its COMFRAD. ALLEMIT: the
// side and every side of the zone emit, so no pair needs the test.
template <bool Comfort, bool AllEmit>
void absorbFromZone(const Gains& g, const Gains::Side& sd, int z, const SideOptics& o,
                    double absorbs, double reflects, double& zoneAbsorbed, double& qsol,
                    double& qinc, double& comfrad) {
    const auto first = ix(g.zoneStart[ix(z)]);
    const auto n = ix(g.zoneStart[ix(z + 1)]) - first;
    const double* dif = g.zoneDiffin.data() + first;
    const double* lwOut = g.zoneLw.data() + first;
    const double* e = g.zoneE.data() + first;
    const double* eSigma = g.zoneESigma.data() + first;
    const double* r1 = g.radf1.data() + g.pairStart[ix(sd.k)];
    const double* r2 = g.radf2.data() + g.pairStart[ix(sd.k)];
    const double emits = o.e * kSigma;
    const bool emitting = o.e > 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double ej = e[j];
        const double w = r1[j] * dif[j];
        const double l = lwOut[j] * r2[j];
        double lwAbs, lwInc;
        // lwInc is lwAbs divided by the receiving side's emittance: 9 absorbed at an emittance of
        // 0.9 means 10 arrived. This branch may run only when no emittance is 0, since both lines
        // divide by them.
        if constexpr (AllEmit) {
            lwAbs = l / eSigma[j];
            lwInc = l / (emits * ej);
        } else {
            // A surface of emittance 0 exchanges no long-wave radiation.
            lwAbs = ej > 0 ? l / eSigma[j] : 0.0;
            lwInc = (ej > 0 && emitting) ? l / (emits * ej) : 0.0;
        }
        const double absorbed = absorbs * w + lwAbs;
        zoneAbsorbed += absorbed * kWattPerBtuh;
        qsol += absorbed;
        qinc += w + lwInc;
        if constexpr (Comfort) comfrad += reflects * w;
    }
}

}  // namespace

// Adds to qsol, qinc and solabsz and clears none of them, so a second call after the same QSORCE
// would count the exchange twice.
void ABSRAD(const Building& b, const Hour& hr, const win::WinLib& winlib,
            const zc::shade::ShadeModel& shade, int ih, int ipass, int npass, int its, Gains& g,
            ComfortBase& comfort) {
    const Surfaces& sf = b.sf;
    const double ta4 = pow4(hr.tout + kRankine);
    const double ts4 = b.gen.iskyx == 0 ? pow4(hr.tsky + kRankine) : 0.0;
    const int ikomf = comfort.zone;
    // A comfort zone number outside the case's zones switches the comfort sums off; the count of 0
    // then leaves the record's power list empty.
    const bool comfortZone = ikomf >= 1 && ikomf <= b.zn.nzone;
    g.comfortCount = comfortZone ? b.zn.nsz[ix(ikomf)] : 0;
    if (!laidOut(b, g)) layOut(b, shade, g);
    // The optics of the hour: the glazed sides' from the window library (the
    // opaque sides' are laid out), with the emittances of every zone's sides
    // in the zone's order; taken again only when the library's diffuse values
    // have changed (the insulation switched).
    std::vector<SideOptics>& optics = g.optics;
    if (g.opticsRevision != winlib.revision) {
        for (const Gains::Side& sd : g.sides)
            if (sd.glazed) optics[ix(sd.k)] = sideOptics(b, winlib, sd.k);
        for (int z = 1; z <= b.zn.nzone; ++z) {
            const auto& list = b.zn.list[ix(z)];
            const auto first = ix(g.zoneStart[ix(z)]);
            bool allEmit = true;
            for (std::size_t jl = 0; jl < list.size(); ++jl) {
                const double ej = optics[ix(list[jl])].e;
                g.zoneE[first + jl] = ej;
                g.zoneESigma[first + jl] = ej * kSigma;
                allEmit = allEmit && ej > 0;
            }
            g.zoneAllEmit[ix(z)] = allEmit;
        }
        g.opticsRevision = winlib.revision;
    }
    // What the sides of every zone send, in the zone's order.
    for (int z = 1; z <= b.zn.nzone; ++z) {
        const auto& list = b.zn.list[ix(z)];
        const auto first = ix(g.zoneStart[ix(z)]);
        for (std::size_t jl = 0; jl < list.size(); ++jl) {
            const auto j = ix(list[jl]);
            g.zoneDiffin[first + jl] = g.diffin[j];
            g.zoneLw[first + jl] = g.qlwout[j];
        }
    }
    // The sides outdoors: the sky's and the ground's long-wave.
    if (b.gen.iskyx == 0)
        for (int i : g.outdoorSides) {
            const Gains::Side& sd = g.sides[ix(i)];
            const auto uk = ix(sd.k);
            double skyPart = sd.skyPart, airPart = sd.airPart;
            if (sd.face == 0) {
                const ViewFactors v = skyGround(shade, sd.k);
                skyPart = v.sky + 0.1 * v.ground;
                airPart = (1.0 - v.sky) * 0.9;
            }
            // The emittance of glass can switch with the insulation, so only opaque sides can use
            // the stored product.
            const double emitArea = sd.glazed ? optics[uk].e * sd.area * kSigma : sd.emitArea;
            g.qsol[uk] += emitArea * (skyPart * ts4 + airPart * ta4);
        }
    // The sides facing a volume.
    for (int i : g.zoneSides) {
        const Gains::Side& sd = g.sides[ix(i)];
        const auto uk = ix(sd.k);
        const int z = sd.zone;
        const double area = sd.area;
        const double m = sd.hasmi * hr.mifac;
        const SideOptics& o = optics[uk];
        const bool inComfort = comfortZone && z == ikomf;
        const auto local = ix(sf.slocal[uk]);
        // Starts from the diffuse light the side itself sends out; the reflected share of what
        // arrives is added on top.
        if (inComfort) g.comfrad[local] = g.diffin[uk] * area;
        // What the side absorbs and (for the comfort records) reflects of
        // the diffuse sun arriving on it, with its insulation share M.
        const double absorbs = o.glazed ? o.a : (1.0 - m) * sd.sabs + m * sd.miemis;
        // The sums of the side and its zone, added to in the order of the
        // zone's sides (nothing else in the loop reads them).
        double zoneAbsorbed = g.solabsz[ix(z)], qsol = g.qsol[uk], qinc = g.qinc[uk];
        const bool allEmit = g.zoneAllEmit[ix(z)] && o.e > 0;
        if (inComfort) {
            const double reflects = o.glazed ? o.rho : (1.0 - m) * sd.refl + m * sd.reflOfIns;
            double comfrad = g.comfrad[local];
            if (allEmit)
                absorbFromZone<true, true>(g, sd, z, o, absorbs, reflects, zoneAbsorbed, qsol, qinc,
                                           comfrad);
            else
                absorbFromZone<true, false>(g, sd, z, o, absorbs, reflects, zoneAbsorbed, qsol,
                                            qinc, comfrad);
            g.comfrad[local] = comfrad;
        } else {
            double unused = 0;
            if (allEmit)
                absorbFromZone<false, true>(g, sd, z, o, absorbs, 0.0, zoneAbsorbed, qsol, qinc,
                                            unused);
            else
                absorbFromZone<false, false>(g, sd, z, o, absorbs, 0.0, zoneAbsorbed, qsol, qinc,
                                             unused);
        }
        g.solabsz[ix(z)] = zoneAbsorbed;
        g.qsol[uk] = qsol;
        g.qinc[uk] = qinc;
    }
    // One record per hour, from the pass that counts: with npass 3 only pass 3 writes, and with
    // npass 1 the first step (its 1) is skipped.
    if ((npass == 1 && its > 1) || (npass > 1 && ipass == npass)) {
        zc::Zqv2Hour& rec = comfort.hour;
        rec.hour = ih;
        rec.zone = ikomf;
        rec.directNormal = hr.dirn * 3.155;
        rec.power.clear();
        for (int i = 1; i <= g.comfortCount; ++i) rec.power.push_back(g.comfrad[ix(i)] * 0.2932);
        comfort.file->write(zc::zqv2HourRecord(rec, comfort.writer));
    }
}

// ------------------------------------------------------------ the month's beam inside

namespace {

// A zone side S whose element is a window with sun on its other side P.
bool sunlitWindow(const Building& b, const Solar& solar, int s, int p, int h) {
    return b.sf.szone[ix(p)] >= 0 && solar.sunfac[ix(p)][ix(h)] != 0 &&
           isGlazed(b.el.etype[ix(elementOf(s))]);
}

}  // namespace

bool VOLOK(const Building& b, const Solar& solar, int h, int z) {
    for (int s : b.zn.list[ix(z)])
        if (sunlitWindow(b, solar, s, zc::NEXTIND(s), h)) return true;
    return false;
}

void SUM1(const Building& b, const Solar& solar, const win::WinLib& winlib, int h, int z,
          double& stot, double& strn, double& aproj) {
    stot = strn = aproj = 0;
    for (int s : b.zn.list[ix(z)]) {
        const int e = elementOf(s);
        const int p = zc::NEXTIND(s);
        if (sunlitWindow(b, solar, s, p, h)) {
            const double sun = solar.sunfac[ix(p)][ix(h)];
            stot += sun;
            const double sched = solar.nmi == 1 ? solar.misched[1] : solar.misched[ix(h)];
            // A closed curtain lets no beam through, yet its sunlit area still counts in stot.
            const bool closed = b.el.hasmi[ix(e)] == 1 && sched != 0;
            const double t =
                closed ? 0.0 : win::XQVWDW_DIR(winlib, e, p, solar.cosinc[ix(p)][ix(h)]).trans;
            strn += t * sun;
        }
        // Every side counts here, window or not, as long as the sun stands on its front.
        const double c = solar.cosinc[ix(s)][ix(h)];
        if (c > 0) aproj += b.el.earea[ix(e)] * c;
    }
}

void SUM2(const Zones& zn, const Solar& solar, int h, int z, double& sint) {
    sint = 0;
    for (int s : zn.list[ix(z)]) sint += solar.sunfac[ix(s)][ix(h)];
}

// Both ways of spreading keep the total at strn. With strn 12 and sint 20 a sunlit area of 5
// becomes 3; with sint 0, a side holding 4 of a projected 16 gets 3. With neither sum above 0 the
// beam is dropped. SUM1 and SUM2 must have run for this zone and hour before, because their source
// is overwritten here.
void MODRAD(const Building& b, int h, int z, double strn, double sint, double aproj, Solar& solar) {
    for (int s : b.zn.list[ix(z)]) {
        // A window's other side may lie in a neighbouring zone, so the change made here is also
        // what SUM1 reads later for that neighbour.
        double& f = solar.sunfac[ix(s)][ix(h)];
        if (sint > 0) {
            if (f != 0) f = f * strn / sint;
        } else if (aproj > 0) {
            const double c = solar.cosinc[ix(s)][ix(h)];
            f = c > 0 ? b.el.earea[ix(elementOf(s))] * c / aproj * strn : 0.0;
        } else {
            f = 0;
        }
    }
}

}  // namespace zqv
