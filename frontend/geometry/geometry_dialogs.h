// The Qt forms of the building geometry: `Surface`, the building-element
// editor bound to ElementEditor by its designer names; `VolumeSurfaces`, the
// count of elements per zone; `yttershape`, the overview of the shapes;
// `ListOfBuildingElements`, the elements facing outdoors. The forms hold no
// rule: each user action goes to the model, and the form shows the model's
// state again (refresh).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <map>
#include <string>

#include "frontend/geometry/building_views.h"
#include "frontend/geometry/element_editor.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/shell_context.h"

namespace zomar::geometry {

class SurfaceForm : public QDialog {
    Q_OBJECT
  public:
    SurfaceForm(shell::ShellContext& context, QWidget* parent = nullptr);
    ~SurfaceForm() override;
    // Reads the case; false (with a message) when its element file cannot be
    // used: the form is not to be shown.
    bool load();
    ElementEditor& editor() { return editor_; }
    // Shows the model's state in the controls.
    void refresh();
    // The buttons (the tests press them here, the user through the form).
    void okPressed();
    void cancelPressed();
    void reject() override;  // the close box and Escape act as Cancel

    QWidget* control(const std::string& name) const;

  private:
    QLineEdit* addBox(QWidget* parent, const char* name, int width);
    QComboBox* addCombo(QWidget* parent, const char* name, int width);
    QLabel* addLabel(QWidget* parent, const char* name, const char* caption,
                     const char* control = nullptr);
    // Stores the text of the box that has the focus: Enter does not move the
    // focus, and every command must see what was typed last.
    void commitFocused();
    void afterCheck(bool passed);
    void runCommand(bool (ElementEditor::*command)());

    shell::ShellContext& context_;
    ElementEditor editor_;
    bool updating_ = false;
    std::map<std::string, QLineEdit*> boxes_;
    std::map<std::string, QComboBox*> combos_;
    std::map<std::string, QGroupBox*> frames_;
    std::map<std::string, QLabel*> labels_;
    std::map<std::string, std::string> labelControl_;  // a caption label and the control it names
    std::map<std::string, QPushButton*> buttons_;
    QListWidget* list_;
    QLabel *leak_, *leakP_, *label45_, *label46_, *label43_, *label44_;
    QCheckBox* excl_;
};

// The count of element sides per zone.
class VolumeSurfacesDialog : public QDialog {
    Q_OBJECT
  public:
    VolumeSurfacesDialog(const std::vector<ZoneCount>& rows, QWidget* parent = nullptr);
    QTableWidget* grid() const { return grid_; }

  private:
    QTableWidget* grid_;
};

// The overview of the five shapes with their dimension letters.
class ShapeOverview : public QDialog {
    Q_OBJECT
  public:
    explicit ShapeOverview(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The elements facing outdoors, by orientation.
class OutdoorListDialog : public QDialog {
    Q_OBJECT
  public:
    OutdoorListDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    // Writes DAT1.DAT afresh and reads it; false (with a message) when the
    // geometry cannot be written.
    bool load();
    void showView(Orientation view);
    QTableWidget* grid() const { return grid_; }

  private:
    shell::ShellContext& context_;
    OutdoorElements list_;
    QLabel* gridLabel_;
    QTableWidget* grid_;
    QLineEdit *tn_, *ns_;
    QRadioButton* options_[3];
};

// Connects the building elements, the 3-D view and the element list to
// WINDOW's commands.
void connectGeometryCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::geometry
