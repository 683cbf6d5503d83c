// The thermal-load program: the frame of its run (files, comfort sections,
// the input phase, the month loop, the period summary, the end).
#pragma once

#include <vector>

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

// The summed hour steps of a run (the first step, which only settles the
// initial state, and the passes of a first day before its last are not):
// every node's temperature (F) and every zone's heating and cooling (Btu/h)
// of each, hour after hour.
struct HourTrace {
    int nodes = 0, zones = 0;
    std::vector<double> temperatures;  // nodes 1..nodes of each hour
    std::vector<double> loads;         // heating and cooling of zones 1..zones of each hour
};

// Settings of a run that no input file holds (the tests change them).
struct Settings {
    double tolerance;  // F: the hour's iteration ends when no node's error is estimated above it
    // The air flows' passes end when every zone's net inflow is at most this
    // share of the flows through it.
    double airTolerance;
    PassCount* passes = nullptr;  // when set, counts the passes of the run's hour steps
    HourTrace* trace = nullptr;   // when set, keeps the run's hours
};
Settings defaultSettings();

// The body of the program, run inside the chain frame.
void run(zc::ChainRun& run);
void runWith(zc::ChainRun& run, const Settings& settings);

}  // namespace zqv
