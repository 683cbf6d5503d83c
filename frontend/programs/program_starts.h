// The front end's starts of the post-processing programs on the open case:
// a program of an installation folder, started with the case folder (ending
// in "/") as its one argument and its working directory, waited for.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/model/app_state.h"
#include "platform/process.h"

namespace zomar::programs {

// Starts EXECUTABLE of FOLDER (matched without regard to letter case) on
// CASE_DIR; both paths are made absolute first. The argument is the case
// folder without a closing "/" followed by SUFFIX ("/" by default; the
// comfort maps take "/Comfort" or nothing).
platform::StartOutcome startCaseProgram(platform::ProgramStarter& starter,
                                        const std::filesystem::path& folder,
                                        const std::string& executable,
                                        const std::filesystem::path& caseDir,
                                        const std::string& suffix = "/");

// What the user is told of the end of the post program NAME: nothing ("")
// after a normal end; a start that failed or a crash as the starter said;
// else "NAME ended with the exit status N." and the last lines of its
// standard error, where it says why.
std::string programEndText(const std::string& name, const platform::StartOutcome& outcome);

// The diagram program: DIAGRAM/curvix on the current case.
platform::StartOutcome startDiagramProgram(const AppState& state,
                                           platform::ProgramStarter& starter);

}  // namespace zomar::programs
