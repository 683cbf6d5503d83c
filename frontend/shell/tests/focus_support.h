// What the keyboard meets in a window: the control that has the focus when
// the window opens and the controls that Tab reaches, in order, each by its
// designer name.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <functional>
#include <map>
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

// The access key of a caption: the character after a single "&", in
// capitals; none when the caption has no "&" ("&&" is a plain ampersand).
inline QChar accessKey(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return caption[i + 1].toUpper();
        }
    return {};
}

// The access keys that WINDOW offers as it is shown now, each with the
// controls that carry it: its buttons (push, check and radio buttons), its
// labels that name a buddy, its frames' titles and its menu bar's menus;
// and, for each menu of the menu bar, the keys of that menu's items.
inline std::map<std::string, std::vector<std::string>> accessKeys(QWidget& window) {
    std::map<std::string, std::vector<std::string>> keys;
    auto add = [&](const std::string& scope, const QString& caption, const std::string& name) {
        const QChar key = accessKey(caption);
        if (!key.isNull()) keys[scope + QString(key).toStdString()].push_back(name);
    };
    auto shown = [&](QWidget* w) { return w->window() == &window && w->isVisibleTo(&window); };
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (shown(b)) add("Alt+", b->text(), designerName(b, &window));
    for (QLabel* l : window.findChildren<QLabel*>())
        if (shown(l) && l->buddy()) add("Alt+", l->text(), designerName(l, &window));
    for (QGroupBox* g : window.findChildren<QGroupBox*>())
        if (shown(g)) add("Alt+", g->title(), designerName(g, &window));
    // The items of a menu, and of its submenus, each menu a scope of its own.
    std::function<void(QMenu*, const std::string&)> menuKeys = [&](QMenu* menu,
                                                                   const std::string& scope) {
        for (QAction* item : menu->actions()) {
            if (!item->isVisible()) continue;
            add(scope + ": ", item->text(), item->objectName().toStdString());
            if (QMenu* sub = item->menu()) menuKeys(sub, item->objectName().toStdString());
        }
    };
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (!shown(bar)) continue;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible()) continue;
            add("Alt+", a->text(), a->objectName().toStdString());
            if (QMenu* m = a->menu()) menuKeys(m, a->objectName().toStdString());
        }
    }
    return keys;
}

// No access key of WINDOW, as it is shown now, is carried by two controls
// (Alt and the key would go to the first and never press the other). STATE
// says which state of the window is looked at.
inline void expectUniqueAccessKeys(QWidget& window, const std::string& state = "") {
    for (const auto& [key, names] : accessKeys(window)) {
        if (names.size() < 2) continue;
        std::string list;
        for (const std::string& n : names) list += " " + n;
        ADD_FAILURE() << window.objectName().toStdString()
                      << (state.empty() ? "" : " (" + state + ")") << ": " << key
                      << " is carried by" << list;
    }
}

// WINDOW opens with the focus on FIRST, and Tab visits ORDER; no access key
// is carried twice.
inline void expectKeyboard(QWidget& window, const std::string& first,
                           const std::vector<std::string>& order) {
    EXPECT_EQ(firstFocus(window), first) << window.objectName().toStdString();
    EXPECT_EQ(tabOrder(window), order) << window.objectName().toStdString();
    expectUniqueAccessKeys(window);
}

}  // namespace shelltest
