// The shared Qt layer: where a centred window is placed, how wide a window
// is made for its title (also the prompter's input and message boxes), and a
// file chosen to save to.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/qt/qt_center.h"
#include "platform/qt/qt_prompter.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_title.h"
#include "platform/qt/tests/qt_test_support.h"

using namespace zomar::shell;

TEST(CentredPosition, SlightlyBelowTheCentre) {
    const Position p = centredPosition(1000, 800, 400, 300, 17);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 267);
}

// The width a title needs in a bold title bar, with the room of its buttons.
static int titleWidth(const QWidget& w) {
    QFont bold = w.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + kTitleBarRoom;
}

TEST(FitTitle, ANarrowDialogIsMadeAsWideAsItsTitle) {
    qttest::app();
    for (const char* title : {"Add Walls/Floors/Roofs/Doors", "Monthly operating periods", "OK"}) {
        QDialog dialog;
        dialog.setWindowTitle(QString::fromLatin1(title));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Name"), &dialog));
        const int content = dialog.sizeHint().width();
        centerForm(&dialog);
        dialog.show();
        QApplication::processEvents();
        EXPECT_GE(dialog.width(), titleWidth(dialog)) << title;
        EXPECT_GE(dialog.width(), content) << title;
    }
    // A dialog whose contents need more than its title keeps them apart
    // even on a small screen, where it would first be shown narrower: its
    // minimum is its layout's, not only its title's.
    QDialog wide;
    wide.setWindowTitle(QStringLiteral("OK"));
    auto* row = new QHBoxLayout(&wide);
    for (int i = 0; i < 3; ++i) {
        auto* list = new QLabel(QStringLiteral("x"), &wide);
        list->setMinimumWidth(400);
        row->addWidget(list);
    }
    const QSize contents = wide.minimumSizeHint();
    centerForm(&wide);
    wide.show();
    QApplication::processEvents();
    EXPECT_GE(wide.minimumWidth(), contents.width());
    EXPECT_GE(wide.minimumHeight(), contents.height());
    EXPECT_GE(wide.width(), contents.width());
    // A window of a fixed width keeps it.
    QDialog fixed;
    fixed.setWindowTitle(QStringLiteral("Add Walls/Floors/Roofs/Doors"));
    fixed.setFixedWidth(100);
    fitTitle(&fixed);
    EXPECT_EQ(fixed.minimumWidth(), 100);
}

TEST(FitTitle, ThePrompterAsksInABoxAsWideAsItsTitle) {
    qttest::app();
    QtPrompter prompter;
    int width = 0, wanted = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        width = box->width();
        wanted = titleWidth(*box);
        box->setTextValue(QStringLiteral("T2"));
        box->accept();
    });
    EXPECT_EQ(prompter.input("Add Walls/Floors/Roofs/Doors", "Type a name ", ""),
              std::optional<std::string>("T2"));
    EXPECT_GE(width, wanted);
    EXPECT_GT(wanted, kTitleBarRoom);
}

namespace {

// Acts on the modal boxes as they come: the file dialog chooses FILE and is
// accepted; a message box is counted and answered Yes (or its one button).
struct ModalUser {
    QTimer timer;
    int otherBoxes = 0;
    int otherBoxWidth = 0;
    explicit ModalUser(const QString& file) {
        QObject::connect(&timer, &QTimer::timeout, [this, file] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(file);
                // As the Save button does, after this slot (a question it
                // asks must find the timer running).
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                ++otherBoxes;
                otherBoxWidth = box->width();
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                QMetaObject::invokeMethod(yes ? yes : box->buttons().front(), "click",
                                          Qt::QueuedConnection);
            }
        });
        timer.start(10);
    }
};

}  // namespace

// A file chosen to save to that exists already is handed back without a
// question: the program asks its own, about the name it writes.
TEST(QtPrompter, ASaveChoiceAsksNothingAboutAnExistingFile) {
    qttest::app();
    qttest::TempDir dir;
    qttest::writeFile(dir / "table.lux", "old");
    QtPrompter prompter;
    ModalUser user(qpath(dir / "table.lux"));
    const auto chosen =
        prompter.chooseFile("Select file", dir.path().string(), "Lux Tables (*.lux)", true);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(std::filesystem::path(*chosen), dir / "table.lux");
    EXPECT_EQ(user.otherBoxes, 0);
    EXPECT_EQ(qttest::readFile(dir / "table.lux"), "old");
}

// A message box with a short text is as wide as its title needs.
TEST(QtPrompter, AMessageBoxIsAsWideAsItsTitle) {
    qttest::app();
    QtPrompter prompter;
    ModalUser user({});
    prompter.message("Error Exit", "S O R R Y !", zomar::Buttons::Ok, zomar::Icon::Critical);
    EXPECT_EQ(user.otherBoxes, 1);
    EXPECT_GE(user.otherBoxWidth, widthForTitle(QStringLiteral("Error Exit")));
}
