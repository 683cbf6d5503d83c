/*
 * Computes irradiances on a horizontal grid for six axis directions and turns them into lux at a
 * pixel. A field must be allocated before it is computed for an hour; evaluation then interpolates
 * the grid and adds the direct sun of a patch that covers the pixel. Efficacies enter only at
 * evaluation, so changing them needs no new computation of the field.
 */
#include "post/comfortmap/core/daylight.h"

#include <algorithm>
#include <limits>

namespace comfortmap {

DaylightFactors daylightFactors(const DaylightParams& p, double directRad) {
    DaylightFactors f;
    f.tvf = p.tvisTsol / 100.0;
    // The level itself counts as clear: with the defaults, 200 W/m2 takes 146 lux per W/m2 and 199
    // takes 121.
    f.kd = directRad >= p.clearLevel ? p.clearDiffuseEfficacy : p.cloudyDiffuseEfficacy;
    f.direct = p.directEfficacy;
    return f;
}

double planeIrradiance(const ComfortRoom& room, const ComfortHour& hour, const Vec3& p, int d) {
    std::vector<double> f;
    viewFactors(room, p, d, f);
    double e = 0.0;
    // The view factors and the hour's surfaces are matched by position, so HOUR must belong to
    // ROOM.
    for (std::size_t k = 0; k < f.size(); ++k) e += f[k] * hour.surfaces[k].swRad;
    return e;
}

void DaylightField::allocate(const MapGeometry& geom, int step) {
    const int s = std::max(step, 1);
    // Grid points lie at pixels 1, 1 + s, 1 + 2s and so on, with one more at the last pixel. For
    // npy = 10 and s = 4, ny is 3 and the rows lie at 1, 5, 9 and 10; last1_ is then 8 % 4 + 1 =
    // 1.
    const int ny = std::max((geom.npy + s - 2) / s, 0), nx = std::max((geom.npx + s - 2) / s, 0);
    std::vector<double> g(static_cast<std::size_t>(ny + 1) * static_cast<std::size_t>(nx + 1) * 6);
    // The new grid is built before a member changes, so a failed allocation leaves the old field
    // intact.
    grid_.swap(g);
    geom_ = geom;
    step_ = s;
    nx_ = nx;
    ny_ = ny;
    last1_ = std::max((geom.npy - 2) % s, 0) + 1;
    last2_ = std::max((geom.npx - 2) % s, 0) + 1;
    patches_.clear();
}

void DaylightField::compute(const ComfortRoom& room, const ComfortHour& hour, int level,
                            const Progress& progress) {
    rotated_ = room.rotated;
    const double ps = geom_.pixelSize;
    const double levelM = level / 10.0;

    patchMax_.fill(0.0);
    patches_ = sunPatchGeometry(room, hour, levelM, ps);
    if (!patches_.empty()) {
        const Vec3 S = sunInRoomAxes(room, hour);
        for (auto& patch : patches_) {
            const double q =
                hour.directRad * hour.surfaces[static_cast<std::size_t>(patch.window)].directFactor;
            for (int d = 1; d <= 6; ++d) {
                const auto& dv = directionVector(d);
                // The product is negative for a plane that faces away from the sun; such a plane
                // gets a term of 0.
                const double t = q * (S[0] * dv[0] + S[1] * dv[1] + S[2] * dv[2]);
                const std::size_t k = static_cast<std::size_t>(d - 1);
                patch.term[k] = t > 0.0 ? t : 0.0;
                patchMax_[k] = std::max(patchMax_[k], patch.term[k]);
            }
        }
    }

    low_.fill(std::numeric_limits<double>::max());
    high_.fill(-std::numeric_limits<double>::max());
    const long total = static_cast<long>(nx_ + 1) * (ny_ + 1) * 6;
    long done = 0;
    for (int i = 1; i <= nx_ + 1; ++i) {
        for (int j = 1; j <= ny_ + 1; ++j) {
            const double p1 = j <= ny_ ? (step_ * (j - 1) + 1) * ps : room.lx - ps;
            const double p2 = i <= nx_ ? (step_ * (i - 1) + 1) * ps : room.ly - ps;
            const Vec3 p{p1, p2, levelM};
            for (int d = 1; d <= 6; ++d) {
                const double e = planeIrradiance(room, hour, p, d);
                grid_[index(j, i, d)] = e;
                const std::size_t k = static_cast<std::size_t>(d - 1);
                low_[k] = std::min(low_[k], e);
                high_[k] = std::max(high_[k], e);
                ++done;
                if (progress) progress(done, total);
            }
        }
    }
}

DaylightField::Weights DaylightField::weights(int p, int n, int np, int last) const {
    p = std::clamp(p, 1, std::max(np, 1));
    // Whole steps come first: with step 4 and np = 10, pixel 7 gives j = 2 and weight (7 - 4 - 1)
    // / 4 = 0.5, halfway between pixels 5 and 9. The last interval can be narrower and divides by
    // its own width.
    if (p < np - last) {
        const int j = (step_ + p - 1) / step_;
        return {j, j + 1, static_cast<double>(p - (j - 1) * step_ - 1) / step_};
    }
    if (p < np) return {n, n + 1, static_cast<double>(p - np + last) / last};
    return {n + 1, n + 1, 0.0};
}

double DaylightField::luxAtRoomPixel(int p1, int p2, int d, const DaylightFactors& f) const {
    double raw;
    if (step_ == 1) {
        raw = grid(std::clamp(p1, 1, ny_ + 1), std::clamp(p2, 1, nx_ + 1), d);
    } else {
        const Weights a1 = weights(p1, ny_, geom_.npy, last1_),
                      a2 = weights(p2, nx_, geom_.npx, last2_);
        const double w1 = a1.w, w2 = a2.w;
        raw = (1 - w1) * (1 - w2) * grid(a1.lo, a2.lo, d) + (1 - w1) * w2 * grid(a1.lo, a2.hi, d) +
              w1 * (1 - w2) * grid(a1.hi, a2.lo, d) + w1 * w2 * grid(a1.hi, a2.hi, d);
    }
    double lux = f.kd * f.tvf * raw;
    if (!patches_.empty()) {
        // The direct sun is looked up at the pixel itself, not interpolated, so a patch keeps its
        // sharp edge.
        const int k = patchAt(patches_, p1 * geom_.pixelSize, p2 * geom_.pixelSize);
        if (k >= 0)
            lux += f.direct * f.tvf *
                   patches_[static_cast<std::size_t>(k)].term[static_cast<std::size_t>(d - 1)];
    }
    return lux;
}

double DaylightField::luxAtPixel(int px, int py, int d, const DaylightFactors& f) const {
    // In a rotated map axis 2 runs up the screen, so py = mapH is room pixel 1.
    if (rotated_) return luxAtRoomPixel(px, geom_.mapH - py + 1, d, f);
    return luxAtRoomPixel(py, px, d, f);
}

}  // namespace comfortmap
