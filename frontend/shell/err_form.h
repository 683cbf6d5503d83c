// Errform: the error display of a failed program, its heading as the title
// and the program's message and the error text in one read-only text.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>

#include "frontend/runner/run_status.h"

namespace zomar::shell {

class ErrForm : public QDialog {
    Q_OBJECT
  public:
    explicit ErrForm(QWidget* parent = nullptr);
    void setError(const runner::ErrorText& error);

  private:
    QPlainTextEdit* label_;
};

// Shows ERROR in Errform modally.
void showRunErrorDialog(QWidget* parent, const runner::ErrorText& error);

}  // namespace zomar::shell
