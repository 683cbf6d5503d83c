// The own colour-scale dialogs of both mapping programs: dialog 112 sets the
// ten colours of the own colour set, dialog 113 the ten greys of the own
// black-and-white set. While one runs, a preview window on unit 20 shows the
// ten level boxes in the values being edited.
#pragma once

#include "post/comfortmap/maps/colour_scales.h"
#include "post/common/frame.h"

namespace comfortmap {

inline constexpr int kPreviewUnit = 20;

// Runs dialog 112 on OWN. It opens on SELECTEDLEVEL and leaves it at the
// level chosen last; PALETTE holds the own colours while it runs. "Cancel"
// or closing puts the colours of the opening back. Returns the dialog's
// result (1 OK, 2 Cancel).
int runOwnColourDialog(post::Frame& frame, OwnColours& own, int& selectedLevel, Palette& palette,
                       bool lumetra);
// Dialog 113 on the own greys, the same way.
int runOwnGreyDialog(post::Frame& frame, OwnGreys& greys, int& selectedLevel, Palette& palette,
                     bool lumetra);

}  // namespace comfortmap
