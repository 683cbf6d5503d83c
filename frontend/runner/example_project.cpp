#include "frontend/runner/example_project.h"

#include "frontend/model/registers.h"
#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::runner {

namespace {

constexpr const char* kLibraries[] = {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"};
constexpr const char* kTemp = "_Temp";

fs::path absolutePath(const fs::path& p) {
    std::error_code ec;
    return fs::absolute(p, ec).lexically_normal();
}

// Copies the folder SOURCE to the new folder TARGET with everything in it,
// as the user's own: folders made with the user's default permissions and
// every file writable by the user, whatever the installation's modes were
// (activation renames, and every run writes, in the copy). Links are copied
// as links. "" when done, else what failed, with the system's reason.
std::string copyAsOwn(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    auto failedCopy = [&](const fs::path& from, const fs::path& to) {
        return "Cannot copy " + platform::pathText(from) + " to " + platform::pathText(to) + ": " +
               ec.message();
    };
    if (!fs::create_directory(target, ec) || ec) return failedCopy(source, target);
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path to = target / fs::relative(it->path(), source, ec);
        if (ec) break;
        const fs::file_status st = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_symlink(st)) {
            fs::copy_symlink(it->path(), to, ec);
        } else if (fs::is_directory(st)) {
            fs::create_directory(to, ec);
        } else if (fs::is_regular_file(st)) {
            platform::copyOwnFile(it->path(), to, fs::copy_options::none, ec);
        }
        if (ec) return failedCopy(it->path(), to);
    }
    return ec ? failedCopy(source, target) : std::string();
}

ExampleActivation failed(ExampleActivation result, const std::string& detail) {
    result.kind = ExampleActivation::Kind::Failed;
    result.message = "Some problem occurred";
    result.detail = detail;
    return result;
}

}  // namespace

ExampleActivation activateExample(const fs::path& givenRoot) {
    // The climate path goes into the case input, where the programs read it
    // from the case folder: it must not depend on where we were started.
    return activateExampleIn(absolutePath(givenRoot) / "ZOMARPROJ");
}

ExampleActivation activateExampleIn(const fs::path& givenProjects) {
    ExampleActivation result;
    std::error_code ec;
    const fs::path projects = absolutePath(givenProjects);
    result.projectsRoot = projects;
    if (!platform::findFile(projects, "PROJECTS.LIB")) {
        result.kind = ExampleActivation::Kind::NoDemo;
        result.message = "No demo project found";
        return result;
    }
    const std::string climate = kExampleClimateFile;
    const fs::path climateTemp = projects / (climate + kTemp);
    if (!fs::is_regular_file(climateTemp, ec)) {
        result.kind = ExampleActivation::Kind::AlreadyActive;
        result.message = "The demo project is already active";
        return result;
    }
    const fs::path climatePath = projects / climate;
    fs::rename(climateTemp, climatePath, ec);
    if (ec)
        return failed(result,
                      "Cannot rename " + platform::pathText(climateTemp) + ": " + ec.message());

    std::optional<fs::path> project = platform::findFile(projects, "Example");
    if (!project) return failed(result, "No folder Example in " + platform::pathText(projects));
    if (std::optional<fs::path> caseDir = platform::findFile(*project, "Case1")) {
        if (std::optional<fs::path> site = platform::findFile(*caseDir, "Site.inp")) {
            try {
                std::vector<std::string> lines = platform::readLines(*site);
                for (std::string& line : lines) {
                    line = platform::trimBlanks(line);
                    // The climate-file line points at the shipped climate file.
                    if (zomar::ToLowerText(line).find("cli") != std::string::npos)
                        line = climatePath.string();
                }
                platform::writeLinesAtomic(*site, lines, platform::Durability::durable);
            } catch (const std::exception& e) {
                return failed(result, e.what());
            }
        }
    }
    for (const char* name : kLibraries) {
        const fs::path from = *project / (std::string(name) + kTemp);
        fs::rename(from, *project / name, ec);
        if (ec)
            return failed(result,
                          "Cannot rename " + platform::pathText(from) + ": " + ec.message());
    }
    result.kind = ExampleActivation::Kind::Activated;
    result.message = "The demo project is successfully activated";
    return result;
}

bool canActivateInPlace(const fs::path& root) {
    const fs::path projects = absolutePath(root) / "ZOMARPROJ";
    if (!platform::writableFolder(projects)) return false;
    const std::optional<fs::path> project = platform::findFile(projects, "Example");
    if (!project) return true;  // activation will say what is missing
    if (!platform::writableFolder(*project)) return false;
    const std::optional<fs::path> caseDir = platform::findFile(*project, "Case1");
    return !caseDir || platform::writableFolder(*caseDir);
}

ExampleActivation copyAndActivateExample(const fs::path& root, const fs::path& givenProjectsRoot) {
    ExampleActivation result;
    const fs::path shipped = absolutePath(root) / "ZOMARPROJ";
    const fs::path projects = absolutePath(givenProjectsRoot);
    result.projectsRoot = projects;
    const std::optional<fs::path> source = platform::findFile(shipped, "Example");
    const std::string climate = kExampleClimateFile;
    std::optional<fs::path> climateSource = platform::findFile(shipped, climate + kTemp);
    if (!climateSource) climateSource = platform::findFile(shipped, climate);
    if (!platform::findFile(shipped, "PROJECTS.LIB") || !source || !climateSource) {
        result.kind = ExampleActivation::Kind::NoDemo;
        result.message = "No demo project found";
        return result;
    }
    std::error_code ec;
    fs::create_directories(projects, ec);
    if (!fs::is_directory(projects, ec))
        return failed(result, "The projects root " + platform::pathText(projects) +
                                  " could not be made: " + ec.message());
    const zomar::ProjectRegister reg = zomar::ReadProjectRegisterFile(projects);
    if (reg.outcome == zomar::ReadOutcome::Unreadable)
        return failed(result, zomar::UnreadableRegisterText(reg.file, true));
    bool registered = false;
    for (const zomar::ProjectRecord& r : reg.records)
        registered = registered || zomar::ToLowerText(r.name) == kExampleProject;
    if (registered || zomar::FindNamedFolder(projects, kExampleProject)) {
        // The copy made earlier, activated: nothing to do. Anything else of
        // that name is the user's and stays as it is.
        if (platform::findFile(projects, climate) &&
            !platform::findFile(projects, climate + kTemp)) {
            result.kind = ExampleActivation::Kind::AlreadyActive;
            result.message = "The demo project is already active";
            return result;
        }
        return failed(result,
                      "The projects root " + platform::pathText(projects) +
                          " already holds a project example; the example is not copied over it");
    }

    // The copy: the example's folder (its libraries under their "_Temp"
    // names) and the climate file, then the register line.
    const fs::path target = projects / kExampleProject;
    bool climateCopied = false;
    // Only what the copy made is removed again.
    auto undo = [&](const std::string& why) {
        if (zomar::IsDirectChild(projects, target)) zomar::DeleteDirTree(target);
        std::error_code ignored;
        if (climateCopied) fs::remove(projects / (climate + kTemp), ignored);
        return failed(result, why);
    };
    if (const std::string problem = copyAsOwn(*source, target); !problem.empty())
        return undo(problem);
    for (const char* name : kLibraries) {
        // An installation activated by its owner holds the libraries under
        // their real names: the copy is activated as a shipped one is.
        const fs::path real = target / name;
        if (fs::exists(real, ec) && !fs::exists(target / (std::string(name) + kTemp), ec)) {
            fs::rename(real, target / (std::string(name) + kTemp), ec);
            if (ec) return undo("Cannot rename " + platform::pathText(real) + ": " + ec.message());
        }
    }
    climateCopied = platform::copyOwnFile(*climateSource, projects / (climate + kTemp),
                                          fs::copy_options::none, ec);
    if (ec)
        return undo("Cannot copy " + platform::pathText(*climateSource) + " to " +
                    platform::pathText(projects) + ": " + ec.message());
    if (!zomar::AppendProjectRecord(projects, kExampleProject))
        return undo("The project register " + platform::pathText(projects / "PROJECTS.LIB") +
                    " could not be written");
    ExampleActivation done = activateExampleIn(projects);
    return done;
}

}  // namespace zomar::runner
