/*
 * Turns the surface data file into the list of faces that the shading model works on.
 * READ_SURFDATA reads the records in sequence into an ElementInput and hands each element, then
 * its hole if it has one, to SPEC_SURFDATA. That settles the optical values by kind, places the
 * polygon in building axes and appends a front and a back face. Faces thus stay in pairs, odd
 * number first, and both the hole handling and GET_SHDIR rely on it. GET_SHDIR later gives the
 * direct-beam values of a screen or opaque face.
 */
#include "calc/common/shade/surfdata.h"

#include <cmath>
#include <limits>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/numeric.h"
#include "calc/common/window/winlib.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zc::shade {

namespace {

// The integer part of a real read (truncation toward zero), kept within the
// 32-bit range so that no input makes the conversion undefined.
int integerPart(double v) {
    // Only NaN differs from itself, so it becomes 0 here; it would pass both range tests below and
    // reach the cast. Ordinary values lose their fraction: 3.9 gives 3 and -3.9 gives -3.
    if (!(v == v)) return 0;
    if (v > 2.0e9) return 2000000000;
    if (v < -2.0e9) return -2000000000;
    return static_cast<int>(std::trunc(v));
}

// The extra type record follows kinds 6 and 2 to 4, the emittance record
// every kind but 0 and 6 (compared as the reals read).
bool hasTypeRecord(double kind) {
    // Tested on the real, not on its integer part: 4.5 has no type record although its stored kind
    // becomes 4. SPEC_SURFDATA then sees window type 0 and takes the element as opaque.
    return kind == 6.0 || (kind >= 2.0 && kind <= 4.0);
}
bool hasEmittanceRecord(double kind) {
    return kind != 0.0 && kind != 6.0;
}

// Sends the report lines first, because the throw ends the work; without a report callback only
// the exception carries the text.
[[noreturn]] void stop(const SurfaceSources& src, const std::vector<std::string>& lines,
                       const std::string& text) {
    if (src.report)
        for (const auto& l : lines) src.report(l);
    throw FatalError(text);
}

// A fraction of the element record: 0 to 1.
void checkFraction(const std::string& what, double v) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(v >= 0.0 && v <= 1.0))
        throw FatalError(what + " " + std::to_string(v) + " is not a fraction from 0 to 1");
}

}  // namespace

std::vector<std::string> errorReport(const std::string& title, const std::string& message) {
    return {"", " Case: " + textField(title, 10), "", " " + message, ""};
}

std::vector<std::string> errorReport(const std::string& title, const std::string& message,
                                     long long num) {
    return errorReport(title, message + " " + std::to_string(num));
}

// Corners in the element's own plane, starting at its reference corner (0, 0). Local y runs
// horizontally and local x down the slope, so heights up the slope are negative x. A rectangle
// with d[0] = 4 and d[1] = 2.5 has the corners (0,0), (0,4), (-2.5,4), (-2.5,0), counter-clockwise
// seen from the first face. Shape 3 takes the rectangle too; its remaining dimensions describe the
// hole.
std::vector<Point2> planePolygon(const ElementInput& e) {
    const double* d = e.d;
    switch (e.shape) {
        case 2:
            return {{0, 0}, {0, d[0]}, {-d[2], d[1]}};
        case 4:
            return {{0, 0}, {0, d[0]}, {-d[2], d[1]}, {-d[4], d[3]}};
        case 5:
            return {{0, 0}, {0, d[1]}, {-d[4], d[0]}, {-d[5], d[2]}, {-d[5], d[3]}};
        default:
            return {{0, 0}, {0, d[0]}, {-d[1], d[0]}, {-d[1], 0}};
    }
}

// Uses the same plane axes as planePolygon: d[2] and d[4] are the hole's limits up the slope, d[3]
// and d[5] those across. With d[4] > d[2] and d[5] > d[3] the corners run in the same sense as the
// element's.
std::vector<Point2> holePolygon(const ElementInput& e) {
    const double* d = e.d;
    return {{-d[2], d[3]}, {-d[2], d[5]}, {-d[4], d[5]}, {-d[4], d[3]}};
}

void SPEC_SURFDATA(SurfaceData& data, const ElementInput& e, bool hole, const SurfaceSources& src) {
    // Room for both faces is checked before anything is stored, so a pair is never half added.
    // Filling the list exactly to kMaxFaces is allowed.
    if (static_cast<int>(data.faces.size()) + 2 > kMaxFaces) {
        const std::string msg = "b_dim (xqvshade) exceeded";
        if (src.report)
            for (const auto& l : errorReport(data.title, msg)) src.report(l);
        const std::string text =
            msg + ": more than " + std::to_string(kMaxFaces) + " element faces";
        if (src.limitCode != 0) throw CalcError(src.limitCode, text);
        throw FatalError(text);
    }
    const std::string ename = platform::trimTrailingBlanks(e.name);
    const std::string where = "element " + ename + (hole ? " (its hole)" : "");
    Face f1, f2;
    f1.kind = f2.kind = e.kind;
    f1.zone = e.front;
    f2.zone = e.back;

    // Optical values.
    const double p = e.p, q = e.q;
    // The order of these branches matters: a kind of 2 or more with window type 0 must be caught
    // here, before the glazing branch asks the window library for it.
    if (e.kind == 1 || (e.kind >= 2 && e.windowType == 0)) {
        // Opaque; glazed kinds without a window type are taken as opaque too.
        checkFraction(where + ": absorptance of the first face", p);
        checkFraction(where + ": absorptance of the second face", q);
        checkFraction(where + ": emittance of the first face", e.emis1);
        checkFraction(where + ": emittance of the second face", e.emis2);
        // What is not absorbed is reflected, in equal measure for beam and diffuse light: an
        // absorptance of 0.3 gives 0.7. The two sides may differ, p being the first face's and q
        // the second's.
        f1.rdir = f1.rdif = 1.0 - p;
        f2.rdir = f2.rdif = 1.0 - q;
        f1.emis = e.emis1;
        f2.emis = e.emis2;
        f1.device = f2.device = e.kind == 1 ? e.key : 0;
    } else if (e.kind >= 2) {
        if (!src.winlib)
            throw FatalError(where + ": window type " + std::to_string(e.windowType) +
                             " without a window library");
        const window::DiffuseValues w = window::XQVWDW_DIFFTYPE(*src.winlib, e.windowType);
        f1.tdif = f2.tdif = w.trans;
        f1.rdif = w.reflFront;
        f2.rdif = w.reflBack;
        f1.emis = w.emitOut;
        f2.emis = w.emitIn;
        // The beam through glazing stays a beam; its reflection is taken as
        // the diffuse one of the side.
        f1.tdd = f2.tdd = w.trans;
        f1.rdir = f1.rdif;
        f2.rdir = f2.rdif;
        // A screen described by the record itself. All it lets through leaves scattered, so q goes
        // to tds and not to tdd; p = 0.3 and q = 0.2 leave a reflectance of 0.5 on both sides.
        f1.device = f2.device = e.windowType;
    } else if (e.key <= 0) {
        checkFraction(where + ": absorptance", p);
        checkFraction(where + ": transmittance", q);
        if (p + q > 1.0)
            throw FatalError(where + ": absorptance and transmittance add up to more than 1");
        f1.tds = f2.tds = q;
        f1.tdif = f2.tdif = q;
        f1.rdir = f1.rdif = f2.rdir = f2.rdif = 1.0 - p - q;
        // Kind 0 has no emittance record, so a fixed value stands in for it.
        f1.emis = f2.emis = 0.9;
        f1.device = f2.device = device::kNone;
    } else {
        if (!src.shadingProduct || !src.devices) {
            stop(src, errorReport(data.title, "Can't find kivaret.lib"),
                 "Can't find kivaret.lib: " + where + " names shading device " +
                     std::to_string(e.key) + " and the case is not in shading-product mode");
        }
        // Declared outside the try so that a library that can't be read and a device number that
        // is not in it end in different reports.
        std::optional<Device> dev;
        try {
            dev = src.devices->find(e.key);
        } catch (const FatalError& err) {
            stop(src, errorReport(data.title, "Can't find kivaret.lib"), err.what());
        }
        if (!dev)
            stop(src, errorReport(data.title, "Can't find shading type", e.key),
                 "Can't find shading type " + std::to_string(e.key) + " in " +
                     src.devices->file().string() + " (" + where + ")");
        if (dev->kind == 1) {
            f1.emis = f2.emis = dev->a / 100.0;
            f1.rdir = f1.rdif = f2.rdir = f2.rdif = dev->b / 100.0;
            f1.tds = f2.tds = f1.tdif = f2.tdif = dev->c / 100.0;
            f1.device = f2.device = device::kLibraryKind1;
        } else if (dev->isBlind()) {
            // The limit code has to be in the blind table before SET_VBDATA is called. The
            // device's lengths are divided by 1000 and its percentages by 100 on the way in.
            data.blinds.limitCode = src.limitCode;
            const int ivb = SET_VBDATA(data.blinds, dev->name, dev->c / 1000.0, dev->d / 1000.0,
                                       dev->e, dev->b / 100.0, dev->a / 100.0);
            const BlindDiffuse bd = GET_VBDIFF(data.blinds, ivb);
            // Only diffuse values are fixed here; the direct ones depend on the sun's position, so
            // GET_SHDIR asks for them through the blind's index kept in the device field.
            f1.tdif = f2.tdif = bd.trans;
            f1.rdif = f2.rdif = bd.refl;
            f1.emis = f2.emis = bd.emis;
            f1.device = f2.device = ivb;
        } else {
            // The open part passes the beam unchanged, and the material's percentages apply to the
            // rest. Openness 10, transmittance 30 and reflectance 50 give tdd 0.10, tds 0.27 and
            // reflectance 0.45; diffuse light gets both ways through, 0.37.
            const double o = dev->openness / 100.0;
            f1.tdd = f2.tdd = o;
            f1.tds = f2.tds = (1.0 - o) * dev->c / 100.0;
            f1.rdir = f1.rdif = f2.rdir = f2.rdif = (1.0 - o) * dev->b / 100.0;
            f1.tdif = f2.tdif = (1.0 - o) * dev->c / 100.0 + o;
            f1.emis = f2.emis = dev->a / 100.0;
            f1.device = f2.device = device::kLibraryOther;
        }
    }
    for (Face* f : {&f1, &f2}) {
        // Absorptance is the remainder, so transmittances and reflectance must be final before
        // this loop. The openness example leaves 1 - 0.10 - 0.27 - 0.45 = 0.18, and the same for
        // diffuse light.
        f->adir = 1.0 - f->tdd - f->tds - f->rdir;
        f->adif = 1.0 - f->tdif - f->rdif;
    }

    // Names with the entry's number in columns 14 to 16.
    const int n1 = static_cast<int>(data.faces.size()) + 1;
    // A 10-character name with the longest suffix fills columns 1 to 13 exactly, so the number
    // never overwrites it. The field must be padded to its full width first, or the replacement
    // would have no columns to land on.
    auto name = [&](const char* suffix, int number) {
        std::string s = textField(ename + suffix, 16);
        const std::string num = fmt("(I3)", number).front();
        s.replace(13, 3, num);
        return s;
    };
    f1.name = name(hole ? " fh" : " f", n1);
    f2.name = name(hole ? " bh" : " b", n1 + 1);

    // Plane polygon, area and corners.
    std::vector<Point2> poly = hole ? holePolygon(e) : planePolygon(e);
    // Checked before the area and corners are taken, so a degenerate polygon never becomes a face.
    if (XQV_POLCHK2(poly) > 0)
        stop(src, errorReport(data.title, "Too close corners in " + f1.name),
             "Too close corners in " + f1.name + " (" + where + ")");
    const double area = geom::polygonArea(poly);
    f1.area = f2.area = area;
    if (hole) {
        if (data.faces.size() < 2) throw FatalError(where + ": a hole without its element");
        // A hole belongs to the two faces stored last, hence it must directly follow its element.
        // Its area is taken off both, leaving them their net area while their corners still
        // outline the whole rectangle. With two faces stored, n1 is 3 and the links are 1 and 2,
        // front to front and back to back.
        Face& w1 = data.faces[data.faces.size() - 2];
        Face& w2 = data.faces[data.faces.size() - 1];
        w1.area -= area;
        w2.area -= area;
        f1.holeLink = n1 - 2;
        f2.holeLink = n1 - 1;
    }
    const double b = RADIANER(e.tilt), g = RADIANER(e.azimuth);
    const double cb = std::cos(b), sb = std::sin(b), cg = std::cos(g), sg = std::sin(g);
    double zmin = std::numeric_limits<double>::max(), zmax = -std::numeric_limits<double>::max();
    for (const auto& c : poly) {
        // Turns the plane point by tilt and azimuth, then shifts it to the reference corner. For
        // an upright element with azimuth 0, the point (-2.5, 4) lands at (x0, y0 + 4, z0 + 2.5).
        const Vec3 v{e.x0 + c.x * cb * cg - c.y * sg, e.y0 + c.x * cb * sg + c.y * cg,
                     e.z0 - c.x * sb};
        f1.corners.push_back(v);
        zmin = std::min(zmin, v.z);
        zmax = std::max(zmax, v.z);
    }
    // The reversed order keeps the corners counter-clockwise when seen from the back face's own
    // side.
    f2.corners.assign(f1.corners.rbegin(), f1.corners.rend());
    f1.zmin = f2.zmin = zmin;
    f1.zmax = f2.zmax = zmax;
    // N is the outward normal of the first face, U the horizontal axis (local y) and W the
    // direction up the slope (minus local x). U x W gives N here; the second face has all three
    // negated, so there the same product points against its normal.
    f1.N = {sb * cg, sb * sg, cb};
    f1.U = {-sg, cg, 0};
    f1.W = {-cb * cg, -cb * sg, sb};
    f2.N = -1.0 * f1.N;
    f2.U = -1.0 * f1.U;
    f2.W = -1.0 * f1.W;
    // A face towards a numbered zone is marked but still stored, since dropping it would break the
    // pairing and shift every later face number.
    f1.excluded = f1.zone != 0;
    f2.excluded = f2.zone != 0;
    // Front before back: the face numbers in the names, the hole links and GET_SHDIR's pair
    // arithmetic all assume this order.
    data.faces.push_back(std::move(f1));
    data.faces.push_back(std::move(f2));
}

namespace {

// DAT1.DAT with the context of every read for messages.
class Dat1Reader {
  public:
    // Keeps a reference to the record reader, which must therefore outlive this object. Set the
    // context before each read, as it names the place in any error that follows.
    Dat1Reader(RecordReader& in, std::string file) : in_(in), file_(std::move(file)) {}
    void context(std::string what) { what_ = std::move(what); }
    std::string record() {
        if (in_.atEnd()) fail("the file ends here");
        return in_.nextRecord();
    }
    FixedRecord fixed(std::string_view format) {
        // Read in a statement of its own, so that the line number passed on is already that of
        // this record.
        std::string rec = record();
        return FixedRecord(std::move(rec), format, in_.lineNumber());
    }
    void list(double* v, int n) {
        if (in_.atEnd()) fail("the file ends here");
        try {
            auto r = in_.list();
            for (int i = 0; i < n; ++i) r >> v[i];
            // A list that ended early is an error; otherwise the caller would go on with its
            // preset zeros.
            if (r.ended()) fail("fewer values than " + std::to_string(n));
        } catch (const FormatError& e) {
            fail(e.what());
        }
    }
    // Runs a read of fixed fields, turning a bad field into the file's error.
    template <typename F>
    void guarded(F&& f) {
        try {
            f();
        } catch (const FormatError& e) {
            fail(e.what());
        }
    }
    [[noreturn]] void fail(std::string detail) const {
        // The reader's own "Record N, " is said by the line already.
        if (detail.rfind("Record ", 0) == 0) {
            const std::size_t comma = detail.find(", ");
            if (comma != std::string::npos) detail.erase(0, comma + 2);
        }
        throw FatalError("Read error in " + file_ + " line " + std::to_string(in_.lineNumber()) +
                         ", " + what_ + ": " + detail);
    }

  private:
    RecordReader& in_;
    std::string file_;
    std::string what_;
};

// The kind (as read), key, p and q of record B or of a hole record.
double readKindKey(FixedRecord& rec, ElementInput& e) {
    // The fields come off the record in order, so these reads can't be rearranged. The kind is
    // returned unrounded because the tests for extra records need the real value.
    const double kind = rec.real();
    e.key = integerPart(rec.real());
    e.p = rec.real();
    e.q = rec.real();
    e.kind = integerPart(kind);
    return kind;
}

// The extra records that follow an element's or a hole's record.
void readExtras(Dat1Reader& r, double kind, ElementInput& e) {
    // Cleared first because a hole starts as a copy of its element: a hole of kind 5, which has no
    // type record, would otherwise inherit the window type and be treated as glazing.
    e.windowType = 0;
    e.emis1 = e.emis2 = 0;
    // The type record precedes the emittance record. Kind 3 reads both, kind 1 only the
    // emittances, kind 6 only the type and kind 0 neither; a wrong choice would shift every record
    // after it.
    if (hasTypeRecord(kind)) {
        double t = 0;
        r.list(&t, 1);
        e.windowType = integerPart(t);
    }
    if (hasEmittanceRecord(kind)) {
        double v[2] = {0, 0};
        r.list(v, 2);
        e.emis1 = v[0];
        e.emis2 = v[1];
    }
}

}  // namespace

SurfaceData READ_SURFDATA(const std::filesystem::path& dat1, const SurfaceSources& src) {
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(dat1);
    } catch (const std::exception& e) {
        throw FatalError(std::string("Can't read the surface data: ") + e.what());
    }
    const std::string file = dat1.string();
    RecordReader in(std::move(lines), file);
    Dat1Reader r(in, file);
    SurfaceData data;
    r.context("the case title");
    data.title = textField(r.record(), 10);
    r.context("the counts of zones and elements");
    int nz = 0, nel = 0;
    {
        FixedRecord rec = r.fixed("(2F7.2)");
        r.guarded([&] {
            nz = integerPart(rec.real());
            nel = integerPart(rec.real());
        });
    }
    if (nz < 0 || nel < 0) r.fail("negative count");
    r.context("the zone records");
    // One record per zone and one per pair of zones are passed over: 4 zones give 4 + 6 = 10. The
    // product is formed in 64 bits because it outgrows an int for large counts.
    const long long skip = nz + static_cast<long long>(nz) * (nz - 1) / 2;
    for (long long i = 0; i < skip; ++i) r.record();
    for (int k = 1; k <= nel; ++k) {
        ElementInput e;
        double kind = 0;
        r.context("element " + std::to_string(k) + ", record A");
        {
            FixedRecord a = r.fixed("(A10,6F10.2,2F5.2)");
            r.guarded([&] {
                e.name = a.text();
                e.shape = integerPart(a.real());
                e.tilt = a.real();
                e.azimuth = a.real();
                e.x0 = a.real();
                e.y0 = a.real();
                e.z0 = a.real();
                e.front = integerPart(a.real());
                e.back = integerPart(a.real());
            });
        }
        // An unknown shape becomes a plain rectangle.
        if (e.shape < 1 || e.shape > 5) e.shape = 1;
        const std::string label =
            "element " + std::to_string(k) + " (" + platform::trimTrailingBlanks(e.name) + ")";
        r.context(label + ", record B");
        {
            FixedRecord b = r.fixed("(6F7.2,5F5.2)");
            r.guarded([&] {
                for (double& d : e.d) d = b.real();
                kind = readKindKey(b, e);
            });
        }
        r.context(label + ", extra record");
        readExtras(r, kind, e);
        // The element has to be stored before its hole is handled, because the hole looks for its
        // parent at the end of the face list.
        SPEC_SURFDATA(data, e, false, src);
        if (e.shape == 3) {
            // The hole takes over name, position, dimensions and zones; only its kind, key,
            // optical values and extra records are read anew.
            ElementInput h = e;
            double hkind = 0;
            r.context(label + ", hole record");
            {
                FixedRecord rec = r.fixed("(5F5.2)");
                r.guarded([&] { hkind = readKindKey(rec, h); });
            }
            r.context(label + ", extra record of the hole");
            readExtras(r, hkind, h);
            SPEC_SURFDATA(data, h, true, src);
        }
    }
    return data;
}

DirectOptics GET_SHDIR(const SurfaceData& data, int i, Vec3 s) {
    if (i < 1 || i > static_cast<int>(data.faces.size()))
        throw FatalError("get_shdir: face " + std::to_string(i) + " is not in the surface data");
    const Face& f = data.faces[i - 1];
    if (f.kind >= 2) throw FatalError("get_shdir can't be used for windows");
    // On a kind 0 face a positive device is a blind index, so the markers for other screens must
    // not be positive.
    if (f.kind == 0 && f.device > 0) {
        // Rounds down to the first face of the pair: faces 3 and 4 both give index 2. The angles
        // are thus measured in the first face's axes whichever side is asked for, and a direction
        // from behind shows as a negative product with N.
        const Face& first = data.faces[(i - 1) / 2 * 2];
        return GET_VBDIR(data.blinds, f.device, geom::dot(first.N, s), geom::dot(first.W, s));
    }
    return {f.tdd, f.tds, f.rdir, f.adir};
}

}  // namespace zc::shade
