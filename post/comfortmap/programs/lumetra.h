// Lumetra, the daylight maps of a room: started with the case directory
// (or, without one, on the folder of a comfort file the user chooses), it
// reads Comfort.GGG and Comfort.DDD there and shows up to nine diagrams of
// the illuminance on a small plane facing one of the six axis directions,
// each asked for in the parameter dialog and drawn in its own window; its
// settings are kept in daylight.inp of the case, and the field of the last
// diagram can be saved as a table of lux values.
#pragma once

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "post/comfortmap/core/daylight.h"
#include "post/comfortmap/maps/colour_scales.h"
#include "post/comfortmap/maps/settings_files.h"
#include "post/comfortmap/programs/map_frame.h"
#include "post/common/frame.h"

namespace comfortmap {

class Lumetra : public MapFrame<LumetraSettings> {
  public:
    enum Menu { kExit = 1, kDelete, kSave, kNewDiagram, kWindow, kAbout };
    enum SaveItem { kAsBitmap = 1, kAsTable = 2 };

    explicit Lumetra(post::Frame& frame);
    ~Lumetra() override;

    // The menu routine "As &Table".
    void saveLuxTable();

    const fs::path& caseDir() const { return caseDir_; }
    const LuxLimits& limitsInUse() const { return luxLimits_; }

  private:
    struct Slot {
        LumetraSettings s;
        Palette palette{};
    };

    void addSaveMenu() override;
    std::pair<fs::path, fs::path> inputFiles(const std::vector<std::string>& args) override;
    void readSettings() override;
    void allocateField(int step) override { field_.allocate(mapGeometry(layout_), step); }
    post::DialogSpec parameterSpec() const override;
    std::vector<SettingBar> ownBars() override;
    void bindOwnControls(post::Dialog& d, const post::Dialog::Callback& changed) override;
    void ownControlChanged(post::Dialog& d, int control) override;
    int& scaleSelection() override { return s_.scaleSelection; }
    void scaleSelectionChanged(post::Dialog& d) override;
    void shown() override;
    bool equalsSlot(int slot) const override;
    void equalFocused() override;
    std::vector<int> fieldParameters() const override {
        return {s_.dayIndex, s_.hour, s_.level, s_.step};
    }
    void computeField(const std::function<void(int)>& fillTo) override;
    std::string diagramTitle() const override;
    void drawLegendAndScale(post::Canvas& canvas) override;
    void drawMap(post::Canvas& canvas) override;
    void storeSlot(int slot) override;
    void diagramMade() override { tableSettings_ = s_; }
    std::string deleteQuestion() const override { return "Want to delete focused diagram ?"; }

    void writeSettingsFile();
    void ownScaleDialog();
    int side() const { return std::clamp(s_.valueIndex, 1, 6); }
    DaylightFactors factors(const LumetraSettings& s) const;

    fs::path caseDir_;
    Palette palette_{};
    DaylightField field_;
    LuxLimits luxLimits_{};
    // The parameters of the diagram whose field is in memory, for the table.
    LumetraSettings tableSettings_;
    std::array<Slot, kMaxDiagrams> slots_{};
};

}  // namespace comfortmap
