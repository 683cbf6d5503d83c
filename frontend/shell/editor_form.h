// The fields of an editor's add or edit dialog as its rules see them: the
// texts by field, and the outcome of their checks (the message lines and the
// field that gets the focus).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zomar::shell {

// COUNT texts addressed by the enumeration FIELD (0 .. COUNT - 1).
template <typename Field, std::size_t Count>
struct EditorForm {
    std::array<std::string, Count> text;

    std::string& operator[](Field f) { return text[static_cast<std::size_t>(f)]; }
    const std::string& operator[](Field f) const { return text[static_cast<std::size_t>(f)]; }

    std::vector<std::string> texts() const { return {text.begin(), text.end()}; }
    static EditorForm from(const std::vector<std::string>& texts) {
        EditorForm form;
        for (std::size_t i = 0; i < Count && i < texts.size(); ++i) form.text[i] = texts[i];
        return form;
    }
};

// The checks of a dialog's OK: every failing rule adds its line, ended by a
// carriage return; FOCUS is the field to go to (the first failure unless a
// rule says otherwise).
template <typename Field>
struct EditorCheck {
    std::string message;
    std::optional<Field> focus;

    bool passed() const { return message.empty(); }
    void fail(Field field, const std::string& line) {
        message += line + "\r";
        if (!focus) focus = field;
    }
};

}  // namespace zomar::shell
