// "Print View" of the record grid in each program, connected to the simulated meter, its window
// 1366 pixels wide: the preview shows the rows of the moment while the stream, paused for it, goes
// on recording. Pictures of the preview are saved as /tmp/qv560<model>_print_view_<locale>.png for
// a person to look at; the chart's print preview likewise, as /tmp/qv560<model>_chart_view_<locale>.png.
#include "tests/common/ZoneAndLocale.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/charts/ChartPrintPreview.h"
#include "ui/grids/GridPrintPreview.h"
#include "ui/grids/PrintPageView.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct PrintViewCase {
    MeterModel model;
    const char* locale; // of the C library and of Qt
};

class PrintViewEndToEnd : public ProgramFixture, public ::testing::WithParamInterface<PrintViewCase> {
protected:
    // The case's locale for the C library and Qt, the program started and connected, five rows
    // recorded.
    void SetUp() override {
        ProgramFixture::SetUp();
        user.emplace(GetParam().locale, QLocale(Locale()));
        ASSERT_TRUE(user->Ok()) << GetParam().locale << " is missing (Debian: locales-all)";
        Start(GetParam().model);
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(Record(5));
    }
    // "C", "de_DE": as the pictures name it.
    QString Locale() const { return QString::fromLatin1(GetParam().locale).section('.', 0, 0); }

    std::optional<ScopedUserLocale> user;
};

TEST_P(PrintViewEndToEnd, PreviewKeepsTheRowsOfTheMomentWhileRecordingGoesOn) {
    const int rows = Rows();
    const QString last = Cell(rows - 1, "DateTime");

    Button("spBtnPrint")->click();
    auto* preview = window->findChild<GridPrintPreview*>("PrintDBGridEh1Preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(preview->PageCount(), 1);
    ASSERT_EQ(preview->Pages().Rows.Count(), rows);
    EXPECT_EQ(preview->Pages().Cell(rows - 1, 1), last);

    // The stream was started again: readings go on into the table, not into the preview.
    ASSERT_TRUE(Record(rows + 3));
    EXPECT_EQ(preview->Pages().Rows.Count(), rows);
    EXPECT_EQ(preview->Pages().Cell(rows - 1, 1), last);

    // The page is drawn, with its table, where the view puts it.
    WaitUntil([] { return false; }, 100);
    const QImage shown = preview->View().viewport()->grab().toImage();
    const QRect page = preview->View().PageRect(1) & shown.rect();
    ASSERT_FALSE(page.isEmpty());
    int white = 0, dark = 0;
    for (int y = page.top(); y <= page.bottom(); ++y)
        for (int x = page.left(); x <= page.right(); ++x) {
            const int gray = qGray(shown.pixel(x, y));
            white += gray > 250;
            dark += gray < 100;
        }
    EXPECT_GT(white, page.width() * page.height() / 2) << "a white page";
    EXPECT_GT(dark, 200) << "lines and text on it";
    EXPECT_TRUE(Shot(preview, QStringLiteral("print_view_%1").arg(Locale())));
    preview->close();
}

// The chart's "Print View": the chart of the readings on a white page, the whole tool bar in sight.
TEST_P(PrintViewEndToEnd, ChartPreviewShowsTheChartOnItsPage) {
    bool seen = false;
    QTimer::singleShot(0, window, [&] {
        auto* preview = qobject_cast<ChartPrintPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        seen = true;
        WaitUntil([] { return false; }, 200);
        auto* page = preview->findChild<QPrintPreviewWidget*>();
        auto* bar = preview->findChild<QToolBar*>();
        ASSERT_TRUE(page && bar);
        EXPECT_LE(bar->sizeHint().width(), preview->width()) << "the whole tool bar in sight";
        const QImage shown = page->grab().toImage();
        int white = 0, dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const int gray = qGray(shown.pixel(x, y));
                white += gray > 250;
                dark += gray < 100;
            }
        EXPECT_GT(white, shown.width() * shown.height() / 8) << "a white page";
        EXPECT_GT(dark, 200) << "the chart's lines and labels on it";
        EXPECT_TRUE(Shot(preview, QStringLiteral("chart_view_%1").arg(Locale())));
        preview->reject();
    });
    Button("spBtnViewBmp")->click();
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(
    Models, PrintViewEndToEnd,
    ::testing::Values(PrintViewCase{MeterModel::A, "C.UTF-8"}, PrintViewCase{MeterModel::B, "C.UTF-8"},
                      PrintViewCase{MeterModel::C, "C.UTF-8"}, PrintViewCase{MeterModel::C, "de_DE.UTF-8"}),
    [](const auto& info) {
        return std::string(1, ModelLetter(info.param.model)) + "_" +
               std::string(info.param.locale).substr(0, std::string(info.param.locale).find('.'));
    });

} // namespace
