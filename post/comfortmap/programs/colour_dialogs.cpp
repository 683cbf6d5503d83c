/*
 * Runs the two dialogs in which a user edits the ten own colours or greys, with a small window
 * showing the result. Edits go straight into the caller's table and palette through references,
 * and a copy taken at the start serves both the reset button and any exit other than OK. The
 * handlers capture local variables by reference, which holds because runDialog returns before
 * those go out of scope. The palette and the selected level are not restored, so the caller has to
 * rebuild its palette afterwards.
 */
#include "post/comfortmap/programs/colour_dialogs.h"

#include <algorithm>
#include <string>

#include "post/comfortmap/programs/dialog_specs.h"
#include "post/comfortmap/programs/map_drawing.h"
#include "post/common/text_routines.h"

namespace comfortmap {

namespace {

// The preview window: a small child window with the level boxes.
class Preview {
  public:
    // The window always opens on the same unit, so there can be one preview at a time. Its size is
    // counted in character cells, one row fewer for Lumetra.
    Preview(post::Frame& frame, bool lumetra) : frame_(frame), lumetra_(lumetra) {
        const int rows = lumetra ? 16 : 17;
        post::WindowConfig config;
        config.textCols = 14;
        config.textRows = rows;
        config.pixelsX = 14 * post::kCellW;
        config.pixelsY = rows * post::kCellH;
        config.title = lumetra ? " " : "Test";
        post::ChildWindow& w = frame.openChild(kPreviewUnit, config);
        w.place((lumetra ? 11 : 29) * post::kCellW, 7 * post::kCellH, config.pixelsX,
                config.pixelsY);
        post::Canvas& c = w.canvas();
        c.setBkColorRGB(post::kWhite);
        c.setTextColorRGB(post::kBlack);
        c.clear();
        if (lumetra) frame.focusChild(kPreviewUnit);
    }
    // Closing in the destructor covers each way out of the dialog functions.
    ~Preview() { frame_.closeChild(kPreviewUnit); }
    void draw(const Palette& palette, int first, int last) {
        // Without an open child window on the unit there is nothing to draw on, and the call does
        // nothing.
        if (post::ChildWindow* w = frame_.child(kPreviewUnit)) {
            drawScalePreview(w->canvas(), palette, first, last, lumetra_);
            w->refresh();
        }
    }

  private:
    post::Frame& frame_;
    bool lumetra_;
};

std::string valueShown(int v, bool lumetra) {
    return lumetra ? std::to_string(v) : post::intField(v, 3);
}

}  // namespace

// The palette is switched to the own colours whichever scale is selected, so that the preview
// shows what is being edited.
int runOwnColourDialog(post::Frame& frame, OwnColours& own, int& selectedLevel, Palette& palette,
                       bool lumetra) {
    post::Dialog d(ownColourSpec(lumetra));
    const OwnColours copy = own;
    palette = paletteOf(own);
    Preview preview(frame, lumetra);
    preview.draw(palette, 1, kLevels);
    // Entry k of both arrays belongs to component k of a colour, in the order in which colourOf
    // takes them.
    const int spins[] = {1058, 1062, 1063}, texts[] = {1059, 1060, 1061};

    auto showLevel = [&] {
        const auto& c = own[static_cast<std::size_t>(selectedLevel - 1)];
        for (int k = 0; k < 3; ++k) {
            d.setText(texts[k], valueShown(c[static_cast<std::size_t>(k)], lumetra));
            d.setValue(spins[k], c[static_cast<std::size_t>(k)]);
        }
    };
    // Needed when the whole table has been replaced: the controls, the palette and all boxes are
    // then out of date.
    auto showAll = [&] {
        showLevel();
        palette = paletteOf(own);
        preview.draw(palette, 1, kLevels);
    };
    for (int k = 0; k < 3; ++k) {
        d.setSpin(spins[k], 0, 255, 0);
        // k is captured by value because the loop variable is gone when the handler runs. Moving
        // the first spin at level 4 sets own[3][0], rebuilds palette entry 3 and redraws box 4
        // alone.
        d.onChange(spins[k], [&, k](post::Dialog& dialog, int id) {
            auto& c = own[static_cast<std::size_t>(selectedLevel - 1)];
            c[static_cast<std::size_t>(k)] = dialog.value(id);
            dialog.setText(texts[k], valueShown(dialog.value(id), lumetra));
            palette[static_cast<std::size_t>(selectedLevel - 1)] = colourOf(c[0], c[1], c[2]);
            preview.draw(palette, selectedLevel, selectedLevel);
        });
    }
    // Goes back to the colours the dialog was opened with, while 1079 loads the built-in ones.
    // Both leave the dialog open, so the choice can still be cancelled.
    d.onChange(1069, [&](post::Dialog&, int) {
        own = copy;
        showAll();
    });
    d.onChange(1079, [&](post::Dialog&, int) {
        own = defaultColours();
        showAll();
    });
    for (int level = 1; level <= kLevels; ++level) {
        d.onChange(colourLevelControl(level), [&, level](post::Dialog&, int) {
            selectedLevel = level;
            showLevel();
        });
    }
    // Has to come before showLevel, which indexes the table with the level less 1; a level of 0
    // would wrap to a huge index.
    selectedLevel = std::clamp(selectedLevel, 1, kLevels);
    d.setChecked(colourLevelControl(selectedLevel), true);
    showLevel();
    const int result = frame.runDialog(d);
    if (result != post::kDialogOk) own = copy;
    return result;
}

// Works like the colour dialog, but with one number per level.
int runOwnGreyDialog(post::Frame& frame, OwnGreys& greys, int& selectedLevel, Palette& palette,
                     bool lumetra) {
    post::Dialog d(ownGreySpec(lumetra));
    const OwnGreys copy = greys;
    palette = paletteOf(greys);
    Preview preview(frame, lumetra);
    preview.draw(palette, 1, kLevels);

    auto showLevel = [&] {
        const int g = greys[static_cast<std::size_t>(selectedLevel - 1)];
        d.setText(1097, valueShown(g, lumetra));
        d.setValue(1098, g);
    };
    auto showAll = [&] {
        showLevel();
        palette = paletteOf(greys);
        preview.draw(palette, 1, kLevels);
    };
    d.setSpin(1098, 0, 255, 0);
    // The single value serves as all three components, which makes the colour a grey: 40 becomes
    // colourOf(40, 40, 40).
    d.onChange(1098, [&](post::Dialog& dialog, int id) {
        const int g = dialog.value(id);
        greys[static_cast<std::size_t>(selectedLevel - 1)] = g;
        dialog.setText(1097, valueShown(g, lumetra));
        palette[static_cast<std::size_t>(selectedLevel - 1)] = colourOf(g, g, g);
        preview.draw(palette, selectedLevel, selectedLevel);
    });
    d.onChange(1099, [&](post::Dialog&, int) {
        greys = copy;
        showAll();
    });
    d.onChange(1100, [&](post::Dialog&, int) {
        greys = defaultGreys();
        showAll();
    });
    for (int level = 1; level <= kLevels; ++level) {
        d.onChange(greyLevelControl(level), [&, level](post::Dialog&, int) {
            selectedLevel = level;
            showLevel();
        });
    }
    // The same bound as for colours, needed before the first showLevel reads the greys.
    selectedLevel = std::clamp(selectedLevel, 1, kLevels);
    d.setChecked(greyLevelControl(selectedLevel), true);
    showLevel();
    const int result = frame.runDialog(d);
    // Any result but OK puts the greys back, while the level last picked stays selected for the
    // next time.
    if (result != post::kDialogOk) greys = copy;
    return result;
}

}  // namespace comfortmap
