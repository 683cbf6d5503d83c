/*
 * Copies the climate files of a chosen folder into the installation's climate folder and reports
 * the outcome. setFolder() and openSubfolder() replace the listing, and copy() works from that
 * listing as it stands, without reading the folder again. copy() first goes through its refusals,
 * each with its own message, and only then handles the files one by one, so each listed name ends
 * in exactly one of the report's three lists. tell() turns those lists into a single closing
 * message.
 */
#include "frontend/site/climate_import_logic.h"

#include <exception>
#include <system_error>

#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::site {

namespace {

constexpr const char* kProblems = "Some problems occurred when moving";
constexpr const char* kNothingMoved = "Some problems occurred when moving, no files are moved";

// An empty list gives an empty text, heading included, so tell() can join all three without
// testing them. One name "A.CLI" under "Not copied:" gives a blank line, the heading and the
// indented name.
std::string listed(const std::string& head, const std::vector<std::string>& names) {
    if (names.empty()) return "";
    std::string text = "\r" + head + "\r";
    for (const std::string& n : names) text += "   " + n + "\r";
    return text;
}

}  // namespace

// A blank SystemPath gives nothing at once, so no search starts from an empty root. A plain file
// called "Climate" does not count either, and the error code keeps the directory test from
// throwing.
std::optional<fs::path> installedClimateFolder(const AppState& state) {
    const std::string root = platform::trimBlanks(state.SystemPath);
    if (root.empty()) return std::nullopt;
    auto found = platform::findFile(root, kClimateFolder);
    std::error_code ec;
    if (!found || !fs::is_directory(*found, ec)) return std::nullopt;
    return found;
}

void ClimateImporter::setFolder(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    // A path ending in a separator has an empty file name after normalising: "/data/cli/" becomes
    // "/data/cli" here. A bare root such as "/" has no relative part and is left as it is.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    listing_ = listClimateFolder(normal);
}

void ClimateImporter::openSubfolder(const std::string& name) {
    setFolder(subfolderStep(listing_.folder, name));
}

bool ClimateImporter::checkClimateFilesToCopy() {
    if (!listing_.files.empty()) return true;
    prompter_.message("Check of copy climatic data files", "There are no files to copy\r",
                      Buttons::Ok, Icon::Warning);
    return false;
}

ImportReport ClimateImporter::copy() {
    ImportReport report;
    if (!checkClimateFilesToCopy()) {
        report.refused = true;
        return report;
    }
    // Looked up anew at each move, so a change of the installation root or a folder made meanwhile
    // is noticed.
    const auto target = installedClimateFolder(state_);
    if (!target) {
        prompter_.message(
            "Error message",
            std::string(kNothingMoved) + "\r\rThe folder " +
                (fs::path(platform::trimBlanks(state_.SystemPath)) / kClimateFolder).string() +
                " does not exist.\r",
            Buttons::Ok, Icon::Warning);
        report.refused = true;
        return report;
    }
    if (!platform::writableFolder(*target)) {
        // A shared installation: every copy would fail for want of the right.
        prompter_.message(
            "Error message",
            std::string(kNothingMoved) + "\r\rThe climate folder " + platform::pathText(*target) +
                " of the installation cannot be changed by you. A climate file can be used "
                "from any folder: choose it in Site / Period / Climate (or, in File / Settings, "
                "an installation root of your own).\r",
            Buttons::Ok, Icon::Warning);
        report.refused = true;
        return report;
    }
    std::error_code ec;
    // Compares the folders themselves rather than their spelling, so a link to the climate folder
    // is caught too. Without this each file would be found as already there and offered as a
    // replacement for itself. If the comparison fails, ec takes the error and the copying goes on.
    if (fs::equivalent(listing_.folder, *target, ec)) {
        prompter_.message("Error message",
                          std::string(kNothingMoved) +
                              "\r\rThe selected directory is the climate folder " +
                              target->string() + " itself.\r",
                          Buttons::Ok, Icon::Warning);
        report.refused = true;
        return report;
    }
    for (const std::string& name : listing_.files) {
        // The search disregards letter case, and a match is written under its existing name:
        // "delft.cli" replaces the contents of "DELFT.CLI" instead of adding a second file beside
        // it.
        const auto existing = platform::findFile(*target, name);
        if (existing) {
            const Answer a = prompter_.ask("Move message",
                                           "The file " + platform::pathText(existing->filename()) +
                                               " already exists in " + platform::pathText(*target) +
                                               ".\r\rDo you want to replace it with " + name + " ?",
                                           Buttons::YesNo, Icon::Question, Answer::No);
            // Anything but a clear Yes keeps the file already there, and the loop goes on to the
            // next name.
            if (a != Answer::Yes) {
                report.notReplaced.push_back(name);
                continue;
            }
        }
        // The catch sits inside the loop so that one unreadable or unwritable file is noted with
        // its reason and the others are still tried. The source is read completely before
        // atomicWrite starts, so a failed read leaves the target untouched.
        try {
            platform::atomicWrite(existing ? *existing : *target / name,
                                  platform::readBytes(listing_.folder / name),
                                  platform::Durability::durable);
            report.copied.push_back(name);
        } catch (const std::exception& e) {
            report.failed.push_back(name + ": " + e.what());
        }
    }
    tell(report, *target);
    return report;
}

void ClimateImporter::tell(const ImportReport& report, const fs::path& target) {
    const std::string lists =
        listed("Copied to " + platform::pathText(target) + ":", report.copied) +
        listed("Kept as they were (not replaced):", report.notReplaced) +
        listed("Not copied:", report.failed);
    // A file the user chose to keep is not a failure: if all were kept, the head is "No files were
    // moved." under the ordinary title. With one file copied and one failed the head is kProblems,
    // and with none copied and one failed it is kNothingMoved.
    if (report.failed.empty()) {
        const std::string head = report.copied.empty()
                                     ? "No files were moved."
                                     : "Climatic files are successfully moved to Zomar-Qjx ";
        prompter_.message("Move message", head + "\r" + lists, Buttons::Ok, Icon::Warning);
    } else {
        prompter_.message(
            "Error message",
            std::string(report.copied.empty() ? kNothingMoved : kProblems) + "\r" + lists,
            Buttons::Ok, Icon::Warning);
    }
}

}  // namespace zomar::site
