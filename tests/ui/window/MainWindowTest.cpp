/*
 * Checks that the main window follows the meter model and keeps its layout: the caption, the
 * toolbar buttons in their order (Peak only where the model has it), the ribbon's tab count, and
 * the device state tab that stays hidden. It also checks that the status bar sits directly under
 * the ribbon with three 150-pixel panels, that a panel's text follows the core, and that hiding
 * tab groups reaches all 17 group boxes. A last test, outside the program fixture, throws from an
 * event handler twice and expects the error box through MessageSeam each time, with the
 * application title as its caption.
 */
#include "tests/ui/window/ProgramFixture.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Keeps only widgets that are QToolButtons, in the toolbar's action order, so the result can be
// compared as an ordered list; actions with no widget, or with a widget of another kind, are
// skipped.
QStringList ToolBarNames(TMainFrm& w) {
    QStringList names;
    auto* bar = w.findChild<QToolBar*>("dxToolBar");
    for (QAction* a : bar->actions())
        if (QWidget* widget = bar->widgetForAction(a); widget && qobject_cast<QToolButton*>(widget))
            names << widget->objectName();
    return names;
}

// One model's expected caption, taken exactly (A and B end in a space), whether it has a Peak
// button, and how many ribbon tabs it builds.
struct CaptionCase {
    MeterModel model;
    const char* caption;
    bool hasPeak;
    int ribbonTabs;
};

class MainWindowModelTest : public ProgramFixture, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(MainWindowModelTest, CaptionToolbarAndRibbonFollowTheModel) {
    const CaptionCase c = GetParam();
    Start(c.model);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));

    // Peak belongs between the Hz view button and Max Min, so it is added only when hasPeak is set
    // and before the rest of the list.
    QStringList expected{"btnConn", "btnDisConn", "btnContinData", "btnCurentData", "btnHold", "btnHzView"};
    if (c.hasPeak)
        expected << "btnPeak";
    expected << "btnMaxMin" << "btnParameter" << "btnAbout" << "btnHelp" << "btnClose";
    EXPECT_EQ(ToolBarNames(*window), expected);

    auto* ribbon = window->findChild<QTabWidget*>("dxRibbon1");
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->count(), c.ribbonTabs);
    EXPECT_EQ(ribbon->currentIndex(), 0);
    // Index 5 is the state tab on every model, C with its 7 tabs included.
    EXPECT_FALSE(ribbon->isTabVisible(5)) << "the device state tab is never shown";
    EXPECT_EQ(ribbon->tabText(4), "  Read And Delete  ");
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowModelTest,
                         ::testing::Values(CaptionCase{MeterModel::A, "QV560A ", false, 6},
                                           CaptionCase{MeterModel::B, "QV560B ", true, 6},
                                           CaptionCase{MeterModel::C, "QV560C", true, 7}));

using MainWindow = ProgramFixture;

TEST_F(MainWindow, StatusBarHasThreeFixedPanelsDirectlyUnderTheRibbon) {
    Start(MeterModel::C);
    auto* ribbon = window->findChild<QTabWidget*>("dxRibbon1");
    auto* status = window->findChild<QStatusBar*>("StatusBar1");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->parentWidget(), ribbon->parentWidget());
    // QRect::bottom() is top + height - 1, so bottom() + 1 is the first pixel row below the
    // ribbon: no gap and no overlap.
    EXPECT_EQ(status->geometry().top(), ribbon->geometry().bottom() + 1);
    for (int i = 0; i < 3; ++i) {
        auto* panel = status->findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->width(), 150);
        // Panels 0 and 1 are bold, panel 2 is not.
        EXPECT_EQ(panel->font().bold(), i < 2);
    }
}

TEST_F(MainWindow, StatusPanelsMirrorTheCore) {
    Create(MeterModel::C);
    window->Core().Panels().SetText(1, "Instruct Send Ok");
    EXPECT_EQ(window->findChild<QLabel*>("StatusBar1Panel1")->text(), "Instruct Send Ok");
}

TEST_F(MainWindow, HidingTabGroupsHidesEveryGroupOfEveryTab) {
    Start(MeterModel::C);
    window->Ribbon().SetShowTabGroups(false);
    auto* group = window->findChild<QWidget*>("barDP3");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isVisible());
    // Every group of every tab, those of the tabs not current (and of the one never shown) too.
    const QList<QGroupBox*> groups = window->Ribbon().findChildren<QGroupBox*>();
    // Every group counts here, also those on tabs that are not current and on the hidden state
    // tab. isHidden() is checked rather than isVisible(), because isVisible() is false for any
    // widget whose tab is not shown, whatever the group's own flag says.
    ASSERT_EQ(groups.size(), 17);
    for (QGroupBox* g : groups)
        EXPECT_TRUE(g->isHidden()) << g->objectName().toStdString();
    window->Ribbon().SetShowTabGroups(true);
    EXPECT_TRUE(group->isVisible());
    for (QGroupBox* g : groups)
        EXPECT_FALSE(g->isHidden()) << g->objectName().toStdString();
}

} // namespace

namespace {

// An object whose event handler fails, as a handler of the program may.
class FailingHandler : public QObject {
public:
    // Only QEvent::User throws; every other event goes on to QObject::event.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Unable to write to /x/sys.ini");
        return QObject::event(e);
    }
};

} // namespace

// Sending the event a second time shows that the program still handles events after the first
// error. The box text gains a trailing period. The handler is reset before the checks run, so no
// later message reaches the lambda or its references to locals of this test.
TEST(Application, AnErrorEscapingAHandlerGoesToTheErrorBoxAndTheProgramGoesOn) {
    QStringList shown;
    QString caption;
    MessageSeam::SetApplicationTitle("QV560B");
    MessageSeam::SetHandler([&](MessageSeam::Kind kind, const QString& c, const QString& text,
                                QMessageBox::StandardButtons) {
        EXPECT_EQ(kind, MessageSeam::Kind::Error);
        caption = c;
        shown << text;
        return QMessageBox::Ok;
    });
    FailingHandler target;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&target, &event);
    QEvent again(QEvent::User);
    QCoreApplication::sendEvent(&target, &again);
    MessageSeam::SetHandler(nullptr);
    EXPECT_EQ(shown, (QStringList{"Unable to write to /x/sys.ini.", "Unable to write to /x/sys.ini."}));
    EXPECT_EQ(caption, "QV560B");
}
