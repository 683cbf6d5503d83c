#include "frontend/runner/flags.h"

#include <exception>

#include "frontend/model/registers.h"
#include "frontend/model/text_helpers.h"
#include "platform/files.h"

namespace zomar::runner {

namespace {

bool fail(std::string* problem, const std::string& text) {
    if (problem) *problem = text;
    return false;
}

// Rewrites the flag line of CASEDIR: the trimmed first line completed to six
// characters, with CHANGE applied.
template <typename Change>
bool rewriteFlags(const fs::path& caseDir, std::string* problem, Change change) {
    std::error_code ec;
    if (!fs::is_directory(caseDir, ec)) return true;  // no case folder: nothing to mark
    const fs::path file = platform::resolveFile(caseDir, kThermalFile);
    ReadResult read;
    std::string line;
    if (auto text = OpenForReading(file, read))
        line = ReadTrimmedLine(*text);
    else if (read.outcome == ReadOutcome::Unreadable)
        return fail(problem, ReadProblemText(read));
    if (line.size() < 6) line += std::string(6 - line.size(), 'X');
    change(line);
    // A file that holds this line alone already is not written again: a
    // run marks its programs so before it starts them, mostly over the
    // same flags.
    if (read.outcome == ReadOutcome::Read) try {
            if (platform::readBytes(file) == line + "\r\n") return true;
        } catch (const std::exception&) {
            // Written below, or its failure told.
        }
    try {
        platform::writeLinesAtomic(file, {line}, platform::Durability::durable);
    } catch (const std::exception& e) {
        return fail(problem, e.what());
    }
    return true;
}

}  // namespace

std::string readFlags(const fs::path& caseDir) {
    auto text = TextFile::open(platform::resolveFile(caseDir, kThermalFile));
    return text ? ReadTrimmedLine(*text) : std::string();
}

bool markCaseModules(const fs::path& caseDir, const ModuleMarks& marks, std::string* problem) {
    return rewriteFlags(caseDir, problem, [&](std::string& line) {
        for (size_t k = 0; k < 6; ++k)
            if (marks[k]) line[k] = 'X';
    });
}

bool markModulesToRerun(const std::string& target, const fs::path& projectDir,
                        const ModuleMarks& marks, std::string* problem) {
    if (target != "ALL") return markCaseModules(target, marks, problem);
    const CaseRegister reg = ReadCaseRegisterFile(projectDir);
    if (reg.outcome == ReadOutcome::Unreadable)
        return fail(problem, UnreadableRegisterText(reg.file, false));
    bool ok = true;
    for (const CaseRecord& r : reg.records) {
        // A name that would lead out of the project folder names no case.
        const std::optional<fs::path> caseDir = CaseDirectory(projectDir, r.name);
        if (!caseDir) continue;
        std::string failure;
        if (!markCaseModules(*caseDir, marks, &failure) && ok) {
            ok = false;
            if (problem) *problem = failure;
        }
    }
    return ok;
}

bool markModulesDone(const fs::path& caseDir, const ModuleMarks& succeeded, std::string* problem) {
    return rewriteFlags(caseDir, problem, [&](std::string& line) {
        for (size_t k = 0; k < 6; ++k)
            if (succeeded[k]) line[k] = '-';
    });
}

}  // namespace zomar::runner
