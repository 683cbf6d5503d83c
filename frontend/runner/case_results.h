// What a run of the chain makes in a case folder, and the two things a run
// does before its first program so that it owns the case: the lock on the
// folder, and the removal of every result that its programs will make again.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "frontend/runner/run_status.h"
#include "platform/folder_lock.h"

namespace zomar::runner {

namespace fs = std::filesystem;

// Which of the six chain programs (chain order) a run starts.
using ProgramMarks = std::array<bool, kChainPrograms>;

// Why LOCK (the lock on a case folder, platform::FolderLock, not held) keeps
// a run from the case: the case is being
// calculated, by which process; or the folder could not be locked.
std::string caseLockText(const platform::FolderLock& lock);

// Removes from CASEDIR, after the preparation has passed and before the
// first program starts, every result that the marked programs will make and
// the temporary files that a writer that was ended left there. The results
// are the scratch files and listings of those programs and, when any program
// is marked, the result tables of the thermal program and the comfort data
// made from them (each in any letter case, also under the temporary names
// that earlier builds used), and the comfort base file from the first
// section a marked program writes. So a run that stops leaves none of an
// earlier run's results, and no program after it takes one for current.
// Folders are never removed. Throws std::runtime_error naming a file that
// could not be removed.
void removeRunResults(const fs::path& caseDir, const ProgramMarks& marks);

}  // namespace zomar::runner
