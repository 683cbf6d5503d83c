// The application state of the front end: one record for the whole process,
// created empty, filled by the start-up and the settings dialog, and read and
// written by every form. It is owned by the shell and passed by reference.
//
// Paths are held as typed, without a trailing "/", and joined with "/".
#pragma once

#include <cstdint>
#include <string>

#include "frontend/model/libraries.h"

namespace zomar {

// The title of message boxes that have no title of their own.
inline constexpr const char* kAppTitle = "Mwzomar";

// What a command that needs the current case says when there is none.
inline constexpr const char* kNoCaseMessage = "No Case has been opened";

inline constexpr const char* kMwzomarFolder = "MWZOMAR";
inline constexpr const char* kWzomarFolder = "WZOMAR";
inline constexpr const char* kComfortFolder = "COMFORT";
inline constexpr const char* kDiagramFolder = "DIAGRAM";

struct AppState {
    bool DecimalComma = false;  // the locale writes a decimal comma
    int LeakageMode = 0;        // 1 leakage flow at 50 Pa, 2 leakage area, 0 unset
    std::string SystemPath;     // installation root
    std::string MwzomarPath;    // SystemPath + "/MWZOMAR"
    std::string LocalPath;      // projects root, holds PROJECTS.LIB
    std::string DiagramPath;    // SystemPath + "/DIAGRAM"
    std::string ComfortPath;    // SystemPath + "/COMFORT"
    std::string AccuracyLevel;  // "2" or "4"
    std::string WzomarPath;     // SystemPath + "/WZOMAR"

    // Exchange fields of the value-input dialog.
    std::string InpBoxValue;
    bool InpBoxNumeric = false;
    float InpBoxMin = 0.0f;
    float InpBoxMax = 0.0f;

    std::string CurProjectName;  // lower case; "" = no project open
    std::string CurProjectDir;
    std::string CurCaseName;  // lower case; "" = no case open
    std::string CurCaseText;  // headline of the current case
    std::string CurCaseDir;   // CurProjectDir + "/" + case directory

    // The main window's caption as the register operations set it; the shell
    // shows it.
    std::string MainCaption;

    // Row counts kept by the library editors, and the shared glazing tables.
    int NumOpaqueLib = 0;
    int NumMoveInsLib = 0;
    int NumGlassLib = 0;
    int NumAngles = 0;  // angle rows of the glass type shown in its editor
    GlazingTables glazing;
};

// Sets MwzomarPath, WzomarPath, ComfortPath and DiagramPath from SystemPath.
void DeriveProgramFolders(AppState& state);

// The main window's caption for the current project and case: "Project : "
// and the project name, followed, when a case is open, by ", Case : " and the
// case name; with LEADINGBLANK (after opening a project or a case) one blank
// comes first. "" when no project is open. The one builder of the caption.
std::string ProjectCaption(const AppState& state, bool leadingBlank = false);

}  // namespace zomar
