// What a run of the chain makes in a case folder, and the two things a run
// does before its first program so that it owns the case: the lock on the
// folder, and the removal of every result that its programs will make again.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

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

// The names of the files that a run of the marked programs makes anew,
// compared without regard to letter case: the listing and the scratch files
// of every program from the first marked one to the thermal program (what a
// later program made was computed from what the first one makes again) and,
// when any program is marked, the result tables of the thermal program and
// the comfort data made from them, also under the temporary names that
// earlier builds used. Nothing when no program is marked.
std::vector<std::string> runResultNames(const ProgramMarks& marks);

// Removes from CASEDIR, after the preparation has passed and before the
// first program starts, every file of runResultNames, the temporary files
// that a writer that was ended left there, and the comfort base file from
// the first section that a program from the first marked one on writes. So
// a run that stops leaves no result of an earlier run, and no result stays
// that was computed from the inputs before. Folders are never removed, nor
// the temporary files KEEP of the run's own writers that wait to be put in
// place. Throws std::runtime_error naming a file that could not be removed.
void removeRunResults(const fs::path& caseDir, const ProgramMarks& marks,
                      const std::vector<fs::path>& keep = {});

}  // namespace zomar::runner
