// The push button of every dialog of the windowed programs: Enter presses
// the one that has the focus, as the desktops do.
#pragma once

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace zomar::shell {

// A push button that Enter presses while it has the focus, as Space does,
// and that is drawn as the default button meanwhile: the dialog's own
// default lends it that place and takes it back when the focus leaves. It
// never becomes a default otherwise (it is no automatic default button), so
// where no button has the focus Enter goes to the control that has it, and
// from there to the default button the dialog chose, if it chose one.
class FocusButton : public QPushButton {
  public:
    FocusButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setAutoDefault(false);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QPushButton::focusInEvent(event);
        if (isDefault()) return;
        for (QPushButton* b : window()->findChildren<QPushButton*>())
            if (b != this && b->window() == window() && b->isDefault()) {
                lender_ = b;
                b->setDefault(false);
                break;
            }
        setDefault(true);
        borrowed_ = true;
    }
    void focusOutEvent(QFocusEvent* event) override {
        if (borrowed_) {
            borrowed_ = false;
            setDefault(false);
            if (lender_) lender_->setDefault(true);
            lender_ = nullptr;
        }
        QPushButton::focusOutEvent(event);
    }

  private:
    bool borrowed_ = false;
    QPointer<QPushButton> lender_;  // the default that lent its place
};

}  // namespace zomar::shell
