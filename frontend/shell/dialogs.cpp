/*
 * Puts the shared questions and messages to the user through the Prompter. askValue() repeats its
 * prompt until checkInputValue() and the length limit both accept the text, and leaves the result
 * in the application state as well as returning it.
 */
#include "frontend/shell/dialogs.h"

#include "frontend/model/text_helpers.h"
#include "platform/text.h"

namespace zomar::shell {

Answer askSaveChanges(Prompter& prompter, const std::string& text) {
    const std::string question = "Do you want to save changes ?";
    return prompter.message("Save", text.empty() ? question : text + "\r\r" + question,
                            Buttons::YesNoCancel, Icon::Warning);
}

void showWrongValue(Prompter& prompter) {
    prompter.message("MESSAGE", "Wrong Value ", Buttons::Ok, Icon::Warning);
}

std::optional<std::string> checkInputValue(const std::string& text, bool numeric, float min,
                                           float max) {
    // Bounds count for numeric requests only; other text passes here even when empty.
    if (!numeric) return std::nullopt;
    const std::string t = platform::trimBlanks(text);
    if (!IsNumberText(t)) return "Input must be a value" + DecimalPointNote(t) + "\r";
    // Narrowed to the precision of the bounds: "0.1" against a minimum of 0.1f passes, whereas 0.1
    // in double precision lies just below it and would be refused.
    const float value = static_cast<float>(LeadingNumber(t));
    if (value < min || value > max)
        return "Input value (Min: " + SignedNumberText(min) + ", Max: " + SignedNumberText(max) +
               ")";
    return std::nullopt;
}

std::string askValue(Prompter& prompter, AppState& state, const ValueRequest& request) {
    state.InpBoxMax = request.max;
    state.InpBoxNumeric = request.numeric;
    state.InpBoxMin = request.min;
    std::string shown = request.defaultText;
    for (;;) {
        auto typed = prompter.input(request.title, request.prompt, shown);
        // Cancel gives the same "" as an accepted empty text, so a caller of a non-numeric request
        // cannot tell them apart.
        if (!typed) {
            state.InpBoxValue = "";
            return "";
        }
        const std::string text = *typed;
        std::optional<std::string> refused =
            checkInputValue(text, request.numeric, request.min, request.max);
        // A text longer than the field it is asked for is refused, never cut.
        if (!refused && request.maxLength > 0 && static_cast<int>(text.size()) > request.maxLength)
            refused =
                "Input must be at most " + std::to_string(request.maxLength) + " characters long";
        if (refused) {
            prompter.message("MESSAGE", *refused, Buttons::Ok, Icon::Warning);
            // The refused text is offered again, so the user can correct it instead of starting
            // over from the default.
            shown = text;
            continue;
        }
        state.InpBoxValue = text;
        return text;
    }
}

}  // namespace zomar::shell
