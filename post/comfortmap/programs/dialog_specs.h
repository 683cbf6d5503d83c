// The dialogs of the mapping programs as resources (controls by number,
// kind, place in dialog units and text) and the rule by which their
// vertical scroll bars show a value (the horizontal ones show theirs with
// post::setScrollValue).
#pragma once

#include <functional>
#include <string>

#include "post/common/dialog.h"

namespace comfortmap {

// Dialog 101: the parameters of a new diagram.
post::DialogSpec ambiqParameterSpec();
post::DialogSpec lumetraParameterSpec();
// Dialog 105: the own scale of values.
post::DialogSpec ambiqOwnScalesSpec();
post::DialogSpec lumetraOwnScaleSpec();
// Dialogs 112 and 113: the own colours and the own greys; level 1 is
// "Cold" and level 10 "Hot" (Lumetra: "Dark" and "Light").
post::DialogSpec ownColourSpec(bool lumetra);
post::DialogSpec ownGreySpec(bool lumetra);

// The level radio buttons of dialogs 112 and 113.
int colourLevelControl(int level);  // 1078 .. 1070 for levels 1 to 9, 1009 for 10
int greyLevelControl(int level);    // 1096 .. 1087 for levels 1 to 10

// post::setScrollValue and post::scrollValue for a vertical bar whose
// highest value is at the top: the value V at position MAX - V + 1.
void setInvertedScroll(post::Dialog& d, int id, int min, int max, int page, int value);
int invertedScrollValue(const post::Dialog& d, int id, int max);

// A scroll bar of a parameter dialog bound to a setting: bar ID shows
// *SETTING as a value of MIN to MAX with a page of PAGE, and the static TEXT
// beside it what SHOW makes of the value.
struct SettingBar {
    int id, min, max, page;
    int* setting;
    int text;
    std::function<std::string(int)> show;
};
// Sets BAR to its setting and lets the setting and its text follow the bar;
// the setting is brought into the bar's range and its text shown at once.
void bindSettingBar(post::Dialog& d, const SettingBar& bar);

// The radio button of VALUE_INDEX (1 to 9) in a room drawn ROTATED or not,
// and the value index a button chooses (0 for another control).
int valueIndexControl(int valueIndex, bool rotated);
int valueIndexOfControl(int control, bool rotated);

}  // namespace comfortmap
