// Dialogs of the post-processing programs as plain C++: a dialog is built from
// its resource (controls by number, their kinds, places and texts), the
// program sets and reads the controls and registers a callback per control,
// and a dialog runner shows it modally. The Qt runner binds widgets (whose
// objectName is the control's number) to this model; the scripted runner
// lets a test act as the user, so no test blocks on a modal dialog.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace post {

// Kinds of controls a dialog resource holds.
enum class Ctl {
    Button,         // push button
    DefaultButton,  // the default push button
    Text,           // static text
    SunkenText,     // static text with a sunken border
    Check,          // check box
    Radio,          // radio button (one choice within its group)
    Group,          // group box
    HScroll,        // horizontal scroll bar
    VScroll,        // vertical scroll bar
    Spin,           // up-down control
    List,           // list box, single selection
    MultiList       // list box, extended selection
};

// Standard results: the first push button (OK) and the second (Cancel), which
// is also what closing the dialog gives.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

struct ControlSpec {
    int id = 0;
    Ctl kind = Ctl::Text;
    int x = 0, y = 0, w = 0, h = 0;  // dialog units
    std::string text;                // Latin-1; "&" marks an access key, "&&" is "&"
    int group = 0;                   // radio buttons of one group exclude each other
};

// A dialog resource.
struct DialogSpec {
    int id = 0;
    std::string title;          // Latin-1
    int width = 0, height = 0;  // dialog units
    std::vector<ControlSpec> controls;
};

class Dialog {
  public:
    using Callback = std::function<void(Dialog&, int control)>;

    explicit Dialog(DialogSpec resource);
    const DialogSpec& resource() const { return spec_; }
    bool has(int id) const { return controls_.count(id) != 0; }
    Ctl kind(int id) const;

    // Texts of statics, buttons, check boxes and group boxes (Latin-1).
    void setText(int id, const std::string& text);
    const std::string& text(int id) const;

    // Scroll bars: positions 1 to RANGE_MAX with a page of PAGE, so that the
    // last position the thumb reaches is RANGE_MAX - PAGE + 1.
    void setScrollBar(int id, int rangeMax, int page, int position);
    // Spins: values MIN to MAX.
    void setSpin(int id, int min, int max, int value);
    // The position of a scroll bar or the value of a spin, kept in its range.
    void setValue(int id, int value);
    int value(int id) const;
    int minimum(int id) const;
    int maximum(int id) const;  // the last value the control can take
    int page(int id) const;

    void setChecked(int id, bool on);  // a radio button also clears its group
    bool checked(int id) const;

    // Lists: items numbered from 1.
    void setItems(int id, std::vector<std::string> items);
    const std::vector<std::string>& items(int id) const;
    void setSelection(int id, std::vector<int> itemNumbers);
    const std::vector<int>& selection(int id) const;
    int selected(int id) const;  // the first selected item, 0 when none

    void setEnabled(int id, bool on);
    bool enabled(int id) const;

    // The callback of a control: called after the user changed it (moved,
    // ticked, chose, selected) or clicked it (push buttons).
    void onChange(int id, Callback callback);

    // What the user does; the runners call these.
    void userSetValue(int id, int value);
    void userCheck(int id, bool on = true);
    void userSelect(int id, std::vector<int> itemNumbers);
    // A push button: its callback when it has one, else the first two end the
    // dialog with their number.
    void userClick(int id);
    void userClose() { end(kDialogCancel); }

    void end(int result);
    bool ended() const { return ended_; }
    int result() const { return result_; }

    // Told after every change of a control by the program (the control's
    // number), so a view can show it.
    std::function<void(int)> modelChanged;

  private:
    struct State {
        Ctl kind = Ctl::Text;
        int group = 0;
        std::string text;
        int min = 0, max = 0, page = 1, value = 0;
        bool checked = false;
        bool enabled = true;
        std::vector<std::string> items;
        std::vector<int> selection;
        Callback callback;
    };
    State& at(int id);
    const State& at(int id) const;
    void notify(int id) {
        if (modelChanged) modelChanged(id);
    }
    void call(int id);

    DialogSpec spec_;
    std::map<int, State> controls_;
    bool ended_ = false;
    int result_ = kDialogCancel;
};

// The numbered controls of RESOURCE that take the keyboard focus, in the
// order of its layout: the controls and group boxes of one level stand in
// columns (runs of them whose spans across overlap or touch), the columns
// from left to right, each read row by row from the top and a row from the
// left; a group box is read so in its place.
std::vector<int> layoutOrder(const DialogSpec& resource);

// A scroll bar that shows a value of MIN to MAX with a page of PAGE: positions
// 1 to MAX - MIN + PAGE, the value V at position V - MIN + 1 (the last
// position the thumb reaches is then MAX's).
void setScrollValue(Dialog& d, int id, int min, int max, int page, int value);
// The value such a bar shows.
int scrollValue(const Dialog& d, int id, int min);

// Shows a dialog modally and returns its result.
class DialogRunner {
  public:
    virtual ~DialogRunner() = default;
    virtual int run(Dialog& dialog) = 0;
};

// Acts as the user with one script per dialog shown, in order; a dialog with
// no script left, or whose script does not end it, is closed (Cancel, which
// changes nothing).
class ScriptedDialogRunner : public DialogRunner {
  public:
    using Script = std::function<void(Dialog&)>;
    std::deque<Script> scripts;
    std::vector<int> shown;  // the number of every dialog run
    // Called when a dialog is shown, before its script (e.g. for a picture).
    std::function<void(Dialog&)> onShow;

    int run(Dialog& dialog) override;
};

}  // namespace post
