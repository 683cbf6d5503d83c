// Lumetra, the daylight maps of a room: started with the case directory
// (or, without one, on the folder of a comfort file the user chooses), it
// reads comfort.ggg and comfort.ddd there and shows up to nine diagrams of
// the illuminance on a small plane facing one of the six axis directions,
// each asked for in the parameter dialog and drawn in its own window; its
// settings are kept in daylight.inp of the case, and the field of the last
// diagram can be saved as a table of lux values.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "post/comfortmap/core/daylight.h"
#include "post/comfortmap/core/room.h"
#include "post/comfortmap/maps/colour_scales.h"
#include "post/comfortmap/maps/settings_files.h"
#include "post/comfortmap/programs/frame_support.h"
#include "post/common/errors.h"
#include "post/common/frame.h"
#include "post/common/layout.h"

namespace comfortmap {

class Lumetra {
public:
    enum Menu { kExit = 1, kDelete, kSave, kNewDiagram, kWindow, kAbout };
    enum SaveItem { kAsBitmap = 1, kAsTable = 2 };

    explicit Lumetra(post::Frame& frame);
    ~Lumetra();

    // Builds the menus, reads the case of ARGS[0] (or of the comfort file the
    // user chooses) and asks for the first diagram. A fatal error ends the
    // program (post::ProgramExit).
    void start(const std::vector<std::string>& args);

    void newDiagram();
    void deleteDiagram();
    void saveLuxTable();

    int diagramCount() const { return count_; }
    bool slotInUse(int slot) const { return slots_[static_cast<std::size_t>(slot - 1)].used; }
    const LumetraSettings& settings() const { return s_; }
    LumetraSettings& settings() { return s_; }
    const post::ScreenLayout& layout() const { return layout_; }
    const ComfortRoom& room() const { return room_; }
    const fs::path& caseDir() const { return caseDir_; }
    const LuxLimits& limitsInUse() const { return luxLimits_; }
    int computations() const { return computations_; }

private:
    struct Slot {
        bool used = false;
        LumetraSettings s;
        Palette palette{};
    };
    struct Computed {
        int day = -1, hour = -1, level = -1, step = -1;
        bool operator==(const Computed&) const = default;
    };

    void buildMenus();
    void startUp(const std::vector<std::string>& args);
    void writeSettingsFile();
    int runParameterDialog();
    void fillParameterDialog(post::Dialog& d);
    void parameterChanged(post::Dialog& d, int control);
    void ownScaleDialog();
    bool equalsSlot(const Slot& slot) const;
    void createDiagram();
    void menusAfterChange();
    DaylightParams daylightParams(const LumetraSettings& s) const;
    std::string dateLabel(int day) const;

    post::Frame& frame_;
    post::TextLines startLog_;
    post::ErrorReport errors_;
    fs::path caseDir_;
    ComfortRoom room_;
    std::unique_ptr<HourFile> hours_;
    post::ScreenLayout layout_;
    SettingsLimits limits_;
    int levelPage_ = 1;
    int dayPage_ = 1;
    LumetraSettings s_;
    Palette palette_{};
    DaylightField field_;
    ComfortHour hour_;
    int gridStep_ = -1;
    Computed last_;
    int computations_ = 0;
    LuxLimits luxLimits_{};
    // The parameters of the diagram whose field is in memory, for the table.
    LumetraSettings tableSettings_;
    std::array<Slot, comfortmap::kMaxDiagrams> slots_{};
    int count_ = 0;
    int pending_ = 0;
    post::WindowConfig diagramConfig_;
};

}  // namespace comfortmap
