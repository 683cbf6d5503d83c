/*
 * Decodes the records of dat1.dat in their fixed order (title, counts, fluids, volume pairs,
 * elements) and fills an Output with the scratch data, the listing and the comfort section.
 * Dat1Input hands out the records and turns read problems into a CalcError built from the current
 * context text, so context() must be set before the read it describes. decode() owns the one
 * State: readElement() fills st.cur in metres, decode() converts it to feet and counts it, and
 * decodeShape() then works from it. The Output grows along the way, so an exception leaves the
 * caller with what was produced up to the stop.
 */
#include <cmath>
#include <string>

#include "calc/chain/znod/decoder_state.h"
#include "calc/chain/znod/znod.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/list_output.h"
#include "platform/text.h"

namespace znod {

using zc::CalcError;
using zc::fmt;

namespace {

void add(std::vector<std::string>& out, const std::vector<std::string>& recs) {
    out.insert(out.end(), recs.begin(), recs.end());
}

}  // namespace

// ---------------------------------------------------------------------------
// Input with messages that name the element and the line.

void Dat1Input::fail(const std::string& detail) const {
    throw CalcError(code::kReadError, "Read error in dat1.dat line " +
                                          std::to_string(in_.lineNumber()) + ", " + context_ +
                                          ": " + detail);
}

void Dat1Input::failOn(const zc::FormatError& e) const {
    // incomplete() does not return, so the general message below is left for fields that are
    // present but unreadable.
    if (e.cause() == zc::FormatError::Cause::EndOfFile) incomplete();
    fail(e.inRecord());
}

void Dat1Input::missing() const {
    throw CalcError(code::kReadError, "dat1.dat ends after line " +
                                          std::to_string(in_.lineNumber()) + ", " + context_ +
                                          " is missing");
}

void Dat1Input::incomplete() const {
    throw CalcError(code::kReadError, "dat1.dat ends after line " +
                                          std::to_string(in_.lineNumber()) + ", " + context_ +
                                          " is incomplete");
}

std::string Dat1Input::record() {
    // Tested before the read, so a file that ends between items is reported as "missing"; an end
    // met inside a read goes through failOn() and is reported as "incomplete".
    if (in_.atEnd()) missing();
    return in_.nextRecord();
}

zc::FixedRecord Dat1Input::fixed(std::string_view format, std::size_t columns) {
    std::string rec = record();
    // The check comes before any field is taken, so a short line stops with its length instead of
    // yielding fields from columns that are not there.
    if (rec.size() < columns)
        fail("the line ends at column " + std::to_string(rec.size()) + ", its fields need " +
             std::to_string(columns));
    return zc::FixedRecord(std::move(rec), format, in_.lineNumber());
}

double Dat1Input::listValue() {
    if (in_.atEnd()) missing();
    double v = 0.0;
    try {
        // Fetching the list and extracting from it both sit in the try, so a format error from
        // either gets the element and line of the context.
        auto r = in_.list();
        r >> v;
    } catch (const zc::FormatError& e) {
        failOn(e);
    }
    return v;
}

void Dat1Input::listValues(double& a, double& b) {
    if (in_.atEnd()) missing();
    try {
        auto r = in_.list();
        r >> a >> b;
    } catch (const zc::FormatError& e) {
        failOn(e);
    }
}

namespace {

// Runs READ and turns a field error into the decoder's read error.
template <typename F>
auto guarded(Dat1Input& in, F&& read) {
    try {
        return read();
    } catch (const zc::FormatError& e) {
        // failOn() never returns, so the result of READ is the only value that leaves this
        // function and no return is needed after the catch.
        in.failOn(e);
    }
}

std::string elementContext(const State& st) {
    return "element " + std::to_string(st.sequence) + " (" +
           platform::trimTrailingBlanksAndTabs(st.cur.name) + ")";
}

// Stops with the limit error when ZONE lies outside LOW to the number of volumes.
void checkZone(const State& st, int zone, int low) {
    // Passing this check is what makes ZONE usable as an index into the per-zone tables, as
    // decode() has already held nvol to kMaxZones.
    if (zone >= low && zone <= st.nvol) return;
    // The message quotes the bound that was broken: with 3 volumes, zone 5 reports the maximum 3,
    // and zone -2 on the front side reports the minimum -1.
    const bool above = zone > st.nvol;
    throw CalcError(
        code::kLimit,
        zc::messageText(
            "(A,I3,A,I3,A,I3)", "Sequence number of the building element is : ", st.sequence,
            ", Volume is : ", zone,
            above ? ", Max volume is : " : ", Min volume is : ", above ? st.nvol : low));
}

}  // namespace

void checkKind(const State& st, int kind, const char* what) {
    if (kind >= 0 && kind <= 10) return;
    throw CalcError(code::kLimit,
                    zc::messageText("(A,I3,A,A,I3,A)",
                                    "Sequence number of the building element is : ", st.sequence,
                                    ", ", what, kind, ", Kinds are 0 to 10"));
}

namespace {

void countZoneSurfaces(State& st, int zone, int n) {
    // Zones below 1 are the outdoors (0) and the ground (-1), which have no surface count.
    if (zone < 1) return;
    // Added before the test, so the message shows the count that went over the limit.
    st.zoneSurfaces[zone] += n;
    if (st.zoneSurfaces[zone] > kMaxZoneSurfaces)
        throw CalcError(code::kZoneSurfaces,
                        zc::messageText("(3(A,I3))", "Volume is : ", zone,
                                        "Number of surfaces is : ", st.zoneSurfaces[zone],
                                        "Max surfaces is : ", kMaxZoneSurfaces));
}

// Called first with the bare element count, to stop before any element is read, and then with the
// running total that includes holes.
void wallLimit(int walls) {
    if (walls > kMaxWalls)
        throw CalcError(code::kWalls, zc::messageText("(2(A,I4))", "Number of walls is : ", walls,
                                                      "Max walls is : ", kMaxWalls));
}

void readElement(State& st, Dat1Input& in, Output& out) {
    Element& e = st.cur;
    // Clears the previous element, so nothing of it remains in fields this one does not set, such
    // as the emittances or the glass type.
    e = Element{};
    st.cur.name = std::string(10, ' ');
    // The name is not known until line A is read, so a failure on that line is reported by
    // sequence number alone.
    in.context("element " + std::to_string(st.sequence));

    // Line A.
    {
        // 80 columns are the whole line: 10 for the name, 6 x 10 and 2 x 5 for the numbers.
        zc::FixedRecord a = in.fixed("(A10,6F10.2,2F5.2)", 80);
        e.name = a.text();
        in.context(elementContext(st));
        guarded(in, [&] {
            e.shape = a.real();
            e.zenith = a.real();
            e.azimuth = a.real();
            e.x = a.real();
            e.y = a.real();
            e.z = a.real();
            e.front = a.real();
            e.back = a.real();
            return 0;
        });
    }
    if (e.backZone() == -1)
        throw CalcError(code::kBackGround,
                        zc::messageText("(A,I3)", "Sequence number of the building element is : ",
                                        st.sequence));
    // With this test a back side outdoors is accepted only when the front is outdoors too. Codes
    // are truncated toward zero first, so -0.5 counts as 0.
    if (e.backZone() == 0 && e.frontZone() != 0)
        throw CalcError(code::kBackOutdoors,
                        zc::messageText("(A,I3)", "Sequence number of the building element is : ",
                                        st.sequence));
    // The front may also face the ground, hence the lower bound -1; the back may not.
    checkZone(st, e.frontZone(), -1);
    checkZone(st, e.backZone(), 0);

    // Line B and the extra type line.
    {
        // 67 columns cover the dimensions and the five codes (6 x 7 + 5 x 5); the leakage field
        // after them is not part of the required length.
        zc::FixedRecord b = in.fixed("(6F7.2,5F5.2,F10.4)", 67);
        guarded(in, [&] {
            for (double& d : e.dims) d = b.real();
            e.kind = b.real();
            e.key = b.real();
            e.absFront = b.real();
            e.absBack = b.real();
            e.movIns = b.real();
            e.leakage = b.real();
            return 0;
        });
    }
    // Tests the truncated kind, so 10.5 passes as 10 and is stopped later in decode().
    checkKind(st, e.kindCode(), "Kind is : ");
    // The line must be consumed exactly when the kind calls for it, or every later record would be
    // read as the wrong item.
    e.glass = hasExtraTypeLine(e.kind) ? integerPart(in.listValue()) : 0;

    // The echo of the element as read.
    zc::Dat4Element echo;
    echo.shape = e.shape;
    echo.front = e.front;
    echo.back = e.back;
    echo.zenith = e.zenith;
    echo.azimuth = e.azimuth;
    echo.origin[0] = e.x;
    echo.origin[1] = e.y;
    echo.origin[2] = e.z;
    for (int k = 0; k < 6; ++k) echo.dims[k] = e.dims[k];
    // Stored before decode() converts to feet, so the echo keeps the metres of the input.
    out.dat4.elements.push_back(echo);
}

// The summary of the run and the limits of the tables.
void ERR(const State& st, Output& out) {
    auto& lis = out.listing;
    add(lis, fmt("('1',/,/,/,/,/,13X,'S P E C I A L   I N F O R M A T I O N',/)"));
    add(lis, fmt("(/,12X,'There are',I4,' shapes to be processed',/,12X,'there are',I2,' volumes "
                 "in this "
                 "simulation',/,12X,'using a total of',I4,' surfaces',/,12X,'there are',I3,' "
                 "shading screens',/,/)",
                 st.nelem, st.nvol, st.walls, st.screens));
    for (int z = 1; z <= st.nvol; ++z) {
        add(lis, fmt("(15X,'volume',I3,' has',I3,' surfaces')", z, st.zoneSurfaces[z]));
        // The fluid codes were held to 1 to 3 on reading, so the last branch is code 1.
        const char* fluid = st.fluid[z] == 2 ? "WATER" : st.fluid[z] == 3 ? "ROCKS" : " AIR ";
        add(lis, fmt("(16X,'it is filled with ',A5,/)", fluid));
    }
    // Shape 3 fills two numbers because each such square has one hole. Shape codes outside 1 to 5
    // are counted as squares.
    add(lis, fmt("(/,12X,'there are',I3,' square shapes',/,12X,'there are',I3,' triangular "
                 "shapes',/,12X,'there "
                 "are',I3,' squares with',I3,' holes',/,12X,'there are',I3,' four sided irregular "
                 "shapes',/,12X,"
                 "'there are',I3,' five sided shapes')",
                 st.shapeCount[1], st.shapeCount[2], st.shapeCount[3], st.shapeCount[3],
                 st.shapeCount[4], st.shapeCount[5]));
    // The surfaces per zone and the walls were checked as each element was
    // counted, before anything was stored.
    const int nodes = 2 * (st.walls - st.screens) + st.nvol + 2;
    // The minimum is two nodes for each wall that is not a screen, one for each volume and two
    // more. One volume with six elements, one of them with a hole, has 7 walls: 2 x 7 + 1 + 2 =
    // 17.
    add(lis, fmt("(/,12X,'At this point, a minimum of',I4,' nodes',/,12X,'will be required ( "
                 "maximum is ',I4,' "
                 ")',/,/,12X,'The Zomar system will only admit ',I4,' nodes.',/,12X,'The number of "
                 "internal nodes "
                 "will be determined in ',/,12X,'the program CON, according to the materials "
                 "and',/,12X,'thickness "
                 "of each wall.')",
                 nodes, kNodeMaximum, kSystemNodes));
}

}  // namespace

void decode(zc::RecordReader& dat1, int comfortZone, Output& out) {
    State st;
    st.comfortZone = comfortZone;
    Dat1Input in(dat1);

    // The comfort section starts with its marker and the comfort zone.
    out.komfort.push_back(kStartMarker);
    out.komfort.push_back(zc::listRecord({comfortZone}));

    // Title.
    in.context("the case title");
    std::string title = in.record();
    // Cut or padded to exactly ten characters: "Box case" gets two trailing blanks.
    title = title.substr(0, std::min<std::size_t>(10, title.size()));
    title.resize(10, ' ');
    out.dat1.title = out.dat2.title = out.dat3.title = title;
    out.dat3.ended = false;

    // Counts.
    in.context("the numbers of volumes and elements");
    {
        zc::FixedRecord r = in.fixed("(9F7.2)", 14);
        double nvol = 0.0, nelem = 0.0;
        guarded(in, [&] {
            nvol = r.real();
            nelem = r.real();
            return 0;
        });
        // The echo keeps the counts as the reals read, while the loops use the truncated integers.
        out.dat4.nelem = nelem;
        out.dat4.nvol = nvol;
        st.nvol = integerPart(nvol);
        st.nelem = integerPart(nelem);
    }
    out.dat2.nvol = st.nvol;
    // Must precede the loops below, which index arrays of kMaxZones + 1 entries by volume number.
    if (st.nvol > kMaxZones)
        throw CalcError(code::kLimit, zc::messageText("(2(A,I4))", "Number of volumes is : ",
                                                      st.nvol, ", Max volumes is : ", kMaxZones));
    if (st.nvol < 1)
        throw CalcError(code::kLimit, zc::messageText("(2(A,I4))", "Number of volumes is : ",
                                                      st.nvol, ", Min volumes is : ", 1));
    if (st.nelem < 0)
        throw CalcError(code::kLimit, zc::messageText("(2(A,I4))", "Number of elements is : ",
                                                      st.nelem, ", Min elements is : ", 0));
    // Every element is at least one wall.
    wallLimit(st.nelem);

    // Zones.
    for (int z = 1; z <= st.nvol; ++z) {
        st.zoneSurfaces[z] = 0;
        in.context("the fluid of volume " + std::to_string(z));
        zc::FixedRecord r = in.fixed("(9F7.2)", 7);
        // This variable does not get in the way of code::kFluid below: a name before :: is looked
        // up among namespaces and types only.
        const double code = guarded(in, [&] { return r.real(); });
        st.fluid[z] = integerPart(code);
        out.dat2.fluid.push_back(st.fluid[z]);
        if (st.fluid[z] < 1 || st.fluid[z] > 3)
            throw CalcError(code::kFluid,
                            zc::messageText("(A,I3)", "Value of container is : ", st.fluid[z]));
    }
    if (st.nvol >= 2) {
        // One record for each unordered pair, the lower number first: three volumes give 1-2, 1-3
        // and 2-3.
        for (int i = 1; i < st.nvol; ++i)
            for (int j = i + 1; j <= st.nvol; ++j) {
                in.context("the volume pair " + std::to_string(i) + "-" + std::to_string(j));
                zc::FixedRecord r = in.fixed("(9F7.2)", 14);
                double len = 0.0, area = 0.0;
                guarded(in, [&] {
                    len = r.real();
                    area = r.real();
                    return 0;
                });
                const std::pair<double, double> pair{len * kFeetPerMetre, area * kSqFeetPerSqMetre};
                // 2.DAT holds them in ten columns with two decimals.
                for (const auto& [what, v] :
                     {std::pair<const char*, double>{"Length (ft)", pair.first},
                      {"Area (ft2)", pair.second}}) {
                    // The limit applies to the value as it will be printed: 9999999.994 rounds to
                    // 9999999.99 and fits, 9999999.996 rounds to 10000000.00 and needs an eleventh
                    // column.
                    const double written = std::round(v * 100.0) / 100.0;
                    // Written as a negated range so that a value that is not a number also stops
                    // here.
                    if (!(written >= zc::kDat2PairMin && written <= zc::kDat2PairMax))
                        throw CalcError(code::kLimit,
                                        zc::messageText("(A,I1,A,I1,A,A,A)", "Volume pair is : ", i,
                                                        "-", j, ", ", what, " is : ") +
                                            zc::numberText(v) +
                                            ", Limits are -999999.99 to 9999999.99");
                }
                // The unrounded feet are stored; the rounding above serves the check only.
                out.dat2.zonePairs.push_back(pair);
            }
    }

    // Elements.
    st.holeToggle = -1;
    st.wallCounter = 0;
    st.sequence = 1;
    for (int n = 1; n <= st.nelem; ++n) {
        readElement(st, in, out);
        Element& e = st.cur;
        if (e.kindCode() == 10)
            throw zc::FatalError(
                "\n*WARNING : Wall type 10, wall without thermal properties, should not be used . "
                "\n"
                "           Program NOD will stop \n ");
        // From here on the element is in feet, which decodeShape() relies on. The leakage stays in
        // l/s per m2.
        e.x *= kFeetPerMetre;
        e.y *= kFeetPerMetre;
        e.z *= kFeetPerMetre;
        for (double& d : e.dims) d *= kFeetPerMetre;
        // The negated comparison also catches a product that is not a number. Triangles (shape 2)
        // are exempt from the A x B test.
        if (!(e.A() * e.B() > 0.0) && e.shapeCode() != 2)
            throw CalcError(
                code::kNoArea,
                zc::messageText("(A,I3)",
                                "Sequence number of the building element is : ", st.sequence));
        // This line follows the extra type line: kind 2 has both, kind 1 only this one, kind 6
        // only the type line and kind 0 neither.
        if (hasEmittanceLine(e.kind)) {
            in.context(elementContext(st));
            in.listValues(e.emit1, e.emit2);
        } else {
            e.emit1 = e.emit2 = 0.0;
        }

        // Counts, with the limits of the tables checked before anything is stored.
        const bool hole = e.shapeCode() == 3;
        // A hole is a surface of its own on both sides of the wall. An element with the same zone
        // in front and behind counts twice in that zone.
        countZoneSurfaces(st, e.frontZone(), hole ? 2 : 1);
        countZoneSurfaces(st, e.backZone(), hole ? 2 : 1);
        st.walls += hole ? 2 : 1;
        wallLimit(st.walls);
        if (e.kind < 1.0) ++st.screens;
        ++st.shapeCount[e.effectiveShape()];

        decodeShape(st, in, out);
        add(out.listing, fmt("(A,F10.4,1X,A)", " Leakage in this surface is ", e.leakage, "l/sm2"));
        ++st.sequence;
    }

    // 1.DAT and the rest of the comfort section.
    out.dat1.surfaces = st.surfaces;
    int k = 0;
    for (std::size_t j = 0; j < st.surfaces.size(); ++j) {
        const auto& s = st.surfaces[j];
        // K numbers only the surfaces of the comfort zone, while the surface number keeps its
        // place in the whole table.
        if (s.zone != st.comfortZone) continue;
        ++k;
        const int surface = static_cast<int>(j) + 1;
        // Surfaces lie in the table two per wall, so surfaces 1 and 2 give wall 1 and surface 5
        // gives (5 - 1) / 2 + 1 = 3.
        out.komfort.push_back(zc::listRecord(
            {k, surface, (surface - 1) / 2 + 1, s.zone, static_cast<int>(s.corners.size())}));
        std::vector<zc::FValue> xyz;
        // The corners are held in feet and go back to metres here. At nine values a record, four
        // corners of three coordinates take a record of nine and one of three.
        for (const auto& c : s.corners)
            for (double v : c) xyz.push_back(v / kFeetPerMetre);
        add(out.komfort, zc::formatRecords("(9F7.2)", xyz));
    }
    out.komfort.push_back(kEndMarker);

    // Set only once every element has been decoded, so after a stop the flag is still false.
    out.dat3.ended = true;
    ERR(st, out);
}

}  // namespace znod
