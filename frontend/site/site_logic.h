// The site editor's rules: the site, period and climate of a case in
// SITE.INP, the climate-file panel (folder and file choice, the wind-data
// test and the reading of the file's header) and the checks of the fields.
// The dialog only forwards the user's changes to a SiteEditor and shows its
// state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/shell/editor_form.h"
#include "platform/prompt.h"

namespace zomar::site {

namespace fs = std::filesystem;

inline constexpr int kHelpSite = 12112;
inline constexpr const char* kSiteCheckTitle = "Site / Period / Climate - Check";

// The twelve text fields of the dialog, by designer name.
enum class SiteField {
    Latitude,
    Longitude,
    Timem,
    Rotation,
    FDYear,
    FDMonth,
    FDDay,
    LDYear,
    LDMonth,
    LDDay,
    Climate,
    T_T,
};
inline constexpr int kSiteFieldCount = 12;
const char* siteFieldName(SiteField field);

// What the dialog shows.
struct SiteForm {
    std::string text[kSiteFieldCount];  // by SiteField
    std::string solarOption = "0";      // the stored text of line 12, or "0"/"1" after a click
    int temperatureOption = 0;          // 0 hourly values, 1 fixed temperature
    bool wind = false;                  // "Recalculate wind data for building height"
    bool windEnabled = true;            // false while the climate file has no wind data
    int terrain = 0;                    // 0..3, the chosen terrain type

    std::string& operator[](SiteField f) { return text[static_cast<int>(f)]; }
    const std::string& operator[](SiteField f) const { return text[static_cast<int>(f)]; }
};

// The outcome of a check: the message lines (each ended by a carriage
// return) and the first failing field.
using SiteCheck = shell::EditorCheck<SiteField>;

// The fourteen checks of the fields, in their order. A relative climate
// path is looked for in CASEDIR, where the programs read it.
SiteCheck checkSiteFields(const SiteForm& form, const fs::path& caseDir = {});

// The 14 lines of SITE.INP for FORM.
std::vector<std::string> siteInpLines(const SiteForm& form);

// ---- the climate file -------------------------------------------------------

// The wind-data test of a typed or chosen path: nothing when the trimmed
// path names no readable file; else whether the first line, trimmed, has
// "1" as its second character.
std::optional<bool> climateHasWindData(const std::string& path, const fs::path& caseDir = {});

// The value after KEY ("latitude:", "longitude:", "time meridian:") in the
// first header line that holds it, compared in lower case: leading blanks
// skipped, up to the first blank. Nothing when no line holds the key or the
// file cannot be read.
std::optional<std::string> climateHeaderValue(const fs::path& file, const std::string& key);

// The date after KEY ("1:st day:", "last day:") as year, month and day texts
// (year "." month "." day).
struct DateTexts {
    std::string year, month, day;
};
std::optional<DateTexts> climateHeaderDate(const fs::path& file, const std::string& key);

// The folder shown by the panel and its contents: the sub-folders and the
// files whose name ends in ".cli" in any letter case, each sorted.
struct ClimateFolder {
    fs::path folder;
    std::vector<std::string> subfolders;
    std::vector<std::string> files;
};
ClimateFolder listClimateFolder(const fs::path& folder);

// The folder that choosing NAME in the folder list of FOLDER opens: its
// parent for ".." (the root stays the root), else the sub-folder NAME.
fs::path subfolderStep(const fs::path& folder, const std::string& name);

// ---- the editor -------------------------------------------------------------

class SiteEditor {
  public:
    SiteEditor(AppState& state, Prompter& prompter) : state_(state), prompter_(prompter) {}

    // Fills the fields from SITE.INP of the current case, or the defaults
    // when it is missing. False (after a message naming the file) when the
    // file is there but cannot be read: the editor must not open then, or
    // OK would overwrite the file with the defaults.
    bool load();

    const SiteForm& form() const { return form_; }
    bool modified() const { return modified_; }
    // Whether the wind message is shown and what it says.
    bool windMessageVisible() const { return windVisible_; }
    bool windDataUsed() const { return windUsed_; }
    static const char* windMessage(bool used);
    bool terrainEnabled() const { return form_.wind; }
    const ClimateFolder& panel() const { return panel_; }

    // A text field changed (typed, pasted or set by the code): the modified
    // flag is set when the text differs; a new climate path runs the
    // wind-data test.
    void setText(SiteField field, const std::string& text);
    void chooseSolarOption(int option);        // Option1 (0) or Option2 (1)
    void chooseTemperatureOption(int option);  // Option3 (0) or Option4 (1)
    void setWind(bool on);                     // ignored while the box is locked
    void chooseTerrain(int index);             // 0..3

    // The panel: open a sub-folder ("..", the parent), or any folder.
    void openFolder(const fs::path& folder);
    void openSubfolder(const std::string& name);
    // A file of the panel chosen: Climate becomes its path and the latitude,
    // longitude, time meridian and the period are read from its header (a
    // message names each key the header lacks).
    void chooseClimateFile(const std::string& name);

    // OK: the checks (one message with every failure), then SITE.INP and,
    // when anything was changed, the marks of Zrad and Zqv. False when the
    // dialog must stay open; FOCUS receives the field to focus.
    bool ok(std::optional<SiteField>* focus = nullptr);
    // Cancel: true when the dialog may close (nothing changed, or Yes with a
    // passed save, or No).
    bool cancel(std::optional<SiteField>* focus = nullptr);

  private:
    void windTest();
    void readHeaderInto(SiteField field);
    void readPeriod();
    fs::path caseDir() const { return state_.CurCaseDir; }

    AppState& state_;
    Prompter& prompter_;
    SiteForm form_;
    bool modified_ = false;
    bool windVisible_ = false;
    bool windUsed_ = false;
    ClimateFolder panel_;
};

}  // namespace zomar::site
