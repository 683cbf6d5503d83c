// The thermal comfort field of Ambiq: over a grid of the calculation plane,
// for each of the six axis directions the plane radiant temperature and the
// operative temperature, the mean radiant and global operative temperature,
// and PMV and PPD after ISO 7730 (Fanger); sun patches add the direct sun
// where a map pixel lies in them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "post/comfortmap/core/view_factor.h"

namespace comfortmap {

inline constexpr double kSigma = 5.67e-8;  // W/(m2 K4)

// The person and the plane, as the parameter dialog holds them.
struct PersonParams {
    int clo = 10;    // clothing, tenths of a clo
    int met = 10;    // metabolic rate, tenths of a met
    int work = 0;    // external work, tenths of a met
    int airVel = 0;  // air velocity, tenths of a m/s
    int rh = 60;     // relative humidity, percent
    int absP = 70;   // short-wave absorptivity of the person, percent
    int emmP = 90;   // long-wave emissivity of the person, percent
};

// Fanger's comfort equations in the form of the program of ISO 7730
// (temperatures in kelvin with 273 in the clothing and PMV equations).
namespace iso7730 {

struct Clothing {
    double tcl = 0.0;  // clothing surface temperature, K
    double hc = 0.0;   // convective heat transfer coefficient, W/(m2 K)
};

// Clothing surface temperature and convective coefficient for air
// temperature TA and mean radiant temperature TMR (degC); at most 150 rounds.
Clothing clothingSurfaceTemp(const PersonParams& p, double ta, double tmr);
// Predicted mean vote. The evaporative (sweating) term counts only the
// internal heat production above 58.15 W/m2, as the standard does.
double pmv(const PersonParams& p, double ta, double tmr, const Clothing& cl);
// Predicted percentage of dissatisfied, from PMV.
double ppd(double pmv);
// Temperature (degC) of the uniform enclosure in which the person's surface
// gives off the heat it gives off with air temperature TA (degC) and radiant
// fourth power T4 (K4); Newton's method, at most a fixed number of rounds.
double operativeTemp(const PersonParams& p, double hc, double ta, double t4);

}  // namespace iso7730

// Progress of a field computation: DONE of TOTAL steps.
using Progress = std::function<void(long done, long total)>;

// Entries of a grid point: value indices 1..9 (six directional operative
// temperatures, global operative temperature, PMV, PPD), 10 the mean of the
// six plane radiant fourth powers, 11..16 those fourth powers.
inline constexpr int kComfortEntries = 16;

// The radiant state at a map pixel.
struct PixelRadiance {
    bool inPatch = false;
    std::array<double, 6> t4{};  // plane radiant fourth power facing direction 1..6, K4
    double t4Mean = 0.0;         // their mean (mean radiant fourth power), K4
};

class ComfortField {
  public:
    // Replaces the grid by one for STEP on GEOM; throws std::bad_alloc
    // when the memory cannot be had.
    void allocate(const MapGeometry& geom, int step);
    int step() const { return step_; }
    int nx() const { return nx_; }
    int ny() const { return ny_; }

    // Computes the field of HOUR on the plane at LEVEL tenths of a metre.
    void compute(const ComfortRoom& room, const ComfortHour& hour, const PersonParams& person,
                 int level, const Progress& progress = {});

    // Entry E (1..16) of grid point (IX, IY), IX along axis 2, IY along axis 1.
    double grid(int ix, int iy, int e) const { return grid_[index(ix, iy, e)]; }
    const std::vector<SunPatch>& patches() const { return patches_; }
    // Smallest and largest global operative temperature [0], PMV [1] and PPD [2] on the grid.
    const std::array<double, 3>& rangeLow() const { return low_; }
    const std::array<double, 3>& rangeHigh() const { return high_; }

    // The radiant state at room pixel (P1 along axis 1, P2 along axis 2).
    PixelRadiance radianceAt(int p1, int p2) const;
    // The value of VALUEINDEX (1..9) at room pixel (P1, P2).
    double valueAtRoomPixel(int p1, int p2, int valueIndex) const;
    // The same at screen pixel (PX, PY) of the map, counted from 1.
    double valueAtPixel(int px, int py, int valueIndex) const;

  private:
    struct Weights {
        int lo = 0, hi = 0;
        double w = 0.0;
    };
    std::size_t index(int ix, int iy, int e) const {
        return (static_cast<std::size_t>(iy) * static_cast<std::size_t>(nx_ + 1) +
                static_cast<std::size_t>(ix)) *
                   kComfortEntries +
               static_cast<std::size_t>(e - 1);
    }
    Weights weights(int p, int n, int np) const;
    double interpolate(const Weights& a1, const Weights& a2, int e) const;

    MapGeometry geom_;
    bool rotated_ = false;
    int step_ = -1;
    int nx_ = 0, ny_ = 0;
    std::vector<double> grid_;
    std::vector<SunPatch> patches_;
    PersonParams person_;
    double airTemp_ = 0.0;
    std::array<double, 3> low_{}, high_{};
};

}  // namespace comfortmap
