#include "frontend/shell/qt_program_starter.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <exception>
#include <thread>

#include "platform/files.h"

namespace zomar::shell {

namespace {

// Drops the user's input to every window of the program while it is installed.
class InputHold : public QObject {
public:
    InputHold() {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~InputHold() override {
        QApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

}  // namespace

void waitThroughEventLoop(const std::function<void()>& work) {
    std::exception_ptr failure;
    {
        InputHold hold;
        QEventLoop loop;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Queued: the loop quits once it runs, even if the work ended
            // before the loop started.
            QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }
    if (failure) std::rethrow_exception(failure);
}

platform::StartOutcome QtProgramStarter::runAndWait(const std::filesystem::path& program,
                                                    const std::vector<std::string>& args,
                                                    const std::filesystem::path& workdir) {
    if (busy_) {
        platform::StartOutcome refused;
        refused.kind = platform::StartOutcome::Kind::FailedToStart;
        refused.message = "Cannot start " + platform::pathText(platform::absoluteProgram(program)) +
                          ": another program of the system is still running";
        return refused;
    }
    busy_ = true;
    platform::StartOutcome outcome;
    waitThroughEventLoop([&] { outcome = platform::RealProgramStarter().runAndWait(program, args, workdir); });
    busy_ = false;
    return outcome;
}

}  // namespace zomar::shell
