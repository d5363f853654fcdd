// What the record chart shows on the screen while readings arrive a second or more apart and their
// values and ranges change: after every new point, the pixels the window holds are the pixels a
// full repaint of the same chart draws. A part of the chart left unpainted while its time labels
// moved would hold older copies of them under the new ones.
#include "meter/TMainCore.h"
#include "meter/commands/CommandFrames.h"
#include "meter/live/LcdPanelState.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/ui/window/ChartScreen.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/charts/ChartPanel.h"
#include "ui/charts/ChartView.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <tuple>

namespace {

class ChartLabelsEndToEnd : public ProgramFixture,
                            public ::testing::WithParamInterface<std::tuple<MeterModel, ChartLocale>> {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        const ChartLocale& l = std::get<1>(GetParam());
        user.emplace(l.cName, l.locale());
        ASSERT_TRUE(user->Ok()) << l.cName << " is missing (Debian: locales-all)";
        Sim.SetLiveInterval(1000);
        Start(std::get<0>(GetParam()));
        // The PC's clock of the recording: one or two seconds on at each reading.
        window->Core().Recorder().Now = [this] {
            clock = clock.addSecs(1 + readings++ % 2);
            return DateAndTime{QDate(2025, 3, 1), clock};
        };
        QObject::connect(&window->Core().LcdPanel(), &LcdPanelState::Changed, window, [this] { ++decoded; });
        ASSERT_TRUE(Connect());
    }

    void Send(std::span<const uint8_t> frame) {
        ASSERT_TRUE(window->Link().Transmit(frame.data(), uint32_t(frame.size()), nullptr));
    }

    QString ShotName(const char* what) const {
        return QDir::temp().filePath(QStringLiteral("qv560%1_chart_labels_%2_%3.png")
                                         .arg(QChar::fromLatin1(ModelLetter(model)).toLower(),
                                              QLatin1String(std::get<1>(GetParam()).name),
                                              QLatin1String(what)));
    }

    std::optional<ScopedUserLocale> user;
    QTime clock{9, 59, 58};
    int readings = 0;
    int decoded = 0; // readings the panel has shown
};

TEST_P(ChartLabelsEndToEnd, AfterEveryNewPointTheScreenHoldsWhatAFullRepaintDraws) {
    ChartView* chart = window->Charts().cht2;
    ASSERT_EQ(chart->window(), window);
    CommandFrames& frames = window->Core().Frames();
    const QPoint bottomRight = chart->mapTo(window, QPoint(chart->width(), chart->height()));
    ASSERT_LE(bottomRight.x(), kLaptopWindow.width()) << "the chart as a 1366 x 728 window holds it";
    ASSERT_GE(chart->width(), 600);

    QImage shown;
    for (int n = 0; n < 24; ++n) {
        // The meter's range steps through its four voltage ranges and back to auto range, and the
        // relative mode comes and goes: values, decimals and the value axis's labels change.
        if (n % 3 == 0)
            Send(n % 15 == 12 ? frames.AutoRangeFrame : frames.CompleteManualRangeFrame(1 + n / 3 % 4));
        if (n % 8 == 4)
            Send(frames.CompleteRelativeOnFrame(2.5f + float(n)));
        if (n % 8 == 7)
            Send(frames.RelativeOffFrame);
        const int points = window->Core().cht2().Series().Count();
        const int refreshes = chart->RefreshCount();
        const int before = decoded;
        ASSERT_TRUE(Run(1000, [&] { return decoded != before; })) << "no reading arrived";
        // An over-range reading is shown but not recorded.
        if (window->Core().cht2().Series().Count() > points) {
            ASSERT_TRUE(WaitUntil([&] { return chart->RefreshCount() != refreshes; }, 10000))
                << "the chart never caught up";
        }
        HandlePostedEvents();

        shown = OnScreen(window, chart);
        chart->viewport()->repaint();
        const QImage repainted = OnScreen(window, chart);
        const Difference d = Compare(shown, repainted);
        if (d.Pixels != 0) {
            shown.save(ShotName("shown"));
            repainted.save(ShotName("repainted"));
        }
        ASSERT_EQ(d.Pixels, 0) << "after point " << points + 1 << ", differing: " << d
                               << "; pictures: " << ShotName("shown").toStdString();
    }
    EXPECT_GE(window->Core().cht2().Series().Count(), 16) << "most readings are recorded";
    shown.save(ShotName("after")); // as the screen held it before the test's repaint
}

INSTANTIATE_TEST_SUITE_P(ModelsAndLocales, ChartLabelsEndToEnd,
                         ::testing::Combine(::testing::Values(MeterModel::C, MeterModel::A),
                                            ::testing::ValuesIn(kChartLocales)),
                         [](const auto& info) {
                             return std::string(1, ModelLetter(std::get<0>(info.param))) + '_' +
                                    std::get<1>(info.param).name;
                         });

} // namespace
