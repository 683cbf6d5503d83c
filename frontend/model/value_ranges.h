// The ranges the editors enforce on the values they save, in one table: the
// editors check a typed value against them, and the case preparation checks
// every value of a case's files against the same ranges before it hands the
// value to the calculation programs, so that a file edited by hand, copied
// or exported from a spreadsheet meets the rules the editors keep.
#pragma once

#include "calc/common/core/calendar.h"

namespace zomar {

// The calendar of the editors and the programs: every fourth year is a leap
// year, which is exact for the years 1901 to 2099 they allow.
inline bool IsLeapYear(int year) {
    return year % 4 == 0;
}
// The last day of MONTH (1..12) in a leap year when LEAP, else in a common year.
inline int LastDayOfMonth(int month, bool leap) {
    return zc::kMonthLengths[static_cast<std::size_t>((leap ? 12 : 0) + month - 1)];
}

// A closed range MIN..MAX, or open at a bound that is excluded. Values are
// compared in single precision, as the editors compare what is typed.
struct ValueRange {
    double min = 0;
    double max = 0;
    bool aboveMin = false;  // MIN itself is not allowed
    bool belowMax = false;  // MAX itself is not allowed

    bool holds(double value) const {
        const float v = static_cast<float>(value), lo = static_cast<float>(min),
                    hi = static_cast<float>(max);
        return (aboveMin ? v > lo : v >= lo) && (belowMax ? v < hi : v <= hi);
    }
};

inline constexpr double kLargeRealRange = 1e30;  // a real without a bound of its own

// ---- site, period and climate (SITE.INP)
inline constexpr ValueRange kLatitudeRange{-90, 90};
inline constexpr ValueRange kLongitudeRange{-180, 180};
inline constexpr ValueRange kTimeMeridianRange{-180, 180};
inline constexpr ValueRange kRotationRange{-360, 360};
inline constexpr ValueRange kYearRange{1901, 2099};
inline constexpr ValueRange kMonthRange{1, 12};
inline constexpr ValueRange kOutdoorTemperatureRange{-70, 70};
inline constexpr ValueRange kTerrainRange{0, 3};
inline constexpr double kNoFixedTemperature = -1000;  // stored when the temperature is not fixed

// ---- the hourly values of a climate file that the thermal program takes:
// bounds beyond any weather on Earth (air from -89 to 57 C, the sky down
// to about -140 C over the polar plateau, the sun's irradiance at most the
// 1413 W/m2 above the atmosphere at perihelion, gusts of 113 m/s), so that
// no measured or generated climate is refused.
inline constexpr ValueRange kClimateAirTemperatureRange{-100, 70};  // C
inline constexpr ValueRange kClimateSkyTemperatureRange{-150, 70};  // C
inline constexpr ValueRange kClimateIrradianceRange{0, 1500};       // W/m2
inline constexpr ValueRange kClimateWindSpeedRange{0, 120};         // m/s
inline constexpr ValueRange kClimateWindDirectionRange{0, 360};     // degrees

// ---- general parameters (GENPARS.INP)
inline constexpr ValueRange kReflectivityRange{0, 100};
inline constexpr ValueRange kSoilResistanceRange{0.01, 999};
inline constexpr ValueRange kExteriorCoefficientRange{0.01, 999};
inline constexpr ValueRange kInteriorCoefficientRange{0.01, 999};
inline constexpr ValueRange kFirstDayLoopsRange{1, 99};

// ---- fluids, advection and forced ventilation
inline constexpr ValueRange kFluidRange{1, 3};  // 1 air, 2 water, 3 rock bed
// The distance (m) and the area (m2) of an advection connection: what the
// field of 7 columns with 2 decimals of the prepared geometry file holds.
inline constexpr ValueRange kAdvectionRange{0, 9999.99};
// The most that the thermal program solves of an advection connection's
// area (m2) times the square root of its distance (m), to which the
// connection's conductance is proportional: the air flows of zones joined
// wider do not converge (they are one air volume in effect, whose parts'
// heat balances are solved zone by zone).
inline constexpr double kAdvectionWidthLimit = 7500;
inline constexpr ValueRange kFanFlowRange{-20000, 20000};  // l/s, either way
// A zone whose forced flows leave a net flow of this much or more (l/s) is
// unbalanced.
inline constexpr float kFanBalanceTolerance = 0.005f;

// ---- building elements (SURFACE.INP)
inline constexpr ValueRange kShapeRange{0, 4};  // shape codes of the element list
inline constexpr ValueRange kZenithRange{-180, 180};
inline constexpr ValueRange kAzimuthRange{-360, 360};
inline constexpr ValueRange kPositionRange{-999999, 999999};   // x, y, z and corner coordinates
inline constexpr ValueRange kDimensionRange{0, 999999, true};  // a length: above 0
inline constexpr ValueRange kHoleCornerRange{0.01, 999999};    // C and D of a rectangle with a hole
inline constexpr ValueRange kFrontSideRange{-1, 8};            // -1 ground, 0 outdoors, 1..8 zones
inline constexpr ValueRange kBackSideRange{0, 8};
inline constexpr ValueRange kPercentRange{0,
                                          100};  // absorptances, transmittances, front emittances
inline constexpr ValueRange kBackEmittanceRange{1, 100};
inline constexpr ValueRange kLeakageFlowRange{0, 10};  // l/s m2 at 50 Pa

// ---- constructions (OPAQUE.LIB, WALLS.LIB, MOVEINS.LIB)
inline constexpr ValueRange kConductivityRange{0.01, 500};
inline constexpr ValueRange kSpecificHeatRange{0.01, 5000};
inline constexpr ValueRange kDensityRange{0.01, 100000};
inline constexpr ValueRange kLayerThicknessRange{1, 99999};  // mm
inline constexpr ValueRange kCurtainResistanceRange{0, 1000000, true};
// The R-values of curtains that the preparation hands on: the editor's box
// holds four characters, so its smallest R-value is .001; far below that
// the thermal program's layer balance of a curtained window loses its
// precision and then becomes singular.
inline constexpr ValueRange kCurtainResistancePreparedRange{0.001, 1000000};

// ---- glazing (GLASSTP.INP, WNDTP.LIB)
inline constexpr ValueRange kGlassKindRange{1, 3};
inline constexpr ValueRange kGlassThicknessRange{0, 100, true};  // mm
inline constexpr ValueRange kGlassConstantRange{1, 9999.99,
                                                true};  // refraction index and extinction
inline constexpr ValueRange kGlassNormalRange{0, 100, true,
                                              true};  // transmittance and reflectance, kind 3
inline constexpr ValueRange kGlassAnglesRange{2, 15};
inline constexpr ValueRange kGapRange{0.1, 100};  // mm

// ---- gas types (GASTP.INP): each property at every temperature of a window,
// from kGasColdest to kGasWarmest degrees C. The bounds lie far outside every
// gas a window is filled with, from hydrogen and helium to xenon, sulphur
// hexafluoride and the heaviest vapours, so that no real gas is refused.
inline constexpr double kGasColdest = -50, kGasWarmest = 100;
inline constexpr ValueRange kGasConductivityRange{0.001, 1};    // W/m K
inline constexpr ValueRange kGasViscosityRange{1e-6, 1e-3};     // kg/m s
inline constexpr ValueRange kGasDensityRange{0.01, 100};        // kg/m3
inline constexpr ValueRange kGasPrandtlRange{0.05, 10};         // -
inline constexpr ValueRange kGasSpecificHeatRange{10, 100000};  // J/kg K

// ---- operation schedules (HVAC_Cal.Inp)
inline constexpr ValueRange kEfficiencyRange{0, 100};
// What the thermal program solves of an hour's values. Internal loads heat
// a volume beyond what its cooling takes away without end: the program
// solves at most this much (W) per m2 of the element surfaces facing the
// volume. A heating set point holds a volume at most this hot (C), a cooling
// set point at least this cold, with any heating or cooling power.
inline constexpr double kInternalLoadPerArea = 100;
inline constexpr double kHeatingSetPointMax = 400;
inline constexpr double kCoolingSetPointMin = -250;

}  // namespace zomar
