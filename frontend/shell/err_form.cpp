#include "frontend/shell/err_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::shell {

ErrForm::ErrForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Errform"));
    setWindowTitle(QStringLiteral("Error"));
    setFixedSize(371, 254);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The user can select the text and copy it, e.g. into a report.
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = buttonRow({}, {close});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_, 1);
    layout->addLayout(buttons);
    tabInLayoutOrder(this);
}

void ErrForm::setError(const runner::ErrorText& error) {
    setWindowTitle(qs(error.title));
    label_->setText(displayText(error.text));
}

void showRunErrorDialog(QWidget* parent, const runner::ErrorText& error) {
    ErrForm form(parent);
    form.setError(error);
    form.exec();
}

}  // namespace zomar::shell
