// Small dialog rules shared by every editor: the save question, the
// wrong-value message and the value input with its check. They talk to the
// user through the one Prompter.
#pragma once

#include <optional>
#include <string>

#include "frontend/model/app_state.h"
#include "platform/prompt.h"

namespace zomar::shell {

// "Do you want to save changes ?" after TEXT and two line breaks (the
// question alone for an empty TEXT); Yes, No and Cancel; title "Save".
Answer askSaveChanges(Prompter& prompter, const std::string& text);

// "Wrong Value " with the title "MESSAGE".
void showWrongValue(Prompter& prompter);

// The check of the value-input dialog's OK: nothing when TEXT is accepted,
// else the message to show ("Input must be a value" or the range message).
std::optional<std::string> checkInputValue(const std::string& text, bool numeric, float min,
                                           float max);

struct ValueRequest {
    std::string prompt;
    std::string defaultText;
    std::string title;
    int maxLength = 0;  // 0: no limit
    bool numeric = false;
    float min = 0.0f;
    float max = 0.0f;
};

// The value-input dialog: asks until the text passes the check (each refusal
// shown with the title "MESSAGE", a text longer than the maximum length
// refused as well) or the user cancels. Returns the text as typed (not
// trimmed), "" after Cancel, and keeps it in STATE.InpBoxValue with the
// request's numeric flag and bounds.
std::string askValue(Prompter& prompter, AppState& state, const ValueRequest& request);

}  // namespace zomar::shell
