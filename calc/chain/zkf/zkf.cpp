/*
 * Runs one case through the view factor step: the wall surfaces of 1.DAT become a model, each zone
 * gets a balanced matrix of view factors, and the results go to the listing, the comfort file and
 * 5.DAT. The model is the shared state: ITER leaves a zone's factors in its packed table and
 * OUTDTA reads them from there, so the conversion has to follow the last zone. A fault in 1.DAT
 * ends the run with kErrInput, while an unreadable DAT1.DAT only costs the element names in error
 * messages.
 */
#include "calc/chain/zkf/zkf.h"

#include <algorithm>

#include "calc/chain/zkf/surfaces.h"
#include "calc/chain/zkf/viewfactors.h"
#include "calc/common/comfort/komfort.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/list_output.h"
#include "calc/common/scratch/dat1.h"

namespace zkf {

// Narrows the model's doubles to the floats of the 5.DAT records. The factors are taken as they
// stand in the packed table, so every zone must have been through ITER first.
zc::Dat5 OUTDTA(const Model& model) {
    zc::Dat5 d;
    d.gridSize = kGridSize;
    for (const Surface& s : model.surfaces) {
        zc::Dat5Surface o;
        o.normal[0] = static_cast<float>(s.rawNormal.x);
        o.normal[1] = static_cast<float>(s.rawNormal.y);
        o.normal[2] = static_cast<float>(s.rawNormal.z);
        o.corners = static_cast<int>(s.corners.size());
        o.weight = static_cast<float>(s.weight);
        o.ng = s.ng();
        o.skyView = static_cast<float>(s.skyView);
        o.area = static_cast<float>(s.area);
        o.zone = s.zone;
        o.position = s.position;
        const Vec3 o3 = s.plane.origin;
        o.origin[0] = static_cast<float>(o3.x);
        o.origin[1] = static_cast<float>(o3.y);
        o.origin[2] = static_cast<float>(o3.z);
        const Vec3 axes[3] = {s.plane.e1, s.plane.e2, s.plane.n};
        // The three axes lie one after another: e1 in elements 0 to 2, e2 in 3 to 5, the normal in
        // 6 to 8.
        for (int a = 0; a < 3; ++a) {
            o.frame[3 * a] = static_cast<float>(axes[a].x);
            o.frame[3 * a + 1] = static_cast<float>(axes[a].y);
            o.frame[3 * a + 2] = static_cast<float>(axes[a].z);
        }
        // U and V alternate, so point p is found at 2p and 2p + 1.
        for (int p = 0; p < s.ng(); ++p) {
            o.grid.push_back(static_cast<float>(s.gridU[static_cast<std::size_t>(p)]));
            o.grid.push_back(static_cast<float>(s.gridV[static_cast<std::size_t>(p)]));
        }
        for (std::size_t k = 0; k < s.plane.u.size(); ++k) {
            o.local.push_back(static_cast<float>(s.plane.u[k]));
            o.local.push_back(static_cast<float>(s.plane.v[k]));
            o.local.push_back(static_cast<float>(s.plane.w[k]));
        }
        d.surfaces.push_back(std::move(o));
    }
    for (const Zone& z : model.zones) {
        zc::Dat5Zone o;
        o.centre[0] = static_cast<float>(z.centre.x);
        o.centre[1] = static_cast<float>(z.centre.y);
        o.centre[2] = static_cast<float>(z.centre.z);
        o.volume = static_cast<float>(z.volume);
        o.offset = z.offset;
        o.surfaces = z.surfaces;
        const std::size_t n = static_cast<std::size_t>(z.nsv());
        // This is POINTR's mode 2 numbering counted from 0. With 4 surfaces and offset 9, entry
        // (2, 3) is POINTR 9 + 4 + 3 = 16, hence element 15, reached here at k = 6.
        for (std::size_t k = 0; k < n * n; ++k)
            o.factors.push_back(
                static_cast<float>(model.packed[static_cast<std::size_t>(z.offset) + k]));
        d.zones.push_back(std::move(o));
    }
    return d;
}

namespace {

// 1.DAT as Znod wrote it: two surfaces per wall, or a read error of the
// program naming what is wrong.
zc::Dat1 readSurfaces(const zc::ChainRun& run, std::string& title) {
    zc::Dat1 d;
    try {
        zc::RecordReader input =
            zc::RecordReader::fromFile(run.casePath(zc::kDat1FileName).string(), zc::kDat1FileName);
        // The title is set before the full read so that the caller still has it for the banner
        // when that read throws. Stepping back lets readDat1 start at the first record again.
        if (!input.atEnd()) {
            title = input.nextRecord();
            input.backspace();
        }
        d = zc::readDat1(input);
    } catch (const zc::FormatError& e) {
        throw zc::CalcError(kErrInput, e.what());
    }
    const std::size_t n = d.surfaces.size();
    // The wall loop looks up both surfaces of a wall from either one; with 7 surfaces, number 7
    // would ask for a partner 8 that does not exist.
    if (n % 2 != 0)
        throw zc::CalcError(kErrInput, "1.DAT holds " + std::to_string(n) +
                                           " surfaces, an odd number: every wall has two");
    return d;
}

// The building element of each wall as the case preparation names it, from
// the prepared geometry DAT1.DAT that the geometry program decoded (its
// layout in the geometry program): the elements of SURFACE.INP in its
// order, each a name line and 29 value lines there; an element gives one
// wall, a rectangle with a hole two, its wall and its hole. Nothing when
// the file is not there or does not read so.
std::vector<std::string> preparedWallElements(const zc::ChainRun& run) {
    std::vector<std::string> walls;
    try {
        zc::RecordReader in = zc::RecordReader::fromFile(run.casePath("DAT1.DAT").string());
        in.nextRecord();  // the title
        zc::FixedRecord counts(in.nextRecord(), "(2F7.2)", in.lineNumber());
        const auto zones = static_cast<long long>(counts.real());
        const auto elements = static_cast<long long>(counts.real());
        // The counts drive the record loops below, so they are held to the program's limits first.
        if (zones < 0 || zones > kMaxZoneNumber || elements < 0 || elements > kMaxSurfaces)
            return {};
        // As many records as there are zones plus pairs of zones are passed over: 4 zones give 4 +
        // 6 = 10.
        for (long long k = 0; k < zones + zones * (zones - 1) / 2; ++k) in.nextRecord();
        // The glass-type line and the emittance line that an element or hole
        // of KIND has.
        auto skipTypeLines = [&](double kind) {
            // Kinds 2 to 4 have both lines, kind 6 only the first, kind 0 none and any other kind
            // only the second. One record too many or too few would shift every name after it.
            if (kind == 6 || (kind >= 2 && kind <= 4)) in.nextRecord();
            if (kind != 0 && kind != 6) in.nextRecord();
        };
        for (long long e = 1; e <= elements; ++e) {
            zc::FixedRecord a(in.nextRecord(), "(A10,F10.2)", in.lineNumber());
            std::string name = a.text();
            // A blank name ends up empty: the failed search gives npos, and npos + 1 wraps to 0.
            name.erase(name.find_last_not_of(' ') + 1);
            name.erase(0, name.find_first_not_of(' '));
            const bool hole = static_cast<long long>(a.real()) == 3;
            zc::FixedRecord b(in.nextRecord(), "(6F7.2,F5.2)", in.lineNumber());
            // Each call moves on one field; the seventh, read next, is the kind.
            for (int k = 0; k < 6; ++k) b.real();
            skipTypeLines(b.real());
            const std::string element = "SURFACE.INP, line " + std::to_string(30 * (e - 1) + 1) +
                                        ", element " + std::to_string(e) + " (" + name + ")";
            walls.push_back(element);
            if (!hole) continue;
            zc::FixedRecord h(in.nextRecord(), "(F5.2)", in.lineNumber());
            skipTypeLines(h.real());
            // ITER cuts this suffix off again to name the element once for both walls.
            walls.push_back(element + kHoleOfElement);
        }
    } catch (const zc::FormatError&) {
        // Names found before the fault are dropped too, as a partial list could not be matched to
        // the walls.
        return {};
    }
    return walls;
}

}  // namespace

void runZkf(zc::ChainRun& run) {
    std::string title;
    zc::Dat1 surfaces;
    // Holds the title by reference, so it shows whatever readSurfaces managed to read, cut or
    // padded to exactly ten characters.
    auto banner = [&] {
        title = title.substr(0, std::min<std::size_t>(10, title.size()));
        title.resize(10, ' ');
        run.caseTitle = title;
        zc::PAGE0(run.listing, "Zkf ", "2.0    ", title, run.kivaret);
    };
    try {
        surfaces = readSurfaces(run, title);
    } catch (const zc::CalcError&) {
        banner();  // the listing starts with its banner in any case
        throw;
    }
    banner();

    Model model;
    SRFINF(surfaces, model);
    VOLUME(model, run.listing);
    model.wallElements = preparedWallElements(run);
    // Names are matched to walls by position alone, so a list that does not give one name per two
    // surfaces could blame the wrong element and is discarded.
    if (model.wallElements.size() * 2 != model.surfaces.size()) model.wallElements.clear();

    int comfortZone = 0;
    try {
        comfortZone = zc::XJ_KOMFORT_DAT4(run);
    } catch (const zc::FatalError& e) {
        throw zc::CalcError(kErrInput, e.what());
    }
    auto comfort = zc::XJ_KOMFORT_POS(run, zc::komfortMarker("ZNOD", false), 0);
    comfort->write(zc::komfortMarker("ZKF", true));
    comfort->write(zc::listRecord({comfortZone}));

    for (int v = 1; v <= model.maxvol(); ++v) {
        const Zone& z = model.zone(v);
        const int n = z.nsv();
        // Zones count from 1, so a comfort zone of 0 matches none and no surface records are
        // written.
        if (v == comfortZone) comfort->write(zc::listRecord({n}));
        run.listing.lines(zc::fmt("(' ',/,2X,'THERE ARE',I3,' SURFACES FACING VOLUME',I3)", n, v));
        // The zeros matter on the diagonal: rawViewFactors leaves it alone and ITER includes it in
        // its sums, so a surface gets no view of itself.
        std::vector<double> w(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
        double total = 0, ambient = 0, ground = 0;
        for (int k = 1; k <= n; ++k) {
            const int s = z.surfaces[static_cast<std::size_t>(k - 1)];
            // Surfaces 7 and 8 both give wall 4 by integer division.
            const int wall = (s + 1) / 2;
            // The two faces of a wall have the same outline and area (1.DAT
            // holds an even number of surfaces).
            const Surface& back = model.surface(2 * wall);
            const Surface& front = model.surface(2 * wall - 1);
            total += back.area;
            // The odd-numbered surface tells what the wall borders on: zone 0 is the ambient air,
            // zone -1 the ground.
            if (front.zone == 0) ambient += front.area;
            if (front.zone == -1) ground += front.area;
            const double areaM2 = model.surface(s).area / kSqFeetPerSqMetre;
            if (v == comfortZone) comfort->writeAll(zc::fmt("(3I10,F10.2)", k, s, wall, areaM2));
            run.listing.lines(
                zc::fmt("(1X,'SURFACE',I3,' IS BLDG COUNTER',I4,1X,' WALL',I3,' AREA =',F7.2)", k,
                        s, wall, areaM2));
        }
        run.listing.lines(
            zc::fmt("(/,2X,'TOTAL AREA ENCLOSING THIS VOLUME',F7.1,/,2X,'OF THIS',F7.1,"
                    "' IS CONNECTED TO THE AMBIENT AIR',/,2X,' AND   ',F7.1,"
                    "' IS CONNECTED TO THE GROUND',/,2X,' THE VOLUME ENCLOSED IS',F9.2)",
                    total / kSqFeetPerSqMetre, ambient / kSqFeetPerSqMetre,
                    ground / kSqFeetPerSqMetre, z.volume * kCubicMetresPerCubicFoot));
        // ITER divides by the sums of the raw factors, which also removes their common scale. It
        // throws when a zone cannot be balanced, and then neither the save nor the writing of
        // 5.DAT below is reached.
        rawViewFactors(model, v, w, run.listing);
        ITER(model, v, w, run.listing);
    }
    comfort->write(zc::komfortMarker("ZKF", false));
    comfort->save();
    comfort.reset();

    zc::writeDat5(run.casePath("5.DAT"), OUTDTA(model));
}

}  // namespace zkf
