// Small builders shared by the front end's dialogs, so that every control
// carries its designer name as its objectName.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <string>

#include "platform/qt/qt_focus_button.h"
#include "platform/qt/qt_text.h"

namespace zomar::shell {

// A push button named NAME (e.g. "Command1") with the Latin-1 CAPTION ("&"
// before the access letter): a FocusButton.
inline QPushButton* makeButton(QWidget* parent, const char* name, const std::string& caption) {
    auto* b = new FocusButton(qs(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A label named NAME (e.g. "Label1") with the Latin-1 CAPTION.
inline QLabel* makeLabel(QWidget* parent, const char* name, const std::string& caption) {
    auto* l = new QLabel(qs(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace zomar::shell

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace zomar::shell {

// Stops the typing in BOX at MAXLENGTH characters with a beep, so that what
// its field cannot hold is never dropped without notice (a paste longer
// than the rest of the field is taken as far as it fits, with the beep).
// A field whose editor refuses a text that is too long with a message of
// its own takes any length instead.
inline void limitTyping(QLineEdit* box, int maxLength) {
    box->setMaxLength(maxLength);
    QObject::connect(box, &QLineEdit::inputRejected, box, [] { QApplication::beep(); });
}

// A text box that selects its whole text when it receives the focus, as
// every text field of the editors does.
class SelectAllLineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
};

}  // namespace zomar::shell

#include <QHBoxLayout>
#include <initializer_list>

namespace zomar::shell {

// The row of buttons at the foot of a dialog: LEFT from the left edge, a
// stretch, RIGHT at the right edge.
inline QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left,
                              std::initializer_list<QWidget*> right) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : left) row->addWidget(w);
    row->addStretch();
    for (QWidget* w : right) row->addWidget(w);
    return row;
}

}  // namespace zomar::shell
