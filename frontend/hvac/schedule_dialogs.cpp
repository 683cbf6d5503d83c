/*
 * Input checks for the small schedule and volume dialogs: each returns true silently when the
 * input passes, or shows one warning through the prompter and returns false.
 */
#include "frontend/hvac/schedule_dialogs.h"

#include "frontend/model/text_helpers.h"
#include "platform/text.h"

namespace zomar::hvac {

bool checkScheduleName(const std::string& text, Prompter& prompter) {
    // The trimmed copy is local, so " Day " passes as "Day" while the caller's text keeps its
    // outer blanks.
    const std::string name = platform::trimBlanks(text);
    std::string message;
    if (name.empty()) message += "You must give a name for the schedule \r";
    if (name.find(' ') != std::string::npos) message += "There should be no space in the name \r";
    if (message.empty()) return true;
    prompter.message("Schedule name - check", message, Buttons::Ok, Icon::Warning);
    return false;
}

bool checkCopyTarget(const std::string& text, Prompter& prompter) {
    // Trimming first means only inner blanks count: "A B" is refused.
    if (platform::trimBlanks(text).find(' ') == std::string::npos) return true;
    prompter.message("HVAC - Schedules - Copy", "The Target name should not have any spaces in it ",
                     Buttons::Ok, Icon::Warning);
    return false;
}

bool checkVolumeTarget(int target, int current, Prompter& prompter) {
    // Only equality is tested; the target's range is not checked here.
    if (target != current) return true;
    prompter.message("HVAC_Volume_Copy", "Source and target the same volume ! ", Buttons::Ok,
                     Icon::Warning);
    return false;
}

}  // namespace zomar::hvac
