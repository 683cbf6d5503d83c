/*
 * Turns one hour's surface temperatures and sun into a grid of comfort values, then reads that
 * grid at single map pixels. allocate must run first, since it sets the geometry and step on which
 * compute fills the grid; compute keeps the person, air temperature and sun patches for later
 * lookups. Outside a patch a lookup blends finished grid values; inside one it blends radiant
 * fourth powers, adds the sun and solves the comfort equations again.
 */
#include "post/comfortmap/core/thermal_comfort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace comfortmap {

namespace iso7730 {

namespace {

struct ClothingArea {
    double icl;  // m2 K/W
    double fcl;  // clothing area factor
};

// clo is in tenths, so 10 gives icl 0.155 and fcl 1.05 + 0.645 * 0.155 = 1.15. The two branches
// meet at about 1.10, where clo is 5.
ClothingArea clothingArea(const PersonParams& p) {
    const double icl = p.clo * 0.0155;
    return {icl, icl < 0.0775 ? 1.0 + 1.29 * icl : 1.05 + 0.645 * icl};
}

constexpr int kClothingRounds = 150;
constexpr int kOperativeRounds = 100;

}  // namespace

// Solves the clothing heat balance by repeated substitution, because tcl depends on hc and on its
// own fourth power. Averaging the last two estimates damps the swings. If the rounds run out
// before 0.05 K is reached, the last values are returned.
Clothing clothingSurfaceTemp(const PersonParams& p, double ta, double tmr) {
    const auto [icl, fcl] = clothingArea(p);
    const double taa = ta + 273.0, tra = tmr + 273.0;
    const double mw = (p.met - p.work) * 5.815;
    const double hcf = 12.1 * std::sqrt(p.airVel / 10.0);
    Clothing out;
    double tcl = taa + (35.5 - ta) / (3.5 * (6.45 * icl + 0.1));
    double xf = tcl;
    double hc = hcf;
    for (int n = 0; n < kClothingRounds; ++n) {
        xf = (xf + tcl) / 2.0;
        // The larger of free and forced convection counts: in still air hcf is 0, at 0.1 m/s it is
        // 12.1 * sqrt(0.1) = 3.83.
        hc = std::max(2.38 * std::pow(std::fabs(xf - taa), 0.25), hcf);
        tcl = (308.7 - 0.028 * mw +
               icl * fcl * (hc * taa + 3.96e-8 * (std::pow(tra, 4) - std::pow(xf, 4)))) /
              (1.0 + icl * fcl * hc);
        if (std::fabs(tcl - xf) <= 0.05) break;
    }
    out.tcl = tcl;
    out.hc = hc;
    return out;
}

// Scales the body's heat production less its losses (W/m2), so a surplus gives a positive, warm
// vote. cl must come from clothingSurfaceTemp for the same person and temperatures, or the losses
// do not fit.
double pmv(const PersonParams& p, double ta, double tmr, const Clothing& cl) {
    const double fcl = clothingArea(p).fcl;
    const double m = p.met * 5.815;
    const double mw = (p.met - p.work) * 5.815;
    const double tra = tmr + 273.0, taa = ta + 273.0;
    const double pa = p.rh * 10.0 * std::exp(16.6536 - 4030.183 / (ta + 235.0));
    const double skinDiffusion = 3.05e-3 * (5733.0 - 6.99 * mw - pa);
    const double sweating = mw > 58.15 ? 0.42 * (mw - 58.15) : 0.0;
    const double latentRespiration = 1.7e-5 * m * (5867.0 - pa);
    const double dryRespiration = 0.0014 * m * (34.0 - ta);
    const double radiation = 3.96e-8 * fcl * (std::pow(cl.tcl, 4) - std::pow(tra, 4));
    const double convection = fcl * cl.hc * (cl.tcl - taa);
    return (0.303 * std::exp(-0.036 * m) + 0.028) *
           (mw - skinDiffusion - sweating - latentRespiration - dryRespiration - radiation -
            convection);
}

// Only even powers occur, so cold and warm votes count alike: 0 gives 5 percent, 1 or -1 about 26.
double ppd(double pmv) {
    return 100.0 - 95.0 * std::exp(-0.03353 * std::pow(pmv, 4) - 0.2179 * pmv * pmv);
}

// Finds the root of x^4 - t4 + (x - TA) * H, starting midway between radiant and air temperature,
// which enclose it. emmP is in percent, hence the 100 in H, and must not be 0. With hc 0 the
// result is the radiant temperature.
double operativeTemp(const PersonParams& p, double hc, double ta, double t4) {
    const double TA = ta + 273.15;
    const double H = hc * 100.0 / (p.emmP * kSigma);
    double x = (std::pow(t4, 0.25) + TA) / 2.0;
    for (int n = 0; n < kOperativeRounds; ++n) {
        const double next = x - (x * x * x * x - t4 + (x - TA) * H) / (4.0 * x * x * x + H);
        const bool done = std::fabs(next - x) <= 0.005;
        x = next;
        if (done) break;
    }
    return x - 273.15;
}

}  // namespace iso7730

// nx_ and ny_ count intervals, rounded up, so each axis has one point more: 95 pixels at step 10
// give 103 / 10 = 10 intervals and 11 points.
void ComfortField::allocate(const MapGeometry& geom, int step) {
    const int s = std::max(step, 1);
    const int nx = (s + geom.npx - 2) / s, ny = (s + geom.npy - 2) / s;
    // Built aside before a member changes: if this throws, the old grid still matches its
    // geometry.
    std::vector<double> g(static_cast<std::size_t>(std::max(nx, 0) + 1) *
                          static_cast<std::size_t>(std::max(ny, 0) + 1) * kComfortEntries);
    grid_.swap(g);
    geom_ = geom;
    step_ = s;
    nx_ = std::max(nx, 0);
    ny_ = std::max(ny, 0);
    patches_.clear();
}

void ComfortField::compute(const ComfortRoom& room, const ComfortHour& hour,
                           const PersonParams& person, int level, const Progress& progress) {
    person_ = person;
    airTemp_ = hour.airTemp;
    rotated_ = room.rotated;
    const double ps = geom_.pixelSize;
    const double levelM = level / 10.0;

    // Radiant fourth power of each surface and of the direct sun.
    std::vector<double> t4(room.surfaces.size());
    // hour.surfaces must run parallel to room.surfaces, as k indexes both. Short-wave radiation
    // becomes the extra fourth power that would give the person the same heat; the percent units
    // of absP and emmP cancel.
    for (std::size_t k = 0; k < t4.size(); ++k) {
        const auto& h = hour.surfaces[k];
        t4[k] = std::pow(h.temperature + 273.15, 4) +
                person.absP * h.swRad / (person.emmP * room.surfaces[k].emissivity * kSigma);
    }
    const double directT4 = person.absP * hour.directRad / (person.emmP * kSigma);

    // Patches stay out of the grid, because blending between grid points would blur their edges.
    // low_ and high_ therefore leave out the sun they add.
    patches_.clear();
    if (directT4 > 0.0) {
        const Vec3 S = sunInRoomAxes(room, hour);
        patches_ = sunPatchGeometry(room, hour, levelM, ps);
        for (auto& patch : patches_) {
            const double q =
                directT4 * hour.surfaces[static_cast<std::size_t>(patch.window)].directFactor;
            double sum = 0.0;
            for (int d = 1; d <= 6; ++d) {
                const auto& dv = directionVector(d);
                const double t = q * (S[0] * dv[0] + S[1] * dv[1] + S[2] * dv[2]);
                // Directions turned away from the sun get 0. For S = (0.6, 0, 0.8) directions 1
                // and 3 get 0.6 q and 0.8 q, and the mean is 1.4 q / 6.
                patch.term[static_cast<std::size_t>(d - 1)] = t > 0.0 ? t : 0.0;
                sum += patch.term[static_cast<std::size_t>(d - 1)];
            }
            patch.term[6] = sum / 6.0;
        }
    }

    low_.fill(std::numeric_limits<double>::max());
    high_.fill(-std::numeric_limits<double>::max());
    const long total = static_cast<long>(nx_ + 1) * (ny_ + 1);
    long done = 0;
    std::vector<double> f;
    for (int ix = 0; ix <= nx_; ++ix) {
        for (int iy = 0; iy <= ny_; ++iy) {
            const Vec3 p{std::min(step_ * iy + 1, geom_.npy - 1) * ps,
                         std::min(step_ * ix + 1, geom_.npx - 1) * ps, levelM};
            double mean = 0.0;
            std::array<double, 6> e{};
            for (int d = 1; d <= 6; ++d) {
                viewFactors(room, p, d, f);
                double sum = 0.0;
                for (std::size_t k = 0; k < f.size(); ++k) sum += f[k] * t4[k];
                e[static_cast<std::size_t>(d - 1)] = sum;
                grid_[index(ix, iy, 10 + d)] = sum;
                mean += sum;
            }
            mean /= 6.0;
            grid_[index(ix, iy, 10)] = mean;
            const double tmr = std::pow(mean, 0.25) - 273.15;
            const auto cl = iso7730::clothingSurfaceTemp(person, airTemp_, tmr);
            const double pmv = iso7730::pmv(person, airTemp_, tmr, cl);
            grid_[index(ix, iy, 8)] = pmv;
            grid_[index(ix, iy, 9)] = iso7730::ppd(pmv);
            grid_[index(ix, iy, 7)] = iso7730::operativeTemp(person, cl.hc, airTemp_, mean);
            for (int d = 1; d <= 6; ++d)
                grid_[index(ix, iy, d)] = iso7730::operativeTemp(
                    person, cl.hc, airTemp_, e[static_cast<std::size_t>(d - 1)]);
            for (int q = 0; q < 3; ++q) {
                const double v = grid_[index(ix, iy, 7 + q)];
                low_[static_cast<std::size_t>(q)] = std::min(low_[static_cast<std::size_t>(q)], v);
                high_[static_cast<std::size_t>(q)] =
                    std::max(high_[static_cast<std::size_t>(q)], v);
            }
            ++done;
            if (progress) progress(done, total);
        }
    }
}

// Finds the grid points on either side of pixel p and the share w of the upper one. With np 95 and
// step 10, pixel 26 lies between points 2 and 3 with w 5/10; pixel 93 falls in the last interval,
// 95 - 90 - 1 = 4 long, with w 2/4.
ComfortField::Weights ComfortField::weights(int p, int n, int np) const {
    p = std::max(p, 1);
    Weights w;
    const int j = std::min((p - 1) / step_, n), r = (p - 1) % step_;
    if (j < n - 1) {
        w = {j, j + 1, static_cast<double>(r) / step_};
    } else if (j == n - 1) {
        // The last interval is shorter.
        w = {j, j + 1, static_cast<double>(r) / (np - step_ * j - 1)};
    } else {
        // From the last point on, or with a single point (n is 0), both ends coincide, so no index
        // beyond the grid is read.
        w = {j, j, 0.0};
    }
    return w;
}

double ComfortField::interpolate(const Weights& a1, const Weights& a2, int e) const {
    const double w1 = a1.w, w2 = a2.w;
    return (1 - w1) * (1 - w2) * grid(a2.lo, a1.lo, e) + (1 - w1) * w2 * grid(a2.hi, a1.lo, e) +
           w1 * (1 - w2) * grid(a2.lo, a1.hi, e) + w1 * w2 * grid(a2.hi, a1.hi, e);
}

PixelRadiance ComfortField::radianceAt(int p1, int p2) const {
    const Weights a1 = weights(p1, ny_, geom_.npy), a2 = weights(p2, nx_, geom_.npx);
    PixelRadiance out;
    out.t4Mean = interpolate(a1, a2, 10);
    for (int d = 1; d <= 6; ++d)
        out.t4[static_cast<std::size_t>(d - 1)] = interpolate(a1, a2, 10 + d);
    const int k =
        patches_.empty() ? -1 : patchAt(patches_, p1 * geom_.pixelSize, p2 * geom_.pixelSize);
    if (k >= 0) {
        const auto& patch = patches_[static_cast<std::size_t>(k)];
        out.inPatch = true;
        out.t4Mean += patch.term[6];
        for (std::size_t d = 0; d < 6; ++d) out.t4[d] += patch.term[d];
    }
    return out;
}

// Comfort values are not linear in the radiant fourth power, so the sun cannot simply be added to
// a blended value.
double ComfortField::valueAtRoomPixel(int p1, int p2, int valueIndex) const {
    const Weights a1 = weights(p1, ny_, geom_.npy), a2 = weights(p2, nx_, geom_.npx);
    const int k =
        patches_.empty() ? -1 : patchAt(patches_, p1 * geom_.pixelSize, p2 * geom_.pixelSize);
    if (k < 0) return interpolate(a1, a2, valueIndex);
    const PixelRadiance r = radianceAt(p1, p2);
    const double tmr = std::pow(r.t4Mean, 0.25) - 273.15;
    const auto cl = iso7730::clothingSurfaceTemp(person_, airTemp_, tmr);
    if (valueIndex >= 1 && valueIndex <= 6)
        return iso7730::operativeTemp(person_, cl.hc, airTemp_,
                                      r.t4[static_cast<std::size_t>(valueIndex - 1)]);
    if (valueIndex == 7) return iso7730::operativeTemp(person_, cl.hc, airTemp_, r.t4Mean);
    const double pmv = iso7730::pmv(person_, airTemp_, tmr, cl);
    return valueIndex == 8 ? pmv : iso7730::ppd(pmv);
}

// On a rotated map axis 2 runs up the screen, so py is flipped: mapH 200 and py 50 give p2 150.
double ComfortField::valueAtPixel(int px, int py, int valueIndex) const {
    if (rotated_) return valueAtRoomPixel(px, geom_.mapH - py, valueIndex);
    return valueAtRoomPixel(py, px, valueIndex);
}

}  // namespace comfortmap
