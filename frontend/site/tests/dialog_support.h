// Helpers of the site editors' dialog tests: a case with the front end's
// context around it, and keys, clicks and named children as a user gives
// and finds them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <utility>
#include <vector>

#include "frontend/shell/settings_store.h"
#include "frontend/shell/shell_context.h"
#include "frontend/shell/tests/support.h"
#include "frontend/site/tests/site_support.h"
#include "platform/prompt.h"

namespace sitetest {

// A case fixture of type CASE (made from the arguments given) with the
// front end's context of the dialogs around it.
template <typename Case>
struct BasicDialogFixture {
    template <typename... Args>
    explicit BasicDialogFixture(Args&&... args) : fixture(std::forward<Args>(args)...) {
        shelltest::app();
    }
    Case fixture;
    zomar::shell::MemorySettingsStore store;
    zomar::ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter{[](const auto&) { return platform::StartOutcome{}; }};
    std::vector<std::string> opened;  // what the desktop was asked to open
    zomar::shell::ShellContext context{fixture.state,
                                       store,
                                       prompter,
                                       starter,
                                       [this](const std::string& f) {
                                           opened.push_back(f);
                                           return true;
                                       },
                                       fixture.base(),
                                       fixture.base(),
                                       {}};
};
using DialogFixture = BasicDialogFixture<CaseFixture>;

// A key press and release delivered to W, as the keyboard would.
inline void key(QWidget* w, int k, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

inline void typeText(QLineEdit* box, const std::string& text) {
    box->setFocus();
    for (char c : text) key(box, Qt::Key_A, QString(QLatin1Char(c)));
}

// A click on row ROW of a list, as the mouse gives it.
inline void clickRow(QListWidget* list, int row) {
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
}

template <typename W>
W* child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

}  // namespace sitetest
