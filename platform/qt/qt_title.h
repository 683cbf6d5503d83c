// How wide a window must be for the window manager to show its title whole.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <algorithm>

namespace zomar::shell {

// What a window frame's title bar takes beside the title itself: the
// window's icon, the margins and the buttons, in pixels.
inline constexpr int kTitleBarRoom = 140;

// The width TITLE needs in a title bar: the title in FONT made bold (most
// window managers draw it bold), and the bar's room for icon and buttons.
inline int widthForTitle(const QString& title, const QFont& font = QGuiApplication::font()) {
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
}

// Makes WINDOW at least as wide as its title needs, so that the title is not
// cut; a window whose width is fixed keeps it. A minimum size of the window's
// own takes the place of its layout's, so it holds the layout's minimum too:
// the window never becomes smaller than its contents, which would overlap.
inline void fitTitle(QWidget* window) {
    const QSize least = window->layout() ? window->minimumSizeHint() : QSize(0, 0);
    const int wanted =
        std::max(widthForTitle(window->windowTitle(), window->font()), least.width());
    if (window->minimumWidth() < wanted && window->maximumWidth() >= wanted)
        window->setMinimumSize(wanted, std::max(window->minimumHeight(), least.height()));
}

}  // namespace zomar::shell
