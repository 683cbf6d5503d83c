/*
 * Keeps a project's gas types in memory and enforces the rules for changing them. load copies the
 * table it reads into rows_; an edit then goes through startDialog, currentForm and confirm, and
 * ok turns the rows into text and writes them. current_ may point below the last gas, so the
 * methods that use it compare it with the size of rows_ first. read_ carries the outcome of the
 * read from load to ok, where lines that were skipped need the user's consent before they are
 * lost. Renaming and deleting consult the window types first, because those refer to a gas by its
 * name.
 */
#include "frontend/glazing/gas_editor.h"

#include <memory>

#include "calc/common/window/winlib.h"
#include "frontend/glazing/type_names.h"
#include "frontend/model/libraries.h"
#include "frontend/model/text_helpers.h"
#include "frontend/shell/editor_support.h"
#include "platform/text.h"

namespace zomar::glazing {

// The array is indexed by the enum value, so its order must follow GasField.
const char* gasFieldName(GasField field) {
    static const char* names[] = {"namegas", "k", "dk", "u", "du", "r", "dr", "p", "dp"};
    return names[static_cast<int>(field)];
}

// The first entry is empty because the name has no value label; checkGas asks only for positions 1
// to 8.
const char* gasValueName(GasField field) {
    static const char* names[] = {"", "C", "dC/dT", "V", "dV/dT", "D", "dD/dT", "P", "dP/dT"};
    return names[static_cast<int>(field)];
}

// Gathers a line for each failing rule rather than stopping at the first, so one message shows the
// user all that is to be mended. Lines end in "\r", and the note for the field is put before it.
GasCheck checkGas(const GasForm& form, const std::vector<std::string>& others) {
    GasCheck check(form);
    auto fail = [&](GasField f, const std::string& line) {
        check.message += line + check.noteFor(f) + "\r";
        // The focus only moves towards later fields: with failures at positions 1 and 8 it ends on
        // 8.
        if (!check.focus || static_cast<int>(f) > static_cast<int>(*check.focus)) check.focus = f;
    };
    const std::string name = platform::trimBlanks(form[GasField::namegas]);
    if (name.empty()) {
        fail(GasField::namegas, "Name is missing");
    } else if (std::string problem = typeNameProblem(name, kGasNameLength); !problem.empty()) {
        fail(GasField::namegas, problem);
    } else if (std::string taken = duplicateTypeName(name, others, "gas"); !taken.empty()) {
        fail(GasField::namegas, taken);
    }
    // Position 0 is the name; after it values and slopes alternate, so the pairs are (1, 2), (3,
    // 4), (5, 6) and (7, 8).
    for (int i = 1; i < kGasFieldCount; i += 2) {
        const auto value = static_cast<GasField>(i), slope = static_cast<GasField>(i + 1);
        const std::string a = platform::trimBlanks(form[value]),
                          b = platform::trimBlanks(form[slope]);
        // A value must be a number both for the editor's rule and for the
        // reader of the window library, which needs a digit before the
        // exponent ("e+5" is no number there).
        auto number = [](const std::string& t) {
            return IsRealNumberText(t) && zc::window::isLibraryReal(t);
        };
        const bool aOk = number(a), bOk = number(b);
        if (!aOk)
            fail(value, std::string(gasValueName(value)) + " must be a real or integer number");
        if (!bOk)
            fail(slope, std::string(gasValueName(slope)) + " must be a real or integer number");
        // Conductivity, viscosity, density and Prandtl number stay above 0
        // over the temperatures a window meets.
        if (aOk && bOk) {
            // A straight line has its lowest point at one end of the interval, so testing -50 and
            // 100 covers all temperatures between. With a = 0.02 and b = 0.0005 the value at -50
            // is 0.02 - 0.025 = -0.005, which is refused although a itself is positive.
            const double a0 = LeadingNumber(a), b0 = LeadingNumber(b);
            if (!(a0 - 50.0 * b0 > 0.0 && a0 + 100.0 * b0 > 0.0))
                fail(value, std::string(gasValueName(value)) + " + " + gasValueName(slope) +
                                " x t must be above 0 for t from -50 to 100 \xB0"
                                "C");
        }
    }
    return check;
}

// The rows are emptied before the read, so a refused read leaves no gases of an earlier load
// behind.
bool GasesEditor::load() {
    rows_.clear();
    current_ = 0;
    GasTp table;
    read_ = ReadGasTypes(state_.CurProjectDir, table);
    if (!shell::acceptReadResult(prompter_, read_, kGasTitle)) return false;
    // The table that was read counts rows and columns from 1, rows_ from 0: cell[1][1] becomes
    // rows_[0][0].
    for (int i = 1; i <= table.NumGasTypes; ++i) {
        GasRow row;
        for (int c = 0; c < kGasFieldCount; ++c)
            row[static_cast<size_t>(c)] =
                table.cell[static_cast<size_t>(i)][static_cast<size_t>(c + 1)];
        rows_.push_back(row);
    }
    return true;
}

// Accepts any of the kGasRows grid rows, also one without a gas; other numbers leave the current
// row as it was.
void GasesEditor::setCurrentRow(int row) {
    if (row >= 0 && row < kGasRows) current_ = row;
}

bool GasesEditor::startDialog(GasMode mode) {
    // A row below the last gas type holds no gas to edit or to insert before.
    if (mode != GasMode::Add && current_ >= static_cast<int>(rows_.size())) return false;
    // Only Add and Insert make the table longer, so Edit stays possible when it is full.
    if (mode != GasMode::Edit && rows_.size() >= static_cast<size_t>(kGasRows)) {
        prompter_.message("MESSAGE", "Maximum number of gas types = " + SignedNumberText(kGasRows),
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    return true;
}

// On a row without a gas the form is returned as constructed, with no row copied in.
GasForm GasesEditor::currentForm() const {
    GasForm form;
    if (current_ < static_cast<int>(rows_.size())) form.text = rows_[static_cast<size_t>(current_)];
    return form;
}

// A row of -1 matches no index, so a new gas is compared with the names of all rows.
std::vector<std::string> GasesEditor::namesBut(int row) const {
    std::vector<std::string> names;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (static_cast<int>(i) != row) names.push_back(rows_[i][0]);
    return names;
}

// Repeats the limits of startDialog, then checks the form, and changes rows_ only after the last
// possible refusal. A false return therefore leaves the table untouched.
bool GasesEditor::confirm(GasMode mode, const GasForm& form, std::optional<GasField>* focus) {
    const bool editing = mode == GasMode::Edit;
    if (editing ? current_ >= static_cast<int>(rows_.size())
                : rows_.size() >= static_cast<size_t>(kGasRows))
        return false;
    // The edited row's own name is left out of the comparison; otherwise a gas that keeps its name
    // would count as a duplicate of itself.
    if (!shell::acceptCheck(prompter_, checkGas(form, namesBut(editing ? current_ : -1)), focus))
        return false;
    GasRow row;
    for (int c = 0; c < kGasFieldCount; ++c)
        row[static_cast<size_t>(c)] =
            FirstCommaToPoint(platform::trimBlanks(form.text[static_cast<size_t>(c)]));
    if (editing) {
        // The window types are read only for a real change of name; new values under the same name
        // need no such test.
        const std::string old = platform::trimBlanks(rows_[static_cast<size_t>(current_)][0]);
        if (!sameTypeName(old, row[0])) {
            // Window types name their gases: a gas they use keeps its name.
            auto windows = std::make_unique<WndTp>();
            ReadResult read;
            const bool unused = IsGlassOrGasUnused(state_.CurProjectDir, *windows, old, 2, &read);
            // An unreadable window file blocks the rename whatever unused holds, since the use of
            // the old name cannot be established.
            if (read.outcome == ReadOutcome::Unreadable || !unused) {
                prompter_.message(
                    "MESSAGE",
                    read.outcome == ReadOutcome::Unreadable
                        ? ReadProblemText(read) + "\rThe gas type is not renamed."
                        : "This type of gas is referenced in a window and can not be renamed",
                    Buttons::Ok, Icon::Warning);
                if (focus) *focus = GasField::namegas;
                return false;
            }
        }
        rows_[static_cast<size_t>(current_)] = row;
    } else if (mode == GasMode::Insert && current_ < static_cast<int>(rows_.size())) {
        // The new gas takes the current position and the rest move down: inserting at 1 in three
        // rows moves old rows 1 and 2 to 2 and 3.
        rows_.insert(rows_.begin() + current_, row);
    } else {
        rows_.push_back(row);
    }
    return true;
}

// current_ stays as it is after the erase. When the last row goes, it points just past the end,
// which the size tests elsewhere treat as a row without a gas.
void GasesEditor::deleteCurrent() {
    if (current_ >= static_cast<int>(rows_.size())) return;
    const std::string name = platform::trimBlanks(rows_[static_cast<size_t>(current_)][0]);
    auto windows = std::make_unique<WndTp>();
    ReadResult read;
    const bool unused = IsGlassOrGasUnused(state_.CurProjectDir, *windows, name, 2, &read);
    // This comes before the test of unused, whose answer means nothing when the windows could not
    // be read.
    if (read.outcome == ReadOutcome::Unreadable) {
        prompter_.message("MESSAGE", ReadProblemText(read) + "\rThe gas type is not deleted.",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    if (!unused) {
        prompter_.message("MESSAGE",
                          "This type of gas is referenced in a window and can not be deleted",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    rows_.erase(rows_.begin() + current_);
}

std::vector<std::string> GasesEditor::lines() const {
    std::vector<std::string> out;
    for (const GasRow& row : rows_) {
        std::string line;
        for (const std::string& value : row) line += platform::trimBlanks(value) + "\t";
        out.push_back(line);
    }
    return out;
}

// Consent to losing skipped lines is asked before the file is overwritten, and the case is marked
// only once the write has succeeded. A false return leaves the rows in memory for another try.
bool GasesEditor::ok() {
    if (!shell::confirmDroppingSkipped(prompter_, read_, kGasTitle)) return false;
    if (!shell::writeCaseFile(prompter_, state_.CurProjectDir, kGasFile, lines(), kGasTitle))
        return false;
    // The file now holds just these rows, so the old read outcome is cleared and a later ok does
    // not ask about the same skipped lines again.
    read_ = ReadResult{};
    shell::markCurrentCase(prompter_, state_, {true, true, true, true, true, true}, true);
    return true;
}

}  // namespace zomar::glazing
