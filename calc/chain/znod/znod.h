// The geometry decoder: turns every building element of the prepared
// geometry (dat1.dat) into walls and their surfaces, checks the chain's
// limits, and produces the listing records, the scratch files 1.DAT to 4.DAT
// and the first section of the comfort base file.
#pragma once

#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/scratch/dat1.h"
#include "calc/common/scratch/dat2.h"
#include "calc/common/scratch/dat3.h"
#include "calc/common/scratch/dat4.h"

namespace znod {

// The chain's limits, unit factors and pi.
using zc::kPiFiveDigits;
using zc::limits::kMaxCorners;
using zc::limits::kMaxWalls;
using zc::limits::kMaxZones;
using zc::limits::kMaxZoneSurfaces;
using zc::limits::kSystemNodes;
using zc::units::kFeetPerMetre;
using zc::units::kSqFeetPerSqMetre;
inline constexpr int kNodeMaximum = 408;  // shown with the node estimate

// Status codes of the decoder.
namespace code {
inline constexpr int kFluid = -101;         // fluid code of a zone not 1 to 3
inline constexpr int kBackGround = -102;    // back side on the ground
inline constexpr int kBackOutdoors = -103;  // back side outdoors, front side not
inline constexpr int kNoArea = -104;        // A x B not above 0 (shape other than 2)
inline constexpr int kHole = -105;          // hole not inside its wall
inline constexpr int kMovIns = -106;        // movable-insulation flag not 0 or 1
inline constexpr int kZoneSurfaces = -107;  // too many surfaces facing a zone
inline constexpr int kWalls = -108;         // too many walls
inline constexpr int kLimit = -109;         // another fixed limit of the tables
inline constexpr int kReadError = -110;     // dat1.dat cannot be read
inline constexpr int kDat4Error = -111;  // DAT4.DAT (the comfort zone) is missing or cannot be read
}  // namespace code

inline constexpr const char* kStartMarker = "C***ZNOD-S";
inline constexpr const char* kEndMarker = "C***ZNOD-E";

// Everything the decoder writes, kept until the run ends so that the files
// are written whole (also after a detected error: then as far as they got).
struct Output {
    std::vector<std::string> listing;  // after the banner
    zc::Dat1 dat1;                     // title only until every element is decoded
    zc::Dat2 dat2;
    zc::Dat3 dat3;  // without its end record until the end
    zc::Dat4 dat4;
    std::vector<std::string> komfort;  // the ZNOD section of Kmfrtbas.DAT
};

// Decodes the records of dat1.dat (DAT1) with the comfort zone of the case
// (COMFORTZONE, -2 for none) into OUT. Throws zc::CalcError with the codes
// above for a detected error, zc::FatalError for a wall of kind 10 (the run
// stops without a status entry); OUT then holds what was produced so far.
void decode(zc::RecordReader& dat1, int comfortZone, Output& out);

}  // namespace znod
