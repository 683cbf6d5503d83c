// A map program's frame built in process whose user asks for noon in the
// parameter dialog of the first diagram and takes it: the example's maps
// are drawn so in the C locale and on a German desktop.
#pragma once

#include "post/common/tests/post_test_support.h"

namespace comfortmaptest {

struct NoonRun : posttest::FrameRun {
    NoonRun() : FrameRun("Map") {
        dialogs.scripts.push_back([](post::Dialog& d) {
            d.userSetValue(1022, 12);  // noon
            d.userClick(post::kDialogOk);
        });
    }
};

}  // namespace comfortmaptest
