/*
 * Fills in the steps that the shared map frame leaves to a program, here for thermal comfort maps.
 * The settings in s_ are what the dialog's bars write to, what the field is computed from and what
 * the drawing reads, while col_ holds the colour tables and palette_ the colours made from them. A
 * computed field yields default scales for the three quantities, so fieldComputed must follow
 * computeField and come before any drawing or storing of a slot. Each stored slot keeps the
 * settings, colour selection and value scale of its diagram, against which a new request is
 * compared.
 */
#include "post/comfortmap/programs/ambiq.h"

#include <algorithm>
#include <iostream>

#include "post/comfortmap/maps/map_texts.h"
#include "post/comfortmap/programs/colour_dialogs.h"
#include "post/comfortmap/programs/dialog_specs.h"
#include "post/comfortmap/programs/map_drawing.h"

namespace comfortmap {

namespace {

using post::Dialog;
using post::setScrollValue;

// These arrays run in parallel, entry q belonging to quantity q + 1. The control numbers are not
// consecutive, so they can't be worked out from q.
constexpr int kMinBars[] = {1043, 1044, 1047}, kMinTexts[] = {1045, 1046, 1048};
constexpr int kStepBars[] = {1049, 1050, 1051}, kStepTexts[] = {1052, 1053, 1054};
constexpr int kStepPages[] = {100, 10, 100};

// The menu numbers follow from their order in the enum. Putting a menu in front of these two
// without changing the frame's constants stops the build here.
static_assert(Ambiq::kDelete == kDeleteMenu && Ambiq::kNewDiagram == kNewDiagramMenu);

}  // namespace

Ambiq::Ambiq(post::Frame& frame)
    : MapFrame(frame,
               {Program::Ambiq,
                "Start of AMBIQ",
                "AMBIQ\rComfort maps of a room: operative temperatures, PMV and PPD\rVersion 2.0",
                "&New diagram",
                1008,
                false,
                {"Calculation of viewfactors etceteras"},
                post::rgb(255, 85, 0)}) {}
Ambiq::~Ambiq() = default;

// The extension is joined to the string and not added as a path element, so a base ending in
// "/Comfort" gives "/Comfort.GGG".
fs::path Ambiq::file(const char* extension) const {
    return fs::path(base_ + extension);
}

// The values go over in the whole units of the bars, tenths or percent: a clo of 10 means 1.0 clo.
PersonParams Ambiq::person() const {
    return {.clo = s_.clo,
            .met = s_.met,
            .work = s_.work,
            .airVel = s_.airVel,
            .rh = s_.rh,
            .absP = s_.absP,
            .emmP = s_.emmP};
}

// Quantities count from 1, and one outside the range takes the nearest entry. Without own scales
// the result is the default of the last computed field, which is still zero before the first one.
ValueScale Ambiq::scaleInUse(int quantity) const {
    const std::size_t q = static_cast<std::size_t>(std::clamp(quantity, 1, kQuantities) - 1);
    return s_.ownScales ? ValueScale{s_.ownMin[q], s_.ownStep[q]} : defaults_[q];
}

void Ambiq::addSaveMenu() {
    frame_.addMenu("&Save ", post::Command::Save);
}

void Ambiq::addOwnMenus() {
    const int colours = frame_.addMenu("&Color Scales ");
    frame_.addItem(colours, "Set Own &Color", [this] { ownColourDialog(); });
    frame_.addItem(colours, "Set Own &B && W", [this] { ownGreyDialog(); });
}

// Sets base_, from which file() builds its paths, so this has to run before the settings are read
// or written.
std::pair<fs::path, fs::path> Ambiq::inputFiles(const std::vector<std::string>& args) {
    if (args.empty() || args[0].empty()) errors_.FATAL_EXIT("Argument to AMBIQ missing");
    base_ = args[0];
    return {file(".GGG"), file(".DDD")};
}

// ---- the settings files ------------------------------------------------------------

void Ambiq::readSettings() {
    // A missing file reads as an empty string and fails to decode just like a short one. The
    // defaults then take its place and are written out at once.
    if (!decodeColourFile(readSettingsBytes(file(".col")), col_)) {
        col_ = ColourScaleFile{};
        writeColourFile();
    }
    // Must wait until col_ is settled, since the palette is made from its tables.
    palette_ = paletteFor(col_.scaleSelection, col_.own, col_.greys);
    // Needs limits_ to be set already, as it bounds the items. Defaults taken here are not written
    // until a diagram has been made.
    if (!decodeAmbiqSettings(readSettingsBytes(file(".inp")), limits_, s_))
        s_ = defaultAmbiqSettings(limits_);
}

// A failed write is reported on the error stream and the program carries on with the values in
// memory.
void Ambiq::writeColourFile() {
    std::string problem;
    if (!writeSettingsBytes(file(".col"), encodeColourFile(col_), problem))
        std::cerr << "Ambiq: " << problem << '\n';
}

void Ambiq::writeSettingsFile() {
    std::string problem;
    if (!writeSettingsBytes(file(".inp"), encodeAmbiqSettings(s_), problem))
        std::cerr << "Ambiq: " << problem << '\n';
}

// ---- the parameter dialog --------------------------------------------------------------

post::DialogSpec Ambiq::parameterSpec() const {
    return ambiqParameterSpec();
}

// Each row ties a bar and its text to a member of s_ through a pointer, so moving a bar changes
// the settings directly. The numbers are in the units of the text: 8 to 40 for the metabolic rate
// is 0.8 to 4.0 met.
std::vector<SettingBar> Ambiq::ownBars() {
    // The returned function keeps the bare pointers, so head and unit must outlive the dialog, as
    // string literals do.
    const auto tenths = [](const char* head, const char* unit) {
        return [head, unit](int v) { return tenthsText(head, v, unit); };
    };
    const auto percent = [](const char* head) {
        return [head](int v) { return percentText(head, v); };
    };
    return {
        {1048, 0, 20, 5, &s_.clo, 1051, tenths("Clothing:", "clo")},
        {1049, 1, 100, 10, &s_.absP, 1050, percent("Absorptivity:")},
        {1052, 1, 100, 10, &s_.emmP, 1055, percent("Emmissivity:")},
        {1053, 8, 40, 5, &s_.met, 1054, tenths("Metabolic Rate:", "met")},
        {1057, 0, 20, 5, &s_.work, 1060, tenths("Work Rate:", "met")},
        {1058, 0, 10, 5, &s_.airVel, 1059, tenths("Air velocity:", "m/s")},
        {1065, 0, 100, 10, &s_.rh, 1066, percent("Relative Humidity:")},
    };
}

// The button 1037 for editing the scales is usable just while the box 1036 is checked;
// ownControlChanged keeps the two in step afterwards.
void Ambiq::bindOwnControls(Dialog& d, const Dialog::Callback& changed) {
    d.setChecked(1036, s_.ownScales);
    d.setEnabled(1037, s_.ownScales);
    d.onChange(1036, changed);
    d.onChange(1037, [this](Dialog&, int) { ownScalesDialog(); });
}

void Ambiq::ownControlChanged(Dialog& d, int control) {
    if (control != 1036) return;
    s_.ownScales = d.checked(1036);
    d.setEnabled(1037, s_.ownScales);
}

// A new colour scale colours the next diagram at once.
void Ambiq::scaleSelectionChanged(Dialog&) {
    // The selection was changed through the reference that scaleSelection() hands out. The file is
    // left alone here; diagramMade writes it.
    palette_ = paletteFor(col_.scaleSelection, col_.own, col_.greys);
}

void Ambiq::ownScalesDialog() {
    Dialog d(ambiqOwnScalesSpec());
    // Copied before the loop clamps the values, so that leaving without OK also undoes the
    // clamping and brings back zeros.
    const auto minCopy = s_.ownMin, stepCopy = s_.ownStep;
    for (int q = 0; q < kQuantities; ++q) {
        const QuantityLimits& l = quantityLimits(q + 1);
        const std::size_t i = static_cast<std::size_t>(q);
        // The dialog holds what its bars show: before the first diagram the
        // own scales are still zero, which a step's bar shows as its
        // smallest step.
        s_.ownMin[i] = std::clamp(s_.ownMin[i], l.lowest, l.highest);
        s_.ownStep[i] = std::clamp(s_.ownStep[i], 1, l.largestStep);
        setScrollValue(d, kMinBars[q], l.lowest, l.highest, 100, s_.ownMin[i]);
        setScrollValue(d, kStepBars[q], 1, l.largestStep, kStepPages[q], s_.ownStep[i]);
        d.setText(kMinTexts[q], hundredthsText(s_.ownMin[i]));
        d.setText(kStepTexts[q], hundredthsText(s_.ownStep[i]));
        // The callbacks run after the loop has ended, so q, i and the limits are captured by
        // value. The limits' lowest value is needed again to turn the bar's position back into a
        // setting.
        d.onChange(kMinBars[q], [this, q, l, i](Dialog& dialog, int id) {
            s_.ownMin[i] = post::scrollValue(dialog, id, l.lowest);
            dialog.setText(kMinTexts[q], hundredthsText(s_.ownMin[i]));
        });
        d.onChange(kStepBars[q], [this, q, i](Dialog& dialog, int id) {
            s_.ownStep[i] = dialog.value(id);
            dialog.setText(kStepTexts[q], hundredthsText(s_.ownStep[i]));
        });
    }
    // OK keeps the values. Own scales that the settings file did not hold
    // are still replaced by the default scales of the first computed field.
    if (frame_.runDialog(d) != post::kDialogOk) {
        s_.ownMin = minCopy;
        s_.ownStep = stepCopy;
    }
}

// ---- diagrams ----------------------------------------------------------------------------

bool Ambiq::equalsSlot(int n) const {
    // Slots are counted from 1.
    const Slot& slot = slots_[static_cast<std::size_t>(n - 1)];
    const AmbiqSettings& o = slot.s;
    if (o.hour != s_.hour || o.dayIndex != s_.dayIndex || o.valueIndex != s_.valueIndex ||
        slot.scaleSelection != col_.scaleSelection || o.grid != s_.grid ||
        o.contour != s_.contour || o.gridDistance != s_.gridDistance || o.step != s_.step ||
        o.level != s_.level || o.clo != s_.clo || o.absP != s_.absP || o.emmP != s_.emmP ||
        o.met != s_.met || o.work != s_.work || o.airVel != s_.airVel || o.rh != s_.rh ||
        o.ownScales != s_.ownScales)
        return false;
    // Own scales are compared for the shown quantity alone, so editing the PMV scale doesn't make
    // a temperature diagram count as new. Default scales need no comparison: they follow from the
    // field, whose parameters were all compared above.
    return !s_.ownScales || slot.scale == scaleInUse(quantityOf(s_.valueIndex));
}

// Equal lists mean the same field. The value index, grid, contours, colours and scales are left
// out because they affect just the drawing; a new input of the computation must be added here and
// in equalsSlot.
std::vector<int> Ambiq::fieldParameters() const {
    return {s_.rh,  s_.airVel, s_.work, s_.met,      s_.emmP, s_.absP,
            s_.clo, s_.level,  s_.step, s_.dayIndex, s_.hour};
}

void Ambiq::computeField(const std::function<void(int)>& fillTo) {
    // After grid point (IX, IY) the bar reaches 1 + (IY + 1)(IX + 1) WIN_W /
    // ((NX + 1)(NY + 1)) when that lies further than it has come; the
    // columns IX are computed one after another.
    const long rows = field_.ny() + 1, points = static_cast<long>(field_.nx() + 1) * rows,
               w = layout_.WIN_W;
    // With 4 columns of 3 points and a width of 600, point 3 ends the first column at 1 + 3 * 1 *
    // 600 / 12 = 151. Point 4 would give 1 + 1 * 2 * 50 = 101, so the maximum holds the bar at 151
    // instead of letting it jump back. The last point gives 601.
    long reached = 1;
    field_.compute(room_, hour_, person(), s_.level, [&](long done, long) {
        const long ix = (done - 1) / rows, iy = (done - 1) % rows;
        reached = std::max(reached, 1 + (iy + 1) * (ix + 1) * w / points);
        fillTo(static_cast<int>(reached));
    });
}

// Sets the defaults of all three quantities, so another quantity of the same field can be drawn
// without computing again.
void Ambiq::fieldComputed() {
    for (std::size_t q = 0; q < defaults_.size(); ++q)
        defaults_[q] =
            defaultScale(static_cast<int>(q) + 1, field_.rangeLow()[q], field_.rangeHigh()[q]);
    // Own scales that the settings file did not hold become the first
    // default scales, also when they were set in the dialog before.
    if (!s_.ownScalesSet) {
        for (std::size_t q = 0; q < defaults_.size(); ++q) {
            s_.ownMin[q] = defaults_[q].min;
            s_.ownStep[q] = defaults_[q].step;
        }
        // Later fields now leave the own scales alone. The flag is saved with the settings, so
        // this also holds after a restart.
        s_.ownScalesSet = true;
    }
}

std::string Ambiq::diagramTitle() const {
    // The kinds are indexed from 1, and the clamp keeps the index within 1 to 9.
    return ambiqTitle(room_.kindOfValue[static_cast<std::size_t>(std::clamp(s_.valueIndex, 1, 9))]);
}

void Ambiq::drawLegendAndScale(post::Canvas& c) {
    const AmbiqLegend legend{.dateLabel = dateLabel(s_.dayIndex),
                             .hour = s_.hour,
                             .airTemp = hour_.airTemp,
                             .level = s_.level,
                             .step = s_.step,
                             .person = person()};
    drawLegend(c,
               {room_.title, diagramTitle(), ambiqLegendLine3(legend), ambiqLegendLine4(legend)});
    const int quantity = quantityOf(s_.valueIndex);
    // Must take the same scale as drawMap, or the bar would label the map's colours with wrong
    // values.
    drawAmbiqScaleBar(c, layout_, palette_, quantity, scaleInUse(quantity));
}

void Ambiq::drawMap(post::Canvas& c) {
    // Scale and value index are fetched once, as the function below is asked pixel by pixel. It
    // turns the field's value into a level, which picks the colour from the palette.
    const ValueScale scale = scaleInUse(quantityOf(s_.valueIndex));
    const int valueIndex = s_.valueIndex;
    drawAmbiqMap(
        c, layout_, palette_,
        [&](int px, int py) { return ambiqLevel(field_.valueAtPixel(px, py, valueIndex), scale); },
        {s_.contour, s_.grid, s_.gridDistance});
}

// Call this after fieldComputed, otherwise the slot would record the scale of the previous field
// and equalsSlot would compare against that.
void Ambiq::storeSlot(int n) {
    slots_[static_cast<std::size_t>(n - 1)] = {s_, col_.scaleSelection,
                                               scaleInUse(quantityOf(s_.valueIndex))};
}

void Ambiq::diagramMade() {
    writeColourFile();
    writeSettingsFile();
}

std::string Ambiq::deleteQuestion() const {
    return diagramCount() > 1 ? "Want to delete the marked diagram ?"
                              : "Want to delete the diagram ?";
}

// ---- the colour scales ---------------------------------------------------------------

void Ambiq::applyColourScale() {
    // The dialogs leave palette_ holding the colours they previewed, even when cancelled, so it is
    // rebuilt from the scale that is really selected.
    palette_ = paletteFor(col_.scaleSelection, col_.own, col_.greys);
    writeColourFile();
}

void Ambiq::ownColourDialog() {
    runOwnColourDialog(frame_, col_.own, col_.selectedLevel, palette_, false);
    applyColourScale();
}

// Shares the selected level with the colour dialog: a level picked in one is preselected in the
// other.
void Ambiq::ownGreyDialog() {
    runOwnGreyDialog(frame_, col_.greys, col_.selectedLevel, palette_, false);
    applyColourScale();
}

}  // namespace comfortmap
