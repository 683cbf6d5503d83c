// The access keys of a window as the keyboard meets them, for the tests of
// every windowed program: which control or menu item carries which key, the
// keys carried twice, and the commands that carry none. Controls are named
// by their designer names (or their numbers in the post programs' dialogs),
// menu items by their object names or, lacking one, their captions.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qttest {

// The designer name of W, or of its nearest named ancestor inside WINDOW
// (the line edit of a combo box, the viewport of a grid).
inline std::string designerName(const QWidget* w, const QWidget* window) {
    for (; w && w != window; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName().toStdString();
    return "?";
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

namespace detail {

inline bool shownIn(QWidget& window, QWidget* w) {
    return w->window() == &window && w->isVisibleTo(&window);
}

inline std::string actionName(const QAction* a) {
    return a->objectName().isEmpty() ? a->text().toStdString() : a->objectName().toStdString();
}

// Calls VISIT(scope, action) for every visible item of WINDOW's menu bar
// (scope "") and of its menus and their submenus (scope: the menu's name).
inline void forEachMenuItem(QWidget& window,
                            const std::function<void(const std::string&, QAction*)>& visit) {
    std::function<void(QMenu*, const std::string&)> walk = [&](QMenu* menu,
                                                               const std::string& scope) {
        for (QAction* item : menu->actions()) {
            if (!item->isVisible() || item->isSeparator()) continue;
            visit(scope, item);
            if (QMenu* sub = item->menu()) walk(sub, actionName(item));
        }
    };
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (!shownIn(window, bar)) continue;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            visit("", a);
            if (QMenu* m = a->menu()) walk(m, actionName(a));
        }
    }
}

// A radio button or a check box inside a frame whose title carries an
// access key: the key takes the focus into the frame (to its choice), and
// the arrows or Tab go on from there.
inline bool inKeyedFrame(const QAbstractButton* b, const QWidget& window) {
    if (!b->isCheckable()) return false;
    for (const QWidget* w = b->parentWidget(); w && w != &window; w = w->parentWidget())
        if (const auto* g = qobject_cast<const QGroupBox*>(w))
            return !accessKey(g->title()).isNull();
    return false;
}

}  // namespace detail

// The access keys that WINDOW offers as it is shown now, each with the
// controls that carry it: its buttons (push, check and radio buttons), its
// labels that name a buddy, its frames' titles and its menu bar's menus
// (scope "Alt+"); and, for each menu of the menu bar, the keys of that
// menu's items (scope: the menu's name).
inline std::map<std::string, std::vector<std::string>> accessKeys(QWidget& window) {
    std::map<std::string, std::vector<std::string>> keys;
    auto add = [&](const std::string& scope, const QString& caption, const std::string& name) {
        const QChar key = accessKey(caption);
        if (!key.isNull()) keys[scope + QString(key).toStdString()].push_back(name);
    };
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (detail::shownIn(window, b)) add("Alt+", b->text(), designerName(b, &window));
    for (QLabel* l : window.findChildren<QLabel*>())
        if (detail::shownIn(window, l) && l->buddy())
            add("Alt+", l->text(), designerName(l, &window));
    for (QGroupBox* g : window.findChildren<QGroupBox*>())
        if (detail::shownIn(window, g)) add("Alt+", g->title(), designerName(g, &window));
    detail::forEachMenuItem(window, [&](const std::string& scope, QAction* item) {
        add(scope.empty() ? "Alt+" : scope + ": ", item->text(), detail::actionName(item));
    });
    return keys;
}

// The commands of WINDOW, as it is shown now, that no access key reaches:
// buttons with a caption but no key (radio buttons and check boxes unless
// a keyed frame holds them), menus and menu items, and grids without a
// label whose key takes the focus into them.
inline std::vector<std::string> commandsWithoutKey(QWidget& window) {
    std::vector<std::string> missing;
    // A caption without a letter or a digit ("...", "?") has no key to mark.
    auto markable = [](const QString& caption) {
        for (const QChar c : caption)
            if (c.isLetterOrNumber()) return true;
        return false;
    };
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!detail::shownIn(window, b) || !markable(b->text())) continue;
        if (accessKey(b->text()).isNull() && !detail::inKeyedFrame(b, window))
            missing.push_back(designerName(b, &window) + " \"" + b->text().toStdString() + "\"");
    }
    for (QTableWidget* t : window.findChildren<QTableWidget*>()) {
        if (!detail::shownIn(window, t)) continue;
        bool labelled = false;
        for (QLabel* l : window.findChildren<QLabel*>())
            labelled = labelled || (l->buddy() == t && !accessKey(l->text()).isNull());
        if (!labelled) missing.push_back(designerName(t, &window) + " (a grid without a label)");
    }
    detail::forEachMenuItem(window, [&](const std::string& scope, QAction* item) {
        if (!item->text().trimmed().isEmpty() && accessKey(item->text()).isNull())
            missing.push_back((scope.empty() ? "" : scope + ": ") + detail::actionName(item) +
                              " \"" + item->text().toStdString() + "\"");
    });
    return missing;
}

// Every command of WINDOW, as it is shown now, carries an access key, and no
// key is carried twice (Alt and the key would go to the first and never to
// the other). STATE says which state of the window is looked at.
inline void expectAccessKeys(QWidget& window, const std::string& state = "") {
    const std::string where =
        window.objectName().toStdString() + (state.empty() ? "" : " (" + state + ")");
    for (const auto& [key, names] : accessKeys(window)) {
        if (names.size() < 2) continue;
        std::string list;
        for (const std::string& n : names) list += " " + n;
        ADD_FAILURE() << where << ": " << key << " is carried by" << list;
    }
    for (const std::string& command : commandsWithoutKey(window))
        ADD_FAILURE() << where << ": no access key for " << command;
}

}  // namespace qttest
