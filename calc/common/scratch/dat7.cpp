/*
 * Writes, reads and prints surface geometry together with element optics. The title and the body
 * are written by separate calls on a writer the caller owns, title first, while readDat7 takes the
 * whole file at once. The body runs from surface records through origins and frames, the zone
 * count, grids and corners to the elements. Only the surfaces have a stored count; the elements
 * are taken as half of it, and an element's kind decides whether an optics record follows.
 */
#include "calc/common/scratch/dat7.h"

#include "calc/common/core/fortran_io.h"
#include "calc/common/scratch/dat5.h"
#include "calc/common/scratch/surface_records.h"

namespace zc {

using surface_records::counted;

// The width of 10 characters must be the same as in readDat7, which reads the title with that
// length.
void writeDat7Title(UnfWriter& w, const std::string& title) {
    w.write(UnfRecord().text(title, 10));
}

void writeDat7Body(UnfWriter& w, const Dat7& d) {
    w.write(UnfRecord().i(static_cast<int>(d.surfaces.size())));
    // The layout differs from the surface records of 5.DAT: zone stands before ng here, and sky
    // view and position are absent. The two sets of records cannot be exchanged.
    for (const auto& s : d.surfaces)
        w.write(UnfRecord()
                    .r(s.normal[0])
                    .r(s.normal[1])
                    .r(s.normal[2])
                    .i(s.corners)
                    .r(s.weight)
                    .i(s.zone)
                    .i(s.ng)
                    .r(s.area));
    surface_records::writeOriginsAndFrames(w, d.surfaces);
    w.write(UnfRecord().i(d.nz));
    surface_records::writeGridsAndCorners(w, d.surfaces);
    // No element count is written. The reader expects surfaces.size() / 2 elements, so d.elements
    // must have that length.
    for (const auto& e : d.elements) {
        w.write(UnfRecord().i(e.kind).i(e.movins).i(e.glass).r(e.width).r(e.height).r(e.tilt));
        // Kinds 0 and 1 have no optics record. readDat7 makes the same test on the kind it has
        // just read; if the two differed, the reader would take an optics record for the next
        // element.
        if (e.kind != 0 && e.kind != 1) {
            UnfRecord r;
            for (float v : e.props) r.r(v);
            w.write(r);
        }
    }
}

Dat7 readDat7(const std::filesystem::path& file) {
    UnfReader in(file);
    Dat7 d;
    d.title = in.next().text(10);
    auto count = in.next();
    const int nsurf =
        counted(count.i(), 0, kDat5MaxSurfaces, "surface count", file, in.recordNumber());
    d.surfaces.resize(static_cast<std::size_t>(nsurf));
    std::vector<int> records;
    for (auto& s : d.surfaces) {
        auto r = in.next();
        // Remembered for checkSurfaceRecords, which runs once the origins and frames have been
        // read and the reader stands at a later record.
        records.push_back(in.recordNumber());
        for (float& v : s.normal) v = r.r();
        s.corners = counted(r.i(), 0, kDat5MaxCorners, "corner count", file, in.recordNumber());
        s.weight = r.r();
        s.zone = r.i();
        s.ng = counted(r.i(), 0, kDat5MaxGridPoints, "grid point count", file, in.recordNumber());
        s.area = r.r();
    }
    surface_records::readOriginsAndFrames(in, d.surfaces, file);
    surface_records::checkSurfaceRecords(d.surfaces, records, file);
    d.nz = in.next().i();
    surface_records::readGridsAndCorners(in, d.surfaces);
    // Two surfaces belong to an element, so 12 surfaces give 6 elements to read.
    d.elements.resize(d.surfaces.size() / 2);
    for (auto& e : d.elements) {
        auto r = in.next();
        e.kind = r.i();
        e.movins = r.i();
        e.glass = r.i();
        e.width = r.r();
        e.height = r.r();
        e.tilt = r.r();
        if (e.kind != 0 && e.kind != 1) {
            auto p = in.next();
            // Takes the eight values of props in order. For kinds 0 and 1 the array keeps its
            // zeros from the declaration.
            for (float& v : e.props) v = p.r();
        }
    }
    return d;
}

std::vector<std::string> dumpDat7(const Dat7& d) {
    std::vector<std::string> out;
    auto add = [&](const std::vector<std::string>& r) {
        out.insert(out.end(), r.begin(), r.end());
    };
    add(fmt("(' Title ',A)", d.title));
    add(fmt("(' Surfaces',I5,' zones',I3)", static_cast<int>(d.surfaces.size()), d.nz));
    for (std::size_t i = 0; i < d.surfaces.size(); ++i) {
        const auto& s = d.surfaces[i];
        add(fmt(
            "(' Surface',I4,' zone',I3,' corners',I3,' points',I3,' area',F10.3,' weight',F9.4)",
            static_cast<int>(i + 1), s.zone, s.corners, s.ng, s.area, s.weight));
        add(fmt("('  normal',3F9.4,' origin',3F10.3)", s.normal[0], s.normal[1], s.normal[2],
                s.origin[0], s.origin[1], s.origin[2]));
        // The nine frame values are the three vectors e1, e2 and n, and fit on one line.
        std::vector<FValue> frame;
        for (float v : s.frame) frame.emplace_back(static_cast<double>(v));
        add(formatRecords("('  frame ',9F9.4)", frame));
        // Grid points as (u, v) pairs and corners as (u, v, w) triples, a few to a line.
        std::vector<FValue> grid, corners;
        for (float v : s.grid) grid.emplace_back(static_cast<double>(v));
        for (float v : s.local) corners.emplace_back(static_cast<double>(v));
        // Eight values to a line keep four (u, v) pairs whole, and nine keep three (u, v, w)
        // triples whole, so no point is split between lines. Empty lists print no line.
        if (!grid.empty()) add(formatRecords("('  grid  ',8F9.4)", grid));
        if (!corners.empty()) add(formatRecords("('  corner',9F9.4)", corners));
    }
    for (std::size_t e = 0; e < d.elements.size(); ++e) {
        const auto& el = d.elements[e];
        add(fmt(
            "(' Element',I4,' kind',I3,' insulation',I2,' glass',I3,' W',F9.3,' H',F9.3,' "
            "tilt',F8.4)",
            static_cast<int>(e + 1), el.kind, el.movins, el.glass, el.width, el.height, el.tilt));
        // The same test as in the writer and reader: kinds 0 and 1 hold only default zeros in
        // props after reading, so nothing is printed for them.
        if (el.kind != 0 && el.kind != 1) {
            std::vector<FValue> p;
            for (float v : el.props) p.emplace_back(static_cast<double>(v));
            add(formatRecords("('  optics',8F8.4)", p));
        }
    }
    return out;
}

}  // namespace zc
