// The Qt side of the dialogs: a widget per control, named by its number,
// bound to the plain-C++ dialog model, and the runner that shows it modally.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "post/common/dialog.h"

namespace post {

class QtDialogRunner : public DialogRunner {
  public:
    explicit QtDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // Shows DIALOG modally. An exception thrown by one of its callbacks ends
    // the dialog and is thrown on from here.
    int run(Dialog& dialog) override;

  private:
    QWidget* parent_;
};

// The widget of DIALOG, bound to it (for the runner and for pictures).
std::unique_ptr<QDialog> buildDialogWidget(Dialog& dialog, QWidget* parent = nullptr);
// Saves a picture of DIALOG as it now stands.
bool saveDialogPicture(Dialog& dialog, const std::filesystem::path& file);

}  // namespace post
