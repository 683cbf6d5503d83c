/*
 * Stores a Dat5 as a sequence of unformatted records, loads it back, and prints it as text. Writer
 * and reader walk the same order: head record, one record per surface, origins and frames, zone
 * sections, then grids and corners. Nothing in the file marks where a section begins, so each
 * length comes from a count read earlier, and a change to one side needs the same change on the
 * other. The reader passes such counts through counted before it sizes a vector with them. The
 * origin, frame, grid and corner sections are left to the surface_records helpers.
 */
#include "calc/common/scratch/dat5.h"

#include "calc/common/core/fortran_io.h"
#include "calc/common/scratch/surface_records.h"

namespace zc {

using surface_records::counted;

void writeDat5(const std::filesystem::path& file, const Dat5& d) {
    UnfWriter w(file, platform::Durability::remadeByRerun);
    w.write(UnfRecord().i(static_cast<int>(d.surfaces.size())).i(d.gridSize));
    // The order of the fields is the format: readDat5 takes them back one by one by position, with
    // ng between weight and skyView.
    for (const auto& s : d.surfaces)
        w.write(UnfRecord()
                    .r(s.normal[0])
                    .r(s.normal[1])
                    .r(s.normal[2])
                    .i(s.corners)
                    .r(s.weight)
                    .i(s.ng)
                    .r(s.skyView)
                    .r(s.area)
                    .i(s.zone)
                    .i(s.position));
    surface_records::writeOriginsAndFrames(w, d.surfaces);
    w.write(UnfRecord().i(static_cast<int>(d.zones.size())));
    for (const auto& z : d.zones) {
        w.write(UnfRecord().r(z.centre[0]).r(z.centre[1]).r(z.centre[2]).r(z.volume));
        w.write(UnfRecord().i(z.offset).i(static_cast<int>(z.surfaces.size())));
        // The list record is written even for a zone without surfaces, because readDat5 takes one
        // list record per zone whatever the count.
        UnfRecord list;
        for (int s : z.surfaces) list.i(s);
        w.write(list);
        // Each factor gets a record of its own and their number is not stored. The reader expects
        // NSV x NSV of them, so 3 surfaces need exactly 9 factors here, or all later records are
        // read out of step.
        for (float f : z.factors) w.write(UnfRecord().r(f));
    }
    surface_records::writeGridsAndCorners(w, d.surfaces);
    w.close();
}

Dat5 readDat5(const std::filesystem::path& file) {
    UnfReader in(file);
    Dat5 d;
    auto head = in.next();
    const int nsurf =
        counted(head.i(), 0, kDat5MaxSurfaces, "surface count", file, in.recordNumber());
    d.gridSize = head.i();
    d.surfaces.resize(static_cast<std::size_t>(nsurf));
    // Record number of each surface, kept because the reader has moved past these records by the
    // time checkSurfaceRecords runs, after the origins and frames.
    std::vector<int> records;
    for (auto& s : d.surfaces) {
        auto r = in.next();
        records.push_back(in.recordNumber());
        for (float& v : s.normal) v = r.r();
        s.corners = counted(r.i(), 0, kDat5MaxCorners, "corner count", file, in.recordNumber());
        s.weight = r.r();
        s.ng = counted(r.i(), 0, kDat5MaxGridPoints, "grid point count", file, in.recordNumber());
        s.skyView = r.r();
        s.area = r.r();
        s.zone = r.i();
        s.position = r.i();
    }
    surface_records::readOriginsAndFrames(in, d.surfaces, file);
    surface_records::checkSurfaceRecords(d.surfaces, records, file);
    auto zoneCount = in.next();
    const int nzones =
        counted(zoneCount.i(), 0, kDat5MaxZones, "zone count", file, in.recordNumber());
    d.zones.resize(static_cast<std::size_t>(nzones));
    for (auto& z : d.zones) {
        auto c = in.next();
        for (float& v : z.centre) v = c.r();
        z.volume = c.r();
        auto h = in.next();
        z.offset = counted(h.i(), 0, kDat5MaxFactors, "block offset", file, in.recordNumber());
        const int nsv =
            counted(h.i(), 0, kDat5MaxZoneSurfaces, "zone surface count", file, in.recordNumber());
        // Only the check matters here, the result is dropped. The block must end inside the packed
        // table: offset 10 with 3 surfaces ends at 10 + 9 = 19, which may not exceed
        // kDat5MaxFactors.
        counted(z.offset + nsv * nsv, 0, kDat5MaxFactors, "end of the zone's block", file,
                in.recordNumber());
        auto list = in.next();
        z.surfaces.resize(static_cast<std::size_t>(nsv));
        // Surface numbers are 1-based, so the bounds are 1 and nsurf, the count from the head
        // record.
        for (int& s : z.surfaces)
            s = counted(list.i(), 1, nsurf, "surface number", file, in.recordNumber());
        z.factors.resize(static_cast<std::size_t>(nsv * nsv));
        for (float& f : z.factors) f = in.next().r();
    }
    surface_records::readGridsAndCorners(in, d.surfaces);
    return d;
}

std::vector<std::string> dumpDat5(const Dat5& d) {
    std::vector<std::string> out;
    auto add = [&](const std::vector<std::string>& r) {
        out.insert(out.end(), r.begin(), r.end());
    };
    add(fmt("(' Surfaces',I5,' grid',I3,' zones',I3)", static_cast<int>(d.surfaces.size()),
            d.gridSize, static_cast<int>(d.zones.size())));
    for (std::size_t i = 0; i < d.surfaces.size(); ++i) {
        const auto& s = d.surfaces[i];
        add(
            fmt("(' Surface',I4,' zone',I3,' position',I3,' corners',I3,' points',I3,' area',F10.3,"
                "' weight',F9.4,' sky',F6.3)",
                static_cast<int>(i + 1), s.zone, s.position, s.corners, s.ng, s.area, s.weight,
                s.skyView));
        add(fmt("('  normal',3F10.4,' origin',3F10.3)", s.normal[0], s.normal[1], s.normal[2],
                s.origin[0], s.origin[1], s.origin[2]));
    }
    for (std::size_t v = 0; v < d.zones.size(); ++v) {
        const auto& z = d.zones[v];
        add(fmt("(' Zone',I3,' volume',F12.3,' centre',3F10.3,' offset',I5,' surfaces',I3)",
                static_cast<int>(v + 1), z.volume, z.centre[0], z.centre[1], z.centre[2], z.offset,
                static_cast<int>(z.surfaces.size())));
        std::vector<FValue> list;
        for (int s : z.surfaces) list.emplace_back(static_cast<long long>(s));
        // A zone without surfaces gets no list line, and the loop below then prints no factor rows
        // either.
        if (!list.empty()) add(formatRecords("('  list',19I4)", list));
        const std::size_t n = z.surfaces.size();
        // One row per receiving surface j. With zero-based j and k the entry is at j * n + k: for
        // n = 3, row 2 and column 3 are j = 1, k = 2, entry 5. A row of more than 12 factors runs
        // on to further lines.
        for (std::size_t j = 0; j < n; ++j) {
            std::vector<FValue> row;
            for (std::size_t k = 0; k < n; ++k)
                row.emplace_back(static_cast<double>(z.factors[j * n + k]));
            add(formatRecords("('  F',12F8.4)", row));
        }
    }
    return out;
}

}  // namespace zc
