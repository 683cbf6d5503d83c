// Places a window in the middle of its screen, a little below the centre
// (250 twips, about 17 pixels), as every dialog of the front end is shown,
// and wide enough to show its title.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/qt/qt_title.h"

namespace zomar::shell {

// The top-left corner that centres a window of the given size on a screen,
// OFFSET below the exact centre.
struct Position {
    int x, y;
};
inline Position centredPosition(int screenWidth, int screenHeight, int width, int height,
                                int offset) {
    return {(screenWidth - width) / 2, (screenHeight + 2 * offset - height) / 2};
}

// Centres FORM on its screen, as wide as its title needs.
inline void centerForm(QWidget* form) {
    fitTitle(form);
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = form->frameGeometry().size().expandedTo(form->sizeHint());
    const Position p =
        centredPosition(area.width(), area.height(), size.width(), size.height(), 17);
    form->move(area.x() + p.x, area.y() + p.y);
}

}  // namespace zomar::shell
