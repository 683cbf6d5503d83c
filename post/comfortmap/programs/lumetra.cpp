/*
 * Supplies what the daylight program adds to the common map frame: its settings and their dialogs,
 * the drawing of illuminance maps and their export as a table. The dialogs write straight into s_;
 * shown() then saves it and picks the palette that equalsSlot compares. The field is computed from
 * the room, the hour and the level, while the efficacies and Tvis/Tsol enter through factors()
 * when a map or table is made. drawLegendAndScale sets luxLimits_, which drawMap reads, so the
 * legend has to be drawn first.
 */
#include "post/comfortmap/programs/lumetra.h"

#include <exception>
#include <iostream>
#include <map>
#include <system_error>

#include "platform/files.h"
#include "post/comfortmap/maps/lux_table.h"
#include "post/comfortmap/maps/map_texts.h"
#include "post/comfortmap/programs/colour_dialogs.h"
#include "post/comfortmap/programs/dialog_specs.h"
#include "post/comfortmap/programs/map_drawing.h"

namespace comfortmap {

namespace {

using post::Dialog;

// The parts of an own-scale value that its two scroll bars set.
struct SplitBar {
    // Control numbers of the two bars and of the text that shows the whole value: 12345 has 12 on
    // the thousands bar and 345 on the units bar.
    int thousands, units, text;
    int maxThousands, thousandsPage;
};

// The build stops if the class and the constants it is compared with number these two menus
// differently.
static_assert(Lumetra::kDelete == kDeleteMenu && Lumetra::kNewDiagram == kNewDiagramMenu);

}  // namespace

Lumetra::Lumetra(post::Frame& frame)
    : MapFrame(frame, {Program::Lumetra,
                       "Start of Xqv_Daylight",
                       "LUMETRA\rDaylight maps of a room\rVersion 2.0",
                       "&New diagram ",
                       1005,
                       true,
                       {"Calculation of", "View factors and Solar Radiation"},
                       post::rgb(255, 0, 0)}) {}
Lumetra::~Lumetra() = default;

// Takes the settings as a parameter because the map uses s_ and the table tableSettings_. The
// direct radiation comes from hour_ either way, so hour_ must belong to the settings passed.
DaylightFactors Lumetra::factors(const LumetraSettings& s) const {
    return daylightFactors({.tvisTsol = s.tvisTsol,
                            .cloudyDiffuseEfficacy = s.cloudyDiffuseEfficacy,
                            .clearDiffuseEfficacy = s.clearDiffuseEfficacy,
                            .directEfficacy = s.directEfficacy,
                            .clearLevel = s.clearLevel},
                           hour_.directRad);
}

void Lumetra::addSaveMenu() {
    const int save = frame_.addMenu("&Save ");
    frame_.addItem(save, "As &Bitmap", post::Command::Save);
    frame_.addItem(save, "As &Table", [this] { saveLuxTable(); });
}

// Takes the first argument as the case directory, or asks for a file and uses its directory; the
// chosen name itself is dropped, as both input names are fixed. caseDir_ also locates
// daylight.inp, so this has to run before the settings are read.
std::pair<fs::path, fs::path> Lumetra::inputFiles(const std::vector<std::string>& args) {
    if (args.empty() || args[0].empty()) {
        std::error_code ec;
        const auto chosen = frame_.prompter().chooseFile(
            "Select Comfort file", fs::current_path(ec).string(), "Comfort Files (*.ggg)", false);
        // Has to end the program, since the next line uses the chosen path.
        if (!chosen) errors_.FATAL_EXIT("Name of Comfort file missing");
        caseDir_ = fs::path(*chosen).parent_path();
    } else {
        caseDir_ = fs::path(args[0]);
    }
    return {caseDir_ / "Comfort.GGG", caseDir_ / "Comfort.DDD"};
}

void Lumetra::readSettings() {
    s_ = decodeLumetraSettings(readSettingsBytes(caseDir_ / "daylight.inp"), limits_);
    // 31 days or more give a page of 10, 30 or fewer a page of 1.
    dayPage_ = room_.ndays > 30 ? 10 : 1;
}

// A failed write is reported on the error stream and the program goes on with the settings in
// memory.
void Lumetra::writeSettingsFile() {
    std::string problem;
    if (!writeSettingsBytes(caseDir_ / "daylight.inp", encodeLumetraSettings(s_), problem))
        std::cerr << "Lumetra: " << problem << '\n';
}

// ---- the parameter dialog --------------------------------------------------------------

post::DialogSpec Lumetra::parameterSpec() const {
    return lumetraParameterSpec();
}

// The pointers lead into s_ itself, so a moved bar changes the setting at once, before "Show" is
// chosen.
std::vector<SettingBar> Lumetra::ownBars() {
    const auto efficacy = [](int v) { return valueText(v, "lux/(W/m2)"); };
    return {
        {1057, 0, 400, 20, &s_.clearLevel, 1060, [](int v) { return valueText(v, "W/m2"); }},
        {1052, 0, 200, 10, &s_.directEfficacy, 1055, efficacy},
        {1053, 0, 200, 10, &s_.clearDiffuseEfficacy, 1054, efficacy},
        {1058, 0, 200, 10, &s_.cloudyDiffuseEfficacy, 1059, efficacy},
        {1063, 5, 500, 50, &s_.tvisTsol, 1064, ratioText},
    };
}

void Lumetra::bindOwnControls(Dialog& d, const Dialog::Callback& changed) {
    d.onChange(1037, [this](Dialog&, int) { ownScaleDialog(); });
    // The selection is read when the button is pressed. 3 edits the colours, and the else branch
    // stands for 4, as scaleSelectionChanged disables the button for other selections.
    d.onChange(1039, [this](Dialog&, int) {
        if (s_.scaleSelection == 3)
            runOwnColourDialog(frame_, s_.own, s_.selectedLevel, palette_, true);
        else
            runOwnGreyDialog(frame_, s_.greys, s_.selectedGreyLevel, palette_, true);
    });
    d.setSpin(1086, 1, 3, s_.valueScale);
    d.onChange(1086, changed);
    // The spin got its value before CHANGED was registered, so this direct call brings its text
    // and the "Set Own" button in line.
    ownControlChanged(d, 1086);
}

void Lumetra::ownControlChanged(Dialog& d, int control) {
    if (control != 1086) return;
    s_.valueScale = d.value(1086);
    d.setText(1087, valueScaleText(s_.valueScale));
    d.setEnabled(1037, s_.valueScale == 3);
}

// The own colour sets are reached for their scales only; the palette
// follows the choice when "Show" is chosen.
void Lumetra::scaleSelectionChanged(Dialog& d) {
    d.setEnabled(1039, s_.scaleSelection == 3 || s_.scaleSelection == 4);
}

void Lumetra::ownScaleDialog() {
    Dialog d(lumetraOwnScaleSpec());
    // Taken before a bar is bound, because the bars change s_.ownScale while the dialog is open; a
    // result other than OK puts this copy back.
    const OwnLuxScale copy = s_.ownScale;
    const SplitBar minBars{1110, 1111, 1045, 200, 10}, firstBars{1112, 1113, 1052, 20, 1};
    for (auto [barsOf, valueOf] :
         {std::pair{minBars, &s_.ownScale.min}, std::pair{firstBars, &s_.ownScale.firstStep}}) {
        const SplitBar bars = barsOf;
        int* const value = valueOf;
        setInvertedScroll(d, bars.thousands, 0, bars.maxThousands, bars.thousandsPage,
                          *value / 1000);
        setInvertedScroll(d, bars.units, 0, 999, 10, *value % 1000);
        d.setText(bars.text, luxText(*value));
        // Replaces the thousands and keeps the rest: 12345 with the bar moved to 20 becomes 20345.
        // Positions count from the top, so the maximum must be the one the bar was set with.
        d.onChange(bars.thousands, [bars, value](Dialog& dialog, int id) {
            *value = 1000 * invertedScrollValue(dialog, id, bars.maxThousands) + *value % 1000;
            dialog.setText(bars.text, luxText(*value));
        });
        // The integer division drops the old units: 12345 with this bar at 7 becomes 1000 * 12 + 7
        // = 12007.
        d.onChange(bars.units, [bars, value](Dialog& dialog, int id) {
            *value = 1000 * (*value / 1000) + invertedScrollValue(dialog, id, 999);
            dialog.setText(bars.text, luxText(*value));
        });
    }
    setInvertedScroll(d, 1114, 10, 80, 1, s_.ownScale.factor);
    d.setText(1053, factorText(s_.ownScale.factor));
    d.onChange(1114, [this](Dialog& dialog, int id) {
        s_.ownScale.factor = invertedScrollValue(dialog, id, 80);
        dialog.setText(1053, factorText(s_.ownScale.factor));
    });
    if (frame_.runDialog(d) != post::kDialogOk) s_.ownScale = copy;
}

// ---- diagrams ----------------------------------------------------------------------------

void Lumetra::shown() {
    writeSettingsFile();
    // Replaces whatever an own-colour dialog left in palette_. It has to come before equalsSlot,
    // which compares palettes and not selections.
    palette_ = paletteFor(s_.scaleSelection, s_.own, s_.greys);
}

// Passes over settings without effect on the diagram: the grid distance counts when grid lines are
// on, the own scale when it is the chosen value scale. With the grid off in both, distances of 1
// and 2 still count as equal. Two colour selections with the same palette match, while a changed
// own colour in use makes a difference.
bool Lumetra::equalsSlot(int n) const {
    const Slot& slot = slots_[static_cast<std::size_t>(n - 1)];
    const LumetraSettings& o = slot.s;
    if (o.grid != s_.grid || o.contour != s_.contour ||
        (s_.grid && o.gridDistance != s_.gridDistance) || o.tvisTsol != s_.tvisTsol ||
        o.clearLevel != s_.clearLevel || o.directEfficacy != s_.directEfficacy ||
        o.clearDiffuseEfficacy != s_.clearDiffuseEfficacy ||
        o.cloudyDiffuseEfficacy != s_.cloudyDiffuseEfficacy || o.valueIndex != s_.valueIndex ||
        o.dayIndex != s_.dayIndex || o.hour != s_.hour || o.level != s_.level ||
        o.step != s_.step || o.valueScale != s_.valueScale)
        return false;
    if (s_.valueScale == static_cast<int>(LuxScale::Own) && !(o.ownScale == s_.ownScale))
        return false;
    return slot.palette == palette_;
}

void Lumetra::equalFocused() {
    frame_.prompter().message("", "Equal focused diagram !", zomar::Buttons::Ok,
                              zomar::Icon::Warning);
}

void Lumetra::computeField(const std::function<void(int)>& fillTo) {
    // After each direction of each grid point the bar grows by WIN_W over
    // the number of those steps and is filled to the whole part.
    const long w = layout_.WIN_W;
    field_.compute(room_, hour_, s_.level, [&](long done, long total) {
        // Multiplying first keeps the fraction: 50 of 200 steps on a width of 639 give 31950 / 200
        // = 159, where done / total would be 0. An empty job fills the bar.
        fillTo(static_cast<int>(total > 0 ? done * w / total : w));
    });
}

std::string Lumetra::diagramTitle() const {
    return lumetraTitle(room_.kindOfValue[static_cast<std::size_t>(side())]);
}

void Lumetra::drawLegendAndScale(post::Canvas& c) {
    const int d = side();
    const DaylightFactors f = factors(s_);
    // Adds the greatest direct and the greatest diffuse part as if both fell on one point. With
    // direct 100, patchMax 500, kd 120, rangeHigh 50 and tvf 0.5 this is (50000 + 6000) * 0.5 =
    // 28000.
    const double top = (f.direct * field_.patchMax(d) + f.kd * field_.rangeHigh(d)) * f.tvf;
    luxLimits_ = luxLimits(s_.valueScale, top, s_.ownScale);
    const LumetraLegend legend{.kind = room_.kindOfValue[static_cast<std::size_t>(d)],
                               .dateLabel = dateLabel(s_.dayIndex),
                               .hour = s_.hour,
                               .directRad = hour_.directRad,
                               .clearLevel = s_.clearLevel,
                               .directEfficacy = s_.directEfficacy,
                               .kd = f.kd,
                               .tvf = f.tvf,
                               .level = s_.level,
                               .step = s_.step,
                               .pixelSize = layout_.PIXEL_SIZE,
                               .grid = s_.grid,
                               .gridDistance = s_.gridDistance};
    drawLegend(c, {room_.title, lumetraLegendLine2(legend), lumetraLegendLine3(legend),
                   lumetraLegendLine4(legend)});
    drawLumetraScaleBar(c, layout_, palette_, luxLimits_);
}

void Lumetra::drawMap(post::Canvas& c) {
    const int d = side();
    const DaylightFactors f = factors(s_);
    // The map is first filled with the level most grid points have.
    std::map<int, int> counts;
    // The grid has one point more than nx and ny each way, counted from 1. The direct factor is
    // left out, since this count decides the fill and not the level of a pixel.
    for (int j = 1; j <= field_.ny() + 1; ++j)
        for (int i = 1; i <= field_.nx() + 1; ++i)
            ++counts[lumetraLevel(f.kd * f.tvf * field_.grid(j, i, d), luxLimits_)];
    // The levels come in rising order and the comparison is strict, so a tie goes to the lower
    // level: 40 points each on 3 and 5 give 3.
    int fill = 1, most = -1;
    for (const auto& [level, number] : counts)
        if (number > most) fill = level, most = number;
    const LuxLimits limits = luxLimits_;
    drawLumetraMap(
        c, layout_, palette_,
        [&](int px, int py) { return lumetraLevel(field_.luxAtPixel(px, py, d, f), limits); }, fill,
        {s_.contour, s_.grid, s_.gridDistance}, room_.rotated);
}

void Lumetra::storeSlot(int n) {
    slots_[static_cast<std::size_t>(n - 1)] = {s_, palette_};
}

void Lumetra::saveLuxTable() {
    // No table without a computed field in memory.
    if (!fieldInMemory()) return;
    // Kept off while the questions are open; a cancel, a refusal and a failed write all still
    // reach menusAfterChange below.
    setMenusEnabled(false);
    std::error_code ec;
    const auto chosen = frame_.prompter().chooseFile("Select file", fs::current_path(ec).string(),
                                                     "Lux Tables (*.lux)", true);
    if (chosen) {
        fs::path file = *chosen;
        // Added before the test for an old file, so that the question concerns the name really
        // written: "room" becomes "room.lux", while "room.txt" stays.
        if (!file.has_extension()) file += ".lux";
        const bool go =
            !fs::exists(file, ec) ||
            frame_.prompter().ask("", "Want to overwrite the old file?", zomar::Buttons::YesNo,
                                  zomar::Icon::Question, zomar::Answer::No) == zomar::Answer::Yes;
        if (go) {
            // Not s_, which the dialogs change as soon as a bar is moved.
            const LumetraSettings& t = tableSettings_;
            const LuxTableInput in{.title = room_.title,
                                   .valueIndex = t.valueIndex,
                                   .level = t.level,
                                   .dateLabel = dateLabel(t.dayIndex),
                                   .hour = t.hour,
                                   .directRad = hour_.directRad,
                                   .clearLevel = t.clearLevel,
                                   .directEfficacy = t.directEfficacy,
                                   .clearDiffuseEfficacy = t.clearDiffuseEfficacy,
                                   .cloudyDiffuseEfficacy = t.cloudyDiffuseEfficacy,
                                   .tvisTsol = t.tvisTsol,
                                   .step = t.step,
                                   .grid = t.grid,
                                   .gridDistance = t.gridDistance,
                                   .lx = room_.lx,
                                   .ly = room_.ly,
                                   .rotated = room_.rotated,
                                   .scale = layout_.SCALE};
            const DaylightFactors f = factors(t);
            // The index picks one of the six sides of the field, so it is brought into 1 to 6
            // first.
            const int d = std::clamp(t.valueIndex, 1, 6);
            try {
                platform::writeLinesAtomic(
                    file,
                    luxTableLines(in, [&](int i, int j) { return field_.luxAtPixel(i, j, d, f); }),
                    platform::Durability::durable);
            } catch (const std::exception& e) {
                frame_.prompter().message(
                    "", std::string("The table could not be written: ") + e.what(),
                    zomar::Buttons::Ok, zomar::Icon::Warning);
            }
        }
    }
    menusAfterChange();
}

}  // namespace comfortmap
