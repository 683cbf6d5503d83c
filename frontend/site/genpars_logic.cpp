/*
 * Holds the general parameters as text, checks them and moves them to and from GENPARS.INP. load()
 * lays the file's values over the defaults, the setters change the form as the user works, and
 * ok() checks, writes and marks the case in that order. The two choose methods also rewrite a
 * coefficient, which is why load() calls them in a fixed order.
 */
#include "frontend/site/genpars_logic.h"

#include "frontend/model/case_inputs.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/shell/editor_support.h"
#include "platform/text.h"

namespace zomar::site {

namespace {
// In the order of GenParsField, whose value is the index.
constexpr const char* kNames[kGenParsFieldCount] = {"Reflect", "RSoil", "Exter", "Inter", "Loops"};
}

const char* genParsFieldName(GenParsField field) {
    return kNames[static_cast<int>(field)];
}

GenParsCheck checkGenPars(const GenParsForm& f) {
    struct Rule {
        GenParsField field;
        const char* head;
        ValueRange range;
    };
    static const Rule rules[] = {
        {GenParsField::Reflect, "Reflectivity must be a value (", kReflectivityRange},
        {GenParsField::RSoil, "R-soil must be a value (", kSoilResistanceRange},
        {GenParsField::Exter, "Exterior coeff. must be a value (", kExteriorCoefficientRange},
        {GenParsField::Inter, "Interior coeff. must be a value (", kInteriorCoefficientRange},
        {GenParsField::Loops, "Loops must be a value (", kFirstDayLoopsRange},
    };
    GenParsCheck check(std::vector<std::string>(std::begin(f.text), std::end(f.text)));
    // The loop goes on after a failure, so each field out of range is reported to check.
    for (const Rule& r : rules) {
        const std::string text = platform::trimBlanks(f[r.field]);
        if (shell::inSingleRange(text, r.range)) continue;
        // Calculate puts its own fixed text into Inter; this exception lets that text pass
        // although it fails the range test.
        if (r.field == GenParsField::Inter && IsCalculatedInteriorCoefficient(f.calculate, text))
            continue;
        check.fail(r.field, shell::rangeLine(r.head, r.range));
    }
    return check;
}

std::vector<std::string> genParsLines(const GenParsForm& f) {
    // One IR flag, five fields and the Calculate flag make the 7 lines, which load() reads as
    // pars[1], pars[2] to pars[6] and pars[7].
    std::vector<std::string> lines{f.externalIR ? "Y" : "N"};
    for (const std::string& t : f.text) lines.push_back(platform::trimBlanks(t));
    lines.push_back(f.calculate ? kCalculatedFlag : "N");
    return lines;
}

bool GenParsEditor::load() {
    form_ = GenParsForm{};
    GenParsData pars;
    if (!shell::acceptReadResult(prompter_, ReadGenPars(state_.CurCaseDir, pars),
                                 "General Parameters"))
        return false;
    // Must come before the loop, because it overwrites Exter. For "N" and a stored 14, Exter
    // becomes 15.0 here and 14 in the loop; the other way round the 14 would be lost.
    chooseExternalIR(platform::trimBlanks(pars[1]) == "Y");
    for (int i = 0; i < kGenParsFieldCount; ++i) {
        const std::string value = platform::trimBlanks(pars[2 + i]);
        // An empty value keeps the default, or for Exter the coefficient just set.
        if (!value.empty()) form_.text[i] = value;
    }
    // Comes after the loop so that the flag decides over the stored Inter: Calculate replaces it,
    // and Set empties it if it is the calculated mark.
    chooseCalculate(platform::trimBlanks(pars[7]) == kCalculatedFlag);
    // The choose calls above raise both flags, so they are cleared last.
    modified_ = false;
    exterBlue_ = false;
    return true;
}

void GenParsEditor::setText(GenParsField field, const std::string& text) {
    if (form_[field] == text) return;
    form_[field] = text;
    modified_ = true;
}

void GenParsEditor::chooseExternalIR(bool yes) {
    form_.externalIR = yes;
    setText(GenParsField::Exter, yes ? "11.0" : "15.0");
    exterBlue_ = true;
    // Set even when Exter already had this text, since setText() then returns without raising the
    // flag.
    modified_ = true;
}

void GenParsEditor::chooseCalculate(bool calculate) {
    form_.calculate = calculate;
    if (calculate)
        setText(GenParsField::Inter, kCalculatedCoefficient);
    else if (form_[GenParsField::Inter] == kCalculatedCoefficient)
        setText(GenParsField::Inter, "");
}

bool GenParsEditor::ok(std::optional<GenParsField>* focus) {
    if (!shell::acceptCheck(prompter_, checkGenPars(form_), focus)) return false;
    if (!shell::writeCaseFile(prompter_, state_.CurCaseDir, kGenParsFile, genParsLines(form_),
                              "General Parameters"))
        return false;
    shell::markCurrentCase(prompter_, state_, {false, false, false, false, false, true});
    modified_ = false;
    return true;
}

bool GenParsEditor::cancel(std::optional<GenParsField>* focus) {
    return shell::cancelEditor(prompter_, modified_, "General parameters",
                               [&] { return ok(focus); });
}

}  // namespace zomar::site
