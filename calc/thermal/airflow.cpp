// The hour's air flows of the zones through the ventilation network.
#include "calc/thermal/network.h"

namespace zqv {

namespace {

// The fan flows, zone a at index a - 1 and the outdoors at index nz.
std::size_t fanSlot(const Zones& zn, int a) {
    return a == zn.nzone1 ? ix(zn.nzone) : ix(a - 1);
}

// The network's zones and elements, the fans and the terrain: the same in every hour.
void setNetwork(const Building& b, Ventilation& vent) {
    const int nz = b.zn.nzone, n1 = b.zn.nzone1;
    natvent::Input& in = vent.input;
    in.nzone = nz;
    for (int z = 1; z <= nz; ++z) {
        in.zoneHeight[ix(z - 1)] = b.zn.zref[ix(z)][3];
        in.zoneVolume[ix(z - 1)] = b.zn.zvol[ix(z)];
    }
    in.elements.resize(ix(b.el.nelem));
    for (int p = 1; p <= b.el.nelem; ++p) {
        natvent::Element& e = in.elements[ix(p - 1)];
        const auto up = ix(p);
        e.zone1 = b.sf.szone[ix(2 * p - 1)];
        e.zone2 = b.sf.szone[ix(2 * p)];
        e.cornerHeight = b.el.ecorner[up][3];
        e.width = b.el.ewidth[up];
        e.height = b.el.eheight[up];
        e.tilt = b.el.etilt[up];
        e.leak = b.el.leak[up];
        e.form = b.el.form[up];
        e.sill = b.el.sill[up];
    }
    in.terrain = b.climopt.terrain;
    for (int i = 1; i <= n1; ++i)
        for (int j = 1; j <= n1; ++j)
            in.fanFlows[fanSlot(b.zn, i)][fanSlot(b.zn, j)] = b.fans.fanflow[ix(i)][ix(j)];
    vent.network = natvent::prepareNetwork(in);
}

}  // namespace

void NATURLIGVENTILATION(const Building& b, const zc::Schedules& sched, const Hour& hr,
                         const TimeLoop& tm, const Solar& solar, const Network& net, int ih,
                         Ventilation& vent, ZoneState& zs, AirFlows& air) {
    const int nz = b.zn.nzone, n1 = b.zn.nzone1;
    // The flows need the zones' temperatures of the hour.
    checkTemperatures(b, tm, net, ih);
    if (!vent.network) setNetwork(b, vent);
    natvent::Input& in = vent.input;
    for (int z = 1; z <= nz; ++z) {
        in.zoneTemp[ix(z - 1)] = net.tnode[ix(z)];
        in.supply[ix(z - 1)] = sched.op(6, z, ih);
        in.exhaust[ix(z - 1)] = sched.op(7, z, ih);
        in.windowOpening[ix(z - 1)] = sched.op(8, z, ih);
    }
    for (int c = 1; c <= natvent::kPairColumns; ++c)
        in.pairOpening[ix(c - 1)] = sched.opening(c, ih);
    // The normals of the month part's solar data.
    for (int p = 1; p <= b.el.nelem; ++p) {
        natvent::Element& e = in.elements[ix(p - 1)];
        e.normal = {};
        if (ix(2 * p - 1) < solar.sidenorm.size())
            for (int c = 0; c < 3; ++c) e.normal[ix(c)] = solar.sidenorm[ix(2 * p - 1)][ix(c + 1)];
    }
    in.rotation = solar.rotation;
    in.windSpeed = hr.windSpeed;
    in.windDirection = hr.windDir;
    in.outdoorTemp = hr.tout;
    in.outdoorMean = tm.outmean;
    auto slot = [&](int i) { return fanSlot(b.zn, i); };

    natvent::Result r;
    try {
        natvent::NATURLIGVENTILATION(in, *vent.network, vent.state, r);
    } catch (const std::domain_error&) {
        throw zc::CalcError(kNotConverged,
                            "The air flows between the volumes cannot be solved in hour " +
                                std::to_string(ih) + " of " + std::to_string(tm.year) + "-" +
                                std::to_string(tm.month) + "-" + std::to_string(tm.day),
                            true);
    }

    // The flows into each zone: from the other zones (fans included), and
    // from the outdoors the forced supply and the fans that blow outdoor
    // air in, so that both carry their heat.
    for (int i = 1; i <= n1; ++i)
        for (int j = 1; j <= n1; ++j)
            zs.flowm[ix(i)][ix(j)] =
                (i <= nz && j <= nz) ? r.flowm[slot(i)][slot(j)] : b.fans.fanflow[ix(i)][ix(j)];
    for (int z = 1; z <= nz; ++z) {
        zs.flowm[ix(z)][ix(n1)] = r.flowm[slot(z)][ix(nz)] + b.fans.fanflow[ix(z)][ix(n1)];
        zs.vinf[ix(z)] = r.vinf[ix(z - 1)];
    }
    zs.exhfac = r.exhfac;
    zs.texh = r.texh;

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
    for (int z = 1; z <= nz; ++z) copy(air.zone[ix(z)], r.zones[ix(z - 1)]);
    copy(air.all, r.total);
    air.windSpeed = r.windSpeed;
    air.windDir = r.windDirection;
    air.hasAch = r.hasExchange;
    air.achFactor = r.exchange;
}

}  // namespace zqv
