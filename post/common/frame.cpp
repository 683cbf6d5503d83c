/*
 * Runs a multi-document main window for a program: numbered child windows each show a canvas, and
 * menus, keys, resizes and posted callbacks lead back into program code. These callbacks go
 * through guard(), which turns exceptions into a message and an ordered exit, then repaints
 * changed canvases and gives the focus back to the picture. Drawing goes into a canvas first and
 * reaches the screen when refresh() finds it changed, from guard(), runBusy() or a timer. exit()
 * sets the flags that the other paths test (exitRequested_, closing_, busyStop_) before it closes
 * the window. Long work runs on a second thread in runBusy(), while widgets stay with the calling
 * thread.
 */
#include "post/common/frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "post/common/text_routines.h"

namespace post {

using zomar::shell::latin1;
using zomar::shell::qs;

namespace {

// Named keys are matched first; other keys count as a character when they yield exactly one
// printable Latin-1 character. For anything else, such as a lone modifier, the code of the key
// stays at its default.
Key keyOf(const QKeyEvent& event) {
    Key key;
    // Set ahead of the switch, because its cases return early and must carry the Ctrl state too.
    key.ctrl = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
        case Qt::Key_Escape:
            key.code = Key::Escape;
            return key;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key.code = Key::Enter;
            return key;
        case Qt::Key_Left:
            key.code = Key::Left;
            return key;
        case Qt::Key_Right:
            key.code = Key::Right;
            return key;
        case Qt::Key_Up:
            key.code = Key::Up;
            return key;
        case Qt::Key_Down:
            key.code = Key::Down;
            return key;
        case Qt::Key_PageUp:
            key.code = Key::PageUp;
            return key;
        case Qt::Key_PageDown:
            key.code = Key::PageDown;
            return key;
        default:
            break;
    }
    const std::string text = latin1(event.text());
    // The cast matters where char is signed: the Latin-1 character 228 would be -28 there and fail
    // the test against 32. Control characters below 32 are left out.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) >= 32) {
        key.code = Key::Char;
        key.ch = text[0];
    }
    return key;
}

}  // namespace

// Shows a canvas pixel for pixel and hands its keys to the frame.
class CanvasView : public QWidget {
  public:
    // Holds a reference to the owner's pointer, not to the canvas itself, so that after
    // newCanvas() has replaced the canvas the next paint uses the new one. The pointer must
    // already be filled here, since the size is read from it.
    CanvasView(Frame& frame, const std::unique_ptr<Canvas>& canvas)
        : frame_(frame), canvas_(canvas) {
        setFixedSize(canvas->width(), canvas->height());
        setFocusPolicy(Qt::StrongFocus);
        // The image covers the whole widget, whose size is fixed to that of the canvas, so Qt need
        // not clear the background before painting.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, canvas_->image());
    }
    void keyPressEvent(QKeyEvent* event) override { frame_.pressKey(keyOf(*event)); }

  private:
    Frame& frame_;
    const std::unique_ptr<Canvas>& canvas_;
};

// The frame's main window: closing it ends the program, its keys go to the frame.
class FrameWindow : public QMainWindow {
  public:
    explicit FrameWindow(Frame& frame) : frame_(frame) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        // exit() itself closes the window and so comes back here; closing_ is already set by then,
        // which keeps a close by the program from starting a second exit.
        if (!frame_.closing_) frame_.exit(frame_.endCode_);
    }
    void keyPressEvent(QKeyEvent* event) override { frame_.pressKey(keyOf(*event)); }

  private:
    Frame& frame_;
};

// A child window closes only when the program closes its unit.
class KeepOpen : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true stops the close event before the sub-window sees it. closeChild() is not
    // affected, as it removes and deletes the window without sending a close.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Tells the frame when the area that holds the child windows changes size.
class AreaWatch : public QObject {
  public:
    AreaWatch(Frame& frame, QObject* parent) : QObject(parent), frame_(frame) {}

  protected:
    // resizePending_ merges a burst of resize events into one call: it is set here and cleared by
    // areaResized(). The event itself is still passed on, so the viewport handles it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && !frame_.resizePending_) {
            // Once, after the sizes have settled.
            frame_.resizePending_ = true;
            // A delay of 0 runs the call from the event loop, after the events now being handled.
            // With the window as context, the call is dropped if the window is destroyed first.
            QTimer::singleShot(0, frame_.window_.get(), [this] { frame_.areaResized(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    Frame& frame_;
};

// While busy work runs, what the user does with mouse and keys is held
// back; a request to close the program still arrives.
class HoldUserInput : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Installed on the application object, so it sees the events of all widgets of that thread.
    // Types not listed, among them close, paint and timer events, go through, which keeps the
    // display alive and lets a close request arrive.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::TabletMove:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::InputMethod:
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }
};

// ---------------------------------------------------------------- child

ChildWindow::ChildWindow(Frame& frame, int unit, const WindowConfig& config)
    : frame_(&frame), unit_(unit), config_(config) {
    // A size in pixels wins over one in text cells; with neither, the window is one cell in that
    // direction. For example 80 columns without a pixel width give 80 * kCellW pixels.
    const int w = config.pixelsX > 0 ? config.pixelsX : std::max(1, config.textCols) * kCellW;
    const int h = config.pixelsY > 0 ? config.pixelsY : std::max(1, config.textRows) * kCellH;
    config_.pixelsX = w;
    config_.pixelsY = h;
    // Columns and rows are derived only where none were given; the integer division drops a cell
    // that fits only in part.
    if (config_.textCols <= 0) config_.textCols = w / kCellW;
    if (config_.textRows <= 0) config_.textRows = h / kCellH;
    canvas_ = std::make_unique<Canvas>(w, h);
    // The canvas has to exist before the view, whose constructor reads its size. From here on
    // ownership follows the Qt nesting: the scroll area owns the view and the sub-window owns the
    // scroll area.
    view_ = new CanvasView(frame, canvas_);
    scroll_ = new QScrollArea;
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setObjectName(QString::number(unit));
    sub_ = new QMdiSubWindow;
    sub_->setWidget(scroll_);
    sub_->setAttribute(Qt::WA_DeleteOnClose, false);
    // The program decides when a child window closes.
    sub_->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    sub_->setWindowTitle(qs(config.title));
    sub_->setObjectName(QStringLiteral("unit") + QString::number(unit));
    // The filter is a child of the sub-window it watches, so it is deleted together with it.
    sub_->installEventFilter(new KeepOpen(sub_));
}

std::string ChildWindow::title() const {
    return latin1(sub_->windowTitle());
}

void ChildWindow::setTitle(const std::string& latin1) {
    config_.title = latin1;
    sub_->setWindowTitle(qs(latin1));
}

// Keeps the wanted canvas area, not the final window size, so that areaResized() can work the
// placement out anew from the same numbers.
void ChildWindow::place(int x, int y, int w, int h) {
    placed_ = Placement{x, y, w, h, {}};
    applyPlacement();
}

// Needs placed_ to be set. The window is first given a trial size, the border is measured from it,
// and the final size is the wanted area plus that border. If 800 pixels are wanted, the trial
// width is 864; should the scroll area then be 852 wide, the border is 12 and the final width 812.
void ChildWindow::applyPlacement() {
    const Placement& p = *placed_;
    // The frame around the canvas: what the sub-window's layout leaves
    // between its own size and that of the scroll area it holds.
    sub_->show();
    sub_->resize(std::max(p.w, 64) + 64, std::max(p.h, 64) + 96);
    // Lays out the sub-window at once; otherwise the scroll area would still have its former size
    // and the border would come out wrong.
    if (QLayout* layout = sub_->layout()) layout->activate();
    const QSize decoration = sub_->size() - scroll_->size();
    QSize size(p.w + std::max(0, decoration.width()), p.h + std::max(0, decoration.height()));
    if (frame_->mdi_) {
        // Keeps the window no larger than the area that holds it. An area without a size yet sets
        // no limit.
        const QSize area = frame_->mdi_->viewport()->size();
        if (area.width() > 0 && area.height() > 0) size = size.boundedTo(area);
    }
    sub_->setGeometry(p.x, p.y, size.width(), size.height());
    // Stores the geometry the window really got, read back from Qt. areaResized() compares with it
    // to tell whether the user has moved or resized the window since.
    placed_->geometry = sub_->geometry();
}

void ChildWindow::fillFrame() {
    // Without a placement, areaResized() leaves this window alone.
    placed_.reset();
    sub_->showMaximized();
    if (QLayout* layout = sub_->layout()) layout->activate();
    const QSize size = scroll_->size();
    // With no usable size yet, the old canvas and its contents are kept.
    if (size.width() < 1 || size.height() < 1) return;
    newCanvas(size.width(), size.height());
}

// Starts an empty canvas: the former one is destroyed with its picture, so references to it must
// not be used afterwards. The configuration follows the new size, and text lines begin again at
// row 1.
void ChildWindow::newCanvas(int w, int h) {
    canvas_ = std::make_unique<Canvas>(std::max(1, w), std::max(1, h));
    config_.pixelsX = canvas_->width();
    config_.pixelsY = canvas_->height();
    config_.textCols = config_.pixelsX / kCellW;
    config_.textRows = config_.pixelsY / kCellH;
    nextRow_ = 1;
    view_->setFixedSize(canvas_->width(), canvas_->height());
    view_->update();
}

// The size of the visible part, which can differ from that of the canvas when scroll bars are
// needed.
std::pair<int, int> ChildWindow::shownArea() const {
    if (QLayout* layout = sub_->layout()) layout->activate();
    const QSize size = scroll_->size();
    return {size.width(), size.height()};
}

void ChildWindow::writeLine(const std::string& message) {
    std::cerr << platform::systemTextToUtf8(message) << '\n';
    // The text window draws one Latin-1 character per cell; a line longer
    // than the window goes on in the rows below.
    const std::string latin1 = platform::systemTextToLatin1(message);
    const int rows = std::max(1, canvas_->textRows());
    for (const std::string& row : wrappedRows(latin1, canvas_->textColumns())) {
        // nextRow_ may stand one past the last row, so scrolling waits until there is a further
        // line to show. With 25 rows and nextRow_ at 26, the text moves up by 1, the line goes
        // into row 25, and nextRow_ becomes 26 again.
        if (nextRow_ > rows) {
            canvas_->scrollTextUp(nextRow_ - rows);
            nextRow_ = rows;
        }
        canvas_->setTextPosition(nextRow_, 1);
        canvas_->outText(row);
        ++nextRow_;
    }
    refresh();
}

// Asks for a repaint only when the canvas reports a change, so frequent calls cost little.
void ChildWindow::refresh() {
    if (canvas_->takeChanged()) view_->update();
}

// ---------------------------------------------------------------- frame

Frame::Frame(std::string programTitle, zomar::Prompter& prompter, DialogRunner& dialogs)
    : title_(std::move(programTitle)), prompter_(&prompter), dialogs_(&dialogs) {
    loadFonts();
    window_ = std::make_unique<FrameWindow>(*this);
    window_->setWindowTitle(qs(title_));
    window_->setObjectName(qs(title_));
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(12);
    window_->setFont(font);
    mdi_ = new QMdiArea;
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    window_->setCentralWidget(mdi_);
    // Watches the viewport rather than the window, since the viewport is the space the child
    // windows have. The filter belongs to mdi_ and is deleted with it.
    mdi_->viewport()->installEventFilter(new AreaWatch(*this, mdi_));
    window_->resize(1024, 720);
    // The default shows the print dialog and gives false when the user cancels. It is a
    // replaceable function, so printing can also run without a dialog.
    printSetup = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, window_.get());
        return dialog.exec() == QDialog::Accepted;
    };
    auto* timer = new QTimer(window_.get());
    QObject::connect(timer, &QTimer::timeout, window_.get(), [this] { refreshAll(); });
    // Shows what was drawn outside a guarded callback, within about 100 ms as long as the event
    // loop runs.
    timer->start(100);
}

Frame::~Frame() {
    // Set first, so that closing the window during the clean-up does not call exit() and
    // focusPicture() does nothing. The child records go while the main window still exists.
    closing_ = true;
    kept_.clear();
    children_.clear();
}

int Frame::runDialog(Dialog& dialog) {
    // The destructor gives the focus back however the dialog ends, also when an exception such as
    // ProgramExit leaves run().
    struct Refocus {
        Frame& frame;
        ~Refocus() { frame.focusPicture(); }
    } refocus{*this};
    return dialogs_->run(dialog);
}

void Frame::focusPicture() {
    // While another modal dialog is still open, as after a nested one, the focus is left there.
    if (closing_ || QApplication::activeModalWidget()) return;
    if (ChildWindow* c = child(focusedUnit())) c->view_->setFocus();
}

void Frame::areaResized() {
    // Cleared before the early returns; otherwise no later resize would be scheduled.
    resizePending_ = false;
    if (closing_) return;
    const QSize area = mdi_->viewport()->size();
    // Passes over repeated reports of the same size and sizes too small to place anything in.
    if (area == lastArea_ || area.width() < 1 || area.height() < 1) return;
    lastArea_ = area;
    // The windows the program placed and the user left where they were.
    for (auto& entry : children_) {
        ChildWindow& c = *entry.second;
        // A window the user has moved, resized or maximized no longer matches its stored geometry
        // and is left as it is.
        if (c.placed_ && c.sub_->geometry() == c.placed_->geometry && !c.sub_->isMaximized())
            c.applyPlacement();
    }
    if (resizeHandler_) {
        // Runs a copy, so the callable stays alive even if the handler is replaced while it runs.
        auto handler = resizeHandler_;
        guard(handler);
    }
}

// Menus.

QAction* Frame::callbackAction(const std::string& label, std::function<void()> callback) {
    auto* action = new QAction(qs(label), window_.get());
    // Going through guard() here means that menu callbacks need no exception handling of their
    // own.
    QObject::connect(action, &QAction::triggered, window_.get(),
                     [this, callback = std::move(callback)] { guard(callback); });
    return action;
}

int Frame::addMenu(const std::string& label) {
    Menu m;
    m.menu = window_->menuBar()->addMenu(qs(label));
    m.action = m.menu->menuAction();
    menus_.push_back(m);
    // Menus are numbered from 1, so the new size of the list is the number of the menu just added.
    return static_cast<int>(menus_.size());
}

// Makes an entry of the menu bar that acts directly. Its menu pointer stays null, by which
// addItem() and addWindowList() recognise it.
int Frame::addMenu(const std::string& label, std::function<void()> callback) {
    Menu m;
    m.action = callbackAction(label, std::move(callback));
    window_->menuBar()->addAction(m.action);
    menus_.push_back(m);
    return static_cast<int>(menus_.size());
}

int Frame::addMenu(const std::string& label, Command command) {
    return addMenu(label, [this, command] { runCommand(command); });
}

int Frame::addItem(int menu, const std::string& label, std::function<void()> callback) {
    // A number out of range throws std::out_of_range; this holds for 0 too, because 0 - 1 becomes
    // a very large value in the unsigned conversion.
    Menu& m = menus_.at(static_cast<std::size_t>(menu - 1));
    if (!m.menu)
        throw std::logic_error("menu " + std::to_string(menu) + " has an action of its own");
    QAction* action = callbackAction(label, std::move(callback));
    m.menu->addAction(action);
    m.items.push_back(action);
    return static_cast<int>(m.items.size());
}

int Frame::addItem(int menu, const std::string& label, Command command) {
    return addItem(menu, label, [this, command] { runCommand(command); });
}

void Frame::addWindowList(int menu) {
    Menu& m = menus_.at(static_cast<std::size_t>(menu - 1));
    // A second call for the same menu does nothing, so there is one separator and one connection.
    if (!m.menu || m.listsWindows) return;
    m.listsWindows = true;
    m.menu->addSeparator();
    // The index is captured instead of a reference to the menu, because a later addMenu() may move
    // the elements of menus_.
    const std::size_t index = static_cast<std::size_t>(menu - 1);
    QObject::connect(m.menu, &QMenu::aboutToShow, window_.get(),
                     [this, index] { fillWindowList(menus_[index]); });
}

// Rebuilt each time the menu is about to open, so titles and the check mark are current. The list
// is taken to be all that follows the first separator, so the menu's own items have to be added
// before addWindowList().
void Frame::fillWindowList(Menu& m) {
    // Everything after the separator is the list.
    const auto actions = m.menu->actions();
    bool after = false;
    for (QAction* a : actions) {
        if (after) {
            m.menu->removeAction(a);
            a->deleteLater();
        } else if (a->isSeparator()) {
            after = true;
        }
    }
    // Each entry is numbered, the first nine with their number as the key.
    const int active = focusedUnit();
    int number = 0;
    for (int unit : units()) {
        ChildWindow* c = child(unit);
        ++number;
        QString title = c->sub_->windowTitle();
        // A single "&" would be read as the mark of an access key and not be shown, so it is
        // doubled.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The third window becomes "&3 Title"; from the tenth on there is no access key, since a
        // key is one digit.
        auto* a = m.menu->addAction((number <= 9 ? QStringLiteral("&") : QString()) +
                                    QString::number(number) + QLatin1Char(' ') + title);
        a->setCheckable(true);
        a->setChecked(unit == active);
        QObject::connect(a, &QAction::triggered, window_.get(), [this, unit] { focusChild(unit); });
    }
}

// Item 0 stands for the menu itself and items count from 1. Numbers outside the range throw
// instead of giving null, so callers use the result unchecked.
QAction* Frame::at(int menu, int item) const {
    if (menu < 1 || menu > static_cast<int>(menus_.size()))
        throw std::out_of_range("no menu " + std::to_string(menu));
    const Menu& m = menus_[static_cast<std::size_t>(menu - 1)];
    if (item == 0) return m.action;
    if (item < 1 || item > static_cast<int>(m.items.size()))
        throw std::out_of_range("no item " + std::to_string(item) + " in menu " +
                                std::to_string(menu));
    return m.items[static_cast<std::size_t>(item - 1)];
}

void Frame::setMenuEnabled(int menu, int item, bool enabled) {
    at(menu, item)->setEnabled(enabled);
}
bool Frame::menuEnabled(int menu, int item) const {
    return at(menu, item)->isEnabled();
}

void Frame::setMenusEnabled(bool enabled) {
    // Changes the entries in the menu bar alone; the items below keep their own enabled state.
    for (Menu& m : menus_) m.action->setEnabled(enabled);
}

// Acts as a user would: an item that is disabled, or that lies in a disabled menu, cannot be
// triggered.
void Frame::trigger(int menu, int item) {
    QAction* action = at(menu, item);
    if (!action->isEnabled()) return;
    if (item != 0 && !at(menu, 0)->isEnabled()) return;
    action->trigger();
}

std::string Frame::menuLabel(int menu, int item) const {
    return latin1(at(menu, item)->text());
}

void Frame::runCommand(Command command) {
    switch (command) {
        case Command::Exit:
            exit(endCode_);
            break;
        case Command::Print:
            printActive();
            break;
        case Command::Save:
            saveActive();
            break;
        case Command::Cascade:
            mdi_->cascadeSubWindows();
            break;
        case Command::Tile:
            mdi_->tileSubWindows();
            break;
        case Command::About:
            about();
            break;
    }
}

// Child windows.

ChildWindow& Frame::openChild(int unit, const WindowConfig& config) {
    // A unit has at most one window, so an open one is closed first and pointers to it become
    // invalid.
    closeChild(unit);
    auto c = std::unique_ptr<ChildWindow>(new ChildWindow(*this, unit, config));
    ChildWindow& ref = *c;
    children_[unit] = std::move(c);
    // The sub-window joins the area before it is placed, because placing measures its layout and
    // the coordinates are relative to the area.
    mdi_->addSubWindow(ref.sub_);
    ref.sub_->show();
    ref.place(0, 0, ref.canvas().width(), ref.canvas().height());
    mdi_->setActiveSubWindow(ref.sub_);
    ref.view_->setFocus();
    return ref;
}

ChildWindow* Frame::child(int unit) {
    auto it = children_.find(unit);
    return it == children_.end() ? nullptr : it->second.get();
}

void Frame::closeChild(int unit) {
    auto it = children_.find(unit);
    if (it == children_.end()) return;
    QMdiSubWindow* sub = it->second->sub_;
    mdi_->removeSubWindow(sub);
    // Hidden before the record is erased: the widget lives on until the event loop deletes it,
    // while the canvas its view refers to goes at once.
    sub->hide();
    sub->deleteLater();
    children_.erase(it);
}

void Frame::focusChild(int unit) {
    if (ChildWindow* c = child(unit)) {
        mdi_->setActiveSubWindow(c->sub_);
        c->view_->setFocus();
    }
}

int Frame::focusedUnit() const {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    // Qt reports no active sub-window while the main window itself is not active; the current one
    // is used then.
    if (!active) active = mdi_->currentSubWindow();
    for (const auto& [unit, c] : children_)
        if (c->sub_ == active) return unit;
    // 0 can also be a real unit, the message window of FrameOutput. Callers therefore check
    // child() for the result.
    return 0;
}

std::vector<int> Frame::units() const {
    std::vector<int> u;
    for (const auto& entry : children_) u.push_back(entry.first);
    return u;
}

WindowConfig Frame::screenConfig() const {
    WindowConfig config;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->availableGeometry().size();
        config.pixelsX = size.width();
        config.pixelsY = size.height();
    }
    config.textCols = config.pixelsX / kCellW;
    config.textRows = config.pixelsY / kCellH;
    config.colors = 16777216;
    return config;
}

std::pair<int, int> Frame::windowArea() const {
    if (QLayout* layout = window_->layout()) layout->activate();
    const QSize area = mdi_->viewport()->size();
    return {area.width(), area.height()};
}

void Frame::setStatusBarVisible(bool visible) {
    window_->statusBar()->setVisible(visible);
}

namespace {

class FrameOutput : public TextOutput {
  public:
    explicit FrameOutput(Frame& frame) : frame_(frame) {}
    void writeLine(const std::string& latin1) override {
        ChildWindow* c = frame_.child(0);
        // Looked up for each line, so the window opens with the first message and opens again if
        // it was closed in between.
        if (!c) {
            WindowConfig config;
            config.pixelsX = 80 * kCellW;
            config.pixelsY = 25 * kCellH;
            config.title = frame_.programTitle();
            c = &frame_.openChild(0, config);
            c->canvas().setBkColorRGB(kWhite);
            c->canvas().setTextColorRGB(kBlack);
            c->canvas().clear();
        }
        c->writeLine(latin1);
    }

  private:
    Frame& frame_;
};

}  // namespace

// Made at the first request and kept for the life of the frame; it opens no window until a line is
// written.
TextOutput& Frame::output() {
    if (!output_) output_ = std::make_unique<FrameOutput>(*this);
    return *output_;
}

// Commands.

void Frame::about() {
    prompter_->message("About " + title_, about_.empty() ? title_ : about_, zomar::Buttons::Ok,
                       zomar::Icon::Information);
}

bool Frame::saveChild(int unit, const std::string& file) {
    ChildWindow* c = child(unit);
    return c && c->canvas().savePng(file);
}

void Frame::saveActive() {
    const int unit = focusedUnit();
    if (!child(unit)) return;
    const auto chosen = prompter_->chooseFile("Save", std::filesystem::current_path().string(),
                                              "PNG image (*.png)", true);
    if (!chosen) return;
    std::string file = *chosen;
    const std::string ext =
        platform::asciiLowered(std::filesystem::path(file).extension().string());
    // The ending is compared without regard to case: "a.PNG" stays, "a.jpg" becomes "a.jpg.png".
    if (ext != ".png") file += ".png";
    std::error_code ec;
    // Tested after the ending is added, as that may name another file than the one chosen. With
    // the error code, a failed check counts as "does not exist" instead of throwing.
    if (std::filesystem::exists(file, ec) &&
        prompter_->ask("", "Want to overwrite the old file?", zomar::Buttons::YesNo,
                       zomar::Icon::Question, zomar::Answer::No) != zomar::Answer::Yes)
        return;
    if (!saveChild(unit, file))
        prompter_->message("Save", "The picture could not be saved as " + file, zomar::Buttons::Ok,
                           zomar::Icon::Warning);
}

bool Frame::printChild(int unit, QPrinter& printer) {
    ChildWindow* c = child(unit);
    if (!c) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QImage& image = c->canvas().image();
    const QRect page = painter.viewport();
    QSize size = image.size();
    // Fits the picture to the page without distortion. An image of 800 x 600 on a page of 4000 x
    // 6000 units becomes 4000 x 3000.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // Makes the painter's coordinates those of the image; the viewport set above does the scaling,
    // so the image is drawn at 0, 0.
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
    return painter.end();
}

void Frame::printActive() {
    const int unit = focusedUnit();
    if (!child(unit)) return;
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled setup ends quietly; with no setup function the printer's defaults are used.
    if (printSetup && !printSetup(printer)) return;
    if (!printChild(unit, printer))
        prompter_->message("Print", "The window could not be printed", zomar::Buttons::Ok,
                           zomar::Icon::Warning);
}

void Frame::exit(int code) {
    // The first request decides the exit code; later ones are ignored.
    if (exitRequested_) return;
    exitRequested_ = true;
    exitCode_ = code;
    // Has to come before close(), whose close event would otherwise ask for an exit again.
    closing_ = true;
    // Tells work running in runBusy() to stop at its next report.
    if (busyStop_) busyStop_->store(true);
    window_->close();
    // Only the program's own loop is left: outside it (tests) Qt would end
    // every event loop started later.
    if (inEventLoop_) QCoreApplication::exit(code);
}

int Frame::exec() {
    // An exit asked for during the start-up is honoured without entering the event loop.
    if (exitRequested_) return exitCode_;
    inEventLoop_ = true;
    const int code = QApplication::exec();
    inEventLoop_ = false;
    return exitRequested_ ? exitCode_ : code;
}

// Running callbacks.

namespace {
// Counts the guard() calls now nested, over all frames, for instance when a callback opens a
// dialog whose events run another callback.
int guardDepth = 0;
}

// The message goes to standard error before the box is shown, so it is already there while the box
// waits for the user.
void Frame::stopOn(const std::string& message) {
    std::cerr << platform::systemTextToUtf8(message) << '\n';
    prompter_->message(kErrorExitTitle, message, zomar::Buttons::Ok, zomar::Icon::Critical);
    exit(1);
}

void Frame::guard(const std::function<void()>& callback) {
    // Once the program is to end, no further callback starts.
    if (exitRequested_) return;
    ++guardDepth;
    // Lowers the count when guard() is left, also by an exception. That is after the last line of
    // the function, so the outermost call still sees a depth of 1 there.
    struct Leave {
        ~Leave() { --guardDepth; }
    } leave;
    try {
        callback();
    } catch (const ProgramExit& e) {
        // A nested call passes the exception on, so the whole chain of callbacks is unwound and
        // the outermost one ends the program. ProgramExit is caught ahead of std::exception, its
        // base, so that its own code is kept and no second message appears.
        if (guardDepth > 1) throw;
        exit(e.code());
    } catch (const std::exception& e) {
        if (guardDepth > 1) throw;
        stopOn(e.what());
    } catch (...) {
        if (guardDepth > 1) throw;
        stopOn("Unexpected error");
    }
    refreshAll();
    if (guardDepth == 1) focusPicture();
}

// Runs the callback later from the event loop, not inside the caller. It is dropped if the window
// is gone by then.
void Frame::post(std::function<void()> callback) {
    QTimer::singleShot(0, window_.get(),
                       [this, callback = std::move(callback)] { guard(callback); });
}

namespace {
// Ends busy work from inside its report when the program is to end.
struct BusyStopped {};
}  // namespace

// Runs WORK on a second thread and keeps this thread's events going until it ends. WORK gets a
// function with which it reports its progress, and SHOW is called on this thread with the latest
// value. WORK must therefore leave the widgets alone, and it can be stopped only where it reports.
// The call returns after the thread has ended, and what WORK throws is thrown again here.
void Frame::runBusy(const std::function<void(const std::function<void(long)>&)>& work,
                    const std::function<void(long)>& show) {
    if (exitRequested_) throw ProgramExit(exitCode_, "the program ends");
    // Remembers which menus were enabled, so that those disabled before the work stay so after it.
    std::vector<bool> states;
    for (const Menu& m : menus_) states.push_back(m.action->isEnabled());
    setMenusEnabled(false);

    // These three are shared by the two threads and hence atomic. The failure needs no such care:
    // it is written by the worker and read after join().
    std::atomic<long> reached{0};
    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
    // Points to a local variable, so it must be reset before this function is left.
    busyStop_ = &stop;
    std::exception_ptr failure;
    QEventLoop loop;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        if (show) show(reached.load());
        refreshAll();
        // The worker does not wake the loop itself; its end is noticed at the next tick, within
        // about 30 ms.
        if (done.load() || exitRequested_) loop.quit();
    });
    ticker.start(30);
    // Mouse and keys wait until the work is done; a close request ends the
    // program (exit() stops the work at its next report).
    HoldUserInput hold;
    QCoreApplication::instance()->installEventFilter(&hold);
    std::thread worker([&] {
        try {
            work([&](long value) {
                // The value is stored before the stop is tested, and the exception unwinds WORK so
                // that its local objects are cleaned up.
                reached.store(value);
                if (stop.load()) throw BusyStopped{};
            });
        } catch (const BusyStopped&) {
        } catch (...) {
            // An exception leaving the thread function would terminate the process, so it is kept
            // for the calling thread.
            failure = std::current_exception();
        }
        // Set after normal end, stop and failure alike; without it the waiting loop would not
        // finish.
        done.store(true);
    });
    while (!done.load() && !exitRequested_) loop.exec();
    // Without effect when the work is done. After an exit request, join() waits until the work
    // makes its next report or ends.
    stop.store(true);
    worker.join();
    busyStop_ = nullptr;
    QCoreApplication::instance()->removeEventFilter(&hold);
    ticker.stop();
    // The menus stay disabled here, as the program is ending; the exception also unwinds the
    // caller, which expected the work to be complete.
    if (exitRequested_) throw ProgramExit(exitCode_, "the program ends");
    // Shows the final value, which the ticker may have missed: if it last saw 990 and the work
    // then reported 1000, the display would stay at 990.
    if (show && !failure) show(reached.load());
    refreshAll();
    // Goes by position, so a menu added during the work has no stored state and is left as it is.
    for (std::size_t i = 0; i < menus_.size() && i < states.size(); ++i)
        menus_[i].action->setEnabled(states[i]);
    // Comes last, so the menus are usable again when the caller handles the failure.
    if (failure) std::rethrow_exception(failure);
}

void Frame::pressKey(const Key& key) {
    if (keyHandler_) {
        // A copy, as in areaResized(): the handler may be exchanged by the very key it is
        // handling.
        auto handler = keyHandler_;
        guard([&] { handler(key); });
    }
}

void Frame::refreshAll() {
    for (auto& entry : children_) entry.second->refresh();
}

}  // namespace post
