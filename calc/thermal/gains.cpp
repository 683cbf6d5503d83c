#include "calc/thermal/gains.h"

#include <cmath>

#include "calc/common/comfort/zqv_section.h"
#include "calc/common/core/numeric.h"
#include "calc/common/shade/longwave.h"

namespace zqv {

namespace win = zc::window;

namespace {

using SideOptics = Gains::SideOptics;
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

// The radiation pairs of every side facing a volume with the sides of its
// volume, in the volume's order, into G.pairs.
void layOutPairs(const Building& b, Gains& g) {
    const int ns = b.sf.nsurf;
    g.pairs.clear();
    g.pairStart.assign(ix(ns + 2), 0);
    for (int k = 1; k <= ns; ++k) {
        g.pairStart[ix(k)] = static_cast<int>(g.pairs.size());
        const int z = b.sf.szone[ix(k)];
        if (z > 0)
            for (int j = 1; j <= b.zn.nsz[ix(z)]; ++j)
                g.pairs.push_back(b.zn.pairIndex(z, b.sf.slocal[ix(k)], j));
    }
    g.pairStart[ix(ns + 1)] = static_cast<int>(g.pairs.size());
}

// The sum over the sides i of zone Z of RADF1(pair of i and K) x DIFFIN(i).
double diffuseArriving(const Building& b, const Gains& gains, int z, int k) {
    double sum = 0;
    const auto& list = b.zn.list[ix(z)];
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
    const int k = cosinc >= 0 ? 2 * p - 1 : 2 * p;
    return hr.dirn * solar.sunfac[ix(k)][ix(ih)];
}

double QSORCE(const Building& b, const Hour& hr, const Solar& solar, int ih, bool winlibRead,
              zc::shade::ShadeModel& shade, win::WinLib& winlib, Gains& g) {
    const double sinalt = solar.sinalt(ih);
    const auto& sun = solar.sunpos[ix(ih)];
    zc::shade::XQV_SHADE_HOUR(shade, ih, solar.shadesun, sinalt * hr.difh, hr.dirn,
                              {sun[1], sun[2], sun[3]}, b.gen.grefl);
    if (winlibRead) win::XQVWDW_MION(winlib, hr.mifac == 1.0 ? 1 : 0);
    g.solout.fill(0.0);
    g.solin.fill(0.0);
    g.solabsz.fill(0.0);
    const Surfaces& sf = b.sf;
    std::fill(g.qlwout.begin(), g.qlwout.end(), 0.0);
    std::fill(g.diffin.begin(), g.diffin.end(), 0.0);
    for (int k = 1; k <= sf.nsurf; ++k) {
        const auto uk = ix(k);
        const int p = elementOf(k);
        const auto up = ix(p);
        const int t = b.el.etype[up];
        if (t == 0) continue;
        const double area = b.el.earea[up];
        const double m = b.el.hasmi[up] * hr.mifac;
        const int ko = zc::NEXTIND(k);
        const int zo = sf.szone[ix(ko)];
        const int zk = sf.szone[uk];
        const bool glazed = isGlazed(t);
        const double cosk = solar.cosinc[uk][ix(ih)];
        double td = 0, rd = 0, tb = 0, rb = 0;
        if (glazed) {
            const win::DiffuseValues d = win::XQVWDW_DIFF(winlib, p);
            const win::DirectValues bv = win::XQVWDW_DIR(winlib, p, k, cosk);
            td = d.trans;
            rd = k % 2 == 1 ? d.reflFront : d.reflBack;
            tb = bv.trans;
            rb = bv.refl;
        }
        const double beam = area > 0 ? hr.dirn * solar.sunfac[uk][ix(ih)] / area : 0.0;
        const double ground = zk <= 0 ? 1.0 - sf.fsky[uk] : 0.0;
        double dif = 0, lw = 0;
        if (zk == 0) {
            dif = diffuseOn(shade, k);
            lw = ground * hr.qgrnd + (0.1 * ground + sf.fsky[uk]) * hr.qsky;
        }
        const double s = beam + dif;
        if (glazed)
            g.qsol[uk] = ((1.0 - tb - rb) * beam + (1.0 - td - rd) * dif) * area;
        else
            g.qsol[uk] = (sf.sabs[uk] + (b.mi.miemis[up] - sf.sabs[uk]) * m) * s * area;
        g.qinc[uk] = s * area;
        if (zk > 0) {
            g.solabsz[ix(zk)] += g.qsol[uk] * kWattPerBtuh;
            g.solin[ix(zk)] += g.qinc[uk] * kWattPerBtuh;
        }
        if (zo > 0 && glazed) g.solout[ix(zo)] += s * area * kWattPerBtuh;
        g.qlwout[uk] += (1.0 - sf.semis[uk] - sf.slwtr[uk]) * lw;
        g.qlwout[ix(ko)] += sf.slwtr[uk] * lw;
        const double r =
            glazed ? rb
                   : (1.0 - sf.sabs[uk] - sf.strans[uk]) -
                         (b.mi.miemis[up] + b.mi.mitrans[up] - sf.sabs[uk] - sf.strans[uk]) * m;
        g.diffin[uk] += r * beam;
        if (!glazed) {
            g.diffin[ix(ko)] += (1.0 - m) * sf.strans[uk] * dif;
        } else {
            // Insulation in place makes the whole beam diffuse.
            const double v = m == 0 ? dif : s;
            g.diffin[ix(ko)] += td * v;
            if (zo > 0) g.solin[ix(zo)] += td * v * area * kWattPerBtuh;
        }
        if (glazed && k % 2 == 1) {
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
    for (int k = 1; k <= sf.nsurf; ++k) {
        const int z = sf.szone[ix(k)];
        const int p = elementOf(k);
        if (z <= 0 || !isGlazed(b.el.etype[ix(p)])) continue;
        const double td = win::XQVWDW_DIFF(winlib, p).trans;
        const double dk = td * diffuseArriving(b, g, z, k);
        const double area = b.el.earea[ix(p)];
        if (area > 0) g.diffin[ix(zc::NEXTIND(k))] += dk / area;
    }
    for (int p = 1; p <= b.el.nelem; ++p) {
        if (!isGlazed(b.el.etype[ix(p)])) continue;
        const WindowDiffuse d = QRTWDW_HOUR2(b, shade, g, p);
        win::XQVWDW_HOUR2(winlib, p, d.out, d.in);
        if (b.gen.iskyx == 0 && sf.szone[ix(2 * p - 1)] == 0)
            win::XQVWDW_HOUR3(winlib, p, QRTWDW_HOUR3(b, hr, winlib, shade, kivaret, p, dirncopy));
    }
}

// ------------------------------------------------------------ ABSRAD

void ABSRAD(const Building& b, const Hour& hr, const win::WinLib& winlib,
            const zc::shade::ShadeModel& shade, int ih, int ipass, int npass, int its, Gains& g,
            ComfortBase& comfort) {
    const Surfaces& sf = b.sf;
    const double ta4 = pow4(hr.tout + kRankine);
    const double ts4 = b.gen.iskyx == 0 ? pow4(hr.tsky + kRankine) : 0.0;
    const int ikomf = comfort.zone;
    const bool comfortZone = ikomf >= 1 && ikomf <= b.zn.nzone;
    g.comfortCount = comfortZone ? b.zn.nsz[ix(ikomf)] : 0;
    if (g.pairStart.size() != ix(sf.nsurf + 2)) layOutPairs(b, g);
    // The optics of every side for the hour.
    std::vector<SideOptics>& optics = g.optics;
    optics.assign(ix(sf.nsurf + 1), SideOptics{});
    for (int k = 1; k <= sf.nsurf; ++k)
        if (b.el.etype[ix(elementOf(k))] != 0) optics[ix(k)] = sideOptics(b, winlib, k);
    for (int k = 1; k <= sf.nsurf; ++k) {
        const auto uk = ix(k);
        const int z = sf.szone[uk];
        if (z < 0) continue;
        const int p = elementOf(k);
        const auto up = ix(p);
        if (b.el.etype[up] == 0) continue;
        const double area = b.el.earea[up];
        const double m = b.el.hasmi[up] * hr.mifac;
        const SideOptics& o = optics[uk];
        if (z == 0) {
            if (b.gen.iskyx == 0) {
                const ViewFactors v = skyGround(shade, k);
                g.qsol[uk] += o.e * area * kSigma *
                              ((v.sky + 0.1 * v.ground) * ts4 + (1.0 - v.sky) * 0.9 * ta4);
            }
            continue;
        }
        const bool inComfort = comfortZone && z == ikomf;
        const auto local = ix(sf.slocal[uk]);
        if (inComfort) g.comfrad[local] = g.diffin[uk] * area;
        // What the side absorbs and (for the comfort records) reflects of
        // the diffuse sun arriving on it, with its insulation share M.
        const double absorbs = o.glazed ? o.a : (1.0 - m) * sf.sabs[uk] + m * b.mi.miemis[up];
        const double reflects = o.glazed ? o.rho
                                         : (1.0 - m) * (1.0 - sf.sabs[uk] - sf.strans[uk]) +
                                               m * (1.0 - b.mi.miemis[up] - b.mi.mitrans[up]);
        const double emits = o.e * kSigma;
        const bool emitting = o.e > 0;
        const int* pair = g.pairs.data() + g.pairStart[uk];
        const auto& list = b.zn.list[ix(z)];
        // The sums of the side and its zone, added to in the order of the
        // zone's sides (nothing else in the loop reads them).
        double zoneAbsorbed = g.solabsz[ix(z)], qsol = g.qsol[uk], qinc = g.qinc[uk];
        double comfrad = inComfort ? g.comfrad[local] : 0.0;
        for (std::size_t jl = 0; jl < list.size(); ++jl) {
            const auto j = ix(list[jl]);
            const double ej = optics[j].e;
            const auto pj = ix(pair[jl]);
            const double w = b.zn.radf1[pj] * g.diffin[j];
            const double l = g.qlwout[j] * b.zn.radf2[pj];
            // A surface of emittance 0 exchanges no long-wave radiation.
            const double lwAbs = ej > 0 ? l / (ej * kSigma) : 0.0;
            const double lwInc = (ej > 0 && emitting) ? l / (emits * ej) : 0.0;
            const double absorbed = absorbs * w + lwAbs;
            zoneAbsorbed += absorbed * kWattPerBtuh;
            qsol += absorbed;
            qinc += w + lwInc;
            if (inComfort) comfrad += reflects * w;
        }
        g.solabsz[ix(z)] = zoneAbsorbed;
        g.qsol[uk] = qsol;
        g.qinc[uk] = qinc;
        if (inComfort) g.comfrad[local] = comfrad;
    }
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
            const bool closed = b.el.hasmi[ix(e)] == 1 && sched != 0;
            const double t =
                closed ? 0.0 : win::XQVWDW_DIR(winlib, e, p, solar.cosinc[ix(p)][ix(h)]).trans;
            strn += t * sun;
        }
        const double c = solar.cosinc[ix(s)][ix(h)];
        if (c > 0) aproj += b.el.earea[ix(e)] * c;
    }
}

void SUM2(const Zones& zn, const Solar& solar, int h, int z, double& sint) {
    sint = 0;
    for (int s : zn.list[ix(z)]) sint += solar.sunfac[ix(s)][ix(h)];
}

void MODRAD(const Building& b, int h, int z, double strn, double sint, double aproj, Solar& solar) {
    for (int s : b.zn.list[ix(z)]) {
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
