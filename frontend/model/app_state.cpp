#include "frontend/model/app_state.h"

namespace zomar {

void DeriveProgramFolders(AppState& state) {
    state.MwzomarPath = state.SystemPath + "/" + kMwzomarFolder;
    state.WzomarPath = state.SystemPath + "/" + kWzomarFolder;
    state.ComfortPath = state.SystemPath + "/" + kComfortFolder;
    state.DiagramPath = state.SystemPath + "/" + kDiagramFolder;
}

std::string ProjectCaption(const AppState& state) {
    std::string caption = "Project : " + state.CurProjectName;
    if (!state.CurCaseName.empty()) caption += ", Case : " + state.CurCaseName;
    return caption;
}

}  // namespace zomar
