// The interior-radiation program: optical properties of every surface,
// radiation tensors of every zone with their energy check, and the files
// 6.DAT (for the thermal simulation) and 7.DAT (for the solar program).
#pragma once

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"

namespace zpix {

// Table sizes of the program; larger input is refused on reading.
using zc::limits::kMaxElements;
using zc::limits::kMaxSurfaces;
using zc::limits::kMaxZones;
using zc::limits::kMaxZoneSurfaces;
inline constexpr int kMaxPacked = zc::limits::kMaxFactors;

// Status codes: -301 a failed energy check; -302 input beyond a table size,
// inconsistent between 2.DAT and 5.DAT, a window without a window type, or a
// 5.DAT that cannot be read or holds values that no geometry has.
inline constexpr int kEnergyCheckFailed = -301;
inline constexpr int kBadInput = -302;

// The long-wave radiation constant in Btu/(h ft2 R4).
inline constexpr double kSigma = zc::units::kSigmaEnglish;

// Optical values of an element of kind 5, 7, 8 or 9: its kind carries no
// window type, so it is taken as an opaque wall.
inline constexpr double kUntypedEmittance = 0.9;
inline constexpr double kUntypedAbsorptance = 0.5;

// The body of the program, run inside the chain frame.
void run(zc::ChainRun& run);

}  // namespace zpix
