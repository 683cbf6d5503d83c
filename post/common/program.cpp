#include "post/common/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <iostream>

#include "platform/number_text.h"
#include "platform/qt/qt_prompter.h"
#include "post/common/qt_dialog.h"

namespace post {

std::string executableFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return self.parent_path().string();
}

namespace {

// Lets the window system show WINDOW before the program starts, so that the
// windows sized from the frame get its maximised size (a window manager
// maximises the frame while it maps it). A window system that never shows
// it holds the start for a few seconds at most; a later change of the
// frame's size reaches the program as a resize.
void waitUntilShown(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const QWindow* handle = window.windowHandle();
        if ((handle && handle->isExposed()) || waited.elapsed() > 3000) loop.quit();
    });
    poll.start(20);
    loop.exec();
    QApplication::processEvents();
}

}  // namespace

int runProgram(int argc, char** argv, const std::string& title, const ProgramStart& start) {
    try {
        QApplication app(argc, argv);
        // Qt took the whole C locale from the environment; the numbers of
        // files and drawings keep their point.
        platform::useClassicNumericLocale();
        if (!loadFonts())
            std::cerr << title << ": the font " << kFontFamily << " is not installed; texts use "
                      << resolvedTextFamily() << '\n';
        zomar::shell::QtPrompter prompter;
        prompter.setEmptyTitle(title);
        QtDialogRunner dialogs;
        Frame frame(title, prompter, dialogs);
        prompter.setParent(&frame.window());
        dialogs.setParent(&frame.window());
        frame.window().showMaximized();
        waitUntilShown(frame.window());
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        frame.guard([&] { start(frame, args); });
        return frame.exec();
    } catch (const std::exception& e) {
        std::cerr << title << ": " << e.what() << '\n';
        return 1;
    }
}

}  // namespace post
