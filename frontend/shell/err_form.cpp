#include "frontend/shell/err_form.h"

#include <QFrame>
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
    // A read-only text rather than a label: a path longer than the form is
    // wide wraps inside itself instead of being cut at the edge, a long text
    // scrolls, and the user can select the text and copy it, e.g. into a
    // report.
    label_ = new QPlainTextEdit(this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setReadOnly(true);
    label_->setFrameShape(QFrame::NoFrame);
    label_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    label_->setFocusPolicy(Qt::ClickFocus);
    label_->viewport()->setAutoFillBackground(false);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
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
    setWindowTitle(messageText(error.title));
    label_->setPlainText(displayText(error.text));
}

void showRunErrorDialog(QWidget* parent, const runner::ErrorText& error) {
    ErrForm form(parent);
    form.setError(error);
    form.exec();
}

}  // namespace zomar::shell
