// The output editor's rules: the output type of a case, the files the
// thermal program writes with hourly output, the quantities of each zone and
// the one comfort zone, kept in OUTPUT.INP of the case.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/model/case_inputs.h"
#include "platform/prompt.h"

namespace zomar::site {

inline constexpr int kHelpOutput = 12114;
inline constexpr int kOutputQuantities =
    6;  // temperature, heating, cooling, sol(out), sol(in), sol(abs)

struct OutputForm {
    int zoneCount = 0;
    int outputType = -1;        // 0, 1, 2 (Option3D1); -1 none chosen
    bool zoneLoadFile = false;  // Check3D8 "Write calculated data to file Vol_load"
    bool surfaceFile = false;   // Check3D9 "Write calculated data to file Surf_tmp"
    // Zones 1..zoneCount (index 0 unused): the six quantities (Check3D2..7).
    std::array<std::array<bool, kOutputQuantities>, kMaxZones + 1> quantity{};
    int comfortZone = 0;  // the zone whose Check3D1 button is selected; 0 none
};

// The three frames that the output type and the file flags enable.
struct OutputFrames {
    bool fileFlags = false;    // Frame3D4
    bool zoneOutputs = false;  // Frame3D3
    bool comfort = false;      // Frame3D2
};
OutputFrames outputFrames(const OutputForm& form);

// The lines of OUTPUT.INP.
std::vector<std::string> outputInpLines(const OutputForm& form);

// The output type stored for the current case, as the comfort commands test
// it: -1 when none is stored; with no zone the message "There are no
// volumes" is shown and -1 is the result.
int storedOutputType(const AppState& state, Prompter& prompter);

class OutputEditor {
  public:
    OutputEditor(AppState& state, Prompter& prompter) : state_(state), prompter_(prompter) {}

    // The zones of the case and OUTPUT.INP. False (after its message) when
    // the case has no zone or the file cannot be read: the editor closes.
    bool load();

    const OutputForm& form() const { return form_; }
    OutputFrames frames() const { return outputFrames(form_); }
    bool changed() const { return changed_; }

    // "Hourly values" checks both file flags.
    void chooseOutputType(int type);
    void setZoneLoadFile(bool on);
    void setSurfaceFile(bool on);
    void setQuantity(int zone, int quantity, bool on);
    // Marks all six programs of the case at once, saved or not; a new zone
    // is an edit.
    void chooseComfortZone(int zone);

    // OK: true when saved (the editor closes).
    bool ok();
    // Cancel: true when the editor may close.
    bool cancel();

  private:
    AppState& state_;
    Prompter& prompter_;
    OutputForm form_;
    ReadResult read_;  // what the reading of OUTPUT.INP left out
    bool changed_ = false;
};

}  // namespace zomar::site
