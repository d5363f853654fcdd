// A dialog run modal to its window except for one widget there: input to the rest of the window is
// eaten and the window does not close, while the widget left open, the dialog itself and every
// other window take their input; all as before once the dialog has closed.
#include "ui/dialogs/ModalExcept.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

void Click(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

void PressSpace(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

TEST(ModalExceptTest, OnlyTheWidgetLeftOpenTakesInputInTheWindow) {
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* blocked = new QPushButton(QStringLiteral("blocked"), central);
    auto* open = new QPushButton(QStringLiteral("open"), central);
    layout->addWidget(blocked);
    layout->addWidget(open);
    window.setCentralWidget(central);
    window.show();
    QWidget other; // another window of the program
    auto* elsewhere = new QPushButton(QStringLiteral("elsewhere"), &other);
    other.show();
    QDialog dialog(&window);
    auto* inDialog = new QPushButton(QStringLiteral("in the dialog"), &dialog);

    int blockedClicks = 0, openClicks = 0, elsewhereClicks = 0, dialogClicks = 0;
    QObject::connect(blocked, &QPushButton::clicked, [&] { ++blockedClicks; });
    QObject::connect(open, &QPushButton::clicked, [&] { ++openClicks; });
    QObject::connect(elsewhere, &QPushButton::clicked, [&] { ++elsewhereClicks; });
    QObject::connect(inDialog, &QPushButton::clicked, [&] { ++dialogClicks; });

    bool windowStillShown = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dialog.isVisible());
        Click(blocked);
        PressSpace(blocked);
        Click(open);
        Click(elsewhere);
        Click(inDialog);
        window.windowHandle()->close(); // as the window manager's close button asks
        windowStillShown = window.isVisible();
        dialog.accept();
    });
    EXPECT_EQ(ModalExcept::Exec(dialog, &window, open), QDialog::Accepted);
    EXPECT_EQ(blockedClicks, 0);
    EXPECT_EQ(openClicks, 1);
    EXPECT_EQ(elsewhereClicks, 1);
    EXPECT_EQ(dialogClicks, 1);
    EXPECT_TRUE(windowStillShown);

    Click(blocked); // the dialog has closed
    EXPECT_EQ(blockedClicks, 1);
}

TEST(ModalExceptTest, ADialogClosedBeforeItsLoopRunsReturnsAtOnce) {
    QMainWindow window;
    window.show();
    QDialog dialog(&window);
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    EXPECT_EQ(ModalExcept::Exec(dialog, &window, nullptr), QDialog::Rejected);
}

} // namespace
