// Ambiq, the comfort maps of a room: started with the case directory and
// "/Comfort" (the base name of Comfort.GGG, Comfort.DDD and its settings
// files Comfort.col and Comfort.inp), it shows up to nine diagrams of the
// operative temperature in a direction, the global operative temperature,
// PMV or PPD over a plane of the comfort room, each asked for in the
// parameter dialog and drawn in its own window.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "post/comfortmap/core/room.h"
#include "post/comfortmap/core/thermal_comfort.h"
#include "post/comfortmap/maps/colour_scales.h"
#include "post/comfortmap/maps/settings_files.h"
#include "post/comfortmap/programs/frame_support.h"
#include "post/common/errors.h"
#include "post/common/frame.h"
#include "post/common/layout.h"

namespace comfortmap {

class Ambiq {
public:
    // The menus, in order.
    enum Menu { kExit = 1, kDelete, kSave, kNewDiagram, kColourScales, kWindow, kAbout };

    explicit Ambiq(post::Frame& frame);
    ~Ambiq();

    // Builds the menus, reads the files named by ARGS[0] (the base name)
    // and asks for the first diagram. A fatal error ends the program
    // (post::ProgramExit).
    void start(const std::vector<std::string>& args);

    // The menu routines.
    void newDiagram();
    void deleteDiagram();
    void ownColourDialog();
    void ownGreyDialog();

    // What the program holds, for its tests.
    int diagramCount() const { return count_; }
    bool slotInUse(int slot) const { return slots_[static_cast<std::size_t>(slot - 1)].used; }
    const AmbiqSettings& settings() const { return s_; }
    AmbiqSettings& settings() { return s_; }
    const ColourScaleFile& colourScales() const { return col_; }
    const Palette& palette() const { return palette_; }
    const post::ScreenLayout& layout() const { return layout_; }
    const ComfortRoom& room() const { return room_; }
    const SettingsLimits& limits() const { return limits_; }
    ValueScale scaleInUse(int quantity) const;
    int computations() const { return computations_; }

private:
    struct Slot {
        bool used = false;
        AmbiqSettings s;
        int scaleSelection = 1;
        ValueScale scale;
    };
    struct Computed {
        int rh = -1, airVel = -1, work = -1, met = -1, emmP = -1, absP = -1, clo = -1, level = -1, step = -1,
            day = -1, hour = -1;
        bool operator==(const Computed&) const = default;
    };

    void buildMenus();
    void startUp(const std::vector<std::string>& args);
    void readColourFile();
    void readSettingsFile();
    void writeColourFile();
    void writeSettingsFile();
    int runParameterDialog();
    void fillParameterDialog(post::Dialog& d);
    void parameterChanged(post::Dialog& d, int control);
    void ownScalesDialog();
    bool equalsSlot(const Slot& slot) const;
    void createDiagram();
    void applyColourScale();
    Computed computedNow() const;
    PersonParams person() const;
    fs::path file(const char* extension) const;

    post::Frame& frame_;
    post::TextLines startLog_;
    post::ErrorReport errors_;
    std::string base_;
    ComfortRoom room_;
    std::unique_ptr<HourFile> hours_;
    post::ScreenLayout layout_;
    SettingsLimits limits_;
    int levelPage_ = 1;
    AmbiqSettings s_;
    ColourScaleFile col_;
    Palette palette_{};
    std::array<ValueScale, 3> defaults_{};
    ComfortField field_;
    ComfortHour hour_;
    int gridStep_ = -1;
    Computed last_;
    int computations_ = 0;
    std::array<Slot, comfortmap::kMaxDiagrams> slots_{};
    int count_ = 0;
    int pending_ = 0;
    post::WindowConfig diagramConfig_;
};

}  // namespace comfortmap
