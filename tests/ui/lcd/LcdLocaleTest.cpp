// The seven-segment labels in the user's locale. The value texts keep the locale's decimal
// separator (the tables and files hold them so); the panel draws them exactly as it draws the same
// values in C: every digit whole and in its place, the separator as the face's decimal point, and
// nothing in another face.
#include "meter/frames/FrameFields.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/meter/live/LiveCoreFixture.h"
#include "ui/lcd/LcdFont.h"
#include "ui/lcd/TBeeperSign.h"
#include "ui/lcd/TLcdPanel.h"
#include "ui/lcd/TPulsePanel.h"
#include "ui/lcd/TSegmentLabel.h"

#include <QDir>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using C = LcdControl;

struct UserLocale {
    const char* Name;
    const char* CName; // the C library's name of it
    QLocale Locale;
};

const UserLocale kC{"C", "C.UTF-8", QLocale::c()};

const std::vector<UserLocale>& Locales() {
    static const std::vector<UserLocale> locales = {
        {"de_DE", "de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany)},
        {"ps_AF", kPashtoC, Pashto()},
        {"ar_EG", "ar_EG.UTF-8", QLocale(QLocale::Arabic, QLocale::Egypt)},
        {"fr_FR", "fr_FR.UTF-8", QLocale(QLocale::French, QLocale::France)},
        {"ru_RU", "ru_RU.UTF-8", QLocale(QLocale::Russian, QLocale::Russia)},
        {"fa_IR", "fa_IR.UTF-8", QLocale(QLocale::Persian, QLocale::Iran)},
    };
    return locales;
}

// Readings whose value texts carry a decimal separator in every label that can hold one: the
// main and aux values with every decimals count, negative ones, one in the general format, with
// an auto-save time beside them.
std::vector<live::Reading> Readings() {
    std::vector<live::Reading> out;
    auto add = [&out](float main, uint8_t display, float aux, uint8_t auxDisplay, uint8_t unit,
                      uint16_t minutes) {
        live::Reading r;
        r.Value(main, display);
        r.Unit = unit;
        r.Aux = live::AuxField{aux, auxDisplay, 19};
        r.Bar = 1.25f;
        r.AutoSave = minutes;
        out.push_back(r);
    };
    add(7.777f, 0x30, 5.016f, 0x30, 0, 54);
    add(5.016f, 0x30, 7.777f, 0x30, 1, 125);
    add(-5.016f, 0x40, -0.5f, 0x10, 16, 5);
    add(-1.25f, 0x20, 21.5f, 0x20, 23, 60);
    add(1000.5f, 0x10, 0.125f, 0x40, 18, 600);
    add(5.125f, 0x00, 21.5f, 0x00, 3, 61); // the general format
    return out;
}

// The LCD panel of a model after one reading, as drawn, in the default locale of the moment.
struct DrawnPanel {
    QImage Image;
    QRect Gauge;           // the gauge's axis numbers are the user's: left out of the comparison
    QStringList HeldTexts; // what the value labels hold
    QRect UnitA;
};

DrawnPanel DrawPanel(MeterModel model, const UserLocale& l, const live::Reading& reading) {
    live::LiveCore m(model);
    const ScopedUserLocale user(l.CName, l.Locale);
    EXPECT_TRUE(user.Ok()) << l.CName << " is missing (Debian: locales-all)";
    m.Feed(reading);
    TLcdPanel panel(m.core.LcdPanel());
    panel.show();
    DrawnPanel out;
    out.Image = panel.grab().toImage();
    out.Gauge = panel.Control(C::cht1)->geometry();
    for (C c : {C::lblMainValue, C::lblAuxValue, C::lblRelTime})
        out.HeldTexts << qobject_cast<QLabel*>(panel.Control(c))->text();
    out.UnitA = panel.Control(C::lblMainUnitA)->geometry();
    return out;
}

// The pulse-output panel after one pulse-output reading.
DrawnPanel DrawPulsePanel(const UserLocale& l, const live::PulseReading& reading) {
    live::LiveCore m(MeterModel::C);
    const ScopedUserLocale user(l.CName, l.Locale);
    m.Feed(reading);
    TPulsePanel panel;
    panel.resize(480, 200);
    const WindowState& w = m.core.Window();
    panel.SetTexts(w.lblFreq, w.lblDuty, w.lblWidth);
    panel.show();
    DrawnPanel out;
    out.Image = panel.grab().toImage();
    out.HeldTexts << panel.lblFreq->text() << panel.lblDuty->text() << panel.lblWidth->text();
    return out;
}

// The pixels in which two drawings differ, outside `ignored`.
int DifferentPixels(const QImage& a, const QImage& b, const QRect& ignored = QRect()) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!ignored.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++differ;
    return differ;
}

void SaveShot(const QImage& image, const QString& name) {
    image.scaled(image.size() * 2).save(QDir::temp().filePath(name + QStringLiteral(".png")));
}

class LcdLocaleTest : public ::testing::TestWithParam<MeterModel> {
protected:
    static char Letter() { return "abc"[static_cast<int>(GetParam())]; }
};

TEST_P(LcdLocaleTest, ValuesAreDrawnAsInC) {
    int shot = 0;
    for (const live::Reading& reading : Readings()) {
        const DrawnPanel c = DrawPanel(GetParam(), kC, reading);
        if (shot == 0)
            SaveShot(c.Image, QStringLiteral("qv560%1_lcd_C").arg(Letter()));
        for (const UserLocale& l : Locales()) {
            const DrawnPanel drawn = DrawPanel(GetParam(), l, reading);
            const std::string what = std::string(l.Name) + " " + c.HeldTexts.join(" | ").toStdString();
            // The labels still hold the locale's texts; only their drawing is the same.
            ASSERT_EQ(drawn.HeldTexts.size(), c.HeldTexts.size());
            for (int i = 0; i < 2; ++i)
                if (c.HeldTexts[i].contains(u'.')) {
                    EXPECT_EQ(drawn.HeldTexts[i],
                              QString(c.HeldTexts[i]).replace(u'.', l.Locale.decimalPoint()))
                        << what;
                }
            EXPECT_EQ(drawn.HeldTexts[2], c.HeldTexts[2]) << what;
            EXPECT_EQ(drawn.UnitA, c.UnitA) << what << ": the unit label moved";
            EXPECT_EQ(DifferentPixels(drawn.Image, c.Image, c.Gauge), 0) << what;
            if (shot == 0 && QLatin1String(l.Name) == QLatin1String("de_DE"))
                SaveShot(drawn.Image, QStringLiteral("qv560%1_lcd_de_DE").arg(Letter()));
        }
        ++shot;
    }
}

// Values with the digits of the locale's own script (as the locale's number formats write them):
// drawn as the same value in C, the signs' direction marks adding nothing.
TEST_P(LcdLocaleTest, LocaleDigitsAreDrawnAsLatinDigits) {
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    for (const double value : {-7.777, 5.016, 1234.5}) {
        std::vector<QImage> drawn;
        QRect gauge; // its axis numbers are the user's
        for (QLocale l : {QLocale::c(), arabic, persian, QLocale(QLocale::German, QLocale::Germany)}) {
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            QLocale::setDefault(l);
            live::LiveCore m(GetParam());
            QLocale::setDefault(l);
            TLcdPanel panel(m.core.LcdPanel());
            panel.show();
            for (C c : {C::lblMainValue, C::lblAuxValue}) {
                m.core.LcdPanel()[c].Text = l.toString(value, 'f', 3);
                m.core.LcdPanel()[c].Visible = true;
            }
            m.core.LcdPanel().NotifyChanged();
            drawn.push_back(panel.grab().toImage());
            gauge = panel.Control(C::cht1)->geometry();
        }
        QLocale::setDefault(QLocale::c());
        for (size_t i = 1; i < drawn.size(); ++i)
            EXPECT_EQ(DifferentPixels(drawn[i], drawn[0], gauge), 0) << value << ", locale " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, LcdLocaleTest,
                         ::testing::Values(MeterModel::A, MeterModel::B, MeterModel::C),
                         [](const auto& info) {
                             return std::string(1, "ABC"[static_cast<int>(info.param)]);
                         });

// What the face draws for a text, with a separator.
struct FaceCase {
    const char16_t* text;
    const char16_t* separator;
    const char* drawn;
};

class FaceTextTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceTextTest, EveryCharacterIsOneTheFaceHas) {
    const QRawFont face = QRawFont::fromFont(LcdFont::Make(53));
    ASSERT_EQ(face.familyName(), LcdFont::Family());
    const FaceCase c = GetParam();
    EXPECT_EQ(TSegmentLabel::FaceText(QString::fromUtf16(c.text), face, QString::fromUtf16(c.separator)),
              QString::fromLatin1(c.drawn));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FaceTextTest,
    ::testing::Values(
        FaceCase{u"7,777", u",", "7.777"}, FaceCase{u"-5,0160", u",", "-5.0160"},
        FaceCase{u"7\u066B777", u"\u066B", "7.777"},
        FaceCase{u"\u0667\u066B\u0667\u0667\u0667", u"\u066B", "7.777"},  // Arabic-Indic digits
        FaceCase{u"\u061C-\u0667\u066B\u0660\u0661", u"\u066B", "-7.01"}, // with its sign's mark
        FaceCase{u"\u200E\u2212\u06F7\u066B\u06F5", u"\u066B", "-7.5"},   // Persian
        FaceCase{u"\U0001E957\u066B\U0001E950", u"\u066B", "7.0"},        // digits beyond 16 bits
        FaceCase{u"7\u066B\u066B777", u"\u066B\u066B", "7.777"},          // a separator of two characters
        FaceCase{u"7,777", u".", "7.777"}, // formatted before the locale changed
        FaceCase{u"7.777", u",", "7.777"}, FaceCase{u"1e+20", u".", "1e20"},
        FaceCase{u"-1,5e-05", u",", "-1.5e-05"}, FaceCase{u"OL", u",", "OL"}, FaceCase{u"-OL", u",", "-OL"},
        FaceCase{u"LEAD", u",", "LEAD"}, FaceCase{u"DISC", u",", "DISC"}, FaceCase{u"Lo", u",", "Lo"},
        FaceCase{u"Hi", u",", "Hi"}, FaceCase{u"--.---", u",", "--.---"},
        FaceCase{u"-.----", u"\u066B", "-.----"}, FaceCase{u"H 00:54", u",", "H 00:54"},
        FaceCase{u"H 2: 5", u"\u066B", "H 2: 5"}, FaceCase{u"nan", u",", "nan"},
        FaceCase{u"-inf", u",", "-inf"}, FaceCase{u"1\u202F000,5", u",", "1 000.5"})); // a group separator

// Every text a seven-segment label can hold, in every locale: drawn from the seven-segment face
// alone, with no glyph the face lacks, while the label still holds the locale's text.
TEST(SegmentLabels, DrawnFromTheSevenSegmentFaceAlone) {
    using namespace FrameFields;
    QStringList numbers;
    const double values[] = {7.777,
                             5.016,
                             -5.016,
                             0.0,
                             -0.0004,
                             1000.5,
                             -6000,
                             1234567.89,
                             3.4e38,
                             -1.5e-5,
                             1e20,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    QStringList states;
    for (int vst = 1; vst <= 7; ++vst)
        for (int dot = 0; dot <= 4; ++dot)
            states << MainStateText(vst, dot, QStringLiteral("0"))
                   << AuxStateText(vst, dot, QStringLiteral("0"));
    for (int minutes : {0, 5, 54, 59, 60, 61, 125, 600, 65535})
        states << AutoSaveTimeText(minutes);

    live::LiveCore m(MeterModel::C);
    TLcdPanel panel(m.core.LcdPanel());
    TPulsePanel pulse;
    const QList<TSegmentLabel*> pulseLabels = pulse.findChildren<TSegmentLabel*>();
    std::vector<TSegmentLabel*> labels(pulseLabels.begin(), pulseLabels.end());
    for (C c : {C::lblMainValue, C::lblAuxValue, C::lblRelTime})
        labels.push_back(qobject_cast<TSegmentLabel*>(panel.Control(c)));
    ASSERT_EQ(labels.size(), 6u);
    std::vector<UserLocale> locales = Locales();
    locales.push_back(kC);
    for (const UserLocale& l : locales) {
        ScopedUserLocale user(l.CName, l.Locale);
        QStringList texts = states;
        for (double v : values)
            for (int decimals = 0; decimals <= 4; ++decimals)
                texts << FormatValue(v, DotToFormat(decimals));
        texts << l.Locale.toString(-7.777, 'f', 3) << l.Locale.toString(1234.5, 'f', 1);
        for (TSegmentLabel* label : labels) {
            ASSERT_NE(label, nullptr);
            for (const QString& text : texts) {
                label->setText(text);
                ASSERT_EQ(label->text(), text);
                const QString drawn = label->DrawnText();
                const std::string what =
                    l.Name + (" \"" + text.toStdString() + "\" in ") + label->objectName().toStdString();
                EXPECT_FALSE(drawn.isEmpty()) << what;
                QTextLayout layout(drawn, label->font());
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                int glyphs = 0;
                for (const QGlyphRun& run : layout.glyphRuns()) {
                    EXPECT_EQ(run.rawFont().familyName(), LcdFont::Family()) << what;
                    for (quint32 glyph : run.glyphIndexes()) {
                        EXPECT_NE(glyph, 0u) << what << ": a character the face lacks";
                        ++glyphs;
                    }
                }
                EXPECT_EQ(glyphs, drawn.size()) << what;
                // A label sized to its text takes the size of what it draws.
                TSegmentLabel asDrawn(drawn);
                asDrawn.setFont(label->font());
                asDrawn.setMinimumSize(label->minimumSize());
                EXPECT_EQ(label->sizeHint(), asDrawn.sizeHint()) << what;
            }
        }
    }
}

TEST(PulsePanelLocale, ValuesAreDrawnAsInC) {
    std::vector<live::PulseReading> readings(3);
    readings[0].Freq = 1234.5f;
    readings[0].Duty = 25.5f;
    readings[0].Width = 0.25f;
    readings[0].WidthDecimals = 3;
    readings[1].Freq = 7.75f;
    readings[1].Duty = 99.9f;
    readings[1].Width = 64.5f;
    readings[1].WidthDecimals = 1;
    readings[2].WidthDecimals = 4;
    for (const live::PulseReading& reading : readings) {
        const DrawnPanel c = DrawPulsePanel(kC, reading);
        for (const UserLocale& l : Locales()) {
            const DrawnPanel drawn = DrawPulsePanel(l, reading);
            EXPECT_EQ(drawn.HeldTexts,
                      QStringList(c.HeldTexts).replaceInStrings(".", l.Locale.decimalPoint()))
                << l.Name;
            EXPECT_EQ(DifferentPixels(drawn.Image, c.Image), 0)
                << l.Name << " " << c.HeldTexts.join(" | ").toStdString();
        }
    }
}

// A value text holding the Arabic decimal separator U+066B, also one formatted in such a locale
// before the user's locale changed, is drawn with the face's decimal point: the picture of the
// same value written with '.', not the digits run together.
TEST(SegmentLabels, TheArabicDecimalSeparatorIsDrawnAsTheFacesPoint) {
    const auto draw = [](const char16_t* text) {
        TSegmentLabel label(QString::fromUtf16(text));
        label.setFont(LcdFont::Make(53));
        label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label.setFixedSize(244, 50);
        return label.grab().toImage();
    };
    for (const UserLocale& l : {kC, Locales()[0], Locales()[1]}) {
        ScopedUserLocale user(l.CName, l.Locale);
        ASSERT_TRUE(user.Ok()) << l.CName;
        const QImage withPoint = draw(u"-7.025");
        const QImage arabic = draw(u"-7\u066B025");
        EXPECT_EQ(DifferentPixels(arabic, withPoint), 0) << l.Name;
        EXPECT_GT(DifferentPixels(arabic, draw(u"-7025")), 0) << l.Name << ": the point is drawn";
        if (QLatin1String(l.Name) == QLatin1String("C"))
            SaveShot(arabic, QStringLiteral("qv560_lcd_arabic_separator_in_C"));
    }
}

// The continuity-beeper sign is drawn, not taken from a face: whatever text its label holds, in
// whatever locale, it draws the same picture.
TEST(SegmentLabels, BeeperSignIsDrawnWithoutAFace) {
    std::vector<QImage> drawn;
    for (const UserLocale& l : {kC, Locales()[0], Locales()[1]})
        for (const char16_t* text : {u"(", u",", u"\u066B", u""}) {
            ScopedUserLocale user(l.CName, l.Locale);
            TBeeperSign sign(QString::fromUtf16(text));
            sign.setFont(LcdFont::Make(27, true));
            sign.setFixedSize(32, 23);
            drawn.push_back(sign.grab().toImage());
        }
    for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_EQ(DifferentPixels(drawn[i], drawn[0]), 0) << i;
}

} // namespace
