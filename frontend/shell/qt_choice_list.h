// A list box whose choice is what the user does to it, by the mouse and by
// the keys alike: the click of a list box is raised as much by an arrow key
// that moves the highlight as by the mouse. A choice is made when the user
// moves the current item (a mouse press on another item, the arrows, Home,
// End, the page keys, a typed letter), clicks the item that is current
// already, or presses Space on it. The list makes the choice after its own
// handling of the press, so the highlight has landed when the choice runs
// and a refused choice can put it back at once. The current item set by the
// program, or by the focus arriving, is no choice.
#pragma once

#include <QListWidget>
#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace zomar::shell {

class ChoiceList : public QListWidget {
  public:
    // How a choice was made: the mouse may move the focus on to the field
    // the choice fills; the keys leave it in the list, so that the next
    // arrow goes on through it.
    enum class By { Mouse, Keys };
    using Choice = std::function<void(int row, By by)>;
    using Enter = std::function<void(int row)>;

    explicit ChoiceList(QWidget* parent = nullptr);

    // CHOOSE runs for every choice of the user, with the row chosen.
    void onChoice(Choice choose) { choose_ = std::move(choose); }
    // ENTER runs for Enter on the current item, which the list then keeps:
    // it does not press the dialog's default button. Without it Enter goes
    // to the dialog as before.
    void onEnter(Enter enter) { enter_ = std::move(enter); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void choose(int row, By by);
    // The current item selected (the focus arriving makes an item current
    // without selecting it); its row, or -1.
    int selectCurrent();

    Choice choose_;
    Enter enter_;
    // A press of the mouse on the list, not yet released; whether it moved
    // the current item (its choice is made) and the row current after that.
    bool pressing_ = false;
    bool pressMoved_ = false;
    int pressRow_ = -1;
};

}  // namespace zomar::shell
