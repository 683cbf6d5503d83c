/*
 * Turns the element in st.cur into one wall, or two for a rectangle with a hole, each with listing
 * lines, two surfaces and one record for 2.DAT and 3.DAT. For each wall the code raises the wall
 * counter, opens a surface, writes the header, lets DRDATA check and store the wall data, then
 * places the corners and adds the reversed twin. The order of these calls fixes the order of the
 * listing and the surface numbers. Lengths stay in feet in the records and are converted to metres
 * for the listing. A detected error throws and leaves earlier results in place.
 */
#include <cmath>
#include <initializer_list>

#include "calc/chain/znod/decoder_state.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/list_output.h"
#include "calc/common/geom/geom.h"

namespace znod {

using zc::CalcError;
using zc::fmt;
using zc::geom::Point2;
using zc::geom::polygonArea;

namespace {

// A slash in a format starts a new record, so one fmt call can yield several lines and the whole
// vector is appended.
void add(std::vector<std::string>& out, const std::vector<std::string>& recs) {
    out.insert(out.end(), recs.begin(), recs.end());
}

// The element's plane: origin, horizontal axis and slope axis (ft).
struct Frame {
    double origin[3];
    double eh[3];
    double ev[3];
};

Frame elementFrame(const Element& e) {
    const zc::geom::ElementAxes a = zc::geom::elementAxes(e.zenith, e.azimuth);
    return {{e.x, e.y, e.z}, {a.eh.x, a.eh.y, a.eh.z}, {a.ev.x, a.ev.y, a.ev.z}};
}

double skyViewFactor(const Element& e) {
    return (std::cos(e.zenith * kPiFiveDigits / 180.0) + 1.0) * 0.5;
}

// The text goes into a quoted literal of wallHeader's format, so it must not contain an
// apostrophe. Codes without a case count as rectangles, as they do in dimensionLines, simpleShape
// and WLT; keep these switches in step.
const char* shapeText(int shape) {
    switch (shape) {
        case 2:
            return "IS A TRIANGLE";
        case 3:
            return "IS A RCTNGL W/WNDW";
        case 4:
            return "IS A FOUR SIDED PLANE";
        case 5:
            return "IS A FIVE SIDED PLANE";
        default:
            return "IS A RECTANGLE";
    }
}

double m(double feet) {
    return feet / kFeetPerMetre;
}

void wallHeader(const Element& e, int wall, Output& out) {
    std::string format =
        std::string("(' ',/,/,2X,A10,/,1X,'WALL',I3,2X,'") + shapeText(e.effectiveShape()) +
        "',/,1X,'ITS ODD SIDE FACES VOLUME',F4.0,/,1X,'AND ITS EVEN SIDE  VOLUME',F4.0,/,/,1X,"
        "'ITS ORIENTATION IS DEFINED BY ITS ZENITH ANGLE',F8.2,/,1X,'               AND BY ITS "
        "AZIMUTH ANGLE       ',F8.2,/,/,1X,' THE ORIGIN OF THIS WALL RELATIVE TO THE REFERENCE',/,"
        "1X,' COORDINATE SYSTEM IS',/,1X,'       X-AXIS',F10.2,/,1X,'       Y-AXIS',F10.2,/,1X,'  "
        "     Z-AXIS',F10.2)";
    // The values must follow the edit descriptors in order and type: text for A10, an integer for
    // I3, then reals for the F fields.
    add(out.listing,
        fmt(format, e.name, wall, e.front, e.back, e.zenith, e.azimuth, m(e.x), m(e.y), m(e.z)));
}

void dimensionLines(const Element& e, Output& out) {
    // Has no closing parenthesis yet; each case adds its own fields and closes the format.
    const char* head = "(/,1X,' DIMENSIONS GIVEN A=',F8.2,' B=',F8.2";
    switch (e.effectiveShape()) {
        case 2:
            add(out.listing, fmt(std::string(head) + ",' C=',F8.2)", m(e.A()), m(e.B()), m(e.C())));
            break;
        case 3:
            add(out.listing, fmt(std::string(head) + ")", m(e.A()), m(e.B())));
            // C to F are the edges of the hole: D and F along the horizontal axis, C and E along
            // the slope.
            add(out.listing, fmt("(2X,'C=',F8.2,' D=',F8.2,' E=',F8.2,' F=',F8.2)", m(e.C()),
                                 m(e.D()), m(e.E()), m(e.F())));
            break;
        case 4:
            add(out.listing, fmt(std::string(head) + ",' C=',F8.2,' D=',F8.2,' E=',F8.2)", m(e.A()),
                                 m(e.B()), m(e.C()), m(e.D()), m(e.E())));
            break;
        case 5:
            add(out.listing,
                fmt(std::string(head) + ",' C=',F8.2,' D=',F8.2,' E=',F8.2,' F=',F8.2)", m(e.A()),
                    m(e.B()), m(e.C()), m(e.D()), m(e.E()), m(e.F())));
            break;
        default:
            add(out.listing, fmt(std::string(head) + ")", m(e.A()), m(e.B())));
            break;
    }
}

void emittanceLines(const Element& e, Output& out) {
    if (!hasEmittanceLine(e.kind)) return;
    add(out.listing, fmt("(1X,A,F5.2)", "Emissivity -  exterior surface : ", e.emit1));
    add(out.listing, fmt("(1X,A,F5.2)", "Emissivity -  interior surface : ", e.emit2));
}

// Stores the corners of surface S (1-based, the last one of the table) from
// the local points, in order. A coordinate that 1.DAT cannot hold stops the run.
void placeCorners(State& st, int s, const Frame& f, const std::vector<Point2>& local) {
    zc::Dat1Surface& surf = st.surfaces[static_cast<std::size_t>(s - 1)];
    surf.corners.clear();
    for (const Point2& p : local) {
        std::array<double, 3> c{};
        for (int k = 0; k < 3; ++k) {
            // The local x runs along the horizontal axis and y up the slope. With origin (10,0,0),
            // eh (1,0,0) and ev (0,0,1), the point (4,3) becomes (14,0,3).
            c[k] = f.origin[k] + p.x * f.eh[k] + p.y * f.ev[k];
            // Rounded as the corner field writes it.
            const double written = std::round(c[k] * 100.0) / 100.0;
            // By the limits in the message, 9999.994 is written as 9999.99 and passes, while
            // 9999.996 becomes 10000.00 and stops the run.
            if (written < zc::kDat1CoordMin || written > zc::kDat1CoordMax)
                throw CalcError(code::kLimit,
                                zc::messageText("(A,I4,A,F12.2,A)", "Surface number is : ", s,
                                                ", Coordinate (ft) is : ", c[k],
                                                ", Limits are -999.99 to 9999.99"));
        }
        surf.corners.push_back(c);
    }
}

// Lists the corners of surface S, gives it the front zone and adds its twin
// S + 1 with the corners in reverse order and the back zone.
void REVRSE(State& st, int wall, int s, int front, int back, Output& out) {
    // The corners must be placed before this call, since they are counted, listed and copied here.
    // S must still be the last surface, or the twin would not land on S + 1.
    zc::Dat1Surface& surf = st.surfaces[static_cast<std::size_t>(s - 1)];
    const int n = static_cast<int>(surf.corners.size());
    add(out.listing,
        fmt("(/,1X,'WALL',I3,'  HAS',I3,'  CORNERS. ',1X,'ITS COORDINATES IN THE REF. "
            "',/,1X,'FRAME "
            "SHOULD BE GIVEN',1X,'IN A COUNTER-CLOCKWISE SEQUENCE AS SEEN FROM VOLUME',I2)",
            wall, n, front));
    for (int j = 0; j < n; ++j) {
        const auto& c = surf.corners[static_cast<std::size_t>(j)];
        add(out.listing, fmt("(1X,'CORNER',I3,' X=',F8.2,'  Y=',F8.2,'  Z=',F8.2)", j + 1, m(c[0]),
                             m(c[1]), m(c[2])));
    }
    surf.zone = front;
    zc::Dat1Surface twin;
    twin.zone = back;
    twin.skyView = 0.0;
    // Corners 1, 2, 3, 4 become 4, 3, 2, 1, so a sequence that is counter-clockwise seen from the
    // front is also counter-clockwise seen from the back.
    twin.corners.assign(surf.corners.rbegin(), surf.corners.rend());
    // Growing the table may move its elements, so surf must not be used after this line.
    st.surfaces.push_back(twin);
}

// The size after the addition is the 1-based number of the new surface. Finish that surface before
// opening another, because its twin goes to the end of the table.
int newSurface(State& st) {
    st.surfaces.emplace_back();
    return static_cast<int>(st.surfaces.size());
}

void finishSurface(State& st, int wall, int s, const Frame& f, const std::vector<Point2>& local,
                   Output& out) {
    const Element& e = st.cur;
    placeCorners(st, s, f, local);
    // Only a front side in zone 0 gets a sky view factor; REVRSE gives the twin 0.
    st.surfaces[static_cast<std::size_t>(s - 1)].skyView =
        e.frontZone() == 0 ? skyViewFactor(e) : 0.0;
    REVRSE(st, wall, s, e.frontZone(), e.backZone(), out);
}

// Rectangle, triangle, four- and five-sided polygon.
void simpleShape(State& st, Output& out) {
    const Element& e = st.cur;
    const Frame f = elementFrame(e);
    std::vector<Point2> local;
    // Corners in local feet, starting at the element's origin. WLT repeats the lists of shapes 4
    // and 5 to get their area, so change both places together.
    switch (e.effectiveShape()) {
        case 2:
            local = {{0, 0}, {e.A(), 0}, {e.B(), e.C()}};
            break;
        case 4:
            local = {{0, 0}, {e.A(), 0}, {e.B(), e.C()}, {e.D(), e.E()}};
            break;
        case 5:
            // The letters do not follow the corner order: B ends the base, A and E give the next
            // corner, and C and D share the height F.
            local = {{0, 0}, {e.B(), 0}, {e.A(), e.E()}, {e.C(), e.F()}, {e.D(), e.F()}};
            break;
        default:
            local = {{0, 0}, {e.A(), 0}, {e.A(), e.B()}, {0, e.B()}};
            break;
    }
    const int w = ++st.wallCounter;
    const int s = newSurface(st);
    out.listing.push_back(std::string(70, '-'));
    wallHeader(e, w, out);
    dimensionLines(e, out);
    emittanceLines(e, out);
    // If a check in here throws, the header and dimensions are already listed, but the new surface
    // has no corners and no wall record is stored.
    DRDATA(st, w, out);
    finishSurface(st, w, s, f, local, out);
}

// The hole share of a rectangle with a hole, in per cent; stops the run when
// the hole is empty, covers the whole wall or does not lie inside it.
double holeShare(const Element& e) {
    // With A = 10, B = 8, D = 2, F = 5, C = 3 and E = 7 the hole is 3 by 4, so the share is 12 /
    // 80 or 15 per cent.
    const double p = (e.F() - e.D()) * (e.E() - e.C()) / (e.A() * e.B()) * 100.0;
    const double eps = 1e-9;
    // The order of the edges needs its own test, because with both pairs swapped the product above
    // would still be positive. The tolerance lets a hole touch the wall's edge despite rounding.
    const bool inside = e.D() >= -eps && e.F() > e.D() && e.F() <= e.A() + eps && e.C() >= -eps &&
                        e.E() > e.C() && e.E() <= e.B() + eps;
    // The negated comparisons also catch the not-a-number or infinite share that a zero A or B
    // produces.
    if (!(p > 0.0) || !(p < 100.0) || !inside)
        throw CalcError(code::kHole,
                        zc::messageText("(6(A,F6.2))", "A = ", e.A(), "F = ", e.F(), "D = ", e.D(),
                                        "B = ", e.B(), "E = ", e.E(), "C = ", e.C()));
    return p;
}

// Replaces the kind, key, absorptances, insulation flag, glass type and emittances in st.cur.
// Name, position, angles, zones, leakage and A to F stay, so the hole takes them over from its
// wall.
void readHole(State& st, Dat1Input& in) {
    Element& e = st.cur;
    zc::FixedRecord r = in.fixed("(5F5.2)", 25);
    try {
        e.kind = r.real();
        e.key = r.real();
        e.absFront = r.real();
        e.absBack = r.real();
        e.movIns = r.real();
    } catch (const zc::FormatError& err) {
        in.failOn(err);
    }
    // Checked first, because the kind decides which further lines are read.
    checkKind(st, e.kindCode(), "Kind of the hole is : ");
    // Without its own line the glass type becomes 0, so that the wall's value does not carry over
    // to the hole; the emittances below follow the same rule.
    e.glass = hasExtraTypeLine(e.kind) ? integerPart(in.listValue()) : 0;
    if (hasEmittanceLine(e.kind)) {
        in.listValues(e.emit1, e.emit2);
    } else {
        e.emit1 = e.emit2 = 0.0;
    }
}

// Rectangle with a hole: the wall with a slit into the hole, then the hole.
void rectangleWithHole(State& st, Dat1Input& in, Output& out) {
    const Frame f = elementFrame(st.cur);
    int wallOfHole = 0;
    for (int part = 1; part <= 2; ++part) {
        const Element& e = st.cur;
        // The outline runs counter-clockwise round the wall to (D,B), down the slit to (D,E),
        // clockwise round the hole to (D,C) and back up to (D,B). The opposite turn makes the
        // enclosed area that of the wall less the hole.
        const Point2 pts[10] = {{0, e.B()},     {0, 0},         {e.A(), 0},     {e.A(), e.B()},
                                {e.D(), e.B()}, {e.D(), e.E()}, {e.F(), e.E()}, {e.F(), e.C()},
                                {e.D(), e.C()}, {e.D(), e.B()}};
        const int w = ++st.wallCounter;
        const int s = newSurface(st);
        if (part == 1) out.listing.push_back(std::string(70, '-'));
        wallHeader(e, w, out);
        // The sizes are the same on both passes, so a bad hole already stops the run on the first,
        // before its dimensions are listed.
        const double p = holeShare(e);
        if (part == 1) {
            wallOfHole = w;
            dimensionLines(e, out);
        } else {
            add(out.listing, fmt("(/,1X,' THIS WALL IS THE WINDOW IN WALL',I3,' FOR',F8.2,'  "
                                 "PERCENT OF THE AREA')",
                                 wallOfHole, p));
        }
        DRDATA(st, w, out);
        emittanceLines(e, out);
        std::vector<Point2> local;
        // The hole's own corners are taken backwards from the outline, which makes them
        // counter-clockwise: (D,C), (F,C), (F,E), (D,E).
        if (part == 1)
            local.assign(pts, pts + 10);
        else
            local = {pts[8], pts[7], pts[6], pts[5]};
        finishSurface(st, w, s, f, local, out);
        // Must come last in the pass: e refers to st.cur, so from here on it describes the hole.
        if (part == 1) readHole(st, in);
    }
}

}  // namespace

// Shape 3 alone reads further input, and it leaves the hole's data in st.cur when it returns.
void decodeShape(State& st, Dat1Input& in, Output& out) {
    if (st.cur.effectiveShape() == 3)
        rectangleWithHole(st, in, out);
    else
        simpleShape(st, out);
}

// Reduces the shape to a width and height whose product is its area, with the tilt in radians. A
// wall with a hole keeps its full A x B; the hole is not deducted.
WallSize WLT(const Element& e, bool hole) {
    WallSize r;
    r.tilt = e.zenith / 180.0 * kPiFiveDigits;
    // The height of the element of width A whose area is that of CORNERS.
    const auto heightOf = [&](std::initializer_list<Point2> corners) {
        // A zero width gives height 0 instead of a division by zero.
        return e.A() == 0.0 ? 0.0 : polygonArea({corners.begin(), corners.size()}) / e.A();
    };
    switch (e.effectiveShape()) {
        case 2:
            r.width = e.A();
            // Base A and apex height C enclose A x C / 2, so half of C is the matching height.
            r.height = e.C() * 0.5;
            break;
        case 3:
            if (hole) {
                r.width = e.F() - e.D();
                r.height = e.E() - e.C();
            } else {
                r.width = e.A();
                r.height = e.B();
            }
            break;
        case 4:
            r.width = e.A();
            r.height = heightOf({{0, 0}, {e.A(), 0}, {e.B(), e.C()}, {e.D(), e.E()}});
            break;
        case 5:
            // The width is A although the base ends at B. For A = 8, B = 6, C = 5, D = 1, E = 4
            // and F = 7 the area is 44 and the height 5.5.
            r.width = e.A();
            r.height =
                heightOf({{0, 0}, {e.B(), 0}, {e.A(), e.E()}, {e.C(), e.F()}, {e.D(), e.F()}});
            break;
        default:
            r.width = e.A();
            r.height = e.B();
            break;
    }
    return r;
}

void DRDATA(State& st, int wall, Output& out) {
    const Element& e = st.cur;
    const int kind = e.kindCode();
    const int mi = integerPart(e.movIns);
    if (mi != 0 && mi != 1)
        throw CalcError(
            code::kMovIns,
            zc::messageText("(2(A,I3))", "Sequence number of the building element is : ", wall,
                            ", Value is : ", mi));
    if (mi == 1) add(out.listing, fmt("(/,5X,'THIS WALL IS EQUIPED WITH MOVEABLE INSULATION')"));
    if (e.effectiveShape() == 3) {
        // Alternates between 0 and 1 on successive shape 3 calls; the call that leaves it at 1
        // takes the hole's size. Each such element must therefore make exactly two calls, or the
        // sizes of later ones are swapped.
        ++st.holeToggle;
        if (st.holeToggle == 2) st.holeToggle = 0;
    }
    const WallSize size = WLT(e, st.holeToggle != 0 && e.effectiveShape() == 3);

    zc::Dat2Wall w2;
    w2.kind = kind;
    w2.glassType = e.glass;
    w2.width = size.width;
    w2.height = size.height;
    w2.tilt = size.tilt;
    zc::Dat3Wall w3;
    w3.kind = kind;
    w3.glassType = e.glass;
    w3.width = size.width;
    w3.height = size.height;
    w3.tilt = size.tilt;
    w3.leakage = e.leakage;
    w3.origin[0] = e.x;
    w3.origin[1] = e.y;
    w3.origin[2] = e.z;
    w3.shape = e.shape;
    w3.c = e.C();

    // A screen keeps the default key, insulation flag and optics, but still gets a record in both
    // files, so the records stay in wall order.
    if (kind == 0) {
        add(out.listing, fmt("(1X,' SCREEN',I3,' WILL ONLY BE USED FOR SHADING')", wall));
    } else {
        w3.key = integerPart(e.key);
        // 3.DAT holds the key in five columns.
        if (w3.key < -9999 || w3.key > 99999)
            throw CalcError(
                code::kLimit,
                zc::messageText("(A,I3,A,I5,A)",
                                "Sequence number of the building element is : ", st.sequence,
                                ", Construction key is : ", w3.key, ", Limits are -9999 to 99999"));
        w3.movIns = mi;
        w2.movIns = mi;
        if (kind == 1) {
            add(out.listing,
                fmt("(/,1X,'WALL',I3,' IS OPAQUE OF TYPE',I3)", wall, integerPart(e.key)));
            // 2.DAT holds the emittances and absorptances of an opaque wall
            // in ten columns with three decimals.
            const std::pair<const char*, double> optics[] = {{", Emittance is : ", e.emit1},
                                                             {", Absorptance is : ", e.absFront},
                                                             {", Emittance is : ", e.emit2},
                                                             {", Absorptance is : ", e.absBack}};
            for (const auto& [what, v] : optics) {
                // Rounded as the field writes it.
                const double written = std::round(v * 1000.0) / 1000.0;
                // Written as a negated range test so that a value that is not a number also stops
                // the run.
                if (!(written >= zc::kDat2OpticsMin && written <= zc::kDat2OpticsMax))
                    throw CalcError(
                        code::kLimit,
                        zc::messageText("(A,I3,A)", "Sequence number of the building element is : ",
                                        st.sequence, what) +
                            zc::numberText(v) +
                            (written < zc::kDat2OpticsMin ? ", Min is : -99999.999"
                                                          : ", Max is : 999999.999"));
            }
            w2.emit1 = e.emit1;
            w2.absFront = e.absFront;
            w2.emit2 = e.emit2;
            w2.absBack = e.absBack;
        } else {
            // Any kind other than 0 and 1 is handled as glass; its absorptances keep the record's
            // defaults.
            w2.key = e.key;
            w2.emit1 = e.emit1;
            w2.emit2 = e.emit2;
            add(out.listing, fmt("(/,1X,' WALL',I3,' IS OF GLASS TYPE',I2)", wall, e.glass));
        }
    }
    // Stored only after the checks have passed, so a wall that throws adds to neither file.
    out.dat2.walls.push_back(w2);
    out.dat3.walls.push_back(w3);
}

}  // namespace znod
