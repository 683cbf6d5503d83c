// The fields of an editor's add or edit dialog as its rules see them: the
// texts by field, and the outcome of their checks (the message lines and the
// field that gets the focus).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/text_helpers.h"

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
// rule says otherwise). Made over the form, a line for a field whose text is
// a number but for its decimal comma says to use a decimal point.
template <typename Field>
struct EditorCheck {
    std::string message;
    std::optional<Field> focus;

    EditorCheck() = default;
    template <std::size_t Count>
    explicit EditorCheck(const EditorForm<Field, Count>& form) : EditorCheck(form.texts()) {}
    // TEXTS by field.
    explicit EditorCheck(std::vector<std::string> texts)
        : texts_(std::move(texts)), noted_(texts_.size()) {}

    bool passed() const { return message.empty(); }
    void fail(Field field, const std::string& line) {
        message += line + noteFor(field) + "\r";
        if (!focus) focus = field;
    }
    // The decimal-point note for FIELD, once per field (else "").
    std::string noteFor(Field field) {
        const auto i = static_cast<std::size_t>(field);
        if (i >= texts_.size() || noted_[i]) return {};
        std::string note = DecimalPointNote(texts_[i]);
        noted_[i] = !note.empty();
        return note;
    }

  private:
    std::vector<std::string> texts_;
    std::vector<bool> noted_;
};

}  // namespace zomar::shell
