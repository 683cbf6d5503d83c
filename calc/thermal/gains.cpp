#include "calc/thermal/gains.h"

#include <cmath>

#include "calc/common/comfort/zqv_section.h"
#include "calc/common/core/numeric.h"
#include "calc/common/shade/longwave.h"

namespace zqv {

namespace win = zc::window;

namespace {

using SideOptics = Gains::SideOptics;
SideOptics sideOptics(const Qv& q, int k) {
    SideOptics o;
    const int p = elementOf(k);
    if (isGlazed(q.el.etype[ix(p)])) {
        const win::DiffuseValues d = win::XQVWDW_DIFF(q.winlib, p);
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
        o.e = q.sf.semis[ix(k)];
        o.a = q.sf.sabs[ix(k)];
    }
    return o;
}

// The sum over the sides i of zone Z of RADF1(pair of i and K) x DIFFIN(i).
double diffuseArriving(const Qv& q, int z, int k) {
    double sum = 0;
    const auto& list = q.zn.list[ix(z)];
    const int a = q.sf.slocal[ix(k)];
    for (std::size_t b = 0; b < list.size(); ++b)
        sum += q.zn.radf1[ix(q.zn.pairIndex(z, a, static_cast<int>(b + 1)))] *
               q.gains.diffin[ix(list[b])];
    return sum;
}

}  // namespace

double diffuseOn(const Qv& q, int k) {
    return zc::shade::XQV_SHADE_INS(q.shade, k);
}

ViewFactors skyGround(const Qv& q, int k) {
    const zc::shade::SkyGround s = zc::shade::XQV_VFSKYGRD(q.shade, k);
    return {s.sky, s.ground};
}

// ------------------------------------------------------------ QSORCE

double QRTWDW_HOUR1(const Qv& q, int ih, int p, double cosinc) {
    const int k = cosinc >= 0 ? 2 * p - 1 : 2 * p;
    return q.hr.dirn * q.solar.sunfac[ix(k)][ix(ih)];
}

void QSORCE(Qv& q, int ih, double& dirncopy) {
    Hour& hr = q.hr;
    dirncopy = hr.dirn;
    const double sinalt = q.solar.sinalt(ih);
    const auto& sun = q.solar.sunpos[ix(ih)];
    zc::shade::XQV_SHADE_HOUR(q.shade, ih, q.solar.shadesun, sinalt * hr.difh, hr.dirn,
                              {sun[1], sun[2], sun[3]}, q.opt.grefl);
    if (q.winlibRead) win::XQVWDW_MION(q.winlib, hr.mifac == 1.0 ? 1 : 0);
    Gains& g = q.gains;
    g.solout.fill(0.0);
    g.solin.fill(0.0);
    g.solabsz.fill(0.0);
    const Surfaces& sf = q.sf;
    std::fill(g.qlwout.begin(), g.qlwout.end(), 0.0);
    std::fill(g.diffin.begin(), g.diffin.end(), 0.0);
    for (int k = 1; k <= sf.nsurf; ++k) {
        const auto uk = ix(k);
        const int p = elementOf(k);
        const auto up = ix(p);
        const int t = q.el.etype[up];
        if (t == 0) continue;
        const double area = q.el.earea[up];
        const double m = q.el.hasmi[up] * hr.mifac;
        const int ko = zc::NEXTIND(k);
        const int zo = sf.szone[ix(ko)];
        const int zk = sf.szone[uk];
        const bool glazed = isGlazed(t);
        const double cosk = q.solar.cosinc[uk][ix(ih)];
        double td = 0, rd = 0, tb = 0, rb = 0;
        if (glazed) {
            const win::DiffuseValues d = win::XQVWDW_DIFF(q.winlib, p);
            const win::DirectValues b = win::XQVWDW_DIR(q.winlib, p, k, cosk);
            td = d.trans;
            rd = k % 2 == 1 ? d.reflFront : d.reflBack;
            tb = b.trans;
            rb = b.refl;
        }
        const double beam = area > 0 ? hr.dirn * q.solar.sunfac[uk][ix(ih)] / area : 0.0;
        const double ground = zk <= 0 ? 1.0 - sf.fsky[uk] : 0.0;
        double dif = 0, lw = 0;
        if (zk == 0) {
            dif = diffuseOn(q, k);
            lw = ground * hr.qgrnd + (0.1 * ground + sf.fsky[uk]) * hr.qsky;
        }
        const double s = beam + dif;
        if (glazed)
            g.qsol[uk] = ((1.0 - tb - rb) * beam + (1.0 - td - rd) * dif) * area;
        else
            g.qsol[uk] = (sf.sabs[uk] + (q.mi.miemis[up] - sf.sabs[uk]) * m) * s * area;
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
                         (q.mi.miemis[up] + q.mi.mitrans[up] - sf.sabs[uk] - sf.strans[uk]) * m;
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
            const double qdir = QRTWDW_HOUR1(q, ih, p, cosk);
            win::XQVWDW_HOUR1(q.winlib, p, cosk, qdir);
        }
    }
}

// ------------------------------------------------------------ QSORC2

WindowDiffuse QRTWDW_HOUR2(const Qv& q, int, int p) {
    WindowDiffuse w;
    const double area = q.el.earea[ix(p)];
    auto side = [&](int k) {
        const int z = q.sf.szone[ix(k)];
        if (z == 0) return diffuseOn(q, k) * area;
        if (z > 0) return diffuseArriving(q, z, k);
        return 0.0;  // a side toward the ground receives no diffuse sun
    };
    w.out = side(2 * p - 1);
    w.in = side(2 * p);
    return w;
}

double QRTWDW_HOUR3(const Qv& q, int p, double dirncopy) {
    const ViewFactors v = skyGround(q, 2 * p - 1);
    zc::shade::OuterLongWaveInput in;
    in.emittance = win::XQVWDW_DIFF(q.winlib, p).emitOut;
    in.area = q.el.earea[ix(p)];
    in.skyView = v.sky;
    in.groundView = v.ground;
    in.tout = q.hr.tout;
    in.tsky = q.hr.tsky;
    in.sigma = kSigma;
    in.shadingProduct = q.run.kivaret.mode;
    in.deviceAbsorptance = q.run.kivaret.frac[1];
    in.directNormal = dirncopy;
    return zc::shade::outerLongWave(in);
}

void QSORC2(Qv& q, int ih, double dirncopy) {
    const Surfaces& sf = q.sf;
    Gains& g = q.gains;
    for (int k = 1; k <= sf.nsurf; ++k) {
        const int z = sf.szone[ix(k)];
        const int p = elementOf(k);
        if (z <= 0 || !isGlazed(q.el.etype[ix(p)])) continue;
        const double td = win::XQVWDW_DIFF(q.winlib, p).trans;
        const double dk = td * diffuseArriving(q, z, k);
        const double area = q.el.earea[ix(p)];
        if (area > 0) g.diffin[ix(zc::NEXTIND(k))] += dk / area;
    }
    for (int p = 1; p <= q.el.nelem; ++p) {
        if (!isGlazed(q.el.etype[ix(p)])) continue;
        const WindowDiffuse d = QRTWDW_HOUR2(q, ih, p);
        win::XQVWDW_HOUR2(q.winlib, p, d.out, d.in);
        if (q.opt.iskyx == 0 && sf.szone[ix(2 * p - 1)] == 0)
            win::XQVWDW_HOUR3(q.winlib, p, QRTWDW_HOUR3(q, p, dirncopy));
    }
}

// ------------------------------------------------------------ ABSRAD

void ABSRAD(Qv& q, int ih, int ipass, int npass, int its) {
    const Surfaces& sf = q.sf;
    Gains& g = q.gains;
    const double ta4 = pow4(q.hr.tout + kRankine);
    const double ts4 = q.opt.iskyx == 0 ? pow4(q.hr.tsky + kRankine) : 0.0;
    const bool comfortZone = q.ikomf >= 1 && q.ikomf <= q.zn.nzone;
    g.comfortCount = comfortZone ? q.zn.nsz[ix(q.ikomf)] : 0;
    // The optics of every side for the hour.
    std::vector<SideOptics>& optics = g.optics;
    optics.assign(ix(sf.nsurf + 1), SideOptics{});
    for (int k = 1; k <= sf.nsurf; ++k)
        if (q.el.etype[ix(elementOf(k))] != 0) optics[ix(k)] = sideOptics(q, k);
    for (int k = 1; k <= sf.nsurf; ++k) {
        const auto uk = ix(k);
        const int z = sf.szone[uk];
        if (z < 0) continue;
        const int p = elementOf(k);
        const auto up = ix(p);
        if (q.el.etype[up] == 0) continue;
        const double area = q.el.earea[up];
        const double m = q.el.hasmi[up] * q.hr.mifac;
        const SideOptics& o = optics[uk];
        if (z == 0) {
            if (q.opt.iskyx == 0) {
                const ViewFactors v = skyGround(q, k);
                g.qsol[uk] += o.e * area * kSigma *
                              ((v.sky + 0.1 * v.ground) * ts4 + (1.0 - v.sky) * 0.9 * ta4);
            }
            continue;
        }
        const bool comfort = comfortZone && z == q.ikomf;
        const auto local = ix(sf.slocal[uk]);
        if (comfort) g.comfrad[local] = g.diffin[uk] * area;
        const auto& list = q.zn.list[ix(z)];
        for (std::size_t b = 0; b < list.size(); ++b) {
            const int j = list[b];
            const double ej = optics[ix(j)].e;
            const auto pair = ix(q.zn.pairIndex(z, sf.slocal[uk], static_cast<int>(b + 1)));
            const double w = q.zn.radf1[pair] * g.diffin[ix(j)];
            const double l = g.qlwout[ix(j)] * q.zn.radf2[pair];
            // A surface of emittance 0 exchanges no long-wave radiation.
            const double lwAbs = ej > 0 ? l / (ej * kSigma) : 0.0;
            const double lwInc = (ej > 0 && o.e > 0) ? l / (o.e * kSigma * ej) : 0.0;
            const double absorbed =
                o.glazed ? o.a * w + lwAbs
                         : ((1.0 - m) * sf.sabs[uk] + m * q.mi.miemis[up]) * w + lwAbs;
            g.solabsz[ix(z)] += absorbed * kWattPerBtuh;
            g.qsol[uk] += absorbed;
            g.qinc[uk] += w + lwInc;
            if (comfort)
                g.comfrad[local] += o.glazed ? o.rho * w
                                             : ((1.0 - m) * (1.0 - sf.sabs[uk] - sf.strans[uk]) +
                                                m * (1.0 - q.mi.miemis[up] - q.mi.mitrans[up])) *
                                                   w;
        }
    }
    if ((npass == 1 && its > 1) || (npass > 1 && ipass == npass)) {
        zc::Zqv2Hour& rec = q.komfortHour;
        rec.hour = ih;
        rec.zone = q.ikomf;
        rec.directNormal = q.hr.dirn * 3.155;
        rec.power.clear();
        for (int i = 1; i <= g.comfortCount; ++i) rec.power.push_back(g.comfrad[ix(i)] * 0.2932);
        q.komfort->write(zc::zqv2HourRecord(rec, q.komfortWriter));
    }
}

// ------------------------------------------------------------ the month's beam inside

namespace {

// A zone side S whose element is a window with sun on its other side P.
bool sunlitWindow(const Qv& q, int s, int p, int h) {
    return q.sf.szone[ix(p)] >= 0 && q.solar.sunfac[ix(p)][ix(h)] != 0 &&
           isGlazed(q.el.etype[ix(elementOf(s))]);
}

}  // namespace

bool VOLOK(const Qv& q, int h, int z) {
    for (int s : q.zn.list[ix(z)])
        if (sunlitWindow(q, s, zc::NEXTIND(s), h)) return true;
    return false;
}

void SUM1(const Qv& q, int h, int z, double& stot, double& strn, double& aproj) {
    stot = strn = aproj = 0;
    for (int s : q.zn.list[ix(z)]) {
        const int e = elementOf(s);
        const int p = zc::NEXTIND(s);
        if (sunlitWindow(q, s, p, h)) {
            const double sun = q.solar.sunfac[ix(p)][ix(h)];
            stot += sun;
            const double sched = q.solar.nmi == 1 ? q.solar.misched[1] : q.solar.misched[ix(h)];
            const bool closed = q.el.hasmi[ix(e)] == 1 && sched != 0;
            const double t =
                closed ? 0.0 : win::XQVWDW_DIR(q.winlib, e, p, q.solar.cosinc[ix(p)][ix(h)]).trans;
            strn += t * sun;
        }
        const double c = q.solar.cosinc[ix(s)][ix(h)];
        if (c > 0) aproj += q.el.earea[ix(e)] * c;
    }
}

void SUM2(const Qv& q, int h, int z, double& sint) {
    sint = 0;
    for (int s : q.zn.list[ix(z)]) sint += q.solar.sunfac[ix(s)][ix(h)];
}

void MODRAD(Qv& q, int h, int z, double strn, double sint, double aproj) {
    for (int s : q.zn.list[ix(z)]) {
        double& f = q.solar.sunfac[ix(s)][ix(h)];
        if (sint > 0) {
            if (f != 0) f = f * strn / sint;
        } else if (aproj > 0) {
            const double c = q.solar.cosinc[ix(s)][ix(h)];
            f = c > 0 ? q.el.earea[ix(elementOf(s))] * c / aproj * strn : 0.0;
        } else {
            f = 0;
        }
    }
}

}  // namespace zqv
