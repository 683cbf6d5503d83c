// The shared Qt layer: where a centred window is placed, and how wide a
// window is made for its title, also the prompter's input box.
#include <gtest/gtest.h>

#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/qt_center.h"
#include "platform/qt/qt_prompter.h"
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
    EXPECT_EQ(prompter.input("Add Walls/Floors/Roofs/Doors", "Type a name ", ""), std::optional<std::string>("T2"));
    EXPECT_GE(width, wanted);
    EXPECT_GT(wanted, kTitleBarRoom);
}
