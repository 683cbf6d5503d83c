// The glass types of a project, GLASSTP.INP: per type a record of four
// lines, the name, the emittances of the two faces (%), the data type and
// its values (1: a table of transmittance and front and back reflectance by
// angle of incidence, evenly spaced from 0 to 90 degrees; 2: thickness,
// refractive index and extinction coefficient; 3: normal transmittance and
// reflectance in whole percent). Window types name glass types by name, so
// a type in use cannot be deleted and no type is renamed.
//
// GlassTypesEditor holds the rules of the editor Glass_types and of its
// angle-row dialog AddAngle; the Qt dialogs only show its state.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/glazing/row_mode.h"
#include "frontend/model/app_state.h"
#include "frontend/model/libraries.h"
#include "frontend/model/read_outcome.h"
#include "frontend/shell/editor_form.h"
#include "platform/prompt.h"

namespace zomar::glazing {

inline constexpr int kHelpGlass = 12006;
inline constexpr const char* kGlassFile = "Glasstp.INP";
inline constexpr const char* kGlassTitle = "Glass types";
inline constexpr int kAngleRows = 11;

// The fields of the form that a check can send the focus to.
enum class GlassFocus { Front, Back, Combo1, Text3, Text4, Text5 };

// The form of the glass type shown.
struct GlassForm {
    std::string front;                    // text1: emittance of the front face, %
    std::string back;                     // Text2: emittance of the back face, %
    std::string dataType = "1";           // Combo1: "1", "2" or "3"
    std::array<std::string, 3> property;  // Text3, Text4, Text5
    // Grid1 rows 1..11, columns 1..3: transmittance, front and back reflectance.
    std::array<std::array<std::string, 3>, kAngleRows> angle;
    int numAngles = 0;  // NumAngles
};

struct GlassCheck {
    std::string message;
    std::optional<GlassFocus>
        focus;  // the field of the last failing line; none for the 90-degree line
    bool passed() const { return message.empty(); }
};

// CheckGlassType on FORM.
GlassCheck checkGlassType(const GlassForm& form);

// The angle-row dialog AddAngle: transmittance, front and back reflectance.
enum class AngleField { transm, Absf, Absb };
inline constexpr int kAngleFieldCount = 3;
const char* angleFieldName(AngleField field);
using AngleForm = shell::EditorForm<AngleField, kAngleFieldCount>;
using AngleCheck = shell::EditorCheck<AngleField>;  // the focus: the field of the last line
AngleCheck checkAngleRow(const AngleForm& form);

// How AddAngle opens.
using AngleMode = RowMode;

class GlassTypesEditor {
  public:
    GlassTypesEditor(AppState& state, Prompter& prompter);
    ~GlassTypesEditor();

    // Reads GLASSTP.INP of the current project and shows the first type.
    // False (after a message naming the file) when it cannot be read.
    bool load();

    std::vector<std::string> names() const;   // List1
    int current() const { return current_; }  // the glass type shown (0-based), -1 none
    const GlassForm& form() const { return form_; }
    // The angle column of Grid1, rows 1..11.
    std::vector<std::string> angleColumn() const;

    // The user's edits of the form.
    void setFront(const std::string& text) { form_.front = text; }
    void setBack(const std::string& text) { form_.back = text; }
    void setDataType(const std::string& type) { form_.dataType = type; }
    void setProperty(int index, const std::string& text);  // 0..2: Text3..Text5

    // A selection of the user in List1: refused (the type shown stays
    // selected) while the type shown fails its check.
    bool selectEntry(int index);
    // The field a failed check sends the focus to; cleared when read.
    std::optional<GlassFocus> takeFocusRequest();
    void addGlass();
    void deleteGlass();

    // The angle rows: the current row of Grid1 (0-based).
    int angleRow() const { return angleRow_; }
    void setAngleRow(int row);
    // "A&dd" / "&Insert": false (after the message) with 11 rows.
    bool startAngle(AngleMode mode);
    AngleForm currentAngle() const;  // the fields of "&Edit"
    // The dialog's OK: the check, then the row written. False (FOCUS set) on a failed check.
    bool confirmAngle(AngleMode mode, const AngleForm& form,
                      std::optional<AngleField>* focus = nullptr);
    void deleteAngle();

    // "&Ok": the check, the library written, every case marked. True when
    // the editor may close. "&Cancel" closes without writing.
    bool ok();
    std::vector<std::string> lines() const;

  private:
    bool check();
    void store();
    void show(int index);
    void emptyForm();

    AppState& state_;
    Prompter& prompter_;
    std::unique_ptr<GlassTp> table_;
    ReadResult read_;
    GlassForm form_;
    int current_ = -1;
    int angleRow_ = 0;
    std::optional<GlassFocus> focusRequest_;
};

}  // namespace zomar::glazing
