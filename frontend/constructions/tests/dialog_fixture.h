// The project of the construction and glazing dialog tests: the front end's
// context around a test project, and the children and cells of a dialog
// found by their designer names.
#pragma once

#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <string>

#include "frontend/constructions/tests/fixture.h"
#include "frontend/shell/settings_store.h"
#include "frontend/shell/shell_context.h"

namespace constructiontest {

class DialogProject : public Project {
  protected:
    DialogProject() { shelltest::app(); }

    template <typename T = QPushButton>
    static T* child(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static std::string cell(QTableWidget* t, int row, int column) {
        const QTableWidgetItem* item = t->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }

    zomar::shell::MemorySettingsStore store;
    platform::ScriptedProgramStarter starter{[](const auto&) { return platform::StartOutcome{}; }};
    zomar::shell::ShellContext context{
        state,      store,      prompter, starter, [](const std::string&) { return true; },
        dir.path(), dir.path(), {}};
};

}  // namespace constructiontest
