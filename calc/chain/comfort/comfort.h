// The comfort program: it joins the comfort sections of a finished run and
// the surface temperatures into Comfort.GGG and its direct-access form
// Comfort.DDD, which the comfort and daylight maps read. It keeps out of the
// run-status protocol.
#pragma once

#include <ostream>
#include <string>

namespace comfortprog {

// Runs the program on the case directory CASEDIR (ending in "/"). First the
// temporary files that an ended run left of the two files are removed. Both
// files are written under temporary names and renamed at the end; when no
// file is written, both are removed and the reason goes to ERR. Returns the exit
// status: 0 when the files are written, 1 otherwise.
int run(const std::string& caseDir, std::ostream& err);

}  // namespace comfortprog
