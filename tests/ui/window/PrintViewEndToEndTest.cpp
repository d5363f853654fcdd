// "Print View" of the record grid in each program, connected to the simulated meter, its window
// 1366 pixels wide: the preview shows the rows of the moment while the stream, paused for it, goes
// on recording. Pictures of the preview are saved as /tmp/qv560<model>_print_view_<locale>.png for
// a person to look at.
#include "tests/common/ZoneAndLocale.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/grids/GridPrintPreview.h"
#include "ui/grids/PrintPageView.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct PrintViewCase {
    MeterModel model;
    const char* locale; // of the C library and of Qt
};

class PrintViewEndToEnd : public ProgramFixture, public ::testing::WithParamInterface<PrintViewCase> {};

TEST_P(PrintViewEndToEnd, PreviewKeepsTheRowsOfTheMomentWhileRecordingGoesOn) {
    ScopedUserLocale user(GetParam().locale,
                          QLocale(QString::fromLatin1(GetParam().locale).section('.', 0, 0)));
    ASSERT_TRUE(user.Ok()) << GetParam().locale << " is missing (Debian: locales-all)";
    Start(GetParam().model);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Record(5));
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
    EXPECT_TRUE(
        Shot(preview,
             QStringLiteral("print_view_%1").arg(QString::fromLatin1(GetParam().locale).section('.', 0, 0))));
    preview->close();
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
