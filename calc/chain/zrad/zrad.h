// The solar program: for the first day of every month part of the period the
// sun's position hour by hour, the cosine of incidence and the effective
// sunlit area of every surface and the direct transmittance of every glazed
// element, written to 9.DAT for the thermal simulation, with the ZRAD
// section of the comfort base file and the listing Zrad.lis.
#pragma once

#include <memory>

#include "calc/chain/zrad/sunlit.h"
#include "calc/common/core/frame.h"

namespace zrad {

// Status codes: -501 a wrong period (it ends before it starts or covers more
// than twelve calendar months); -502 an input file that is missing, cannot
// be read or does not fit the program's tables.
inline constexpr int kWrongPeriod = -501;
inline constexpr int kBadInput = -502;

// Representative days per month: the first day of each of its parts.
inline constexpr int kPartsPerMonth = 4;

// The shading definitions of the case's faces: none in the normal mode. The
// device data of the shading-product mode are not read by this version, which
// stops on such a case rather than treat its devices as opaque screens.
std::unique_ptr<ShadingDefinitions> READ_SURFDATA(const zc::ChainRun& run);

// The body of the program, run inside the chain frame.
void run(zc::ChainRun& run);

}  // namespace zrad
