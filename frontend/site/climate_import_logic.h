// The climate-file import's rules: every climate file ("*.CLI" in any letter
// case) of a folder the user chooses is copied into the folder "Climate" of
// the installation root, where the site editor looks for climate files. The
// sources stay where they are. A file of the same name already in "Climate"
// is replaced only when the user agrees; the climate folder itself is
// refused as a source; the report names what was copied and what was not.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/site/site_logic.h"
#include "platform/prompt.h"

namespace zomar::site {

namespace fs = std::filesystem;

inline constexpr const char* kClimateFolder = "Climate";
inline constexpr int kHelpClimateImport = 12132;

// The installation's climate folder (found without regard to letter case
// below SystemPath); nothing when it does not exist.
std::optional<fs::path> installedClimateFolder(const AppState& state);

struct ImportReport {
    std::vector<std::string> copied;       // names copied (a replaced file included)
    std::vector<std::string> notReplaced;  // the user kept the file already there
    std::vector<std::string> failed;       // "name: reason"
    bool refused = false;                  // nothing was tried (no files, no target, same folder)
};

class ClimateImporter {
  public:
    ClimateImporter(const AppState& state, Prompter& prompter)
        : state_(state), prompter_(prompter) {}

    // Lists FOLDER: the selected directory, its sub-folders and its climate files.
    void setFolder(const fs::path& folder);
    // A sub-folder of the listed folder, or ".." for its parent.
    void openSubfolder(const std::string& name);
    const fs::path& folder() const { return listing_.folder; }
    const std::vector<std::string>& subfolders() const { return listing_.subfolders; }
    const std::vector<std::string>& files() const { return listing_.files; }

    // False, after "There are no files to copy", when no climate file is listed.
    bool checkClimateFilesToCopy();

    // Move: copies every listed file (each through a temporary file and a
    // rename, so a failed copy leaves no half file), asking before a file of
    // the same name is replaced, and shows the report.
    ImportReport copy();

  private:
    void tell(const ImportReport& report, const fs::path& target);

    const AppState& state_;
    Prompter& prompter_;
    ClimateFolder listing_;
};

}  // namespace zomar::site
