// Interior view factors of the zones: the double sum over the integration
// points of two surfaces with the visibility and blocking tests, and the
// adjustment that makes every surface's factors add up to 1 and satisfy
// reciprocity.
#pragma once

#include <vector>

#include "calc/chain/zkf/model.h"
#include "calc/common/core/frame.h"

namespace zkf {

// Index of entry (J, K) of zone V (positions 1-based): in the zone's working
// matrix when MODE is 1, else in the packed table of all zones; 1-based.
int POINTR(int mode, const Model& model, int v, int j, int k);

// Height of the building point P above the plane of surface SA, along its normal (SINOSI).
double SINOSI(const Surface& sa, Vec3 p);

// True when the point P1 of surface S1 and the point P2 of surface S2 lie
// each in front of the other's plane (CANSEE).
bool CANSEE(const Surface& s1, const Surface& s2, Vec3 p1, Vec3 p2);

// The surfaces that may stand between S1 and S2: those of BLOCKERS other
// than S1 and S2 that pass the shadow pre-tests against both.
std::vector<const Surface*> blockingCandidates(const Surface& s1, const Surface& s2,
                                               const std::vector<const Surface*>& blockers);

// True when a surface of CANDIDATES facing along the line from P2 to P1 is
// crossed strictly between the two points.
bool lineBlocked(Vec3 p1, Vec3 p2, const std::vector<const Surface*>& candidates);

// Point-to-point kernel between the point P1 of S1 and P2 of S2: the two
// point weights times cos1 cos2 / r^2, or 0 when a candidate surface is
// crossed strictly between the two points.
double pointPairKernel(const Surface& s1, const Surface& s2, Vec3 p1, Vec3 p2,
                       const std::vector<const Surface*>& candidates);

// View factor from a small element at P with the unit normal N to the
// polygon CORNERS (building coordinates), exact for an unobstructed polygon
// lying in front of the element: the contour sum over the polygon's edges.
double pointToPolygon(Vec3 p, Vec3 n, const std::vector<Vec3>& corners);

// The part of the polygon CORNERS that lies in front of the plane of S (on
// the side of its normal); corners within the plane tolerance count as in it.
std::vector<Vec3> frontPart(const std::vector<Vec3>& corners, const Surface& s);

// Raw view factors of zone V into its working matrix W (NSV x NSV, row by
// row; the diagonal is left as it is): W(k1, k2) is 25 times the share of the
// radiation leaving the surface at position k2 that reaches the one at k1.
// Each pair is integrated over the integration points of its smaller
// surface: every point takes the exact factor to the other surface's outline
// from the contour sum, which has no trouble with the other surface's near
// edge, scaled by the share of the point-to-point kernel over the other
// surface's points whose line is not blocked. The pair's other factor
// follows by reciprocity.
void rawViewFactors(const Model& model, int v, std::vector<double>& w, zc::Listing& listing);

// Adjusts W of zone V until the factors of every surface add up to 1 and the
// reciprocity rule holds, stores them in the packed table and lists them
// (ITER). Throws zc::CalcError -201 when a surface sees nothing.
void ITER(Model& model, int v, std::vector<double>& w, zc::Listing& listing);

}  // namespace zkf
