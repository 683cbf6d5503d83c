// The program starter of the front end's windows. A chain program, the
// thermal simulation or the 3-D viewer can run for minutes; the starter runs
// it through the platform starter on a worker thread and waits for its end
// in a local event loop, so every window of the front end keeps being
// painted (a grid's progress marks appear as they are set).
//
// While it waits, the user's input to the front end (mouse, keys, wheel,
// closing a window) is held off and a busy cursor is shown: no command can
// start a second program or close the form that waits. A second call while
// one program runs is refused as a failed start. Closing the window named
// by endProgramWhenClosed is the one exception: it ends the program and the
// front end with it. The command line keeps the plain platform starter,
// which simply blocks.
//
// The platform starter is used rather than QProcess because it passes the
// program, its arguments and its working directory as the operating
// system's bytes; QProcess would take them through QString and lose a
// folder name that is not valid UTF-8 (a case named in Latin-1).
#pragma once

#include <functional>

#include "platform/process.h"

class QWidget;

namespace zomar::shell {

// Runs WORK on a worker thread and returns when it has ended, waiting in a
// local event loop meanwhile: the windows stay painted, the user's input is
// held off and a busy cursor shows. WORK must not touch a widget (a long file
// operation, a program start). An exception of WORK is passed on to the caller.
void waitThroughEventLoop(const std::function<void()>& work);

class QtProgramStarter : public platform::ProgramStarter {
  public:
    platform::StartOutcome runAndWait(const std::filesystem::path& program,
                                      const std::vector<std::string>& args,
                                      const std::filesystem::path& workdir) override;
    // True while a program started here runs.
    bool busy() const { return busy_; }
    // Closing WINDOW while a program started here runs ends the program
    // (SIGTERM) and then calls ENDED (the front end ends itself there), in
    // place of holding the close off.
    void endProgramWhenClosed(QWidget* window, std::function<void()> ended);

  private:
    bool busy_ = false;
    QWidget* closing_ = nullptr;
    std::function<void()> ended_;
};

}  // namespace zomar::shell
