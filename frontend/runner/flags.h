// Recalculation flags of a case: THERMAL.INP holds one line of six
// characters, one per chain program in chain order; "X" = must run again,
// "-" = ran successfully since the last change that affects it.
//
// No call here throws: a flag file that cannot be read or written is
// reported through the result and PROBLEM (which then names the file), and
// the caller shows it.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace zomar::runner {

namespace fs = std::filesystem;

using ModuleMarks = std::array<bool, 6>;  // Znod, Zkf, Zpix, Zcon, Zrad, Zqv

// The flag line of a new case.
inline constexpr const char* kNewCaseFlags = "XXXXXX";

// Puts "X" at every marked position of CASEDIR/THERMAL.INP; other positions
// keep their character. The line is read trimmed and rewritten alone (later
// lines are dropped). A missing or empty file, or a line shorter than six
// characters, is completed to six characters with "X" first, so the case
// is never left without its flags. A file that holds the line as it would
// be written is left as it is. A missing case folder marks nothing.
bool markCaseModules(const fs::path& caseDir, const ModuleMarks& marks,
                     std::string* problem = nullptr);

// TARGET "ALL" (exactly, upper case) marks every case listed in
// PROJECTDIR/CASES.LIB; any other target is a case folder. A missing
// register marks nothing; an unreadable one is a failure. Every case is
// marked even when one of them fails; PROBLEM names the first failure.
bool markModulesToRerun(const std::string& target, const fs::path& projectDir,
                        const ModuleMarks& marks, std::string* problem = nullptr);

// After a complete run: "-" at each position whose program succeeded.
bool markModulesDone(const fs::path& caseDir, const ModuleMarks& succeeded,
                     std::string* problem = nullptr);

// The flag line of CASEDIR as it stands (trimmed first line; "" when missing
// or unreadable).
std::string readFlags(const fs::path& caseDir);

}  // namespace zomar::runner
