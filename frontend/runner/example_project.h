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
inline constexpr const char* kExampleProject = "example";

struct ExampleActivation {
    enum class Kind { NoDemo, AlreadyActive, Activated, Failed };
    Kind kind = Kind::Failed;
    std::string message;  // the text shown under kExampleTitle
    fs::path
        projectsRoot;    // the folder that holds the example: the new projects root once activated
    std::string detail;  // for Failed: what went wrong, with the system's reason
};

// Activates the example of installation root ROOT (a relative ROOT counts
// from the working directory; every path stored is absolute): renames the
// climate file and the four library files to their real names and points
// the climate line of the example case's Site.inp at the climate file. Steps
// done before a failure stay done. Saving the new projects root in the
// settings is the caller's part.
ExampleActivation activateExample(const fs::path& root);

// The same in the projects folder PROJECTS itself (one that holds the
// example's folder and its climate file, as <root>/ZOMARPROJ does).
ExampleActivation activateExampleIn(const fs::path& projects);

// Whether this user may make the changes of the activation in the example of
// installation root ROOT: rename entries of <root>/ZOMARPROJ, of its example
// folder and of the example case.
bool canActivateInPlace(const fs::path& root);

// For an installation this user cannot change: copies the example of ROOT
// into the user's projects root PROJECTSROOT (made when missing), that is
// its folder "example" and its climate file, registers the project in
// PROJECTSROOT's PROJECTS.LIB and activates the copy there (projectsRoot is
// then PROJECTSROOT). Nothing is written over: a project "example" already in
// PROJECTSROOT is the activated copy (AlreadyActive) or a refusal that names
// it. A copy that fails is removed again.
ExampleActivation copyAndActivateExample(const fs::path& root, const fs::path& projectsRoot);

}  // namespace zomar::runner
