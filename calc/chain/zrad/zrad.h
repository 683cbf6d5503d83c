// The solar program: for the first day of every month part of the period the
// sun's position hour by hour, the cosine of incidence and the effective
// sunlit area of every surface and the direct transmittance of every glazed
// element, written to 9.DAT for the thermal simulation, with the ZRAD
// section of the comfort base file and the listing Zrad.lis.
#pragma once

#include <memory>

#include "calc/chain/zrad/sunlit.h"
#include "calc/common/core/frame.h"
#include "calc/common/window/winlib.h"

namespace zrad {

// Status codes: -501 a wrong period (it ends before it starts or covers more
// than twelve calendar months); -502 an input file that is missing, cannot
// be read or does not fit the program's tables.
inline constexpr int kWrongPeriod = -501;
inline constexpr int kBadInput = -502;

// Representative days per month: the first day of each of its parts.
inline constexpr int kPartsPerMonth = 4;

// The shading definitions of the case's faces: none in the normal mode. In
// shading-product mode the surface data of DAT1.DAT with the devices of the
// case's kivaret.lib: a screen whose face carries a device lets the beam
// through by the device's direct-to-direct transmittance. LIB holds the
// window types of glazed elements; SURFACES is the surface count of 7.DAT,
// which the faces must match (else kBadInput). A table limit (faces,
// venetian blinds) stops with kBadInput and its message; the other stops of
// the surface data are fatal input errors reported in the listing.
std::unique_ptr<ShadingDefinitions> READ_SURFDATA(zc::ChainRun& run, const zc::window::WinLib& lib,
                                                  int surfaces);

// The body of the program, run inside the chain frame.
void run(zc::ChainRun& run);

}  // namespace zrad
