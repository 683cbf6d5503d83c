/*
 * Builds the output-specification window, whose rows depend on the case: each zone gets a line of
 * check boxes and a comfort button. The zone count is known only once the editor has read the
 * case, so the constructor just names the window and load() makes the widgets. From then on each
 * click is handed to the editor, and refresh() redraws the widgets from the editor's form and
 * frames(). The rules that tie one choice to another therefore stay in the editor, and the widgets
 * only mirror the result.
 */
#include "frontend/site/output_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::site {

namespace {

// Name of one element of a row of like widgets: "Label3" and 0 give "Label3(0)".
QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

// Headings of a disabled frame are grey, of an enabled one black.
void showHeading(QLabel* label, bool enabled) {
    // A colour from a style sheet also holds for a disabled label, so the grey has to be set here
    // and not left to setEnabled().
    label->setStyleSheet(enabled ? QStringLiteral("color: rgb(0, 0, 0);")
                                 : QStringLiteral("color: rgb(128, 128, 128);"));
    label->setEnabled(enabled);
}

}  // namespace

OutputDialog::OutputDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("Out_put"));
    setWindowTitle(QStringLiteral("Output Specification"));
}

// To be called once for each dialog: a second call would append to the widget lists again and
// build a second set of frames. When the editor cannot load, it returns before any widget is made,
// so refresh() must not be called then.
bool OutputDialog::load() {
    if (!editor_.load()) return false;
    const int zones = editor_.form().zoneCount;

    auto* typeFrame = new QGroupBox(QStringLiteral("Output &type"), this);
    typeFrame->setObjectName(QStringLiteral("Frame3D1"));
    auto* typeLayout = new QVBoxLayout(typeFrame);
    const char* types[] = {"Monthly and yearly summaries", "Detailed data one day per month",
                           "Hourly values"};
    for (int i = 0; i < 3; ++i) {
        type_[i] = new QRadioButton(QString::fromLatin1(types[i]), typeFrame);
        type_[i]->setObjectName(indexed("Option3D1", i));
        type_[i]->setAutoExclusive(false);  // "none chosen" must stay possible
        typeLayout->addWidget(type_[i]);
        // Without auto-exclusion a click on a chosen button would uncheck it, and a click on
        // another would leave both checked. The refresh() after the editor's answer brings all
        // three in line with the form.
        connect(type_[i], &QRadioButton::clicked, this, [this, i] {
            editor_.chooseOutputType(i);
            refresh();
        });
    }

    frameOutputs_ = new QGroupBox(QStringLiteral("Output parameters"), this);
    frameOutputs_->setObjectName(QStringLiteral("Frame3D3"));
    auto* outputs = new QGridLayout(frameOutputs_);
    // Each heading has its column and row in the grid. The temperature heading is split over rows
    // 0 and 1, the others stand in row 1, and the zones start in row 2.
    const struct {
        const char* name;
        const char* caption;
        int column;
        int row;
    } heads[] = {{"Label2", "Volumes", 0, 1}, {"Label4", "Tempe-", 1, 0},
                 {"Label10", "rature", 1, 1}, {"Label5", "Heating", 2, 1},
                 {"Label6", "Cooling", 3, 1}, {"Label7", "Sol(out)", 4, 1},
                 {"Label8", "Sol(in)", 5, 1}, {"Label9", "Sol(abs)", 6, 1}};
    for (const auto& h : heads) {
        auto* l = new QLabel(QString::fromLatin1(h.caption), frameOutputs_);
        l->setObjectName(QString::fromLatin1(h.name));
        outputs->addWidget(l, h.row, h.column, Qt::AlignCenter);
        headings_.push_back(l);
    }

    frameComfort_ = new QGroupBox(QStringLiteral("Co&mfort"), this);
    frameComfort_->setObjectName(QStringLiteral("Frame3D2"));
    auto* comfort = new QGridLayout(frameComfort_);
    comfortHeading_ = new QLabel(QStringLiteral("Volumes"), frameComfort_);
    comfortHeading_->setObjectName(QStringLiteral("Label1"));
    // Placed in row 1, as in the outputs frame, so that both frames number their zone rows alike.
    comfort->addWidget(comfortHeading_, 1, 0);

    // Zones count from 1, but object names and the widget lists count from 0. Zone 3 stands in
    // grid row 4, its label is Label3(2) and its boxes are quantities_[2].
    for (int z = 1; z <= zones; ++z) {
        const int k = z - 1;
        auto* zoneLabel = new QLabel(QString::number(z), frameOutputs_);
        zoneLabel->setObjectName(indexed("Label3", k));
        outputs->addWidget(zoneLabel, z + 1, 0, Qt::AlignCenter);
        zoneLabels_.push_back(zoneLabel);
        std::array<QCheckBox*, kOutputQuantities> row{};
        for (int q = 0; q < kOutputQuantities; ++q) {
            // The names start at Check3D2 because Check3D1 belongs to the comfort buttons.
            // Quantity 0 of zone 1 is Check3D2(0) and stands in column 1, since column 0 holds the
            // zone number.
            const std::string name = "Check3D" + std::to_string(q + 2);
            row[q] = new QCheckBox(frameOutputs_);
            row[q]->setObjectName(indexed(name.c_str(), k));
            outputs->addWidget(row[q], z + 1, q + 1, Qt::AlignCenter);
            // The zone and the quantity are captured by value, as both loop variables are gone
            // when the click comes. The signal carries the box's new state.
            connect(row[q], &QCheckBox::clicked, this, [this, z, q](bool on) {
                editor_.setQuantity(z, q, on);
                refresh();
            });
        }
        quantities_.push_back(row);
        // These buttons share the frame as parent and keep Qt's auto-exclusion, so checking one
        // zone unchecks the one before.
        auto* button = new QRadioButton(QString::number(z), frameComfort_);
        button->setObjectName(indexed("Check3D1", k));
        comfort->addWidget(button, z + 1, 0);
        connect(button, &QRadioButton::clicked, this, [this, z] {
            editor_.chooseComfortZone(z);
            refresh();
        });
        comfort_.push_back(button);
    }
    // The row below the last zone takes the spare height and keeps the zone rows together at the
    // top; with 3 zones they fill rows 2 to 4 and row 5 stretches.
    outputs->setRowStretch(zones + 2, 1);
    comfort->setRowStretch(zones + 2, 1);

    frameFiles_ = new QGroupBox(QStringLiteral("Write data to file"), this);
    frameFiles_->setObjectName(QStringLiteral("Frame3D4"));
    zoneLoadFile_ =
        new QCheckBox(QStringLiteral("Write calculated data to file &Vol_load"), frameFiles_);
    zoneLoadFile_->setObjectName(QStringLiteral("Check3D8"));
    surfaceFile_ =
        new QCheckBox(QStringLiteral("Write calculated data to file &Surf_tmp"), frameFiles_);
    surfaceFile_->setObjectName(QStringLiteral("Check3D9"));
    surfaceFile_->setToolTip(QStringLiteral("Check for comfort calculations"));
    auto* files = new QVBoxLayout(frameFiles_);
    files->addWidget(zoneLoadFile_);
    files->addWidget(surfaceFile_);
    connect(zoneLoadFile_, &QCheckBox::clicked, this, [this](bool on) {
        editor_.setZoneLoadFile(on);
        refresh();
    });
    connect(surfaceFile_, &QCheckBox::clicked, this, [this](bool on) {
        editor_.setSurfaceFile(on);
        refresh();
    });

    auto* ok = shell::makeButton(this, "Command1", "&OK");
    ok->setDefault(true);
    auto* cancel = shell::makeButton(this, "Command2", "&Cancel");
    auto* help = shell::makeButton(this, "Command3", "&Help");
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpOutput); });

    auto* top = new QHBoxLayout;
    top->addWidget(typeFrame);
    top->addWidget(frameFiles_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(frameOutputs_, 1);
    middle->addWidget(frameComfort_);
    auto* buttons = shell::buttonRow({ok, cancel}, {help});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    shell::tabInLayoutOrder(this);
    // Has to wait until here, since it touches the widgets of all four frames.
    refresh();
    return true;
}

// Sets the state of the buttons and boxes through setChecked(), which sends no clicked signal, so
// the handlers that call refresh() are not entered again.
void OutputDialog::refresh() {
    const OutputForm& f = editor_.form();
    const OutputFrames frames = editor_.frames();
    // An outputType outside 0 to 2 leaves all three unchecked, which is how "none chosen" is
    // shown.
    for (int i = 0; i < 3; ++i) type_[i]->setChecked(f.outputType == i);
    zoneLoadFile_->setChecked(f.zoneLoadFile);
    surfaceFile_->setChecked(f.surfaceFile);
    // Disabling a group box disables the widgets in it as well, so the check boxes and buttons
    // need no call of their own; only the headings get their colour separately.
    frameFiles_->setEnabled(frames.fileFlags);
    frameOutputs_->setEnabled(frames.zoneOutputs);
    frameComfort_->setEnabled(frames.comfort);
    for (QLabel* l : headings_) showHeading(l, frames.zoneOutputs);
    for (QLabel* l : zoneLabels_) showHeading(l, frames.zoneOutputs);
    showHeading(comfortHeading_, frames.comfort);
    // The form's arrays are indexed by zone number, the widget lists by zone number less one. The
    // zone count must still be the one load() built the rows for.
    for (int z = 1; z <= f.zoneCount; ++z) {
        for (int q = 0; q < kOutputQuantities; ++q)
            quantities_[z - 1][q]->setChecked(f.quantity[z][q]);
        comfort_[z - 1]->setChecked(f.comfortZone == z);
    }
}

bool OutputDialog::pressOk() {
    // On false the dialog stays open with the choices as they are.
    if (!editor_.ok()) return false;
    accept();
    return true;
}

void OutputDialog::reject() {
    // The base class is named because a plain reject() would call this override again.
    if (editor_.cancel()) QDialog::reject();
}

}  // namespace zomar::site
