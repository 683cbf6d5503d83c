/*
 * Holds the glass types of a project, applies the rules for changing them and produces the text of
 * their file. All glasses live in table_, while the one on screen is worked on as a copy in form_:
 * show copies a row out, store copies it back, and current_ tells which row it is. Leaving a
 * glass, adding one or pressing OK therefore runs check and then store, or the edits would be
 * lost. The angle methods change only the copy and keep the count in the shared state equal to
 * that of the form. ok writes the table and marks the case.
 */
#include "frontend/glazing/glass_editor.h"

#include <algorithm>
#include <tuple>

#include "frontend/glazing/type_names.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/shell/dialogs.h"
#include "frontend/shell/editor_support.h"
#include "platform/text.h"

namespace zomar::glazing {

namespace {

// Row r of a column lies at its start plus r. The starts are 15 apart, so kAngleRows must not
// exceed 15, or one column would run into the next.
constexpr int kTransmittance = 9, kFrontReflectance = 24,
              kBackReflectance = 39;  // slot 1 of each column
constexpr int kSlotColumns[3] = {kTransmittance, kFrontReflectance, kBackReflectance};

// Reads in single precision, so the sums and comparisons below are made on floats.
float valueOf(const std::string& text) {
    return static_cast<float>(LeadingNumber(platform::trimBlanks(text)));
}

// "(> 0 - < 100)": both bounds open.
std::string openRange() {
    return "> 0 - < 100)";
}

}  // namespace

// Tests the emittances and the properties' text for every glass, then only what the data type
// uses. Failing lines are gathered into one message; a type other than "2" and "3" is treated as
// an angle table.
GlassCheck checkGlassType(const GlassForm& form) {
    GlassCheck check;
    // The texts of the number fields, for the note on a decimal comma (once
    // per field).
    std::vector<std::pair<GlassFocus, std::string>> numbers{{GlassFocus::Front, form.front},
                                                            {GlassFocus::Back, form.back},
                                                            {GlassFocus::Text3, form.property[0]},
                                                            {GlassFocus::Text4, form.property[1]},
                                                            {GlassFocus::Text5, form.property[2]}};
    auto fail = [&](std::optional<GlassFocus> focus, const std::string& line) {
        std::string note;
        // numbers holds copies, so emptying a text after its first note does not touch the form. A
        // failure without a focus matches no entry and gets no note.
        for (auto& [f, text] : numbers)
            if (focus == f) {
                note = DecimalPointNote(text);
                text.clear();
            }
        check.message += line + note + "\r";
        check.focus = focus;  // the field of the last failing line
    };
    const std::string front = platform::trimBlanks(form.front),
                      back = platform::trimBlanks(form.back);
    if (!shell::inSingleRange(front, kPercentRange))
        fail(GlassFocus::Front,
             shell::rangeLine("Emittance front must be a value  (", kPercentRange));
    if (!shell::inSingleRange(back, kBackEmittanceRange))
        fail(GlassFocus::Back,
             shell::rangeLine("Emittance back must be a value  (", kBackEmittanceRange));
    // Every text is written into the TAB-separated file, whatever the data type.
    for (const std::string& p : form.property)
        if (shell::breaksTabLine(p)) {
            fail(GlassFocus::Text3, "The properties must not hold a TAB or a line break");
            break;
        }
    const std::string type = platform::trimBlanks(form.dataType);
    const std::string t3 = platform::trimBlanks(form.property[0]),
                      t4 = platform::trimBlanks(form.property[1]),
                      t5 = platform::trimBlanks(form.property[2]);
    if (type == "2") {
        // A slab of no thickness has no optics; constants from 10000 on
        // would fill their field of the window library without a blank.
        if (!shell::inSingleRange(t3, kGlassThicknessRange))
            fail(GlassFocus::Text3, "Thickness must be a value  (> 0 - " +
                                        SignedNumberText(kGlassThicknessRange.max) + ")");
        const float lo = static_cast<float>(kGlassConstantRange.min),
                    hi = static_cast<float>(kGlassConstantRange.max);
        // Both constants follow the same rule: above the minimum, which is itself refused, and up
        // to and including the maximum. The negated comparison also refuses a value that is not a
        // number.
        for (const auto& [text, head, focus] : {std::tuple{t4, "Refraction", GlassFocus::Text4},
                                                std::tuple{t5, "Extinction", GlassFocus::Text5}}) {
            if (!IsNumberText(text) || !(valueOf(text) > lo))
                fail(focus, std::string(head) + " must be a value > " +
                                SignedNumberText(kGlassConstantRange.min));
            else if (valueOf(text) > hi)
                fail(focus, std::string(head) +
                                " must be a value <= " + SignedNumberText(kGlassConstantRange.max));
        }
    } else if (type == "3") {
        const float t = valueOf(t3), r = valueOf(t4);
        if (!shell::inSingleRange(t3, kGlassNormalRange))
            fail(GlassFocus::Text3, "Transmission must be a value  (" + openRange());
        if (!shell::inSingleRange(t4, kGlassNormalRange))
            fail(GlassFocus::Text4, "Reflection must be a value  (" + openRange());
        // Each part may pass by itself and the pair still fail: 60 and 50 are both in range, but
        // their sum of 110 is not. The sum is tested even when a part has already failed.
        if (!kGlassNormalRange.holds(t + r))
            fail(GlassFocus::Text4, "Transmission + Reflection must be a value  (" + openRange());
        // Looks for the character and not at the value, so "50.0" is refused as well as "50.5".
        if (t3.find('.') != std::string::npos)
            fail(GlassFocus::Text3, "Transmission : Only integer values allowed");
        if (t4.find('.') != std::string::npos)
            fail(GlassFocus::Text4, "Reflection : Only integer values allowed");
    } else {
        const int n = form.numAngles;
        // Two rows are the least a table can have. Returning here also keeps n - 1 below from
        // becoming a negative index.
        if (n < 2) {
            fail(GlassFocus::Combo1, "Too few properties given ");
        } else {
            const auto& last = form.angle[static_cast<size_t>(n - 1)];
            // The last used row must let nothing through and reflect fully on both sides. A row of
            // 0, 100, 100 gives 200 and passes; 0, 99, 100 gives 199 and fails.
            if (!(valueOf(last[0]) == 0.0f && valueOf(last[1]) + valueOf(last[2]) >= 200.0f))
                fail(std::nullopt,
                     "Angle 90 should have the triplet (transm =0, refl.f. =100, refl.b. = 100) ");
        }
    }
    return check;
}

// Indexed by the enum value, so the order must follow AngleField.
const char* angleFieldName(AngleField field) {
    static const char* names[] = {"transm", "Absf", "Absb"};
    return names[static_cast<int>(field)];
}

// Checks the three percentages one by one and then the two sums, since the share let through and
// the share reflected on one side cannot exceed 100 together.
AngleCheck checkAngleRow(const AngleForm& form) {
    AngleCheck check(form);
    auto fail = [&](AngleField f, const std::string& line) {
        check.message += line + check.noteFor(f) + "\r";
        check.focus = f;  // the field of the last line
    };
    const std::string t = platform::trimBlanks(form[AngleField::transm]),
                      f = platform::trimBlanks(form[AngleField::Absf]),
                      b = platform::trimBlanks(form[AngleField::Absb]);
    if (!shell::inSingleRange(t, kPercentRange))
        fail(AngleField::transm,
             shell::rangeLine("Transmission must be a value  (", kPercentRange));
    if (!shell::inSingleRange(f, kPercentRange))
        fail(AngleField::Absf,
             shell::rangeLine("Reflection front must be a value  (", kPercentRange));
    if (!shell::inSingleRange(b, kPercentRange))
        fail(AngleField::Absb,
             shell::rangeLine("Reflection back must be a value  (", kPercentRange));
    // The sums take the values as read, also of a field that failed its own rule.
    const float sumFront = valueOf(t) + valueOf(f), sumBack = valueOf(t) + valueOf(b);
    if (sumFront < 0.0f || sumFront > 100.0f)
        fail(AngleField::transm,
             shell::rangeLine("Transmission + Reflection front must be a value  (", 0, 100));
    if (sumBack < 0.0f || sumBack > 100.0f)
        fail(AngleField::transm,
             shell::rangeLine("Transmission + Reflection back must be a value  (", 0, 100));
    return check;
}

GlassTypesEditor::GlassTypesEditor(AppState& state, Prompter& prompter)
    : state_(state), prompter_(prompter), table_(std::make_unique<GlassTp>()) {}
GlassTypesEditor::~GlassTypesEditor() = default;

bool GlassTypesEditor::load() {
    *table_ = GlassTp{};
    read_ = ReadGlassTypes(state_.CurProjectDir, *table_);
    if (!shell::acceptReadResult(prompter_, read_, kGlassTitle)) return false;
    // The first glass is shown at once; an empty table gives a form that belongs to no glass.
    if (table_->NumGlassTypes > 0)
        show(0);
    else
        emptyForm();
    return true;
}

// The table counts from 1, so entry 0 of the returned list is cell[1]; current_ follows the
// numbering of the list.
std::vector<std::string> GlassTypesEditor::names() const {
    std::vector<std::string> out;
    for (int i = 1; i <= table_->NumGlassTypes; ++i)
        out.push_back(table_->cell[static_cast<size_t>(i)][1]);
    return out;
}

// The column is filled for the angles in use and then brought to kAngleRows entries, the added
// ones blank, so that the dialog can index every grid row.
std::vector<std::string> GlassTypesEditor::angleColumn() const {
    std::vector<std::string> column = FillAngleColumn(form_.numAngles);
    column.resize(kAngleRows);
    return column;
}

void GlassTypesEditor::setProperty(int index, const std::string& text) {
    if (index >= 0 && index < 3) form_.property[static_cast<size_t>(index)] = text;
}

// A current_ of -1 marks that no glass is shown: check then passes, and store and deleteGlass do
// nothing.
void GlassTypesEditor::emptyForm() {
    form_ = GlassForm{};
    current_ = -1;
    angleRow_ = 0;
    state_.NumAngles = 0;
}

// Overwrites the form without saving it. A caller that wants to keep the edits must call store
// first; deleteGlass skips that because the glass shown is gone.
void GlassTypesEditor::show(int index) {
    const auto& row = table_->cell[static_cast<size_t>(index + 1)];
    form_ = GlassForm{};
    form_.front = row[2];
    form_.back = row[3];
    const std::string type = platform::trimBlanks(row[4]);
    // Any other text in the file leaves the default type of a new GlassForm in place.
    if (type == "1" || type == "2" || type == "3") form_.dataType = type;
    for (int k = 0; k < 3; ++k)
        form_.property[static_cast<size_t>(k)] = row[static_cast<size_t>(5 + k)];
    for (int r = 0; r < kAngleRows; ++r)
        for (int c = 0; c < 3; ++c)
            form_.angle[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                row[static_cast<size_t>(kSlotColumns[c] + r)];
    // The count comes from the file and is used as an index and loop bound, so it is held to 0 to
    // kAngleRows: 99 becomes kAngleRows and a negative number 0.
    form_.numAngles = std::clamp(LeadingInteger(platform::trimBlanks(row[8])), 0, kAngleRows);
    current_ = index;
    angleRow_ = 0;
    state_.NumAngles = form_.numAngles;
}

// The reverse of show, and the columns of both must agree. The name in column 1 is not part of the
// form and stays as it is. Nothing is checked here, so check has to come first.
void GlassTypesEditor::store() {
    if (current_ < 0) return;
    auto& row = table_->cell[static_cast<size_t>(current_ + 1)];
    row[2] = form_.front;
    row[3] = form_.back;
    row[4] = form_.dataType;
    for (int k = 0; k < 3; ++k)
        row[static_cast<size_t>(5 + k)] = form_.property[static_cast<size_t>(k)];
    for (int r = 0; r < kAngleRows; ++r)
        for (int c = 0; c < 3; ++c)
            row[static_cast<size_t>(kSlotColumns[c] + r)] =
                form_.angle[static_cast<size_t>(r)][static_cast<size_t>(c)];
    // The count is stored with the rows, because show relies on it to tell used rows from blank
    // ones.
    row[8] = SignedNumberText(form_.numAngles);
}

bool GlassTypesEditor::check() {
    if (current_ < 0) return true;
    const GlassCheck result = checkGlassType(form_);
    if (result.passed()) return true;
    prompter_.message("MESSAGE", result.message, Buttons::Ok, Icon::Warning);
    // Only noted here, since the editor knows no widgets; it waits until the dialog fetches it.
    focusRequest_ = result.focus;
    return false;
}

std::optional<GlassFocus> GlassTypesEditor::takeFocusRequest() {
    auto f = focusRequest_;
    focusRequest_.reset();
    return f;
}

// The order matters: a failing form keeps the user on the glass, store saves it while current_
// still names its row, and only then does show replace both. Choosing the glass already shown
// succeeds without a check.
bool GlassTypesEditor::selectEntry(int index) {
    if (index < 0 || index >= table_->NumGlassTypes) return false;
    if (index == current_) return true;
    if (!check()) return false;
    store();
    show(index);
    return true;
}

void GlassTypesEditor::addGlass() {
    if (!check()) return;
    if (table_->NumGlassTypes >= kMaxGlassTypes) {
        prompter_.message("", "Maximum number of Glass types = " + SignedNumberText(kMaxGlassTypes),
                          Buttons::Ok, Icon::None);
        return;
    }
    // The glass on screen is saved before the name is asked for, because emptyForm below wipes the
    // form. If the name is then refused, the same glass simply stays on screen.
    store();
    shell::ValueRequest request{"Glass type name", "", "ADD GLASS TYPE", 30, false, 0, 0};
    const std::string name = platform::trimBlanks(shell::askValue(prompter_, state_, request));
    if (const std::string problem = typeNameProblem(name, kGlassNameLength); !problem.empty()) {
        prompter_.message("Test for spaces in name", problem, Buttons::Ok, Icon::Warning);
        return;
    }
    if (name.empty()) return;
    if (const std::string taken = duplicateTypeName(name, names(), "glass"); !taken.empty()) {
        prompter_.message("MESSAGE", taken, Buttons::Ok, Icon::Warning);
        return;
    }
    // Rows count from 1, so the raised count is also the new row's number: with three glasses the
    // new one is cell[4] and current_ becomes 3.
    const int n = ++table_->NumGlassTypes;
    table_->cell[static_cast<size_t>(n)].fill("");
    table_->cell[static_cast<size_t>(n)][1] = name;
    emptyForm();
    // Must follow emptyForm, which sets current_ to -1; likewise the emittances, which it would
    // clear. They stand only in the form until the next store.
    current_ = n - 1;
    form_.front = form_.back = "87";
}

// Neither checks nor stores the form, so a glass with faulty values can be deleted too. The 1
// passed to the use test goes with glass names; the gas editor passes 2.
void GlassTypesEditor::deleteGlass() {
    if (current_ < 0) return;
    const std::string name =
        platform::trimBlanks(table_->cell[static_cast<size_t>(current_ + 1)][1]);
    auto windows = std::make_unique<WndTp>();
    ReadResult read;
    const bool unused = IsGlassOrGasUnused(state_.CurProjectDir, *windows, name, 1, &read);
    // Tested before unused, because without the window types nothing is known about the use of
    // this glass.
    if (read.outcome == ReadOutcome::Unreadable) {
        prompter_.message("MESSAGE", ReadProblemText(read) + "\rThe glass type is not deleted.",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    if (!unused) {
        prompter_.message("MESSAGE",
                          "This type of glass is referenced in a window and can not be deleted",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    // Closes the gap by moving later rows up one: deleting the second of four copies cell[3] to
    // cell[2] and cell[4] to cell[3], then blanks cell[4] and lowers the count.
    for (int i = current_ + 1; i < table_->NumGlassTypes; ++i)
        table_->cell[static_cast<size_t>(i)] = table_->cell[static_cast<size_t>(i + 1)];
    table_->cell[static_cast<size_t>(table_->NumGlassTypes)].fill("");
    --table_->NumGlassTypes;
    if (table_->NumGlassTypes > 0)
        show(0);
    else
        emptyForm();
}

// Any grid row is accepted, also one below the used angles; the methods that need a used row
// compare it with numAngles.
void GlassTypesEditor::setAngleRow(int row) {
    if (row >= 0 && row < kAngleRows) angleRow_ = row;
}

// Edit needs a used row and is refused silently on a blank one. Insert is allowed there, as
// confirmAngle then adds at the end.
bool GlassTypesEditor::startAngle(AngleMode mode) {
    if (mode == AngleMode::Edit) return angleRow_ < form_.numAngles;
    if (form_.numAngles >= kAngleRows) {
        prompter_.message("MESSAGE", "Maximum number of angles = " + SignedNumberText(kAngleRows),
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    return true;
}

// The row may lie below the used ones, but setAngleRow keeps it inside the array, so the indexing
// holds.
AngleForm GlassTypesEditor::currentAngle() const {
    AngleForm f;
    for (int c = 0; c < 3; ++c)
        f.text[static_cast<size_t>(c)] =
            form_.angle[static_cast<size_t>(angleRow_)][static_cast<size_t>(c)];
    return f;
}

// Checks the texts first, then finds the row to write and makes room for it. n refers to the count
// in the form, so raising it changes the form itself.
bool GlassTypesEditor::confirmAngle(AngleMode mode, const AngleForm& form,
                                    std::optional<AngleField>* focus) {
    if (!shell::acceptCheck(prompter_, checkAngleRow(form), focus)) return false;
    int& n = form_.numAngles;
    int target = angleRow_;
    if (mode == AngleMode::Edit) {
        if (angleRow_ >= n) return false;
    } else {
        if (n >= kAngleRows) return false;
        // An insert on a row below the table adds after its last row.
        if (mode == AngleMode::Add || angleRow_ >= n) {
            target = n;
        } else {
            // Moves from the end backwards, so no row is overwritten before it has been copied.
            // With n = 4 and an insert at 1, row 3 goes to 4, 2 to 3 and 1 to 2. The test of n
            // above guarantees that row n exists.
            for (int k = n - 1; k >= angleRow_; --k)
                form_.angle[static_cast<size_t>(k + 1)] = form_.angle[static_cast<size_t>(k)];
        }
        ++n;
    }
    for (int c = 0; c < 3; ++c)
        form_.angle[static_cast<size_t>(target)][static_cast<size_t>(c)] =
            FirstCommaToPoint(platform::trimBlanks(form.text[static_cast<size_t>(c)]));
    state_.NumAngles = n;
    return true;
}

void GlassTypesEditor::deleteAngle() {
    int& n = form_.numAngles;
    // A row below the table holds nothing to delete.
    if (n == 0 || angleRow_ >= n) return;
    // Moves later rows up one, in rising order: with n = 5 and row 1, row 2 goes to 1, 3 to 2 and
    // 4 to 3.
    for (int k = angleRow_; k < n - 1; ++k)
        form_.angle[static_cast<size_t>(k)] = form_.angle[static_cast<size_t>(k + 1)];
    // The vacated last row is blanked because store copies all kAngleRows rows, used or not, and
    // it would otherwise reach the file.
    form_.angle[static_cast<size_t>(n - 1)] = {};
    --n;
    state_.NumAngles = n;
}

// Gives four lines per glass: columns 1 to 8, then one line for each of the three angle columns.
// It reads table_ and not the form, so edits on screen appear only after store.
std::vector<std::string> GlassTypesEditor::lines() const {
    std::vector<std::string> out;
    for (int i = 1; i <= table_->NumGlassTypes; ++i) {
        const auto& row = table_->cell[static_cast<size_t>(i)];
        std::string first;
        for (int c = 1; c <= 8; ++c) first += row[static_cast<size_t>(c)] + "\t";
        out.push_back(first);
        for (int column : kSlotColumns) {
            std::string line;
            // Unused rows are written as empty values, so each angle line has the same number of
            // fields whatever the count.
            for (int slot = 0; slot < kAngleRows; ++slot)
                line += row[static_cast<size_t>(column + slot)] + "\t";
            out.push_back(line + "\t");
        }
    }
    return out;
}

// The form is checked and stored first, since lines takes its text from the table. If the user
// declines or the write fails, the stored table remains and OK can be pressed again; the case is
// marked only after a successful write.
bool GlassTypesEditor::ok() {
    if (!check()) return false;
    store();
    if (!shell::confirmDroppingSkipped(prompter_, read_, kGlassTitle)) return false;
    if (!shell::writeCaseFile(prompter_, state_.CurProjectDir, kGlassFile, lines(), kGlassTitle))
        return false;
    // What was skipped on reading is no longer in the file, so a further ok has nothing left to
    // ask about.
    read_ = ReadResult{};
    shell::markCurrentCase(prompter_, state_, {true, true, true, true, true, true}, true);
    return true;
}

}  // namespace zomar::glazing
