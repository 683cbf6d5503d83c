// The editor of a library whose items are numbered for life (opaque
// materials, interior curtains): the rows read from the project's file with
// the current one, whether they changed since they were read or saved, and
// what reading the file found; the OK of the add and the edit dialog over
// the library's own checks and rows; OK and Cancel of the editor. A library
// gives its reading and writing, its rules for adding and editing, its
// checks and how a row and the dialog's form map to each other.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "frontend/constructions/numbered_rows.h"
#include "frontend/model/app_state.h"
#include "frontend/model/read_outcome.h"
#include "frontend/shell/editor_form.h"
#include "frontend/shell/editor_support.h"
#include "platform/prompt.h"
#include "platform/text.h"

namespace zomar::constructions {

template <typename Form, typename Field, std::size_t N>
class NumberedLibraryEditor {
  public:
    using Row = typename NumberedRows<N>::Row;

    virtual ~NumberedLibraryEditor() = default;

    const std::vector<Row>& rows() const { return list_.rows; }
    // The current row (0-based), -1 when the list is empty.
    int currentRow() const { return list_.current; }
    void setCurrentRow(int row) { list_.setCurrent(row); }
    bool changed() const { return changed_; }

    // Add: the library has room for another item.
    virtual bool canAdd() const = 0;
    // Edit and Delete act on the current row.
    virtual bool canEditCurrent() const = 0;

    // The dialog's OK in add mode with NUMBER, the one the editor gave: the
    // checks, then the new row in number order. False (FOCUS set) when a
    // check fails.
    bool confirmAdd(int number, const Form& form, std::optional<Field>* focus = nullptr) {
        if (!canAdd() || !shell::acceptCheck(prompter_, check(form), focus)) return false;
        list_.insertInOrder(rowOf(std::to_string(number), form));
        counted();
        changed_ = true;
        return true;
    }
    // The current row's fields for the edit dialog (none without a row).
    Form currentForm() const { return list_.current < 0 ? Form{} : formOf(list_.currentRow()); }
    // The dialog's OK in edit mode: the checks, then the current row's
    // fields; its number stays. False (FOCUS set) when a check fails.
    bool confirmEdit(const Form& form, std::optional<Field>* focus = nullptr) {
        if (!canEditCurrent() || !shell::acceptCheck(prompter_, check(form), focus)) return false;
        Row& r = list_.rows[static_cast<std::size_t>(list_.current)];
        r = rowOf(platform::trimBlanks(r[0]), form);
        changed_ = true;
        return true;
    }
    // "&Delete" of the current row, as the library allows it. True when the
    // row was removed.
    virtual bool deleteCurrent() = 0;

    // The lines of the library's file.
    std::vector<std::string> lines() const { return list_.lines(commaToPoint_); }
    // Writes the file. False when it was not written; the editor then stays open.
    virtual bool save() = 0;
    // "&OK": save. True when the editor may close.
    bool ok() { return save(); }
    // "&Cancel" (and the close box): asks when something changed. True when
    // the editor may close.
    bool cancel() {
        return shell::cancelEditor(prompter_, changed_, cancelName_, [this] { return save(); });
    }

  protected:
    // COUNT is the field of the application state that counts the rows; with
    // COMMATOPOINT the file takes the first comma of a field as a point;
    // CANCELNAME names the library in the question of Cancel.
    NumberedLibraryEditor(AppState& state, Prompter& prompter, int AppState::* count,
                          bool commaToPoint, std::string cancelName)
        : state_(state),
          prompter_(prompter),
          count_(count),
          commaToPoint_(commaToPoint),
          cancelName_(std::move(cancelName)) {}

    // The library's checks of the dialog's FORM, the row of NUMBER with
    // FORM's fields, and the form of ROW.
    virtual shell::EditorCheck<Field> check(const Form& form) const = 0;
    virtual Row rowOf(const std::string& number, const Form& form) const = 0;
    virtual Form formOf(const Row& row) const = 0;

    // The rows just read: counted, the first current, nothing changed.
    void read() {
        counted();
        list_.current = list_.count() > 0 ? 0 : -1;
        changed_ = false;
    }
    // Removes the current row (its deletion allowed).
    void removeCurrentRow() {
        list_.removeCurrent();
        counted();
        changed_ = true;
    }
    // The file written: what reading it found no longer stands, nothing changed.
    void written() {
        read_ = ReadResult{};
        changed_ = false;
    }

    AppState& state_;
    Prompter& prompter_;
    NumberedRows<N> list_;
    bool changed_ = false;
    ReadResult read_;  // what reading the file found

  private:
    void counted() { state_.*count_ = list_.count(); }

    int AppState::* count_;
    bool commaToPoint_;
    std::string cancelName_;
};

}  // namespace zomar::constructions
