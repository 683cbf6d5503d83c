// The general-parameters editor's rules: long-wave radiation, ground
// reflectivity, soil resistance, film coefficients and the loops of the
// first day, kept in GENPARS.INP of the case.
#pragma once

#include <optional>
#include <string>

#include "frontend/model/app_state.h"
#include "frontend/model/case_inputs.h"
#include "frontend/shell/editor_form.h"
#include "platform/prompt.h"

namespace zomar::site {

inline constexpr int kHelpGenPars = 12164;

enum class GenParsField { Reflect, RSoil, Exter, Inter, Loops };
inline constexpr int kGenParsFieldCount = 5;
const char* genParsFieldName(GenParsField field);

struct GenParsForm {
    bool externalIR = true;  // Option1: "Yes" (index 0) or "No"
    bool calculate = true;   // Option2 "Calculate" or Option3 "Set"
    std::string text[kGenParsFieldCount] = {"20", "1.87", "11.0", kCalculatedCoefficient, "20"};

    std::string& operator[](GenParsField f) { return text[static_cast<int>(f)]; }
    const std::string& operator[](GenParsField f) const { return text[static_cast<int>(f)]; }
};

using GenParsCheck = shell::EditorCheck<GenParsField>;

GenParsCheck checkGenPars(const GenParsForm& form);

// The 7 lines of GENPARS.INP.
std::vector<std::string> genParsLines(const GenParsForm& form);

class GenParsEditor {
  public:
    GenParsEditor(AppState& state, Prompter& prompter) : state_(state), prompter_(prompter) {}

    // Defaults, then GENPARS.INP of the current case. False (after a message
    // naming the file) when the file is there but cannot be read.
    bool load();

    const GenParsForm& form() const { return form_; }
    bool modified() const { return modified_; }
    // Exter is shown in blue after a click on an IR option.
    bool exterHighlighted() const { return exterBlue_; }
    bool interEnabled() const { return !form_.calculate; }

    void setText(GenParsField field, const std::string& text);
    // "Yes" sets Exter to 11.0, "No" to 15.0.
    void chooseExternalIR(bool yes);
    // "Calculate" sets Inter to -1 and locks it; "Set" unlocks it and empties a -1.
    void chooseCalculate(bool calculate);

    // OK: the checks, GENPARS.INP and the mark of Zqv (on every save).
    bool ok(std::optional<GenParsField>* focus = nullptr);
    bool cancel(std::optional<GenParsField>* focus = nullptr);

  private:
    AppState& state_;
    Prompter& prompter_;
    GenParsForm form_;
    bool modified_ = false;
    bool exterBlue_ = false;
};

}  // namespace zomar::site
