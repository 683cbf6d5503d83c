#include "post/common/qt_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <exception>
#include <map>

#include "platform/qt/qt_text.h"
#include "post/common/canvas.h"
#include "post/common/frame.h"

namespace post {

using zomar::shell::qs;

namespace {

// Dialog units of the dialogs' font (a mean character of 7 x 13 pixels): a
// quarter of its width across, an eighth of its height down.
int dluX(int x) { return x * 7 / 4; }
int dluY(int y) { return y * 13 / 8; }

// An up-down control: two arrows, up for the next value.
class UpDown : public QWidget {
public:
    explicit UpDown(QWidget* parent) : QWidget(parent) {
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

protected:
    void resizeEvent(QResizeEvent*) override {
        const int h = height() / 2;
        up_->setGeometry(0, 0, width(), h);
        down_->setGeometry(0, h, width(), height() - h);
    }

private:
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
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
        setFixedSize(dluX(res.width), dluY(res.height));
        std::vector<QWidget*> groups;
        for (const ControlSpec& c : res.controls) {
            QWidget* w = create(c);
            w->setGeometry(dluX(c.x), dluY(c.y), std::max(1, dluX(c.w)), std::max(1, dluY(c.h)));
            if (c.id != 0) {
                w->setObjectName(QString::number(c.id));
                widgets_[c.id] = w;
            }
            if (c.kind == Ctl::Group) groups.push_back(w);
        }
        for (QWidget* g : groups) g->lower();
        for (const auto& entry : widgets_) sync(entry.first);
        model_.modelChanged = [this](int id) { sync(id); };
    }
    ~DialogView() override { model_.modelChanged = nullptr; }

    std::exception_ptr failure;

protected:
    void reject() override { act([this] { model_.userClose(); }); }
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
            auto* b = new QPushButton(qs(c.text), this);
            b->setAutoDefault(false);
            b->setDefault(c.kind == Ctl::DefaultButton);
            connect(b, &QPushButton::clicked, this, [this, id] { act([this, id] { model_.userClick(id); }); });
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
            auto* b = new QRadioButton(qs(c.text), this);
            b->setAutoExclusive(false);
            connect(b, &QRadioButton::clicked, this, [this, id] { act([this, id] { model_.userCheck(id, true); }); });
            return b;
        }
        case Ctl::Group: return new QGroupBox(qs(c.text), this);
        case Ctl::HScroll:
        case Ctl::VScroll: {
            auto* s = new QScrollBar(c.kind == Ctl::HScroll ? Qt::Horizontal : Qt::Vertical, this);
            connect(s, &QScrollBar::valueChanged, this,
                    [this, id](int v) { act([this, id, v] { model_.userSetValue(id, v); }); });
            return s;
        }
        case Ctl::Spin: {
            auto* s = new UpDown(this);
            connect(s->up(), &QToolButton::clicked, this,
                    [this, id] { act([this, id] { model_.userSetValue(id, model_.value(id) + 1); }); });
            connect(s->down(), &QToolButton::clicked, this,
                    [this, id] { act([this, id] { model_.userSetValue(id, model_.value(id) - 1); }); });
            return s;
        }
        case Ctl::List:
        case Ctl::MultiList: {
            auto* l = new QListWidget(this);
            l->setSelectionMode(c.kind == Ctl::List ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
            connect(l, &QListWidget::itemSelectionChanged, this, [this, id, l] {
                std::vector<int> rows;
                for (const QModelIndex& index : l->selectionModel()->selectedRows()) rows.push_back(index.row() + 1);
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
        case Ctl::DefaultButton: static_cast<QPushButton*>(w)->setText(qs(model_.text(id))); break;
        case Ctl::Text:
        case Ctl::SunkenText: static_cast<QLabel*>(w)->setText(labelText(model_.text(id))); break;
        case Ctl::Check:
            static_cast<QCheckBox*>(w)->setText(qs(model_.text(id)));
            static_cast<QCheckBox*>(w)->setChecked(model_.checked(id));
            break;
        case Ctl::Radio:
            static_cast<QRadioButton*>(w)->setText(qs(model_.text(id)));
            static_cast<QRadioButton*>(w)->setChecked(model_.checked(id));
            break;
        case Ctl::Group: static_cast<QGroupBox*>(w)->setTitle(qs(model_.text(id))); break;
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
            for (int i = 0; same && i < l->count(); ++i) same = l->item(i)->text() == qs(items[static_cast<std::size_t>(i)]);
            if (!same) {
                l->clear();
                for (const std::string& item : items) l->addItem(qs(item));
            }
            l->clearSelection();
            for (int n : model_.selection(id))
                if (QListWidgetItem* item = l->item(n - 1)) item->setSelected(true);
            if (!model_.selection(id).empty()) l->setCurrentRow(model_.selection(id).front() - 1, QItemSelectionModel::NoUpdate);
            break;
        }
        }
        syncing_ = was;
    }

    Dialog& model_;
    std::map<int, QWidget*> widgets_;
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
