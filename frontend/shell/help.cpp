/*
 * Turns a topic number into a page path and hands the page to the opener only once it is known to
 * exist.
 */
#include "frontend/shell/help.h"

#include <system_error>

#include "platform/files.h"

namespace zomar::shell {

// Topic 12100 gives Help_English/12100.html; the path is only built here, not checked.
std::filesystem::path helpPagePath(const std::filesystem::path& programFolder, int topic) {
    return programFolder / "Help_English" / (std::to_string(topic) + ".html");
}

void showHelpTopic(const std::filesystem::path& programFolder, int topic,
                   const DesktopOpener& opener, Prompter& prompter) {
    const auto page = helpPagePath(programFolder, topic);
    // With the error code the test does not throw: a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(page, ec)) {
        prompter.message("Help", "The help page " + platform::pathText(page) + " does not exist.",
                         Buttons::Ok, Icon::Warning);
        return;
    }
    if (!opener(page.string()))
        prompter.message("Help",
                         "The help page " + platform::pathText(page) + " could not be opened.",
                         Buttons::Ok, Icon::Warning);
}

}  // namespace zomar::shell
