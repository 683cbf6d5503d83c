// The Qt editor of a library numbered for life (OpaqueMtrl, MoveIns): a grid
// of the editor's rows, its commands "&Add", "&Edit" and "&Delete" and its
// OK, Cancel and Help, thin over a NumberedLibraryEditor. The library's
// dialog lays its controls out and makes its add and edit dialog.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "frontend/shell/qt_editor_frame.h"
#include "frontend/shell/qt_form_dialog.h"
#include "frontend/shell/qt_table.h"
#include "frontend/shell/shell_context.h"
#include "platform/qt/qt_modal.h"

namespace zomar::constructions {

template <typename Editor>
class NumberedLibraryDialog : public QDialog {
  public:
    // Reads the library; false when the editor cannot open.
    bool load() {
        if (!editor_.load()) return false;
        refresh();
        return true;
    }
    Editor& editor() { return editor_; }
    QTableWidget* grid() const { return grid_; }

    // How the add and edit dialog is shown (a test drives it instead).
    shell::ModalRunner runModal = shell::runCentred;

    void add() { runRowDialog(addDialog()); }
    void edit() {
        if (editor_.canEditCurrent()) runRowDialog(editDialog());
    }
    void remove() {
        editor_.deleteCurrent();
        refresh();
        grid_->setFocus();
    }
    bool pressOk() {
        if (!editor_.ok()) return false;
        accept();
        return true;
    }
    void reject() override {
        if (editor_.cancel()) QDialog::reject();
    }

  protected:
    NumberedLibraryDialog(shell::ShellContext& context, QWidget* parent)
        : QDialog(parent), context_(context), editor_(context.state, context.prompter) {}

    // Joins GRID and the row commands ADD, EDIT and REMOVE to the editor.
    void bind(QTableWidget* grid, QPushButton* add, QPushButton* edit, QPushButton* remove) {
        grid_ = grid;
        add_ = add;
        edit_ = edit;
        delete_ = remove;
        connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
            if (refreshing_ || row < 0) return;
            editor_.setCurrentRow(row);
            refresh();
        });
        connect(add_, &QPushButton::clicked, this, [this] { this->add(); });
        connect(edit_, &QPushButton::clicked, this, [this] { this->edit(); });
        connect(delete_, &QPushButton::clicked, this, [this] { this->remove(); });
    }
    // "&OK", "&Cancel" and "&Help" (help topic HELPTOPIC) of the editor.
    shell::FootButtons makeFoot(int helpTopic) {
        return shell::makeFootButtons(
            this, {}, [this] { pressOk(); }, [this] { reject(); },
            [this, helpTopic] { context_.help(helpTopic); });
    }

    // The add dialog for the number the editor gives, or none (after the
    // editor's message) when no number is left; the edit dialog of the
    // current row.
    virtual std::unique_ptr<shell::FormDialog> addDialog() = 0;
    virtual std::unique_ptr<shell::FormDialog> editDialog() = 0;

    shell::ShellContext& context_;
    Editor editor_;

  private:
    void refresh() {
        refreshing_ = true;
        std::vector<std::vector<std::string>> rows;
        for (const auto& r : editor_.rows()) rows.emplace_back(r.begin(), r.end());
        shell::showRows(grid_, rows, editor_.currentRow(), 15);
        refreshing_ = false;
        add_->setEnabled(editor_.canAdd());
        delete_->setEnabled(editor_.canEditCurrent());
        edit_->setEnabled(editor_.canEditCurrent());
    }
    // Runs DIALOG (when there is one); the grid then shows what it did and
    // has the focus.
    void runRowDialog(std::unique_ptr<shell::FormDialog> dialog) {
        if (!dialog) {
            refresh();
            return;
        }
        runModal(*dialog);
        refresh();
        grid_->setFocus();
    }

    QTableWidget* grid_ = nullptr;
    QPushButton *add_ = nullptr, *edit_ = nullptr, *delete_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace zomar::constructions
