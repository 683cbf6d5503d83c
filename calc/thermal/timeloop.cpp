#include "calc/thermal/timeloop.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "calc/common/core/numeric.h"
#include "calc/common/scratch/dat9.h"
#include "calc/thermal/gains.h"
#include "calc/thermal/input.h"
#include "calc/thermal/network.h"
#include "calc/thermal/results.h"
#include "calc/thermal/summaries.h"
#include "calc/thermal/zqv.h"

namespace zqv {

namespace win = zc::window;

namespace {

// The beam irradiance is taken at most as 439 Btu/(h ft2) (1385 W/m2, about
// the solar constant).
constexpr double kBeamLimit = 439.0;

// The climate file at the end of a message about it, after the cause, which
// the status file's 100 columns keep.
std::string climateNamed(const Qv& q) {
    return " (climate file " + q.climatePath + ")";
}

// The internal loads of one day: from the schedules, or from the load file
// (per zone a switch record and, when it is 1 or more, 24 loads in W).
void dayLoads(Qv& q) {
    const int nz = q.zn.nzone;
    for (int z = 1; z <= nz; ++z)
        for (int h = 1; h <= 24; ++h) q.tm.qint[ix(z)][ix(h)] = 0.0;
    if (q.opt.ildflag < 1) {
        for (int z = 1; z <= nz; ++z)
            for (int h = 1; h <= 24; ++h)
                q.tm.qint[ix(z)][ix(h)] = q.sched.op(5, z, h) * kBtuhPerWattLoad;
        return;
    }
    zc::RecordReader& in = *q.loads;
    int z = 1;
    try {
        for (z = 1; z <= nz; ++z) {
            double f = 0;
            in.list() >> f;
            if (f < 1.0) continue;
            zc::ListRead r = in.list();
            for (int h = 1; h <= 24; ++h) {
                double w = 0;
                r >> w;
                if (r.ended()) throw zc::FormatError("fewer than 24 loads");
                q.tm.qint[ix(z)][ix(h)] = w * kBtuhPerWattLoad;
            }
        }
    } catch (const zc::FormatError& e) {
        // What is wrong first: the whole text may be too long for the status.
        std::string why = e.what();
        if (e.cause() == zc::FormatError::Cause::EndOfFile)
            why = "the file ends";
        else if (e.cause() == zc::FormatError::Cause::BadField)
            why = "record " + std::to_string(e.place().record) + ", " + e.inRecord();
        throw zc::CalcError(kLoadFileError,
                            "Internal loads of volume " + std::to_string(z) + ", day " +
                                std::to_string(q.tm.idayp < 1 ? 1 : q.tm.idayp) + ": " + why +
                                " (file " + q.opt.ildfile + ")",
                            true);
    }
}

// The solar data of a month part into the hour tables.
void loadSolar(Qv& q, const zc::Dat9Part& part) {
    const int ns = q.sf.nsurf;
    if (static_cast<int>(part.sunlit.size()) != ns || static_cast<int>(part.cosInc.size()) != ns ||
        static_cast<int>(part.normals.size()) != ns)
        badInput("9.DAT holds the solar data of " + std::to_string(part.sunlit.size()) +
                 " surfaces; 6.DAT has " + std::to_string(ns));
    Solar& s = q.solar;
    s.sunfac.assign(ix(ns + 1), {});
    s.cosinc.assign(ix(ns + 1), {});
    s.sidenorm.assign(ix(ns + 1), {});
    for (int k = 1; k <= ns; ++k) {
        for (int h = 1; h <= 24; ++h) {
            s.sunfac[ix(k)][ix(h)] = part.sunlit[ix(k - 1)][ix(h - 1)];
            s.cosinc[ix(k)][ix(h)] = part.cosInc[ix(k - 1)][ix(h - 1)];
        }
        for (int c = 0; c < 3; ++c) s.sidenorm[ix(k)][ix(c + 1)] = part.normals[ix(k - 1)][ix(c)];
    }
    s.shadesun.assign(part.sunlitAll.size(), {});
    for (std::size_t f = 0; f < part.sunlitAll.size(); ++f)
        for (std::size_t h = 0; h < 24; ++h) s.shadesun[f][h] = part.sunlitAll[f][h];
    for (int h = 1; h <= 24; ++h)
        for (int c = 0; c < 3; ++c) s.sunpos[ix(h)][ix(c + 1)] = part.sun[ix(h - 1)][ix(c)];
    s.rotation = part.rotation;
}

// LDGET: the day's operation values and internal loads.
void LDGET(Qv& q) {
    if (q.tm.ldgetFirst) {
        q.tm.ldgetFirst = false;
        return;
    }
    const zc::Period& p = q.tm.period;
    zc::HC_INF_INTL_day(q.sched, q.zn.nzone, p.startYear, p.startMonth, p.startDay, q.tm.idayp);
    dayLoads(q);
}

// INDTAW: the day's 24 climate records.
void INDTAW(Qv& q) {
    TimeLoop& t = q.tm;
    if (const auto fault =
            zc::readClimateDay(*q.climate, q.climopt.windData, t.year, t.month, t.day, t.climday))
        throw zc::CalcError(
            fault->kind == zc::ClimateFault::Kind::Ended ? kClimateEnded : kClimateDamaged,
            fault->text + climateNamed(q), true);
    t.outmean = 0;
    for (int h = 1; h <= 24; ++h) {
        auto& v = t.climday[ix(h)];
        v[1] = toFahrenheit(v[1]);
        v[7] = toFahrenheit(v[7]);
        v[2] = v[3] = v[6] = 0.0;
        v[4] /= kIrradianceSi;
        v[5] /= kIrradianceSi;
        if (q.opt.nosolar > 0) v[4] = v[5] = 0.0;
        if (q.opt.ifixt > 0) v[1] = v[7] = toFahrenheit(q.opt.tfix);
        t.outmean += v[1];
    }
    t.outmean /= 24.0;
}

// REDSKY: the sky and ground long-wave radiation of the hour.
void REDSKY(Qv& q) {
    Hour& h = q.hr;
    const double ta = h.tout + kRankine, ts = h.tsky + kRankine;
    if (q.opt.iskyx == 1) {
        const double e = 0.0225 * h.rhum * std::exp(0.033 * h.tout);
        h.epssky = 0.44 + 0.08 * std::sqrt(std::max(0.0, e));
        h.qsky = h.epssky * kSigma * pow4(ta);
    } else {
        h.qsky = kSigma * pow4(ts);
    }
    h.qgrnd = kGroundEmissivity * kSigma * pow4(ta);
}

// WEATHR: the weather of the hour.
void WEATHR(Qv& q) {
    const int ih = std::clamp(static_cast<int>(std::lround(q.tm.time)), 1, 24);
    const auto& v = q.tm.climday[ix(ih)];
    Hour& h = q.hr;
    h.tout = v[1];
    h.rhum = v[2];
    h.dirn = v[5];
    h.tsky = v[7];
    h.windSpeed = v[8];
    h.windDir = v[9];
    q.net.tnode[ix(q.net.nnode + 1)] = h.tout;
    q.net.tnode[ix(q.net.nnode2)] = q.tm.outmean;
    const double s = q.solar.sinalt(ih);
    if (s > 0) {
        h.dirn = std::min(h.dirn, kBeamLimit);
        h.difh = v[4] / s;
    } else {
        h.difh = v[4];
    }
    REDSKY(q);
}

// DAYES: the movable insulation of hour IH.
void DAYES(Qv& q, int ih) {
    Solar& s = q.solar;
    double f = 0;
    if (s.nmi == 1) {
        const double m = s.misched[1];
        if (std::abs(m - 2.0) <= 0.00001)
            f = 0.0;
        else
            f = s.sinalt(ih) > 0.00001 ? m : 1.0 - m;
    } else {
        f = s.misched[ix(ih)];
    }
    q.hr.mifac = f;
    q.hr.mistate = f > 0.9 ? 2 : 1;
}

// The hour step just summed into TRACE.
void keepHour(const Qv& q, HourTrace& trace) {
    trace.nodes = q.net.nnode;
    trace.zones = q.zn.nzone;
    for (int n = 1; n <= q.net.nnode; ++n) trace.temperatures.push_back(q.net.tnode[ix(n)]);
    for (int z = 1; z <= q.zn.nzone; ++z) {
        trace.loads.push_back(q.zs.qheat[ix(z)]);
        trace.loads.push_back(q.zs.qcool[ix(z)]);
    }
}

// HOURLY: NH hour steps.
void HOURLY(Qv& q, int nh, int ipass, int npass) {
    TimeLoop& t = q.tm;
    for (int k = 1; k <= nh; ++k) {
        int ih = nh == 24 ? k : k - 1;
        if (ih == 0) ih = 24;
        ++t.its;
        t.time = ih * q.zn.dtstep + 0.00001;
        for (int z = 1; z <= kMaxZones; ++z) {
            const auto uz = ix(z);
            if (z > q.zn.nzone) {
                q.hr.hcap[uz] = q.hr.ccap[uz] = q.hr.hset[uz] = q.hr.cset[uz] = 0;
                continue;
            }
            q.hr.hcap[uz] = q.sched.op(1, z, ih) / kWattPerBtuh;
            q.hr.hset[uz] = toFahrenheit(q.sched.op(2, z, ih));
            q.hr.ccap[uz] = q.sched.op(3, z, ih) / kWattPerBtuh;
            q.hr.cset[uz] = toFahrenheit(q.sched.op(4, z, ih));
        }
        if (t.its != 1) {
            WEATHR(q);
            DAYES(q, ih);
        }
        double dirncopy = 0;
        QSORCE(q, ih, dirncopy);
        QSORC2(q, ih, dirncopy);
        ABSRAD(q, ih, ipass, npass, t.its);
        NIVEL(q, 2, t.its);
        regenerate(q, ih);
        if (t.its == 1) SHIFTS(q.zn, q.net, q.zs);
        // The air flows of a pass go on from those of the pass before.
        q.vent.state.resume = true;
        solveHour(
            q.building(), q.hr, q.tm, ih, t.its,
            [&](bool surfaces) { regenerate(q, ih, surfaces); }, q.winlib, q.zs, q.sol, q.net);
        q.vent.state.resume = false;
        // The very first step of the run only settles the initial state.
        if (ipass >= npass && t.its > 1) {
            QSUM(q);
            if (q.trace) keepHour(q, *q.trace);
        }
        if (t.its > 1) SHIFTS(q.zn, q.net, q.zs);
        if (t.its != 1 && (npass <= 1 || ipass == npass)) {
            if (!q.sol.iprday && q.opt.iouttype == 2) {
                QPRINT(q, 2, ih);
                if (q.run.kivaret.mode) QFLOW(q);
            }
            STASUM(q);
            if (q.sol.iprday) {
                QFLOW(q);
                QWRITE(q, ih);
            }
        }
    }
}

// DAYLY: the NDAYS days of one month part.
void DAYLY(Qv& q, int ndays) {
    TimeLoop& t = q.tm;
    const int mid = (ndays + 1) / 2;
    for (int d = 1; d <= ndays; ++d) {
        ++t.nday;
        const zc::CalendarDate c = zc::dateOfDayNumber(t.nday);
        t.year = c.year;
        t.month = c.month;
        t.day = c.day;
        ++t.idaym;
        ++t.idayp;
        q.sol.iprday = q.opt.iouttype == 1 && t.idaym == mid;
        if (q.opt.iouttype == 2 && !q.sol.iprday) QPRINT(q, 1);
        LDGET(q);
        INDTAW(q);
        int npass = 1;
        if (t.idaym == 1 && t.ifirst == 1) {
            npass = q.opt.npass1;
            t.ifirst = 0;
        }
        for (int ipass = 1; ipass <= npass; ++ipass) HOURLY(q, t.its == 0 ? 25 : 24, ipass, npass);
    }
}

}  // namespace

void MNTHLY(Qv& q) {
    q.sums.period.startLoads();
    // The solar file is checked whole before the run, then read again a
    // month at a time as the run goes on, so that only one month of it is
    // held however long the period.
    const std::filesystem::path solarFile = q.run.casePath("9.DAT");
    std::optional<zc::Dat9Reader> d9;
    try {
        zc::Dat9Reader check(solarFile);
        for (int j = 1; j <= check.months(); ++j) check.next();
        check.finish();
        d9.emplace(solarFile);
    } catch (const zc::FormatError& e) {
        badInput(e.what());
    }
    TimeLoop& t = q.tm;
    t.period = d9->header().period();
    const zc::CalendarDate start =
        zc::dateOf(t.period.startYear, t.period.startMonth, t.period.startDay);
    t.nday = start.dayNumber - 1;
    if (zc::WTAPE(*q.climate, t.period.startYear, t.period.startMonth, t.period.startDay,
                  q.climopt) > 0)
        throw zc::CalcError(kClimateNotPositioned,
                            zc::climateNotPositionedText(t.period.startYear, t.period.startMonth,
                                                         t.period.startDay) +
                                climateNamed(q),
                            true);
    zc::Listing& lis = q.lis();
    lis.line();
    lis.line(
        std::string("     ") +
        (q.climopt.windData ? "Wind data is included in the" : "No wind data is included in the") +
        " climatic data file ");
    lis.line();
    lis.line("     Period of simulation : " +
             zc::climateDateText(t.period.startYear, t.period.startMonth, t.period.startDay) +
             " To " + zc::climateDateText(t.period.endYear, t.period.endMonth, t.period.endDay));
    lis.line(" " + std::string(100, '_'));
    lis.line();

    // The first day's operation values and loads.
    zc::HC_INF_INTL_day(q.sched, q.zn.nzone, t.period.startYear, t.period.startMonth,
                        t.period.startDay, 1);
    dayLoads(q);
    writeVolLoadHead(q);
    t.mparts = zc::MONTH_PARTS(zc::kMonthLengths, t.period, 4);
    t.ifirst = 1;
    t.idayp = 0;
    t.its = 0;
    t.ldgetFirst = true;
    if (d9->months() < t.mparts.nmon)
        badInput("9.DAT holds " + std::to_string(d9->months()) + " months; the period has " +
                 std::to_string(t.mparts.nmon));

    for (int j = 1; j <= t.mparts.nmon; ++j) {
        const int month = (t.period.startMonth + j - 2) % 12 + 1;
        q.sums.month.startLoads();
        zc::Dat9Month dm;
        try {
            dm = d9->next();
        } catch (const zc::FormatError& e) {
            badInput(e.what());
        }
        q.solar.nmi = static_cast<int>(dm.insulation.size());
        q.solar.misched.fill(0.0);
        for (int i = 1; i <= q.solar.nmi && i <= 24; ++i)
            q.solar.misched[ix(i)] = dm.insulation[ix(i - 1)];
        t.idaym = 0;
        for (int p = 1; p <= 4; ++p) {
            int ierr = 0;
            if (!zc::INT_SIMP(t.mparts, t.period, j, p, ierr)) continue;
            const int first = t.ifirst == 1 ? t.period.startDayNr : t.mparts.first(j, p);
            const int last = std::min(t.mparts.last(j, p), t.period.endDayNr);
            const int ndays = last - first + 1;
            const zc::Dat9Part* part = nullptr;
            for (const auto& dp : dm.parts)
                if (dp.part == p) part = &dp;
            if (!part)
                badInput("9.DAT holds no solar data for part " + std::to_string(p) + " of month " +
                         std::to_string(month));
            loadSolar(q, *part);
            if (q.winlibRead) win::XQVWDW_MION(q.winlib, 0);
            for (int h = 1; h <= 24; ++h)
                for (int z = 1; z <= q.zn.nzone; ++z)
                    if (VOLOK(q, h, z)) {
                        double stot = 0, strn = 0, aproj = 0, sint = 0;
                        SUM1(q, h, z, stot, strn, aproj);
                        SUM2(q, h, z, sint);
                        MODRAD(q, h, z, strn, sint, aproj);
                    }
            if (ndays > 0) DAYLY(q, ndays);
        }
        QPRINT(q, 3, month);
    }
}

void XQV_SHADE_INIT(Qv& q) {
    zc::shade::SurfaceSources src;
    src.shadingProduct = q.run.kivaret.mode;
    src.winlib = q.winlibRead ? &q.winlib : nullptr;
    if (q.run.kivaret.mode) {
        q.devices = std::make_unique<zc::shade::DeviceLibrary>(
            q.run.casePath(zc::shade::kDeviceLibraryName));
        src.devices = q.devices.get();
    }
    src.limitCode = kBadInput;
    src.report = [&q](const std::string& line) { q.lis().line(line); };
    zc::shade::XQV_SHADE_INIT(q.shade, q.run.casePath("DAT1.DAT"), src);
    if (q.shade.sides() != q.sf.nsurf)
        badInput("DAT1.DAT gives the shading model " + std::to_string(q.shade.sides()) +
                 " surfaces; 6.DAT has " + std::to_string(q.sf.nsurf));
}

}  // namespace zqv
