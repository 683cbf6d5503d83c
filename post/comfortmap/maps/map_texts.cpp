/*
 * Composes the titles, legend lines and control texts of the two mapping programs from plain
 * numbers. Fixed texts come from lists that pick indexes from 1, while longer lines are appended
 * piece by piece to a blank buffer and lose their trailing blanks at the end. Quantities held as
 * whole tenths or hundredths are divided just before they are formatted, so callers pass them
 * unscaled. The functions share no changing state and can be called in any order.
 */
#include "post/comfortmap/maps/map_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/text.h"
#include "post/common/text_routines.h"

namespace comfortmap {

using post::APPEND_INT;
using post::APPEND_REAL;
using post::APPEND_TEXT;

namespace {

constexpr int kBuffer = 80;

// Entry INDEX counted from 1, so 3 gives list[2]. Any other index gives an empty text, which is
// static so that the returned reference stays valid. COUNT must equal the length of the list,
// since the pointer no longer carries it.
const std::string& pick(const std::string* list, int count, int index) {
    static const std::string none;
    return index >= 1 && index <= count ? list[index - 1] : none;
}

}  // namespace

const std::string& ambiqTitle(int kind) {
    static const std::string titles[] = {"Operative Temperature in Left Direction",
                                         "Operative Temperature in Right Direction",
                                         "Operative Temperature in Back Direction",
                                         "Operative Temperature in Front Direction",
                                         "Operative Temperature in Downward Direction",
                                         "Operative Temperature in Upward Direction",
                                         "Global Operative Temperature",
                                         "Predicted Mean Vote (PMV)",
                                         "Predicted Percentage of Dissatisfied (PPD)"};
    return pick(titles, 9, kind);
}

const std::string& lumetraTitle(int kind) {
    static const std::string titles[] = {"Illuminance at Left Side",   "Illuminance at Right Side",
                                         "Illuminance at Back Side",   "Illuminance at Front Side",
                                         "Illuminance at Bottom Side", "Illuminance at Top Side"};
    return pick(titles, 6, kind);
}

// Ordered by axis, positive directions first, and so indexed by the value index itself;
// lumetraTitle goes by side and needs the diagram kind instead.
const std::string& luxTableSide(int valueIndex) {
    static const std::string sides[] = {"Pos. x-direction", "Pos. y-direction", "Pos. z-direction",
                                        "Neg. x-direction", "Neg. y-direction", "Neg. z-direction"};
    return pick(sides, 6, valueIndex);
}

// The number in each append is the count of blanks before the piece. Hour 9, 22 degrees, level 12
// and step 3 give "9.00   Room Air: 22.00" after the date, then the level as 1.20 m and "3
// pixels".
std::string ambiqLegendLine3(const AmbiqLegend& l) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_TEXT(b, 0, l.dateLabel);
    APPEND_TEXT(b, 0, ",");
    APPEND_REAL(b, 1, l.hour, 2);
    APPEND_TEXT(b, 3, "Room Air:");
    APPEND_REAL(b, 1, l.airTemp, 2);
    // The degree sign is a literal of its own because a hex escape takes in every hex digit that
    // follows, and the C of the unit is one.
    APPEND_TEXT(b, 0,
                "\xB0"
                "C   Level:");
    APPEND_REAL(b, 1, l.level / 10.0, 2);
    APPEND_TEXT(b, 1, "m   Calc.Step:");
    APPEND_INT(b, 1, l.step);
    APPEND_TEXT(b, 1, "pixel");
    if (l.step > 1) APPEND_TEXT(b, 0, "s");
    return platform::trimTrailingBlanks(b);
}

// Clothing, metabolic rate, work and air speed are in tenths, the percentages in whole numbers:
// clo 10 reads "1.0 clo". With the default settings the line takes 75 of the buffer's 80
// characters, which leaves little room for longer labels.
std::string ambiqLegendLine4(const AmbiqLegend& l) {
    const PersonParams& p = l.person;
    std::string b = post::textBuffer(kBuffer);
    APPEND_REAL(b, 0, p.clo / 10.0, 1);
    APPEND_TEXT(b, 1, "clo  Abs:");
    APPEND_INT(b, 1, p.absP);
    APPEND_TEXT(b, 0, "%  Emm:");
    APPEND_INT(b, 1, p.emmP);
    APPEND_TEXT(b, 0, "%  MR:");
    APPEND_REAL(b, 1, p.met / 10.0, 1);
    APPEND_TEXT(b, 1, "met  WR:");
    APPEND_REAL(b, 1, p.work / 10.0, 1);
    APPEND_TEXT(b, 1, "met  WS:");
    APPEND_REAL(b, 1, p.airVel / 10.0, 1);
    APPEND_TEXT(b, 1, "m/s  RH:");
    APPEND_INT(b, 1, p.rh);
    APPEND_TEXT(b, 0, "%");
    return platform::trimTrailingBlanks(b);
}

std::string lumetraLegendLine2(const LumetraLegend& l) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_TEXT(b, 0, lumetraTitle(l.kind));
    APPEND_TEXT(b, 0, ",");
    APPEND_TEXT(b, 1, l.dateLabel);
    APPEND_INT(b, 1, l.hour);
    APPEND_TEXT(b, 0, ":00,");
    APPEND_TEXT(b, 2, "Dir.rad.");
    // Cut, not rounded: 349.9 shows as 349. The clamp comes first because converting a double
    // beyond the integer's range is undefined.
    APPEND_INT(b, 1, static_cast<long long>(std::trunc(std::clamp(l.directRad, -1e15, 1e15))));
    APPEND_TEXT(b, 1, "W/m2");
    return platform::trimTrailingBlanks(b);
}

std::string lumetraLegendLine3(const LumetraLegend& l) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_TEXT(b, 0, "Clear Level:");
    APPEND_INT(b, 1, l.clearLevel);
    APPEND_TEXT(b, 1, "W/m2, Used factors:");
    APPEND_INT(b, 1, l.directEfficacy);
    APPEND_TEXT(b, 1, "&");
    // The diffuse efficacy is a real number here, unlike the direct one, and is rounded for
    // display: 120.6 shows as 121.
    APPEND_INT(b, 1, std::llround(l.kd));
    APPEND_TEXT(b, 2, "lux/W,m2, Tv/Ts:");
    APPEND_REAL(b, 1, l.tvf, 2);
    return platform::trimTrailingBlanks(b);
}

std::string lumetraLegendLine4(const LumetraLegend& l) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_REAL(b, 0, l.level / 10.0, 2);
    APPEND_TEXT(b, 1, "m above floor, Calc.steps");
    APPEND_INT(b, 1, l.step);
    APPEND_TEXT(b, 1, l.step > 1 ? "pixels(" : "pixel(");
    // The step in metres: 3 pixels of 0.02 m read "3 pixels(0.06 m)".
    APPEND_REAL(b, 0, l.step * l.pixelSize, 2);
    APPEND_TEXT(b, 1, "m)");
    if (l.grid) {
        APPEND_TEXT(b, 0, ", Grid width:");
        APPEND_REAL(b, 1, l.gridDistance / 10.0, 1);
        APPEND_TEXT(b, 1, "m");
    }
    return platform::trimTrailingBlanks(b);
}

std::string dayText(const std::string& dateLabel) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_TEXT(b, 0, "Date:");
    APPEND_TEXT(b, 2, dateLabel);
    return platform::trimTrailingBlanks(b);
}

std::string hourText(int hour, bool lumetra) {
    if (lumetra) return "Hour: " + std::to_string(hour);
    // The field grows with the number, so that two blanks stand before it in both cases: "Hour:
    // 9" and "Hour:  12". Lumetra's text has one.
    return "Hour:" + post::intField(hour, hour <= 9 ? 3 : 4);
}

// Ambiq's text has one more blank before the number and before the bracket. The leading one
// survives, as only trailing blanks are trimmed. In Lumetra 3 pixels of 0.02 m read "3 pixels (
// 0.060 m )".
std::string stepText(int step, double pixelSize, bool lumetra) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_INT(b, lumetra ? 0 : 1, step);
    APPEND_TEXT(b, 1, step > 1 ? "pixels" : "pixel");
    APPEND_TEXT(b, lumetra ? 1 : 2, "(");
    APPEND_REAL(b, 1, step * pixelSize, 3);
    APPEND_TEXT(b, 1, "m )");
    return platform::trimTrailingBlanks(b);
}

std::string tenthsText(const std::string& head, int value, const std::string& unit) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_TEXT(b, 0, head);
    APPEND_REAL(b, 2, value / 10.0, 1);
    APPEND_TEXT(b, 1, unit);
    return platform::trimTrailingBlanks(b);
}

std::string percentText(const std::string& head, int value) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_TEXT(b, 0, head);
    APPEND_INT(b, 2, value);
    APPEND_TEXT(b, 1, "%");
    return platform::trimTrailingBlanks(b);
}

// One blank stands before the number, where tenthsText would put two.
std::string distanceText(int gridDistance) {
    std::string b = post::textBuffer(kBuffer);
    APPEND_TEXT(b, 0, "at Distance:");
    APPEND_REAL(b, 1, gridDistance / 10.0, 1);
    APPEND_TEXT(b, 1, "m");
    return platform::trimTrailingBlanks(b);
}

std::string valueText(int value, const std::string& unit) {
    return std::to_string(value) + " " + unit;
}

std::string ratioText(int hundredths) {
    return post::realText(hundredths / 100.0, 2);
}

// The doubled ampersand is how a Windows control shows a single one; alone it would mark the next
// character as a shortcut. Both lists must keep four entries, as one count serves both.
std::string colourScaleText(int selection, bool lumetra) {
    static const std::string ambiq[] = {"Use Default Color", "Use Default B && W", "Use Own Color",
                                        "Use Own B && W"};
    static const std::string lumetraTexts[] = {"Default Color", "Default B && W", "Own Color",
                                               "Own B && W"};
    return pick(lumetra ? lumetraTexts : ambiq, 4, selection);
}

std::string valueScaleText(int valueScale) {
    static const std::string texts[] = {"Default Lin", "Default Non Lin", "Own Scale"};
    return pick(texts, 3, valueScale);
}

std::string hundredthsText(int value) {
    return post::realText(value / 100.0, 2);
}

std::string luxText(int lux) {
    // Negative values leave here too, so the remainder below is never negative.
    if (lux < 1000) return std::to_string(lux) + " lux";
    char units[8];
    // Three digits with leading zeros, or 1005 would read "1 5" instead of "1 005". The thousands
    // are padded to three places but not grouped further.
    std::snprintf(units, sizeof units, "%03d", lux % 1000);
    return post::intField(lux / 1000, 3) + " " + units + " lux";
}

std::string factorText(int tenths) {
    return post::realField(tenths / 10.0, 3, 1) + " lux";
}

}  // namespace comfortmap
