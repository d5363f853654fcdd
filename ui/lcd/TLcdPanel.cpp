/*
 * Builds the LCD panel's child widgets from the layout of an LcdPanelState and keeps them in line
 * with that state. The constructor sizes the panel and creates a widget through MakeControl for
 * each present control. It stores them in FControls by control index, then connects Changed to
 * Mirror and calls Mirror once. Mirror copies each label's text, position and visibility from the
 * state. It also refits seven-segment labels in fixed boxes and hands the gauge settings to the
 * gauge widget.
 */
#include "ui/lcd/TLcdPanel.h"

#include "ui/lcd/LcdFont.h"
#include "ui/lcd/TBeeperSign.h"
#include "ui/lcd/TLinearGauge.h"
#include "ui/lcd/TSegmentLabel.h"
#include "ui/style/WindowFont.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

// Seven-segment roles get the LCD font; every other family gets the window font at the same pixel
// height and weight.
QFont FontOf(const LcdFontRole& role) {
    if (role.Family == LcdFontFamily::SevenSegment)
        return LcdFont::Make(role.PixelHeight, role.Bold);
    return WindowFont::WithPixelSize(role.PixelHeight, role.Bold);
}

// The red lightning bolt of the warning sign.
QPixmap FlashPicture(int w, int h) {
    QPixmap pm(w, h);
    // Filled transparent first so that only the bolt covers the panel's glass colour.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bolt;
    bolt.moveTo(w * 0.60, 0);
    bolt.lineTo(w * 0.20, h * 0.55);
    bolt.lineTo(w * 0.48, h * 0.55);
    bolt.lineTo(w * 0.32, h);
    bolt.lineTo(w * 0.82, h * 0.40);
    bolt.lineTo(w * 0.54, h * 0.40);
    bolt.lineTo(w * 0.75, 0);
    bolt.closeSubpath();
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(230, 20, 20));
    p.drawPath(bolt);
    return pm;
}

// The clamp symbol of the 600 A functions: a jaw around a conductor.
QPixmap ClampPicture(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    // The arc runs from 30 through 330 degrees, leaving a 60-degree opening on the right as the
    // jaw; the line crosses through it at mid-height.
    p.drawArc(QRectF(w * 0.25, 1, w * 0.5, h - 2), 30 * 16, 300 * 16);
    p.drawLine(QPointF(0, h / 2.0), QPointF(w, h / 2.0));
    return pm;
}

// A value in a fixed box takes the designed character height, or the largest smaller one at which
// the whole text, as drawn, fits the box: the box stays as placed and no segment is cut off.
void FitToBox(TSegmentLabel* label, const LcdControlDesign& d) {
    QFont font = label->font();
    const QString text = label->DrawnText();
    // This starts from the design height on every call, so a shorter text grows back to it. The
    // size steps down one pixel at a time. If nothing fits, the loop ends with the font at 2
    // pixels.
    for (int px = d.Font.PixelHeight; px > 1; --px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        if (fm.horizontalAdvance(text) <= d.Width && fm.height() <= d.Height)
            break;
    }
    // An unchanged size leaves the font untouched.
    if (font != label->font())
        label->setFont(font);
}

} // namespace

TLcdPanel::TLcdPanel(LcdPanelState& state, QWidget* parent) : QWidget(parent), FState(state) {
    setObjectName(QStringLiteral("pnlLCD"));
    const LcdPanelLayout& layout = state.Layout();
    // The gauge reaches past the panel's design size; the panel grows to show it whole.
    int width = layout.Width;
    int height = layout.Height;
    for (const LcdControlDesign& d : layout.Controls)
        if (d.Present) {
            // Only present controls count. A 300-wide layout with a control at Left 10 and Width
            // 320 makes the panel 330 wide.
            width = std::max(width, d.Left + d.Width);
            height = std::max(height, d.Top + d.Height);
        }
    setFixedSize(width, height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(196, 206, 186)); // the grey-green of a meter's glass
    pal.setColor(QPalette::WindowText, QColor(20, 24, 20));
    setPalette(pal);
    // Absent controls stay null in FControls; Mirror skips them and Control() returns null for
    // them.
    for (int i = 0; i < LcdControlCount; ++i) {
        const LcdControlDesign& d = layout.Controls[static_cast<size_t>(i)];
        if (d.Present)
            FControls[static_cast<size_t>(i)] = MakeControl(d);
    }
    connect(&FState, &LcdPanelState::Changed, this, &TLcdPanel::Mirror);
    // Called once here so the controls show the state before its first change.
    Mirror();
}

QWidget* TLcdPanel::MakeControl(const LcdControlDesign& d) {
    QWidget* w = nullptr;
    switch (d.Kind) {
    case LcdControlKind::GaugeChart: {
        FGauge = new TLinearGauge(this);
        w = FGauge;
        break;
    }
    case LcdControlKind::Picture: {
        auto* label = new QLabel(this);
        // Any picture other than imgFlash gets the clamp drawing.
        const bool flash = d.Name == QLatin1String("imgFlash");
        label->setPixmap(flash ? FlashPicture(d.Width, d.Height) : ClampPicture(d.Width, d.Height));
        w = label;
        break;
    }
    case LcdControlKind::Label: {
        QLabel* label = nullptr;
        // lblFMQ gets the drawn beeper sign whatever its font. Other seven-segment labels become
        // TSegmentLabel, the only kind FitToBox resizes.
        if (d.Name == QLatin1String("lblFMQ"))
            label = new TBeeperSign(this);
        else if (d.Font.Family == LcdFontFamily::SevenSegment)
            label = new TSegmentLabel(this);
        else
            label = new QLabel(this);
        label->setFont(FontOf(d.Font));
        // The state's text is always shown as plain text, never as rich text.
        label->setTextFormat(Qt::PlainText);
        if (d.Font.RightAligned)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (d.Font.Inverse) {
            label->setAutoFillBackground(true);
            QPalette pal = label->palette();
            pal.setColor(QPalette::Window, Qt::black);
            pal.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(pal);
        }
        w = label;
        break;
    }
    }
    w->setObjectName(d.Name);
    w->move(d.Left, d.Top);
    // A zero width or height leaves the size free; Mirror then sizes such a label to its text with
    // adjustSize.
    if (d.Width > 0 && d.Height > 0)
        w->setFixedSize(d.Width, d.Height);
    return w;
}

void TLcdPanel::Mirror() {
    const LcdPanelLayout& layout = FState.Layout();
    for (int i = 0; i < LcdControlCount; ++i) {
        QWidget* w = FControls[static_cast<size_t>(i)];
        if (!w)
            continue;
        const auto c = static_cast<LcdControl>(i);
        const LcdControlState& s = FState[c];
        const LcdControlDesign& d = layout[c];
        if (d.Kind == LcdControlKind::Label) {
            // MakeControl makes every Label-kind control as a QLabel or a subclass of it.
            auto* label = static_cast<QLabel*>(w);
            // Text is compared first, so a Changed signal that leaves the text alone costs no
            // resize or refit.
            if (label->text() != s.Text) {
                label->setText(s.Text);
                if (d.Width == 0 || d.Height == 0)
                    label->adjustSize();
                else if (auto* segments = qobject_cast<TSegmentLabel*>(label))
                    FitToBox(segments, d);
            }
        }
        // The position comes from the state rather than the design, so a control can move at run
        // time; visibility is set on every pass.
        if (w->pos() != QPoint(s.Left, s.Top))
            w->move(s.Left, s.Top);
        w->setVisible(s.Visible);
    }
    // The gauge gets the full settings each time; SetSettings schedules its repaint.
    if (FGauge)
        FGauge->SetSettings(FState.Gauge);
}
