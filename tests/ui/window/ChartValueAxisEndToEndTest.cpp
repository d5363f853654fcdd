// What the record chart's value axis draws when a reading changes how many decimals the meter
// shows. The chart catches up with a reading 40 ms later, or at once when the user asks for it:
// the Refresh button repaints it on the spot, Save BMP grabs it. A paint that follows a catch-up
// must draw the new reading's decimals around the plot area they leave, as a full repaint of the
// same chart later does; no event in between may be needed for that.
#include "meter/TMainCore.h"
#include "tests/common/DrawnText.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/meter/live/LiveCoreFixture.h"
#include "tests/ui/window/ChartScreen.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/charts/ChartPanel.h"
#include "ui/charts/ChartView.h"
#include "ui/seams/FileDialogSeam.h"

#include <QChart>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

namespace {

using live::Reading;

// Readings of V DC: Points alike, then one that changes the decimals, and the value axis's labels
// that one asks for: at -Tick, 0 and Tick, with Decimals decimals.
struct DecimalsChange {
    const char* name;
    Reading before;
    int Points;
    Reading after;
    double Tick;
    int Decimals;
};

void PrintTo(const DecimalsChange& c, std::ostream* os) {
    *os << c.name;
}

const DecimalsChange kChanges[] = {
    // The range stays (-6 to 6): only the label format changes.
    {"FewerDecimalsSameRange", Reading{}.Value(1.234f, 0x30), 1, Reading{}.Value(1.0f, 0x00), 5, 0},
    {"MoreDecimalsSameRange", Reading{}.Value(2.0f, 0x00), 1, Reading{}.Value(1.234f, 0x30), 5, 3},
    // From the 60 V range to the 6 V range: the limits change with the decimals.
    {"AnotherRange", Reading{}.Value(12.34f, 0x20).Code(2, 2), 1, Reading{}.Value(1.234f, 0x30), 5, 3},
    // Points too many for a time label each: every so many of them gets one, and a grid line,
    // and how many that is follows from the plot area's width, which the new labels change (at
    // this count, enough to change it).
    {"FewerDecimalsCrowdedPoints", Reading{}.Value(1.234f, 0x30), 106, Reading{}.Value(1.0f, 0x00), 5, 0},
};

class ChartValueAxisEndToEnd : public ProgramFixture,
                               public ::testing::WithParamInterface<std::tuple<DecimalsChange, ChartLocale>> {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        const ChartLocale& l = std::get<1>(GetParam());
        user.emplace(l.cName, l.locale());
        ASSERT_TRUE(user->Ok()) << l.cName << " is missing (Debian: locales-all)";
        Start(MeterModel::C);
        chart = window->Charts().cht2;
        ASSERT_LE(chart->mapTo(window, QPoint(chart->width(), chart->height())).x(), kLaptopWindow.width());
        window->Core().Recorder().Now = [this] {
            return DateAndTime{QDate(2025, 3, 1), QTime(10, 0, 0).addSecs(++readings)};
        };
        // The first readings, and the chart caught up with them and painted.
        const int refreshes = chart->RefreshCount();
        for (int i = 0; i < Change().Points; ++i)
            Feed(Change().before);
        ASSERT_TRUE(WaitUntil([&] { return chart->RefreshCount() != refreshes; }, 10000));
        HandlePostedEvents();
        ASSERT_EQ(window->Core().cht2().Series().Count(), Change().Points);
    }

    const DecimalsChange& Change() const { return std::get<0>(GetParam()); }

    // A reading decoded as the frame timer decodes one, with no event handled after it.
    void Feed(const Reading& reading) {
        const QByteArray frame = live::LiveFrame(reading.Payload());
        window->Core().Receiver().CP21101ReceiveData(reinterpret_cast<const uint8_t*>(frame.constData()),
                                                     uint32_t(frame.size()));
        window->Core().Receiver().tmr1Timer();
    }

    // The value axis's labels as a paint of the chart now draws them, top to bottom: the texts
    // left of the plot area, "5 / 0 / -5".
    std::string ValueLabelsDrawn() {
        DrawnText::Recorder page(chart->size(), chart->logicalDpiX());
        static_cast<QWidget*>(chart)->render(&page); // the widget as it paints itself, not the scene alone
        const QRectF plot = chart->chart()->plotArea();
        DrawnText::Page labels;
        for (const DrawnText::Box& box : page.Drawn())
            if (!box.Text.isEmpty() && box.Rect.right() <= plot.left() &&
                box.Rect.center().y() <= plot.bottom())
                labels.push_back(box);
        std::sort(labels.begin(), labels.end(),
                  [](const auto& a, const auto& b) { return a.Rect.center().y() < b.Rect.center().y(); });
        QStringList texts;
        for (const DrawnText::Box& box : labels)
            texts << box.Text;
        return texts.join(QStringLiteral(" / ")).toStdString();
    }

    std::string ExpectedLabels() const {
        const QLocale locale;
        QStringList texts;
        for (double value : {Change().Tick, 0.0, -Change().Tick})
            texts << locale.toString(value, 'f', Change().Decimals);
        return texts.join(QStringLiteral(" / ")).toStdString();
    }

    // The chart as a full repaint draws it once every event has been handled and it has caught up
    // again: the pixels the screen then holds.
    QImage Settled() {
        HandlePostedEvents();
        chart->Refresh();
        HandlePostedEvents();
        chart->viewport()->repaint();
        return OnScreen(window, chart);
    }

    QString ShotName(const char* what) const {
        return QDir::temp().filePath(QStringLiteral("qv560c_value_axis_%1_%2_%3.png")
                                         .arg(QLatin1String(Change().name),
                                              QLatin1String(std::get<1>(GetParam()).name),
                                              QLatin1String(what)));
    }

    std::optional<ScopedUserLocale> user;
    ChartView* chart = nullptr;
    int readings = 0;
};

// The second reading arrives while the chart's repaint is pending; Refresh is clicked before the
// chart has caught up.
TEST_P(ChartValueAxisEndToEnd, TheRefreshButtonDrawsTheNewDecimalsAtOnce) {
    Feed(Change().after);
    window->Charts().spBtnRefersh->click();
    const QImage shown = OnScreen(window, chart);
    EXPECT_EQ(ValueLabelsDrawn(), ExpectedLabels());
    const QImage settled = Settled();
    const Difference d = Compare(shown, settled);
    if (d.Pixels != 0) {
        shown.save(ShotName("shown"));
        settled.save(ShotName("settled"));
    }
    EXPECT_EQ(d.Pixels, 0) << "the Refresh button drew a chart a later repaint changes: " << d
                           << "; pictures: " << ShotName("shown").toStdString();
}

// The second reading arrives while the save dialog is open: the bitmap is taken right after it
// closes, the chart's repaint still pending.
TEST_P(ChartValueAxisEndToEnd, SaveBmpWritesTheDecimalsOfTheReadingThatCameDuringTheDialog) {
    QTemporaryDir folder;
    FileDialogSeam::SetHandler([&](FileDialogSeam::Mode, FileDialogState& state) {
        Feed(Change().after);
        state.FileName = folder.filePath(QStringLiteral("chart"));
        return true;
    });
    window->Charts().spBtnSaveBmp->click();
    const QImage saved =
        QImage(folder.filePath(QStringLiteral("chart.bmp")), "BMP").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());

    const QImage settled = Settled();
    const Difference d = Compare(saved, settled);
    if (d.Pixels != 0) {
        saved.save(ShotName("saved"));
        settled.save(ShotName("settled"));
    }
    EXPECT_EQ(d.Pixels, 0) << "the bitmap differs from the chart a full repaint draws: " << d
                           << "; pictures: " << ShotName("saved").toStdString();
}

INSTANTIATE_TEST_SUITE_P(ReadingsAndLocales, ChartValueAxisEndToEnd,
                         ::testing::Combine(::testing::ValuesIn(kChanges),
                                            ::testing::ValuesIn(kChartLocales)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + '_' +
                                    std::get<1>(info.param).name;
                         });

} // namespace
