// How an editor shows the modal dialogs it opens (an add or edit dialog, a
// library editor opened from another one): centred and run modally. An
// editor keeps the runner as a replaceable function, so that a test can
// drive the dialog it opens instead of waiting on it.
#pragma once

#include <QDialog>
#include <functional>
#include <utility>

#include "platform/qt/qt_center.h"

namespace zomar::shell {

using ModalRunner = std::function<int(QDialog&)>;

inline int runCentred(QDialog& dialog) {
    centerForm(&dialog);
    return dialog.exec();
}

// An editor's dialog of type DIALOG made from ARGS and run centred when its
// load() could read what it edits (else load has told why, and nothing is shown).
template <typename Dialog, typename... Args>
void runLoaded(Args&&... args) {
    Dialog dialog(std::forward<Args>(args)...);
    if (dialog.load()) runCentred(dialog);
}

}  // namespace zomar::shell
