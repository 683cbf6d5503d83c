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

namespace zqv {

namespace win = zc::window;

namespace {

// The beam irradiance is taken at most as 439 Btu/(h ft2) (1385 W/m2, about
// the solar constant).
constexpr double kBeamLimit = 439.0;

// The climate file at the end of a message about it, after the cause, which
// the status file's 100 columns keep.
std::string climateNamed(const std::string& climatePath) {
    return " (climate file " + climatePath + ")";
}

// The internal loads of one day into TM.qint: from the schedules SCHED, or
// (OPT.ildflag set) from the load file LOADS (per zone a switch record and,
// when it is 1 or more, 24 loads in W), TM.idayp naming the day in a message.
void dayLoads(const RunOptions& opt, const Zones& zn, const zc::Schedules& sched,
              std::optional<zc::RecordReader>& loads, TimeLoop& tm) {
    const int nz = zn.nzone;
    for (int z = 1; z <= nz; ++z)
        for (int h = 1; h <= 24; ++h) tm.qint[ix(z)][ix(h)] = 0.0;
    if (opt.ildflag < 1) {
        for (int z = 1; z <= nz; ++z)
            for (int h = 1; h <= 24; ++h)
                tm.qint[ix(z)][ix(h)] = sched.op(5, z, h) * kBtuhPerWattLoad;
        return;
    }
    zc::RecordReader& in = *loads;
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
                tm.qint[ix(z)][ix(h)] = w * kBtuhPerWattLoad;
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
                                std::to_string(tm.idayp < 1 ? 1 : tm.idayp) + ": " + why +
                                " (file " + opt.ildfile + ")",
                            true);
    }
}

// The solar data PART of a month part into the hour tables of S, checked
// against the sides of SF.
void loadSolar(const Surfaces& sf, const zc::Dat9Part& part, Solar& s) {
    const int ns = sf.nsurf;
    if (static_cast<int>(part.sunlit.size()) != ns || static_cast<int>(part.cosInc.size()) != ns ||
        static_cast<int>(part.normals.size()) != ns)
        badInput("9.DAT holds the solar data of " + std::to_string(part.sunlit.size()) +
                 " surfaces; 6.DAT has " + std::to_string(ns));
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

// LDGET: the operation values of day TM.idayp into SCHED and its internal
// loads into TM (the first day's are read before the loop).
void LDGET(const RunOptions& opt, const Zones& zn, std::optional<zc::RecordReader>& loads,
           zc::Schedules& sched, TimeLoop& tm) {
    if (tm.ldgetFirst) {
        tm.ldgetFirst = false;
        return;
    }
    const zc::Period& p = tm.period;
    zc::HC_INF_INTL_day(sched, zn.nzone, p.startYear, p.startMonth, p.startDay, tm.idayp);
    dayLoads(opt, zn, sched, loads, tm);
}

// INDTAW: the 24 climate records of day T.year, T.month, T.day from
// CLIMATE (named CLIMATEPATH in a message) into T.climday in the core's
// units, with the options of OPT, and their mean outdoor temperature.
void INDTAW(const RunOptions& opt, const zc::ClimateOptions& climopt, zc::RecordReader& climate,
            const std::string& climatePath, TimeLoop& t) {
    if (const auto fault =
            zc::readClimateDay(climate, climopt.windData, t.year, t.month, t.day, t.climday))
        throw zc::CalcError(
            fault->kind == zc::ClimateFault::Kind::Ended ? kClimateEnded : kClimateDamaged,
            fault->text + climateNamed(climatePath), true);
    t.outmean = 0;
    for (int h = 1; h <= 24; ++h) {
        auto& v = t.climday[ix(h)];
        v[1] = toFahrenheit(v[1]);
        v[7] = toFahrenheit(v[7]);
        v[2] = v[3] = v[6] = 0.0;
        v[4] /= kIrradianceSi;
        v[5] /= kIrradianceSi;
        if (opt.nosolar > 0) v[4] = v[5] = 0.0;
        if (opt.ifixt > 0) v[1] = v[7] = toFahrenheit(opt.tfix);
        t.outmean += v[1];
    }
    t.outmean /= 24.0;
}

// REDSKY: the sky and ground long-wave radiation of the hour from its
// outdoor and sky temperatures and humidity (the sky's emittance from the
// humidity unless GEN puts the sky's own radiation in the balance), into H.
void REDSKY(const GeneralParameters& gen, Hour& h) {
    const double ta = h.tout + kRankine, ts = h.tsky + kRankine;
    if (gen.iskyx == 1) {
        const double e = 0.0225 * h.rhum * std::exp(0.033 * h.tout);
        h.epssky = 0.44 + 0.08 * std::sqrt(std::max(0.0, e));
        h.qsky = h.epssky * kSigma * pow4(ta);
    } else {
        h.qsky = kSigma * pow4(ts);
    }
    h.qgrnd = kGroundEmissivity * kSigma * pow4(ta);
}

// WEATHR: the weather of the hour TM.time from the day's climate records
// and SOLAR's sun height into H (with REDSKY), and the outdoor and ground
// temperatures into their nodes of NET.
void WEATHR(const GeneralParameters& gen, const TimeLoop& tm, const Solar& solar, Hour& h,
            Network& net) {
    const int ih = std::clamp(static_cast<int>(std::lround(tm.time)), 1, 24);
    const auto& v = tm.climday[ix(ih)];
    h.tout = v[1];
    h.rhum = v[2];
    h.dirn = v[5];
    h.tsky = v[7];
    h.windSpeed = v[8];
    h.windDir = v[9];
    net.tnode[ix(net.nnode + 1)] = h.tout;
    net.tnode[ix(net.nnode2)] = tm.outmean;
    const double s = solar.sinalt(ih);
    if (s > 0) {
        h.dirn = std::min(h.dirn, kBeamLimit);
        h.difh = v[4] / s;
    } else {
        h.difh = v[4];
    }
    REDSKY(gen, h);
}

// DAYES: the movable insulation of hour IH from the month's schedule in S
// and the sun height, into HR.mifac and HR.mistate.
void DAYES(const Solar& s, int ih, Hour& hr) {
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
    hr.mifac = f;
    hr.mistate = f > 0.9 ? 2 : 1;
}

// The hour step just summed, NET's temperatures and ZS's loads, into TRACE.
void keepHour(const Zones& zn, const Network& net, const ZoneState& zs, HourTrace& trace) {
    trace.nodes = net.nnode;
    trace.zones = zn.nzone;
    for (int n = 1; n <= net.nnode; ++n) trace.temperatures.push_back(net.tnode[ix(n)]);
    for (int z = 1; z <= zn.nzone; ++z) {
        trace.loads.push_back(zs.qheat[ix(z)]);
        trace.loads.push_back(zs.qcool[ix(z)]);
    }
}

// The capacities and set points of hour IH of every zone from the
// schedules, into HR (0 for the zones beyond the case's).
void setPoints(const Zones& zn, const zc::Schedules& sched, int ih, Hour& hr) {
    for (int z = 1; z <= kMaxZones; ++z) {
        const auto uz = ix(z);
        if (z > zn.nzone) {
            hr.hcap[uz] = hr.ccap[uz] = hr.hset[uz] = hr.cset[uz] = 0;
            continue;
        }
        hr.hcap[uz] = sched.op(1, z, ih) / kWattPerBtuh;
        hr.hset[uz] = toFahrenheit(sched.op(2, z, ih));
        hr.ccap[uz] = sched.op(3, z, ih) / kWattPerBtuh;
        hr.cset[uz] = toFahrenheit(sched.op(4, z, ih));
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
        setPoints(q.zn, q.sched, ih, q.hr);
        if (t.its != 1) {
            WEATHR(q.gen, q.tm, q.solar, q.hr, q.net);
            DAYES(q.solar, ih, q.hr);
        }
        const Building b = q.building();
        const double dirncopy =
            QSORCE(b, q.hr, q.solar, ih, q.winlibRead, q.shade, q.winlib, q.gains);
        QSORC2(b, q.hr, q.shade, q.run.kivaret, dirncopy, q.winlib, q.gains);
        ABSRAD(b, q.hr, q.winlib, q.shade, ih, ipass, npass, t.its, q.gains, q.comfort);
        NIVEL(q.gen, q.adv, q.furn, 2, t.its, q.sol);
        // Captures the run and the hour alone, which the passes' function holds
        // without an allocation.
        const auto regenerateHour = [&q, &ih](bool surfaces) {
            regenerate(q.building(), q.sched, q.hr, q.tm, q.solar, q.gains, ih, surfaces, q.vent,
                       q.zs, q.air, q.net);
        };
        regenerateHour(true);
        if (t.its == 1) SHIFTS(q.zn, q.net, q.zs);
        // The air flows of a pass go on from those of the pass before.
        q.vent.state.resume = true;
        solveHour(b, q.hr, q.tm, ih, t.its, regenerateHour, q.winlib, q.zs, q.sol, q.net);
        q.vent.state.resume = false;
        // The very first step of the run only settles the initial state.
        if (ipass >= npass && t.its > 1) {
            QSUM(q.zn, q.zs, q.sums);
            if (q.trace) keepHour(q.zn, q.net, q.zs, *q.trace);
        }
        if (t.its > 1) SHIFTS(q.zn, q.net, q.zs);
        if (t.its != 1 && (npass <= 1 || ipass == npass)) {
            const HourState h = q.hourState();
            if (!q.sol.iprday && q.opt.iouttype == 2) {
                QPRINT(b, h, 2, ih, q.sums, q.out);
                if (q.run.kivaret.mode) QFLOW(b, h, q.winlib, q.tab);
            }
            STASUM(q.zn, q.net, q.sums);
            if (q.sol.iprday) {
                QFLOW(b, h, q.winlib, q.tab);
                QWRITE(b, h, q.tab, ih, q.lis());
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
        if (q.opt.iouttype == 2 && !q.sol.iprday)
            QPRINT(q.building(), q.hourState(), 1, 0, q.sums, q.out);
        LDGET(q.opt, q.zn, q.loads, q.sched, q.tm);
        INDTAW(q.opt, q.climopt, *q.climate, q.climatePath, q.tm);
        int npass = 1;
        if (t.idaym == 1 && t.ifirst == 1) {
            npass = q.gen.npass1;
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
                                climateNamed(q.climatePath),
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
    dayLoads(q.opt, q.zn, q.sched, q.loads, q.tm);
    writeVolLoadHead(q.opt, t.period, q.out);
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
            loadSolar(q.sf, *part, q.solar);
            if (q.winlibRead) win::XQVWDW_MION(q.winlib, 0);
            const Building b = q.building();
            for (int h = 1; h <= 24; ++h)
                for (int z = 1; z <= q.zn.nzone; ++z)
                    if (VOLOK(b, q.solar, h, z)) {
                        double stot = 0, strn = 0, aproj = 0, sint = 0;
                        SUM1(b, q.solar, q.winlib, h, z, stot, strn, aproj);
                        SUM2(q.zn, q.solar, h, z, sint);
                        MODRAD(b, h, z, strn, sint, aproj, q.solar);
                    }
            if (ndays > 0) DAYLY(q, ndays);
        }
        QPRINT(q.building(), q.hourState(), 3, month, q.sums, q.out);
    }
}

void XQV_SHADE_INIT(const zc::ChainRun& run, const Surfaces& sf, const win::WinLib* winlib,
                    zc::Listing& lis, std::unique_ptr<zc::shade::DeviceLibrary>& devices,
                    zc::shade::ShadeModel& shade) {
    zc::shade::SurfaceSources src;
    src.shadingProduct = run.kivaret.mode;
    src.winlib = winlib;
    if (run.kivaret.mode) {
        devices =
            std::make_unique<zc::shade::DeviceLibrary>(run.casePath(zc::shade::kDeviceLibraryName));
        src.devices = devices.get();
    }
    src.limitCode = kBadInput;
    src.report = [&lis](const std::string& line) { lis.line(line); };
    zc::shade::XQV_SHADE_INIT(shade, run.casePath("DAT1.DAT"), src);
    if (shade.sides() != sf.nsurf)
        badInput("DAT1.DAT gives the shading model " + std::to_string(shade.sides()) +
                 " surfaces; 6.DAT has " + std::to_string(sf.nsurf));
}

}  // namespace zqv
