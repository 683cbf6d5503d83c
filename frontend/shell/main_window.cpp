/*
 * Builds the main window from the tables of menu entries, frames and labels, and runs its
 * commands. A menu action or a panel label leads by its command name to runCommand, which looks up
 * the handler that connectCommand stored. What is visible, usable or blue is kept in menus_ alone;
 * the rules for start, saved settings and finished actions change it, and showMenuState then
 * copies it to the widgets. Any change to menus_ therefore needs that copy afterwards to be seen.
 */
#include "frontend/shell/main_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <system_error>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/calc_form.h"
#include "frontend/shell/demo_project.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "frontend/shell/settings_dialog.h"
#include "frontend/shell/startup.h"
#include "platform/files.h"
#include "platform/qt/qt_center.h"
#include "platform/qt/qt_text.h"

namespace zomar::shell {

namespace fs = std::filesystem;

namespace {

// A panel label that forwards a left click to its command. A command's
// label is also a keyboard control: Tab reaches it (while it is enabled),
// Enter or Space runs its command, and it shows a frame while it has the
// focus. A title label takes neither.
class PanelLabelWidget : public QLabel {
  public:
    // An empty onClick makes a title label; QLabel takes no focus by default, so Tab passes it by.
    PanelLabelWidget(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        if (onClick_) setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    // The command, with any modal dialog it opens, runs to its end before QLabel sees the release.
    // The label must therefore still exist when the handler returns.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && isEnabled() && onClick_) onClick_();
        QLabel::mouseReleaseEvent(event);
    }
    // Returning without calling QLabel keeps a used key from going on to the parent widget. A key
    // pressed with Shift, Ctrl or Alt goes to QLabel instead.
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (onClick_ && isEnabled() && event->modifiers() == Qt::NoModifier &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            event->accept();
            onClick_();
            return;
        }
        QLabel::keyPressEvent(event);
    }
    // The frame depends on the focus, so gaining or losing it needs a repaint.
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLabel::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus()) return;
        // The focus frame: around the caption, in the highlight colour.
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
        painter.setPen(pen);
        // The frame leaves five pixels on either side of the caption. With a left margin of 8,
        // text.left() is 3 and the frame starts at 4; a caption 60 wide gets a frame 70 wide. The
        // minimum keeps the right edge inside a narrow label.
        const QRect text = contentsRect().adjusted(-5, 0, 0, 0);
        const int width = fontMetrics().horizontalAdvance(this->text()) + 10;
        painter.drawRect(QRect(text.left() + 1, 1, std::min(width, this->width() - text.left() - 2),
                               height() - 2));
    }

  private:
    std::function<void()> onClick_;
};

const QColor kButtonBlue(0, 0, 200);

}  // namespace

// The order matters: showMenuState, which connectCommands calls, goes through the widgets that the
// menus and the panel register, and the size hint is right only when both exist.
MainWindow::MainWindow(ShellContext& context) : context_(context) {
    setObjectName(QStringLiteral("StartForm"));
    // Neither maximised nor resized: the window keeps the size of its panel.
    // The hints are given exactly (no default buttons added), so the frame
    // offers a minimise and a close button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildMenus();
    setCentralWidget(buildPanel());
    connectCommands();
    showMenuState();
    setFixedSize(sizeHint());
}

// Clearing the maximised bit sends another state change, which no longer has the bit, so this ends
// after one round. Other state bits are kept.
void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A window manager that maximises all the same is undone: the panel has
    // one size.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

// The table lists the tree in depth-first order, and PARENTS is cut to level - 1 before each
// entry, so its last element is the submenu the entry belongs to. After a level 1 and a level 2
// submenu, another level 2 entry cuts the list to one and joins the first. An entry may be only
// one level deeper than the open submenu: a skipped level would leave a null parent.
void MainWindow::buildMenus() {
    std::vector<QMenu*> parents;  // the open submenu of each level
    for (const MenuEntry& e : menuTree()) {
        parents.resize(static_cast<size_t>(e.level - 1));
        const QString caption = qs(e.caption), name = qs(e.name);
        if (isSubmenu(e.name)) {
            QMenu* m =
                e.level == 1 ? menuBar()->addMenu(caption) : parents.back()->addMenu(caption);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            submenus_[e.name] = m;
            parents.push_back(m);
        } else {
            QAction* a =
                e.level == 1 ? menuBar()->addAction(caption) : parents.back()->addAction(caption);
            a->setObjectName(name);
            actions_[e.name] = a;
            // The lambda keeps its own copy of the name. The handler is looked up only when the
            // action is triggered, so it may be connected after the menus are built.
            const std::string command = e.name;
            connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        }
    }
}

QWidget* MainWindow::buildPanel() {
    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    auto* picture2 = new QFrame(picture1);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setFrameShape(QFrame::StyledPanel);
    picture2->setAutoFillBackground(true);
    QPalette back = picture2->palette();
    back.setColor(QPalette::Window, QColor(214, 222, 232));
    picture2->setPalette(back);

    auto* title = new QLineEdit(QStringLiteral("Zomar-Qjx "), picture2);
    title->setObjectName(QStringLiteral("Text1"));
    title->setReadOnly(true);
    // Being read-only does not stop a line edit from taking the focus; this does.
    title->setFocusPolicy(Qt::NoFocus);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Times New Roman"), 22, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); background: rgb(192, 192, 192);"));
    title->setToolTip(
        QStringLiteral("Zomar-Qjx: hourly thermal simulation of a building of up to eight zones"));
    title->setFixedWidth(320);

    auto* line = new QFrame(picture2);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Hidden labels: the version text and the one the menu state hides.
    auto* version = new QLabel(qs(versionText()), picture2);
    version->setObjectName(QStringLiteral("Label3"));
    version->hide();
    auto* label2 = new QLabel(picture2);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->hide();

    // The frames are made first, since each label looks up its own by name. A label that names an
    // unknown frame makes at() throw while the window is being built.
    std::map<std::string, QGroupBox*> frames;
    for (const PanelFrame& f : panelFrames()) {
        auto* box = new QGroupBox(qs(f.caption), picture2);
        box->setObjectName(qs(f.name));
        frames[f.name] = box;
    }
    // Each frame holds its labels in columns; a title label starts a column.
    std::map<std::string, QHBoxLayout*> rows;
    std::map<std::string, QVBoxLayout*> columns;
    for (const PanelLabel& l : panelLabels()) {
        QGroupBox* box = frames.at(l.frame);
        if (!rows.count(l.frame)) rows[l.frame] = new QHBoxLayout(box);
        // An empty command is what marks a title label.
        const bool isTitle = l.command.empty();
        // A column also starts at the first label of a frame that has no title, and at the label
        // "Om", which thus gets a new column even when it is a command.
        if (isTitle || !columns.count(l.frame) || l.name == "Om") {
            auto* column = new QVBoxLayout;
            column->setAlignment(Qt::AlignTop);
            rows[l.frame]->addLayout(column);
            columns[l.frame] = column;
        }
        const std::string command = l.command;
        // A title gets an empty function and so reacts to neither mouse nor keys.
        auto* w = new PanelLabelWidget(
            qs(l.caption), box,
            isTitle ? std::function<void()>() : [this, command] { runCommand(command); });
        w->setObjectName(qs(l.name));
        if (!l.tooltip.empty()) w->setToolTip(qs(l.tooltip));
        if (isTitle) {
            QFont bold = w->font();
            bold.setBold(true);
            w->setFont(bold);
        } else {
            w->setCursor(Qt::PointingHandCursor);
            w->setContentsMargins(8, 0, 0, 0);
        }
        columns[l.frame]->addWidget(w);
        // Registered by name, so that showMenuState can set its state and label() can find it.
        labels_[l.name] = w;
    }

    // This button calls the help directly: it has no handler under a command name, and the menu
    // state does not govern it.
    auto* info = makeButton(picture2, "Command1", "More &about ZOMAR-QJX");
    connect(info, &QPushButton::clicked, this, [this] { context_.help(kHelpMainWindow); });

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(title);
    top->addStretch();
    auto* boxes = new QHBoxLayout;
    // The arrangement names its frames outright, so the frame table must hold Frame1 to Frame5;
    // at() throws for one that is absent.
    boxes->addWidget(frames.at("Frame2"), 0, Qt::AlignTop);
    boxes->addWidget(frames.at("Frame3"), 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(frames.at("Frame1"));
    right->addWidget(frames.at("Frame5"));
    right->addWidget(frames.at("Frame4"));
    right->addStretch();
    boxes->addLayout(right);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(info);
    auto* inner = new QVBoxLayout(picture2);
    inner->addLayout(top);
    inner->addWidget(line);
    inner->addLayout(boxes);
    inner->addLayout(bottom);
    auto* outer = new QVBoxLayout(picture1);
    outer->addWidget(picture2);
    // Tab goes through the panel's labels as the frames show them, from the
    // projects on the left to the results on the right.
    tabInLayoutOrder(picture1);
    return picture1;
}

// Connecting a name again replaces its handler. The command is also marked as connected in menus_,
// and the widgets are refreshed at once.
void MainWindow::connectCommand(const std::string& name, std::function<void()> handler) {
    handlers_[name] = std::move(handler);
    menus_.connect(name);
    showMenuState();
}

// A name without a handler does nothing. The handler runs in place in the map, so it must not
// connect its own name anew while it is running.
void MainWindow::runCommand(const std::string& name) {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return;
    // A command's handler reports its own failures; whatever still escapes it
    // is shown here, so that no exception passes through Qt's signal delivery.
    try {
        it->second();
    } catch (const std::exception& e) {
        context_.prompter.message(kAppTitle, std::string("The command stopped: ") + e.what(),
                                  Buttons::Ok, Icon::Warning);
    } catch (...) {
        context_.prompter.message(kAppTitle, "The command stopped: unknown error", Buttons::Ok,
                                  Icon::Warning);
    }
}

// Connects the commands this window carries out itself. The dialogs live on the stack and run
// modally, so each is gone when its handler returns.
void MainWindow::connectCommands() {
    connectCommand("M_EditSystemFile", [this] {
        SettingsDialog dialog(context_, this);
        centerForm(&dialog);
        // A cancelled dialog leaves the menu state and the title as they are.
        if (dialog.exec() == QDialog::Accepted) settingsSaved();
    });
    connectCommand("M_ThermalLoads", [this] {
        CalcForm form(context_, this);
        // When load() returns false the form is never shown and the command ends here.
        if (!form.load()) return;
        centerForm(&form);
        form.exec();
    });
    connectCommand("M_ActivetaDemo", [this] {
        // A successful activation is followed by the same steps as saved settings.
        if (activateDemoProject(context_.state, context_.store, context_.prompter, context_.home))
            settingsSaved();
    });
    connectCommand("M_Downloadclimaticdatafiles", [this] {
        // The default page serves only when the store returns no value for the key.
        const std::string page =
            context_.store.get(kKeyClimateDataPage).value_or(kDefaultClimateDataPage);
        if (!context_.opener(page))
            context_.prompter.message(kAppTitle, "The page " + page + " could not be opened.",
                                      Buttons::Ok, Icon::Warning);
    });
    connectCommand("M_AboutZomar", [this] {
        context_.prompter.message("About Zomar-Qjx",
                                  "Zomar-Qjx " + versionText() +
                                      "\r\rHourly thermal simulation of a small building: indoor "
                                      "temperatures, heating and cooling loads, heat flows, solar "
                                      "gains, air flows and surface temperatures.",
                                  Buttons::Ok, Icon::Information);
    });
    connectCommand("M_Support", [this] {
        context_.prompter.message("Support",
                                  "Software development\r\nsupport@example.org\r\r"
                                  "Simulation models\r\nmodels@example.org",
                                  Buttons::Ok, Icon::None);
    });
    connectCommand("M_CloseZomar", [this] { close(); });
    connectCommand("M_MainForm", [this] { context_.help(kHelpMainForm); });
}

// Reads the facts anew from the shared state on each call, so that state must be up to date first.
// An empty data path counts as no register, without a search for the file.
MenuFacts MainWindow::facts() const {
    MenuFacts f;
    f.projectRegister = !context_.state.LocalPath.empty() &&
                        platform::findFile(context_.state.LocalPath, "PROJECTS.LIB").has_value();
    f.projectOpen = !context_.state.CurProjectName.empty();
    f.caseOpen = !context_.state.CurCaseName.empty();
    return f;
}

// Checks the data root first. If it is empty or not a directory, the user is warned and the rules
// for an inaccessible root apply; otherwise the facts decide. Both ways end in the refresh of the
// widgets.
void MainWindow::updateMenuState() {
    std::error_code ec;
    const std::string& root = context_.state.LocalPath;
    if (root.empty() || !fs::is_directory(root, ec)) {
        menus_.setVisible("Label2", false);
        context_.prompter.message(kDataPathTitle, kDataPathMessage, Buttons::Ok, Icon::Warning);
        applyInaccessibleRoot(menus_);
    } else {
        // The qualifier is needed: inside the class the member of the same name hides the free
        // function.
        shell::updateMenuState(menus_, facts());
    }
    showMenuState();
}

void MainWindow::settingsSaved() {
    applySettingsSaved(menus_, facts());
    // No project and case of the old root is named any more.
    setWindowTitle(QString());
    showMenuState();
}

// Whether a case is open is read from the shared state, so the caller updates that state before
// reporting the action. An empty MainCaption leaves the present title standing.
void MainWindow::actionDone(MenuAction action, bool projectHasCases) {
    applyMenuAction(menus_, action, projectHasCases, !context_.state.CurCaseName.empty());
    if (!context_.state.MainCaption.empty()) setWindowTitle(qs(context_.state.MainCaption));
    showMenuState();
}

void MainWindow::showMenuState() {
    for (const auto& [name, a] : actions_) {
        a->setVisible(menus_[name].visible);
        a->setEnabled(menus_.usable(name));
    }
    // A submenu is shown or hidden through its menu action; setVisible on the QMenu itself would
    // pop it up.
    for (const auto& [name, m] : submenus_) {
        m->menuAction()->setVisible(menus_[name].visible);
        m->menuAction()->setEnabled(menus_.usable(name));
    }
    for (const auto& [name, l] : labels_) {
        const ControlState& s = menus_[name];
        l->setEnabled(menus_.usable(name));
        QPalette p = l->palette();
        // The normal colour comes from the window's palette, not the label's own, so a label that
        // was blue turns back when its state does.
        const QColor text =
            s.blue ? kButtonBlue : palette().color(QPalette::Active, QPalette::WindowText);
        // Only the active and inactive groups are set; a disabled label keeps the palette's
        // disabled colour.
        p.setColor(QPalette::Active, QPalette::WindowText, text);
        p.setColor(QPalette::Inactive, QPalette::WindowText, text);
        l->setPalette(p);
    }
}

// The steps build on each other. The first-run setup comes before the settings are read, so that
// what it leaves in the store counts in the same start. The menu state comes last, as it needs the
// data path and may show a message.
void MainWindow::startUp() {
    setWindowTitle(QString());
    menus_.setButton("LPN", true);
    setWindowTitle(qs(versionText()));
    firstRunSetup(context_.programFolder, context_.state, context_.store, context_.prompter,
                  context_.home);
    // Formats a sample number in the user's locale: "5,00" means a decimal comma, "5.00" a point.
    context_.state.DecimalComma = decimalCommaIn(latin1(QLocale().toString(5.0, 'f', 2)));
    readSettings(context_.state, context_.store, context_.home);
    applyMenuLayout(menus_);
    centerForm(this);
    updateMenuState();
}

// Gives null for an unknown name, and for a submenu too, since those are registered apart and
// found with menu(). The window keeps ownership of what these lookups return.
QAction* MainWindow::action(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainWindow::menu(const std::string& name) const {
    auto it = submenus_.find(name);
    return it == submenus_.end() ? nullptr : it->second;
}

QLabel* MainWindow::label(const std::string& name) const {
    auto it = labels_.find(name);
    return it == labels_.end() ? nullptr : it->second;
}

}  // namespace zomar::shell
