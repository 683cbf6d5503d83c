/*
 * Runs blocking work on a worker thread while the calling thread turns a local event loop, so that
 * painting goes on. An application-wide event filter swallows input for exactly as long as the
 * wait lasts, and the worker ends the wait by posting a quit to the loop. The program starter adds
 * a busy flag and, for one chosen window, a close that ends the running program.
 */
#include "frontend/shell/qt_program_starter.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QWidget>
#include <exception>
#include <thread>

#include "platform/files.h"

namespace zomar::shell {

namespace {

// Drops the user's input to every window of the program while it is installed.
// A close of ENDING (when given) ends the started programs and calls ENDED.
class InputHold : public QObject {
  public:
    explicit InputHold(QObject* ending = nullptr, std::function<void()> ended = {})
        : ending_(ending), ended_(std::move(ended)) {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~InputHold() override {
        QApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Tested before the switch, which would swallow this close like the others. The wait
        // itself still lasts until the worker returns.
        if (event->type() == QEvent::Close && ending_ != nullptr && watched == ending_) {
            platform::endStartedPrograms();
            if (ended_) ended_();
            event->ignore();
            return true;
        }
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
                // An ignored close event tells Qt to keep the window open; events start out
                // accepted, so returning true is not enough.
                event->ignore();
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }

  private:
    QObject* ending_;
    std::function<void()> ended_;
};

void waitHoldingInput(const std::function<void()>& work, QObject* ending,
                      const std::function<void()>& ended) {
    // Written by the worker and read only after join, so it needs no lock.
    std::exception_ptr failure;
    {
        // The inner block lifts the hold and restores the cursor before a failure is rethrown to
        // the caller.
        InputHold hold(ending, ended);
        QEventLoop loop;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                // An exception that left the thread's function would terminate the program.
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

}  // namespace

void waitThroughEventLoop(const std::function<void()>& work) {
    waitHoldingInput(work, nullptr, {});
}

void QtProgramStarter::endProgramWhenClosed(QWidget* window, std::function<void()> ended) {
    closing_ = window;
    ended_ = std::move(ended);
}

platform::StartOutcome QtProgramStarter::runAndWait(const std::filesystem::path& program,
                                                    const std::vector<std::string>& args,
                                                    const std::filesystem::path& workdir) {
    // The local loop still delivers timers and queued calls, so a second call can arrive on this
    // same thread during the wait.
    if (busy_) {
        platform::StartOutcome refused;
        refused.kind = platform::StartOutcome::Kind::FailedToStart;
        refused.message = "Cannot start " + platform::pathText(platform::absoluteProgram(program)) +
                          ": another program of the system is still running";
        return refused;
    }
    busy_ = true;
    platform::StartOutcome outcome;
    // The hold copies the handler when the wait starts; a later endProgramWhenClosed counts from
    // the next run.
    waitHoldingInput(
        [&] { outcome = platform::RealProgramStarter().runAndWait(program, args, workdir); },
        closing_, ended_);
    busy_ = false;
    return outcome;
}

}  // namespace zomar::shell
