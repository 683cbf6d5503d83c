// Plane polygons of the shading model: area, the intersection of two
// polygons, and the part of a polygon that a front-to-back ordered list of
// other polygons leaves visible. The list of polygons kept at one time has a
// fixed capacity; exceeding it is an error of the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "calc/common/geom/geom.h"

namespace zc::shade {

// Capacity of the polygon list: polygons, and their corners together.
inline constexpr int kMaxPolygons = 266;
inline constexpr int kMaxPolygonCorners = 8512;

using geom::Point2;

struct Polygon2 {
    std::vector<Point2> pts;
    // Bounding box; an empty box is inverted.
    double xmin = 3.4028235e38, xmax = -3.4028235e38;
    double ymin = 3.4028235e38, ymax = -3.4028235e38;
    int source = 0;  // projected polygons: the face (1-based) it came from

    void bound();
};

// Where the errors of the polygon engine go: the report lines (the listing),
// the case title that heads them, and the status code of a capacity limit.
struct ShadeDiagnostics {
    std::string title;  // 10 characters
    int limitCode = 0;  // 0: a capacity limit throws zc::FatalError
    std::function<void(const std::string&)> report;

    // XQV_SHADEERROR: the report of MESSAGE with the polygons given (either
    // may be null). The computation goes on.
    void error(const std::string& message, const Polygon2* p1 = nullptr,
               const Polygon2* p2 = nullptr) const;
    // A capacity limit: the report, then zc::CalcError with limitCode (or
    // zc::FatalError) carrying MESSAGE and DETAIL.
    [[noreturn]] void limit(const std::string& message, const std::string& detail) const;
};

// The polygons of the list held at one time; taking one beyond the capacity
// is reported as "p_dim (xqvshade) exceeded" or "pv_dim (xqvshade) exceeded".
class PolygonBudget {
  public:
    explicit PolygonBudget(const ShadeDiagnostics& diag) : diag_(diag) {}
    void take(const Polygon2& p);
    int polygons() const { return polygons_; }
    int corners() const { return corners_; }

  private:
    const ShadeDiagnostics& diag_;
    int polygons_ = 0;
    int corners_ = 0;
};

// XQV_POLAREA: signed area, positive for counter-clockwise corners.
double XQV_POLAREA(const Polygon2& p);

// XQV_PL_DIST: signed distance of P from the line through A and B,
// positive to the right of A -> B (outside a counter-clockwise polygon).
double XQV_PL_DIST(Point2 p, Point2 a, Point2 b);

// XQV_POLCHK2: removes the corners that lie within 0.001 of the corner kept
// before them (the last corner starts as the one before the first), until
// fewer than 3 remain. Returns the number removed.
int XQV_POLCHK2(std::vector<Point2>& p);

// Whether the polygon is convex (counter-clockwise, no reflex corner).
bool isConvex(const Polygon2& p);

// XQV_POLCUT: the intersection of P1 and P2.
enum class Cut {
    Empty,   // nothing in common
    First,   // P1 lies wholly inside P2: the intersection is P1
    Second,  // P2 lies wholly inside P1: the intersection is P2
    New,     // the intersection is OUT
};
struct CutResult {
    Cut kind = Cut::Empty;
    double area = 0;
};
// The polygon tested against is taken as convex: a corner more than 1e-6
// to the right of one of its edges lies outside. Boxes that overlap by no
// more than 0.001 on either axis give Empty.
CutResult XQV_POLCUT(const Polygon2& p1, const Polygon2& p2, Polygon2& out,
                     const ShadeDiagnostics& diag);

// XQV_SUNHIT: the area of P not covered by any of the polygons
// Q[FIRST..LAST), the same as Area(P) - sum over i of Visible(P intersect
// Q[i]; Q[i+1..LAST)). The visible part is kept as pieces, and each piece
// that a polygon overlaps gives way to its parts beyond that polygon's edges
// (a polygon that is not convex is taken as its ear triangles), so the work
// grows with the number of pieces, not with the subsets of overlapping
// polygons. The tolerances are XQV_POLCUT's: boxes that overlap by 0.001 or
// less do not meet, a corner within 1e-6 of an edge lies on its inner side,
// and corners within 0.001 of each other are one.
double XQV_SUNHIT(const Polygon2& p, const std::vector<const Polygon2*>& q, std::size_t first,
                  std::size_t last);

// The line through an edge from A to B, its length taken once for the
// distances of many points: dist(P) is the signed distance of P, positive
// to the right of A -> B (XQV_PL_DIST is one such distance).
struct EdgeLine {
    Point2 a;
    double dx, dy, len;
    EdgeLine(Point2 from, Point2 to);
    double dist(Point2 p) const {
        return len == 0.0 ? 0.0 : ((a.y - p.y) * dx - (a.x - p.x) * dy) / len;
    }
};

// The edge lines of P, edge by edge, appended to LINES.
void appendEdgeLines(const Polygon2& p, std::vector<EdgeLine>& lines);

// XQV_POLCUT with the edge lines of P1 and P2 made before (LINES1 and
// LINES2, as appendEdgeLines gives them), for polygons cut many times.
CutResult XQV_POLCUT(const Polygon2& p1, const EdgeLine* lines1, const Polygon2& p2,
                     const EdgeLine* lines2, Polygon2& out, const ShadeDiagnostics& diag);
// The same with only P2's edge lines made before.
CutResult XQV_POLCUT(const Polygon2& p1, const Polygon2& p2, const EdgeLine* lines2, Polygon2& out,
                     const ShadeDiagnostics& diag);

// The occluders of many XQV_SUNHIT calls made ready once: each polygon's
// convex parts (itself, or its ear triangles) and their edge lines. The
// polygons must stay in place while it is used.
class Occluders {
  public:
    // LINES, when given, holds for each polygon of Q its edge lines made
    // before (appendEdgeLines), or null where they are to be made here.
    void set(const std::vector<const Polygon2*>& q,
             const std::vector<const EdgeLine*>* lines = nullptr);
    std::size_t size() const { return polys_.size(); }

  private:
    friend double XQV_SUNHIT(const Polygon2& p, const Occluders& q, std::size_t first,
                             std::size_t last);
    struct Part {
        int ear;           // index into ears_, or -1 for the polygon itself
        std::size_t line;  // its first edge line in lines_
    };
    std::vector<const Polygon2*> polys_;
    std::vector<std::size_t> firstPart_;  // parts_ of polygon i: [firstPart_[i], firstPart_[i + 1])
    std::vector<Part> parts_;
    std::vector<Polygon2> ears_;
    std::vector<EdgeLine> lines_;
};

// XQV_SUNHIT against occluders made ready.
double XQV_SUNHIT(const Polygon2& p, const Occluders& q, std::size_t first, std::size_t last);

}  // namespace zc::shade
