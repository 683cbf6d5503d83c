// The user's mouse and keys in a test: a click given to the window as the
// window system gives it (so a list's own selection lands after its signals,
// and the focus moves), and a key pressed on the widget that has the focus.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace shelltest {

// A click of the left mouse button at POINT of WIDGET, pressed and released,
// given to its window as the user's click is (which also moves the focus).
inline void click(QWidget* widget, QPoint point) {
    QWidget* top = widget->window();
    const QPointF at = widget->mapTo(top, QPointF(point));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, top->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(top->windowHandle(), &event);
    }
    QApplication::processEvents();
}

// KEY pressed and released on the widget that has the focus in WIDGET's
// window, with TEXT as the character it types (none for a command key).
inline void press(QWidget* widget, int key, const QString& text = {},
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != widget->window()) target = widget;
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
}

}  // namespace shelltest
