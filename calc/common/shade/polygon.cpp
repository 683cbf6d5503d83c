#include "calc/common/shade/polygon.h"

#include <algorithm>
#include <cmath>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"

namespace zc::shade {

namespace {

constexpr double kOutside = 1e-6;   // distance beyond an edge that puts a corner outside
constexpr double kOverlap = 0.001;  // least overlap of two boxes

// The parts of the polygon P on either side of a line: WITHIN the corners
// within kOutside of its inner side, BEYOND (unless null) the others; the
// crossings of the line belong to both parts, so together they cover P. D
// holds the distances of P's corners from the line.
void clipHalves(const std::vector<Point2>& p, const std::vector<double>& d,
                std::vector<Point2>& within, std::vector<Point2>* beyond) {
    within.clear();
    if (beyond) beyond->clear();
    const std::size_t m = p.size();
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t j = i + 1 == m ? 0 : i + 1;
        const Point2 s = p[i], t = p[j];
        const double ds = d[i], dt = d[j];
        const bool sIn = ds <= kOutside, tIn = dt <= kOutside;
        if (sIn)
            within.push_back(s);
        else if (beyond)
            beyond->push_back(s);
        if (sIn != tIn) {
            const double u = ds / (ds - dt);
            const Point2 x{s.x + u * (t.x - s.x), s.y + u * (t.y - s.y)};
            within.push_back(x);
            if (beyond) beyond->push_back(x);
        }
    }
}

// The edge lines of a polygon, each made when it is first asked for (a
// test that stops at its first edge needs no more) and kept for the next
// points tested against it.
class EdgeLines {
  public:
    void of(const Polygon2& c) {
        c_ = &c;
        lines_.clear();
    }
    std::size_t size() const { return c_->pts.size(); }
    const EdgeLine& operator[](std::size_t e) {
        const std::size_t n = c_->pts.size();
        while (lines_.size() <= e) {
            const std::size_t k = lines_.size();
            lines_.emplace_back(c_->pts[k], c_->pts[k + 1 == n ? 0 : k + 1]);
        }
        return lines_[e];
    }

  private:
    const Polygon2* c_ = nullptr;
    std::vector<EdgeLine> lines_;
};

// Edge lines made before, as EdgeLines gives them.
class GivenLines {
  public:
    GivenLines(const EdgeLine* lines, std::size_t n) : lines_(lines), n_(n) {}
    std::size_t size() const { return n_; }
    const EdgeLine& operator[](std::size_t e) const { return lines_[e]; }

  private:
    const EdgeLine* lines_;
    std::size_t n_;
};

// Whether one of the N points PTS lies more than kOutside beyond an edge of
// the polygon whose edge lines are LINES.
template <typename Lines>
bool anyCornerOutside(const Point2* pts, std::size_t n, Lines& lines) {
    for (std::size_t e = 0; e < lines.size(); ++e) {
        const EdgeLine& line = lines[e];
        for (std::size_t i = 0; i < n; ++i)
            if (line.dist(pts[i]) > kOutside) return true;
    }
    return false;
}

// The corners of P that lie within the polygon C (counter-clockwise, taken
// as convex), clipped edge by edge, into OUT; LINES are C's.
template <typename Lines>
void clipConvex(const std::vector<Point2>& p, Lines& lines, std::vector<Point2>& out) {
    thread_local std::vector<Point2> in;
    thread_local std::vector<double> d;
    out = p;
    for (std::size_t e = 0; e < lines.size() && !out.empty(); ++e) {
        const EdgeLine& line = lines[e];
        d.resize(out.size());
        bool anyOut = false;
        for (std::size_t i = 0; i < out.size(); ++i) {
            d[i] = line.dist(out[i]);
            anyOut = anyOut || d[i] > kOutside;
        }
        if (!anyOut) continue;  // the clip would give the corners as they are
        in.swap(out);
        clipHalves(in, d, out, nullptr);
    }
}

void writePolygon(const ShadeDiagnostics& diag, int number, const Polygon2& p) {
    diag.report(" Pol:" + std::to_string(number));
    for (std::size_t i = 0; i < p.pts.size(); ++i)
        diag.report(
            fmt("(I5,2F14.6,I12)", static_cast<int>(i + 1), p.pts[i].x, p.pts[i].y, 0).front());
    diag.report(fmt("(A,2F14.6)", " pxmax, pxmin:", p.xmax, p.xmin).front());
    diag.report(fmt("(A,2F14.6)", " pymax, pymin:", p.ymax, p.ymin).front());
    diag.report(fmt("(A,F13.6)", " area:", XQV_POLAREA(p)).front());
}

}  // namespace

EdgeLine::EdgeLine(Point2 from, Point2 to)
    : a(from), dx(to.x - from.x), dy(to.y - from.y), len(std::hypot(dx, dy)) {}

void Polygon2::bound() {
    xmin = ymin = 3.4028235e38;
    xmax = ymax = -3.4028235e38;
    for (const Point2& q : pts) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
        ymin = std::min(ymin, q.y);
        ymax = std::max(ymax, q.y);
    }
}

void ShadeDiagnostics::error(const std::string& message, const Polygon2* p1,
                             const Polygon2* p2) const {
    if (!report) return;
    report(" Case:" + textField(title, 10));
    report(" " + message);
    if (p1) writePolygon(*this, 1, *p1);
    if (p2) writePolygon(*this, 2, *p2);
}

void ShadeDiagnostics::limit(const std::string& message, const std::string& detail) const {
    error(message);
    const std::string text = message + ": " + detail;
    if (limitCode != 0) throw CalcError(limitCode, text);
    throw FatalError(text);
}

void PolygonBudget::take(const Polygon2& p) {
    if (polygons_ + 1 > kMaxPolygons)
        diag_.limit("p_dim (xqvshade) exceeded",
                    "more than " + std::to_string(kMaxPolygons) + " polygons");
    const int n = static_cast<int>(p.pts.size());
    if (corners_ + n > kMaxPolygonCorners)
        diag_.limit("pv_dim (xqvshade) exceeded",
                    "more than " + std::to_string(kMaxPolygonCorners) + " polygon corners");
    ++polygons_;
    corners_ += n;
}

double XQV_POLAREA(const Polygon2& p) {
    return geom::polygonArea(p.pts);
}

double XQV_PL_DIST(Point2 p, Point2 a, Point2 b) {
    return EdgeLine(a, b).dist(p);
}

int XQV_POLCHK2(std::vector<Point2>& p) {
    int removed = 0;
    if (p.size() < 3) return 0;
    Point2 prev = p.back();
    std::size_t i = 0;
    while (i < p.size() && p.size() >= 3) {
        const double dx = p[i].x - prev.x, dy = p[i].y - prev.y;
        if (dx * dx + dy * dy < 1e-6) {
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        } else {
            prev = p[i];
            ++i;
        }
    }
    return removed;
}

bool isConvex(const Polygon2& p) {
    const std::size_t n = p.pts.size();
    if (n < 3) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2 a = p.pts[i], b = p.pts[(i + 1) % n], c = p.pts[(i + 2) % n];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross < -1e-9) return false;
    }
    return true;
}

namespace {

template <typename Lines1, typename Lines2>
CutResult cut(const Polygon2& p1, Lines1& lines1, const Polygon2& p2, Lines2& lines2, Polygon2& out,
              const ShadeDiagnostics& diag) {
    if (std::min(p1.xmax, p2.xmax) - std::max(p1.xmin, p2.xmin) <= kOverlap ||
        std::min(p1.ymax, p2.ymax) - std::max(p1.ymin, p2.ymin) <= kOverlap)
        return {};
    if (!anyCornerOutside(p1.pts.data(), p1.pts.size(), lines2))
        return {Cut::First, XQV_POLAREA(p1)};
    if (!anyCornerOutside(p2.pts.data(), p2.pts.size(), lines1))
        return {Cut::Second, XQV_POLAREA(p2)};
    // Clip by the convex one of the two (P2 when both are).
    const bool byFirst = !isConvex(p2) && isConvex(p1);
    if (byFirst)
        clipConvex(p2.pts, lines1, out.pts);
    else
        clipConvex(p1.pts, lines2, out.pts);
    out.source = 0;
    XQV_POLCHK2(out.pts);
    if (out.pts.size() < 3) return {};
    const double a = XQV_POLAREA(out);
    if (a < -0.001) {
        diag.error("a < 0 in xqv_polcut", &p1, &p2);
        return {};
    }
    if (a <= 0.0) return {};
    out.bound();
    return {Cut::New, a};
}

}  // namespace

CutResult XQV_POLCUT(const Polygon2& p1, const Polygon2& p2, Polygon2& out,
                     const ShadeDiagnostics& diag) {
    thread_local EdgeLines lines1, lines2;
    lines1.of(p1);
    lines2.of(p2);
    return cut(p1, lines1, p2, lines2, out, diag);
}

CutResult XQV_POLCUT(const Polygon2& p1, const EdgeLine* lines1, const Polygon2& p2,
                     const EdgeLine* lines2, Polygon2& out, const ShadeDiagnostics& diag) {
    GivenLines l1(lines1, p1.pts.size()), l2(lines2, p2.pts.size());
    return cut(p1, l1, p2, l2, out, diag);
}

CutResult XQV_POLCUT(const Polygon2& p1, const Polygon2& p2, const EdgeLine* lines2, Polygon2& out,
                     const ShadeDiagnostics& diag) {
    thread_local EdgeLines lines1;
    lines1.of(p1);
    GivenLines l2(lines2, p2.pts.size());
    return cut(p1, lines1, p2, l2, out, diag);
}

void appendEdgeLines(const Polygon2& p, std::vector<EdgeLine>& lines) {
    const std::size_t n = p.pts.size();
    for (std::size_t e = 0; e < n; ++e) lines.emplace_back(p.pts[e], p.pts[e + 1 == n ? 0 : e + 1]);
}

namespace {

// Whether the triangle A B C (counter-clockwise) holds Q, its boundary
// included.
bool inTriangle(Point2 q, Point2 a, Point2 b, Point2 c) {
    auto side = [](Point2 o, Point2 p, Point2 r) {
        return (p.x - o.x) * (r.y - o.y) - (p.y - o.y) * (r.x - o.x);
    };
    return side(a, b, q) >= 0 && side(b, c, q) >= 0 && side(c, a, q) >= 0;
}

// A polygon that is not convex as convex parts that cover it: the
// triangles of its ears. A polygon whose ears cannot be found (one that
// crosses itself or turns clockwise) stays whole and is taken as convex, as
// XQV_POLCUT takes it.
std::vector<Polygon2> convexParts(const Polygon2& q) {
    std::vector<Point2> rest = q.pts;
    std::vector<Polygon2> parts;
    while (rest.size() > 3) {
        const std::size_t n = rest.size();
        bool cut = false;
        for (std::size_t i = 0; i < n && !cut; ++i) {
            const Point2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            if (turn <= 1e-12) continue;  // a reflex or straight corner is no ear
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (inTriangle(rest[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            Polygon2 ear;
            ear.pts = {a, b, c};
            ear.bound();
            parts.push_back(std::move(ear));
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) return {q};
    }
    Polygon2 last;
    last.pts = std::move(rest);
    last.bound();
    parts.push_back(std::move(last));
    return parts;
}

bool boxesOverlap(const Polygon2& a, const Polygon2& b, double by) {
    return std::min(a.xmax, b.xmax) - std::max(a.xmin, b.xmin) > by &&
           std::min(a.ymax, b.ymax) - std::max(a.ymin, b.ymin) > by;
}

// The visible part of a polygon: pieces that together cover what none of
// the occluders taken so far covers. The pieces' corners lie one after the
// other in one array, and every array is kept from call to call, so that
// cutting pieces allocates nothing once the arrays have grown.
class VisibleParts {
  public:
    void reset(const Polygon2& p) {
        pts_.assign(p.pts.begin(), p.pts.end());
        pieces_.assign(1, Piece{0, p.pts.size(), p.xmin, p.xmax, p.ymin, p.ymax});
    }

    bool empty() const { return pieces_.empty(); }

    // Takes away the convex polygon C: each piece that C overlaps gives way
    // to its parts beyond the edges of C, cut off edge by edge; what is left
    // after the last edge lies inside C.
    void remove(const Polygon2& c, const EdgeLine* lines) {
        nextPts_.clear();
        next_.clear();
        const std::size_t n = c.pts.size();
        for (const Piece& k : pieces_) {
            const Point2* kp = pts_.data() + k.start;
            if (!boxesOverlap(k, c)) {
                keep(k);
                continue;
            }
            // An edge with no corner beyond it leaves the rest as it was, so
            // a piece that no edge reaches past is wholly covered: no piece
            // is left of it.
            rest_.assign(kp, kp + k.count);
            bool split = false, untouched = false;
            for (std::size_t e = 0; e < n && rest_.size() >= 3; ++e) {
                const EdgeLine& line = lines[e];
                d_.resize(rest_.size());
                bool anyIn = false, anyOut = false;
                for (std::size_t i = 0; i < rest_.size(); ++i) {
                    d_[i] = line.dist(rest_[i]);
                    (d_[i] <= kOutside ? anyIn : anyOut) = true;
                }
                if (!anyOut) continue;  // this edge leaves the rest whole
                if (!anyIn) {
                    // The rest lies beyond this edge, so C does not reach it.
                    if (split)
                        add(rest_);
                    else
                        untouched = true;
                    break;
                }
                clipHalves(rest_, d_, within_, &beyond_);
                add(beyond_);
                rest_.swap(within_);
                split = true;
            }
            if (untouched) keep(k);
        }
        pts_.swap(nextPts_);
        pieces_.swap(next_);
    }

    double area() const {
        double a = 0;
        for (const Piece& k : pieces_) a += geom::polygonArea({pts_.data() + k.start, k.count});
        return a;
    }

  private:
    struct Piece {
        std::size_t start, count;
        double xmin, xmax, ymin, ymax;
    };

    static bool boxesOverlap(const Piece& a, const Polygon2& b) {
        return std::min(a.xmax, b.xmax) - std::max(a.xmin, b.xmin) > 0.0 &&
               std::min(a.ymax, b.ymax) - std::max(a.ymin, b.ymin) > 0.0;
    }

    // The piece K as it stands into the next pieces.
    void keep(const Piece& k) {
        Piece m = k;
        m.start = nextPts_.size();
        nextPts_.insert(nextPts_.end(), pts_.begin() + static_cast<std::ptrdiff_t>(k.start),
                        pts_.begin() + static_cast<std::ptrdiff_t>(k.start + k.count));
        next_.push_back(m);
    }

    // Adds the corners PTS as a new piece unless they enclose no area, less
    // the corners that repeat the one before them (an edge clipped at its
    // end gives its corner twice).
    void add(const std::vector<Point2>& pts) {
        if (pts.empty()) return;
        const std::size_t start = nextPts_.size();
        for (const Point2& q : pts) {
            const Point2& prev = nextPts_.size() == start ? pts.back() : nextPts_.back();
            if (std::fabs(q.x - prev.x) + std::fabs(q.y - prev.y) > 1e-12) nextPts_.push_back(q);
        }
        const std::size_t count = nextPts_.size() - start;
        const Point2* kp = nextPts_.data() + start;
        if (count < 3 || !(geom::polygonArea({kp, count}) > 0.0)) {
            nextPts_.resize(start);
            return;
        }
        Piece k{start, count, 3.4028235e38, -3.4028235e38, 3.4028235e38, -3.4028235e38};
        for (std::size_t i = 0; i < count; ++i) {
            k.xmin = std::min(k.xmin, kp[i].x);
            k.xmax = std::max(k.xmax, kp[i].x);
            k.ymin = std::min(k.ymin, kp[i].y);
            k.ymax = std::max(k.ymax, kp[i].y);
        }
        next_.push_back(k);
    }

    std::vector<Point2> pts_, nextPts_;
    std::vector<Piece> pieces_, next_;
    std::vector<Point2> rest_, beyond_, within_;
    std::vector<double> d_;
};

}  // namespace

void Occluders::set(const std::vector<const Polygon2*>& q,
                    const std::vector<const EdgeLine*>* given) {
    polys_ = q;
    firstPart_.clear();
    parts_.clear();
    ears_.clear();
    lines_.clear();
    auto addLines = [&](const Polygon2& c) { appendEdgeLines(c, lines_); };
    for (std::size_t i = 0; i < polys_.size(); ++i) {
        const Polygon2* c = polys_[i];
        firstPart_.push_back(parts_.size());
        if (isConvex(*c)) {
            parts_.push_back({-1, lines_.size()});
            const EdgeLine* made = given ? (*given)[i] : nullptr;
            if (made)
                lines_.insert(lines_.end(), made, made + c->pts.size());
            else
                addLines(*c);
            continue;
        }
        for (Polygon2& part : convexParts(*c)) {
            parts_.push_back({static_cast<int>(ears_.size()), lines_.size()});
            addLines(part);
            ears_.push_back(std::move(part));
        }
    }
    firstPart_.push_back(parts_.size());
}

double XQV_SUNHIT(const Polygon2& p, const Occluders& q, std::size_t first, std::size_t last) {
    thread_local VisibleParts visible;
    visible.reset(p);
    for (std::size_t i = first; i < last && !visible.empty(); ++i) {
        const Polygon2& c = *q.polys_[i];
        if (!boxesOverlap(p, c, kOverlap)) continue;
        for (std::size_t k = q.firstPart_[i]; k < q.firstPart_[i + 1] && !visible.empty(); ++k) {
            const Occluders::Part& part = q.parts_[k];
            const Polygon2& piece = part.ear < 0 ? c : q.ears_[static_cast<std::size_t>(part.ear)];
            visible.remove(piece, q.lines_.data() + part.line);
        }
    }
    return std::max(visible.area(), 0.0);
}

double XQV_SUNHIT(const Polygon2& p, const std::vector<const Polygon2*>& q, std::size_t first,
                  std::size_t last) {
    Occluders occ;
    occ.set(q);
    return XQV_SUNHIT(p, occ, first, last);
}

}  // namespace zc::shade
