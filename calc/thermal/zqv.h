// The thermal-load program: the frame of its run (files, comfort sections,
// the input phase, the month loop, the period summary, the end).
#pragma once

#include "calc/common/core/frame.h"
#include "calc/thermal/model.h"

namespace zqv {

// The program as the chain frame runs it.
zc::ProgramInfo programInfo();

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
