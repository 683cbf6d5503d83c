// Activation of the example project that the installation ships under
// <root>/ZOMARPROJ with its climate file and libraries stored under names
// ending in "_Temp".
#pragma once

#include <filesystem>
#include <string>

namespace zomar::runner {

namespace fs = std::filesystem;

inline constexpr const char* kExampleTitle = "Project Example";
inline constexpr const char* kExampleClimateFile = "QuorlinW(QL).cli";

struct ExampleActivation {
    enum class Kind { NoDemo, AlreadyActive, Activated, Failed };
    Kind kind = Kind::Failed;
    std::string message;     // the text shown under kExampleTitle
    fs::path projectsRoot;   // <root>/ZOMARPROJ: the new projects root once activated
    std::string detail;      // for Failed: what went wrong
};

// Activates the example of installation root ROOT (a relative ROOT counts
// from the working directory; every path stored is absolute): renames the
// climate file and the four library files to their real names and points
// the climate line of the example case's Site.inp at the climate file. Steps
// done before a failure stay done. Saving the new projects root in the
// settings is the caller's part.
ExampleActivation activateExample(const fs::path& root);

}  // namespace zomar::runner
