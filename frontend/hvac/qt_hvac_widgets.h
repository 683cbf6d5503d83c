// Small builders of the HVAC editor's Qt forms: every control carries its
// designer name as its objectName.
#pragma once

#include <QLabel>

#include "frontend/shell/qt_text.h"

namespace zomar::hvac {

inline QLabel* makeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(shell::qs(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace zomar::hvac
