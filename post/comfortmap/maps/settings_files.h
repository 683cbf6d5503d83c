// The settings the mapping programs keep between runs, each file holding
// one record of 4-byte little-endian items and nothing else: Ambiq's colour
// scales (base name + ".col", 42 items, 168 bytes) and its other dialog
// values (base name + ".inp", 23 items, 92 bytes), and everything of
// Lumetra in "daylight.inp" of the case (60 items, 240 bytes). A logical is
// written as -1 (true) or 0 and read by its lowest bit. Every item read is
// brought into its range, so a damaged file never takes a control or a
// palette out of its range.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "post/comfortmap/maps/colour_scales.h"

namespace comfortmap {

namespace fs = std::filesystem;

// What the ranges of the day, step and level depend on.
struct SettingsLimits {
    int ndays = 1;     // days of the hourly file
    int stepMax = 1;   // STEP_MAX
    int levelMax = 1;  // LEVEL_MAX, tenths of a metre
};

// STEP_MAX: Ambiq max(1, MAP_H / 10), Lumetra max(1, (MAP_H + 1) / 10).
int stepMaxFor(int mapH, bool lumetra);
// LEVEL_MAX: max(1, whole part of 10 LZ - 1).
int levelMaxFor(double lz);
// The page step of the level's scroll bar: max(1, min(5, LEVEL_MAX - 1)).
int levelPageFor(int levelMax);

// ---- Ambiq's colour scales (".col") -------------------------------------------

struct ColourScaleFile {
    int selectedLevel = 1;   // level last selected in the colour dialogs
    int scaleSelection = 1;  // 1 default colours .. 4 own greys
    OwnColours own = defaultColours();
    OwnGreys greys = defaultGreys();
    bool operator==(const ColourScaleFile&) const = default;
};
inline constexpr int kColourFileItems = 42;

std::string encodeColourFile(const ColourScaleFile& c);
// False when BYTES hold less than a whole record (the caller keeps the defaults).
bool decodeColourFile(const std::string& bytes, ColourScaleFile& c);

// ---- Ambiq's other settings (".inp") ------------------------------------------

struct AmbiqSettings {
    int clo = 10, absP = 70, emmP = 90, met = 10, work = 0, airVel = 0, rh = 60;
    int valueIndex = 7, dayIndex = 1, hour = 9, step = 1, level = 1;
    bool contour = false, grid = false;
    int gridDistance = 10;
    bool ownScales = false;     // "Use own Scales"
    bool ownScalesSet = false;  // the own scales hold values
    std::array<int, 3> ownMin{};
    std::array<int, 3> ownStep{};
    bool operator==(const AmbiqSettings&) const = default;
};
inline constexpr int kAmbiqSettingsItems = 23;

// The first-run values: global operative temperature at hour 9 of day 1,
// the largest step and the level min(LEVEL_MAX, 12).
AmbiqSettings defaultAmbiqSettings(const SettingsLimits& limits);
void clampAmbiqSettings(AmbiqSettings& s, const SettingsLimits& limits);
std::string encodeAmbiqSettings(const AmbiqSettings& s);
// False when BYTES hold less than a whole record; otherwise S is the record
// brought into range. Own scales with a step below 0.01 count as not set.
bool decodeAmbiqSettings(const std::string& bytes, const SettingsLimits& limits, AmbiqSettings& s);

// ---- Lumetra ("daylight.inp") --------------------------------------------------

struct LumetraSettings {
    int valueIndex = 3, dayIndex = 1, hour = 9, step = 1, level = 8;
    bool contour = false, grid = false;
    int gridDistance = 10, tvisTsol = 100, scaleSelection = 1, valueScale = 1;
    OwnLuxScale ownScale;
    OwnColours own = defaultColours();
    int selectedLevel = 1;
    OwnGreys greys = defaultGreys();
    int selectedGreyLevel = 1;
    int clearLevel = 200, directEfficacy = 103, clearDiffuseEfficacy = 146,
        cloudyDiffuseEfficacy = 121;
    bool operator==(const LumetraSettings&) const = default;
};
inline constexpr int kLumetraSettingsItems = 60;

// The initial values, with the step max(1, 3 STEP_MAX / 4) and the level
// min(LEVEL_MAX, 8).
LumetraSettings initialLumetraSettings(const SettingsLimits& limits);
void clampLumetraSettings(LumetraSettings& s, const SettingsLimits& limits);
std::string encodeLumetraSettings(const LumetraSettings& s);
// The items BYTES hold (a short record: those before its end) over the
// initial values, every one brought into range, and the level always
// min(LEVEL_MAX, 8).
LumetraSettings decodeLumetraSettings(const std::string& bytes, const SettingsLimits& limits);

// ---- the files ------------------------------------------------------------------

// The bytes of FILE (found without regard to letter case); "" when it is
// missing or cannot be read.
std::string readSettingsBytes(const fs::path& file);
// Rewrites FILE (an existing entry of any letter case) with BYTES through a
// temporary file and a rename. False, with PROBLEM set, when it failed.
bool writeSettingsBytes(const fs::path& file, const std::string& bytes, std::string& problem);

}  // namespace comfortmap
