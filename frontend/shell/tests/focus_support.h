// What the keyboard meets in a window: the control that has the focus when
// the window opens and the controls that Tab reaches, in order, each by its
// designer name.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

namespace shelltest {

// The designer name of W, or of its nearest named ancestor inside WINDOW
// (the line edit of a combo box, the viewport of a grid).
inline std::string designerName(const QWidget* w, const QWidget* window) {
    for (; w && w != window; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName().toStdString();
    return "?";
}

// The controls Tab reaches in WINDOW, from the first of its focus chain, by
// their designer names (a control made of several widgets counts once).
inline std::vector<std::string> tabOrder(QWidget& window) {
    std::vector<std::string> order;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (!window.isAncestorOf(w) || !w->isVisibleTo(&window) || !w->isEnabled()) continue;
        // A radio button of a group is a Tab stop only while it is checked
        // (the arrow keys move within the group); its place counts all the same.
        const bool radio = w->inherits("QRadioButton") && w->focusPolicy() != Qt::NoFocus;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus && !radio) continue;
        if (w->focusProxy()) continue;
        const std::string name = designerName(w, &window);
        if (order.empty() || order.back() != name) order.push_back(name);
    }
    return order;
}

// Shows WINDOW and gives back the designer name of the control that has
// the focus then.
inline std::string firstFocus(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    return designerName(QApplication::focusWidget(), &window);
}

// WINDOW opens with the focus on FIRST, and Tab visits ORDER.
inline void expectKeyboard(QWidget& window, const std::string& first, const std::vector<std::string>& order) {
    EXPECT_EQ(firstFocus(window), first) << window.objectName().toStdString();
    EXPECT_EQ(tabOrder(window), order) << window.objectName().toStdString();
}

}  // namespace shelltest
