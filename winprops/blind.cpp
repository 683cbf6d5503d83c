/*
 * Computes how a blind of parallel, possibly curved slats passes, reflects and absorbs radiation,
 * from the cavity between two neighbouring slats. BLIND_PROP has TRANSFACT solve the diffuse
 * exchange, which starts from the view factors of slatViewFactors. For direct radiation canonical
 * reduces the arrival side and angle to one standard case, whose specular beam directEntry follows
 * from hit to hit, while scatter passes the diffuse part of a hit to the solved exchange. Matrix
 * indices 0 to N-1 are the lower slat, N to 2N-1 the upper one, and the openings have their own
 * indices.
 */
#include "winprops/blind.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/matrix.h"
#include "calc/common/geom/geom.h"

namespace zomar1 {

namespace {

constexpr int N = kSlatSegments;

using zc::geom::Point2;

double dist(Point2 a, Point2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The division points of the two slats of a cavity and their segments.
struct Cavity {
    std::array<Point2, N + 1> P, Q;  // lower and upper slat
    std::array<double, N + 1> L{};   // L[k]: segment k (1..N)
    bool convexLower = false, convexUpper = false;

    // The x axis follows the chord of the lower slat. The upper slat is the same curve shifted by
    // S in the direction phi, so L serves both slats and the front opening P[0]Q[0] has the length
    // S.
    Cavity(double W, double S, double phi, double c) {
        std::array<double, N + 1> y{};
        if (c != 0.0) {
            // Radius of the circle through both slat edges with rise c: W = 20 and c = 1 give 0.5
            // + 400/8 = 50.5. A flat slat must skip this, as c = 0 would divide by zero.
            const double R = std::abs(c / 2.0 + W * W / (8.0 * c));
            // The edges k = 0 and k = N keep y = 0; at the middle of the chord u is 0 and the
            // height becomes c.
            for (int k = 1; k < N; ++k) {
                const double u = W / 2.0 - k * W / N;
                y[static_cast<std::size_t>(k)] =
                    std::copysign(std::abs(c) - R + std::sqrt(R * R - u * u), c);
            }
        }
        for (int k = 0; k <= N; ++k) {
            const auto i = static_cast<std::size_t>(k);
            P[i] = {k * W / N, y[i]};
            Q[i] = {k * W / N + S * std::sin(phi), y[i] + S * std::cos(phi)};
        }
        for (int k = 1; k <= N; ++k)
            L[static_cast<std::size_t>(k)] =
                dist(P[static_cast<std::size_t>(k - 1)], P[static_cast<std::size_t>(k)]);
        // A positive c bulges the lower slat into the cavity, a negative c the upper one; strings
        // must then bend around that face.
        convexLower = c > 0.0;
        convexUpper = c < 0.0;
    }

    // The length along a slat between its points a and b.
    double along(int a, int b) const {
        double s = 0;
        for (int k = std::min(a, b) + 1; k <= std::max(a, b); ++k)
            s += L[static_cast<std::size_t>(k)];
        return s;
    }
    // A string between two points of the same slat: along a convex face, else straight.
    double lower(int a, int b) const {
        return convexLower ? along(a, b)
                           : dist(P[static_cast<std::size_t>(a)], P[static_cast<std::size_t>(b)]);
    }
    double upper(int a, int b) const {
        return convexUpper ? along(a, b)
                           : dist(Q[static_cast<std::size_t>(a)], Q[static_cast<std::size_t>(b)]);
    }
};

// Crossed strings between segment AB and segment CD (straight strings).
double crossed(Point2 a, Point2 b, Point2 c, Point2 d) {
    // For the unit square with AB below and CD above, this is (1.414 + 1.414 - 1 - 1) / 2 = 0.414.
    // Swapping C and D changes the sign, so both segments must be given in the same direction.
    return (dist(a, d) + dist(b, c) - dist(a, c) - dist(b, d)) / (2.0 * dist(a, b));
}

}  // namespace

CavityMatrix slatViewFactors(double W, double S, double phi, double c) {
    const Cavity cv(W, S, phi, c);
    const auto& P = cv.P;
    const auto& Q = cv.Q;
    auto p = [&](int k) { return P[static_cast<std::size_t>(k)]; };
    auto q = [&](int k) { return Q[static_cast<std::size_t>(k)]; };
    auto len = [&](int k) { return cv.L[static_cast<std::size_t>(k)]; };
    CavityMatrix F{};
    for (int i = 1; i <= N; ++i) {
        for (int j = 1; j <= N; ++j) {
            const double f = crossed(p(i - 1), p(i), q(j - 1), q(j));
            F[i - 1][N + j - 1] = f;
            // Reciprocity: length times view factor is equal in both directions.
            F[N + j - 1][i - 1] = f * len(i) / len(j);
            // Within one slat the points follow each other around the curve, so the diagonals land
            // in the subtracted terms of crossed and the result is negative; std::abs restores the
            // view factor.
            if (i != j) {
                // A concave face sees its other segments; a flat or convex one none.
                if (!cv.convexLower && c != 0.0)
                    F[i - 1][j - 1] = std::abs(crossed(p(i - 1), p(i), p(j - 1), p(j)));
                if (!cv.convexUpper && c != 0.0)
                    F[N + i - 1][N + j - 1] = std::abs(crossed(q(i - 1), q(i), q(j - 1), q(j)));
            }
        }
        // An opening is a segment from a lower to an upper slat edge. One string of each pair
        // therefore stays on the slat itself, and lower or upper measures it around a convex face.
        const double two = 2.0 * len(i);
        F[i - 1][kFrontOpening] =
            (dist(p(i - 1), q(0)) + cv.lower(i, 0) - cv.lower(i - 1, 0) - dist(p(i), q(0))) / two;
        F[i - 1][kBackOpening] =
            (dist(p(i), q(N)) + cv.lower(i - 1, N) - cv.lower(i, N) - dist(p(i - 1), q(N))) / two;
        F[N + i - 1][kFrontOpening] =
            (dist(q(i - 1), p(0)) + cv.upper(i, 0) - cv.upper(i - 1, 0) - dist(q(i), p(0))) / two;
        F[N + i - 1][kBackOpening] =
            (dist(q(i), p(N)) + cv.upper(i - 1, N) - cv.upper(i, N) - dist(q(i - 1), p(N))) / two;
    }
    // The openings by reciprocity, and to each other what remains.
    for (int open : {kFrontOpening, kBackOpening}) {
        double sum = 0;
        for (int s = 0; s < 2 * N; ++s) {
            // s % N + 1 turns a matrix index of either slat into its segment number for len; S is
            // the length of the opening.
            F[open][s] = F[s][open] * len(s % N + 1) / S;
            sum += F[open][s];
        }
        F[open][open == kFrontOpening ? kBackOpening : kFrontOpening] = 1.0 - sum;
    }
    return F;
}

// G[i][k] is the fraction of the radiation leaving surface i that is finally absorbed in segment k
// or leaves through opening k, after all reflections and transmissions. It solves (I - K) G = F a,
// where K holds the radiation sent on by the slats and a the share kept at the end.
CavityMatrix TRANSFACT(double W, double S, double phi, double c, double R1, double R2, double T1,
                       double T2) {
    const CavityMatrix F = slatViewFactors(W, S, phi, c);
    const int n = kCavitySurfaces;
    zc::Matrix A = zc::Matrix::identity(n);
    // The columns of the openings get no term, because radiation reaching an opening does not come
    // back.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < N; ++j) {
            // Radiation reaching a segment is reflected from it or transmitted
            // to the facing segment of the other slat.
            A(i, j) -= R1 * F[i][j] + T2 * F[i][N + j];
            A(i, N + j) -= R2 * F[i][N + j] + T1 * F[i][j];
        }
    std::vector<int> pivots;
    if (!zc::luDecompose(A, pivots, 1e-8))
        throw std::domain_error("slat cavity: the exchange is singular");
    const double a1 = 1.0 - R1 - T1, a2 = 1.0 - R2 - T2;
    CavityMatrix G{};
    // The matrix is factored once and solved for one column of G at a time, with b overwritten by
    // the solution.
    for (int k = 0; k < n; ++k) {
        const double absorbed = k < N ? a1 : k < 2 * N ? a2 : 1.0;
        std::vector<double> b(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = F[i][k] * absorbed;
        zc::luSolve(A, pivots, b);
        for (int i = 0; i < n; ++i) G[i][k] = b[static_cast<std::size_t>(i)];
    }
    return G;
}

namespace {

// One beam of the specular tree: its face (0 face 1, 1 face 2), its
// interval on the slat (fractions of W from the front edge), its power and
// the fraction of it on the slat.
struct Beam {
    int face = 0;
    double lo = 0, hi = 0, e = 0, f = 0;
};

struct Sums {
    double direct = 0, scatT = 0, scatR = 0, absorbed = 0;
    // Share of the unit beam not yet booked; directEntry uses it to stop and to close the balance.
    double rest() const { return 1.0 - (direct + scatT + scatR + absorbed); }
};

// The canonical cavity of one arrival side and profile angle.
struct Canonical {
    double phi = 0, c = 0, omega = 0;
    std::array<std::array<double, 5>, 2>
        O{};  // per face: specular T, diffuse T, specular R, diffuse R, absorptance
    CavityMatrix W{};
};

// Uses the symmetry of the cavity so that directEntry needs to handle only a beam entering at the
// front and hitting face 0 first. In each of the four branches the resulting k.omega + k.phi is
// not negative.
Canonical canonical(int side, double omega, double phi, double c,
                    const std::array<std::array<double, 5>, 2>& O, const CavityMatrix& G) {
    Canonical k;
    // p[i] is the index in G of the surface that takes place i in the canonical cavity. Slats,
    // openings, the signs of phi, c and omega, and the face optics must change together.
    std::array<int, kCavitySurfaces> p{};
    for (int i = 0; i < kCavitySurfaces; ++i) p[static_cast<std::size_t>(i)] = i;
    bool swapFaces = false;
    if (side == 0 && omega + phi >= 0) {
        k.phi = phi, k.c = c, k.omega = omega;
    } else if (side == 0) {  // turned upside down
        k.phi = -phi, k.c = -c, k.omega = -omega;
        swapFaces = true;
        for (int j = 0; j < N; ++j)
            p[static_cast<std::size_t>(j)] = N + j, p[static_cast<std::size_t>(N + j)] = j;
    } else if (omega - phi >= 0) {  // mirrored front to back
        k.phi = -phi, k.c = c, k.omega = omega;
        for (int j = 0; j < N; ++j) {
            p[static_cast<std::size_t>(j)] = N - 1 - j;
            p[static_cast<std::size_t>(N + j)] = 2 * N - 1 - j;
        }
        p[kFrontOpening] = kBackOpening, p[kBackOpening] = kFrontOpening;
    } else {  // half turn
        k.phi = phi, k.c = -c, k.omega = -omega;
        swapFaces = true;
        for (int j = 0; j < 2 * N; ++j) p[static_cast<std::size_t>(j)] = 2 * N - 1 - j;
        p[kFrontOpening] = kBackOpening, p[kBackOpening] = kFrontOpening;
    }
    k.O = swapFaces ? std::array<std::array<double, 5>, 2>{O[1], O[0]} : O;
    for (int i = 0; i < kCavitySurfaces; ++i)
        for (int j = 0; j < kCavitySurfaces; ++j)
            k.W[i][j] = G[p[static_cast<std::size_t>(i)]][p[static_cast<std::size_t>(j)]];
    return k;
}

// The diffuse scattering of a hit of on-slat power Q on FACE over [lo, hi].
void scatter(const Canonical& k, int face, double lo, double hi, double q, Sums& sums) {
    // The empty interval must leave here, since hi - lo is a divisor below.
    if (q <= 0.0 || !(hi > lo)) return;
    const double tD = k.O[static_cast<std::size_t>(face)][1] * q;
    const double rD = k.O[static_cast<std::size_t>(face)][3] * q;
    std::array<double, 2 * N> s{};
    for (int j = 0; j < N; ++j) {
        // Share of the interval that lies on segment j: [0, 1.5/N] gives 2/3 to the first segment
        // and 1/3 to the second.
        const double ov =
            std::max(0.0, std::min(hi, (j + 1.0) / N) - std::max(lo, static_cast<double>(j) / N)) /
            (hi - lo);
        // Transmitted light leaves the other face; reflected light its own.
        const int own = face == 0 ? j : N + j, other = face == 0 ? N + j : j;
        s[static_cast<std::size_t>(other)] += tD * ov;
        s[static_cast<std::size_t>(own)] += rD * ov;
    }
    // W already contains the later diffuse reflections, so one product per segment gives what
    // leaves at the back and front; the remainder is absorbed.
    double back = 0, front = 0;
    for (int j = 0; j < 2 * N; ++j) {
        back += s[static_cast<std::size_t>(j)] * k.W[j][kBackOpening];
        front += s[static_cast<std::size_t>(j)] * k.W[j][kFrontOpening];
    }
    sums.scatT += back;
    sums.scatR += front;
    sums.absorbed += tD + rD - back - front + k.O[static_cast<std::size_t>(face)][4] * q;
}

// Returns direct transmission, scattered transmission, zero, reflection and absorption for a beam
// of unit power. All specular power leaving at the front is counted as scattered reflection, and
// the five values add up to 1.
std::array<double, 5> directEntry(const Canonical& k, double sr, double W) {
    Sums sums;
    const double ph = k.phi, om = k.omega;
    Beam first;
    std::array<double, 2> d{}, m{};
    // The divisor of d[0] would be zero here. With direct at 1 nothing remains, so the loop over
    // generations does not start.
    if (std::abs(om + ph) < 1e-12) {
        sums.direct = 1.0;  // the beam runs along the slats
    } else {
        // d[f] is the advance along the slat, in fractions of W, between successive hits on face
        // f; the entering beam covers a band of width d[0].
        d[0] = sr / (std::sin(ph) + std::cos(ph) * std::tan(om));
        d[1] = sr / (std::cos(ph) * std::tan(2 * ph + om) - std::sin(ph));
        // m[f] is the change of d[f] per radian of slat tilt with the beam direction held fixed.
        m[0] = -(d[0] * d[0] / sr) * (std::cos(ph) - std::sin(ph) * std::tan(om));
        m[1] = (d[1] * d[1] / sr) * (std::cos(ph) + std::sin(ph) * std::tan(2 * ph + om));
        // With phi = 0, sr = 0.8 and tan(omega) = 0.5, d[0] is 1.6: 0.375 of the beam passes
        // untouched and 0.625 falls on the whole slat.
        if (d[0] > 1.0) sums.direct = 1.0 - 1.0 / d[0];
        first = Beam{0, 0.0, std::min(d[0], 1.0), 1.0, std::min(1.0, 1.0 / d[0])};
        scatter(k, 0, first.lo, first.hi, first.f * first.e, sums);
    }
    // W divided by the signed radius of curvature; W = 20 and c = 1 give 1 / (2.5 + 0.025) =
    // 0.396.
    const double kappa = k.c == 0.0 ? 0.0 : 1.0 / (W / (8.0 * k.c) + k.c / (2.0 * W));
    std::vector<Beam> generation{first};
    // Each beam has up to two children, so the limit of nine generations keeps the last one at 512
    // beams or fewer.
    for (int g = 0; g < 9 && sums.rest() > 0.0001; ++g) {
        std::vector<Beam> children;
        for (const Beam& b : generation) {
            // Beams that missed the slat or carry no power have no children; their outgoing power
            // is already booked.
            if (b.lo >= 1.0 || b.hi <= 0.0 || b.e <= 0.0) continue;
            const int other = 1 - b.face;
            // Curvature tilts the slat where the middle of the beam hits, which shifts the
            // reflected beam; at mid-slat (0.5) the shift is zero.
            const double delta = std::asin(-((b.lo + b.hi) / 2.0 - 0.5) * kappa) *
                                 m[static_cast<std::size_t>(other)];
            // The first child is transmitted and meets the same face of the next slat, the second
            // is reflected onto the other face. Both inherit only the on-slat power f * e.
            const Beam made[2] = {
                {b.face, b.lo + d[static_cast<std::size_t>(b.face)],
                 b.hi + d[static_cast<std::size_t>(b.face)],
                 k.O[static_cast<std::size_t>(b.face)][0] * b.f * b.e, 0.0},
                {other, b.lo + d[static_cast<std::size_t>(other)] + delta,
                 b.hi + d[static_cast<std::size_t>(other)] + delta,
                 k.O[static_cast<std::size_t>(b.face)][2] * b.f * b.e, 0.0},
            };
            for (Beam ch : made) {
                double out = 0.0;  // power leaving through the back opening
                if (ch.hi <= 1.0 && ch.lo >= 0.0) {
                    ch.f = 1.0;
                } else if (ch.hi <= 1.0 && ch.lo < 0.0 && ch.hi >= 0.0) {
                    ch.f = ch.hi / (ch.hi - ch.lo);
                    sums.scatR += (1.0 - ch.f) * ch.e;
                    ch.lo = 0.0;
                } else if (ch.hi < 0.0) {
                    ch.f = 0.0;
                    sums.scatR += ch.e;
                } else if (ch.hi > 1.0 && ch.lo <= 1.0) {
                    // A band from 0.7 to 1.1 keeps 0.3 / 0.4 = 0.75 of its power on the slat, and
                    // 0.25 leaves at the back.
                    ch.f = (1.0 - ch.lo) / (ch.hi - ch.lo);
                    out = (1.0 - ch.f) * ch.e;
                    ch.hi = 1.0;
                } else {
                    ch.f = 0.0;
                    out = ch.e;
                }
                // Leaving a face 1 hit, the beam keeps its incident direction.
                (ch.face == 0 ? sums.direct : sums.scatT) += out;
                scatter(k, ch.face, ch.lo, ch.hi, ch.f * ch.e, sums);
                children.push_back(ch);
            }
        }
        generation = std::move(children);
    }
    // What the tree leaves untraced counts as absorbed.
    return {sums.direct, sums.scatT, 0.0, sums.scatR, sums.absorbed + sums.rest()};
}

// Transmission, reflection and absorption of diffuse radiation arriving at the front, then the
// same three for the back; absorption is the remainder to 1.
std::array<double, 6> openingValues(const CavityMatrix& G) {
    return {G[kFrontOpening][kBackOpening],
            G[kFrontOpening][kFrontOpening],
            1.0 - G[kFrontOpening][kBackOpening] - G[kFrontOpening][kFrontOpening],
            G[kBackOpening][kFrontOpening],
            G[kBackOpening][kBackOpening],
            1.0 - G[kBackOpening][kFrontOpening] - G[kBackOpening][kBackOpening]};
}

}  // namespace

BlindTables BLIND_PROP(const BlindData& blind) {
    const double W = blind.geometry[1], S = blind.geometry[2], c = blind.geometry[3];
    const double sr = S / W;
    const double phi = blind.geometry[0] * zc::kPiFourDigits / 180.0;
    // Per face the five values must add up to 1, because directEntry sends two of them on as beams
    // and books the other three in scatter; a difference would end up in the absorption.
    std::array<std::array<double, 5>, 2> O{};
    for (int f = 0; f < 2; ++f)
        for (int v = 0; v < 5; ++v)
            O[static_cast<std::size_t>(f)][static_cast<std::size_t>(v)] =
                blind.optics[static_cast<std::size_t>(5 * f + v)];
    // The exchange treats all slat radiation as diffuse, so specular and diffuse parts are added.
    // The order is R1, R2, T1, T2, both reflectances first.
    const CavityMatrix G = TRANSFACT(W, S, phi, c, O[0][2] + O[0][3], O[1][2] + O[1][3],
                                     O[0][0] + O[0][1], O[1][0] + O[1][1]);
    BlindTables t;
    for (int side = 0; side < 2; ++side)
        for (int k = -17; k <= 17; ++k) {
            // Steps of 5 degrees from -85 to 85, stored in columns 1 to 35; k = 9 is 45 degrees in
            // column 27. At 90 degrees tan(omega) has no finite value.
            const double omega = k / 18.0 * zc::kPiFourDigits * 0.5;
            t.direct[static_cast<std::size_t>(side)][static_cast<std::size_t>(k + 18)] =
                directEntry(canonical(side, omega, phi, c, O, G), sr, W);
        }
    t.diffuse = openingValues(G);
    const auto& th = blind.thermal;
    t.longwave = openingValues(TRANSFACT(W, S, phi, c, th[1], th[4], th[0], th[3]));
    return t;
}

}  // namespace zomar1
