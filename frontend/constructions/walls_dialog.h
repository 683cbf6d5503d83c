// Walls, the wall-construction editor: the wall list, the layer grid with
// the U-value and the material list from which layers are picked; thin
// widgets over a WallsEditor. Its "Opaque materials" button opens the
// opaque-material editor, which sees the walls held here.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "frontend/constructions/walls_editor.h"
#include "frontend/shell/shell_context.h"
#include "platform/qt/qt_modal.h"

namespace zomar::constructions {

class WallsDialog : public QDialog {
    Q_OBJECT
  public:
    WallsDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    bool load();
    WallsEditor& editor() { return editor_; }

    // How the opaque-material editor is shown (a test drives it instead).
    shell::ModalRunner runModal = shell::runCentred;

    // Shows wall INDEX; false when the wall shown may not be left.
    bool selectEntry(int index);
    void pickMaterial(int index);
    void openOpaqueMaterials();
    bool pressOk();
    void reject() override;

  private:
    void refresh();

    shell::ShellContext& context_;
    WallsEditor editor_;
    QListWidget* wallList_;
    QTableWidget* layers_;
    QListWidget* materials_;
    QLineEdit* uValue_;
    QPushButton *addWall_, *deleteWall_, *copyWall_, *renameWall_;
    QPushButton *addLayer_, *insertLayer_, *deleteLayer_, *editLayer_;
    QPushButton *opaque_, *ok_, *cancel_, *help_;
    bool refreshing_ = false;
};

}  // namespace zomar::constructions
