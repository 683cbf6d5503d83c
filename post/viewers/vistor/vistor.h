// Vistor, the 3-D viewer: the building of a case in eye view or as seen
// from the sun, driven by single keys, with its menus, its three dialogs and
// the two information lines under the picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "post/common/dialog.h"
#include "post/common/frame.h"
#include "post/viewers/vistor/hidden.h"
#include "post/viewers/vistor/view_model.h"

namespace vistor {

inline constexpr int kViewUnit = 1;
inline constexpr const char* kSiteListName = "VISTOR.DAT";
inline constexpr const char* kSettingsName = "VISTOR.INI";

// Menus, numbered as they are built.
enum Menu {
    kFileMenu = 1,
    kDefaultScaleMenu,
    kSelectMenu,
    kSolarMenu,
    kEyeMenu,
    kRotationMenu,
    kAboutMenu
};

post::DialogSpec surfaceDialogSpec();   // 101
post::DialogSpec solarDialogSpec();     // 104
post::DialogSpec rotationDialogSpec();  // 108

class Vistor {
  public:
    // PROGRAM_FOLDER holds the site list; TODAY gives (month, day) of today.
    Vistor(post::Frame& frame, std::string programFolder,
           std::function<std::pair<int, int>()> today = nullptr);

    // Builds the menus, reads the files, opens the view window and draws.
    // ARGS are the command-line arguments after the program name.
    void start(const std::vector<std::string>& args);

    // One key as the main loop takes it.
    void VIEW_KEYS(const post::Key& key);
    // The direction and order afresh, then the picture; or only the picture.
    void recompute();
    void draw();

    void defaultScaleMenu();
    void surfaceDialog();
    void solarDialog();
    void eyeViewMenu();
    void rotationDialog();

    Settings settings;
    std::vector<Site> sites;
    std::vector<Surface> surfaces;
    Scene scene;
    ViewWindow defaultView;
    bool stepMode = false;  // the next drawing goes face by face
    bool stepping = false;  // a drawing waits for Enter or Esc
    bool stopped = false;   // the program stopped on an error
    std::string dat1Title;
    std::filesystem::path caseDir;

    post::ChildWindow& window();
    int drawHeight() const;  // pixels above the two information rows
    // The two information lines of the settings, as written under the picture.
    std::pair<std::string, std::string> informationTexts() const;
    int computations = 0;  // how often the direction and order were computed

  private:
    struct ViewLayout {
        int x = 0, y = 0, w = 0, h = 0;
    };
    ViewLayout viewLayout() const;
    void clearView();
    void frameResized();
    void DRAW_VIEW();
    void DRAW_FACE(bool highlighted, const Face& face);
    void writeSettings();
    void writeRow(int row, const std::string& text);
    void informationLines();
    void finishDrawing();
    bool stepToNext();  // highlights the next included face; false when none is left
    void stop(const std::string& message);
    void solarDialogShow(post::Dialog& d);

    post::Frame& frame_;
    std::string programFolder_;
    std::function<std::pair<int, int>()> today_;
    std::size_t stepAt_ = 0;  // position in the order of the face shown in step mode
};

// The program's start function for runProgram.
void start(post::Frame& frame, const std::vector<std::string>& args);

}  // namespace vistor
