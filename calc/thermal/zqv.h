// The thermal-load program: the frame of its run (files, comfort sections,
// the input phase, the month loop, the period summary, the end).
#pragma once

#include "calc/common/core/frame.h"

namespace zqv {

// The program as the chain frame runs it.
zc::ProgramInfo programInfo();

// What the hours' iterations of a run took: the hour steps, their passes
// in all, and the most passes one hour step needed.
struct PassCount {
    long hours = 0, passes = 0;
    int most = 0;
};

// Settings of a run that no input file holds (the tests change them).
struct Settings {
    double tolerance;  // F: the hour's iteration ends when no node's error is estimated above it
    PassCount* passes = nullptr;  // when set, counts the passes of the run's hour steps
};
Settings defaultSettings();

// The body of the program, run inside the chain frame.
void run(zc::ChainRun& run);
void runWith(zc::ChainRun& run, const Settings& settings);

}  // namespace zqv
