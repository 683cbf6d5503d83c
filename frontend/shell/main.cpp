// mwzomar: the front end. "mwzomar --run ..." and the other window-less
// modes are handled before any window exists, so they work without a display.
#include <QApplication>
#include <QDir>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/runner/cli.h"
#include "frontend/shell/err_form.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/qt_prompter.h"
#include "frontend/shell/qt_settings_store.h"
#include "frontend/shell/qt_text.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (zomar::runner::isCommandLineMode(args))
        return zomar::runner::runCommandLine(args, std::cout, std::cerr);

    using namespace zomar::shell;
    QApplication app(argc, argv);
    zomar::AppState state;
    QtSettingsStore store;
    QtPrompter prompter;
    platform::RealProgramStarter starter;
    ShellContext context{state,
                         store,
                         prompter,
                         starter,
                         [](const std::string& target) { return platform::openWithDesktop(target); },
                         latin1(QCoreApplication::applicationDirPath()),
                         latin1(QDir::homePath()),
                         {}};
    MainWindow window(context);
    prompter.setParent(&window);
    context.showRunError = [&window](const zomar::runner::ErrorText& error) {
        showRunErrorDialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window,
                           error);
    };
    window.startUp();
    window.show();
    return app.exec();
}
