// Help: one HTML page per topic number in the folder "Help_English" beside
// the front end, opened with the desktop's browser.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/prompt.h"

namespace zomar::shell {

// Topic numbers of the front end's own windows.
inline constexpr int kHelpMainWindow = 12000;   // information button of the main window
inline constexpr int kHelpMainForm = 12100;     // menu item "&Main form"
inline constexpr int kHelpCalculation = 12113;  // calculation form
inline constexpr int kHelpSettings = 12130;     // settings dialog

// PROGRAMFOLDER/Help_English/<topic>.html
std::filesystem::path helpPagePath(const std::filesystem::path& programFolder, int topic);

// Opens the page of TOPIC with OPENER (the desktop's default application in
// the program). A missing page, or an opener that cannot start, gives a
// message that names the page.
using DesktopOpener = std::function<bool(const std::string&)>;
void showHelpTopic(const std::filesystem::path& programFolder, int topic,
                   const DesktopOpener& opener, Prompter& prompter);

}  // namespace zomar::shell
