#include "post/comfortmap/programs/ambiq.h"

#include <iostream>
#include <new>
#include <stdexcept>

#include "post/comfortmap/maps/map_texts.h"
#include "post/comfortmap/programs/colour_dialogs.h"
#include "post/comfortmap/programs/dialog_specs.h"
#include "post/comfortmap/programs/frame_support.h"
#include "post/comfortmap/programs/map_drawing.h"
#include "post/common/text_routines.h"

namespace comfortmap {

namespace {

using post::Dialog;
using post::setScrollValue;

constexpr int kMinBars[] = {1043, 1044, 1047}, kMinTexts[] = {1045, 1046, 1048};
constexpr int kStepBars[] = {1049, 1050, 1051}, kStepTexts[] = {1052, 1053, 1054};
constexpr int kStepPages[] = {100, 10, 100};

}  // namespace

Ambiq::Ambiq(post::Frame& frame) : frame_(frame), errors_(startLog_, frame.prompter()) {}
Ambiq::~Ambiq() = default;

fs::path Ambiq::file(const char* extension) const { return fs::path(base_ + extension); }

PersonParams Ambiq::person() const {
    PersonParams p;
    p.clo = s_.clo;
    p.met = s_.met;
    p.work = s_.work;
    p.airVel = s_.airVel;
    p.rh = s_.rh;
    p.absP = s_.absP;
    p.emmP = s_.emmP;
    return p;
}

Ambiq::Computed Ambiq::computedNow() const {
    return {s_.rh, s_.airVel, s_.work, s_.met, s_.emmP, s_.absP, s_.clo, s_.level, s_.step, s_.dayIndex, s_.hour};
}

ValueScale Ambiq::scaleInUse(int quantity) const {
    const std::size_t q = static_cast<std::size_t>(std::clamp(quantity, 1, kQuantities) - 1);
    return s_.ownScales ? ValueScale{s_.ownMin[q], s_.ownStep[q]} : defaults_[q];
}

void Ambiq::start(const std::vector<std::string>& args) {
    buildMenus();
    startUp(args);
    newDiagram();
}

void Ambiq::buildMenus() {
    frame_.addMenu("Exit ", post::Command::Exit);
    frame_.addMenu("Delete ", [this] { deleteDiagram(); });
    frame_.addMenu("Save ", post::Command::Save);
    frame_.addMenu("New diagram", [this] { newDiagram(); });
    const int colours = frame_.addMenu("Color Scales ");
    frame_.addItem(colours, "Set Own Color", [this] { ownColourDialog(); });
    frame_.addItem(colours, "Set Own B && W", [this] { ownGreyDialog(); });
    const int window = frame_.addMenu("Window ");
    frame_.addItem(window, "Cascade", post::Command::Cascade);
    frame_.addItem(window, "Tile", post::Command::Tile);
    frame_.addWindowList(window);
    frame_.addMenu("About", post::Command::About);
}

void Ambiq::startUp(const std::vector<std::string>& args) {
    post::ChildWindow& log = openStartLog(frame_, "Start of AMBIQ", errors_);

    if (args.empty() || args[0].empty()) errors_.FATAL_EXIT("Argument to AMBIQ missing");
    base_ = args[0];
    log.writeLine("");
    log.writeLine(" Checking data - may take some time");

    const DataErrorSink sink = [this](const std::string& e) { errors_.REPORT_DATA_ERROR(e); };
    room_ = readRoomFile(file(".ggg"), Program::Ambiq, sink);
    // Without a room there is nothing to lay out or to read the hours of:
    // the errors already reported end the start-up below.
    if (room_.nsurf() > 0 && room_.lx > 0 && room_.ly > 0) {
        layout_ = post::LAYOUT_SCREEN(room_.lx, room_.ly, room_.rotated, post::MapProgram::Ambiq, errors_);
        hours_ = std::make_unique<HourFile>(file(".ddd"), room_, Program::Ambiq, sink);
        readColourFile();
        readSettingsFile();
        try {
            field_.allocate(mapGeometry(layout_), limits_.stepMax);
        } catch (const std::bad_alloc&) {
            errors_.REPORT_DATA_ERROR("Insufficient free memory");
        }
    } else if (!errors_.DATA_ERROR) {
        errors_.REPORT_DATA_ERROR("Error reading " + file(".ggg").string());
    }

    checkScreenAndStop(frame_, layout_, errors_);
    frame_.setAboutText("AMBIQ\rComfort maps of a room: operative temperatures, PMV and PPD\rVersion 2.0");
    diagramConfig_ = endStartUp(frame_, layout_, errors_, startLog_);
    pending_ = 0;
}

// ---- the settings files ------------------------------------------------------------

void Ambiq::readColourFile() {
    if (!decodeColourFile(readSettingsBytes(file(".col")), col_)) {
        col_ = ColourScaleFile{};
        writeColourFile();
    }
    palette_ = paletteFor(col_.scaleSelection, col_.own, col_.greys);
}

void Ambiq::readSettingsFile() {
    limits_.stepMax = stepMaxFor(layout_.MAP_H, false);
    limits_.levelMax = levelMaxFor(room_.lz);
    limits_.ndays = std::max(1, static_cast<int>(hours_->dateLabels().size()));
    if (!decodeAmbiqSettings(readSettingsBytes(file(".inp")), limits_, s_)) s_ = defaultAmbiqSettings(limits_);
    levelPage_ = levelPageFor(limits_.levelMax);
}

void Ambiq::writeColourFile() {
    std::string problem;
    if (!writeSettingsBytes(file(".col"), encodeColourFile(col_), problem)) std::cerr << "Ambiq: " << problem << '\n';
}

void Ambiq::writeSettingsFile() {
    std::string problem;
    if (!writeSettingsBytes(file(".inp"), encodeAmbiqSettings(s_), problem)) std::cerr << "Ambiq: " << problem << '\n';
}

// ---- the parameter dialog --------------------------------------------------------------

int Ambiq::runParameterDialog() {
    Dialog d(ambiqParameterSpec());
    fillParameterDialog(d);
    return frame_.runDialog(d);
}

void Ambiq::fillParameterDialog(Dialog& d) {
    auto changed = [this](Dialog& dialog, int control) { parameterChanged(dialog, control); };
    for (int c = 1000; c <= 1008; ++c) d.onChange(c, changed);
    d.setChecked(valueIndexControl(s_.valueIndex, room_.rotated), true);
    d.setChecked(1029, s_.contour);
    d.setChecked(1030, s_.grid);
    d.setChecked(1036, s_.ownScales);
    d.setEnabled(1037, s_.ownScales);
    for (int c : {1029, 1030, 1036}) d.onChange(c, changed);
    d.onChange(1037, [this](Dialog&, int) { ownScalesDialog(); });
    const double ps = layout_.PIXEL_SIZE;
    const auto tenths = [](const char* head, const char* unit) {
        return [head, unit](int v) { return tenthsText(head, v, unit); };
    };
    const auto percent = [](const char* head) { return [head](int v) { return percentText(head, v); }; };
    const SettingBar bars[] = {
        {1020, 1, limits_.ndays, 1, &s_.dayIndex, 1025,
         [this](int day) {
             const auto& labels = hours_->dateLabels();
             const std::size_t k = static_cast<std::size_t>(day - 1);
             return dayText(k < labels.size() ? labels[k] : "");
         }},
        {1022, 1, 24, 1, &s_.hour, 1026, [](int v) { return hourText(v, false); }},
        {1048, 0, 20, 5, &s_.clo, 1051, tenths("Clothing:", "clo")},
        {1049, 1, 100, 10, &s_.absP, 1050, percent("Absorptivity:")},
        {1052, 1, 100, 10, &s_.emmP, 1055, percent("Emmissivity:")},
        {1053, 8, 40, 5, &s_.met, 1054, tenths("Metabolic Rate:", "met")},
        {1057, 0, 20, 5, &s_.work, 1060, tenths("Work Rate:", "met")},
        {1058, 0, 10, 5, &s_.airVel, 1059, tenths("Air velocity:", "m/s")},
        {1065, 0, 100, 10, &s_.rh, 1066, percent("Relative Humidity:")},
        {1024, 1, limits_.levelMax, levelPage_, &s_.level, 1028, tenths("Level above Floor:", "m")},
        {1021, 1, limits_.stepMax, 1, &s_.step, 1056, [ps](int v) { return stepText(v, ps, false); }},
        {1067, 1, 50, 5, &s_.gridDistance, 1038, distanceText},
    };
    for (const SettingBar& bar : bars) bindSettingBar(d, bar);
    d.setSpin(1084, 1, 4, col_.scaleSelection);
    d.onChange(1084, changed);
    parameterChanged(d, 1084);
    parameterChanged(d, 1030);
    d.setText(post::kDialogCancel, count_ == 0 ? "Exit" : "Cancel");
}

void Ambiq::parameterChanged(Dialog& d, int control) {
    switch (control) {
    case 1029: s_.contour = d.checked(1029); return;
    case 1030:
        s_.grid = d.checked(1030);
        d.setEnabled(1038, s_.grid);
        d.setEnabled(1067, s_.grid);
        return;
    case 1036:
        s_.ownScales = d.checked(1036);
        d.setEnabled(1037, s_.ownScales);
        return;
    case 1084:
        col_.scaleSelection = d.value(1084);
        d.setText(1085, colourScaleText(col_.scaleSelection, false));
        palette_ = paletteFor(col_.scaleSelection, col_.own, col_.greys);
        return;
    default:
        if (const int v = valueIndexOfControl(control, room_.rotated)) s_.valueIndex = v;
        return;
    }
}

void Ambiq::ownScalesDialog() {
    Dialog d(ambiqOwnScalesSpec());
    const auto minCopy = s_.ownMin, stepCopy = s_.ownStep;
    for (int q = 0; q < kQuantities; ++q) {
        const QuantityLimits& l = quantityLimits(q + 1);
        const std::size_t i = static_cast<std::size_t>(q);
        setScrollValue(d, kMinBars[q], l.lowest, l.highest, 100, s_.ownMin[i]);
        setScrollValue(d, kStepBars[q], 1, l.largestStep, kStepPages[q], s_.ownStep[i]);
        d.setText(kMinTexts[q], hundredthsText(s_.ownMin[i]));
        d.setText(kStepTexts[q], hundredthsText(s_.ownStep[i]));
        d.onChange(kMinBars[q], [this, q, l, i](Dialog& dialog, int id) {
            s_.ownMin[i] = post::scrollValue(dialog, id, l.lowest);
            dialog.setText(kMinTexts[q], hundredthsText(s_.ownMin[i]));
        });
        d.onChange(kStepBars[q], [this, q, i](Dialog& dialog, int id) {
            s_.ownStep[i] = dialog.value(id);
            dialog.setText(kStepTexts[q], hundredthsText(s_.ownStep[i]));
        });
    }
    if (frame_.runDialog(d) == post::kDialogOk) {
        // The own scales now hold the user's values: the first computed
        // diagram keeps them.
        s_.ownScalesSet = true;
    } else {
        s_.ownMin = minCopy;
        s_.ownStep = stepCopy;
    }
}

// ---- diagrams ----------------------------------------------------------------------------

bool Ambiq::equalsSlot(const Slot& slot) const {
    const AmbiqSettings& o = slot.s;
    if (o.hour != s_.hour || o.dayIndex != s_.dayIndex || o.valueIndex != s_.valueIndex ||
        slot.scaleSelection != col_.scaleSelection || o.grid != s_.grid || o.contour != s_.contour ||
        o.gridDistance != s_.gridDistance || o.step != s_.step || o.level != s_.level || o.clo != s_.clo ||
        o.absP != s_.absP || o.emmP != s_.emmP || o.met != s_.met || o.work != s_.work || o.airVel != s_.airVel ||
        o.rh != s_.rh || o.ownScales != s_.ownScales)
        return false;
    return !s_.ownScales || slot.scale == scaleInUse(quantityOf(s_.valueIndex));
}

void Ambiq::newDiagram() {
    pending_ = 0;
    while (pending_ == 0) {
        if (runParameterDialog() != post::kDialogOk) {
            if (count_ > 0) return;
            throw post::ProgramExit(0, "no diagram asked for");
        }
        if (const int n = equalSlot(slots_, [this](const Slot& slot) { return equalsSlot(slot); })) {
            frame_.focusChild(diagramUnit(n));
            return;
        }
        pending_ = freeSlot(slots_);
        if (pending_ == 0) continue;
        if (!allocateGrid(frame_, field_, layout_, s_.step, gridStep_, last_)) pending_ = 0;
    }
    createDiagram();
}

void Ambiq::createDiagram() {
    const int n = pending_, unit = diagramUnit(n);
    const int kind = room_.kindOfValue[static_cast<std::size_t>(std::clamp(s_.valueIndex, 1, 9))];
    post::ChildWindow& w = openDiagramWindow(frame_, n, diagramConfig_, post::trimRight(ambiqTitle(kind)));
    for (int m = 1; m <= kAbout; ++m) frame_.setMenuEnabled(m, 0, false);
    post::Canvas& c = w.canvas();
    auto menusBack = [this] {
        for (int m = 1; m <= kAbout; ++m) frame_.setMenuEnabled(m, 0, true);
        if (count_ >= kMaxDiagrams) frame_.setMenuEnabled(kNewDiagram, 0, false);
    };

    const Computed now = computedNow();
    if (!(now == last_)) {
        try {
            hour_ = hours_->readHour(s_.dayIndex, s_.hour);
        } catch (const std::runtime_error& e) {
            // No diagram of an hour that cannot be read; the others stay.
            frame_.closeChild(unit);
            menusBack();
            pending_ = 0;
            frame_.prompter().message("", e.what(), zomar::Buttons::Ok, zomar::Icon::Warning);
            return;
        }
        drawProgressFrame(c, layout_.TEXT_ROWS, layout_.WIN_W, {"Calculation of viewfactors etceteras"},
                          post::rgb(255, 85, 0));
        w.refresh();
        const PersonParams p = person();
        const int level = s_.level;
        computeWhilePainted(frame_, [&](const Progress& progress) {
            field_.compute(room_, hour_, p, level, progress);
        });
        ++computations_;
        last_ = now;
        for (int q = 0; q < kQuantities; ++q)
            defaults_[static_cast<std::size_t>(q)] = defaultScale(q + 1, field_.rangeLow()[static_cast<std::size_t>(q)],
                                                                 field_.rangeHigh()[static_cast<std::size_t>(q)]);
        if (!s_.ownScalesSet) {
            for (std::size_t q = 0; q < 3; ++q) {
                s_.ownMin[q] = defaults_[q].min;
                s_.ownStep[q] = defaults_[q].step;
            }
            s_.ownScalesSet = true;
        }
        c.clear();
    }

    const int quantity = quantityOf(s_.valueIndex);
    const ValueScale scale = scaleInUse(quantity);
    const auto& labels = hours_->dateLabels();
    AmbiqLegend legend;
    legend.dateLabel = static_cast<std::size_t>(s_.dayIndex - 1) < labels.size() ? labels[static_cast<std::size_t>(s_.dayIndex - 1)] : "";
    legend.hour = s_.hour;
    legend.airTemp = hour_.airTemp;
    legend.level = s_.level;
    legend.step = s_.step;
    legend.person = person();
    drawLegend(c, {room_.title, ambiqTitle(kind), ambiqLegendLine3(legend), ambiqLegendLine4(legend)});
    drawAmbiqScaleBar(c, layout_, palette_, quantity, scale);
    drawNorthArrow(c, layout_, room_.angle, room_.rotated);
    const int valueIndex = s_.valueIndex;
    drawAmbiqMap(
        c, layout_, palette_,
        [&](int px, int py) { return ambiqLevel(field_.valueAtPixel(px, py, valueIndex), scale); },
        {s_.contour, s_.grid, s_.gridDistance});
    drawOpenings(c, layout_, room_);
    w.refresh();

    slots_[static_cast<std::size_t>(n - 1)] = {true, s_, col_.scaleSelection, scale};
    writeColourFile();
    writeSettingsFile();
    ++count_;
    menusBack();
    if (count_ == kMaxDiagrams) tellDiagramLimit(frame_);
    pending_ = 0;
}

void Ambiq::deleteDiagram() {
    const int n = frame_.focusedUnit() - diagramUnit(0);
    if (n < 1 || n > kMaxDiagrams || !slots_[static_cast<std::size_t>(n - 1)].used) return;
    const std::string question = count_ > 1 ? "Want to delete the marked diagram ?" : "Want to delete the diagram ?";
    if (!confirmDelete(frame_, question)) return;
    slots_[static_cast<std::size_t>(n - 1)].used = false;
    --count_;
    frame_.closeChild(diagramUnit(n));
    frame_.setMenuEnabled(kNewDiagram, 0, true);
    if (count_ == 0) newDiagram();
}

void Ambiq::applyColourScale() {
    palette_ = paletteFor(col_.scaleSelection, col_.own, col_.greys);
    writeColourFile();
}

void Ambiq::ownColourDialog() {
    runOwnColourDialog(frame_, col_.own, col_.selectedLevel, palette_, false);
    applyColourScale();
}

void Ambiq::ownGreyDialog() {
    runOwnGreyDialog(frame_, col_.greys, col_.selectedLevel, palette_, false);
    applyColourScale();
}

}  // namespace comfortmap
