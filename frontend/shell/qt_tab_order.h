// The keyboard order of a dialog: Tab visits its controls in the order in
// which its layout shows them (a row of a box layout from its first item to
// its last, a grid row by row and each row from the left, the controls of a
// frame where the frame stands), whatever order they were made in. The first
// of them has the focus when the dialog opens.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <vector>

namespace zomar::shell {

namespace detail {

inline void controlsInLayout(QLayout* layout, std::vector<QWidget*>& out);

inline void controlsOf(QWidget* w, std::vector<QWidget*>& out) {
    // A radio button of a group takes Tab only while it is checked; it keeps
    // its place all the same.
    const bool radio = w->inherits("QRadioButton") && w->focusPolicy() != Qt::NoFocus;
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus || radio) out.push_back(w);
    // A frame, a group or a plain panel: the controls inside it, in its layout.
    if (w->layout()) controlsInLayout(w->layout(), out);
}

inline void controlsInLayout(QLayout* layout, std::vector<QWidget*>& out) {
    std::vector<std::tuple<int, int, int>> items;  // row, column, index
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        int row = 0, column = i, rowSpan = 1, columnSpan = 1;
        if (grid) grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.emplace_back(row, column, i);
    }
    std::stable_sort(items.begin(), items.end());
    for (const auto& [row, column, index] : items) {
        QLayoutItem* item = layout->itemAt(index);
        if (QLayout* inner = item->layout())
            controlsInLayout(inner, out);
        else if (QWidget* w = item->widget())
            controlsOf(w, out);
    }
}

}  // namespace detail

inline void focusFirstInput(QWidget* window);

namespace detail {

// Gives the focus to the first input when the window is first shown, after
// its controls have been enabled for what it shows, or to the control that
// the window has chosen for its opening.
class FocusOnShow : public QObject {
  public:
    explicit FocusOnShow(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("qt_focus_on_show"));
        window->installEventFilter(this);
    }
    QPointer<QWidget> chosen;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            if (chosen && chosen->isEnabled() && chosen->isVisibleTo(window_))
                chosen->setFocus(Qt::OtherFocusReason);
            else
                focusFirstInput(window_);
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace detail

// Gives the focus, for when WINDOW opens, to its first input in layout order
// (a text box that takes input, a list box, a list or a grid), or to its
// first control when it has none.
inline void focusFirstInput(QWidget* window) {
    std::vector<QWidget*> controls;
    if (window->layout()) detail::controlsInLayout(window->layout(), controls);
    auto takes = [window](QWidget* w) { return w->isEnabled() && w->isVisibleTo(window); };
    auto input = [](QWidget* w) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) return !box->isReadOnly();
        if (qobject_cast<QComboBox*>(w)) return true;
        return qobject_cast<QAbstractItemView*>(w) != nullptr;
    };
    for (QWidget* w : controls)
        if (input(w) && takes(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    for (QWidget* w : controls)
        if (takes(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// Sets the Tab order of WINDOW's controls to the order of its layout, as it
// stands now.
inline void setTabOrderFromLayout(QWidget* window) {
    std::vector<QWidget*> controls;
    if (window->layout()) detail::controlsInLayout(window->layout(), controls);
    for (std::size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

// Sets the Tab order of WINDOW's controls to the order of its layout; when
// WINDOW is first shown, its first input gets the focus (focusFirstInput).
inline void tabInLayoutOrder(QWidget* window) {
    setTabOrderFromLayout(window);
    new detail::FocusOnShow(window);
}

// When WINDOW (set up by tabInLayoutOrder) is first shown, CONTROL gets the
// focus in place of the first input, while it can take it.
inline void openWithFocusOn(QWidget* window, QWidget* control) {
    // Found by its name: the filter has no meta-object of its own.
    if (QObject* opening = window->findChild<QObject*>(QStringLiteral("qt_focus_on_show"),
                                                       Qt::FindDirectChildrenOnly))
        static_cast<detail::FocusOnShow*>(opening)->chosen = control;
}

}  // namespace zomar::shell
