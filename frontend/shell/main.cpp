// mwzomar: the front end. "mwzomar --run ..." and the other window-less
// modes are handled before any window exists, so they work without a display.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/app/editor_commands.h"
#include "frontend/runner/cli.h"
#include "frontend/shell/err_form.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/qt_desktop.h"
#include "frontend/shell/qt_program_starter.h"
#include "frontend/shell/qt_settings_store.h"
#include "platform/number_text.h"
#include "platform/process.h"
#include "platform/qt/qt_prompter.h"
#include "platform/qt/qt_text.h"

namespace {

// Every handler reports its own failures; an exception that still reaches
// the event loop is shown as a message instead of ending the program (Qt
// cannot let an exception pass through its event delivery).
class Application : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            report(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(QStringLiteral("unknown error"));
        }
        return false;
    }

  private:
    static void report(const QString& what) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Mwzomar"),
                             QStringLiteral("The command stopped: ") + what);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Ended by a signal, the front end first ends the program it started, so
    // that no chain program goes on writing in a case that nobody owns.
    platform::endStartedProgramsOnSignals();
    // A write beyond the file-size limit fails with its reason, which the
    // run reports, instead of ending the front end without a word.
    platform::failWritesBeyondFileSizeLimit();
    // Each line of a run's progress goes out when it is made, also into a
    // pipe, so that a run ended by a signal has told what it did.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (zomar::runner::isCommandLineMode(args)) {
        int status = 1;
        try {
            status = zomar::runner::runCommandLine(args, std::cout, std::cerr);
        } catch (const std::exception& e) {
            std::cout.flush();
            std::cerr << "mwzomar: " << e.what() << "\n";
        }
        // A run that a signal ended has told so: now the process goes as
        // the signal would have ended it.
        std::cout.flush();
        std::cerr.flush();
        platform::endByPendingSignal();
        return status;
    }

    using namespace zomar::shell;
    Application app(argc, argv);
    // Qt took the whole C locale from the environment; numbers in files stay
    // with a point, the user's separator is still known to QLocale.
    platform::useClassicNumericLocale();
    zomar::AppState state;
    QtSettingsStore store;
    QtPrompter prompter;
    prompter.setEmptyTitle(zomar::kAppTitle);
    QtProgramStarter starter;
    ShellContext context{state,
                         store,
                         prompter,
                         starter,
                         openOnDesktop,
                         pathBytes(QCoreApplication::applicationDirPath()),
                         pathBytes(QDir::homePath()),
                         {}};
    MainWindow window(context);
    // Closing the main window while a program runs ends that program, then
    // the front end.
    starter.endProgramWhenClosed(&window, [] { QCoreApplication::exit(0); });
    zomar::app::connectEditorCommands(window, context);
    prompter.setParent(&window);
    context.showRunError = [&window](const zomar::runner::ErrorText& error) {
        showRunErrorDialog(
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window, error);
    };
    window.startUp();
    window.show();
    return app.exec();
}
