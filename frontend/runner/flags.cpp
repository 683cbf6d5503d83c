#include "frontend/runner/flags.h"
#include "frontend/model/text_helpers.h"

#include "platform/files.h"

namespace zomar::runner {

namespace {

// Reads the trimmed flag line and completes it to six characters.
std::string flagLine(const fs::path& caseDir) {
    std::string line = readFlags(caseDir);
    if (line.size() < 6) line += std::string(6 - line.size(), 'X');
    return line;
}

void writeFlagLine(const fs::path& caseDir, const std::string& line) {
    platform::writeLinesAtomic(platform::resolveForWrite(caseDir, "THERMAL.INP"), {line});
}

}  // namespace

std::string readFlags(const fs::path& caseDir) {
    std::optional<fs::path> file = platform::findFile(caseDir, "THERMAL.INP");
    if (!file || !fs::is_regular_file(*file)) return {};
    std::vector<std::string> lines = platform::readLines(*file);
    return lines.empty() ? std::string() : zomar::TrimBlanks(lines.front());
}

void markCaseModules(const fs::path& caseDir, const ModuleMarks& marks) {
    std::error_code ec;
    if (!fs::is_directory(caseDir, ec)) return;  // no case folder: nothing to mark
    std::string line = flagLine(caseDir);
    for (size_t k = 0; k < 6; ++k)
        if (marks[k]) line[k] = 'X';
    writeFlagLine(caseDir, line);
}

void markModulesToRerun(const std::string& target, const fs::path& projectDir,
                        const ModuleMarks& marks) {
    if (target != "ALL") {
        markCaseModules(target, marks);
        return;
    }
    std::optional<fs::path> reg = platform::findFile(projectDir, "CASES.LIB");
    if (!reg || !fs::is_regular_file(*reg)) return;
    for (const std::string& raw : platform::readLines(*reg)) {
        std::string line = zomar::TrimBlanks(raw);
        size_t dash = line.find(" -");
        std::string name = zomar::TrimBlanks(dash == std::string::npos ? std::string() : line.substr(0, dash));
        // A blank or malformed register line names no case, nor does a name
        // that would lead out of the project folder.
        if (name.empty() || !zomar::IsSafeEntryName(name)) continue;
        markCaseModules(platform::resolveFile(projectDir, name), marks);
    }
}

void markModulesDone(const fs::path& caseDir, const ModuleMarks& succeeded) {
    std::error_code ec;
    if (!fs::is_directory(caseDir, ec)) return;
    std::string line = flagLine(caseDir);
    for (size_t k = 0; k < 6; ++k)
        if (succeeded[k]) line[k] = '-';
    writeFlagLine(caseDir, line);
}

}  // namespace zomar::runner
