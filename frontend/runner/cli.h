// The front end's command-line modes that run without a window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zomar::runner {

// Handles "mwzomar --run ..." and the other window-less modes. ARGS are the
// program's arguments after its name. Returns the process exit status.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// True when ARGS ask for a window-less mode (the first argument starts with "--").
bool isCommandLineMode(const std::vector<std::string>& args);

}  // namespace zomar::runner
