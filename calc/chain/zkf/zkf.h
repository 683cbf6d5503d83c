// The view-factor program: reads the surface polygons of 1.DAT, sets up the
// surfaces and zones, computes each zone's view factors, writes the listing,
// the comfort section and 5.DAT.
#pragma once

#include "calc/chain/zkf/model.h"
#include "calc/common/core/frame.h"
#include "calc/common/scratch/dat5.h"

namespace zkf {

// The contents of 5.DAT for the model (OUTDTA).
zc::Dat5 OUTDTA(const Model& model);

// The work of the program within the chain frame (ZKF).
void runZkf(zc::ChainRun& run);

}  // namespace zkf
