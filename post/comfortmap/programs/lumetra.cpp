#include "post/comfortmap/programs/lumetra.h"

#include <exception>
#include <iostream>
#include <map>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/files.h"
#include "post/comfortmap/maps/lux_table.h"
#include "post/comfortmap/maps/map_texts.h"
#include "post/comfortmap/programs/colour_dialogs.h"
#include "post/comfortmap/programs/dialog_specs.h"
#include "post/comfortmap/programs/frame_support.h"
#include "post/comfortmap/programs/map_drawing.h"
#include "post/common/text_routines.h"

namespace comfortmap {

namespace {

using post::Dialog;

// The parts of an own-scale value that its two scroll bars set.
struct SplitBar {
    int thousands, units, text;
    int maxThousands, thousandsPage;
};

}  // namespace

Lumetra::Lumetra(post::Frame& frame) : frame_(frame), errors_(startLog_, frame.prompter()) {}
Lumetra::~Lumetra() = default;

DaylightParams Lumetra::daylightParams(const LumetraSettings& s) const {
    DaylightParams p;
    p.tvisTsol = s.tvisTsol;
    p.cloudyDiffuseEfficacy = s.cloudyDiffuseEfficacy;
    p.clearDiffuseEfficacy = s.clearDiffuseEfficacy;
    p.directEfficacy = s.directEfficacy;
    p.clearLevel = s.clearLevel;
    return p;
}

std::string Lumetra::dateLabel(int day) const {
    const auto& labels = hours_->dateLabels();
    const std::size_t k = static_cast<std::size_t>(day - 1);
    return k < labels.size() ? labels[k] : "";
}

void Lumetra::start(const std::vector<std::string>& args) {
    buildMenus();
    startUp(args);
    newDiagram();
}

void Lumetra::buildMenus() {
    frame_.addMenu("Exit ", post::Command::Exit);
    frame_.addMenu("Delete ", [this] { deleteDiagram(); });
    const int save = frame_.addMenu("Save ");
    frame_.addItem(save, "As &Bitmap", post::Command::Save);
    frame_.addItem(save, "As &Table", [this] { saveLuxTable(); });
    frame_.addMenu("New diagram ", [this] { newDiagram(); });
    const int window = frame_.addMenu("Window ");
    frame_.addItem(window, "Cascade", post::Command::Cascade);
    frame_.addItem(window, "Tile", post::Command::Tile);
    frame_.addWindowList(window);
    frame_.addMenu("About", post::Command::About);
    // Greyed until the first diagram is drawn.
    for (int m = 1; m <= kAbout; ++m) frame_.setMenuEnabled(m, 0, false);
}

void Lumetra::startUp(const std::vector<std::string>& args) {
    post::ChildWindow& log = openStartLog(frame_, "Start of Xqv_Daylight", errors_);

    if (args.empty() || args[0].empty()) {
        std::error_code ec;
        const auto chosen = frame_.prompter().chooseFile("Select Comfort file", fs::current_path(ec).string(),
                                                         "Comfort Files (*.ggg)", false);
        if (!chosen) errors_.FATAL_EXIT("Name of Comfort file missing");
        caseDir_ = fs::path(*chosen).parent_path();
    } else {
        caseDir_ = fs::path(args[0]);
    }
    log.writeLine("");
    log.writeLine(" Checking data - may take some time");

    const DataErrorSink sink = [this](const std::string& e) { errors_.REPORT_DATA_ERROR(e); };
    try {
        room_ = readRoomFile(caseDir_ / "comfort.ggg", Program::Lumetra, sink);
        if (room_.nsurf() > 0 && room_.lx > 0 && room_.ly > 0) {
            layout_ = post::LAYOUT_SCREEN(room_.lx, room_.ly, room_.rotated, post::MapProgram::Lumetra, errors_);
            hours_ = std::make_unique<HourFile>(caseDir_ / "comfort.ddd", room_, Program::Lumetra, sink);
        } else if (!errors_.DATA_ERROR) {
            errors_.REPORT_DATA_ERROR("Error reading " + (caseDir_ / "comfort.ggg").string());
        }
    } catch (const FatalExit& e) {
        errors_.FATAL_EXIT(e.what());
    }
    if (hours_) {
        limits_.stepMax = stepMaxFor(layout_.MAP_H, true);
        limits_.levelMax = levelMaxFor(room_.lz);
        limits_.ndays = std::max(1, static_cast<int>(hours_->dateLabels().size()));
        s_ = decodeLumetraSettings(readSettingsBytes(caseDir_ / "daylight.inp"), limits_);
        levelPage_ = levelPageFor(limits_.levelMax);
        dayPage_ = room_.ndays > 30 ? 10 : 1;
        try {
            field_.allocate(mapGeometry(layout_), limits_.stepMax);
        } catch (const std::bad_alloc&) {
            errors_.REPORT_DATA_ERROR("Insufficient free memory");
        }
    }

    checkScreenAndStop(frame_, layout_, errors_);
    frame_.setAboutText("LUMETRA\rDaylight maps of a room\rVersion 2.0");
    diagramConfig_ = endStartUp(frame_, layout_, errors_, startLog_);
    pending_ = 0;
}

void Lumetra::writeSettingsFile() {
    std::string problem;
    if (!writeSettingsBytes(caseDir_ / "daylight.inp", encodeLumetraSettings(s_), problem))
        std::cerr << "Lumetra: " << problem << '\n';
}

// ---- the parameter dialog --------------------------------------------------------------

int Lumetra::runParameterDialog() {
    Dialog d(lumetraParameterSpec());
    fillParameterDialog(d);
    return frame_.runDialog(d);
}

void Lumetra::fillParameterDialog(Dialog& d) {
    auto changed = [this](Dialog& dialog, int control) { parameterChanged(dialog, control); };
    for (int c = 1000; c <= 1005; ++c) d.onChange(c, changed);
    d.setChecked(valueIndexControl(s_.valueIndex, room_.rotated), true);
    d.setChecked(1029, s_.contour);
    d.setChecked(1030, s_.grid);
    for (int c : {1029, 1030}) d.onChange(c, changed);
    d.onChange(1037, [this](Dialog&, int) { ownScaleDialog(); });
    d.onChange(1039, [this](Dialog&, int) {
        if (s_.scaleSelection == 3)
            runOwnColourDialog(frame_, s_.own, s_.selectedLevel, palette_, true);
        else
            runOwnGreyDialog(frame_, s_.greys, s_.selectedGreyLevel, palette_, true);
    });
    const double ps = layout_.PIXEL_SIZE;
    const auto efficacy = [](int v) { return valueText(v, "lux/(W/m2)"); };
    const SettingBar bars[] = {
        {1020, 1, limits_.ndays, dayPage_, &s_.dayIndex, 1025, [this](int v) { return dayText(dateLabel(v)); }},
        {1022, 1, 24, 1, &s_.hour, 1026, [](int v) { return hourText(v, true); }},
        {1021, 1, limits_.stepMax, 1, &s_.step, 1056, [ps](int v) { return stepText(v, ps, true); }},
        {1024, 1, limits_.levelMax, levelPage_, &s_.level, 1028,
         [](int v) { return tenthsText("Level above Floor:", v, "m"); }},
        {1067, 1, 50, 5, &s_.gridDistance, 1038, distanceText},
        {1057, 0, 400, 20, &s_.clearLevel, 1060, [](int v) { return valueText(v, "W/m2"); }},
        {1052, 0, 200, 10, &s_.directEfficacy, 1055, efficacy},
        {1053, 0, 200, 10, &s_.clearDiffuseEfficacy, 1054, efficacy},
        {1058, 0, 200, 10, &s_.cloudyDiffuseEfficacy, 1059, efficacy},
        {1063, 5, 500, 50, &s_.tvisTsol, 1064, ratioText},
    };
    for (const SettingBar& bar : bars) bindSettingBar(d, bar);
    d.setSpin(1084, 1, 4, s_.scaleSelection);
    d.setSpin(1086, 1, 3, s_.valueScale);
    for (int c : {1084, 1086}) {
        d.onChange(c, changed);
        parameterChanged(d, c);
    }
    parameterChanged(d, 1030);
    d.setText(post::kDialogCancel, count_ == 0 ? "Exit" : "Cancel");
}

void Lumetra::parameterChanged(Dialog& d, int control) {
    switch (control) {
    case 1029: s_.contour = d.checked(1029); return;
    case 1030:
        s_.grid = d.checked(1030);
        d.setEnabled(1038, s_.grid);
        d.setEnabled(1067, s_.grid);
        return;
    case 1084:
        s_.scaleSelection = d.value(1084);
        d.setText(1085, colourScaleText(s_.scaleSelection, true));
        d.setEnabled(1039, s_.scaleSelection == 3 || s_.scaleSelection == 4);
        return;
    case 1086:
        s_.valueScale = d.value(1086);
        d.setText(1087, valueScaleText(s_.valueScale));
        d.setEnabled(1037, s_.valueScale == 3);
        return;
    default:
        if (const int v = valueIndexOfControl(control, room_.rotated)) s_.valueIndex = v;
        return;
    }
}

void Lumetra::ownScaleDialog() {
    Dialog d(lumetraOwnScaleSpec());
    const OwnLuxScale copy = s_.ownScale;
    const SplitBar minBars{1110, 1111, 1045, 200, 10}, firstBars{1112, 1113, 1052, 20, 1};
    for (auto [barsOf, valueOf] : {std::pair{minBars, &s_.ownScale.min}, std::pair{firstBars, &s_.ownScale.firstStep}}) {
        const SplitBar bars = barsOf;
        int* const value = valueOf;
        setInvertedScroll(d, bars.thousands, 0, bars.maxThousands, bars.thousandsPage, *value / 1000);
        setInvertedScroll(d, bars.units, 0, 999, 10, *value % 1000);
        d.setText(bars.text, luxText(*value));
        d.onChange(bars.thousands, [bars, value](Dialog& dialog, int id) {
            *value = 1000 * invertedScrollValue(dialog, id, bars.maxThousands) + *value % 1000;
            dialog.setText(bars.text, luxText(*value));
        });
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

bool Lumetra::equalsSlot(const Slot& slot) const {
    const LumetraSettings& o = slot.s;
    if (o.grid != s_.grid || o.contour != s_.contour || (s_.grid && o.gridDistance != s_.gridDistance) ||
        o.tvisTsol != s_.tvisTsol || o.clearLevel != s_.clearLevel || o.directEfficacy != s_.directEfficacy ||
        o.clearDiffuseEfficacy != s_.clearDiffuseEfficacy || o.cloudyDiffuseEfficacy != s_.cloudyDiffuseEfficacy ||
        o.valueIndex != s_.valueIndex || o.dayIndex != s_.dayIndex || o.hour != s_.hour || o.level != s_.level ||
        o.step != s_.step || o.valueScale != s_.valueScale)
        return false;
    if (s_.valueScale == static_cast<int>(LuxScale::Own) && !(o.ownScale == s_.ownScale)) return false;
    return slot.palette == palette_;
}

void Lumetra::newDiagram() {
    pending_ = 0;
    while (pending_ == 0) {
        if (runParameterDialog() != post::kDialogOk) {
            if (count_ > 0) return;
            throw post::ProgramExit(0, "no diagram asked for");
        }
        writeSettingsFile();
        palette_ = paletteFor(s_.scaleSelection, s_.own, s_.greys);
        if (const int n = equalSlot(slots_, [this](const Slot& slot) { return equalsSlot(slot); })) {
            frame_.focusChild(diagramUnit(n));
            frame_.prompter().message("", "Equal focused diagram !", zomar::Buttons::Ok, zomar::Icon::Warning);
            return;
        }
        pending_ = freeSlot(slots_);
        if (pending_ == 0) continue;
        if (!allocateGrid(frame_, field_, layout_, s_.step, gridStep_, last_)) pending_ = 0;
    }
    createDiagram();
}

void Lumetra::menusAfterChange() {
    for (int m = 1; m <= kAbout; ++m) frame_.setMenuEnabled(m, 0, true);
    if (count_ <= 1) frame_.setMenuEnabled(kDelete, 0, false);
    if (count_ >= kMaxDiagrams) frame_.setMenuEnabled(kNewDiagram, 0, false);
}

void Lumetra::createDiagram() {
    const int n = pending_, unit = diagramUnit(n);
    const int d = std::clamp(s_.valueIndex, 1, 6);
    const int kind = room_.kindOfValue[static_cast<std::size_t>(d)];
    post::ChildWindow& w = openDiagramWindow(frame_, n, diagramConfig_, post::trimRight(lumetraTitle(kind)));
    for (int m = 1; m <= kAbout; ++m) frame_.setMenuEnabled(m, 0, false);
    post::Canvas& c = w.canvas();

    const Computed now{s_.dayIndex, s_.hour, s_.level, s_.step};
    if (!(now == last_)) {
        try {
            hour_ = hours_->readHour(s_.dayIndex, s_.hour);
        } catch (const std::runtime_error& e) {
            frame_.closeChild(unit);
            menusAfterChange();
            pending_ = 0;
            frame_.prompter().message("", e.what(), zomar::Buttons::Ok, zomar::Icon::Warning);
            return;
        }
        drawProgressFrame(c, layout_.TEXT_ROWS, layout_.WIN_W, {"Calculation of", "View factors and Solar Radiation"},
                          post::rgb(255, 0, 0));
        w.refresh();
        const int level = s_.level;
        computeWhilePainted(frame_, [&](const Progress& progress) {
            field_.compute(room_, hour_, level, progress);
        });
        ++computations_;
        last_ = now;
        c.clear();
    }

    const DaylightFactors f = daylightFactors(daylightParams(s_), hour_.directRad);
    const double top = (f.direct * field_.patchMax(d) + f.kd * field_.rangeHigh(d)) * f.tvf;
    luxLimits_ = luxLimits(s_.valueScale, top, s_.ownScale);
    // The map is first filled with the level most grid points have.
    std::map<int, int> counts;
    for (int j = 1; j <= field_.ny() + 1; ++j)
        for (int i = 1; i <= field_.nx() + 1; ++i) ++counts[lumetraLevel(f.kd * f.tvf * field_.grid(j, i, d), luxLimits_)];
    int fill = 1, most = -1;
    for (const auto& [level, number] : counts)
        if (number > most) fill = level, most = number;

    LumetraLegend legend;
    legend.kind = kind;
    legend.dateLabel = dateLabel(s_.dayIndex);
    legend.hour = s_.hour;
    legend.directRad = hour_.directRad;
    legend.clearLevel = s_.clearLevel;
    legend.directEfficacy = s_.directEfficacy;
    legend.kd = f.kd;
    legend.tvf = f.tvf;
    legend.level = s_.level;
    legend.step = s_.step;
    legend.pixelSize = layout_.PIXEL_SIZE;
    legend.grid = s_.grid;
    legend.gridDistance = s_.gridDistance;
    drawLegend(c, {room_.title, lumetraLegendLine2(legend), lumetraLegendLine3(legend), lumetraLegendLine4(legend)});
    drawLumetraScaleBar(c, layout_, palette_, luxLimits_);
    drawNorthArrow(c, layout_, room_.angle, room_.rotated);
    const LuxLimits limits = luxLimits_;
    drawLumetraMap(
        c, layout_, palette_,
        [&](int px, int py) { return lumetraLevel(field_.luxAtPixel(px, py, d, f), limits); }, fill,
        {s_.contour, s_.grid, s_.gridDistance}, room_.rotated);
    drawOpenings(c, layout_, room_);
    w.refresh();

    slots_[static_cast<std::size_t>(n - 1)] = {true, s_, palette_};
    tableSettings_ = s_;
    ++count_;
    menusAfterChange();
    if (count_ == kMaxDiagrams) tellDiagramLimit(frame_);
    pending_ = 0;
}

void Lumetra::deleteDiagram() {
    const int n = frame_.focusedUnit() - diagramUnit(0);
    if (n < 1 || n > kMaxDiagrams || !slots_[static_cast<std::size_t>(n - 1)].used || count_ <= 1) return;
    if (!confirmDelete(frame_, "Want to delete focused diagram ?")) return;
    slots_[static_cast<std::size_t>(n - 1)].used = false;
    --count_;
    frame_.closeChild(diagramUnit(n));
    menusAfterChange();
}

void Lumetra::saveLuxTable() {
    // No table without a computed field in memory.
    if (last_ == Computed{}) return;
    for (int m = 1; m <= kAbout; ++m) frame_.setMenuEnabled(m, 0, false);
    std::error_code ec;
    const auto chosen = frame_.prompter().chooseFile("Select file", fs::current_path(ec).string(), "Lux Tables (*.lux)", true);
    if (chosen) {
        fs::path file = *chosen;
        if (!file.has_extension()) file += ".lux";
        const bool go = !fs::exists(file, ec) ||
                        frame_.prompter().ask("", "Want to overwrite the old file?", zomar::Buttons::YesNo,
                                              zomar::Icon::Question, zomar::Answer::No) == zomar::Answer::Yes;
        if (go) {
            const LumetraSettings& t = tableSettings_;
            LuxTableInput in;
            in.title = room_.title;
            in.valueIndex = t.valueIndex;
            in.level = t.level;
            in.dateLabel = dateLabel(t.dayIndex);
            in.hour = t.hour;
            in.directRad = hour_.directRad;
            in.clearLevel = t.clearLevel;
            in.directEfficacy = t.directEfficacy;
            in.clearDiffuseEfficacy = t.clearDiffuseEfficacy;
            in.cloudyDiffuseEfficacy = t.cloudyDiffuseEfficacy;
            in.tvisTsol = t.tvisTsol;
            in.step = t.step;
            in.grid = t.grid;
            in.gridDistance = t.gridDistance;
            in.lx = room_.lx;
            in.ly = room_.ly;
            in.rotated = room_.rotated;
            in.scale = layout_.SCALE;
            const DaylightFactors f = daylightFactors(daylightParams(t), hour_.directRad);
            const int d = std::clamp(t.valueIndex, 1, 6);
            try {
                platform::writeLinesAtomic(file, luxTableLines(in, [&](int i, int j) { return field_.luxAtPixel(i, j, d, f); }));
            } catch (const std::exception& e) {
                frame_.prompter().message("", std::string("The table could not be written: ") + e.what(),
                                          zomar::Buttons::Ok, zomar::Icon::Warning);
            }
        }
    }
    menusAfterChange();
}

}  // namespace comfortmap
