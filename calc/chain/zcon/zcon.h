// The wall response program: wall types from dat2.dat, elements from 3.DAT,
// the node models and element U-values in 8.DAT, the listing Zcon.lis.
#pragma once

#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"
#include "calc/common/scratch/dat3.h"
#include "calc/common/scratch/dat8.h"
#include "calc/common/walls/wallresp.h"

namespace zcon {

// The wall types as the wall response model computes them.
using zc::walls::WallType;

using zc::limits::kMaxElements;
inline constexpr int kMaxNodeTotal = 2000;  // nodes of all walls of a case

// U-values of glazing, Btu/(h ft2 F).
inline constexpr double kSinglePaneU = 1.0 / 0.018928666;
inline constexpr double kGapResistance =
    0.17 * zc::units::kConductanceSIGaps;  // per gap between panes
inline constexpr double kKind6U = 2.0;

struct ElementList {
    std::vector<zc::Dat8Element> records;  // every element but the shading screens
    int activeCount = 0;                   // elements of kind 1 or more
    int nodeTotal = 0;                     // nodes of the kind-1 elements' walls
};

// Element records and U-values from the walls of 3.DAT. Throws zc::CalcError
// for an element naming a wall type outside 1..NWT, zc::FatalError for a
// glazed element without panes. Appends the summary to LISTING.
ElementList DAASS(const zc::Dat3& elements, const std::vector<WallType>& walls,
                  std::vector<std::string>& listing);

// Throws zc::CalcError (-411) naming wall type W and its dat2.dat lines
// FIRSTLINE to LASTLINE when a value of the wall that 8.DAT holds as a
// 32-bit real does not fit one: a U-value, node conductance or capacity
// beyond the normal range of single precision, a step matrix beyond it.
void checkSinglePrecision(int w, const WallType& wall, int firstLine, int lastLine);

// The wall records of 8.DAT for the computed wall types.
zc::Dat8Wall toDat8Wall(const WallType& w);

// The program's work inside the chain frame.
void runZcon(zc::ChainRun& run);

}  // namespace zcon
