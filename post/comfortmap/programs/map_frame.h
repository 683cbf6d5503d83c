// The frame that Ambiq and Lumetra stand on: the start-up with its log
// window, its checks and the screen layout; the controls their parameter
// dialogs have in common; the nine diagram slots with the search for an
// equal diagram; the creation of a diagram (its window, the field computed
// on a worker while the progress bar fills in that window, the drawing) and
// its deletion; the menus while a diagram is made. Each program keeps what
// differs: the naming of its files, its settings, its own controls, its
// field, its scales and legends, what a slot remembers.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "post/comfortmap/core/room.h"
#include "post/comfortmap/core/thermal_comfort.h"
#include "post/comfortmap/maps/settings_files.h"
#include "post/comfortmap/programs/dialog_specs.h"
#include "post/common/dialog.h"
#include "post/common/errors.h"
#include "post/common/frame.h"
#include "post/common/layout.h"

namespace comfortmap {

inline constexpr int kMaxDiagrams = 9;
inline constexpr int kStartLogUnit = 20;
// The window of diagram slot N (1 to 9).
inline constexpr int diagramUnit(int slot) {
    return 20 + slot;
}

// The map geometry of a field on LAYOUT.
MapGeometry mapGeometry(const post::ScreenLayout& layout);

// The numbers of the menus the frame acts on ("Exit " is 1, "Save " 3).
inline constexpr int kDeleteMenu = 2, kNewDiagramMenu = 4;

// What tells the two programs apart where the frame is the same.
struct MapProgramTraits {
    Program program;            // the room and hour readers' and the layout's program
    std::string startLogTitle;  // the start-up log window's title
    std::string about;          // the About text
    std::string newDiagramLabel;
    int lastValueButton;                    // the value radio buttons are 1000 to this
    bool keepsLastDiagram;                  // the last diagram cannot be deleted, and the
                                            // menus are greyed until the first one is made
    std::vector<std::string> progressText;  // above the progress bar
    post::Rgb progressColour;
};

// SETTINGS is the program's settings record; it holds the common items
// valueIndex, dayIndex, hour, step, level, contour, grid and gridDistance.
template <typename Settings>
class MapFrame {
  public:
    virtual ~MapFrame();
    MapFrame(const MapFrame&) = delete;
    MapFrame& operator=(const MapFrame&) = delete;

    // Builds the menus, reads the files that ARGS name and asks for the
    // first diagram. A fatal error ends the program (post::ProgramExit).
    void start(const std::vector<std::string>& args);

    // The menu routines "New diagram" and "Delete ". A new diagram is asked
    // for until one is drawn, one equal to it is focused or the user leaves
    // the dialog; leaving it while no diagram is open ends the program.
    void newDiagram();
    void deleteDiagram();

    // What the program holds, for its tests.
    int diagramCount() const { return count_; }
    bool slotInUse(int slot) const { return used_[static_cast<std::size_t>(slot - 1)]; }
    const Settings& settings() const { return s_; }
    Settings& settings() { return s_; }
    const post::ScreenLayout& layout() const { return layout_; }
    const ComfortRoom& room() const { return room_; }
    const SettingsLimits& limits() const { return limits_; }
    int computations() const { return computations_; }

  protected:
    MapFrame(post::Frame& frame, MapProgramTraits traits);

    // ---- what each program does its own way
    // The "Save " menu, and the program's menus after "New diagram".
    virtual void addSaveMenu() = 0;
    virtual void addOwnMenus() {}
    // The room and hour files that ARGS name (a missing name is a fatal
    // error through errors_).
    virtual std::pair<fs::path, fs::path> inputFiles(const std::vector<std::string>& args) = 0;
    // Reads the program's settings (limits_ and the pages are set).
    virtual void readSettings() = 0;
    // Replaces the program's field by a grid for STEP; throws std::bad_alloc.
    virtual void allocateField(int step) = 0;
    // The parameter dialog: its resource, the program's scroll bars (shown
    // after the hour's), the program's other controls with CHANGED as their
    // handler, what a change of one of them does, the colour scale chosen
    // (spin 1084) and what follows a change of it.
    virtual post::DialogSpec parameterSpec() const = 0;
    virtual std::vector<SettingBar> ownBars() = 0;
    virtual void bindOwnControls(post::Dialog& d, const post::Dialog::Callback& changed) = 0;
    virtual void ownControlChanged(post::Dialog& d, int control) = 0;
    virtual int& scaleSelection() = 0;
    virtual void scaleSelectionChanged(post::Dialog& d) = 0;
    // After "Show", before an equal diagram is looked for.
    virtual void shown() {}
    // Whether the diagram of SLOT was made with the dialog's values; what
    // is done when one was (its window has the focus then).
    virtual bool equalsSlot(int slot) const = 0;
    virtual void equalFocused() {}
    // The parameters a computed field depends on (LAST_COMPUTED).
    virtual std::vector<int> fieldParameters() const = 0;
    // Computes the field of hour_ on the worker thread; FILLTO(x) fills the
    // progress bar up to pixel column x.
    virtual void computeField(const std::function<void(int)>& fillTo) = 0;
    // After a field was computed (the window still shows the bar).
    virtual void fieldComputed() {}
    // The diagram window's title.
    virtual std::string diagramTitle() const = 0;
    // Before the north arrow: the legend and the scale bar; after it the map.
    virtual void drawLegendAndScale(post::Canvas& canvas) = 0;
    virtual void drawMap(post::Canvas& canvas) = 0;
    // The diagram of SLOT is drawn: what the slot remembers, what follows.
    virtual void storeSlot(int slot) = 0;
    virtual void diagramMade() {}
    // The question before the focused diagram is deleted.
    virtual std::string deleteQuestion() const = 0;

    // ---- for the programs
    // The date label of DAY (1 = the first day of the hourly file).
    std::string dateLabel(int day) const;
    // A computed field is in memory.
    bool fieldInMemory() const { return !last_.empty(); }
    // The menus as the diagrams now open allow them.
    void menusAfterChange();
    void setMenusEnabled(bool enabled);
    bool lumetra() const { return traits_.program == Program::Lumetra; }

    post::Frame& frame_;
    const MapProgramTraits traits_;
    post::TextLines startLog_;
    post::ErrorReport errors_;
    ComfortRoom room_;
    std::unique_ptr<HourFile> hours_;
    post::ScreenLayout layout_;
    SettingsLimits limits_;
    int levelPage_ = 1;
    int dayPage_ = 1;
    Settings s_;
    ComfortHour hour_;

  private:
    void buildMenus();
    int runParameterDialog();
    void parameterChanged(post::Dialog& d, int control);
    void readInputs(const fs::path& roomFile, const fs::path& hourFile);
    bool allocateGrid();
    int equalSlot() const;
    int freeSlot() const;
    // Creates the diagram of pending_; false when its hour could not be read.
    bool createDiagram();
    void computeWithProgressBar(post::ChildWindow& window);

    int gridStep_ = -1;
    std::vector<int> last_;  // the parameters of the field in memory; none at first
    int computations_ = 0;
    std::array<bool, kMaxDiagrams> used_{};
    int count_ = 0;
    int pending_ = 0;
    post::WindowConfig diagramConfig_;
};

}  // namespace comfortmap
