/*
 * Gathers hourly heating, cooling and air temperatures into running statistics for the month and
 * the whole period, prints them, and works out the hourly heat balance of surfaces and zone air.
 * QSUM and STASUM add one hour at a time to both spans, and QPRINT later turns the temperature
 * sums into means inside the same Sums, so the accumulation has to be finished before a summary is
 * asked for. The balances take a separate path: QFLOW fills Tables from the solved node
 * temperatures, then QWRITE prints them, with QAWRT closing each zone with its air balance. Heat
 * rates stay in Btu/h until they are printed. Zone and surface numbers start at 1 and index the
 * arrays directly, while positions in a zone's surface list start at 0.
 */
#include "calc/thermal/summaries.h"

#include <cmath>

#include "calc/common/core/numeric.h"
#include "calc/thermal/results.h"

namespace zqv {

namespace win = zc::window;

namespace {

double watt(double btuh) {
    return btuh * kWattPerBtuh;
}

// One listing line per zone; a format whose group repeats GROUP times per
// line group starts its next group after an empty line.
void zoneLines(zc::Listing& lis, int nzone, int group,
               const std::function<std::string(int)>& line) {
    for (int z = 1; z <= nzone; ++z) {
        // With a group of 7, empty lines come before zones 8 and 15. The test z > 1 is needed
        // because zone 1 also gives a remainder of 0.
        if (z > 1 && (z - 1) % group == 0) lis.line();
        lis.line(line(z));
    }
    lis.line();
}

// Writes the caller's heading, then the energy of each zone, then its extremes. Cooling shows as a
// positive amount here because QSUM stores it with the sign turned.
void energySummary(zc::Listing& lis, int nzone, const std::vector<std::string>& head,
                   const SpanSums& s) {
    lis.lines(head);
    lis.lines({"", "", "    SUM OF HEATING AND COOLING (kWh)"});
    // QSUM adds one Btu/h value per hour step, so the sum counts as Btu and this factor takes it
    // to kWh. A step of another length would need a weight in QSUM.
    const double kwh = kWattPerBtuh / 1000.0;
    zoneLines(lis, nzone, 8, [&](int z) {
        return zc::fmt("(3X,'VOLUME',I3,' HEATING=',F10.3,'  COOLING=',F10.3)", z,
                       s.heat[ix(z)] * kwh, s.cool[ix(z)] * kwh)
            .front();
    });
    lis.lines(
        zc::fmt("(/,3X,' MIN AND MAX VALUES FOR HEATING AND COOLING (Wh/h)',/,3X,'VOLUME',3X,"
                "'HEATING                ',7X,'COOLING',/,12X,'MIN          MAX              MIN   "
                "       MAX')"));
    for (int z = 1; z <= nzone; ++z)
        lis.lines(zc::fmt("(3X,I6,3X,2(E10.5,3X,E10.5,7X))", z, watt(s.hmin[ix(z)]),
                          watt(s.hmax[ix(z)]), watt(s.cmin[ix(z)]), watt(s.cmax[ix(z)])));
}

// The temperatures of a span whose sums are means already.
void temperatureSummary(zc::Listing& lis, int nzone, const char* meanHead, const char* rangeHead,
                        const SpanSums& s) {
    lis.lines({"", "", meanHead});
    zoneLines(lis, nzone, 7, [&](int z) {
        return zc::fmt("(3X,'Volume',I3,' Temperature= ',F5.1)", z, s.tsum[ix(z)]).front();
    });
    lis.lines({"", "", rangeHead});
    zoneLines(lis, nzone, 7, [&](int z) {
        return zc::fmt("(3X,'Volume',I3,' Min = ',F5.1,' Max = ',F5.1)", z, s.tmin[ix(z)],
                       s.tmax[ix(z)])
            .front();
    });
}

// The sums of a span turned into means.
void meanTemperatures(SpanSums& s) {
    // Divides in place, so it may run only once per accumulation and needs hours above 0, which
    // both callers check. Zones beyond the building's last still hold the 0 they were started with
    // and stay 0.
    for (int z = 1; z <= kMaxZones; ++z) s.tsum[ix(z)] /= s.hours;
}

}  // namespace

// The extremes start far outside any real load, so the first hour added replaces both. The
// temperature statistics are left alone; they have their own start.
void SpanSums::startLoads() {
    for (int z = 1; z <= kMaxZones; ++z) {
        const auto u = ix(z);
        heat[u] = cool[u] = 0.0;
        hmin[u] = cmin[u] = 1.0e10;
        hmax[u] = cmax[u] = -1.0e10;
    }
}

// Zeroes the hour count together with the sums, since the count is their divisor. The limits of
// 1000 and -1000 give way to the first temperature added.
void SpanSums::startTemperatures() {
    tsum.fill(0.0);
    tmin.fill(1000.0);
    tmax.fill(-1000.0);
    hours = 0;
}

void QSUM(const Zones& zn, const ZoneState& zs, Sums& sums) {
    for (SpanSums* s : {&sums.month, &sums.period})
        for (int z = 1; z <= zn.nzone; ++z) {
            const auto u = ix(z);
            // Cooling arrives as a negative load. For c = -500 the extremes see 500 and the
            // cooling sum grows by 500, so minimum and maximum describe the size of the load, not
            // its signed value.
            const double h = zs.qheat[u], c = zs.qcool[u], ac = std::abs(c);
            s->hmin[u] = std::min(s->hmin[u], h);
            s->cmin[u] = std::min(s->cmin[u], ac);
            s->hmax[u] = std::max(s->hmax[u], h);
            s->cmax[u] = std::max(s->cmax[u], ac);
            s->heat[u] += h;
            s->cool[u] -= c;
        }
}

void STASUM(const Zones& zn, const Network& net, Sums& sums) {
    // The first call starts the temperature statistics of both spans; the flag lives in Sums, so a
    // new Sums starts afresh. Later restarts of the month come from QPRINT mode 3. The load
    // statistics are not started here.
    if (!sums.stasumStarted) {
        sums.month.startTemperatures();
        sums.period.startTemperatures();
        sums.stasumStarted = true;
    }
    for (SpanSums* s : {&sums.month, &sums.period}) {
        // Counted once per span and step, outside the zone loop, because one count divides the
        // sums of every zone.
        ++s->hours;
        for (int z = 1; z <= zn.nzone; ++z) {
            const auto u = ix(z);
            const double t = toCelsius(net.tnode[u]);
            s->tsum[u] += t;
            if (t <= s->tmin[u]) s->tmin[u] = t;
            if (t >= s->tmax[u]) s->tmax[u] = t;
        }
    }
}

// The mode selects what is written, and any other value than 1 to 4 writes nothing. Modes 3 and 4
// also change SUMS, so repeating one is not harmless to the statistics.
void QPRINT(const Building& b, const HourState& h, int mode, int arg, Sums& sums, Output& out) {
    zc::Listing& lis = out.lis;
    const int nzone = b.zn.nzone;
    if (mode == 1) {
        static const zc::CompiledFormat kDay(
            "(' ',/,/,3X,'Month',I3,'    Day',I4,/,3X,'Hour Ambient   Solar',"
            "2('   Temp   Heating   Cooling'),/,3X,15X,'(Igl)',2(7X,6X,'(Wh)',6X,'(Wh)'))");
        lis.lines(out.lisWriter.write(kDay, h.tm.month, h.tm.day));
    } else if (mode == 2) {
        const int ih = arg;
        // The hour, then the outdoor temperature and the irradiance, and the
        // zones two to a line, the lines after the first indented: the
        // hour's text made once, each line in one record.
        static const zc::CompiledFormat kHour("(3X,I2)"),
            kFirst("(4X,F5.1,3X,F6.1,2(2X,F5.1,2F10.0))"), kNext("(23X,2(2X,F5.1,2F10.0))");
        zc::RecordWriter& w = out.lisWriter;
        std::string& line = out.lisLine;
        std::string beyond;
        // The hour's text is copied into the line before the writer starts the next record,
        // because making that text may use the same writer.
        line.assign(hourColumn(out.rowColumns.listingHour, beyond, ih,
                               [&] { return std::string(w.write(kHour, ih).front()); }));
        w.start(kFirst) << toCelsius(h.net.tnode[ix(h.net.nnode + 1)])
                        << globalIrradiance(h.hr, h.solar, ih);
        bool first = true;
        // The first record follows the hour's text; later ones stand alone. The hour takes 5
        // columns and the outdoor values 4+5+3+6 = 18, which is why the following lines are
        // indented by 23 to keep the zones aligned.
        auto endLine = [&] {
            if (first) {
                line.append(w.finish().front());
                lis.line(line);
                first = false;
            } else {
                lis.line(w.finish().front());
            }
        };
        for (int z = 1; z <= nzone; ++z) {
            if (z > 2 && z % 2 == 1) {
                endLine();
                w.start(kNext);
            }
            // Three values per zone, in the order the formats expect. Cooling keeps its negative
            // sign here, unlike in the summaries.
            const double v[3] = {toCelsius(h.net.tnode[ix(z)]), h.zs.qheat[ix(z)] * kWattPerBtuh,
                                 h.zs.qcool[ix(z)] * kWattPerBtuh};
            w.reals(v);
        }
        endLine();
        writeVolLoadRow(b, h, ih, out);
        writeSurfRows(b, h, ih, out);
        if (out.outerSurf.isOpen()) TEMP_OUTERSURF(b, h, ih, out);
        if (out.airFlows.isOpen()) WRITE_AIR_FLOWS(b, h, ih, out);
    } else if (mode == 3) {
        SpanSums& s = sums.month;
        energySummary(lis, nzone, zc::fmt("(/,3X,' SUMMARY MONTH ',I2,' :')", arg), s);
        // Without a counted hour there is no mean to form, and dividing by 0 hours must be
        // avoided; only the energy part is then printed, and no month row is written.
        if (s.hours <= 0) return;
        meanTemperatures(s);
        temperatureSummary(lis, nzone, "    Average spacetemperature ",
                           "    Min and max temperature ", s);
        if (b.opt.iouttype == 0) writeMonthRow(b.zn, sums, arg, out);
        // Has to follow the listing and the month row, which are given the means. It clears the
        // temperatures and the hour count for the next month but not the loads, which need
        // startLoads.
        s.startTemperatures();
    } else if (mode == 4) {
        SpanSums& s = sums.period;
        energySummary(lis, nzone, {"", "    YEARLY SUMMARY :"}, s);
        // A period without counted hours skips the temperatures but still gets its table row. The
        // period is not restarted afterwards, so its temperature sums remain means.
        if (s.hours > 0) {
            meanTemperatures(s);
            temperatureSummary(lis, nzone,
                               "    Average spacetemperature (whole period of simulation)",
                               "    Min and max temperature (whole period of simulation)", s);
        }
        if (b.opt.iouttype == 0) writePeriodRow(b.zn, sums, out);
    }
}

// Every gain is written as the other temperature minus the surface's own, times a conductance, so
// a positive value warms the surface. In the air table a positive value warms the receiving zone.
void QFLOW(const Building& b, const HourState& h, const win::WinLib& winlib, Tables& t) {
    const auto& T = h.net.tnode;
    const int n1 = b.zn.nzone1;
    for (int z = 1; z <= b.zn.nzone; ++z) {
        const auto& list = b.zn.list[ix(z)];
        const int n = static_cast<int>(list.size());
        for (int j = 1; j <= n; ++j) {
            const int s = list[ix(j - 1)];
            const int e = elementOf(s);
            const int kind = b.el.etype[ix(e)];
            // The table entries of these sides are left untouched, so readers must skip the kind
            // too, as QWRITE does. Such sides still count as radiation partners of the others in
            // the loop below.
            if (kind == 10) continue;
            const auto us = ix(s);
            const int node = b.sf.snode[us];
            // The two sides of an element have an odd and an even number, and the neighbouring
            // node inside lies in opposite directions: side 7 looks at node + 1, side 8 at node -
            // 1.
            const int inner = s % 2 == 1 ? node + 1 : node - 1;
            const double ts = T[ix(node)];
            t.qcond[us] = (T[ix(inner)] - ts) * h.net.ksurf[h.hr.mistate][us];
            t.qconv[us] = (T[ix(z)] - ts) * h.net.hc[us];
            // Sums the exchange with each other side of the zone, using a conductance per pair and
            // a plain temperature difference.
            double rad = 0;
            for (int j2 = 1; j2 <= n; ++j2)
                if (j2 != j)
                    rad += (T[ix(b.sf.snode[ix(list[ix(j2 - 1)])])] - ts) *
                           h.net.gr[ix(b.zn.pairIndex(z, j2, j))];
            t.qrad4[us] = rad;
            t.qsabs[us] = h.gains.qsol[us];
            // For glazing the window model's conduction and absorbed sun replace the values just
            // set, while convection and radiation between surfaces stay. This must come before the
            // radiation total, which includes the absorbed part.
            if (isGlazed(kind)) {
                const win::WindowFlow f = win::XQVWDW_FLOW(winlib, e, s);
                t.qcond[us] = f.flow;
                t.qsabs[us] = f.absorbed;
            }
            t.qrtot[us] = t.qrad4[us] + t.qsabs[us];
        }
        // Clears what zone z receives from every source first, so that pairs skipped below, and
        // volumes filled with water (fluid 2), read as 0 rather than as an earlier hour's value.
        for (auto& row : t.qair) row[ix(z)] = 0.0;
        if (b.zn.fluid[ix(z)] == 2) continue;
        // The outdoor air with what the exchanger recovers from the exhaust.
        t.qair[ix(n1)][ix(z)] =
            (h.hr.tout - T[ix(z)]) * h.zs.advk[ix(z)][ix(n1)] + h.zs.qrecovered[ix(z)];
        // The indices are reversed between the two arrays: qair is [source][receiver], advk is
        // [receiver][source]. With zone i at a higher temperature than zone z, the entry is
        // positive.
        for (int i = 1; i <= b.zn.nzone; ++i)
            if (i != z && b.zn.fluid[ix(i)] != 2)
                t.qair[ix(i)][ix(z)] = (T[ix(i)] - T[ix(z)]) * h.zs.advk[ix(z)][ix(i)];
    }
}

namespace {

const std::string kDashes = "  " + std::string(79, '-');

// QAWRT: the air balance of zone Z at hour IH from the tables T, CONVSUM
// the convection its sides gain, into the listing LIS.
void QAWRT(const Building& b, const HourState& h, const Tables& t, int z, int ih, double convSum,
           zc::Listing& lis) {
    const auto uz = ix(z);
    // CONVSUM is what the surfaces gain from the air, so the air's share has the opposite sign:
    // surfaces gaining 100 W appear as -100.0.
    double total = watt(-convSum);
    lis.lines(zc::fmt("(/,8X,'CONVECTION FROM WALLS',8X,F10.1)", total));
    const double out = watt(t.qair[ix(b.zn.nzone1)][uz]);
    total += out;
    lis.lines(zc::fmt("(8X,'AIR EXCHANGE WITH THE OUTSIDE',F10.1)", out));
    static const char* const fluids[4] = {" AIR  ", " AIR  ", "WATER ", "ROCKS "};
    for (int i = 1; i <= b.zn.nzone; ++i) {
        if (i == z) continue;
        // The heat the air from zone I brings into this zone.
        const double v = watt(t.qair[ix(i)][uz]);
        total += v;
        // The fluid number picks the label, and a number outside 1 to 3 falls back to air. Volumes
        // of water are listed too, with the 0 that QFLOW left.
        const int f = b.zn.fluid[ix(i)];
        lis.lines(zc::fmt("(8X,'AIR EXCHANGE WITH SPACE',I3,3X,F10.1,2X,'(FILLED WITH',A6,')')", i,
                          v, std::string(fluids[(f >= 1 && f <= 3) ? f : 1])));
    }
    // Cooling is added with its own negative sign. With -800 from the walls, -300 from outdoors,
    // 1000 heating, no cooling and 150 internal heat, the net stored line shows 50.
    const double heat = watt(h.zs.qheat[uz]), cool = watt(h.zs.qcool[uz]);
    const double internal = watt(h.tm.qint[uz][ix(ih)]);
    lis.lines(
        zc::fmt("(8X,'AUXILIARY HEATING',12X,F10.1,/,8X,'AUXILIARY "
                "COOLING',12X,F10.1,/,8X,'INTERNAL HEAT    ',"
                "12X,F10.1,/,8X,'NET STORED       ',12X,F10.1)",
                heat, cool, internal, total + heat + cool + internal));
}

}  // namespace

// QFLOW must have filled T for the same hour beforehand, since the surface and air gains come from
// there while temperatures and loads are read from H.
void QWRITE(const Building& b, const HourState& h, const Tables& t, int ih, zc::Listing& lis) {
    for (int z = 1; z <= b.zn.nzone; ++z) {
        const auto uz = ix(z);
        // The key to the columns appears once per printed day, ahead of the first zone of hour 1.
        if (z == 1 && ih == 1)
            lis.lines(zc::fmt(
                "(/,5X,'Code to interpret columns in table for surface ','balance :',/,5X,"
                "'Column 1- surface number in the local counter',/,12X,'2- 4th power radiation "
                "gain         ',"
                "/,12X,'3- solar and other external radiation absorbed',/,12X,"
                "'4- total radiation absorbed          ',/,12X,'5- total convection gain   ',/,12X,"
                "'6- total conduction gain   ',/,12X,'7- energy balance (ideally=0)',/,12X,"
                "'8- surface temperature ',A7,/,/,5X,'Energy rates are measured in ',A6,/)",
                std::string("(DEG C)"), std::string("WATTS ")));
        lis.lines(zc::fmt("(/,/,22X,'SURFACE BALANCES')"));
        lis.lines(zc::fmt(
            "(' ',/,1X,'ENERGY BALANCE FOR VOL',I2,' HR',F3.0,' DAY',I3,' MONTH',I3,/,6X,' "
            "SPACE',I2,"
            "' TEMPERATURE ',F10.1,/)",
            z, static_cast<double>(ih), h.tm.day, h.tm.month, z, toCelsius(h.net.tnode[uz])));
        if (z == 1)
            lis.lines(
                zc::fmt("(/,1X,'AMBIENT AIR TEMPERATURE =',F5.1,A6,/,1X,'SKY TEMPERATURE         "
                        "=',F5.1,A6,/,"
                        "1X,'DIRECT NORMAL INSOLATION=',F8.1,A17,/)",
                        toCelsius(h.hr.tout), std::string(" DEG C"), toCelsius(h.hr.tsky),
                        std::string(" DEG C"), h.hr.dirn * kIrradianceSi,
                        std::string(" WATT/SQM        ")));
        lis.line(std::string(22, ' ') + "================");
        lis.line(
            "    1       2        3       4(RAD)      5(CONV)   6(COND)     7(BAL)     8(TEMP)");
        lis.line(kDashes);
        double sum[6] = {0, 0, 0, 0, 0, 0};
        double ent = 0;
        const auto& list = b.zn.list[uz];
        for (std::size_t j = 0; j < list.size(); ++j) {
            const int s = list[j];
            // The printed number is the position in the zone's list, so a skipped side leaves a
            // gap: if the third is skipped, 2 is followed by 4.
            if (b.el.etype[ix(elementOf(s))] == 10) continue;
            const auto us = ix(s);
            // The third value already holds the first two, so the balance adds only total
            // radiation, convection and conduction. Radiation 40 and sun 60 give 100; with
            // convection -30 and conduction -70 the balance is 0.
            const double v[6] = {watt(t.qrad4[us]), watt(t.qsabs[us]),
                                 watt(t.qrtot[us]), watt(t.qconv[us]),
                                 watt(t.qcond[us]), watt(t.qrtot[us] + t.qconv[us] + t.qcond[us])};
            for (int c = 0; c < 6; ++c) sum[c] += v[c];
            ent += h.gains.qinc[us];
            lis.lines(zc::fmt("(2X,I3,2F10.1,2X,4F10.1,1X,F10.1)", static_cast<int>(j + 1), v[0],
                              v[1], v[2], v[3], v[4], v[5],
                              toCelsius(h.net.tnode[ix(b.sf.snode[us])])));
        }
        lis.line(kDashes);
        lis.lines(zc::fmt("(/,'  SUM',2F10.1,2X,4F10.1)", sum[0], sum[1], sum[2], sum[3], sum[4],
                          sum[5]));
        lis.line(kDashes);
        lis.lines(zc::fmt(
            "(' ',5X,'Total radiation falling on outer surfaces of',' type 2-4,6',F10.1,/,' ',5X,"
            "'Total radiation entering space ',I3,F10.1)",
            h.gains.solout[uz], z, h.gains.solin[uz]));
        lis.line(kDashes);
        lis.lines(zc::fmt("(/,/,22X,' SPACE  BALANCE ')"));
        lis.line(std::string(22, ' ') + "================");
        const double absorbed = sum[1];
        const double entW = watt(ent);
        // The part of the incident radiation that the surfaces do not absorb: 500 W incident and
        // 400 W absorbed give 20 percent. Hours without radiation give 0 instead of a division by
        // zero.
        const double albedo = entW > 0 ? 100.0 - 100.0 * absorbed / entW : 0.0;
        lis.lines(
            zc::fmt("(/,15X,F10.1,' IS THE TOTAL ','EXTERNAL RADIATION ','ENTERING THE SPACE',/,1X,"
                    "'FOR AN ALBEDO ',F10.1,' PERCENT')",
                    entW, albedo));
        // Summed again in Btu/h because QAWRT converts its argument itself; the column sum above
        // is already in watts and would be converted twice.
        double conv = 0;
        for (int s : list)
            if (b.el.etype[ix(elementOf(s))] != 10) conv += t.qconv[ix(s)];
        QAWRT(b, h, t, z, ih, conv, lis);
    }
}

}  // namespace zqv
