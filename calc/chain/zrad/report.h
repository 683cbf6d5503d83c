// The day block of 9.DAT and the sunlit-area report of the listing (OUTDT3).
#pragma once

#include <string>
#include <vector>

#include "calc/chain/zrad/sunlit.h"
#include "calc/common/scratch/dat9.h"

namespace zrad {

// The day block: sunlit areas, cosines and normals of the surfaces that do
// not belong to shading screens, in surface order, and the sunlit areas of
// all surfaces.
zc::Dat9Part dayBlock(const Model& m, const DayResults& day, double rotation);

// The listing report of a day: per zone (0 the outdoors, then 1 to nz) the
// hourly sunlit area of each of its surfaces and of the whole zone, in
// square metres; VOLUMES per zone in ft3.
std::vector<std::string> sunlitReport(const Model& m, const DayResults& day,
                                      const std::vector<double>& volumes);

}  // namespace zrad
