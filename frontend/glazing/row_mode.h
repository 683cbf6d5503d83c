// How a row dialog of the glazing editors opens (Addgas of the gas types,
// AddAngle of a glass type's angle rows, AddGaGl of a window type's panes):
// to add a row after the last one, to insert one before the current row, or
// to edit the current row.
#pragma once

namespace zomar::glazing {

enum class RowMode { Add, Insert, Edit };

// The dialog's caption: "Add data", "Insert data", "Edit data".
inline const char* rowModeCaption(RowMode mode) {
    switch (mode) {
        case RowMode::Add:
            return "Add data";
        case RowMode::Insert:
            return "Insert data";
        case RowMode::Edit:
            break;
    }
    return "Edit data";
}

}  // namespace zomar::glazing
