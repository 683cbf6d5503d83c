// The illuminance field of Lumetra: over a grid of the calculation plane,
// for each of the six axis directions the short-wave irradiance that the room
// surfaces send to a small plane facing that way; sun patches add the direct
// sun. Luminous efficacies turn W/m2 into lux when a pixel is evaluated.
#pragma once

#include <array>
#include <vector>

#include "post/comfortmap/core/thermal_comfort.h"

namespace comfortmap {

// The parameters of the daylight dialog that the illuminance depends on.
struct DaylightParams {
    int tvisTsol = 100;               // visible to solar transmittance, hundredths
    int cloudyDiffuseEfficacy = 121;  // lux per W/m2, diffuse, cloudy sky
    int clearDiffuseEfficacy = 146;   // lux per W/m2, diffuse, clear sky
    int directEfficacy = 103;         // lux per W/m2, direct
    int clearLevel = 200;             // direct radiation (W/m2) from which the sky is clear
};

// The factors of one diagram.
struct DaylightFactors {
    double tvf = 1.0;       // TVIS_TSOL / 100
    double kd = 121.0;      // diffuse efficacy of the hour's sky
    double direct = 103.0;  // direct efficacy
};

// The factors for an hour of direct radiation DIRECTRAD.
DaylightFactors daylightFactors(const DaylightParams& p, double directRad);

// Irradiance (W/m2) on a small plane at P facing direction D: the sum over
// the surfaces of view factor times the short-wave radiation leaving them.
double planeIrradiance(const ComfortRoom& room, const ComfortHour& hour, const Vec3& p, int d);

class DaylightField {
  public:
    // Replaces the grid by one for STEP on GEOM; throws std::bad_alloc
    // when the memory cannot be had.
    void allocate(const MapGeometry& geom, int step);
    int step() const { return step_; }
    // Grid points along axis 2 (columns) and axis 1 (rows) less one.
    int nx() const { return nx_; }
    int ny() const { return ny_; }
    // Width in pixels of the last grid interval along axis 1 and axis 2.
    int lastWidth1() const { return last1_; }
    int lastWidth2() const { return last2_; }

    // Computes the field of HOUR on the plane at LEVEL tenths of a metre.
    void compute(const ComfortRoom& room, const ComfortHour& hour, int level,
                 const Progress& progress = {});

    // Irradiance of direction D (1..6) at grid row J (1..NY+1, axis 1) and
    // column I (1..NX+1, axis 2).
    double grid(int j, int i, int d) const { return grid_[index(j, i, d)]; }
    const std::vector<SunPatch>& patches() const { return patches_; }
    double rangeLow(int d) const { return low_[static_cast<std::size_t>(d - 1)]; }
    double rangeHigh(int d) const { return high_[static_cast<std::size_t>(d - 1)]; }
    // The largest sun-patch term of direction D (0 without patches).
    double patchMax(int d) const { return patchMax_[static_cast<std::size_t>(d - 1)]; }

    // The illuminance (lux) of direction D at room pixel (P1, P2).
    double luxAtRoomPixel(int p1, int p2, int d, const DaylightFactors& f) const;
    // The same at screen pixel (PX, PY) of the map, counted from 1.
    double luxAtPixel(int px, int py, int d, const DaylightFactors& f) const;

  private:
    std::size_t index(int j, int i, int d) const {
        return ((static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx_ + 1)) +
                static_cast<std::size_t>(i - 1)) *
                   6 +
               static_cast<std::size_t>(d - 1);
    }
    struct Weights {
        int lo = 1, hi = 1;
        double w = 0.0;
    };
    Weights weights(int p, int n, int np, int last) const;

    MapGeometry geom_;
    bool rotated_ = false;
    int step_ = -1;
    int nx_ = 0, ny_ = 0, last1_ = 1, last2_ = 1;
    std::vector<double> grid_;
    std::vector<SunPatch> patches_;
    std::array<double, 6> low_{}, high_{}, patchMax_{};
};

}  // namespace comfortmap
