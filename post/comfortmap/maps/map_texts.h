// The texts of the mapping programs: the diagram titles, the four legend
// lines of a map and the texts shown beside the controls of the parameter
// and own-scale dialogs. Texts are Latin-1 (the degree sign is 0xB0).
#pragma once

#include <string>

#include "post/comfortmap/core/thermal_comfort.h"

namespace comfortmap {

// The diagram titles by the entry of the diagram-kind list (1 to 9 in
// Ambiq, 1 to 6 in Lumetra) that KIND_OF_VALUE gives for a value index.
const std::string& ambiqTitle(int kind);
const std::string& lumetraTitle(int kind);
// The side texts of Lumetra's illuminance table by value index 1 to 6.
const std::string& luxTableSide(int valueIndex);

// What the third and fourth legend lines of an Ambiq map tell.
struct AmbiqLegend {
    std::string dateLabel;
    int hour = 0;
    double airTemp = 0.0;
    int level = 0;  // tenths of a metre
    int step = 0;
    PersonParams person;
};
std::string ambiqLegendLine3(const AmbiqLegend& l);
std::string ambiqLegendLine4(const AmbiqLegend& l);

struct LumetraLegend {
    int kind = 0;  // entry of the diagram-kind list
    std::string dateLabel;
    int hour = 0;
    double directRad = 0.0;
    int clearLevel = 0;
    int directEfficacy = 0;
    double kd = 0.0;   // diffuse efficacy of the hour
    double tvf = 0.0;  // TVIS_TSOL / 100
    int level = 0;
    int step = 0;
    double pixelSize = 0.0;
    bool grid = false;
    int gridDistance = 0;
};
std::string lumetraLegendLine2(const LumetraLegend& l);
std::string lumetraLegendLine3(const LumetraLegend& l);
std::string lumetraLegendLine4(const LumetraLegend& l);

// ---- texts beside the dialog controls -------------------------------------------

std::string dayText(const std::string& dateLabel);
std::string hourText(int hour, bool lumetra);
std::string stepText(int step, double pixelSize, bool lumetra);
// HEAD, two blanks, VALUE / 10 with one decimal, one blank and UNIT
// ("Clothing:  1.0 clo").
std::string tenthsText(const std::string& head, int value, const std::string& unit);
// HEAD, two blanks, the percentage, " %" ("Absorptivity:  70 %").
std::string percentText(const std::string& head, int value);
// "at Distance: 1.0 m".
std::string distanceText(int gridDistance);
// Lumetra: the value and UNIT ("200 W/m2"); the ratio with two decimals.
std::string valueText(int value, const std::string& unit);
std::string ratioText(int hundredths);
// The colour scale of SCALE_SELECTION 1 to 4 ("Use Default Color" in Ambiq,
// "Default Color" in Lumetra) and Lumetra's value scale 1 to 3.
std::string colourScaleText(int selection, bool lumetra);
std::string valueScaleText(int valueScale);
// A scale limit in hundredths with two decimals ("-15.00").
std::string hundredthsText(int value);
// Lumetra's own-scale values: "1 500 lux" from 1000 on, else "999 lux";
// the factor in tenths as " 1.0 lux".
std::string luxText(int lux);
std::string factorText(int tenths);

}  // namespace comfortmap
