/*
 * Keeps the state of a dialog's numbered controls and lets code stand in for the user. The
 * program's setters change a control and call notify but never run its callback; the user methods
 * respect the enabled flag, go through the same setters and then run the callback. Control lookups
 * pass through at, which throws for an unknown number. Apart from the state, layoutOrder derives a
 * reading order from the controls' geometry, and ScriptedDialogRunner plays one queued script per
 * dialog shown.
 */
#include "post/common/dialog.h"

#include <algorithm>
#include <stdexcept>

namespace post {

// If two controls share a number, the later one replaces the earlier. A scroll bar has the single
// position 1 until setScrollBar gives it a range.
Dialog::Dialog(DialogSpec resource) : spec_(std::move(resource)) {
    for (const ControlSpec& c : spec_.controls) {
        if (c.id == 0) continue;  // unnumbered statics are labels only
        State s;
        s.kind = c.kind;
        s.group = c.group;
        s.text = c.text;
        if (c.kind == Ctl::HScroll || c.kind == Ctl::VScroll) s.min = s.max = s.value = 1;
        controls_[c.id] = std::move(s);
    }
}

Dialog::State& Dialog::at(int id) {
    auto it = controls_.find(id);
    if (it == controls_.end())
        throw std::out_of_range("dialog " + std::to_string(spec_.id) + " has no control " +
                                std::to_string(id));
    return it->second;
}

// Casts const away only to share the lookup; nothing is modified.
const Dialog::State& Dialog::at(int id) const {
    return const_cast<Dialog*>(this)->at(id);
}

Ctl Dialog::kind(int id) const {
    return at(id).kind;
}

void Dialog::setText(int id, const std::string& text) {
    at(id).text = text;
    notify(id);
}

// The reference is to the live state, so a later setText shows through it.
const std::string& Dialog::text(int id) const {
    return at(id).text;
}

// Positions count from 1, and the last one still shows a full page: range 100 with page 10 ends at
// 91, and position 95 becomes 91. A page larger than the range leaves only position 1.
void Dialog::setScrollBar(int id, int rangeMax, int page, int position) {
    State& s = at(id);
    s.page = std::max(1, page);
    s.min = 1;
    s.max = std::max(1, rangeMax - s.page + 1);
    s.value = std::clamp(position, s.min, s.max);
    notify(id);
}

void Dialog::setSpin(int id, int min, int max, int value) {
    State& s = at(id);
    s.min = min;
    // A maximum below the minimum is raised to it, since std::clamp requires ordered bounds.
    s.max = std::max(min, max);
    s.page = 1;
    s.value = std::clamp(value, s.min, s.max);
    notify(id);
}

// Clamps to the range in force, so the range has to be set before the value.
void Dialog::setValue(int id, int value) {
    State& s = at(id);
    s.value = std::clamp(value, s.min, s.max);
    notify(id);
}

int Dialog::value(int id) const {
    return at(id).value;
}
int Dialog::minimum(int id) const {
    return at(id).min;
}
int Dialog::maximum(int id) const {
    return at(id).max;
}
int Dialog::page(int id) const {
    return at(id).page;
}

// Checking a radio button first clears the others of its group, each with its own notice, so two
// are never on at once. Unchecking one from the program leaves its group with none.
void Dialog::setChecked(int id, bool on) {
    State& s = at(id);
    if (s.kind == Ctl::Radio && on) {
        for (auto& [other, o] : controls_)
            if (other != id && o.kind == Ctl::Radio && o.group == s.group && o.checked) {
                o.checked = false;
                notify(other);
            }
    }
    s.checked = on;
    notify(id);
}

bool Dialog::checked(int id) const {
    return at(id).checked;
}

void Dialog::setItems(int id, std::vector<std::string> items) {
    State& s = at(id);
    s.items = std::move(items);
    // The selection holds item numbers, which would point at the wrong entries of a new list.
    s.selection.clear();
    notify(id);
}

const std::vector<std::string>& Dialog::items(int id) const {
    return at(id).items;
}

// Numbers count from 1; duplicates and those outside the list are dropped. With three items, {3,
// 0, 2, 3, 5} becomes {2, 3}. A control that isn't a multiple list keeps only the lowest, here 2,
// not the first one given.
void Dialog::setSelection(int id, std::vector<int> itemNumbers) {
    State& s = at(id);
    std::vector<int> kept;
    for (int n : itemNumbers)
        if (n >= 1 && n <= static_cast<int>(s.items.size()) &&
            std::find(kept.begin(), kept.end(), n) == kept.end())
            kept.push_back(n);
    std::sort(kept.begin(), kept.end());
    if (s.kind != Ctl::MultiList && kept.size() > 1) kept.erase(kept.begin() + 1, kept.end());
    s.selection = std::move(kept);
    notify(id);
}

const std::vector<int>& Dialog::selection(int id) const {
    return at(id).selection;
}

// Returns 0 for no selection, which can't clash with an item number; with several selected, it
// returns the lowest.
int Dialog::selected(int id) const {
    const State& s = at(id);
    return s.selection.empty() ? 0 : s.selection.front();
}

void Dialog::setEnabled(int id, bool on) {
    at(id).enabled = on;
    notify(id);
}

bool Dialog::enabled(int id) const {
    return at(id).enabled;
}

// Replaces any earlier callback. An empty one gives OK and Cancel back their built-in ending in
// userClick.
void Dialog::onChange(int id, Callback callback) {
    at(id).callback = std::move(callback);
}

void Dialog::call(int id) {
    // A copy: the callback may register another one for its own control.
    Callback callback = at(id).callback;
    if (callback) callback(*this, id);
}

void Dialog::userSetValue(int id, int value) {
    if (!at(id).enabled) return;
    const State& s = at(id);
    const int v = std::clamp(value, s.min, s.max);
    // Compared after clamping: a control already at its maximum of 23 and asked for 99 hasn't
    // changed, so no callback runs.
    if (v == s.value) return;
    setValue(id, v);
    call(id);
}

void Dialog::userCheck(int id, bool on) {
    State& s = at(id);
    if (!s.enabled) return;
    // The user can't switch a radio button off. Clicking one that is already on still runs its
    // callback, unlike a check box that keeps its state.
    if (s.kind == Ctl::Radio) on = true;
    if (s.checked == on) {
        if (s.kind != Ctl::Radio) return;
    }
    setChecked(id, on);
    call(id);
}

// Runs the callback even when the selection stays the same.
void Dialog::userSelect(int id, std::vector<int> itemNumbers) {
    if (!at(id).enabled) return;
    setSelection(id, std::move(itemNumbers));
    call(id);
}

void Dialog::userClick(int id) {
    State& s = at(id);
    if (!s.enabled) return;
    // A callback takes over the click completely: with one set on OK, the dialog stays open until
    // the callback calls end.
    if (s.callback) {
        call(id);
        return;
    }
    if (id == kDialogOk || id == kDialogCancel) end(id);
}

// Only records the result; code that is running carries on, and a later call overwrites the
// result.
void Dialog::end(int result) {
    ended_ = true;
    result_ = result;
}

namespace {

bool takesFocus(Ctl kind) {
    switch (kind) {
        case Ctl::Text:
        case Ctl::SunkenText:
        case Ctl::Group:
            return false;
        default:
            return true;
    }
}

bool containsCentre(const ControlSpec& box, const ControlSpec& c) {
    // Doubling keeps odd sizes exact in integers: x = 10 and w = 5 give 25 for a centre of 12.5. A
    // centre right on the border counts as outside.
    const int cx = 2 * c.x + c.w, cy = 2 * c.y + c.h;  // twice the centre
    return cx > 2 * box.x && cx < 2 * (box.x + box.w) && cy > 2 * box.y && cy < 2 * (box.y + box.h);
}

// Appends the focusable controls among ITEMS (indices into CONTROLS, all of
// one level) to ORDER; CHILDREN holds what each group box holds.
void readLevel(const std::vector<ControlSpec>& controls,
               const std::vector<std::vector<std::size_t>>& children,
               std::vector<std::size_t> items, std::vector<int>& order) {
    // Columns: runs of items whose spans across overlap or touch (a gap of
    // a few dialog units still joins them).
    constexpr int kJoin = 3;
    // The sweep below compares each item only with the current column, so it needs them from left
    // to right.
    std::sort(items.begin(), items.end(),
              [&](std::size_t a, std::size_t b) { return controls[a].x < controls[b].x; });
    std::vector<std::vector<std::size_t>> columns;
    int right = 0;
    for (std::size_t i : items) {
        const ControlSpec& c = controls[i];
        // After an item spanning 10..50, one starting at 53 joins the column and one at 54 opens
        // the next.
        if (columns.empty() || c.x > right + kJoin) {
            columns.emplace_back();
            right = c.x + c.w;
        }
        columns.back().push_back(i);
        right = std::max(right, c.x + c.w);
    }
    for (std::vector<std::size_t>& column : columns) {
        // Rows: items whose tops lie within a few units of the row's first.
        constexpr int kRow = 5;
        std::stable_sort(column.begin(), column.end(), [&](std::size_t a, std::size_t b) {
            return controls[a].y < controls[b].y;
        });
        // Tops are compared with the row's first item, not the previous one, so a row can't creep
        // downwards: tops 10, 14 and 18 give the rows {10, 14} and {18}.
        for (std::size_t start = 0; start < column.size();) {
            std::size_t end = start + 1;
            while (end < column.size() &&
                   controls[column[end]].y - controls[column[start]].y < kRow)
                ++end;
            std::stable_sort(
                column.begin() + static_cast<std::ptrdiff_t>(start),
                column.begin() + static_cast<std::ptrdiff_t>(end),
                [&](std::size_t a, std::size_t b) { return controls[a].x < controls[b].x; });
            for (std::size_t k = start; k < end; ++k) {
                const std::size_t i = column[k];
                // A group box isn't listed itself; its contents take its place in the order, and
                // are split into columns of their own.
                if (controls[i].kind == Ctl::Group)
                    readLevel(controls, children, children[i], order);
                else if (controls[i].id != 0 && takesFocus(controls[i].kind))
                    order.push_back(controls[i].id);
            }
            start = end;
        }
    }
}

}  // namespace

// Returns control numbers column by column, and by rows within a column, whatever their order in
// the resource.
std::vector<int> layoutOrder(const DialogSpec& resource) {
    const std::vector<ControlSpec>& controls = resource.controls;
    const std::size_t n = controls.size();
    // Each control and group box belongs to the smallest group box that
    // holds its centre.
    std::vector<std::vector<std::size_t>> children(n);
    std::vector<std::size_t> top;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t parent = n;
        for (std::size_t g = 0; g < n; ++g) {
            if (g == i || controls[g].kind != Ctl::Group ||
                !containsCentre(controls[g], controls[i]))
                continue;
            // A parent box must be strictly larger than a box it holds. Two boxes can therefore
            // never hold each other, which would keep them both out of the order.
            if (controls[i].kind == Ctl::Group &&
                controls[g].w * controls[g].h <= controls[i].w * controls[i].h)
                continue;
            if (parent == n ||
                controls[g].w * controls[g].h < controls[parent].w * controls[parent].h)
                parent = g;
        }
        (parent == n ? top : children[parent]).push_back(i);
    }
    std::vector<int> order;
    readLevel(controls, children, top, order);
    return order;
}

// Maps MIN..MAX onto positions from 1. For 0..23 with page 5 and value 12, the range is 28, the
// last position 24 and the position 13. PAGE must be at least 1 for MAX to be reachable.
void setScrollValue(Dialog& d, int id, int min, int max, int page, int value) {
    d.setScrollBar(id, max - min + page, page, value - min + 1);
}

// Undoes that shift, so it needs the same MIN: position 13 with MIN 0 gives 12.
int scrollValue(const Dialog& d, int id, int min) {
    return d.value(id) + min - 1;
}

int ScriptedDialogRunner::run(Dialog& dialog) {
    shown.push_back(dialog.resource().id);
    if (onShow) onShow(dialog);
    if (!scripts.empty()) {
        // Taken off the queue before it runs, so a script that opens another dialog through this
        // runner hands that one the next script.
        Script script = std::move(scripts.front());
        scripts.pop_front();
        script(dialog);
    }
    // A dialog that its script left open, or that had no script, is closed here, so run doesn't
    // wait for anyone.
    if (!dialog.ended()) dialog.userClose();
    return dialog.result();
}

}  // namespace post
