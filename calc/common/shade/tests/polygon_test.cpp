#include "calc/common/shade/polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "calc/common/core/frame.h"

namespace zc::shade {
namespace {

Polygon2 poly(std::vector<Point2> pts) {
    Polygon2 p;
    p.pts = std::move(pts);
    p.bound();
    return p;
}

Polygon2 rect(double x0, double y0, double x1, double y1) {
    return poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// ---- test-only oracle: the intersection of two convex polygons is the
// convex hull of the corners of each that lie inside the other and of the
// crossings of their edges.
bool insideConvex(Point2 q, const std::vector<Point2>& c) {
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Point2 a = c[i], b = c[(i + 1) % c.size()];
        if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < -1e-12) return false;
    }
    return true;
}

double hullArea(std::vector<Point2> p) {
    if (p.size() < 3) return 0;
    std::sort(p.begin(), p.end(),
              [](Point2 a, Point2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Point2 o, Point2 a, Point2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Point2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    double a = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        const Point2 s = h[i], t = h[(i + 1) % h.size()];
        a += s.x * t.y - t.x * s.y;
    }
    return 0.5 * a;
}

double oracleArea(const std::vector<Point2>& a, const std::vector<Point2>& b) {
    std::vector<Point2> pts;
    for (const Point2& q : a)
        if (insideConvex(q, b)) pts.push_back(q);
    for (const Point2& q : b)
        if (insideConvex(q, a)) pts.push_back(q);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) {
            const Point2 p = a[i], r{a[(i + 1) % a.size()].x - p.x, a[(i + 1) % a.size()].y - p.y};
            const Point2 q = b[j], s{b[(j + 1) % b.size()].x - q.x, b[(j + 1) % b.size()].y - q.y};
            const double den = r.x * s.y - r.y * s.x;
            if (std::fabs(den) < 1e-15) continue;
            const double t = ((q.x - p.x) * s.y - (q.y - p.y) * s.x) / den;
            const double u = ((q.x - p.x) * r.y - (q.y - p.y) * r.x) / den;
            if (t >= 0 && t <= 1 && u >= 0 && u <= 1) pts.push_back({p.x + t * r.x, p.y + t * r.y});
        }
    return hullArea(pts);
}

// A random convex polygon: sorted angles round a centre, radii varied.
std::vector<Point2> randomConvex(std::mt19937& rng) {
    std::uniform_real_distribution<double> c(-2, 2), r(0.5, 3), ang(0, 2 * M_PI);
    std::uniform_int_distribution<int> count(3, 8);
    const int n = count(rng);
    std::vector<double> a(n);
    for (double& v : a) v = ang(rng);
    std::sort(a.begin(), a.end());
    const double cx = c(rng), cy = c(rng), rad = r(rng);
    std::vector<Point2> p;
    for (double v : a) p.push_back({cx + rad * std::cos(v), cy + rad * std::sin(v)});
    return p;  // corners on a circle: convex, counter-clockwise
}

double cutArea(const Polygon2& a, const Polygon2& b, const ShadeDiagnostics& diag) {
    Polygon2 out;
    return XQV_POLCUT(a, b, out, diag).area;
}

TEST(PolygonCut, RandomConvexPairsAgreeWithTheHullOracle) {
    ShadeDiagnostics diag;
    std::mt19937 rng(12345);
    int overlapping = 0;
    for (int k = 0; k < 400; ++k) {
        const Polygon2 a = poly(randomConvex(rng)), b = poly(randomConvex(rng));
        const double expected = oracleArea(a.pts, b.pts);
        if (expected > 0.01) ++overlapping;
        // Boxes that overlap by 0.001 or less count as disjoint.
        EXPECT_NEAR(cutArea(a, b, diag), expected, 2e-3 + 1e-6 * expected) << "pair " << k;
        EXPECT_NEAR(cutArea(b, a, diag), expected, 2e-3 + 1e-6 * expected)
            << "pair " << k << " reversed";
    }
    EXPECT_GT(overlapping, 100);  // the sample exercises real intersections
}

TEST(PolygonCut, ContainmentAndDisjointCases) {
    ShadeDiagnostics diag;
    struct Case {
        std::string what;
        Polygon2 a, b;
        Cut kind;
        double area;
    };
    const std::vector<Case> cases = {
        {"identical outlines", rect(0, 0, 2, 1), rect(0, 0, 2, 1), Cut::First, 2.0},
        {"first inside second", rect(1, 1, 2, 2), rect(0, 0, 4, 4), Cut::First, 1.0},
        {"second inside first", rect(0, 0, 4, 4), rect(1, 1, 2, 3), Cut::Second, 2.0},
        {"disjoint", rect(0, 0, 1, 1), rect(2, 2, 3, 3), Cut::Empty, 0.0},
        {"touching along an edge", rect(0, 0, 1, 1), rect(1, 0, 2, 1), Cut::Empty, 0.0},
        {"quarter overlap", rect(0, 0, 2, 2), rect(1, 1, 3, 3), Cut::New, 1.0},
        // The triangle's slanted edges leave the square at its top corners.
        {"triangle across a square", rect(0, 0, 2, 2), poly({{-1, 1}, {3, 1}, {1, 3}}), Cut::New,
         2.0},
        {"triangle cutting a corner", rect(0, 0, 2, 2), poly({{1, 2.5}, {1, 1}, {2.5, 1}}),
         Cut::New, 0.875},
    };
    for (const auto& c : cases) {
        Polygon2 out;
        const CutResult r = XQV_POLCUT(c.a, c.b, out, diag);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_NEAR(r.area, c.area, 1e-9) << c.what;
        if (r.kind == Cut::New) {
            EXPECT_NEAR(XQV_POLAREA(out), c.area, 1e-9) << c.what;
            EXPECT_GT(XQV_POLAREA(out), 0) << c.what;
        }
    }
}

TEST(SunHit, VisibleAreaBehindOrderedPolygons) {
    const Polygon2 target = rect(0, 0, 2, 2);
    const Polygon2 quarter = rect(1, 1, 3, 3);
    const Polygon2 insideQuarter = rect(1.2, 1.2, 1.8, 1.8);
    const Polygon2 cover = rect(-1, -1, 3, 3);
    const Polygon2 leftHalf = rect(-1, -1, 1, 3);
    const Polygon2 bottomHalf = rect(-1, -1, 3, 1);
    const Polygon2 hole = rect(0.5, 0.5, 1.5, 1.5);
    struct Case {
        std::string what;
        std::vector<const Polygon2*> q;
        double visible;
    };
    const std::vector<Case> cases = {
        {"nothing in front", {}, 4.0},
        {"a quarter covered", {&quarter}, 3.0},
        {"a second polygon inside the first changes nothing", {&quarter, &insideQuarter}, 3.0},
        {"the same in the other order", {&insideQuarter, &quarter}, 3.0},
        {"fully covered", {&cover}, 0.0},
        {"covered after a partial one", {&quarter, &cover}, 0.0},
        // Two halves overlapping in a quarter leave one quarter: 4 - (2 + 2 - 1).
        {"overlapping halves", {&leftHalf, &bottomHalf}, 1.0},
        {"a hole and a quarter that overlaps it", {&hole, &quarter}, 4.0 - 1.0 - 1.0 + 0.25},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(XQV_SUNHIT(target, c.q, 0, c.q.size()), c.visible, 1e-9) << c.what;
}

// ---- test-only references of the visible area.
//
// The inclusion-exclusion over the ordered polygons, depth first:
// Visible(P; Q_i..) = Area(P) - sum over i of Visible(P cut Q_i; Q_i+1..),
// with the intersections of XQV_POLCUT; its cost doubles with each
// overlapping polygon, so it serves small sets only.
double recursiveVisible(const Polygon2& p, const std::vector<const Polygon2*>& q, std::size_t first,
                        std::size_t last) {
    const ShadeDiagnostics diag;
    double a = XQV_POLAREA(p);
    for (std::size_t i = first; i < last; ++i) {
        Polygon2 r;
        const CutResult c = XQV_POLCUT(p, *q[i], r, diag);
        if (c.kind == Cut::First) return 0.0;
        if (c.kind == Cut::Second) a -= recursiveVisible(*q[i], q, i + 1, last);
        if (c.kind == Cut::New) a -= recursiveVisible(r, q, i + 1, last);
    }
    return std::max(a, 0.0);
}

// The y intervals of a vertical line at X inside polygon P (even-odd rule).
std::vector<std::pair<double, double>> verticalCut(const Polygon2& p, double x) {
    std::vector<double> ys;
    const std::size_t n = p.pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point2 a = p.pts[i], b = p.pts[(i + 1) % n];
        if ((a.x <= x) == (b.x <= x)) continue;
        ys.push_back(a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x));
    }
    std::sort(ys.begin(), ys.end());
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 0; i + 1 < ys.size(); i += 2) out.push_back({ys[i], ys[i + 1]});
    return out;
}

// The area of P outside all of Q, integrated across x exactly: on each
// vertical line the length of P's intervals less the union of Q's is linear
// in x between the x of the corners and of the edge crossings, so the
// midpoint of each such span gives its integral.
double scanlineVisible(const Polygon2& p, const std::vector<const Polygon2*>& q) {
    std::vector<const Polygon2*> all{&p};
    all.insert(all.end(), q.begin(), q.end());
    std::vector<double> xs;
    for (const Polygon2* a : all)
        for (const Point2& c : a->pts) xs.push_back(c.x);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const auto& a = all[i]->pts;
            const auto& b = all[j]->pts;
            for (std::size_t e = 0; e < a.size(); ++e)
                for (std::size_t f = 0; f < b.size(); ++f) {
                    const Point2 p0 = a[e],
                                 r{a[(e + 1) % a.size()].x - p0.x, a[(e + 1) % a.size()].y - p0.y};
                    const Point2 q0 = b[f],
                                 t{b[(f + 1) % b.size()].x - q0.x, b[(f + 1) % b.size()].y - q0.y};
                    const double den = r.x * t.y - r.y * t.x;
                    if (std::fabs(den) < 1e-15) continue;
                    const double u = ((q0.x - p0.x) * t.y - (q0.y - p0.y) * t.x) / den;
                    const double v = ((q0.x - p0.x) * r.y - (q0.y - p0.y) * r.x) / den;
                    if (u >= 0 && u <= 1 && v >= 0 && v <= 1) xs.push_back(p0.x + u * r.x);
                }
        }
    std::sort(xs.begin(), xs.end());
    double sum = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const double w = xs[k + 1] - xs[k];
        if (w <= 0 || xs[k] < p.xmin || xs[k + 1] > p.xmax) continue;
        const double x = 0.5 * (xs[k] + xs[k + 1]);
        std::vector<std::pair<double, double>> cover;
        for (const Polygon2* c : q)
            for (const auto& iv : verticalCut(*c, x)) cover.push_back(iv);
        std::sort(cover.begin(), cover.end());
        for (const auto& [lo, hi] : verticalCut(p, x)) {
            double seen = hi - lo, at = lo;
            for (const auto& [clo, chi] : cover) {
                const double from = std::max(clo, at), to = std::min(chi, hi);
                if (to > from) {
                    seen -= to - from;
                    at = to;
                }
            }
            sum += seen * w;
        }
    }
    return sum;
}

TEST(SunHit, RandomConvexSetsAgreeWithTheInclusionExclusionAndTheScanLine) {
    // The inclusion-exclusion drops the slivers of intersections whose boxes
    // overlap by 0.001 or less, so it agrees to that scale; the scan line
    // integrates the area exactly.
    std::mt19937 rng(2024);
    const Polygon2 target = rect(-2, -2, 2, 2);
    int covered = 0;
    for (int k = 0; k < 300; ++k) {
        std::vector<Polygon2> polys(1 + k % 6);
        for (Polygon2& p : polys) p = poly(randomConvex(rng));
        std::vector<const Polygon2*> q;
        for (const Polygon2& p : polys) q.push_back(&p);
        const double visible = XQV_SUNHIT(target, q, 0, q.size());
        if (visible < 16.0 - 0.1) ++covered;
        EXPECT_NEAR(visible, recursiveVisible(target, q, 0, q.size()), 1e-3) << "set " << k;
        EXPECT_NEAR(visible, scanlineVisible(target, q), 1e-6) << "set " << k;
        // The visible part of each polygon behind those before it.
        for (std::size_t j = 0; j < q.size(); ++j)
            EXPECT_NEAR(XQV_SUNHIT(*q[j], q, 0, j), recursiveVisible(*q[j], q, 0, j), 1e-3)
                << "set " << k;
    }
    EXPECT_GT(covered, 200);
}

TEST(SunHit, PolygonsThatAreNotConvexAreCoveredByWhatTheyHold) {
    // Darts (one corner turned inwards) and squares over a rectangle and
    // over an L-shaped target, against the exact scan-line integral. Darts that
    // overlap each other are where the clipping of one polygon by another
    // taken as convex goes wrong.
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(0, 1);
    const Polygon2 box = rect(0, 0, 4, 3);
    const Polygon2 ell = poly({{0, 0}, {4, 0}, {4, 1}, {1.5, 1}, {1.5, 3}, {0, 3}});
    for (int k = 0; k < 12; ++k) {
        std::vector<Polygon2> polys;
        for (int i = 0; i < 5; ++i) {
            const double x = 4 * u(rng), y = 3 * u(rng), s = 0.5 + 1.5 * u(rng);
            if (i % 2 == 0)
                polys.push_back(
                    poly({{x, y}, {x + 2 * s, y + s}, {x, y + 2 * s}, {x + 0.5 * s, y + s}}));
            else
                polys.push_back(rect(x, y, x + s, y + s));
        }
        std::vector<const Polygon2*> q;
        for (const Polygon2& p : polys) q.push_back(&p);
        for (const Polygon2* target : {&box, &ell})
            EXPECT_NEAR(XQV_SUNHIT(*target, q, 0, q.size()), scanlineVisible(*target, q), 1e-6)
                << "set " << k << (target == &ell ? ", L-shaped target" : "");
    }
}

TEST(PolygonBudgetLimits, CapacityIsAnErrorWithTheLimitCode) {
    std::vector<std::string> lines;
    ShadeDiagnostics diag;
    diag.title = "CASE ONE";
    diag.limitCode = -607;
    diag.report = [&](const std::string& l) { lines.push_back(l); };
    PolygonBudget budget(diag);
    const Polygon2 tri = poly({{0, 0}, {1, 0}, {0, 1}});
    for (int k = 0; k < kMaxPolygons; ++k) budget.take(tri);
    try {
        budget.take(tri);
        FAIL() << "no error at polygon " << kMaxPolygons + 1;
    } catch (const CalcError& e) {
        EXPECT_EQ(e.code(), -607);
        EXPECT_NE(e.message().find("p_dim (xqvshade) exceeded"), std::string::npos) << e.message();
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], " Case:CASE ONE  ");
    EXPECT_EQ(lines[1], " p_dim (xqvshade) exceeded");

    PolygonBudget corners(diag);
    Polygon2 big;
    big.pts.assign(kMaxPolygonCorners, Point2{});
    corners.take(big);
    EXPECT_THROW(corners.take(tri), CalcError);
}

TEST(PolygonCheck, RemovesCornersCloserThanAMillimetre) {
    // The last corner is the one before the first, so (0, 0) goes as too
    // close to (0.0003, 0).
    std::vector<Point2> p = {{0, 0}, {1, 0}, {1, 0.0005}, {1, 1}, {0, 1}, {0.0003, 0}};
    EXPECT_EQ(XQV_POLCHK2(p), 2);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[0].x, 1.0);
    EXPECT_DOUBLE_EQ(p[0].y, 0.0);
    EXPECT_DOUBLE_EQ(p[3].x, 0.0003);
    // Three corners at one point: it stops with fewer than 3 left.
    std::vector<Point2> q = {{0, 0}, {0, 0}, {0, 0}};
    XQV_POLCHK2(q);
    EXPECT_EQ(q.size(), 2u);
}

TEST(PlDist, SignTellsTheSideOfTheEdge) {
    EXPECT_NEAR(XQV_PL_DIST({0.5, 1}, {0, 0}, {1, 0}), -1.0, 1e-12);  // left of the edge: inside
    EXPECT_NEAR(XQV_PL_DIST({0.5, -2}, {0, 0}, {1, 0}), 2.0, 1e-12);
    EXPECT_NEAR(XQV_PL_DIST({3, 4}, {0, 0}, {0, 2}), 3.0, 1e-12);
}

}  // namespace
}  // namespace zc::shade
