// The hour's air flows of the zones through the ventilation network.
#include "calc/thermal/network.h"

namespace zqv {

void NATURLIGVENTILATION(Qv& q, int ih) {
    const int nz = q.zn.nzone, n1 = q.zn.nzone1;
    natvent::Input in;
    in.nzone = nz;
    for (int z = 1; z <= nz; ++z) {
        in.zoneHeight[ix(z - 1)] = q.zn.zref[ix(z)][3];
        in.zoneVolume[ix(z - 1)] = q.zn.zvol[ix(z)];
        in.zoneTemp[ix(z - 1)] = q.net.tnode[ix(z)];
        in.supply[ix(z - 1)] = q.sched.op(6, z, ih);
        in.exhaust[ix(z - 1)] = q.sched.op(7, z, ih);
        in.windowOpening[ix(z - 1)] = q.sched.op(8, z, ih);
    }
    for (int c = 1; c <= natvent::kPairColumns; ++c) in.pairOpening[ix(c - 1)] = q.sched.opening(c, ih);
    in.elements.resize(ix(q.el.nelem));
    for (int p = 1; p <= q.el.nelem; ++p) {
        natvent::Element& e = in.elements[ix(p - 1)];
        const auto up = ix(p);
        e.zone1 = q.sf.szone[ix(2 * p - 1)];
        e.zone2 = q.sf.szone[ix(2 * p)];
        e.cornerHeight = q.el.ecorner[up][3];
        e.width = q.el.ewidth[up];
        e.height = q.el.eheight[up];
        e.tilt = q.el.etilt[up];
        e.leak = q.el.leak[up];
        e.form = q.el.form[up];
        e.sill = q.el.sill[up];
        if (ix(2 * p - 1) < q.solar.sidenorm.size())
            for (int c = 0; c < 3; ++c) e.normal[ix(c)] = q.solar.sidenorm[ix(2 * p - 1)][ix(c + 1)];
    }
    in.rotation = q.solar.rotation;
    in.windSpeed = q.hr.windSpeed;
    in.windDirection = q.hr.windDir;
    in.outdoorTemp = q.hr.tout;
    in.outdoorMean = q.tm.outmean;
    in.terrain = q.climopt.terrain;
    // The fan flows, zone a at index a - 1 and the outdoors at index nz.
    auto slot = [&](int a) { return a == n1 ? ix(nz) : ix(a - 1); };
    for (int a = 1; a <= n1; ++a)
        for (int b = 1; b <= n1; ++b) in.fanFlows[slot(a)][slot(b)] = q.fans.fanflow[ix(a)][ix(b)];

    natvent::Result r;
    // The flows need the zones' temperatures of the hour.
    checkTemperatures(q, ih);
    try {
        natvent::NATURLIGVENTILATION(in, q.ventState, r);
    } catch (const std::domain_error&) {
        throw zc::CalcError(kNotConverged, "The air flows between the volumes cannot be solved in hour " +
                                               std::to_string(ih) + " of " + std::to_string(q.tm.year) + "-" +
                                               std::to_string(q.tm.month) + "-" + std::to_string(q.tm.day),
                            true);
    }

    // The flows into each zone: from the other zones (fans included), and
    // from the outdoors the forced supply and the fans that blow outdoor
    // air in, so that both carry their heat.
    for (int a = 1; a <= n1; ++a)
        for (int b = 1; b <= n1; ++b)
            q.fans.flowm[ix(a)][ix(b)] = (a <= nz && b <= nz) ? r.flowm[slot(a)][slot(b)] : q.fans.fanflow[ix(a)][ix(b)];
    for (int z = 1; z <= nz; ++z) {
        q.fans.flowm[ix(z)][ix(n1)] = r.flowm[slot(z)][ix(nz)] + q.fans.fanflow[ix(z)][ix(n1)];
        q.zs.vinf[ix(z)] = r.vinf[ix(z - 1)];
    }
    q.zs.exhfac = r.exhfac;
    q.zs.texh = r.texh;

    AirFlows& a = q.air;
    auto copy = [](AirFlows::Zone& to, const natvent::ZoneFlows& f) {
        to.pressure = f.pressure;
        to.inTotal = f.inTotal;
        to.inForced = f.inForced;
        to.inWindow = f.inWindow;
        to.inLeak = f.inLeak;
        to.outTotal = f.outTotal;
        to.outForced = f.outForced;
        to.outWindow = f.outWindow;
        to.outLeak = f.outLeak;
    };
    for (int z = 1; z <= nz; ++z) copy(a.zone[ix(z)], r.zones[ix(z - 1)]);
    copy(a.all, r.total);
    a.windSpeed = r.windSpeed;
    a.windDir = r.windDirection;
    a.hasAch = r.hasExchange;
    a.achFactor = r.exchange;
}

}  // namespace zqv
