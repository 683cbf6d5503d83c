// The frame window of a post-processing program: a menu bar built at start
// (items with callbacks or the frame's own commands: exit, print, save as
// PNG, cascade, tile, the window list, About), child windows addressed by
// unit number that each show a canvas, message and file boxes through the
// prompt interface and dialogs through an injectable dialog runner.
//
// Every callback the frame calls (menu items, keys, posted work) runs
// guarded: a ProgramExit ends the program with its code, any other exception
// is shown in a message box and on standard error and ends it with code 1;
// nothing leaves a slot.
// Outside an event loop (tests) the frame only records the end.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prompt.h"
#include "post/common/canvas.h"
#include "post/common/dialog.h"
#include "post/common/errors.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QPrinter;
class QScrollArea;

namespace post {

class Frame;
class CanvasView;

// What a child window is made of: its drawing area in pixels and, in 8 x 16
// cells, its text columns and rows; and its title (Latin-1).
struct WindowConfig {
    int pixelsX = 640;
    int pixelsY = 480;
    int textCols = 80;
    int textRows = 30;
    int colors = 256;
    std::string title;
};

// One child window: a canvas in a sub-window of the frame.
class ChildWindow : public TextOutput {
  public:
    int unit() const { return unit_; }
    Canvas& canvas() { return *canvas_; }
    const WindowConfig& config() const { return config_; }
    std::string title() const;
    void setTitle(const std::string& latin1);
    // Places the window's visible part at X, Y (frame pixels) with a size of
    // W x H pixels of its canvas (as far as the frame allows). Until the
    // user moves or resizes the window, a change of the frame's size places
    // it so again.
    void place(int x, int y, int w, int h);
    // Fills the frame's window area (maximised) with a new, cleared canvas
    // of the size that shows whole there.
    void fillFrame();
    // A new, cleared canvas of W x H pixels (the text columns and rows follow).
    void newCanvas(int w, int h);
    // The size of the area the window shows its canvas in.
    std::pair<int, int> shownArea() const;
    // A text line: written on the next text row of the window (scrolling at
    // the last row) and to standard error.
    void writeLine(const std::string& message) override;
    // Shows what was drawn since the last refresh.
    void refresh();
    QMdiSubWindow* subWindow() { return sub_; }

  private:
    friend class Frame;
    ChildWindow(Frame& frame, int unit, const WindowConfig& config);
    Frame* frame_;
    int unit_;
    WindowConfig config_;
    std::unique_ptr<Canvas> canvas_;
    QMdiSubWindow* sub_ = nullptr;
    CanvasView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    int nextRow_ = 1;
    // What place() was asked for and the geometry it gave the window.
    struct Placement {
        int x = 0, y = 0, w = 0, h = 0;
        QRect geometry;
    };
    std::optional<Placement> placed_;
    void applyPlacement();
};

// A key as the programs see it.
struct Key {
    enum Code { Char, Escape, Enter, Left, Right, Up, Down, PageUp, PageDown, Other };
    Code code = Other;
    char ch = 0;  // for Char: the Latin-1 character
    bool ctrl = false;
};

// The frame's own commands that menu items can carry.
enum class Command { Exit, Print, Save, Cascade, Tile, About };

class Frame {
  public:
    Frame(std::string programTitle, zomar::Prompter& prompter, DialogRunner& dialogs);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    QMainWindow& window() { return *window_; }
    // The size of the area that holds the child windows.
    std::pair<int, int> windowArea() const;
    const std::string& programTitle() const { return title_; }
    zomar::Prompter& prompter() { return *prompter_; }
    DialogRunner& dialogs() { return *dialogs_; }
    // Runs DIALOG modally through the dialog runner; an exception thrown by
    // one of its callbacks ends the dialog and is thrown on from here.
    int runDialog(Dialog& dialog);

    // Menus, numbered from 1 in the order they are added; items of a menu
    // are numbered from 1, item 0 being the menu itself. A menu without items
    // may carry a callback or a command of its own.
    int addMenu(const std::string& label);
    int addMenu(const std::string& label, std::function<void()> callback);
    int addMenu(const std::string& label, Command command);
    int addItem(int menu, const std::string& label, std::function<void()> callback);
    int addItem(int menu, const std::string& label, Command command);
    // Appends the list of open child windows to MENU (refreshed when shown).
    void addWindowList(int menu);
    void setMenuEnabled(int menu, int item, bool enabled);
    bool menuEnabled(int menu, int item) const;
    // Every top-level menu disabled (or back to the states they had).
    void setMenusEnabled(bool enabled);
    // Chooses the item as the user would (nothing when it is disabled).
    void trigger(int menu, int item);
    std::string menuLabel(int menu, int item) const;
    int menuCount() const { return static_cast<int>(menus_.size()); }

    // Child windows by unit number.
    ChildWindow& openChild(int unit, const WindowConfig& config);
    ChildWindow* child(int unit);
    void closeChild(int unit);
    void focusChild(int unit);
    int focusedUnit() const;  // 0 when no child window is active
    std::vector<int> units() const;
    // What the frame offers a child window (the screen's size).
    WindowConfig screenConfig() const;
    void setStatusBarVisible(bool visible);

    // The program's text output: the text window on unit 0 (opened on the
    // first line) and standard error.
    TextOutput& output();

    // The frame's commands.
    void setAboutText(const std::string& latin1) { about_ = latin1; }
    void about();
    // Asks for a file name and saves the active child window's picture as PNG
    // (".png" added when missing; an existing file only after a Yes).
    void saveActive();
    bool saveChild(int unit, const std::string& file);
    // Prints the active child window; the print set-up (a print dialog by
    // default) chooses the printer and can cancel.
    void printActive();
    bool printChild(int unit, QPrinter& printer);
    std::function<bool(QPrinter&)> printSetup;

    // Runs the event loop until the program ends; returns the exit code.
    int exec();
    // Ends the program with CODE: closes the frame and leaves the event loop.
    void exit(int code = 0);
    // The code that Exit and closing the frame end the program with (0
    // unless the program has stopped on an error and keeps its window open).
    void setEndCode(int code) { endCode_ = code; }
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    // Runs CALLBACK guarded, now.
    void guard(const std::function<void()>& callback);
    // Runs CALLBACK guarded from the event loop, after what is pending.
    void post(std::function<void()> callback);
    // Runs WORK on a worker thread while the frame stays painted and its
    // menus disabled; mouse and keys wait until it is done. WORK reports how
    // far it has come as a number of its own; SHOW, when given, gets the
    // number last reported on the frame's thread every few milliseconds
    // while WORK runs and once when it has ended, before the windows are
    // shown again (a window can so draw the progress). Exceptions of WORK
    // are thrown on from here. When the program is to end meanwhile (the
    // frame is closed), WORK is stopped at its next report and ProgramExit
    // is thrown with the program's end code.
    void runBusy(const std::function<void(const std::function<void(long)>& report)>& work,
                 const std::function<void(long)>& show = {});

    // Keys pressed in the frame or its child windows. The picture of the
    // active child window has the keyboard focus: from its opening, and
    // again after every dialog and every callback.
    void setKeyHandler(std::function<void(const Key&)> handler) {
        keyHandler_ = std::move(handler);
    }
    void pressKey(const Key& key);  // as the user would
    void focusPicture();

    // Called (guarded, from the event loop) when the area that holds the
    // child windows has taken a new size, after the windows placed by the
    // program have been placed again: the program sizes what it fits to
    // the frame anew.
    void setResizeHandler(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

    // Shows what every child window drew.
    void refreshAll();

    // Keeps OBJECT (a program's state) as long as the frame lives.
    void keepAlive(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

  private:
    struct Menu {
        QMenu* menu = nullptr;      // a menu with items
        QAction* action = nullptr;  // its action in the menu bar
        std::vector<QAction*> items;
        bool listsWindows = false;
    };
    QAction* callbackAction(const std::string& label, std::function<void()> callback);
    QAction* at(int menu, int item) const;
    void runCommand(Command command);
    void areaResized();
    // An error no routine of the program caught: shown in the "Error Exit"
    // box and on standard error; the program ends with code 1.
    void stopOn(const std::string& message);
    void fillWindowList(Menu& menu);
    friend class ChildWindow;
    friend class FrameWindow;
    friend class AreaWatch;

    std::string title_;
    zomar::Prompter* prompter_;
    DialogRunner* dialogs_;
    std::unique_ptr<QMainWindow> window_;
    QMdiArea* mdi_ = nullptr;
    std::vector<Menu> menus_;
    std::map<int, std::unique_ptr<ChildWindow>> children_;
    std::string about_;
    std::function<void(const Key&)> keyHandler_;
    std::function<void()> resizeHandler_;
    bool resizePending_ = false;
    QSize lastArea_;
    // While busy work runs: its stop flag, set when the program is to end.
    std::atomic<bool>* busyStop_ = nullptr;
    std::unique_ptr<TextOutput> output_;
    std::vector<std::shared_ptr<void>> kept_;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    bool closing_ = false;
    bool inEventLoop_ = false;
    int endCode_ = 0;
};

}  // namespace post
