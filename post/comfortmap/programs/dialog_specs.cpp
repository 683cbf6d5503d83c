/*
 * Lays out the dialogs of both mapping programs as lists of controls and translates between
 * settings and the controls that show them. The spec functions fill a DialogSpec through small
 * helpers that append rows, labels and button pairs; the texts beside bars and spins stay empty
 * here and are set while a dialog runs. Control numbers are the link between the two, so a number
 * changed here has to change wherever it is handled. The functions at the end turn levels and
 * value indices into control numbers, and bindSettingBar ties a bar to an integer setting.
 */
#include "post/comfortmap/programs/dialog_specs.h"

#include <initializer_list>
#include <string>

namespace comfortmap {

using post::Ctl;
using post::DialogSpec;

namespace {

// A scroll bar with its value text to the right of it.
void scrollRow(DialogSpec& s, int bar, int text, int x, int y, int barW, int textW) {
    s.controls.push_back({bar, Ctl::HScroll, x, y, barW, 9, ""});
    // The text starts 5 units after the bar: a bar of 105 at x 115 ends at 220 and its text begins
    // at 225.
    s.controls.push_back({text, Ctl::Text, x + barW + 5, y, textW, 9, ""});
}

// Takes number 0, as the group frames do, because its text is fixed; a text that has to change
// needs a number of its own.
void label(DialogSpec& s, int x, int y, int w, const std::string& text) {
    s.controls.push_back({0, Ctl::Text, x, y, w, 9, text});
}

// Centres the pair: in a dialog 360 wide the buttons span 120 to 170 and 190 to 240. The numbers
// decide the result, not the captions, so "Exit" is a cancel button.
void okCancel(DialogSpec& s, int y, const std::string& ok, const std::string& cancel) {
    s.controls.push_back({post::kDialogOk, Ctl::DefaultButton, s.width / 2 - 60, y, 50, 14, ok});
    s.controls.push_back({post::kDialogCancel, Ctl::Button, s.width / 2 + 10, y, 50, 14, cancel});
}

// Day, hour, step and level of the plane.
void calculationGroup(DialogSpec& s) {
    s.controls.push_back({0, Ctl::Group, 110, 5, 245, 70, "Calculation Parameters"});
    // Rows lie 13 units apart, but the numbers do not run with them: the third row is bar 1021
    // with text 1056.
    scrollRow(s, 1020, 1025, 115, 18, 105, 125);
    scrollRow(s, 1022, 1026, 115, 31, 105, 125);
    scrollRow(s, 1021, 1056, 115, 44, 105, 125);
    scrollRow(s, 1024, 1028, 115, 57, 105, 125);
}

// The quantity or side of the map (radio buttons 1000 on), then the day,
// hour, step and level of the plane, then the lines over the map.
void choiceGroup(DialogSpec& s, const char* title, std::initializer_list<const char*> choices) {
    s.controls.push_back({0, Ctl::Group, 5, 5, 100, 128, title});
    int k = 0;
    for (const char* c : choices) {
        // The numbers run on from 1000 in the order of the list, and valueIndexControl relies on
        // that order: in both programs the first six must stay left, right, back, front, down, up.
        // Nine choices end at 17 + 12 * 8 + 10 = 123, inside the frame that ends at 133.
        s.controls.push_back({1000 + k, Ctl::Radio, 10, 17 + 12 * k, 90, 10, c, 1});
        ++k;
    }
    calculationGroup(s);
    s.controls.push_back({0, Ctl::Group, 110, 80, 245, 53, "Lay out"});
    s.controls.push_back({1029, Ctl::Check, 115, 91, 100, 10, "Show C&ontour Lines"});
    s.controls.push_back({1030, Ctl::Check, 115, 104, 100, 10, "Show &Grid Lines"});
    scrollRow(s, 1067, 1038, 115, 118, 50, 70);
}

}  // namespace

DialogSpec ambiqParameterSpec() {
    DialogSpec s;
    s.id = 101;
    s.title = "Parameters for New Comfort Diagram.  ( Maximum 9 diagrams can be shown. )";
    s.width = 360;
    s.height = 248;
    choiceGroup(
        s, "Comfort &Index",
        {"Op.Temp. Left Dir.", "Op.Temp. Right Dir.", "Op.Temp. Back Dir.", "Op.Temp. Front Dir.",
         "Op.Temp. Downward", "Op.Temp. Upward", "Global Op. Temp", "PMV", "PPD"});
    // This column starts at 245, clear of the check boxes that end at 215, and still lies in the
    // "Lay out" frame of choiceGroup.
    s.controls.push_back({1036, Ctl::Check, 245, 91, 105, 10, "Use o&wn Scales"});
    s.controls.push_back({1037, Ctl::Button, 245, 102, 70, 13, "Set Own Sc&ales"});
    s.controls.push_back({1084, Ctl::Spin, 245, 117, 20, 12, ""});
    s.controls.push_back({1085, Ctl::Text, 268, 119, 85, 9, ""});
    s.controls.push_back({0, Ctl::Group, 5, 138, 350, 70, "PMV and PPD Parameters"});
    scrollRow(s, 1048, 1051, 10, 151, 75, 90);
    scrollRow(s, 1049, 1050, 10, 164, 75, 90);
    scrollRow(s, 1052, 1055, 10, 177, 75, 90);
    scrollRow(s, 1053, 1054, 10, 190, 75, 90);
    scrollRow(s, 1057, 1060, 185, 151, 75, 90);
    scrollRow(s, 1058, 1059, 185, 164, 75, 90);
    scrollRow(s, 1065, 1066, 185, 177, 75, 90);
    okCancel(s, 222, "&Show", "E&xit");
    return s;
}

DialogSpec lumetraParameterSpec() {
    DialogSpec s;
    s.id = 101;
    s.title =
        "Parameters for the New Diagram.  (A maximum of 9 diagrams can be shown at the same time)";
    s.width = 360;
    s.height = 246;
    choiceGroup(s, "Side Se&lection", {"Left", "Right", "Back", "Front", "Down", "Up"});
    // The lay-out group holds the two spin rows whole: it reaches 8 units
    // lower than Ambiq's, and what follows it moves down with it.
    for (post::ControlSpec& c : s.controls)
        if (c.kind == Ctl::Group && c.text == "Lay out") c.h += 8;
    // The second spin row ends at 124 + 12 = 136, past the frame's usual end of 133; with the 8
    // units added it ends at 141, and the next frame starts at 146.
    label(s, 245, 90, 45, "Colors:");
    s.controls.push_back({1084, Ctl::Spin, 245, 100, 20, 12, ""});
    s.controls.push_back({1085, Ctl::Text, 268, 102, 50, 9, ""});
    s.controls.push_back({1039, Ctl::Button, 318, 100, 35, 12, "Se&t Own"});
    label(s, 245, 114, 45, "Values:");
    s.controls.push_back({1086, Ctl::Spin, 245, 124, 20, 12, ""});
    s.controls.push_back({1087, Ctl::Text, 268, 126, 50, 9, ""});
    s.controls.push_back({1037, Ctl::Button, 318, 124, 35, 12, "Set O&wn"});
    s.controls.push_back({0, Ctl::Group, 5, 146, 350, 70, "Illuminance Parameters"});
    label(s, 10, 159, 75, "Clear sky from:");
    scrollRow(s, 1057, 1060, 85, 159, 60, 80);
    label(s, 10, 172, 75, "Direct efficacy:");
    scrollRow(s, 1052, 1055, 85, 172, 60, 80);
    label(s, 10, 185, 75, "Diffuse, clear sky:");
    scrollRow(s, 1053, 1054, 85, 185, 60, 80);
    label(s, 10, 198, 75, "Diffuse, cloudy sky:");
    scrollRow(s, 1058, 1059, 85, 198, 60, 80);
    label(s, 240, 159, 50, "Tvis/Tsol:");
    scrollRow(s, 1063, 1064, 240, 172, 60, 40);
    okCancel(s, 224, "&Show", "E&xit");
    return s;
}

DialogSpec ambiqOwnScalesSpec() {
    DialogSpec s;
    s.id = 105;
    s.title = "Own Scales";
    s.width = 240;
    s.height = 128;
    const char* groups[] = {"Op.Temp.", "PMV", "PPD"};
    // Numbers count within one dialog: 1048 is a text here but a scroll bar in dialog 101. The
    // arrays run parallel to the group names, so entry q of each belongs to the same quantity.
    const int minBars[] = {1043, 1044, 1047}, minTexts[] = {1045, 1046, 1048};
    const int stepBars[] = {1049, 1050, 1051}, stepTexts[] = {1052, 1053, 1054};
    s.controls.push_back({0, Ctl::Group, 5, 5, 230, 48, "Min. Values"});
    s.controls.push_back({0, Ctl::Group, 5, 57, 230, 48, "Step Values"});
    for (int q = 0; q < 3; ++q) {
        // The last column runs from 162 to 230, inside the frames that end at 235.
        const int x = 12 + 75 * q;
        label(s, x, 16, 65, groups[q]);
        s.controls.push_back({minBars[q], Ctl::HScroll, x, 27, 68, 9, ""});
        s.controls.push_back({minTexts[q], Ctl::Text, x, 39, 68, 9, ""});
        label(s, x, 68, 65, groups[q]);
        s.controls.push_back({stepBars[q], Ctl::HScroll, x, 79, 68, 9, ""});
        s.controls.push_back({stepTexts[q], Ctl::Text, x, 91, 68, 9, ""});
    }
    okCancel(s, 110, "&OK", "&Cancel");
    return s;
}

// Two bars side by side make up one value, the left one its thousands and the right one the rest
// below 1000, with the text under them for the whole; the factor needs a single bar.
// Lumetra::ownScaleDialog sets and reads them through the inverted functions, as they are
// vertical.
DialogSpec lumetraOwnScaleSpec() {
    DialogSpec s;
    s.id = 105;
    s.title = "Own Scale";
    s.width = 220;
    s.height = 150;
    s.controls.push_back({0, Ctl::Group, 5, 5, 82, 118, "Min. Value"});
    s.controls.push_back({1110, Ctl::VScroll, 20, 17, 10, 80, ""});
    s.controls.push_back({1111, Ctl::VScroll, 55, 17, 10, 80, ""});
    s.controls.push_back({1045, Ctl::Text, 10, 104, 72, 9, ""});
    s.controls.push_back({0, Ctl::Group, 91, 5, 82, 118, "First Step"});
    s.controls.push_back({1112, Ctl::VScroll, 106, 17, 10, 80, ""});
    s.controls.push_back({1113, Ctl::VScroll, 141, 17, 10, 80, ""});
    s.controls.push_back({1052, Ctl::Text, 96, 104, 72, 9, ""});
    s.controls.push_back({0, Ctl::Group, 177, 5, 38, 118, "Step factor"});
    s.controls.push_back({1114, Ctl::VScroll, 191, 17, 10, 80, ""});
    s.controls.push_back({1053, Ctl::Text, 180, 104, 33, 9, ""});
    okCancel(s, 130, "&OK", "&Cancel");
    return s;
}

namespace {

// The ten level buttons, level 10 at the top.
void levelButtons(DialogSpec& s, bool lumetra, int (*control)(int)) {
    s.controls.push_back({0, Ctl::Group, 5, 5, 60, 134, "&Level"});
    // Level 10 lands at y 16 and level 1 at 16 + 12 * 9 = 124. CONTROL supplies the button number,
    // because the two dialogs number their levels differently.
    for (int level = 10; level >= 1; --level) {
        std::string text = std::to_string(level);
        if (level == 10) text = lumetra ? "Light" : "Hot";
        if (level == 1) text = lumetra ? "Dark" : "Cold";
        s.controls.push_back(
            {control(level), Ctl::Radio, 12, 16 + 12 * (10 - level), 48, 10, text, 1});
    }
}

}  // namespace

DialogSpec ownColourSpec(bool lumetra) {
    DialogSpec s;
    s.id = 112;
    s.title = "Own Color Scale";
    s.width = 205;
    s.height = 165;
    levelButtons(s, lumetra, colourLevelControl);
    s.controls.push_back({0, Ctl::Group, 70, 5, 130, 62, "Values for selected level"});
    const char* names[] = {"Red", "Green", "Blue"};
    // Spins and texts do not pair up by neighbouring numbers: red is 1058 with 1059, but green is
    // 1062 with 1060 and blue 1063 with 1061.
    const int spins[] = {1058, 1062, 1063}, texts[] = {1059, 1060, 1061};
    for (int k = 0; k < 3; ++k) {
        label(s, 76, 19 + 15 * k, 32, names[k]);
        s.controls.push_back({spins[k], Ctl::Spin, 110, 17 + 15 * k, 40, 12, ""});
        s.controls.push_back({texts[k], Ctl::Text, 156, 19 + 15 * k, 30, 9, ""});
    }
    s.controls.push_back({1069, Ctl::Button, 75, 78, 55, 14, "&Reset"});
    s.controls.push_back({1079, Ctl::Button, 140, 78, 55, 14, "Set &Default"});
    okCancel(s, 146, "&OK", "&Cancel");
    return s;
}

DialogSpec ownGreySpec(bool lumetra) {
    DialogSpec s;
    s.id = 113;
    s.title = "Own B & W Scale";
    s.width = 205;
    s.height = 165;
    levelButtons(s, lumetra, greyLevelControl);
    s.controls.push_back({0, Ctl::Group, 70, 5, 130, 32, "Value for selected level"});
    s.controls.push_back({1098, Ctl::Spin, 110, 17, 40, 12, ""});
    s.controls.push_back({1097, Ctl::Text, 156, 19, 30, 9, ""});
    s.controls.push_back({1099, Ctl::Button, 75, 48, 55, 14, "&Reset"});
    s.controls.push_back({1100, Ctl::Button, 140, 48, 55, 14, "Set &Default"});
    okCancel(s, 146, "&OK", "&Cancel");
    return s;
}

// Level 10 leaves the row because 1079 - 10 would give 1069, the "Reset" button of dialog 112.
// LEVEL must be 1 to 10; a 0 would give 1079, which is "Set Default".
int colourLevelControl(int level) {
    return level == 10 ? 1009 : 1079 - level;
}
// Needs no exception: the value text 1097, the spin 1098 and the buttons 1099 and 1100 lie above
// the ten levels.
int greyLevelControl(int level) {
    return 1097 - level;
}

// With 0 to 200 and a page of 10 the range is 210: value 200 stands at position 1 and value 0 at
// 201, which leaves exactly one page, 201 to 210, at the lower end. VALUE must lie between MIN and
// MAX, as nothing is clamped here.
void setInvertedScroll(post::Dialog& d, int id, int min, int max, int page, int value) {
    d.setScrollBar(id, max - min + page, page, max - value + 1);
}

// Undoes the position of setInvertedScroll, so MAX must be the one given there: with 200, position
// 189 gives 200 - 189 + 1 = 12. Positions count down from MAX, so MIN is not needed.
int invertedScrollValue(const post::Dialog& d, int id, int max) {
    return max - d.value(id) + 1;
}

void bindSettingBar(post::Dialog& d, const SettingBar& bar) {
    post::setScrollValue(d, bar.id, bar.min, bar.max, bar.page, *bar.setting);
    // BAR is captured by value, so the caller's SettingBar may be a temporary, but the integer it
    // points to must live as long as the dialog.
    auto follow = [bar](post::Dialog& dialog, int id) {
        *bar.setting = post::scrollValue(dialog, id, bar.min);
        dialog.setText(bar.text, bar.show(*bar.setting));
    };
    d.onChange(bar.id, follow);
    // The bar must have been set before this call, which reads its position back into the setting.
    follow(d, bar.id);
}

// In a rotated room the four walls change buttons while up, down and the quantities keep theirs:
// value index 1 is "Front" (1003) in a plain room and "Right" (1001) in a rotated one, 2 goes from
// right to back, 4 from back to left and 5 from left to front. An index outside 1 to 9 gives 0,
// which is no radio button.
int valueIndexControl(int valueIndex, bool rotated) {
    static const int plain[] = {1003, 1001, 1005, 1002, 1000, 1004, 1006, 1007, 1008};
    static const int turned[] = {1001, 1002, 1005, 1000, 1003, 1004, 1006, 1007, 1008};
    if (valueIndex < 1 || valueIndex > 9) return 0;
    return (rotated ? turned : plain)[valueIndex - 1];
}

// Searches valueIndexControl instead of keeping a reverse table, so the two cannot drift apart.
// Each table holds nine different numbers, so at most one index matches. ROTATED matters here too:
// 1003 means 1 in a plain room and 5 in a rotated one.
int valueIndexOfControl(int control, bool rotated) {
    for (int v = 1; v <= 9; ++v)
        if (valueIndexControl(v, rotated) == control) return v;
    return 0;
}

}  // namespace comfortmap
