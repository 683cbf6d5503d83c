// Places a window in the middle of its screen, a little below the centre
// (250 twips, about 17 pixels), as every dialog of the front end is shown.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "frontend/shell/dialogs.h"

namespace zomar::shell {

inline void centerForm(QWidget* form) {
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = form->frameGeometry().size().expandedTo(form->sizeHint());
    const Position p = centredPosition(area.width(), area.height(), size.width(), size.height(), 17);
    form->move(area.x() + p.x, area.y() + p.y);
}

}  // namespace zomar::shell
