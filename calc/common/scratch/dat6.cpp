/*
 * Writes a Dat6 in two steps, reads it back in one pass and prints it as text. The caller owns the
 * writer and calls writeDat6ZonePart before writeDat6Rest on it, since readDat6 expects the zone
 * part first. Several lengths are not in the file: the zone pairs, the factor pairs of a zone and
 * the elements are counted from numbers read earlier, and the length of a property list comes from
 * the size of its record. The vectors of a Dat6 must therefore have matching lengths before it is
 * written.
 */
#include "calc/common/scratch/dat6.h"

#include <cstdio>

#include "calc/common/core/fortran_io.h"
#include "calc/common/scratch/geometry_checks.h"

namespace zc {

void writeDat6ZonePart(UnfWriter& w, const Dat6& d) {
    const int nz = static_cast<int>(d.fluid.size());
    w.write(UnfRecord().i(nz));
    for (int f : d.fluid) w.write(UnfRecord().i(f));
    // The number of pairs is not stored. The reader works it out as nz (nz - 1) / 2, so 4 zones
    // need exactly 6 pairs, in the order given for zonePairs.
    for (const auto& [len, area] : d.zonePairs) w.write(UnfRecord().r(len).r(area));
}

void writeDat6Rest(UnfWriter& w, const Dat6& d) {
    UnfRecord surf;
    surf.i(static_cast<int>(d.szone.size())).r(d.dtstep);
    // All surfaces share one record, zone and position alternating after the count and the time
    // step. slocal must be at least as long as szone, which sets the loop.
    for (std::size_t s = 0; s < d.szone.size(); ++s) surf.i(d.szone[s]).i(d.slocal[s]);
    w.write(surf);
    w.write(UnfRecord().i(static_cast<int>(d.zones.size())));
    for (const auto& z : d.zones) {
        w.write(UnfRecord().r(z.ref[0]).r(z.ref[1]).r(z.ref[2]).r(z.volume));
        w.write(UnfRecord().i(z.offset).i(static_cast<int>(z.surfaces.size())));
        UnfRecord list;
        for (int s : z.surfaces) list.i(s);
        w.write(list);
        // One record per pair of surfaces, each surface with itself included: a zone of 3 surfaces
        // needs 3 * 4 / 2 = 6 entries.
        for (const auto& [a, b] : z.radf) w.write(UnfRecord().r(a).r(b));
    }
    for (const auto& e : d.elements) {
        // The two integers at the end are constant zeros. readDat6 takes only the four reals
        // before them and leaves the rest of the record unread.
        w.write(UnfRecord().r(e.area).r(e.normal[0]).r(e.normal[1]).r(e.normal[2]).i(0).i(0));
        UnfRecord p;
        for (float v : e.props) p.r(v);
        w.write(p);
    }
}

Dat6 readDat6(const std::filesystem::path& file) {
    UnfReader in(file);
    Dat6 d;
    const int nz = in.next().i();
    for (int z = 0; z < nz; ++z) d.fluid.push_back(in.next().i());
    // Each unordered pair of different zones occurs once. With nz of 0 or 1 the product is zero
    // and no pair record is read.
    for (int p = 0; p < nz * (nz - 1) / 2; ++p) {
        auto r = in.next();
        float a = r.r();
        float b = r.r();
        d.zonePairs.emplace_back(a, b);
    }
    {
        auto r = in.next();
        const int nsurf = r.i();
        d.dtstep = r.r();
        for (int s = 0; s < nsurf; ++s) {
            d.szone.push_back(r.i());
            d.slocal.push_back(r.i());
        }
    }
    const int nz2 = in.next().i();
    for (int z = 0; z < nz2; ++z) {
        Dat6Zone zone;
        auto r = in.next();
        for (float& v : zone.ref) v = r.r();
        zone.volume = r.r();
        // The volume is the fourth item of its record, after the three reference coordinates,
        // hence the 4 passed for the message.
        geometry_checks::checkNotNegative(
            zone.volume, "the volume of zone " + std::to_string(z + 1), file, in.recordNumber(), 4);
        auto h = in.next();
        zone.offset = h.i();
        const int nsv = h.i();
        auto l = in.next();
        for (int k = 0; k < nsv; ++k) zone.surfaces.push_back(l.i());
        // The pairs come as (1,1), (1,2), ... (1,NSV), (2,2) and so on, so the count includes the
        // diagonal, unlike that of the zone pairs.
        for (int k = 0; k < nsv * (nsv + 1) / 2; ++k) {
            auto p = in.next();
            float a = p.r();
            float b = p.r();
            zone.radf.emplace_back(a, b);
        }
        d.zones.push_back(std::move(zone));
    }
    // Elements have no count of their own. Each has two surfaces, so 10 surfaces mean 5 element
    // records.
    for (std::size_t e = 0; e < d.szone.size() / 2; ++e) {
        Dat6Element el;
        auto r = in.next();
        el.area = r.r();
        for (float& v : el.normal) v = r.r();
        const std::string of = " of element " + std::to_string(e + 1);
        geometry_checks::checkNotNegative(el.area, "the area" + of, file, in.recordNumber(), 1);
        geometry_checks::checkUnit(el.normal, file, in.recordNumber(), 2, "the normal" + of);
        // The property list is as long as its record: remaining() counts bytes and a real takes 4.
        // A record of 16 bytes gives 4 values, one of 44 bytes gives 11, so the kind of element
        // need not be known here.
        auto p = in.next();
        while (p.remaining() >= 4) el.props.push_back(p.r());
        d.elements.push_back(std::move(el));
    }
    return d;
}

std::vector<std::string> dumpDat6(const Dat6& d) {
    std::vector<std::string> out;
    auto add = [&](const std::vector<std::string>& r) {
        out.insert(out.end(), r.begin(), r.end());
    };
    add(fmt("(' Zones',I4)", static_cast<int>(d.fluid.size())));
    for (std::size_t z = 0; z < d.fluid.size(); ++z)
        add(fmt("(' Zone',I3,' fluid',I3)", static_cast<int>(z + 1), d.fluid[z]));
    // The lines carry no zone numbers; the order of the pairs tells which zones each belongs to.
    for (const auto& [a, b] : d.zonePairs) add(fmt("(' Pair length',F10.2,' area',F10.2)", a, b));
    add(fmt("(' Surfaces',I5,' time step',F6.2)", static_cast<int>(d.szone.size()), d.dtstep));
    for (std::size_t s = 0; s < d.szone.size(); ++s)
        add(fmt("(' Surface',I4,' zone',I3,' position',I3)", static_cast<int>(s + 1), d.szone[s],
                d.slocal[s]));
    for (std::size_t z = 0; z < d.zones.size(); ++z) {
        const auto& zone = d.zones[z];
        add(fmt("(' Zone',I3,' centre',3F10.3,' volume',F12.3,' offset',I5,' surfaces',I3)",
                static_cast<int>(z + 1), zone.ref[0], zone.ref[1], zone.ref[2], zone.volume,
                zone.offset, static_cast<int>(zone.surfaces.size())));
        std::vector<FValue> list;
        for (int s : zone.surfaces) list.emplace_back(static_cast<long long>(s));
        if (!list.empty()) add(formatRecords("(' List',20I4)", list));
        // Like the zone pairs, these lines are identified by order alone, running through the
        // pairs of the zone's list printed above.
        for (const auto& [a, b] : zone.radf) add(fmt("(' RADF',2E14.6)", a, b));
    }
    for (std::size_t e = 0; e < d.elements.size(); ++e) {
        const auto& el = d.elements[e];
        add(fmt("(' Element',I4,' area',F10.3,' normal',3F8.4)", static_cast<int>(e + 1), el.area,
                el.normal[0], el.normal[1], el.normal[2]));
        std::vector<FValue> p;
        for (float v : el.props) p.emplace_back(static_cast<double>(v));
        // Eleven to a line, so the longest list described for Dat6Element::props fits on one line.
        add(formatRecords("(' Props',11F8.4)", p));
    }
    return out;
}

}  // namespace zc
