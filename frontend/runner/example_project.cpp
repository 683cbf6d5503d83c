#include "frontend/runner/example_project.h"
#include "frontend/model/text_helpers.h"

#include <cctype>

#include "platform/files.h"

namespace zomar::runner {

ExampleActivation activateExample(const fs::path& givenRoot) {
    ExampleActivation result;
    std::error_code ec;
    // The climate path goes into the case input, where the programs read it
    // from the case folder: it must not depend on where we were started.
    const fs::path root = fs::absolute(givenRoot, ec).lexically_normal();
    const fs::path projects = root / "ZOMARPROJ";
    result.projectsRoot = projects;
    if (!platform::findFile(projects, "PROJECTS.LIB")) {
        result.kind = ExampleActivation::Kind::NoDemo;
        result.message = "No demo project found";
        return result;
    }
    const std::string climate = kExampleClimateFile;
    const fs::path climateTemp = projects / (climate + "_Temp");
    if (!fs::is_regular_file(climateTemp, ec)) {
        result.kind = ExampleActivation::Kind::AlreadyActive;
        result.message = "The demo project is already active";
        return result;
    }
    auto fail = [&](const std::string& detail) {
        result.kind = ExampleActivation::Kind::Failed;
        result.message = "Some problem occurred";
        result.detail = detail;
        return result;
    };
    const fs::path climatePath = projects / climate;
    fs::rename(climateTemp, climatePath, ec);
    if (ec) return fail("Cannot rename " + platform::pathText(climateTemp) + ": " + ec.message());

    std::optional<fs::path> project = platform::findFile(projects, "Example");
    if (!project) return fail("No folder Example in " + platform::pathText(projects));
    if (std::optional<fs::path> caseDir = platform::findFile(*project, "Case1")) {
        if (std::optional<fs::path> site = platform::findFile(*caseDir, "Site.inp")) {
            try {
                std::vector<std::string> lines = platform::readLines(*site);
                for (std::string& line : lines) {
                    line = zomar::TrimBlanks(line);
                    // The climate-file line points at the shipped climate file.
                    if (zomar::ToLowerText(line).find("cli") != std::string::npos) line = climatePath.string();
                }
                platform::writeLinesAtomic(*site, lines);
            } catch (const std::exception& e) {
                return fail(e.what());
            }
        }
    }
    for (const char* name : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"}) {
        const fs::path from = *project / (std::string(name) + "_Temp");
        fs::rename(from, *project / name, ec);
        if (ec) return fail("Cannot rename " + platform::pathText(from) + ": " + ec.message());
    }
    result.kind = ExampleActivation::Kind::Activated;
    result.message = "The demo project is successfully activated";
    return result;
}

}  // namespace zomar::runner
