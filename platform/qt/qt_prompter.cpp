#include "platform/qt/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>

#include "platform/qt/qt_center.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_title.h"

namespace zomar::shell {

QWidget* QtPrompter::owner() const {
    // A box asked for by an open dialog belongs to that dialog: it is centred
    // on it and stays above it.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return parent_;
}

Answer QtPrompter::message(const std::string& title, const std::string& text, Buttons buttons,
                           Icon icon) {
    return show(title, text, buttons, icon, nullptr);
}

Answer QtPrompter::ask(const std::string& title, const std::string& text, Buttons buttons,
                       Icon icon, Answer safe) {
    return show(title, text, buttons, icon, &safe);
}

Answer QtPrompter::show(const std::string& title, const std::string& text, Buttons buttons,
                        Icon icon, const Answer* safe) {
    QMessageBox box(owner());
    box.setWindowTitle(messageText(title.empty() ? emptyTitle_ : title));
    box.setText(displayText(text));
    switch (icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    if (safe) {
        switch (*safe) {
            case Answer::Ok:
                box.setDefaultButton(QMessageBox::Ok);
                break;
            case Answer::Cancel:
                box.setDefaultButton(QMessageBox::Cancel);
                break;
            case Answer::Yes:
                box.setDefaultButton(QMessageBox::Yes);
                break;
            case Answer::No:
                box.setDefaultButton(QMessageBox::No);
                break;
        }
    }
    // As wide as its title needs: the window manager cuts a longer title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box.windowTitle(), box.font()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::Ok;
    }
}

std::optional<std::string> QtPrompter::input(const std::string& title, const std::string& prompt,
                                             const std::string& initial) {
    // A value that Latin-1 cannot hold is refused with its character named,
    // and asked again as it was typed.
    const std::string field =
        QString::fromLatin1(prompt.data(), static_cast<qsizetype>(prompt.size()))
                .contains(QStringLiteral("name"), Qt::CaseInsensitive)
            ? "name"
            : "text";
    QString shown = qs(initial);
    for (;;) {
        QInputDialog dialog(owner());
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(messageText(title));
        dialog.setLabelText(displayText(prompt));
        dialog.setTextValue(shown);
        // A narrow box would cut its own title: its layout sizes the box from
        // its contents, so the text box is made as wide as the title needs. Qt
        // places the box over its owner.
        fitTitle(&dialog);
        if (auto* box = dialog.findChild<QLineEdit*>())
            box->setMinimumWidth(dialog.minimumWidth() -
                                 2 * dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QString value = dialog.textValue();
        if (std::optional<std::string> typed = typedLatin1(*this, title, value, field))
            return typed;
        shown = value;
    }
}

std::optional<std::string> QtPrompter::chooseFile(const std::string& title,
                                                  const std::string& startDir,
                                                  const std::string& filter, bool save) {
    // A save asks nothing about an existing file: the program that saves
    // asks its own question, about the name it will write.
    QFileDialog dialog(owner(), qs(title), qpath(startDir), qs(filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return pathBytes(chosen.first());
}

std::optional<std::string> QtPrompter::chooseFolder(const std::string& title,
                                                    const std::string& startDir) {
    const QString chosen = QFileDialog::getExistingDirectory(owner(), qs(title), qpath(startDir));
    if (chosen.isEmpty()) return std::nullopt;
    return pathBytes(chosen);
}

}  // namespace zomar::shell
