// The constants that the programs share: the fixed limits of the chain's
// tables, the factors between the SI units of the files and listings and the
// English units the programs compute in, and pi in each precision a program
// computes with. Every program and scratch-file codec takes them from here.
#pragma once

#include <numbers>

namespace zc {

// Fixed limits of the tables. Input beyond them is refused when it is read,
// with the program's error code and a message that names the limit.
namespace limits {
inline constexpr int kMaxZones = 9;        // zones of a case
inline constexpr int kMaxZoneNumber = 20;  // zone numbers the view-factor tables hold
inline constexpr int kMaxWalls = 200;      // walls of a case, holes counted: one element each
inline constexpr int kMaxElements = kMaxWalls;
inline constexpr int kMaxSurfaces = 2 * kMaxWalls;  // two per wall
inline constexpr int kMaxCorners = 10;              // corners of one surface
inline constexpr int kMaxZoneSurfaces = 27;         // surfaces facing one zone
inline constexpr int kMaxFactors =
    kMaxZones * kMaxZoneSurfaces * kMaxZoneSurfaces;  // 6561 packed entries
inline constexpr int kGridCells = 8;                  // integration cells per side of a surface
inline constexpr int kMaxGridPoints = kGridCells * kGridCells;
inline constexpr int kSystemNodes = 2409;  // nodes of the thermal network
inline constexpr int kMaxMaterials = 200;  // materials of the wall constructions
inline constexpr int kMaxWallLayers = 20;  // layers of one construction
inline constexpr int kMaxWallTypes = 100;  // constructions of a case
inline constexpr int kMaxWallOrder = 10;   // interior nodes of a construction in 8.DAT
}  // namespace limits

// Unit factors: a value in the SI unit is the value in the English unit
// times the factor, unless the name says the other way round.
namespace units {
inline constexpr double kFeetPerMetre = 3.2808;
inline constexpr double kSqFeetPerSqMetre = 10.764;
inline constexpr double kCubicMetresPerCubicFoot = 0.028316846;
inline constexpr double kFeetPerCm = 0.393696 / 12.0;
inline constexpr double kCmPerFoot = 30.48037;
inline constexpr double kCmPerInch = 2.5400307;
inline constexpr double kConductivitySI = 1.731;    // W/(m K) per Btu/(h ft F)
inline constexpr double kSpecificHeatSI = 1.167;    // Wh/(kg K) per Btu/(lb F)
inline constexpr double kDensitySI = 16.018;        // kg/m3 per lb/ft3
inline constexpr double kConductanceSI = 5.678263;  // W/(m2 K) per Btu/(h ft2 F)
// The factor the other way is 1 / 5.678263 = 0.1761102 Btu/(h ft2 F) per
// W/(m2 K) (and m2 K/W per h ft2 F/Btu). The programs take it, and zcon
// the factor itself, in the precision their results are made with:
inline constexpr double kConductanceEnglish = 0.1761095;         // the window rating
inline constexpr double kConductanceEnglishWindows = 0.1761094;  // the programs' window balance
inline constexpr double kConductanceEnglishFilms = 0.1761;       // zqv's film coefficients
inline constexpr double kResistanceSI = 0.17611;                 // zqv's movable insulation
inline constexpr double kConductanceSIGaps = 5.6786;             // zcon's gaps between panes
// The Stefan-Boltzmann constant in Btu/(h ft2 R4).
inline constexpr double kSigmaEnglish = 1.714e-9;
}  // namespace units

// Pi itself: the sun's hour angle and colatitude, the shading model's sky
// grid, the window optics, the view factors of the edge integrals, the
// climate generator and the windowed programs.
inline constexpr double kPi = std::numbers::pi;
// Pi to five digits, as the geometry decoder (and the preparation's check of
// its corners), the wall response, the day's angle of the sun's declination
// and the thermal network compute with it; their results are made with this
// value.
inline constexpr double kPiFiveDigits = 3.14159;
// Pi to single precision, as the degree-to-radian helper, the blinds and
// the window rating take it.
inline constexpr double kPiSingle = 3.1415927;
// Pi to four digits, as the window rating's blind tables take it.
inline constexpr double kPiFourDigits = 3.1416;

}  // namespace zc
