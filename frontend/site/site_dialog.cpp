/*
 * Edits the site, the period, the climate file and the calculation options of a case as a view
 * over a SiteEditor. The handlers of the inputs pass what the user did to the editor and then call
 * refresh, which copies the editor's state back into the widgets, so a change that affects other
 * fields shows there at once. The constructor makes the edit fields first because the layouts
 * after them fetch them by SiteField. load must succeed before the dialog has a case to show, and
 * OK and Cancel go to shared helpers together with the editor and the fields.
 */
#include "frontend/site/site_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_editor_frame.h"
#include "frontend/shell/qt_table.h"
#include "frontend/site/genpars_dialog.h"
#include "platform/qt/qt_modal.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace zomar::site {

using shell::qpath;
using shell::qs;

namespace {

QLabel* label(QWidget* parent, const std::string& text) {
    return new QLabel(qs(text), parent);
}

// The parent matters: radio buttons exclude each other among the children of one parent, so each
// set of options needs its own group box.
QRadioButton* radio(QWidget* parent, const char* name, const std::string& caption) {
    auto* b = new QRadioButton(qs(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

SiteDialog::SiteDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("Site"));
    setWindowTitle(QStringLiteral("Site / Period / Climate"));
    for (int i = 0; i < kSiteFieldCount; ++i) {
        // There is one field per SiteField value in the order of the enum, so fields_[i] and the
        // editor's text[i] belong together. A new SiteField gets its widget here but still has to
        // be placed in a layout below.
        auto* box = new shell::SelectAllLineEdit(this);
        box->setObjectName(QString::fromLatin1(siteFieldName(static_cast<SiteField>(i))));
        const auto f = static_cast<SiteField>(i);
        // textEdited comes from the user's typing and not from setText, so refresh can write into
        // the fields without running this again. The climate field holds a path and goes through
        // pathBytes, to match the qpath in refresh; the other fields go through latin1.
        connect(box, &QLineEdit::textEdited, this, [this, f](const QString& text) {
            editor_.setText(f,
                            f == SiteField::Climate ? shell::pathBytes(text) : shell::latin1(text));
            refresh();
        });
        fields_[i] = box;
    }
    // The date fields take a text of any length: the check refuses a year,
    // month or day beyond its range with its own message.
    for (SiteField f : {SiteField::FDMonth, SiteField::FDDay, SiteField::LDMonth, SiteField::LDDay})
        field(f)->setFixedWidth(40);
    field(SiteField::FDYear)->setFixedWidth(56);
    field(SiteField::LDYear)->setFixedWidth(56);

    // The site.
    auto* site = new QGridLayout;
    // Each entry becomes one row of the site grid: caption, field and note. The notes write the
    // degree sign as the single Latin-1 byte B0.
    const struct {
        SiteField f;
        const char* caption;
        const char* note;
    } rows[] = {
        {SiteField::Latitude, "Latitude:", "\xB0   ( -90.0 to 90.0, positive to the north )"},
        {SiteField::Longitude, "Longitude:", "\xB0  ( -180 to 180, poitive to the east )"},
        {SiteField::Timem, "Time meridian:", "\xB0  ( -180 to 180, positive to the east )"},
        {SiteField::Rotation, "Rotation of the x-axis from south:",
         "\xB0   (-360.0 to 360.0, positive                       anti-clockwise, 0\xB0 if not "
         "set)"},
    };
    int r = 0;
    for (const auto& row : rows) {
        site->addWidget(label(this, row.caption), r, 0);
        field(row.f)->setFixedWidth(80);
        site->addWidget(field(row.f), r, 1);
        auto* note = label(this, row.note);
        note->setWordWrap(row.f == SiteField::Rotation);
        site->addWidget(note, r, 2);
        ++r;
    }

    // The period.
    auto* period = new QGridLayout;
    period->addWidget(label(this, "Period of simulation:"), 0, 0);
    period->addWidget(label(this, "Year"), 0, 1);
    period->addWidget(label(this, "Month"), 0, 2);
    period->addWidget(label(this, "Day"), 0, 3);
    period->addWidget(label(this, "First date:"), 1, 0);
    period->addWidget(field(SiteField::FDYear), 1, 1);
    period->addWidget(field(SiteField::FDMonth), 1, 2);
    period->addWidget(field(SiteField::FDDay), 1, 3);
    period->addWidget(label(this, "Last date:"), 2, 0);
    period->addWidget(field(SiteField::LDYear), 2, 1);
    period->addWidget(field(SiteField::LDMonth), 2, 2);
    period->addWidget(field(SiteField::LDDay), 2, 3);
    // The empty fifth column takes the spare width, so the date fields stay close to their
    // captions.
    period->setColumnStretch(4, 1);

    // The climate-file panel: the folder, its sub-folders and its climate files.
    folder_ = new QLabel(this);
    folder_->setObjectName(QStringLiteral("Dir1Path"));
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dirs_ = new shell::ChoiceList(this);
    dirs_->setObjectName(QStringLiteral("Dir1"));
    files_ = new shell::ChoiceList(this);
    files_->setObjectName(QStringLiteral("File1"));
    // A folder opens on a double click or Enter; Enter stays in the list.
    auto openFolder = [this](int row) {
        // The row's text is the folder name itself; the first row is "..", which refresh puts
        // ahead of the sub-folders, so the way up runs through the same call.
        editor_.openSubfolder(shell::pathBytes(dirs_->item(row)->text()));
        refresh();
    };
    // The inner lambda is captured by value, since the local openFolder ends with the constructor
    // while the connection lives on.
    connect(dirs_, &QListWidget::itemDoubleClicked, this,
            [this, openFolder](QListWidgetItem* item) { openFolder(dirs_->row(item)); });
    dirs_->onEnter(openFolder);
    // A climate file is chosen by the mouse, by the keys that move through
    // the list, and by Enter on the one highlighted: each reads its header.
    auto chooseFile = [this](int row) {
        editor_.chooseClimateFile(shell::pathBytes(files_->item(row)->text()));
        refresh();
    };
    files_->onChoice([chooseFile](int row, shell::ChoiceList::By) { chooseFile(row); });
    files_->onEnter(chooseFile);
    windLabel_ = new QLabel(QStringLiteral("Message: "), this);
    windLabel_->setObjectName(QStringLiteral("Windlabel"));
    windData_ = new QLabel(this);
    windData_->setObjectName(QStringLiteral("Winddata"));
    // With the Ignored policy a long folder path does not widen the dialog; the label takes the
    // width that the two lists below it give.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* lists = new QGridLayout;
    lists->addWidget(folder_, 0, 0, 1, 2);
    lists->addWidget(label(this, "Folders"), 1, 0);
    lists->addWidget(label(this, "Climate files (*.CLI)"), 1, 1);
    lists->addWidget(dirs_, 2, 0);
    lists->addWidget(files_, 2, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    auto* climateRow = new QHBoxLayout;
    climateRow->addWidget(label(this, "Climate data file:"));
    climateRow->addWidget(field(SiteField::Climate), 1);
    climateRow->addWidget(label(this, "( Postfix: CLI )"));
    auto* windRow = new QHBoxLayout;
    windRow->addWidget(windLabel_);
    windRow->addWidget(windData_, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(site);
    left->addSpacing(8);
    left->addLayout(period);
    left->addSpacing(8);
    left->addLayout(climateRow);
    left->addLayout(lists, 1);
    left->addLayout(windRow);

    // The options.
    auto* solar = new QGroupBox(QStringLiteral("&Solar radiation"), this);
    solar->setObjectName(QStringLiteral("Solarradiation"));
    option1_ = radio(solar, "Option1", "Use hourly values from the climatic file");
    option2_ = radio(solar, "Option2", "No sun");
    auto* solarLayout = new QVBoxLayout(solar);
    solarLayout->addWidget(option1_);
    solarLayout->addWidget(option2_);
    auto* temps = new QGroupBox(QStringLiteral("Outdoor &temperatures"), this);
    temps->setObjectName(QStringLiteral("Temperatures"));
    option3_ = radio(temps, "Option3", "Use hourly values from the climatic file");
    option4_ = radio(temps, "Option4", "Set temperature to ");
    // The loop above made this field a child of the dialog; it moves into the group box to stand
    // beside the option it belongs to.
    field(SiteField::T_T)->setParent(temps);
    field(SiteField::T_T)->setFixedWidth(60);
    auto* ttRow = new QHBoxLayout;
    ttRow->addWidget(option4_);
    ttRow->addWidget(field(SiteField::T_T));
    // The blank also ends the hexadecimal escape: without it the C would be read as one more
    // hexadecimal digit.
    ttRow->addWidget(label(temps, "\xB0 C"));
    ttRow->addStretch();
    auto* tempLayout = new QVBoxLayout(temps);
    tempLayout->addWidget(option3_);
    tempLayout->addLayout(ttRow);
    // The argument is the option's number, 0 for hourly values and 1 for the other choice, which
    // are the numbers refresh tests. These handlers use clicked, which setChecked does not send,
    // so refresh cannot set them off.
    connect(option1_, &QRadioButton::clicked, this, [this] {
        editor_.chooseSolarOption(0);
        refresh();
    });
    connect(option2_, &QRadioButton::clicked, this, [this] {
        editor_.chooseSolarOption(1);
        refresh();
    });
    connect(option3_, &QRadioButton::clicked, this, [this] {
        editor_.chooseTemperatureOption(0);
        refresh();
    });
    connect(option4_, &QRadioButton::clicked, this, [this] {
        editor_.chooseTemperatureOption(1);
        refresh();
    });

    wind_ = new QCheckBox(QStringLiteral("Recalculate &wind data for building height"), this);
    wind_->setObjectName(QStringLiteral("Wind"));
    // The editor is told first and refresh then asks it whether the terrain frame is enabled, so
    // that rule stays out of the dialog.
    connect(wind_, &QCheckBox::clicked, this, [this](bool on) {
        editor_.setWind(on);
        refresh();
    });
    terrainFrame_ = new QGroupBox(QStringLiteral("Terrain t&ype"), this);
    terrainFrame_->setObjectName(QStringLiteral("Terrain"));
    auto* terrainLayout = new QVBoxLayout(terrainFrame_);
    const char* terrains[] = {"Large city centers", "Urban and suburban areas",
                              "Open terrain with scattered obstruction",
                              "Flat, unobstructed areas"};
    for (int i = 0; i < 4; ++i) {
        // radio copies the name into a QString, so this string need only last for one pass. For i
        // = 2 the button is Option5(2), captioned "Open terrain with scattered obstruction", and
        // it chooses terrain 2.
        const std::string name = "Option5(" + std::to_string(i) + ")";
        terrain_[i] = radio(terrainFrame_, name.c_str(), terrains[i]);
        terrainLayout->addWidget(terrain_[i]);
        connect(terrain_[i], &QRadioButton::clicked, this, [this, i] {
            editor_.chooseTerrain(i);
            refresh();
        });
    }
    auto* genPars = shell::makeButton(this, "Command4", "&General parameters");
    connect(genPars, &QPushButton::clicked, this,
            [this] { shell::runLoaded<GenParsDialog>(context_, this); });
    auto* right = new QVBoxLayout;
    right->addWidget(solar);
    right->addWidget(temps);
    right->addWidget(wind_);
    right->addWidget(terrainFrame_);
    right->addWidget(genPars, 0, Qt::AlignLeft);
    right->addStretch();

    const shell::FootButtons foot = shell::makeFootButtons(
        this, {}, [this] { pressOk(); }, [this] { reject(); },
        [this] { context_.help(kHelpSite); });

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(right, 2);
    shell::layOutAboveFoot(this, columns, foot, 8);
    resize(880, 560);
}

bool SiteDialog::load() {
    // After a failure the widgets stay as they were, since refresh is not reached.
    if (!editor_.load()) return false;
    refresh();
    return true;
}

void SiteDialog::refresh() {
    const SiteForm& f = editor_.form();
    for (int i = 0; i < kSiteFieldCount; ++i) {
        const auto sf = static_cast<SiteField>(i);
        const QString text = sf == SiteField::Climate ? qpath(f.text[i]) : qs(f.text[i]);
        // Writing only a text that differs keeps the caret where it is while the user types;
        // setText would send it to the end after each key.
        if (fields_[i]->text() != text) fields_[i]->setText(text);
    }
    // solarOption is text and its leading number decides: 1 checks "No sun", and another value
    // checks the hourly option. The temperature option is compared as a number, with the same
    // fallback to hourly values.
    const bool noSun = LeadingNumber(f.solarOption) == 1;
    option1_->setChecked(!noSun);
    option2_->setChecked(noSun);
    option3_->setChecked(f.temperatureOption != 1);
    option4_->setChecked(f.temperatureOption == 1);
    wind_->setChecked(f.wind);
    wind_->setEnabled(f.windEnabled);
    terrainFrame_->setEnabled(editor_.terrainEnabled());
    // Checking one button unchecks the one checked before, because buttons with the same parent
    // are exclusive. A terrain outside 0 to 3 checks none of them.
    for (int i = 0; i < 4; ++i) terrain_[i]->setChecked(f.terrain == i);
    // The label and its text appear and vanish together. The text is black when the wind data is
    // used and red when it is not.
    windLabel_->setVisible(editor_.windMessageVisible());
    windData_->setVisible(editor_.windMessageVisible());
    windData_->setText(QString::fromLatin1(SiteEditor::windMessage(editor_.windDataUsed())));
    windData_->setStyleSheet(editor_.windDataUsed() ? QStringLiteral("color: rgb(0, 0, 0);")
                                                    : QStringLiteral("color: rgb(250, 0, 0);"));
    const ClimateFolder& panel = editor_.panel();
    folder_->setText(qpath(panel.folder));
    // The lists are refilled only when the folder holds other entries, so
    // that a highlight stays where the keys left it; the climate file of the
    // case is the one highlighted.
    QStringList dirs{QStringLiteral("..")};
    for (const std::string& d : panel.subfolders) dirs << qpath(d);
    shell::showItems(dirs_, dirs);
    QStringList files;
    for (const std::string& name : panel.files) files << qpath(name);
    shell::showItems(files_, files);
    const QString chosen = qpath(fs::path(platform::trimBlanks(f[SiteField::Climate])).filename());
    // A climate path ending in OSLO.CLI selects the row with that name, letter case included. When
    // the folder shown has no such file, indexOf gives -1 and no row is current.
    files_->setCurrentRow(static_cast<int>(files.indexOf(chosen)));
}

bool SiteDialog::pressOk() {
    return shell::acceptOrFocus<SiteField>(*this, editor_, fields_);
}

// QDialog also calls this for Escape and for the window's close button, so both take the same way
// as Cancel.
void SiteDialog::reject() {
    shell::rejectOrFocus<SiteField>(*this, editor_, fields_);
}

}  // namespace zomar::site
