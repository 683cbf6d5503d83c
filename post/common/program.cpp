#include "post/common/program.h"

#include <QApplication>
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
        QApplication::processEvents();
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        frame.guard([&] { start(frame, args); });
        return frame.exec();
    } catch (const std::exception& e) {
        std::cerr << title << ": " << e.what() << '\n';
        return 1;
    }
}

}  // namespace post
