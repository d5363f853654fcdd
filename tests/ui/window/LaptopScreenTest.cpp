// Each program maximised on the commonest laptop screen, 1366 x 768: every ribbon tab shows all its
// groups without a scroll bar, every caption whole, whichever function group is highlighted; the
// pulse-output grid shows all its columns.
#include "meter/records/RecordTable.h"
#include "models/RibbonLayout.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/ribbon/TRibbon.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

namespace {

// The widest line of a text in a widget's font.
int TextWidth(const QWidget* w, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

class LaptopScreen : public ProgramFixture, public ::testing::WithParamInterface<MeterModel> {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        Start(GetParam());
        QApplication::processEvents();
    }

    QString Where(int tab) const {
        return QStringLiteral("%1, tab \"%2\"").arg(window->windowTitle(), window->Ribbon().tabText(tab));
    }

    // The shown tab: no scroll bar, every group as wide as its caption needs, every caption of a
    // button or label whole inside it.
    void ExpectWhole(int tab) {
        TRibbon& ribbon = window->Ribbon();
        ribbon.setCurrentIndex(tab);
        QApplication::processEvents();
        auto* scroll = static_cast<QScrollArea*>(ribbon.widget(tab));
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << Where(tab).toStdString();
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width())
            << Where(tab).toStdString();
        for (const QGroupBox* box : scroll->widget()->findChildren<QGroupBox*>()) {
            EXPECT_GE(box->width(), box->minimumSizeHint().width())
                << Where(tab).toStdString() << ": group \"" << box->title().toStdString() << "\"";
            EXPECT_LE(box->geometry().right(), scroll->viewport()->width())
                << Where(tab).toStdString() << ": group \"" << box->title().toStdString() << "\"";
        }
        const int frame = ribbon.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        for (const QToolButton* button : scroll->widget()->findChildren<QToolButton*>()) {
            const int room = button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon
                                 ? button->width()
                                 : button->width() - 2 * frame;
            EXPECT_LE(TextWidth(button, button->text()), room)
                << Where(tab).toStdString() << ": button \"" << button->text().toStdString() << "\" is cut";
        }
        for (const QLabel* label : scroll->widget()->findChildren<QLabel*>())
            if (label->isVisible() && !label->wordWrap()) {
                EXPECT_LE(TextWidth(label, label->text()), label->contentsRect().width())
                    << Where(tab).toStdString() << ": label \"" << label->text().toStdString() << "\" is cut";
            }
    }

};

TEST_P(LaptopScreen, EveryRibbonTabFitsWithEveryCaptionWhole) {
    TRibbon& ribbon = window->Ribbon();
    ASSERT_EQ(ribbon.width(), kLaptopWindow.width());
    for (int tab = 0; tab < ribbon.count(); ++tab) {
        const QRect header = ribbon.tabBar()->tabRect(tab);
        if (!ribbon.isTabVisible(tab))
            continue;
        EXPECT_GE(header.width(), TextWidth(ribbon.tabBar(), ribbon.tabText(tab)))
            << Where(tab).toStdString();
        EXPECT_LE(header.right(), ribbon.tabBar()->width()) << Where(tab).toStdString();
        ExpectWhole(tab);
    }
    ribbon.setCurrentIndex(tabFunction);
    QApplication::processEvents();
    Shot(window, "1366");
}

// The highlight of the current function group sets a larger bold font on its buttons: the tab
// neither grows nor cuts a caption, whichever group it is.
TEST_P(LaptopScreen, FunctionTabFitsWhicheverGroupIsHighlighted) {
    TRibbon& ribbon = window->Ribbon();
    std::set<int> tags;
    for (const QToolButton* button : ribbon.FunctionButtons())
        tags.insert(button->property("Tag").toInt());
    ASSERT_FALSE(tags.empty());
    for (int tag : tags) {
        ribbon.ApplyHighlight(tag);
        SCOPED_TRACE(tag);
        ExpectWhole(tabFunction);
    }
    ribbon.ApplyHighlight(90);
    QApplication::processEvents();
    Shot(&ribbon, "1366_ribbon_uA");
}

INSTANTIATE_TEST_SUITE_P(Models, LaptopScreen, ::testing::ValuesIn(kModels), ModelParamName);

// The pulse-output grid in its 602 pixels shows every column's title and text, the last, "Remark",
// too, in the user's date formats, beside a vertical scroll bar.
class PulseGridColumns : public ProgramFixture, public ::testing::WithParamInterface<QLocale::Language> {};

TEST_P(PulseGridColumns, EveryTitleAndTheRemarkInSight) {
    QLocale::setDefault(
        QLocale(GetParam(), GetParam() == QLocale::English ? QLocale::UnitedStates : QLocale::AnyTerritory));
    Start(MeterModel::C);
    window->findChild<QStackedWidget*>("cxPageControl2")->setCurrentIndex(1);
    auto* grid = window->findChild<TDBGridEh*>("DBGridEh2");
    ASSERT_NE(grid, nullptr);
    // Rows enough for the vertical scroll bar, which takes its width from the columns.
    RecordTable& table = *grid->DataSet();
    for (int no = 1; no <= 200; ++no) {
        table.Append();
        table.FieldByName("No").SetAsInteger(no);
        table.FieldByName("DateTime").SetAsDateTime({QDate(2024, 12, 28), QTime(23, 58, 58)});
        table.FieldByName("Remark").SetAsString("Load");
    }
    table.Post();
    QApplication::processEvents();
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
    const int last = grid->model()->columnCount() - 1;
    ASSERT_EQ(grid->Columns().at(size_t(last)).Title, "Remark");
    const int inSight = grid->viewport()->width();
    for (int column = 0; column <= last; ++column) {
        // Titles are centred in their columns.
        const QString title = grid->Columns().at(size_t(column)).Title;
        const int titleWidth = grid->fontMetrics().horizontalAdvance(title);
        const int x = grid->columnViewportPosition(column);
        EXPECT_LE(titleWidth, grid->columnWidth(column)) << title.toStdString();
        EXPECT_LE(x + (grid->columnWidth(column) + titleWidth) / 2, inSight)
            << QLocale().name().toStdString() << ": \"" << title.toStdString() << "\" is cut";
    }
    // The remark, left-aligned, is in sight too.
    EXPECT_LE(grid->columnViewportPosition(last) + grid->fontMetrics().horizontalAdvance("Load") + 8,
              inSight)
        << QLocale().name().toStdString();
    if (GetParam() == QLocale::C)
        Shot(window, "1366_pulse_grid");
}

INSTANTIATE_TEST_SUITE_P(Locales, PulseGridColumns,
                         ::testing::Values(QLocale::C, QLocale::English, QLocale::German, QLocale::Pashto));

} // namespace
