/*
 * Keeps the curtain library and the monthly schedule in memory as text, checks and changes them
 * there, and writes them back as whole files. Both editors follow the same path: load() fills the
 * rows and keeps the read result, the edits touch memory alone, and save() first consults that
 * read result and then writes. For the library, rowOf() and formOf() translate between stored rows
 * and the dialog's form, and checkCurtain() judges the form. The schedule is indexed by month from
 * 1, and its edits act on the month being shown.
 */
#include "frontend/constructions/curtains_editor.h"

#include <cmath>
#include <memory>
#include <system_error>

#include "frontend/model/element_use.h"
#include "frontend/model/elements.h"
#include "frontend/model/libraries.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/shell/dialogs.h"
#include "frontend/shell/editor_support.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::constructions {

// The enum value is the index, so the names must stay in the order of CurtainField: RValue is 2
// and gives "RValue". A new field needs its name at the matching place.
const char* curtainFieldName(CurtainField field) {
    static const char* names[] = {"Solar", "Absorp", "RValue", "NAmeMI"};
    return names[static_cast<int>(field)];
}

// Runs through all the checks instead of stopping at the first failure, so one OK can report
// several faults. The form itself is not changed; trimming and the decimal point are applied again
// in rowOf().
CurtainCheck checkCurtain(const CurtainForm& form) {
    CurtainCheck check(form);
    auto fail = [&](CurtainField f, const std::string& line) { check.fail(f, line); };
    const std::string solar = platform::trimBlanks(form[CurtainField::Solar]);
    const std::string absorp = platform::trimBlanks(form[CurtainField::Absorp]);
    const std::string r = platform::trimBlanks(form[CurtainField::RValue]);
    const std::string name = platform::trimBlanks(form[CurtainField::NAmeMI]);
    // Both results are kept because the sum is tested only when each value is valid by itself;
    // otherwise one bad value would be reported twice. With 60 and 50 the sum of 110 is above 100
    // and fails on the transmittance, while 60 and 40 give exactly 100 and pass.
    const bool solarOk = shell::inSingleRange(solar, kPercentRange),
               absorpOk = shell::inSingleRange(absorp, kPercentRange);
    if (!solarOk)
        fail(CurtainField::Solar,
             shell::rangeLine("Transmittance must be a value (", kPercentRange));
    if (!absorpOk)
        fail(CurtainField::Absorp,
             shell::rangeLine("Absorptions must be a value (", kPercentRange));
    // What a curtain transmits and absorbs cannot exceed what falls on it.
    if (solarOk && absorpOk &&
        static_cast<float>(LeadingNumber(solar)) + static_cast<float>(LeadingNumber(absorp)) >
            100.0f)
        fail(CurtainField::Solar,
             shell::rangeLine("Transmittance + Absorptions must be a value (", kPercentRange));
    if (!shell::inSingleRange(r, kCurtainResistanceRange))
        fail(CurtainField::RValue,
             shell::rangeLine("R-value must be a value (> ", kCurtainResistanceRange));
    if (name.empty()) {
        fail(CurtainField::NAmeMI, "Name is missing");
        // The name is checked last, so the focus is set here directly to win over one left by an
        // earlier failure.
        check.focus = CurtainField::NAmeMI;
    } else if (shell::breaksTabLine(name)) {
        // The file holds one curtain per line with TABs between the columns, so such a character
        // would shift the columns or split the record.
        fail(CurtainField::NAmeMI, "Name must not hold a TAB or a line break");
    }
    return check;
}

bool CurtainsEditor::load() {
    // Emptied before reading, so a failed load leaves no rows of an earlier project behind.
    list_ = {};
    const fs::path dir = state_.CurProjectDir;
    auto lib = std::make_unique<MoveInsLib>();
    // The result is kept in the editor because save() needs it to ask about lines that the reading
    // skipped.
    read_ = ReadMoveInsLib(dir, *lib);
    if (!shell::acceptReadResult(prompter_, read_, kCurtainsTitle)) return false;
    // The library's arrays count from 1, as do the three value columns, which are transmittance,
    // absorptance and R-value.
    for (int r = 1; r <= lib->NumMoveInsLib; ++r)
        list_.rows.push_back(
            {lib->number[static_cast<size_t>(r)], lib->name[static_cast<size_t>(r)],
             lib->cell[static_cast<size_t>(r)][1], lib->cell[static_cast<size_t>(r)][2],
             lib->cell[static_cast<size_t>(r)][3]});
    read();
    return true;
}

// With 1, 2 and 4 taken the result is 3. Call it only when canAdd() holds: with fewer than 76 rows
// at least one number from 1 to 76 must be free.
int CurtainsEditor::newNumber() const {
    return list_.lowestFree(1, kMaxCurtains + 1);
}

// The columns follow the file, with the name ahead of the values, and not the order of
// CurtainField. A decimal comma becomes a point, so "0,15" is stored as "0.15"; the name gets the
// same treatment, so its first comma changes too.
CurtainRow CurtainsEditor::rowOf(const std::string& number, const CurtainForm& form) const {
    return {number, FirstCommaToPoint(platform::trimBlanks(form[CurtainField::NAmeMI])),
            FirstCommaToPoint(platform::trimBlanks(form[CurtainField::Solar])),
            FirstCommaToPoint(platform::trimBlanks(form[CurtainField::Absorp])),
            FirstCommaToPoint(platform::trimBlanks(form[CurtainField::RValue]))};
}

// The reverse of rowOf(), except that row[0], the number, is left out because the form has no
// field for it.
CurtainForm CurtainsEditor::formOf(const CurtainRow& row) const {
    CurtainForm form;
    form[CurtainField::NAmeMI] = platform::trimBlanks(row[1]);
    form[CurtainField::Solar] = platform::trimBlanks(row[2]);
    form[CurtainField::Absorp] = platform::trimBlanks(row[3]);
    form[CurtainField::RValue] = platform::trimBlanks(row[4]);
    return form;
}

// Returns true only if the row was removed. With no current row it returns false silently, while
// the two refusals below each show a message.
bool CurtainsEditor::deleteCurrent() {
    if (list_.current < 0) return false;
    const std::string number = platform::trimBlanks(list_.currentRow()[0]);
    const ElementUse use =
        FindElementUse(state_.CurProjectDir, {kFieldMainCurtain, kFieldHoleCurtain}, number);
    // Must come before the test of use.used: if a file could not be read, finding no use proves
    // nothing, and deleting could leave an element naming a curtain that is gone.
    if (!use.known()) {
        prompter_.message("Delete ",
                          "The file " + use.unreadable +
                              " cannot be read, so the use of the curtain is not "
                              "known; it is not deleted.",
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    if (use.used) {
        prompter_.message("Delete ", "The MI is referenced in a surface and can not be deleted ",
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    removeCurrentRow();
    return true;
}

// The question about skipped lines comes before any file is touched, so declining it leaves the
// file as it was.
bool CurtainsEditor::save() {
    const fs::path dir = state_.CurProjectDir;
    if (!shell::confirmDroppingSkipped(prompter_, read_, kCurtainsTitle)) return false;
    if (list_.count() == 0) {
        // An empty library is no file.
        if (const auto file = platform::findFile(dir, kCurtainsFile)) {
            // With an error code the removal reports failure instead of throwing. A file that has
            // disappeared in the meantime is no error and counts as removed.
            std::error_code ec;
            fs::remove(*file, ec);
            if (ec) {
                prompter_.message(kCurtainsTitle,
                                  "The file " + file->string() + " could not be removed.",
                                  Buttons::Ok, Icon::Warning);
                return false;
            }
        }
    } else if (!shell::writeCaseFile(prompter_, dir, kCurtainsFile, lines(), kCurtainsTitle)) {
        return false;
    }
    // Reached only when the file has been written, removed or was already absent for an empty
    // list.
    written();
    return true;
}

// ---- the schedule -----------------------------------------------------------

bool CurtainScheduleEditor::load() {
    const fs::path dir = state_.CurCaseDir;
    read_ = ReadMISched(dir, table_);
    if (!shell::acceptReadResult(prompter_, read_, kScheduleTitle)) return false;
    // Reset only after a successful read, so every load starts at January with nothing to save.
    month_ = 1;
    changed_ = false;
    return true;
}

// Ignores any other month. This keeps month_ within 1 to 12, which the lookups in the table rely
// on because they do not check it.
void CurtainScheduleEditor::showMonth(int month) {
    if (month >= 1 && month <= 12) month_ = month;
}

// Compares the whole stored text, so an empty mode or "3" gives -1 instead of being taken for one
// of the options.
int CurtainScheduleEditor::shownOption() const {
    const std::string& m = mode(month_);
    if (m == "0") return 0;
    if (m == "1") return 1;
    if (m == "2") return 2;
    return -1;
}

// Hours beyond the end of a short profile count as off: with 10 characters stored, hour 11 is
// false. Any character other than '1' is off as well.
bool CurtainScheduleEditor::hourOn(int hour) const {
    const std::string& p = profile(month_);
    return hour >= 1 && hour <= static_cast<int>(p.size()) &&
           p[static_cast<size_t>(hour - 1)] == '1';
}

// Changes the mode and leaves the profile alone, so the hours are still there when the user
// returns to mode "2".
void CurtainScheduleEditor::chooseOption(int option) {
    if (option < 0 || option >= kScheduleModes) return;
    table_[static_cast<size_t>(month_)][1] = std::to_string(option);
    changed_ = true;
}

void CurtainScheduleEditor::setHour(int hour, bool on) {
    if (hour < 1 || hour > 24) return;
    std::string& p = table_[static_cast<size_t>(month_)][2];
    // A short profile is padded with "off" hours first, so that the index below exists: 10 stored
    // characters grow to 24 before hour 15 is set.
    if (p.size() < 24) p.resize(24, '0');
    p[static_cast<size_t>(hour - 1)] = on ? '1' : '0';
    changed_ = true;
}

// Goes through setHour() for each hour, so a short profile is padded and the schedule is marked as
// changed. The mode stays as it is.
void CurtainScheduleEditor::clearHours() {
    for (int h = 1; h <= 24; ++h) setHour(h, false);
}

void CurtainScheduleEditor::fillHours() {
    for (int h = 1; h <= 24; ++h) setHour(h, true);
}

// Copies the mode and the profile together. With month 3 shown, the answer 5 overwrites month 5,
// and 0 overwrites months 1, 2 and 4 to 12. An empty answer changes nothing.
void CurtainScheduleEditor::copyMonth() {
    shell::ValueRequest request{"Target month (0= all other) ", "", "Copy month", 2, true, 0, 12};
    const std::string answer = platform::trimBlanks(shell::askValue(prompter_, state_, request));
    if (answer.empty()) return;
    const double value = LeadingNumber(answer);
    const auto& from = table_[static_cast<size_t>(month_)];
    // The comparison with floor() turns away fractions: 3.5 differs from 3 and is refused.
    if (!IsNumberText(answer) || value != std::floor(value) || value < 0 || value > 12) {
        shell::showWrongValue(prompter_);
    } else if (value == 0) {
        for (int m = 1; m <= 12; ++m)
            if (m != month_) table_[static_cast<size_t>(m)] = from;
    } else {
        // The value is a whole number from 1 to 12 here, so the cast loses nothing. Naming the
        // shown month copies it onto itself, without effect.
        table_[static_cast<size_t>(value)] = from;
    }
    changed_ = true;
}

// The month number comes from the loop and not from the table, so a month filled by copyMonth() is
// still written under its own number.
std::vector<std::string> CurtainScheduleEditor::lines() const {
    std::vector<std::string> out;
    for (int m = 1; m <= 12; ++m)
        out.push_back(std::to_string(m) + "\t" +
                      platform::trimBlanks(table_[static_cast<size_t>(m)][1]) + "\t" +
                      platform::trimBlanks(table_[static_cast<size_t>(m)][2]));
    return out;
}

bool CurtainScheduleEditor::save() {
    const fs::path dir = state_.CurCaseDir;
    if (!shell::confirmDroppingSkipped(prompter_, read_, kScheduleTitle)) return false;
    if (!shell::writeCaseFile(prompter_, dir, kMISchedFile, lines(), kScheduleTitle)) return false;
    // The file now holds just what was written, so the old read result is dropped; a later save
    // would otherwise ask again about lines that are already gone.
    read_ = ReadResult{};
    changed_ = false;
    // Comes last, so a case is not marked for a schedule that failed to reach the disk.
    shell::markCurrentCase(prompter_, state_, {false, false, false, false, true, true});
    return true;
}

// The result tells the dialog whether it may close. save() is handed over as a callback, so saving
// from here follows the same steps as OK.
bool CurtainScheduleEditor::cancel() {
    return shell::cancelEditor(prompter_, changed_, "Mi schedule", [this] { return save(); });
}

}  // namespace zomar::constructions
