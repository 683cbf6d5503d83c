// What the frames of Ambiq and Lumetra share: the start-up log window and
// the screen checks, the diagram windows and their slots, the allocation of
// a field's grid for a step, the computation of a field while the frame
// stays painted, and the messages of the diagram limit.
#pragma once

#include <array>
#include <functional>
#include <new>
#include <string>

#include "post/comfortmap/core/thermal_comfort.h"
#include "post/common/errors.h"
#include "post/common/frame.h"
#include "post/common/layout.h"

namespace comfortmap {

inline constexpr int kMaxDiagrams = 9;
inline constexpr int kStartLogUnit = 20;
// The window of diagram slot N (1 to 9).
inline constexpr int diagramUnit(int slot) { return 20 + slot; }

// The start-up log: a text window on unit 20, white with black text, that
// ERRORS write their data errors on.
post::ChildWindow& openStartLog(post::Frame& frame, const std::string& title, post::ErrorReport& errors);

// The checks of the screen the frame offers against the diagram window's
// size; then, when a data error was reported, the fatal "S O R R Y !".
void checkScreenAndStop(post::Frame& frame, const post::ScreenLayout& layout, post::ErrorReport& errors);

// Closes the start-up log (ERRORS go to QUIET from now on) and returns the
// configuration of the diagram windows; WIN_W and WIN_H of LAYOUT then
// become the last pixel column and row.
post::WindowConfig endStartUp(post::Frame& frame, post::ScreenLayout& layout, post::ErrorReport& errors,
                              post::TextOutput& quiet);

// The window of diagram SLOT titled TITLE, placed two text columns and one
// row further for each slot, white with black text and cleared.
post::ChildWindow& openDiagramWindow(post::Frame& frame, int slot, post::WindowConfig config, const std::string& title);

// The first slot (1 to 9) in use whose diagram EQUALS says is the one asked
// for, or 0; and the lowest slot not in use, or 0.
template <typename Slot, typename Equal>
int equalSlot(const std::array<Slot, kMaxDiagrams>& table, Equal equals) {
    for (int n = 1; n <= kMaxDiagrams; ++n)
        if (table[static_cast<std::size_t>(n - 1)].used && equals(table[static_cast<std::size_t>(n - 1)])) return n;
    return 0;
}
template <typename Slot>
int freeSlot(const std::array<Slot, kMaxDiagrams>& table) {
    for (int n = 1; n <= kMaxDiagrams; ++n)
        if (!table[static_cast<std::size_t>(n - 1)].used) return n;
    return 0;
}

// The map geometry of a field on LAYOUT.
MapGeometry mapGeometry(const post::ScreenLayout& layout);

// Allocates the grid of FIELD for STEP when GRIDSTEP differs (GRIDSTEP then
// holds STEP). A new grid holds no computed field, so LASTCOMPUTED (the
// parameters of the field in memory) is cleared and the next diagram
// computes its own. False, after the "Sorry !" message, when the memory
// cannot be had (GRIDSTEP is then -1).
template <typename Field, typename Computed>
bool allocateGrid(post::Frame& frame, Field& field, const post::ScreenLayout& layout, int step, int& gridStep,
                  Computed& lastComputed) {
    if (step == gridStep) return true;
    lastComputed = Computed{};
    try {
        field.allocate(mapGeometry(layout), step);
        gridStep = step;
        return true;
    } catch (const std::bad_alloc&) {
        gridStep = -1;
        frame.prompter().message("Sorry !", "Insufficient free memory.\rCalculation step must be increased !",
                                 zomar::Buttons::Ok, zomar::Icon::Warning);
        return false;
    }
}

// Runs COMPUTE (which reports its steps done of their total) on a worker
// while the frame stays painted and its progress bar follows.
void computeWhilePainted(post::Frame& frame, const std::function<void(const Progress&)>& compute);

// After the ninth diagram: "New diagram" disabled and the warning.
void tellDiagramLimit(post::Frame& frame);

// The question before a diagram window is deleted; true for Yes.
bool confirmDelete(post::Frame& frame, const std::string& question);

}  // namespace comfortmap
