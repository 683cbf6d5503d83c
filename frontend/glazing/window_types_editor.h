// The window types of a project, WNDTP.LIB: per line the type number (1 to
// 40), the name, the pane count P and, per pane, its glass type's name and
// whether it is mounted reversed, with the width (mm) and the gas type's
// name of the gap after each pane but the last; all 20 fields are written.
// Building elements name window types by number, so a type keeps its number
// for life, a new type takes the lowest free one, and a type in use cannot
// be deleted.
//
// WindowTypesEditor holds the rules of the editor Wind_Types: the list of
// types, the pane grid of the type shown, the pane dialog AddGaGl, saving,
// and the rating of a type the user selects (the project window library
// written, the rating library asked, its three values shown).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/glazing/row_mode.h"
#include "frontend/model/app_state.h"
#include "frontend/model/libraries.h"
#include "frontend/model/read_outcome.h"
#include "platform/prompt.h"

namespace zomar::glazing {

inline constexpr int kHelpWindowTypes = 12005;
inline constexpr const char* kWindowTypesFile = "Wndtp.LIB";
inline constexpr const char* kWindowTypesTitle = "Window types";
inline constexpr const char* kPanesMissing = "Panes are missing for one of the window types";
inline constexpr int kPaneRows =
    9;  // grid rows 1..9: pane p in row 2p - 1, the gap after it in row 2p
inline constexpr int kPaneColumns = 5;  // "Pane", "Glass", "Gas", "Gap", "Reversed"

// The list item of type N: the number with two digits, "| " and the name.
std::string windowTypeItem(int number, const std::string& name);
int windowTypeItemNumber(const std::string& item);

// What the rating library gives for a window type.
struct RatingOutcome {
    bool ok = false;
    double uValue = 0, gValue = 0, directTrans = 0;
    std::string message;  // why it failed
};
// Rates window type TYPE of the Wndw.Lib that PROJECTDIR holds.
using WindowRater = std::function<RatingOutcome(const std::filesystem::path& projectDir, int type)>;

// The pane dialog AddGaGl: its mode and what it shows and returns.
using PaneMode = RowMode;
struct PaneForm {
    std::string glass;      // Combo1
    bool reversed = false;  // Check1
    std::string gas;        // Combo2
    std::string gap;        // Text1, mm
};
// The fields of the dialog the focus can go to.
enum class PaneField { Combo1, Combo2, Text1 };

class WindowTypesEditor {
  public:
    WindowTypesEditor(AppState& state, Prompter& prompter, WindowRater rater = {});
    ~WindowTypesEditor();

    // Reads WNDTP.LIB and shows the first type (not rated). False (after a
    // message naming the file) when it cannot be read.
    bool load();

    const std::vector<std::string>& items() const { return items_; }  // List1
    int currentItem() const { return current_; }                      // CurrentTypeIndex; -1 none
    std::string caption() const;
    // Pane grid rows 1..9 (0-based here), columns 0..4.
    const std::array<std::array<std::string, kPaneColumns>, kPaneRows>& grid() const {
        return grid_;
    }
    int numPanes() const { return numPanes_; }
    int gridRow() const { return gridRow_; }
    void setGridRow(int row);
    bool paneDeleteEnabled() const { return numPanes_ > 0; }
    // The three values of "Window properties", as shown.
    // U, g and Tsol of the type shown: those of its last rating, empty when
    // another type was rated last or its panes changed since.
    const std::array<std::string, 3>& rating() const;
    const WndTp& table() const { return *table_; }

    // A selection of the user in List1: the type shown before stored and the
    // library written, the selected type shown and rated.
    void selectItem(int index);
    void addType();
    void deleteType();

    // The pane commands. startPane tells whether the dialog opens (and
    // refuses Add and Insert at 5 panes with the message); the dialog's
    // fields come from paneForm. finishPane stores the grid, writes the
    // library and marks every case, whether the dialog was confirmed or
    // not.
    bool startPane(PaneMode mode);
    PaneForm paneForm(PaneMode mode) const;
    // Whether the dialog asks a gap and a gas (not for the first pane).
    bool paneAsksGap(PaneMode mode) const;
    // The dialog's OK. False (FOCUS set) when a check fails.
    bool confirmPane(PaneMode mode, const PaneForm& form,
                     std::optional<PaneField>* focus = nullptr);
    void finishPane();
    void deletePane();
    // The names the pane dialog offers, read from GLASSTP.INP and GASTP.INP.
    std::vector<std::string> glassNames() const;
    std::vector<std::string> gasNames() const;

    // "&Ok": refused while the type shown has no pane; else stores, writes,
    // marks. True when the editor may close. "&Cancel" closes without storing.
    bool ok();
    std::vector<std::string> lines() const;

  private:
    void fillList();
    void clearGrid();
    void showPanes(int number);
    void storePanes();
    bool writeTypes();
    int firstFreeNumber() const;
    bool isPaneRow(int row) const;
    void rate(int number);
    int shownType() const;  // the number of the type shown; 0: none
    void panesChanged();    // the panes of the type shown changed
    void setPanes(const std::vector<std::array<std::string, 2>>& panes,
                  const std::vector<std::array<std::string, 2>>& gaps);
    std::vector<std::array<std::string, 2>> panes() const;  // glass, reversed flag
    std::vector<std::array<std::string, 2>> gaps() const;   // gas, width

    AppState& state_;
    Prompter& prompter_;
    WindowRater rater_;
    std::unique_ptr<WndTp> table_;
    std::vector<std::string> items_;
    int current_ = -1;
    std::array<std::array<std::string, kPaneColumns>, kPaneRows> grid_{};
    int numPanes_ = 0;
    int gridRow_ = 0;
    std::array<std::string, 3> rating_;
    int ratedType_ = 0;  // the type RATING_ belongs to; 0: none
    ReadResult read_;
};

}  // namespace zomar::glazing
