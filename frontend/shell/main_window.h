// StartForm, the main window: the menu bar and the panel of labels built
// from the tables of menu_state.h, showing whatever the MenuState says. A
// command is a handler connected by name; items whose handler is not
// connected stay disabled. Later editors connect their commands with
// connectCommand.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <functional>
#include <map>
#include <string>

#include "frontend/shell/menu_state.h"
#include "frontend/shell/shell_context.h"

namespace zomar::shell {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(ShellContext& context);

    // The start-up sequence: caption, first start, decimal comma, settings,
    // menu layout, centring and the menu state.
    void startUp();

    void connectCommand(const std::string& name, std::function<void()> handler);
    // Runs the command of a menu item, as a click on its label does.
    void runCommand(const std::string& name);

    MenuState& menus() { return menus_; }
    MenuFacts facts() const;
    // Recomputes the menus from the facts (the data-path message when the
    // projects root cannot be reached) and shows them.
    void updateMenuState();
    // Shows the MenuState on the menu items and labels.
    void showMenuState();
    // After the settings were saved: menus and caption.
    void settingsSaved();
    // After a project or case dialog's action: the menus it leaves (an open
    // case that the application state still holds keeps its items) and the
    // caption the register operations set.
    void actionDone(MenuAction action, bool projectHasCases);

    QAction* action(const std::string& name) const;  // a leaf item
    QMenu* menu(const std::string& name) const;      // a submenu
    QLabel* label(const std::string& name) const;    // a panel label

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void buildMenus();
    QWidget* buildPanel();
    void connectCommands();

    ShellContext& context_;
    MenuState menus_;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QMenu*> submenus_;
    std::map<std::string, QLabel*> labels_;
    std::map<std::string, std::function<void()>> handlers_;
};

}  // namespace zomar::shell
