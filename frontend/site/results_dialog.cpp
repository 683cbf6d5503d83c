/*
 * Shows the cases, the file types and the matching files side by side and hands each choice to a
 * ResultViewer, which holds the selection and the file names. A change of case or type goes to the
 * viewer first and then to showFiles, which refills the file list from it. The constructor builds
 * and connects the widgets with the case and file lists still empty; load must succeed before
 * there is anything to choose from.
 */
#include "frontend/site/results_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_center.h"
#include "platform/qt/qt_text.h"

namespace zomar::site {

namespace {

// Makes a named list owned by PARENT. The type parameter lets the file list be a ChoiceList while
// the other two are plain QListWidgets.
template <typename List = QListWidget>
List* list(QWidget* parent, const char* name) {
    auto* l = new List(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

ResultsDialog::ResultsDialog(shell::ShellContext& context, ListingCopies& copies, QWidget* parent)
    : QDialog(parent),
      context_(context),
      viewer_(context.state, context.prompter, context.opener, copies),
      cases_(list(this, "CaseList")),
      types_(list(this, "TypeList")),
      files_(list<shell::ChoiceList>(this, "File1")) {
    setObjectName(QStringLiteral("Results"));
    setWindowTitle(QString::fromLatin1(kResultsCaption));
    types_->addItems({QStringLiteral("LIS"), QStringLiteral("TXT")});
    types_->hide();
    cases_->setMinimumWidth(300);
    files_->setMinimumWidth(220);

    auto* typeBox = new QGroupBox(this);
    typeBox->setObjectName(QStringLiteral("Frame1"));
    auto* typeLayout = new QVBoxLayout(typeBox);
    const char* captions[] = {"&Reports", "&Excel tables"};
    for (int i = 0; i < 2; ++i) {
        option_[i] = new QRadioButton(QString::fromLatin1(captions[i]), typeBox);
        option_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        typeLayout->addWidget(option_[i]);
        // clicked comes from the user and not from setChecked, so load can check a button without
        // running this. The button index is also the row of types_ and the value of ResultType: 1
        // stands for TXT and Tables.
        connect(option_[i], &QRadioButton::clicked, this, [this, i] {
            types_->setCurrentRow(i);
            viewer_.selectType(static_cast<ResultType>(i));
            showFiles();
        });
    }
    typeLayout->addStretch();

    auto* help = shell::makeButton(this, "Command3", "&Help");
    auto* cancel = shell::makeButton(this, "Command1", "&Cancel");

    auto* grid = new QGridLayout;
    grid->addWidget(shell::makeLabel(this, "Label1", "Existing cases"), 0, 0);
    grid->addWidget(shell::makeLabel(this, "Label2", "Filetypes"), 0, 1);
    grid->addWidget(shell::makeLabel(this, "Label4", "Output files"), 0, 2);
    grid->addWidget(cases_, 1, 0);
    grid->addWidget(typeBox, 1, 1);
    grid->addWidget(files_, 1, 2);
    grid->addWidget(types_, 2, 1);
    auto* buttons = shell::buttonRow({help}, {cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(cases_, &QListWidget::currentRowChanged, this, [this](int row) {
        viewer_.selectCase(row);
        showFiles();
    });
    // A file opens on a click, or on Enter on the one highlighted; the keys
    // that move through the list open nothing.
    auto open = [this](int row) { viewer_.open(shell::pathBytes(files_->item(row)->text())); };
    files_->onChoice([open](int row, shell::ChoiceList::By by) {
        if (by == shell::ChoiceList::By::Mouse) open(row);
    });
    files_->onEnter(open);
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpResults); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    shell::tabInLayoutOrder(this);
}

bool ResultsDialog::load() {
    if (!viewer_.load()) return false;
    {
        // Clearing the list or setting its row can emit currentRowChanged, and a -1 from the
        // clearing would reach selectCase and drop the case that the viewer has just picked. The
        // files are filled once, by the showFiles call below.
        const QSignalBlocker block(cases_);
        cases_->clear();
        for (const std::string& c : viewer_.cases()) cases_->addItem(shell::qs(c));
        cases_->setCurrentRow(viewer_.selectedCase());
    }
    const int type = static_cast<int>(viewer_.type());
    option_[type]->setChecked(true);
    types_->setCurrentRow(type);
    showFiles();
    setWindowTitle(shell::qs(viewer_.caption()));
    shell::centerForm(this);
    return true;
}

void ResultsDialog::showFiles() {
    // The names go in through qpath and come back through pathBytes when one is opened, so the
    // item text is all that identifies a file.
    files_->clear();
    for (const std::string& f : viewer_.files()) files_->addItem(shell::qpath(f));
}

}  // namespace zomar::site
