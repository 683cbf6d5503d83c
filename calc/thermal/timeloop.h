// The time loop of the thermal program: months, month parts, days and hour
// steps with the weather, the movable insulation, the gains, the network and
// its solution, and the summaries and tables they feed.
#pragma once

#include "calc/thermal/model.h"

namespace zqv {

// XQV_SHADE_INIT: the shading model of DAT1.DAT of RUN's case into SHADE,
// with the windows of WINLIB (null when the case has none) and, for a
// shading product (RUN.kivaret), the device library of the case opened into
// DEVICES; its report lines in LIS. Stops with kBadInput when the model's
// surfaces are not SF's sides.
void XQV_SHADE_INIT(const zc::ChainRun& run, const Surfaces& sf, const zc::window::WinLib* winlib,
                    zc::Listing& lis, std::unique_ptr<zc::shade::DeviceLibrary>& devices,
                    zc::shade::ShadeModel& shade);

// MNTHLY: the whole simulation period.
void MNTHLY(Qv& q);

}  // namespace zqv
