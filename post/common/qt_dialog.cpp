#include "post/common/qt_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <functional>
#include <map>

#include "platform/qt/qt_focus_button.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_title.h"
#include "post/common/canvas.h"
#include "post/common/frame.h"

namespace post {

using zomar::shell::qs;

namespace {

// Dialog units of the dialogs' font (a mean character of 7 x 13 pixels): a
// quarter of its width across, an eighth of its height down.
int dluX(int x) {
    return x * 7 / 4;
}
int dluY(int y) {
    return y * 13 / 8;
}

// An up-down control: two arrows, up for the next value. It takes the focus
// (a frame in the highlight colour shows it): Up and Right step up, Down
// and Left step down, Page Up and Page Down by ten, Home and End to the
// ends, and digits typed one after another give the value they spell.
class UpDown : public QWidget {
  public:
    explicit UpDown(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::StrongFocus);
        for (QToolButton** b : {&up_, &down_}) {
            *b = new QToolButton(this);
            (*b)->setAutoRepeat(true);
            (*b)->setFocusPolicy(Qt::NoFocus);
        }
        up_->setArrowType(Qt::UpArrow);
        down_->setArrowType(Qt::DownArrow);
    }
    QToolButton* up() const { return up_; }
    QToolButton* down() const { return down_; }
    // Called with the value a key asks for (the model keeps it in range).
    std::function<void(int)> setValue;
    std::function<int()> value, minimum, maximum;

  protected:
    void resizeEvent(QResizeEvent*) override {
        const int m = kFocusMargin, h = (height() - 2 * m) / 2;
        up_->setGeometry(m, m, width() - 2 * m, h);
        down_->setGeometry(m, m + h, width() - 2 * m, height() - 2 * m - h);
    }
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusMargin));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override {
        typed_.clear();
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        typed_.clear();
        QWidget::focusOutEvent(event);
        update();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!setValue || !value) return QWidget::keyPressEvent(event);
        const QString text = event->text();
        if (text.size() == 1 && text[0].isDigit() && event->modifiers() == Qt::NoModifier) {
            if (typed_.size() < 6) typed_ += text;
            setValue(typed_.toInt());
            return;
        }
        if (event->key() == Qt::Key_Backspace && !typed_.isEmpty()) {
            typed_.chop(1);
            if (!typed_.isEmpty()) setValue(typed_.toInt());
            return;
        }
        typed_.clear();
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Right:
                setValue(value() + 1);
                return;
            case Qt::Key_Down:
            case Qt::Key_Left:
                setValue(value() - 1);
                return;
            case Qt::Key_PageUp:
                setValue(value() + 10);
                return;
            case Qt::Key_PageDown:
                setValue(value() - 10);
                return;
            case Qt::Key_Home:
                setValue(minimum());
                return;
            case Qt::Key_End:
                setValue(maximum());
                return;
            default:
                QWidget::keyPressEvent(event);
        }
    }

  private:
    static constexpr int kFocusMargin = 2;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QString typed_;
};

// A scroll bar that takes the focus (a frame in the highlight colour shows
// it) and moves by the arrow keys (one step), Page Up and Page Down (one
// page), Home and End.
class FocusScrollBar : public QScrollBar {
  public:
    FocusScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Left and Up go back, Right and Down on, whatever the orientation.
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                triggerAction(SliderSingleStepSub);
                return;
            case Qt::Key_Right:
            case Qt::Key_Down:
                triggerAction(SliderSingleStepAdd);
                return;
            case Qt::Key_PageUp:
                triggerAction(SliderPageStepSub);
                return;
            case Qt::Key_PageDown:
                triggerAction(SliderPageStepAdd);
                return;
            case Qt::Key_Home:
                triggerAction(SliderToMinimum);
                return;
            case Qt::Key_End:
                triggerAction(SliderToMaximum);
                return;
            default:
                QScrollBar::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QScrollBar::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QScrollBar::focusOutEvent(event);
        update();
    }
};

// A radio button of a group: the arrow keys choose the previous or next
// button of its group, as the keyboard does in a group of radio buttons.
class GroupRadio : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;
    std::function<void(int step)> moveInGroup;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (moveInGroup) {
            switch (event->key()) {
                case Qt::Key_Up:
                case Qt::Key_Left:
                    moveInGroup(-1);
                    return;
                case Qt::Key_Down:
                case Qt::Key_Right:
                    moveInGroup(1);
                    return;
                default:
                    break;
            }
        }
        QRadioButton::keyPressEvent(event);
    }
};

// A static text shows "&&" as "&" and drops the access-key marks.
QString labelText(const std::string& latin1) {
    std::string out;
    for (std::size_t i = 0; i < latin1.size(); ++i) {
        if (latin1[i] == '&') {
            if (i + 1 < latin1.size() && latin1[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(latin1[i]);
    }
    return qs(out);
}

class DialogView : public QDialog {
  public:
    DialogView(Dialog& model, QWidget* parent) : QDialog(parent), model_(model) {
        loadFonts();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        setFont(font);
        const DialogSpec& res = model.resource();
        setWindowTitle(qs(res.title));
        setObjectName(QString::number(res.id));
        // A dialog at least as wide as its title needs in the title bar (in the
        // application's font, not the cells' small one), its controls centred.
        const int width = std::max(dluX(res.width), zomar::shell::widthForTitle(windowTitle()));
        const int shift = (width - dluX(res.width)) / 2;
        setFixedSize(width, dluY(res.height));
        std::vector<std::pair<const ControlSpec*, QWidget*>> groups, others;
        for (const ControlSpec& c : res.controls) {
            QWidget* w = create(c);
            w->setGeometry(shift + dluX(c.x), dluY(c.y), std::max(1, dluX(c.w)),
                           std::max(1, dluY(c.h)));
            if (c.id != 0) {
                w->setObjectName(QString::number(c.id));
                widgets_[c.id] = w;
            }
            (c.kind == Ctl::Group ? groups : others).emplace_back(&c, w);
        }
        // A control that lies inside a group box belongs to it, so that the
        // access key of the group's title takes the focus into the group
        // (to its chosen radio button).
        for (const auto& [c, w] : others)
            for (const auto& [g, box] : groups)
                if (c->x >= g->x && c->y >= g->y && c->x + c->w <= g->x + g->w &&
                    c->y + c->h <= g->y + g->h) {
                    const QPoint at = w->pos() - box->pos();
                    w->setParent(box);
                    w->move(at);
                    w->show();  // as it was: a new parent hides the widget
                    break;
                }
        for (const auto& entry : groups) entry.second->lower();
        // The keyboard visits the controls in the order of the layout; of a
        // group of radio buttons only the one chosen, the arrow keys move
        // within the group.
        order_ = layoutOrder(res);
        QWidget* previous = nullptr;
        for (int id : order_) {
            QWidget* w = widgets_.at(id);
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
            if (model_.kind(id) == Ctl::Radio) radioGroups_[groupOf(id)].push_back(id);
        }
        for (const auto& [group, ids] : radioGroups_)
            for (int id : ids)
                static_cast<GroupRadio*>(widgets_.at(id))->moveInGroup = [this, id](int step) {
                    moveInGroup(id, step);
                };
        for (const auto& entry : widgets_) sync(entry.first);
        model_.modelChanged = [this](int id) { sync(id); };
    }
    ~DialogView() override { model_.modelChanged = nullptr; }

    std::exception_ptr failure;

  protected:
    void reject() override {
        act([this] { model_.userClose(); });
    }
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // The first control of the layout that can take the focus has it.
        for (int id : order_) {
            QWidget* w = widgets_.at(id);
            if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        reject();
    }

  private:
    QWidget* create(const ControlSpec& c) {
        const int id = c.id;
        switch (c.kind) {
            case Ctl::Button:
            case Ctl::DefaultButton: {
                // Enter presses the button that has the focus; elsewhere it
                // goes to the dialog's default button.
                auto* b = new zomar::shell::FocusButton(qs(c.text), this);
                b->setDefault(c.kind == Ctl::DefaultButton);
                connect(b, &QPushButton::clicked, this,
                        [this, id] { act([this, id] { model_.userClick(id); }); });
                return b;
            }
            case Ctl::Text:
            case Ctl::SunkenText: {
                auto* l = new QLabel(labelText(c.text), this);
                if (c.kind == Ctl::SunkenText) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                return l;
            }
            case Ctl::Check: {
                auto* b = new QCheckBox(qs(c.text), this);
                connect(b, &QCheckBox::clicked, this,
                        [this, id](bool on) { act([this, id, on] { model_.userCheck(id, on); }); });
                return b;
            }
            case Ctl::Radio: {
                auto* b = new GroupRadio(qs(c.text), this);
                b->setAutoExclusive(false);
                connect(b, &QRadioButton::clicked, this,
                        [this, id] { act([this, id] { model_.userCheck(id, true); }); });
                return b;
            }
            case Ctl::Group:
                return new QGroupBox(qs(c.text), this);
            case Ctl::HScroll:
            case Ctl::VScroll: {
                auto* s = new FocusScrollBar(c.kind == Ctl::HScroll ? Qt::Horizontal : Qt::Vertical,
                                             this);
                connect(s, &QScrollBar::valueChanged, this,
                        [this, id](int v) { act([this, id, v] { model_.userSetValue(id, v); }); });
                return s;
            }
            case Ctl::Spin: {
                auto* s = new UpDown(this);
                s->setValue = [this, id](int v) {
                    act([this, id, v] { model_.userSetValue(id, v); });
                };
                s->value = [this, id] { return model_.value(id); };
                s->minimum = [this, id] { return model_.minimum(id); };
                s->maximum = [this, id] { return model_.maximum(id); };
                connect(s->up(), &QToolButton::clicked, this, [this, id] {
                    act([this, id] { model_.userSetValue(id, model_.value(id) + 1); });
                });
                connect(s->down(), &QToolButton::clicked, this, [this, id] {
                    act([this, id] { model_.userSetValue(id, model_.value(id) - 1); });
                });
                return s;
            }
            case Ctl::List:
            case Ctl::MultiList: {
                auto* l = new QListWidget(this);
                l->setSelectionMode(c.kind == Ctl::List ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
                connect(l, &QListWidget::itemSelectionChanged, this, [this, id, l] {
                    std::vector<int> rows;
                    for (const QModelIndex& index : l->selectionModel()->selectedRows())
                        rows.push_back(index.row() + 1);
                    act([this, id, rows] { model_.userSelect(id, rows); });
                });
                return l;
            }
        }
        return new QWidget(this);
    }

    // Runs a user action on the model; then ends the dialog when the model
    // was ended. An exception ends the dialog and is kept for the runner.
    template <typename F>
    void act(F action) {
        if (syncing_ || failure) return;
        try {
            action();
        } catch (...) {
            failure = std::current_exception();
            model_.end(kDialogCancel);
        }
        if (model_.ended()) done(model_.result());
    }

    void sync(int id) {
        auto it = widgets_.find(id);
        if (it == widgets_.end()) return;
        QWidget* w = it->second;
        const bool was = syncing_;
        syncing_ = true;
        w->setEnabled(model_.enabled(id));
        switch (model_.kind(id)) {
            case Ctl::Button:
            case Ctl::DefaultButton:
                static_cast<QPushButton*>(w)->setText(qs(model_.text(id)));
                break;
            case Ctl::Text:
            case Ctl::SunkenText:
                static_cast<QLabel*>(w)->setText(labelText(model_.text(id)));
                break;
            case Ctl::Check:
                static_cast<QCheckBox*>(w)->setText(qs(model_.text(id)));
                static_cast<QCheckBox*>(w)->setChecked(model_.checked(id));
                break;
            case Ctl::Radio:
                static_cast<QRadioButton*>(w)->setText(qs(model_.text(id)));
                static_cast<QRadioButton*>(w)->setChecked(model_.checked(id));
                radioStops(groupOf(id));
                break;
            case Ctl::Group:
                static_cast<QGroupBox*>(w)->setTitle(qs(model_.text(id)));
                break;
            case Ctl::HScroll:
            case Ctl::VScroll: {
                auto* s = static_cast<QScrollBar*>(w);
                s->setRange(model_.minimum(id), model_.maximum(id));
                s->setPageStep(model_.page(id));
                s->setSingleStep(1);
                s->setValue(model_.value(id));
                break;
            }
            case Ctl::Spin: {
                auto* s = static_cast<UpDown*>(w);
                s->up()->setEnabled(model_.enabled(id) && model_.value(id) < model_.maximum(id));
                s->down()->setEnabled(model_.enabled(id) && model_.value(id) > model_.minimum(id));
                break;
            }
            case Ctl::List:
            case Ctl::MultiList: {
                auto* l = static_cast<QListWidget*>(w);
                const auto& items = model_.items(id);
                bool same = l->count() == static_cast<int>(items.size());
                for (int i = 0; same && i < l->count(); ++i)
                    same = l->item(i)->text() == qs(items[static_cast<std::size_t>(i)]);
                if (!same) {
                    l->clear();
                    for (const std::string& item : items) l->addItem(qs(item));
                }
                l->clearSelection();
                for (int n : model_.selection(id))
                    if (QListWidgetItem* item = l->item(n - 1)) item->setSelected(true);
                if (!model_.selection(id).empty())
                    l->setCurrentRow(model_.selection(id).front() - 1,
                                     QItemSelectionModel::NoUpdate);
                break;
            }
        }
        syncing_ = was;
    }

    int groupOf(int id) const {
        for (const ControlSpec& c : model_.resource().controls)
            if (c.id == id) return c.group;
        return 0;
    }

    // Of a group of radio buttons the one chosen (else the first that is
    // enabled) is the one that Tab visits.
    void radioStops(int group) {
        auto it = radioGroups_.find(group);
        if (it == radioGroups_.end()) return;
        int stop = 0;
        for (int id : it->second)
            if (model_.checked(id)) {
                stop = id;
                break;
            }
        if (stop == 0)
            for (int id : it->second)
                if (model_.enabled(id)) {
                    stop = id;
                    break;
                }
        for (int id : it->second)
            widgets_.at(id)->setFocusPolicy(id == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    // The arrow keys on radio button ID: the previous or next enabled one of
    // its group (round the group) takes the focus and is chosen.
    void moveInGroup(int id, int step) {
        const std::vector<int>& ids = radioGroups_.at(groupOf(id));
        const auto at = std::find(ids.begin(), ids.end(), id);
        if (at == ids.end()) return;
        const int n = static_cast<int>(ids.size());
        int k = static_cast<int>(at - ids.begin());
        for (int tries = 0; tries < n; ++tries) {
            k = (k + step + n) % n;
            const int next = ids[static_cast<std::size_t>(k)];
            if (!model_.enabled(next)) continue;
            widgets_.at(next)->setFocus(Qt::TabFocusReason);
            act([this, next] { model_.userCheck(next, true); });
            return;
        }
    }

    Dialog& model_;
    std::map<int, QWidget*> widgets_;
    std::vector<int> order_;  // the focusable controls in the order of the layout
    std::map<int, std::vector<int>> radioGroups_;  // radio buttons by group, in that order
    bool syncing_ = false;
};

}  // namespace

std::unique_ptr<QDialog> buildDialogWidget(Dialog& dialog, QWidget* parent) {
    return std::make_unique<DialogView>(dialog, parent);
}

int QtDialogRunner::run(Dialog& dialog) {
    DialogView view(dialog, parent_ ? parent_ : QApplication::activeWindow());
    view.setModal(true);
    view.exec();
    if (!dialog.ended()) dialog.end(kDialogCancel);
    if (view.failure) std::rethrow_exception(view.failure);
    return dialog.result();
}

bool saveDialogPicture(Dialog& dialog, const std::filesystem::path& file) {
    DialogView view(dialog, nullptr);
    view.show();
    QApplication::processEvents();
    const bool ok = view.grab().save(zomar::shell::qpath(file), "PNG");
    view.hide();
    return ok;
}

}  // namespace post
