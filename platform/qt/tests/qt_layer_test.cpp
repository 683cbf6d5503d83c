// The shared Qt layer: where a centred window is placed.
#include <gtest/gtest.h>

#include "platform/qt/qt_center.h"

using namespace zomar::shell;

TEST(CentredPosition, SlightlyBelowTheCentre) {
    const Position p = centredPosition(1000, 800, 400, 300, 17);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 267);
}
