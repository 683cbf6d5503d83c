/*
 * Fills the four program folder paths of the application state from its installation root, which
 * must be set first and derived again after a change, and composes the window caption from the
 * current names.
 */
#include "frontend/model/app_state.h"

namespace zomar {

void DeriveProgramFolders(AppState& state) {
    state.MwzomarPath = state.SystemPath + "/" + kMwzomarFolder;
    state.WzomarPath = state.SystemPath + "/" + kWzomarFolder;
    state.ComfortPath = state.SystemPath + "/" + kComfortFolder;
    state.DiagramPath = state.SystemPath + "/" + kDiagramFolder;
}

std::string ProjectCaption(const AppState& state, bool leadingBlank) {
    if (state.CurProjectName.empty()) return "";
    std::string caption =
        std::string(leadingBlank ? " " : "") + "Project : " + state.CurProjectName;
    if (!state.CurCaseName.empty()) caption += ", Case : " + state.CurCaseName;
    return caption;
}

}  // namespace zomar
