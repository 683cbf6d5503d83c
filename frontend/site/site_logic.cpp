/*
 * Reads SITE.INP into a SiteForm, checks the form, writes it back as fixed-order lines, and pulls
 * wind, position and period data out of climate files. In SiteEditor, load() fills form_ and the
 * folder panel directly, while later changes pass through the setters, which raise modified_. A
 * new climate path also leads to windTest(), which keeps the wind flags in step with the file.
 * ok() runs checkSiteFields, then siteInpLines, then the write, and cancel() reuses ok() as its
 * save step. load() has to succeed before the form is shown or saved.
 */
#include "frontend/site/site_logic.h"

#include <algorithm>
#include <system_error>

#include "frontend/model/case_inputs.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/runner/flags.h"
#include "frontend/shell/editor_support.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::site {

using shell::acceptReadResult;
using shell::inSingleRange;
using shell::markCurrentCase;
using shell::rangeLine;
using shell::writeCaseFile;

namespace {

// Indexed by the numeric value of SiteField, so the order must follow the enum and its length must
// follow kSiteFieldCount.
constexpr const char* kFieldNames[kSiteFieldCount] = {
    "Latitude", "Longitude", "Timem",   "Rotation", "FDYear",  "FDMonth",
    "FDDay",    "LDYear",    "LDMonth", "LDDay",    "Climate", "T_T",
};

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes above 0x7f, such as those of UTF-8 letters, are negative and
        // would count as control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// The date of a field triple as year x 10000 + month x 100 + day, each the
// number its text starts with.
double dateNumber(const SiteForm& f, SiteField year, SiteField month, SiteField day) {
    // Month and day together stay below 10000 for real dates, so comparing two results compares
    // the dates: 2024, 2 and 5 give 20240205.
    return LeadingNumber(platform::trimBlanks(f[year])) * 10000 +
           LeadingNumber(platform::trimBlanks(f[month])) * 100 +
           LeadingNumber(platform::trimBlanks(f[day]));
}

// The header line holding KEY (compared in lower case), and the text after
// the key with its leading blanks removed.
std::optional<std::string> textAfterKey(const fs::path& file, const std::string& key) {
    auto in = TextFile::open(file);
    if (!in) return std::nullopt;
    while (!in->atEnd()) {
        const std::string line = ReadTrimmedLine(*in);
        // The match is made in a lower-case copy but the text is cut from the original line, so
        // the value keeps its letter case. KEY itself must be given in lower case.
        const auto at = ToLowerText(line).find(key);
        if (at == std::string::npos) continue;
        std::string rest = line.substr(at + key.size());
        // With nothing but blanks after the key the whole rest is erased. The caller then gets an
        // empty text, which differs from nullopt, the sign that the key is absent.
        rest.erase(0, rest.find_first_not_of(' ') == std::string::npos
                          ? rest.size()
                          : rest.find_first_not_of(' '));
        return rest;
    }
    return std::nullopt;
}

// The last day of the month of a date's year and month fields: the
// programs' calendar stops on a day beyond it (31 February). 31 while the
// year or the month is not valid, so that only their own checks fail.
int lastDayOf(const SiteForm& f, SiteField year, SiteField month) {
    const std::string y = platform::trimBlanks(f[year]), m = platform::trimBlanks(f[month]);
    if (!inSingleRange(y, kYearRange) || !inSingleRange(m, kMonthRange)) return 31;
    const int mon = static_cast<int>(LeadingNumber(m));
    if (mon < 1 || mon > 12) return 31;
    // February gives 29 for 2024 and 28 for 2023.
    return LastDayOfMonth(mon, IsLeapYear(static_cast<int>(LeadingNumber(y))));
}

}  // namespace

const char* siteFieldName(SiteField field) {
    return kFieldNames[static_cast<int>(field)];
}

SiteCheck checkSiteFields(const SiteForm& f, const fs::path& caseDir) {
    SiteCheck check(std::vector<std::string>(std::begin(f.text), std::end(f.text)));
    // A failure is recorded and the checks go on, so one message can list several faults. The
    // order of the calls below is the order of its lines and decides which field counts as the
    // first failing one.
    auto range = [&](SiteField field, const char* head, const ValueRange& r) {
        if (!inSingleRange(platform::trimBlanks(f[field]), r))
            check.fail(field, rangeLine(head, r));
    };
    // Moves the upper limit with the month: for April 2024 a day of 31 is refused and the range in
    // the message ends at 30.
    auto days = [&](SiteField year, SiteField month) {
        return ValueRange{1, static_cast<double>(lastDayOf(f, year, month))};
    };
    range(SiteField::Latitude, "Latitude must be a value (", kLatitudeRange);
    range(SiteField::Rotation, "Rotation must be a value (", kRotationRange);
    range(SiteField::FDYear, "Year must be a value (", kYearRange);
    range(SiteField::FDMonth, "Month must be a value (", kMonthRange);
    range(SiteField::FDDay, "Day must be a value (", days(SiteField::FDYear, SiteField::FDMonth));
    range(SiteField::LDYear, "Year must be a value (", kYearRange);
    range(SiteField::LDMonth, "Month must be a value (", kMonthRange);
    range(SiteField::LDDay, "Day must be a value (", days(SiteField::LDYear, SiteField::LDMonth));
    // Runs even when a date field has already failed, so one wrong field can add two lines: month
    // 13 in the first date gives 20241301, which is above a last date of 20241231.
    if (dateNumber(f, SiteField::FDYear, SiteField::FDMonth, SiteField::FDDay) >
        dateNumber(f, SiteField::LDYear, SiteField::LDMonth, SiteField::LDDay))
        check.fail(SiteField::FDYear, "Last date must be greater than First date");
    // Any length and blanks inside pass: the programs read the whole record.
    const std::string climate = platform::trimBlanks(f[SiteField::Climate]);
    // The path becomes one line of SITE.INP, and a line break inside it would shift the lines
    // after it.
    if (hasControlCharacter(climate) || !FileExists(ClimateFileOf(climate, caseDir)))
        check.fail(SiteField::Climate, "File does not exist, or has a control character in it");
    const std::string tt = platform::trimBlanks(f[SiteField::T_T]);
    // The value is checked whichever temperature option is chosen, because siteInpLines writes it
    // in both cases. A blank passes here and is refused below only for the fixed temperature.
    if (!tt.empty() && !(IsNumberText(tt) && LeadingNumber(tt) >= kOutdoorTemperatureRange.min &&
                         LeadingNumber(tt) <= kOutdoorTemperatureRange.max))
        check.fail(SiteField::T_T,
                   rangeLine("Temperatur must be a value (", kOutdoorTemperatureRange));
    if (tt.empty() && f.temperatureOption == 1)
        check.fail(SiteField::T_T, "No outdoor temparture set !");
    range(SiteField::Longitude, "Longitude must be a value (", kLongitudeRange);
    range(SiteField::Timem, "Time meridian must be a value (", kTimeMeridianRange);
    return check;
}

// load() reads these lines back by position, so a change in order or number must be made in both
// places: one combined line, ten single fields and three option lines.
std::vector<std::string> siteInpLines(const SiteForm& f) {
    auto t = [&](SiteField field) { return platform::trimBlanks(f[field]); };
    std::vector<std::string> lines;
    // load() splits this line at the tabs into latitude, wind flag and terrain.
    lines.push_back(t(SiteField::Latitude) + kTabText + SignedNumberText(f.wind ? 1 : 0) +
                    kTabText + SignedNumberText(f.terrain) + kTabText);
    // This is the file's order, not the enum's: Climate comes before the dates, so a plain loop
    // over SiteField would write the wrong lines.
    for (SiteField field :
         {SiteField::Longitude, SiteField::Timem, SiteField::Rotation, SiteField::Climate,
          SiteField::FDYear, SiteField::FDMonth, SiteField::FDDay, SiteField::LDYear,
          SiteField::LDMonth, SiteField::LDDay})
        lines.push_back(t(field));
    lines.push_back(platform::trimBlanks(f.solarOption));
    lines.push_back(std::to_string(f.temperatureOption));
    const std::string tt = t(SiteField::T_T);
    // A blank temperature is stored as a marker value, so the last line always holds text.
    lines.push_back(tt.empty() ? NumberText(kNoFixedTemperature) : tt);
    return lines;
}

// ---- the climate file -------------------------------------------------------

std::optional<bool> climateHasWindData(const std::string& path, const fs::path& caseDir) {
    const fs::path file = ClimateFileOf(path, caseDir);
    if (file.empty() || !FileExists(file)) return std::nullopt;
    auto in = TextFile::open(file);
    if (!in) return std::nullopt;
    const std::string first = ReadTrimmedLine(*in);
    // The size test guards the index: an empty or one-character first line means a readable file
    // without wind data, not nullopt. A line starting "01" gives true, one starting "10" gives
    // false.
    return first.size() >= 2 && first[1] == '1';
}

std::optional<std::string> climateHeaderValue(const fs::path& file, const std::string& key) {
    auto rest = textAfterKey(file, key);
    if (!rest) return std::nullopt;
    // Without a blank, find gives npos and substr keeps the whole rest. "Latitude: 59.4 N" gives
    // "59.4".
    return rest->substr(0, rest->find(' '));
}

std::optional<DateTexts> climateHeaderDate(const fs::path& file, const std::string& key) {
    auto rest = textAfterKey(file, key);
    if (!rest) return std::nullopt;
    DateTexts date;
    std::string* parts[] = {&date.year, &date.month, &date.day};
    size_t pos = 0;
    // Parts the text lacks stay empty: "1990.1" gives year "1990" and month "1", then pos is 7,
    // past the size of 6, and the loop ends with no day.
    for (int i = 0; i < 3 && pos <= rest->size(); ++i) {
        const size_t dot = rest->find('.', pos);
        const size_t end = dot == std::string::npos ? rest->size() : dot;
        *parts[i] = rest->substr(pos, end - pos);
        pos = end + 1;
    }
    return date;
}

ClimateFolder listClimateFolder(const fs::path& folder) {
    ClimateFolder listing;
    listing.folder = folder;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing: the listing is
    // then empty, or holds the names read before the error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Kept apart from ec so that an entry whose type cannot be read does not end the loop; it
        // is then judged by its name alone.
        std::error_code typeError;
        // Tested before the ending, so a folder named "x.cli" is listed as a folder. A file needs
        // at least one character before ".cli".
        if (it->is_directory(typeError)) {
            listing.subfolders.push_back(name);
        } else if (name.size() > 4 && ToLowerText(name.substr(name.size() - 4)) == ".cli") {
            listing.files.push_back(name);
        }
    }
    std::sort(listing.subfolders.begin(), listing.subfolders.end());
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

fs::path subfolderStep(const fs::path& folder, const std::string& name) {
    if (name != "..") return folder / name;
    // From "/a/b" this gives "/a". A relative path of a single name has no parent and is returned
    // unchanged, as the root is.
    return folder.has_parent_path() && folder != folder.root_path() ? folder.parent_path() : folder;
}

// ---- the editor -------------------------------------------------------------

const char* SiteEditor::windMessage(bool used) {
    return used ? "Hourly wind data is used in HVAC-calculations"
                : "Hourly wind data is not used in HVAC-calculations";
}

bool SiteEditor::load() {
    // Starts from a fresh form, so nothing of an earlier case survives a second load.
    form_ = SiteForm{};
    form_[SiteField::Rotation] = "0";
    form_[SiteField::T_T] = " ";
    SiteData site;
    const ReadResult read = ReadSiteInp(caseDir(), site);
    if (!acceptReadResult(prompter_, read, "Site")) return false;
    const ReadOutcome outcome = read;
    fs::path start = fs::path(state_.SystemPath) / "Climate";
    if (outcome != ReadOutcome::Missing) {
        const std::string& line1 = site[1];
        form_[SiteField::Latitude] = platform::trimBlanks(StrBefore(line1, kTabText));
        const std::string rest = StrAfter(line1, kTabText);
        // For a first line of 59.4, 1 and 2 separated by tabs, the wind flag is 1 and the terrain
        // 2.
        const int wind = LeadingInteger(StrBefore(rest, kTabText));
        const int terrain = LeadingInteger(StrBefore(StrAfter(rest, kTabText), kTabText));
        form_.wind = wind == 1;
        // A terrain outside 0..3 falls back to 0, which keeps the range that chooseTerrain also
        // enforces.
        form_.terrain = terrain >= 0 && terrain <= 3 ? terrain : 0;
        form_[SiteField::Longitude] = site[2];
        form_[SiteField::Timem] = site[3];
        form_[SiteField::Rotation] = site[4];
        form_[SiteField::Climate] = site[5];
        // Must follow the reading of both the wind flag and the climate path: a file without wind
        // data clears the stored flag.
        windTest();
        const fs::path climate = ClimateFileOf(site[5], caseDir());
        // A climate file that is not found gives only a warning. Loading goes on and the panel
        // opens in the default Climate folder.
        if (FileExists(climate))
            start = climate.parent_path();
        else
            prompter_.message("Site", " No climatic data file found : " + site[5], Buttons::Ok,
                              Icon::Warning);
        const SiteField dates[] = {SiteField::FDYear, SiteField::FDMonth, SiteField::FDDay,
                                   SiteField::LDYear, SiteField::LDMonth, SiteField::LDDay};
        for (int i = 0; i < 6; ++i) form_[dates[i]] = site[6 + i];
        // A short file keeps the defaults of the lines it lacks.
        if (!platform::trimBlanks(site[12]).empty()) form_.solarOption = site[12];
        form_.temperatureOption = LeadingInteger(site[13]) == 1 ? 1 : 0;
        // The marker for no fixed temperature is shown as a blank, which siteInpLines turns back
        // into the marker.
        form_[SiteField::T_T] = site[14] == "-1000" ? " " : site[14];
    }
    openFolder(start);
    // Also serves the case of a missing SITE.INP, where the call above did not run and the wind
    // state could be left from an earlier load.
    windTest();
    modified_ = false;
    return true;
}

// When no file can be read, only the message is hidden, and the wind box keeps its state while a
// path is being typed. A file with wind data unlocks the box without ticking it; one without
// clears and locks it.
void SiteEditor::windTest() {
    const auto wind = climateHasWindData(form_[SiteField::Climate], caseDir());
    windVisible_ = wind.has_value();
    if (!wind) return;
    windUsed_ = *wind;
    if (*wind) {
        form_.windEnabled = true;
    } else {
        form_.wind = false;
        form_.windEnabled = false;
    }
}

void SiteEditor::setText(SiteField field, const std::string& text) {
    if (form_[field] == text) return;
    form_[field] = text;
    modified_ = true;
    // Comes after the new text is stored, because windTest reads the path from form_.
    if (field == SiteField::Climate) windTest();
}

void SiteEditor::chooseSolarOption(int option) {
    form_.solarOption = option == 1 ? "1" : "0";
    modified_ = true;
}

void SiteEditor::chooseTemperatureOption(int option) {
    form_.temperatureOption = option == 1 ? 1 : 0;
    modified_ = true;
}

// The wind box and the terrain are saved in SITE.INP and change the thermal
// program's wind: a change of either is an edit like any other.
void SiteEditor::setWind(bool on) {
    if (!form_.windEnabled || form_.wind == on) return;
    form_.wind = on;
    modified_ = true;
}

void SiteEditor::chooseTerrain(int index) {
    if (index < 0 || index > 3 || form_.terrain == index) return;
    form_.terrain = index;
    modified_ = true;
}

void SiteEditor::openFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path shown = folder;
    // Falls back step by step, from the folder asked for to SystemPath and then to the root, so
    // the panel has a folder to list even when a stored path is gone.
    if (shown.empty() || !fs::is_directory(shown, ec)) shown = fs::path(state_.SystemPath);
    if (shown.empty() || !fs::is_directory(shown, ec)) shown = "/";
    panel_ = listClimateFolder(shown.lexically_normal());
}

void SiteEditor::openSubfolder(const std::string& name) {
    // A sub-folder removed since it was listed is caught by the fallback in openFolder.
    openFolder(subfolderStep(panel_.folder, name));
}

void SiteEditor::chooseClimateFile(const std::string& name) {
    // Must come first: the header readers below take the path from form_, not from NAME.
    setText(SiteField::Climate, (panel_.folder / name).string());
    for (SiteField f : {SiteField::Latitude, SiteField::Longitude, SiteField::Timem})
        readHeaderInto(f);
    readPeriod();
}

void SiteEditor::readHeaderInto(SiteField field) {
    const char* key = field == SiteField::Latitude    ? "latitude:"
                      : field == SiteField::Longitude ? "longitude:"
                                                      : "time meridian:";
    const char* what = field == SiteField::Latitude    ? "latitude"
                       : field == SiteField::Longitude ? "longitude"
                                                       : "time meridian";
    // Cleared before reading, so that a header without the key leaves the field empty instead of
    // keeping the value of the previous climate file.
    setText(field, "");
    const std::string path = platform::trimBlanks(form_[SiteField::Climate]);
    // A key with no value after it sets an empty text without a message; the warning is for an
    // absent key or an unreadable file.
    if (auto value = climateHeaderValue(path, key)) {
        setText(field, *value);
    } else {
        prompter_.message("Latitude",
                          std::string(" No entry for the ") + what +
                              " was found in the climate data file " + path,
                          Buttons::Ok, Icon::Warning);
    }
}

void SiteEditor::readPeriod() {
    const std::string path = platform::trimBlanks(form_[SiteField::Climate]);
    struct Period {
        const char* key;
        const char* what;
        SiteField year, month, day;
    };
    for (const Period& p :
         {Period{"1:st day:", "Start", SiteField::FDYear, SiteField::FDMonth, SiteField::FDDay},
          Period{"last day:", "End", SiteField::LDYear, SiteField::LDMonth, SiteField::LDDay}}) {
        // Both dates are emptied in turn before their header line is read, so a period is not
        // mixed from two climate files.
        for (SiteField f : {p.year, p.month, p.day}) setText(f, "");
        if (auto date = climateHeaderDate(path, p.key)) {
            setText(p.year, date->year);
            setText(p.month, date->month);
            setText(p.day, date->day);
        } else {
            prompter_.message("Latitude",
                              std::string(" No entry for the ") + p.what +
                                  " date was found in the climate data file " + path,
                              Buttons::Ok, Icon::Warning);
        }
    }
}

bool SiteEditor::ok(std::optional<SiteField>* focus) {
    if (!shell::acceptCheck(prompter_, checkSiteFields(form_, caseDir()), focus, kSiteCheckTitle))
        return false;
    // The file is written even when nothing was changed; only the marking below depends on
    // modified_. If the write fails, modified_ keeps its value, so a later cancel still knows of
    // unsaved edits.
    if (!writeCaseFile(prompter_, caseDir(), kSiteFile, siteInpLines(form_), "Site")) return false;
    if (modified_) markCurrentCase(prompter_, state_, {false, false, false, false, true, true});
    modified_ = false;
    return true;
}

bool SiteEditor::cancel(std::optional<SiteField>* focus) {
    // Saving from here runs the same checks as OK, so a refused check can also set FOCUS.
    return shell::cancelEditor(prompter_, modified_, "Site", [&] { return ok(focus); });
}

}  // namespace zomar::site
