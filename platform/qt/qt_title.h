// How wide a window must be for the window manager to show its title whole.
#pragma once

#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

namespace zomar::shell {

// The title in the application's font, a quarter wider for a title bar's
// larger or bold font, and room for the bar's icon and buttons.
inline int widthForTitle(const QString& title) {
    const QFontMetrics metrics(QGuiApplication::font());
    return metrics.horizontalAdvance(title) * 5 / 4 + 140;
}

}  // namespace zomar::shell
