/*
 * Shows the wall library in a window and passes the user's commands to the walls editor, which
 * holds all data and rules. After a command the handler calls refresh(), which fills the lists,
 * the layer grid, the U-value and the button states again from the editor. Filling them sets off
 * the same selection signals as a click, so refreshing_ mutes those handlers meanwhile. A material
 * is picked from a list laid over the window, and the other controls are locked or hidden until it
 * closes. The opaque materials window opens on top and is tied to this editor by two callbacks.
 */
#include "frontend/constructions/walls_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "frontend/constructions/opaque_dialog.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_table.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::constructions {

using shell::qs;

namespace {

// The material list: a click on a material picks it, and so does Enter on
// the current one, so that a layer can be picked without a mouse.
class MaterialList : public QListWidget {
  public:
    // The callback gets a position in the list, counted from zero. It hangs on the click and not
    // on a change of the current row, because otherwise moving with the arrow keys would already
    // pick.
    MaterialList(QWidget* parent, std::function<void(int)> pick)
        : QListWidget(parent), pick_(std::move(pick)) {
        connect(this, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { pick_(row(item)); });
    }

  protected:
    // Return is the main key and Enter the one on the number pad. An empty list has the current
    // row -1 and leaves the key to the base class. Accepting the event keeps it from also reaching
    // the dialog behind the list.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            currentRow() >= 0) {
            event->accept();
            pick_(currentRow());
            return;
        }
        QListWidget::keyPressEvent(event);
    }

  private:
    std::function<void(int)> pick_;
};

}  // namespace

// Builds and connects the widgets but reads no file. The contents arrive with load().
WallsDialog::WallsDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("Walls"));
    setWindowTitle(qs(kWallsTitle));

    wallList_ = new QListWidget(this);
    wallList_->setObjectName(QStringLiteral("WallList"));
    wallList_->setFixedSize(260, 150);
    // The row is -1 when the list is emptied. The delayed refresh is bound to this dialog, so it
    // is dropped if the dialog is gone before the timer fires.
    connect(wallList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_ || row < 0) return;
        // A click selects its item after this signal: when the wall shown
        // stays (a refused change), it gets the highlight back once the
        // click is done.
        if (!selectEntry(row)) QTimer::singleShot(0, this, [this] { refresh(); });
    });
    addWall_ = shell::makeButton(this, "Command3D1", "&Add");
    deleteWall_ = shell::makeButton(this, "Command3D4", "De&lete");
    copyWall_ = shell::makeButton(this, "Command3D6", "Co&py");
    renameWall_ = shell::makeButton(this, "Command3D7", "&Rename");
    connect(addWall_, &QPushButton::clicked, this, [this] {
        editor_.addWall();
        refresh();
    });
    connect(deleteWall_, &QPushButton::clicked, this, [this] {
        editor_.deleteWall();
        refresh();
    });
    connect(copyWall_, &QPushButton::clicked, this, [this] {
        editor_.copyWall();
        refresh();
    });
    connect(renameWall_, &QPushButton::clicked, this, [this] {
        editor_.renameWall();
        refresh();
    });

    // The titles follow the column order of LayerRow, because refresh() hands the rows over
    // unchanged.
    layers_ = shell::makeLibraryTable(
        this, "WallLayerList",
        {"Layer", "Thick.(mm)", "Type", "Name", "Conduct.", "Sp. heat", "Density"},
        {620, 1100, 600, 2950, 1000, 1000, 1000}, 8);
    for (int c = 4; c <= 6; ++c)
        layers_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The signal also comes when only the column changes, in which case the same row is simply set
    // again.
    connect(layers_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (refreshing_ || row < 0) return;
        editor_.setCurrentLayer(row);
        refresh();
    });
    // The layer buttons use other access letters than the wall buttons with the same captions, D
    // here against A above, so that each Alt key stays unambiguous.
    addLayer_ = shell::makeButton(this, "Command3D2", "A&dd");
    insertLayer_ = shell::makeButton(this, "Command3D3", "&Insert");
    deleteLayer_ = shell::makeButton(this, "Command3D5", "Dele&te");
    editLayer_ = shell::makeButton(this, "Command3D9", "&Edit");
    connect(addLayer_, &QPushButton::clicked, this, [this] {
        editor_.openPicker(PickMode::Add);
        refresh();
    });
    // One button with two duties: while the list is open it reads Close and ends the picking,
    // whether that was begun by Add or by Insert.
    connect(insertLayer_, &QPushButton::clicked, this, [this] {
        if (editor_.pickerOpen())
            editor_.closePicker();
        else
            editor_.openPicker(PickMode::Insert);
        refresh();
    });
    connect(deleteLayer_, &QPushButton::clicked, this, [this] {
        editor_.deleteLayer();
        refresh();
    });
    connect(editLayer_, &QPushButton::clicked, this, [this] {
        editor_.editThickness();
        refresh();
    });

    uValue_ = new QLineEdit(this);
    uValue_->setObjectName(QStringLiteral("UvalueWall"));
    uValue_->setReadOnly(true);
    // The value is computed, so the field stays out of the tab order as well as being read-only.
    uValue_->setFocusPolicy(Qt::NoFocus);
    uValue_->setFixedWidth(70);

    auto* library = new QGroupBox(QStringLiteral("Library"), this);
    opaque_ = shell::makeButton(library, "Command5", "Opaque &materials");
    auto* libraryLayout = new QHBoxLayout(library);
    libraryLayout->addWidget(opaque_);
    connect(opaque_, &QPushButton::clicked, this, [this] { openOpaqueMaterials(); });

    ok_ = shell::makeButton(this, "Command1", "&OK");
    ok_->setDefault(true);
    cancel_ = shell::makeButton(this, "Command2", "&Cancel");
    help_ = shell::makeButton(this, "Command3", "&Help");
    connect(ok_, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(help_, &QPushButton::clicked, this, [this] { context_.help(kHelpWalls); });

    // The material list lies over the wall list and the grid while a
    // material is picked; it is shown in a fixed-pitch font so that its
    // columns line up.
    materials_ = new MaterialList(this, [this](int index) { pickMaterial(index); });
    materials_->setObjectName(QStringLiteral("MtrlList"));
    QFont courier(QStringLiteral("Courier"), 10);
    // If the system has no Courier, the hint makes Qt look for another typewriter face, and the
    // columns still line up.
    courier.setStyleHint(QFont::TypeWriter);
    // The constructor takes whole points only, so the exact size is set afterwards.
    courier.setPointSizeF(9.75);
    materials_->setFont(courier);
    // The list is in no layout. refresh() gives it its place and shows it.
    materials_->hide();

    auto* wallButtons = new QVBoxLayout;
    for (QPushButton* b : {addWall_, deleteWall_, copyWall_, renameWall_})
        wallButtons->addWidget(b);
    wallButtons->addStretch();
    auto* wallRow = new QHBoxLayout;
    wallRow->addWidget(wallList_);
    wallRow->addLayout(wallButtons);
    wallRow->addStretch();
    auto* side = new QVBoxLayout;
    side->addWidget(library);
    side->addStretch();
    wallRow->addLayout(side);

    auto* layerButtons = new QHBoxLayout;
    for (QPushButton* b : {addLayer_, insertLayer_, deleteLayer_, editLayer_})
        layerButtons->addWidget(b);
    layerButtons->addStretch();
    layerButtons->addWidget(new QLabel(QStringLiteral("U-value"), this));
    layerButtons->addWidget(uValue_);
    // The literal is split because a hex escape takes in all hex digits that follow, and C is one
    // of them.
    layerButtons->addWidget(new QLabel(qs("W/m2,\xB0"
                                          "C"),
                                       this));

    auto* closeButtons = new QHBoxLayout;
    closeButtons->addWidget(ok_);
    closeButtons->addWidget(cancel_);
    closeButtons->addStretch();
    closeButtons->addWidget(help_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Existing walls / floors / roofs / doors"), this));
    layout->addLayout(wallRow);
    auto* layersLabel = new QLabel(QStringLiteral("Wall / floor / roof / door - la&yers"), this);
    // A label cannot take the focus, so its access key Y leads to the grid.
    layersLabel->setBuddy(layers_);
    layout->addWidget(layersLabel);
    layout->addWidget(layers_);
    layout->addLayout(layerButtons);
    layout->addSpacing(8);
    layout->addLayout(closeButtons);
    // Comes last because the order is derived from the layouts, which are complete only now.
    shell::tabInLayoutOrder(this);
}

// Returns false without filling the widgets when the editor could not load, so that the caller can
// drop the window instead of showing it.
bool WallsDialog::load() {
    if (!editor_.load()) return false;
    refresh();
    return true;
}

void WallsDialog::refresh() {
    // Without the flag, filling the wall list or the grid would select entries in the editor and
    // call refresh() again from within itself.
    refreshing_ = true;
    shell::showItems(wallList_, editor_.entries());
    wallList_->setCurrentRow(editor_.selectedEntry());

    std::vector<std::vector<std::string>> rows;
    for (const LayerRow& r : editor_.layerRows()) rows.emplace_back(r.begin(), r.end());
    shell::showRows(layers_, rows, editor_.currentLayer(), 8);
    uValue_->setText(qs(editor_.uValue()));
    setWindowTitle(qs(editor_.caption()));

    shell::showItems(materials_, editor_.materialList());
    // Nothing below changes a row in the wall list or the grid, so their signals may pass again.
    refreshing_ = false;

    const WallButtons& b = editor_.buttons();
    const bool picking = editor_.pickerOpen();
    // The picked layers go into the wall shown, so no command may change the wall while the list
    // is open.
    addWall_->setEnabled(b.addWall && !picking);
    deleteWall_->setEnabled(b.deleteWall && !picking);
    copyWall_->setEnabled(b.copyWall && !picking);
    renameWall_->setEnabled(b.renameWall && !picking);
    wallList_->setEnabled(!picking);
    opaque_->setEnabled(!picking);
    addLayer_->setEnabled(b.addLayer);
    // Close shares the letter O with OK, which is hidden while this caption is used.
    insertLayer_->setText(picking ? QStringLiteral("Cl&ose") : QStringLiteral("&Insert"));
    // While picking, the button stays on whatever the editor says about inserting, because OK and
    // Cancel are hidden and reject() does nothing.
    insertLayer_->setEnabled(picking || b.insertLayer);
    deleteLayer_->setEnabled(b.deleteLayer);
    editLayer_->setEnabled(b.editLayer);
    // While a material is picked the editor cannot be closed.
    for (QPushButton* p : {ok_, cancel_, help_}) p->setVisible(!picking);
    if (picking) {
        // The sizes are in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so
        // 2175 is 145 pixels and the offset of 120 is 8.
        const int height = editor_.pickMode() == PickMode::Add ? 2200 : 2175;
        materials_->setGeometry(shell::twipsToPixels(120), shell::twipsToPixels(120),
                                shell::twipsToPixels(8415), shell::twipsToPixels(height));
        // Has to be read before show(). refresh() also runs after each pick with the list still
        // open, and then the focus is not to be moved.
        const bool opening = materials_->isHidden();
        materials_->show();
        materials_->raise();
        // The list that opens takes the keys: the arrows choose, Enter picks.
        if (opening && materials_->count() > 0) {
            // Enter picks only if there is a current row, so the first material is preset.
            if (materials_->currentRow() < 0) materials_->setCurrentRow(0);
            materials_->setFocus();
        }
    } else {
        materials_->hide();
    }
    // Stands after the buttons have been enabled, since a disabled button cannot take the focus.
    // Asking the editor also uses up the request.
    if (editor_.takeAddLayerFocus()) addLayer_->setFocus();
}

// Returns whether the editor changed to the wall. The refresh here is not enough after a refusal,
// because a click sets its own highlight afterwards, hence the timer in the list's handler.
bool WallsDialog::selectEntry(int index) {
    const bool shown = editor_.selectEntry(index);
    refresh();
    return shown;
}

// The pick may fill the wall and close the list in the editor, which refresh() then hides.
void WallsDialog::pickMaterial(int index) {
    editor_.pick(index);
    refresh();
}

void WallsDialog::openOpaqueMaterials() {
    OpaqueMtrlDialog dialog(context_, this);
    // Layers not yet saved are known only to this editor, so the other window has to ask here
    // before it deletes a material.
    dialog.editor().usedByOpenWalls = [this](const std::string& number) {
        return editor_.usesMaterial(number);
    };
    // Updates only the editor's copy of the list. The widgets follow in the refresh() after the
    // window has closed.
    dialog.editor().saved = [this] { editor_.fillMaterialList(); };
    if (!dialog.load()) return;
    runModal(dialog);
    refresh();
}

// A refused save keeps the window open, and the refresh shows the state the editor is in,
// including a request to focus the Add button for layers.
bool WallsDialog::pressOk() {
    if (!editor_.ok()) {
        refresh();
        return false;
    }
    accept();
    return true;
}

// The Cancel button, the Esc key and the close box of the window all end up here, so the save
// question cannot be bypassed. While a material is picked the call is ignored. If the editor's
// cancel() returns false, the window stays open.
void WallsDialog::reject() {
    if (editor_.pickerOpen()) return;
    if (editor_.cancel())
        QDialog::reject();
    else
        refresh();
}

}  // namespace zomar::constructions
