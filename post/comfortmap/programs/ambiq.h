// Ambiq, the comfort maps of a room: started with the case directory and
// "/Comfort" (the base name of Comfort.GGG, Comfort.DDD and its settings
// files Comfort.col and Comfort.inp), it shows up to nine diagrams of the
// operative temperature in a direction, the global operative temperature,
// PMV or PPD over a plane of the comfort room, each asked for in the
// parameter dialog and drawn in its own window.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "post/comfortmap/core/thermal_comfort.h"
#include "post/comfortmap/maps/colour_scales.h"
#include "post/comfortmap/maps/settings_files.h"
#include "post/comfortmap/programs/map_frame.h"
#include "post/common/frame.h"

namespace comfortmap {

class Ambiq : public MapFrame<AmbiqSettings> {
  public:
    // The menus, in order.
    enum Menu { kExit = 1, kDelete, kSave, kNewDiagram, kColourScales, kWindow, kAbout };

    explicit Ambiq(post::Frame& frame);
    ~Ambiq() override;

    // The menu routines of the colour scales.
    void ownColourDialog();
    void ownGreyDialog();

    // What the program holds, for its tests.
    const ColourScaleFile& colourScales() const { return col_; }
    const Palette& palette() const { return palette_; }
    ValueScale scaleInUse(int quantity) const;
    // The default scales of the field in memory (zero before the first).
    const std::array<ValueScale, 3>& defaultScales() const { return defaults_; }

  private:
    struct Slot {
        AmbiqSettings s;
        int scaleSelection = 1;
        ValueScale scale;
    };

    void addSaveMenu() override;
    void addOwnMenus() override;
    std::pair<fs::path, fs::path> inputFiles(const std::vector<std::string>& args) override;
    void readSettings() override;
    void allocateField(int step) override { field_.allocate(mapGeometry(layout_), step); }
    post::DialogSpec parameterSpec() const override;
    std::vector<SettingBar> ownBars() override;
    void bindOwnControls(post::Dialog& d, const post::Dialog::Callback& changed) override;
    void ownControlChanged(post::Dialog& d, int control) override;
    int& scaleSelection() override { return col_.scaleSelection; }
    void scaleSelectionChanged(post::Dialog& d) override;
    bool equalsSlot(int slot) const override;
    std::vector<int> fieldParameters() const override;
    void computeField(const std::function<void(int)>& fillTo) override;
    void fieldComputed() override;
    std::string diagramTitle() const override;
    void drawLegendAndScale(post::Canvas& canvas) override;
    void drawMap(post::Canvas& canvas) override;
    void storeSlot(int slot) override;
    void diagramMade() override;
    std::string deleteQuestion() const override;

    void writeColourFile();
    void writeSettingsFile();
    void ownScalesDialog();
    void applyColourScale();
    PersonParams person() const;
    fs::path file(const char* extension) const;

    std::string base_;
    ColourScaleFile col_;
    Palette palette_{};
    std::array<ValueScale, 3> defaults_{};
    ComfortField field_;
    std::array<Slot, kMaxDiagrams> slots_{};
};

}  // namespace comfortmap
