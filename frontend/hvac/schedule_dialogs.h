// The rules of the schedule and volume dialogs of the HVAC editor:
// HVAC_Schedule_Add, HVAC_Schedule_Copy, Hvac_Schedule_Rename and
// Hvac_Volume_Copy. Each check shows its message and tells whether the
// dialog may close.
#pragma once

#include <string>

#include "platform/prompt.h"

namespace zomar::hvac {

// The name boxes hold at most 40 characters.
inline constexpr int kScheduleNameLength = 40;

// The name of a new or renamed schedule: not empty and without a blank
// inside ("Schedule name - check").
bool checkScheduleName(const std::string& text, Prompter& prompter);

// The target name of a copy: no blank inside; an empty name is taken
// ("HVAC - Schedules - Copy").
bool checkCopyTarget(const std::string& text, Prompter& prompter);

// The target of a volume copy (1..): not the current volume ("HVAC_Volume_Copy").
bool checkVolumeTarget(int target, int current, Prompter& prompter);

}  // namespace zomar::hvac
