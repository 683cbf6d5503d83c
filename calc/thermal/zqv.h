// The thermal-load program: the frame of its run (files, comfort sections,
// the input phase, the month loop, the period summary, the end).
#pragma once

#include "calc/common/core/frame.h"

namespace zqv {

// The program as the chain frame runs it.
zc::ProgramInfo programInfo();

// The body of the program, run inside the chain frame.
void run(zc::ChainRun& run);

}  // namespace zqv
