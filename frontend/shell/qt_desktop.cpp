/*
 * Opens a target with the desktop's own handler, taking one that contains "://" as a UTF-8 address
 * and any other as a local path.
 */
#include "frontend/shell/qt_desktop.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/qt/qt_text.h"

namespace zomar::shell {

bool openOnDesktop(const std::string& target) {
    const bool isAddress = target.find("://") != std::string::npos;
    const QUrl url =
        isAddress ? QUrl(QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size())))
                  : QUrl::fromLocalFile(qpath(target));
    return QDesktopServices::openUrl(url);
}

}  // namespace zomar::shell
