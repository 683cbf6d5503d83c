// The time loop of the thermal program: months, month parts, days and hour
// steps with the weather, the movable insulation, the gains, the network and
// its solution, and the summaries and tables they feed.
#pragma once

#include "calc/thermal/model.h"

namespace zqv {

// The shading model's set-up for the run (after the case input).
void XQV_SHADE_INIT(Qv& q);

// MNTHLY: the whole simulation period.
void MNTHLY(Qv& q);

}  // namespace zqv
