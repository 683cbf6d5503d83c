#include "calc/chain/zpix/zpix.h"

#include <cmath>
#include <string>
#include <vector>

#include "calc/chain/zpix/lumfac.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/unformatted.h"
#include "calc/common/scratch/dat2.h"
#include "calc/common/scratch/dat5.h"
#include "calc/common/scratch/dat6.h"
#include "calc/common/scratch/dat7.h"
#include "calc/common/window/winlib.h"

namespace zpix {

namespace {

namespace win = zc::window;

struct SurfaceOptics {
    double sabs = 0, strans = 0, semis = 0, slwtr = 0;
};

struct Element {
    int kind = 0;
    int movins = 0;
    int glass = 0;
    double width = 0, height = 0, tilt = 0;
    // Written with the property record of an opaque wall: kind 1, and the
    // kinds that carry no window type (5, 7, 8, 9), as the thermal program
    // reads them.
    bool opaqueRecord = false;
};

[[noreturn]] void badInput(const std::string& message) {
    throw zc::CalcError(kBadInput, message, true);
}

[[noreturn]] void energyCheckFailed(int zone) {
    throw zc::CalcError(kEnergyCheckFailed, zc::messageText("(A,I2)", "Volume number is : ", zone),
                        true);
}

// The integer part of a flag read as a real; a value beyond the integer
// range (a field such as "1E30") keeps its sign.
int flagOf(double v) {
    if (!(std::abs(v) < 2.0e9)) return std::isnan(v) ? 0 : (v < 0 ? -2000000000 : 2000000000);
    return static_cast<int>(v);
}

// Kinds whose element is defined as a window of the window model.
bool usesWindowType(int kind) {
    return kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 10;
}

void checkLimits(const zc::Dat2& d2, const zc::Dat5& d5) {
    if (d2.nvol > kMaxZones)
        badInput("2.DAT: " + std::to_string(d2.nvol) + " volumes, at most " +
                 std::to_string(kMaxZones));
    const int nsurf = static_cast<int>(d5.surfaces.size());
    if (nsurf > kMaxSurfaces)
        badInput("5.DAT: " + std::to_string(nsurf) + " surfaces, at most " +
                 std::to_string(kMaxSurfaces));
    if (nsurf % 2 != 0)
        badInput("5.DAT: an odd number of surfaces (" + std::to_string(nsurf) + ")");
    if (nsurf / 2 > kMaxElements)
        badInput("5.DAT: " + std::to_string(nsurf / 2) + " elements, at most " +
                 std::to_string(kMaxElements));
    // Both files describe the walls of one decoding: a file left from an
    // earlier case would pair its walls with the wrong surfaces.
    if (static_cast<int>(d2.walls.size()) != nsurf / 2)
        badInput("2.DAT holds " + std::to_string(d2.walls.size()) + " walls, 5.DAT " +
                 std::to_string(nsurf / 2));
    if (static_cast<int>(d5.zones.size()) > kMaxZones)
        badInput("5.DAT: " + std::to_string(d5.zones.size()) + " volumes, at most " +
                 std::to_string(kMaxZones));
    if (static_cast<int>(d5.zones.size()) > d2.nvol)
        badInput("5.DAT holds " + std::to_string(d5.zones.size()) + " volumes, 2.DAT " +
                 std::to_string(d2.nvol));
    int packed = 0;
    for (std::size_t z = 0; z < d5.zones.size(); ++z) {
        const auto& zone = d5.zones[z];
        const int n = static_cast<int>(zone.surfaces.size());
        if (n > kMaxZoneSurfaces)
            badInput("Volume " + std::to_string(z + 1) + " has " + std::to_string(n) +
                     " surfaces, at most " + std::to_string(kMaxZoneSurfaces));
        for (int s : zone.surfaces)
            if (s < 1 || s > nsurf)
                badInput("Volume " + std::to_string(z + 1) + " names surface " + std::to_string(s) +
                         " of " + std::to_string(nsurf));
        if (zone.factors.size() != static_cast<std::size_t>(n) * n)
            badInput("5.DAT: view factors of volume " + std::to_string(z + 1) + " incomplete");
        packed += n * n;
    }
    if (packed > kMaxPacked)
        badInput("5.DAT: " + std::to_string(packed) + " view factors, at most " +
                 std::to_string(kMaxPacked));
}

// Optical properties of element e (1-based) from its 2.DAT wall record.
void access(const zc::Dat2Wall& wall, int e, Element& el, SurfaceOptics& front, SurfaceOptics& back,
            win::WinLib& lib, bool& libraryRead, const zc::ChainRun& run, zc::Listing& lis) {
    el.kind = wall.kind;
    el.glass = wall.glassType;
    el.width = wall.width;
    el.height = wall.height;
    el.tilt = wall.tilt;
    el.movins = 0;
    if (el.kind == 0) return;
    if (el.kind == 1) {
        front.semis = wall.emit1;
        front.sabs = wall.absFront;
        back.semis = wall.emit2;
        back.sabs = wall.absBack;
        el.movins = flagOf(wall.movIns);
        el.opaqueRecord = true;
        return;
    }
    if (el.kind != 10) el.movins = flagOf(wall.movIns);
    if (usesWindowType(el.kind) && el.glass < 1)
        // The thermal program reads this element's record as that of a window
        // and defines it as one: without a window type it cannot be run.
        badInput("Element " + std::to_string(e) + " of kind " + std::to_string(el.kind) +
                 " names no window type (" + std::to_string(el.glass) + ")");
    if (!usesWindowType(el.kind)) {
        // Kinds 5, 7, 8 and 9 carry no window type: an opaque wall of standard values.
        front.semis = back.semis = kUntypedEmittance;
        front.sabs = back.sabs = kUntypedAbsorptance;
        el.opaqueRecord = true;
        lis.lines(
            zc::fmt("(/,1X,'ELEMENT',I4,' OF KIND',I3,' HAS NO WINDOW TYPE: TAKEN AS OPAQUE')", e,
                    el.kind));
        return;
    }
    if (!libraryRead) {
        win::XQVWDW(lib, run.projectPath("wndw.lib"));
        libraryRead = true;
    }
    if (el.glass > static_cast<int>(lib.types.size()))
        badInput("Element " + std::to_string(e) + " names window type " + std::to_string(el.glass) +
                 ", the window library has " + std::to_string(lib.types.size()));
    win::XQVWDW_WDSPC(lib, e, el.glass, el.height, el.width, el.tilt);
    const win::DiffuseValues d = win::XQVWDW_DIFF(lib, e);
    front.sabs = 1.0 - d.trans - d.reflFront;
    back.sabs = 1.0 - d.trans - d.reflBack;
    front.strans = back.strans = d.trans;
    front.semis = d.emitOut;
    back.semis = d.emitIn;
    front.slwtr = back.slwtr = (el.kind == 10) ? 1.0 : 0.0;
}

std::vector<float> propertyRecord(const Element& el, const SurfaceOptics& f,
                                  const SurfaceOptics& b) {
    if (el.opaqueRecord) return {float(f.semis), float(f.sabs), float(b.semis), float(b.sabs)};
    return {float(f.sabs),  float(b.sabs),  float(f.strans), float(b.strans),
            float(f.semis), float(b.semis), float(f.slwtr),  float(b.slwtr),
            float(b.semis), float(f.slwtr), float(b.slwtr)};
}

}  // namespace

void run(zc::ChainRun& run) {
    zc::Listing& lis = run.listing;
    const zc::Dat2 d2 = zc::readDat2(run.casePath(zc::kDat2FileName));
    zc::UnfWriter out7(run.casePath("7.DAT"), platform::Durability::remadeByRerun);
    zc::writeDat7Title(out7, d2.title);
    zc::PAGE0(lis, "Zpix", "2.0    ", d2.title, run.kivaret);

    // The zone part of 6.DAT goes out first, as read from 2.DAT.
    zc::Dat6 d6;
    d6.fluid = d2.fluid;
    for (const auto& [len, area] : d2.zonePairs) d6.zonePairs.emplace_back(float(len), float(area));
    zc::UnfWriter out6(run.casePath("6.DAT"), platform::Durability::remadeByRerun);
    zc::writeDat6ZonePart(out6, d6);

    // A 5.DAT that cannot be read, or holds values that no geometry has, is
    // refused with the program's code and the reader's message.
    zc::Dat5 d5;
    try {
        d5 = zc::readDat5(run.casePath("5.DAT"));
    } catch (const zc::FormatError& e) {
        badInput(e.what());
    }
    checkLimits(d2, d5);
    const int nsurf = static_cast<int>(d5.surfaces.size());
    const int nelem = nsurf / 2;

    win::WinLib lib;
    lib.model = win::chainModel();
    // The window model's limits (50 windows) end the run like the tables' own.
    lib.errorCode = kBadInput;
    bool libraryRead = false;
    std::vector<Element> elements(nelem);
    std::vector<SurfaceOptics> optics(nsurf);
    for (int e = 1; e <= nelem; ++e)
        access(d2.walls[e - 1], e, elements[e - 1], optics[2 * e - 2], optics[2 * e - 1], lib,
               libraryRead, run, lis);

    // Radiation tensors of every zone, with the listing and the energy check.
    // Every zone of the case gets its section, also those after the last
    // zone that a surface faces (5.DAT ends its zones there): they have no
    // surfaces, like an empty zone before it.
    const int nz = d2.nvol;
    const zc::Dat5Zone noSurfaces;
    auto zoneOf = [&](int z) -> const zc::Dat5Zone& {
        return z < static_cast<int>(d5.zones.size()) ? d5.zones[z] : noSurfaces;
    };
    std::vector<zpix::ZoneTensors> tensors(nz);
    for (int z = 0; z < nz; ++z) {
        const auto& zone = zoneOf(z);
        ZoneOptics zo;
        zo.n = static_cast<int>(zone.surfaces.size());
        for (int s : zone.surfaces) {
            const auto& o = optics[s - 1];
            zo.area.push_back(d5.surfaces[s - 1].area);
            zo.sabs.push_back(o.sabs);
            zo.strans.push_back(o.strans);
            zo.semis.push_back(o.semis);
            zo.slwtr.push_back(o.slwtr);
        }
        if (zo.n == 0) continue;
        zo.F =
            zc::Matrix(zo.n, zo.n, std::vector<double>(zone.factors.begin(), zone.factors.end()));
        for (int i = 0; i < zo.n; ++i)
            if (!(zo.area[i] > 0))
                badInput("Surface " + std::to_string(zone.surfaces[i]) + " of volume " +
                         std::to_string(z + 1) + " has no area");
        // A zone whose surfaces reflect everything has no tensors and
        // fails the energy check.
        if (!computeTensors(zo, tensors[z])) energyCheckFailed(z + 1);
        lis.lines(zc::fmt("(' ',/,/,/,' ARRAY OF GEOMETRIC FACTORS')"));
        lis.lines(matrixListing(zo.F));
        lis.lines(zc::fmt("(/,/,1X,'ARRAY OF VISIBLE ILLUMINATION TENSORS')"));
        lis.lines(matrixListing(tensors[z].V));
        lis.lines(zc::fmt("(/,/,1X,'ARRAY OF INFRARED ILLUMINATION TENSORS')"));
        lis.lines(matrixListing(tensors[z].T));
        if (failedEnergyColumn(zo, tensors[z]) != 0) energyCheckFailed(z + 1);
    }
    lis.lines(zc::fmt("(/,/,8X,'THE TENSOR MATRICES ARE UNITARY')"));

    // 7.DAT: every surface and element, screens included.
    zc::Dat7 d7;
    d7.title = d2.title;
    d7.nz = nz;
    for (const auto& s : d5.surfaces) {
        zc::Dat7Surface t;
        for (int k = 0; k < 3; ++k) t.normal[k] = s.normal[k];
        t.corners = s.corners;
        t.weight = s.weight;
        t.zone = s.zone;
        t.ng = s.ng;
        t.area = s.area;
        for (int k = 0; k < 3; ++k) t.origin[k] = s.origin[k];
        for (int k = 0; k < 9; ++k) t.frame[k] = s.frame[k];
        t.grid = s.grid;
        t.local = s.local;
        d7.surfaces.push_back(std::move(t));
    }
    for (int e = 0; e < nelem; ++e) {
        const Element& el = elements[e];
        const SurfaceOptics& f = optics[2 * e];
        const SurfaceOptics& b = optics[2 * e + 1];
        zc::Dat7Element t;
        t.kind = el.kind;
        t.movins = el.movins;
        t.glass = el.glass;
        t.width = float(el.width);
        t.height = float(el.height);
        t.tilt = float(el.tilt);
        const double p[8] = {f.sabs,  b.sabs,  f.strans, b.strans,
                             f.semis, b.semis, f.slwtr,  b.slwtr};
        for (int k = 0; k < 8; ++k) t.props[k] = float(p[k]);
        d7.elements.push_back(t);
    }
    zc::writeDat7Body(out7, d7);
    out7.close();

    // 6.DAT without the shading screens, surfaces and elements renumbered.
    std::vector<int> newNumber(nsurf, 0);
    int kept = 0;
    for (int s = 0; s < nsurf; ++s)
        if (elements[s / 2].kind != 0) newNumber[s] = ++kept;
    d6.szone.assign(kept, 0);
    d6.slocal.assign(kept, 0);
    for (int s = 0; s < nsurf; ++s)
        if (newNumber[s]) d6.szone[newNumber[s] - 1] = d5.surfaces[s].zone;
    int offset = 0;
    for (int z = 0; z < nz; ++z) {
        const auto& zone = zoneOf(z);
        const int n = static_cast<int>(zone.surfaces.size());
        std::vector<int> keep;  // positions in the zone's list of the kept surfaces
        for (int i = 0; i < n; ++i)
            if (newNumber[zone.surfaces[i] - 1]) keep.push_back(i);
        zc::Dat6Zone out;
        for (int k = 0; k < 3; ++k) out.ref[k] = zone.centre[k];
        out.volume = zone.volume;
        // The offset of the compacted block, so it matches the tables written.
        out.offset = offset;
        const int m = static_cast<int>(keep.size());
        offset += m * m;
        for (int l = 0; l < m; ++l) {
            const int s = zone.surfaces[keep[l]];
            out.surfaces.push_back(newNumber[s - 1]);
            d6.slocal[newNumber[s - 1] - 1] = l + 1;
        }
        for (int l = 0; l < m; ++l) {
            for (int p = l; p < m; ++p) {
                const int i = keep[l], j = keep[p];
                const int sl = zone.surfaces[i], sp = zone.surfaces[j];
                const double al = d5.surfaces[sl - 1].area;
                const double radf1 = al * tensors[z].V(i, j);
                const double radf2 =
                    kSigma * optics[sl - 1].semis * al * optics[sp - 1].semis * tensors[z].T(i, j);
                out.radf.emplace_back(float(radf1), float(radf2));
            }
        }
        d6.zones.push_back(std::move(out));
    }
    for (int e = 0; e < nelem; ++e) {
        if (elements[e].kind == 0) continue;
        const auto& s = d5.surfaces[2 * e];
        zc::Dat6Element out;
        out.area = s.area;
        for (int k = 0; k < 3; ++k) out.normal[k] = s.frame[6 + k];
        out.props = propertyRecord(elements[e], optics[2 * e], optics[2 * e + 1]);
        d6.elements.push_back(std::move(out));
    }
    zc::writeDat6Rest(out6, d6);
    out6.close();
}

}  // namespace zpix
