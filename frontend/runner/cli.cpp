#include "frontend/runner/cli.h"

#include <ostream>

namespace zomar::runner {

bool isCommandLineMode(const std::vector<std::string>& args) {
    return !args.empty() && args.front().rfind("--", 0) == 0;
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    err << "mwzomar: unknown mode " << (args.empty() ? std::string() : args.front()) << "\n";
    return 2;
}

}  // namespace zomar::runner
