/*
 * Checks each meter model's LCD panel through a real core and its widgets. A test writes text and
 * visibility into the core's panel state, calls NotifyChanged, then measures the labels the panel
 * shows. Helpers work out what a label draws, where it draws it and how much ink a text leaves, so
 * fit, overlap and boldness are judged by font metrics and pixels. A second group drives
 * TLinearGauge's axis labels over several ranges and a German locale, and checks LabelsThatFit
 * directly on hand-made spans.
 */
#include "meter/TMainCore.h"
#include "meter/records/TDMFrm.h"
#include "models/ModelProfile.h"
#include "ui/lcd/TBeeperSign.h"
#include "ui/lcd/TLcdPanel.h"
#include "ui/lcd/TLinearGauge.h"
#include "ui/lcd/TSegmentLabel.h"
#include "ui/style/WindowFont.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = LcdControl;

// The text a label draws: a seven-segment label draws its text as the face can show it.
QString DrawnText(const QLabel* label) {
    // qobject_cast gives null for any other label, which then falls back to the text it holds.
    const auto* segments = qobject_cast<const TSegmentLabel*>(label);
    return segments ? segments->DrawnText() : label->text();
}

// Where a label's text is drawn, in the panel's coordinates; a label with a background of its own,
// or one that draws a sign instead of its text, covers its whole box.
QRect DrawnRect(const QLabel* label) {
    // A filled background or a sign paints over the whole box whatever the text says, and an empty
    // text is taken as the whole box too, so all three count as their geometry.
    if (label->autoFillBackground() || label->text().isEmpty() || qobject_cast<const TBeeperSign*>(label))
        return label->geometry();
    // itemTextRect places the text by the label's alignment inside its contents rect, in the
    // label's own coordinates; translating by pos() moves it into the panel's.
    const QRect text = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                                    label->alignment(), true, DrawnText(label));
    return text.translated(label->pos());
}

class LcdPanelTest : public ::testing::TestWithParam<MeterModel> {
protected:
    // Members are built in declaration order: dm before core, which is given dm's address, and
    // core before panel, which is built from core's LcdPanel. Reordering the fields would hand
    // them unbuilt objects. The panel is shown so its labels have real geometry.
    LcdPanelTest() : dm(true), core(ProfileFor(GetParam()), &dm), panel(core.LcdPanel()) { panel.show(); }

    // Null when the control is not a QLabel.
    QLabel* Label(C c) const { return qobject_cast<QLabel*>(panel.Control(c)); }
    // Only the core's state is written here; every test follows a batch of Show calls with
    // NotifyChanged before measuring anything.
    void Show(C c, const QString& text) {
        core.LcdPanel()[c].Text = text;
        core.LcdPanel()[c].Visible = true;
    }

    TDMFrm dm;
    TMainCore core;
    TLcdPanel panel;
};

// Each text is shown alone, and the label may change its font to fit but never its size. The drawn
// text's advance and the font's line height must stay within the box taken before the loop.
TEST_P(LcdPanelTest, EveryValueTheMeterCanSendFitsItsFixedBox) {
    const QStringList texts = {"-100.0", "-12.34", "1000.0", "0.000", "-6000", "OL",     "-OL",
                               "LEAD",   "DISC",   "Lo",     "Hi",    "----",  "-.----", "-1234567.89"};
    for (C c : {C::lblAuxValue, C::lblMainValue}) {
        QLabel* label = Label(c);
        const QSize box = label->size();
        for (const QString& text : texts) {
            Show(c, text);
            core.LcdPanel().NotifyChanged();
            const QFontMetrics fm(label->font());
            EXPECT_LE(fm.horizontalAdvance(DrawnText(label)), box.width()) << text.toStdString();
            EXPECT_LE(fm.height(), box.height()) << text.toStdString();
            EXPECT_EQ(label->size(), box) << "the box stays as placed";
        }
    }
    // The aux box is fixed at 104 by 25 pixels. "-12.34" only adds a sign to the four digits and
    // point of "0.000", and must get the same font pixel size.
    EXPECT_EQ(Label(C::lblAuxValue)->size(), QSize(104, 25));
    Show(C::lblAuxValue, "0.000");
    core.LcdPanel().NotifyChanged();
    const int shortSize = Label(C::lblAuxValue)->font().pixelSize();
    Show(C::lblAuxValue, "-12.34");
    core.LcdPanel().NotifyChanged();
    EXPECT_EQ(Label(C::lblAuxValue)->font().pixelSize(), shortSize)
        << "a sign and four digits take the same size";
}

TEST_P(LcdPanelTest, WordLabelsAreDrawnInTheWindowFont) {
    // QFontInfo reports the family actually resolved, so a font that failed to load shows up here
    // even when the requested family was right.
    ASSERT_TRUE(WindowFont::EnsureLoaded());
    for (C c : {C::lblMainUnitA, C::lblMainUnitB, C::lblAuxUnit, C::lblAuto, C::lblRel, C::lblHold}) {
        Show(c, "AC+DC");
        core.LcdPanel().NotifyChanged();
        EXPECT_EQ(QFontInfo(Label(c)->font()).family(), "Tahoma") << Label(c)->objectName().toStdString();
    }
}

// How much ink a text takes in a font: black on white, the darkness added over its pixels.
double Ink(const QFont& font, const QString& text) {
    // A margin of 4 pixels on every side keeps strokes that reach past the advance or line height
    // inside the image; the baseline sits at 4 plus the ascent. Each pixel adds 255 minus its
    // gray, so white adds 0 and full black adds 255, and the sum grows with both stroke width and
    // text length.
    const QFontMetrics fm(font);
    QImage image(fm.horizontalAdvance(text) + 8, fm.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 4 + fm.ascent(), text);
    painter.end();
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

// The bold unit and mode labels are drawn with thicker strokes than the same text in the regular
// face of the window font, not merely spaced wider.
TEST_P(LcdPanelTest, BoldWordLabelsAreDrawnBold) {
    ASSERT_TRUE(WindowFont::EnsureLoaded());
    const std::pair<C, const char*> shown[] = {
        {C::lblAuto, "Auto"},   {C::lblMainUnitB, "DC"}, {C::lblMainUnitA, "V"}, {C::lblAggregate, "MAX"},
        {C::lblMainUnitA, "K"}, {C::lblMainUnitA, "KΩ"}, {C::lblAuxUnit, "kHz"}};
    for (const auto& [c, text] : shown) {
        // The texts are UTF-8 so "KΩ" reaches the label as the Omega sign.
        Show(c, QString::fromUtf8(text));
        core.LcdPanel().NotifyChanged();
        QLabel* label = Label(c);
        const QFontInfo info(label->font());
        EXPECT_EQ(info.family(), WindowFont::Family()) << text;
        EXPECT_TRUE(info.bold()) << text;
        // Same text, same pixel size, regular weight: only the weight differs. Bold must leave
        // more than 1.25 times the ink, so a face that merely spaces letters wider fails.
        const QFont regular = WindowFont::WithPixelSize(label->font().pixelSize(), false);
        EXPECT_GT(Ink(label->font(), label->text()), 1.25 * Ink(regular, label->text()))
            << text << " is drawn as thin as the regular face";
    }
    // A panel with a main value and several bold labels is grabbed and saved at twice its size to
    // the temp folder, one picture per model ('a' plus the model's index), and nothing is asserted
    // on it.
    core.Display().ShowMainValueAndUnit("1.234", 2, 16, false);
    Show(C::lblAuto, "Auto");
    Show(C::lblAggregate, "MAX");
    Show(C::lblAuxUnit, "kHz");
    core.LcdPanel().NotifyChanged();
    const QImage shot = panel.grab().toImage();
    shot.scaled(shot.size() * 2)
        .save(QDir::temp().filePath(
            QStringLiteral("qv560%1_lcd_labels.png").arg(QChar(u'a' + int(GetParam())))));
}

// Every label the panel can show at one time, with the widest texts each can take, for every unit
// code: no text runs into another, none leaves its box or the panel.
TEST_P(LcdPanelTest, NoLabelOverlapsAnother) {
    ASSERT_TRUE(WindowFont::EnsureLoaded());
    const LcdPanelLayout& layout = core.LcdPanel().Layout();
    // Three aggregate words times unit codes 0 to 29 give 90 layouts, each filling every label
    // that can be on at once with its widest text.
    for (const char* aggregate : {"MAX", "AVG", "MIN"})
        for (int unit = 0; unit <= 29; ++unit) {
            core.Display().ShowMainValueAndUnit("-1.234", 2, unit, false);
            Show(C::lblAuto, "Auto");
            Show(C::lblAggregate, aggregate);
            Show(C::lblPeak, "Peak");
            Show(C::lblHold, " H ");
            Show(C::lblRel, "△");
            Show(C::lblSto, "STO");
            Show(C::lblRelTime, "H 00:54");
            Show(C::lblAuxValue, "-100.0");
            Show(C::lblAuxUnit, "AAC600A");
            Show(C::lblloz, "LoZ");
            Show(C::lblVFC, "VFC");
            core.LcdPanel().NotifyChanged();

            std::vector<const QLabel*> shown;
            // A control takes part only if the layout marks it as a present label and the state
            // marks it visible; a visible control of another kind is skipped.
            for (int i = 0; i < LcdControlCount; ++i) {
                const auto c = static_cast<C>(i);
                if (layout[c].Kind != LcdControlKind::Label || !layout[c].Present ||
                    !core.LcdPanel()[c].Visible)
                    continue;
                const QLabel* label = Label(c);
                ASSERT_NE(label, nullptr);
                shown.push_back(label);
                // A drawn rect outside its own geometry means the text is clipped; outside
                // panel.rect() means it leaves the panel.
                const QRect drawn = DrawnRect(label);
                EXPECT_TRUE(label->geometry().contains(drawn))
                    << label->objectName().toStdString() << " is cut";
                EXPECT_TRUE(panel.rect().contains(drawn)) << label->objectName().toStdString();
            }
            // Each pair is compared once, since b starts past a, so n labels give n(n-1)/2 checks.
            // The message names the unit code and both labels with their texts.
            for (size_t a = 0; a < shown.size(); ++a)
                for (size_t b = a + 1; b < shown.size(); ++b)
                    EXPECT_FALSE(DrawnRect(shown[a]).intersects(DrawnRect(shown[b])))
                        << "unit " << unit << ": " << shown[a]->objectName().toStdString() << " \""
                        << shown[a]->text().toStdString() << "\" and " << shown[b]->objectName().toStdString()
                        << " \"" << shown[b]->text().toStdString() << "\"";
        }
}

INSTANTIATE_TEST_SUITE_P(Models, LcdPanelTest, ::testing::Values(MeterModel::A, MeterModel::B, MeterModel::C),
                         [](const auto& info) {
                             // The suffix indexes "ABC" by the enum's integer value, which holds
                             // only while the three models are 0, 1 and 2.
                             return std::string(1, "ABC"[static_cast<int>(info.param)]);
                         });

// ---- the bar gauge's axis labels ----

struct GaugeAxisCase {
    // first and last are the texts the axis must begin and end with, even after crowded labels are
    // dropped.
    double minimum, maximum, increment;
    const char* first;
    const char* last;
    // Worked: -40 to 1832 by 40 gives -40 + 40k ≤ 1832, k up to 46, 47 labels ending at 1800; by
    // 10, k up to 187, 188 labels ending at 1830.
    int all; // labels at every step
};

class GaugeAxisTest : public ::testing::TestWithParam<GaugeAxisCase> {};

TEST_P(GaugeAxisTest, LabelsThatWouldMeetAreLeftOut) {
    const GaugeAxisCase c = GetParam();
    TLinearGauge gauge;
    // The size is fixed so label crowding is the same on every run, and the title is turned off so
    // only axis labels are checked.
    gauge.resize(492, 50);
    LcdGaugeState s;
    s.AxisMinimum = c.minimum;
    s.AxisMaximum = c.maximum;
    s.AxisIncrement = c.increment;
    s.AxisTitleVisible = false;
    gauge.SetSettings(s);
    const auto labels = gauge.AxisLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().Text, c.first);
    EXPECT_EQ(labels.back().Text, c.last);
    // Labels may be dropped but never added. The ranges with 11 and 13 steps must show every step.
    EXPECT_LE(static_cast<int>(labels.size()), c.all);
    if (c.all <= 13) {
        EXPECT_EQ(static_cast<int>(labels.size()), c.all) << "labels that fit are all drawn";
    }
    // The gauge's own font at 9 pixels is the measure of each text. Each box must hold its text,
    // lie inside the gauge and start strictly right of the previous box.
    const QFontMetricsF fm([&] {
        QFont f = gauge.font();
        f.setPixelSize(9);
        return f;
    }());
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(QRectF(gauge.rect()).contains(labels[i].Box)) << labels[i].Text.toStdString();
        EXPECT_GE(labels[i].Box.width(), fm.horizontalAdvance(labels[i].Text))
            << labels[i].Text.toStdString();
        if (i > 0) {
            EXPECT_GT(labels[i].Box.left(), labels[i - 1].Box.right()) << labels[i].Text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, GaugeAxisTest,
                         ::testing::Values(GaugeAxisCase{0, 100, 10, "0", "100", 11},
                                           GaugeAxisCase{-6, 6, 1, "-6", "6", 13},
                                           GaugeAxisCase{-40, 1000, 40, "-40", "1000", 27},
                                           GaugeAxisCase{-40, 1832, 40, "-40", "1800", 47},
                                           GaugeAxisCase{-40, 1832, 10, "-40", "1830", 188}));

// The axis numbers are the user's: a decimal comma in German, no group separator in thousands.
TEST(GaugeAxisLocale, NumbersInTheUsersFormat) {
    // The default locale is process-wide. It is put back to C before the check, so a failing
    // expectation cannot leave German formatting to later tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TLinearGauge gauge;
    gauge.resize(492, 50);
    LcdGaugeState s;
    s.AxisMinimum = 0;
    s.AxisMaximum = 2000;
    s.AxisIncrement = 500;
    s.AxisTitleVisible = false;
    gauge.SetSettings(s);
    QStringList texts;
    for (const auto& label : gauge.AxisLabels())
        texts << label.Text;
    // A second range on the same gauge checks fractions: 0.5 must come out as "0,5".
    s.AxisMaximum = 1;
    s.AxisIncrement = 0.5;
    gauge.SetSettings(s);
    for (const auto& label : gauge.AxisLabels())
        texts << label.Text;
    QLocale::setDefault(QLocale::c());
    // 1000 and 1500 carry no group separator, where the German default would write 1.000.
    EXPECT_EQ(texts, (QStringList{"0", "500", "1000", "1500", "2000", "0", "0,5", "1"}));
}

struct PickCase {
    // Each pair is a label's left and right edge, in order along the axis.
    std::vector<std::pair<double, double>> spans;
    std::vector<int> shown;
};

class GaugeLabelPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(GaugeLabelPick, EveryKthAndTheLast) {
    // The same 2 is passed every time. In {0,10},{9,19},{18,28},{27,37},{36,46} neighbours overlap
    // while every second span is 8 apart, so 0, 2, 4 are kept. With four spans the last must be
    // shown and pushes out index 2, leaving 0 and 3.
    EXPECT_EQ(TLinearGauge::LabelsThatFit(GetParam().spans, 2), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeLabelPick,
    ::testing::Values(PickCase{{}, {}}, PickCase{{{0, 10}}, {0}},
                      PickCase{{{0, 10}, {20, 30}, {40, 50}}, {0, 1, 2}},                    // all fit
                      PickCase{{{0, 10}, {9, 19}, {18, 28}, {27, 37}, {36, 46}}, {0, 2, 4}}, // every second
                      PickCase{{{0, 10}, {9, 19}, {18, 28}, {27, 37}},
                               {0, 3}},                    // the last pushes out the one before it
                      PickCase{{{0, 10}, {5, 15}}, {0}})); // first and last meet: the first

} // namespace
