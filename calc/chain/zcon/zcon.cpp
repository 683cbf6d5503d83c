/*
 * Turns the wall types of dat2.dat and the elements of 3.DAT into the records of 8.DAT, and lists
 * the results on the way. runZcon drives it: it computes each wall type, tests it with
 * checkSinglePrecision, and then has DAASS give each element its U-value, from the computed wall
 * type or from the pane count. Elements refer to wall types by 1-based position, so the wall list
 * must keep its order. The wall and element records are written at the very end, once the checks
 * have passed.
 */
#include "calc/chain/zcon/zcon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/chain/zcon/dat2in.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/unformatted.h"
#include "platform/number_text.h"

namespace zcon {

namespace {

// Narrows to 32 bits without a range test, so the wall must have passed checkSinglePrecision
// first: converting a double beyond the float range is undefined in C++.
std::vector<float> toFloats(const std::vector<double>& v) {
    return std::vector<float>(v.begin(), v.end());
}

}  // namespace

ElementList DAASS(const zc::Dat3& d3, const std::vector<WallType>& walls,
                  std::vector<std::string>& listing) {
    // Shading screens count towards this limit, although they get no record below.
    if (d3.walls.size() > static_cast<std::size_t>(kMaxElements))
        throw zc::CalcError(code::kElementCount, "3.DAT holds " + std::to_string(d3.walls.size()) +
                                                     " elements: the limit is " +
                                                     std::to_string(kMaxElements));
    ElementList out;
    for (std::size_t k = 0; k < d3.walls.size(); ++k) {
        const zc::Dat3Wall& w = d3.walls[k];
        // This is the place in 3.DAT with screens counted, so after a screen it no longer matches
        // the place in the output records.
        const int number = static_cast<int>(k + 1);
        zc::Dat8Element e;
        e.etype = w.kind;
        e.wintype = w.glassType;
        e.ewidth = static_cast<float>(w.width);
        e.eheight = static_cast<float>(w.height);
        e.etilt = static_cast<float>(w.tilt);
        e.leak = static_cast<float>(w.leakage);
        for (int c = 0; c < 3; ++c) e.ecorner[c] = static_cast<float>(w.origin[c]);
        e.form = static_cast<float>(w.shape);
        e.sill = static_cast<float>(w.c);
        if (w.kind == 0) continue;  // a shading screen gets no record
        e.hasmi = w.movIns;
        if (w.kind == 1) {
            // For kind 1 the key is a wall type number, and its range must be tested before key -
            // 1 is used as a subscript. For the other kinds the same field holds the number of
            // panes.
            if (w.key < 1 || w.key > static_cast<int>(walls.size()))
                throw zc::CalcError(code::kWallNumber, "Element " + std::to_string(number) +
                                                           " names wall type " +
                                                           std::to_string(w.key) +
                                                           ": dat2.dat holds wall types 1 to " +
                                                           std::to_string(walls.size()));
            const WallType& wt = walls[static_cast<std::size_t>(w.key - 1)];
            e.wallno = w.key;
            e.eu = static_cast<float>(wt.U);
            // Nodes are added per element, not per wall type: two elements sharing a wall of order
            // 4 add 8.
            out.nodeTotal += wt.order;
            // Only the output record changes kind. The count of active elements reads the kind
            // from 3.DAT, so it still includes this element.
            if (wt.order == 0) e.etype = 5;  // handled as a massless element
        } else {
            const int panes = w.key;
            // Kind 6 has a fixed U-value and is tested first, so it passes even with a pane count
            // of 0.
            if (w.kind == 6) {
                e.eu = static_cast<float>(kKind6U);
            } else if (panes > 0 || w.kind == 10) {
                // There is one gap fewer than there are panes: three panes give 1 / (2 *
                // kGapResistance). A single pane has no gap and would divide by zero, so it takes
                // the constant, about 52.8.
                e.eu = static_cast<float>(panes == 1 ? kSinglePaneU
                                                     : 1.0 / ((panes - 1) * kGapResistance));
            } else {
                // A negative pane count would give a negative U-value: it
                // stops the run like a glazed element without panes.
                throw zc::FatalError(
                    zc::fmt("(1X,'ABORT!!!!!  WALL NUMBER',I3,' IS MADE OF GLASS',' BUT IT HAS',I2,"
                            "' PANES OF GLASS.....CHECK YOUR DATA')",
                            number, panes)
                        .front());
            }
        }
        out.records.push_back(e);
    }
    for (const auto& w : d3.walls)
        if (w.kind >= 1) ++out.activeCount;
    zc::appendRecords(
        listing,
        zc::fmt(
            "(/,/,/,10X,'there are a total of',I3,' thermally active',' walls ( maximum is ',I3,"
            "' )',/,10X,'number of nodes inside the walls is ',I3,' ( maximum is ',I5,' )')",
            out.activeCount, kMaxElements, out.nodeTotal, kMaxNodeTotal));
    // Too many nodes add a warning but do not stop the run; the records are returned all the same.
    if (out.nodeTotal > kMaxNodeTotal)
        zc::appendRecords(
            listing,
            zc::fmt(
                "(/,/,/,13X,'W A R N I N G',/,10X,'Total number of internal nodes exceeds',/,10X,"
                "'the maximum number allowed ( ',I5,' )')",
                kMaxNodeTotal));
    return out;
}

// Has to run before toDat8Wall narrows the wall. The U-value, node conductances and capacities
// must be normal floats, while step matrix entries may also be zero or tiny. A NaN fails both
// tests, since these comparisons with it are false.
void checkSinglePrecision(int w, const WallType& wall, int firstLine, int lastLine) {
    const auto beyond = [&](const std::string& what, double value, const char* unit) {
        return zc::CalcError(
            code::kResponse,
            "Wall type " + std::to_string(w) + " (dat2.dat lines " + std::to_string(firstLine) +
                " to " + std::to_string(lastLine) + "): its " + what + " of " +
                platform::scientificText(value * zc::units::kConductanceSI, 2) + " " + unit +
                " lies beyond the single-precision reals of 8.DAT; check the conductivity, "
                "specific heat and density of its layers");
    };
    // A value that must be above 0 is held as a normal number, one that
    // falls to 0 or below the normal range would leave its wall without
    // conductance or capacity.
    const auto held = [](double v) {
        // For floats min() is the smallest positive normal number, about 1.2e-38, not the most
        // negative one. A value of 1e-40 is therefore refused here, though the test for the step
        // matrices accepts it.
        return std::abs(v) >= std::numeric_limits<float>::min() &&
               std::abs(v) <= std::numeric_limits<float>::max();
    };
    const auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) {
            return std::abs(x) <= std::numeric_limits<float>::max();
        });
    };
    if (!held(wall.U)) throw beyond("U-value", wall.U, "W/m2K");
    for (double h : wall.chain.wa1)
        if (!held(h)) throw beyond("node conductance", h, "W/m2K");
    for (double c : wall.chain.wa2)
        if (!held(c)) throw beyond("node heat capacity", c, "Wh/m2K");
    if (!finite(wall.step.wa3.values()) || !finite(wall.step.wb1) || !finite(wall.step.wb2))
        throw zc::CalcError(code::kResponse,
                            "Wall type " + std::to_string(w) + " (dat2.dat lines " +
                                std::to_string(firstLine) + " to " + std::to_string(lastLine) +
                                "): its step matrices lie beyond the single-precision reals of "
                                "8.DAT; check the conductivity, specific heat and density of "
                                "its layers");
}

zc::Dat8Wall toDat8Wall(const WallType& w) {
    zc::Dat8Wall d;
    d.order = w.order;
    // A wall of order 0 becomes a record with nothing but its order set. runZcon still adds it to
    // the output, which keeps the wall numbers held by the elements in step with the wall records.
    if (w.order == 0) return d;
    d.wa1 = toFloats(w.chain.wa1);
    d.wa2 = toFloats(w.chain.wa2);
    d.wa3 = toFloats(w.step.wa3.values());
    d.wb1 = toFloats(w.step.wb1);
    d.wb2 = toFloats(w.step.wb2);
    return d;
}

namespace {

// Runs READ on an input file of the program; a read error becomes the
// program's read error, its message naming the file.
template <typename F>
auto readInput(const std::string& name, F&& read) {
    try {
        return read();
    } catch (const zc::FormatError& e) {
        throw zc::CalcError(code::kReadError, e.named(name).what());
    }
}

}  // namespace

void runZcon(zc::ChainRun& run) {
    // 3.DAT is read and dat2.dat opened before the writer for 8.DAT is created, so a failure in
    // either ends the run before the output is touched.
    const zc::Dat3 elements = readInput(zc::kDat3FileName, [&] {
        zc::RecordReader in =
            zc::RecordReader::fromFile(run.casePath(zc::kDat3FileName).string(), zc::kDat3FileName);
        return zc::readDat3(in);
    });
    zc::RecordReader dat2 = readInput("dat2.dat", [&] {
        return zc::RecordReader::fromFile(run.casePath("dat2.dat").string(), "dat2.dat");
    });

    // The title is brought to exactly ten characters: a longer one is cut, and "Roof" gets six
    // trailing blanks.
    std::string title = elements.title.substr(0, 10);
    title.resize(10, ' ');
    run.caseTitle = title;
    // 8.DAT gets its title now: a run that stops later leaves it without
    // wall and element records.
    zc::UnfWriter out(run.casePath("8.DAT"), platform::Durability::remadeByRerun);
    zc::writeDat8Title(out, title);
    zc::PAGE0(run.listing, "Zcon", "2.0    ", title, run.kivaret);

    std::vector<Material> materials = newMaterialTable();
    Dat2Reader reader = readInput("dat2.dat", [&] { return Dat2Reader(dat2); });
    const int nwt = reader.wallTypeCount();
    run.listing.lines(zc::fmt("(1X,' THERE ARE',I3,'  WALL TYPES')", nwt));

    std::vector<WallType> walls;
    for (int w = 1; w <= nwt; ++w) {
        const int firstLine = dat2.lineNumber() + 1;
        std::vector<LayerInput> layers =
            readInput("dat2.dat", [&] { return reader.readWallType(w, materials); });
        // The lines of a wall type are gathered here and reach the run's listing only after its
        // checks, so a wall type that fails leaves none of them there.
        std::vector<std::string> listing = zc::fmt("(/,1X,'WAL TYPE',I3,' HAS',I3,' MATERIALS')", w,
                                                   static_cast<int>(layers.size()));
        try {
            // Wall type w lands at index w - 1, the place where DAASS looks it up.
            walls.push_back(zc::walls::computeWallType(w, layers, materials, listing));
        } catch (const zc::walls::ResponseError& e) {
            throw zc::CalcError(code::kResponse, e.what());
        }
        checkSinglePrecision(w, walls.back(), firstLine, dat2.lineNumber());
        run.listing.lines(listing);
    }

    std::vector<std::string> listing;
    ElementList list;
    try {
        list = DAASS(elements, walls, listing);
    } catch (...) {
        // Lines already gathered are put in the listing before the error travels on.
        run.listing.lines(listing);
        throw;
    }
    run.listing.lines(listing);

    zc::Dat8 d8;
    d8.title = title;
    for (const auto& w : walls) d8.walls.push_back(toDat8Wall(w));
    d8.elements = std::move(list.records);
    zc::writeDat8Body(out, d8);
    out.close();
}

}  // namespace zcon
