/*
 * Builds a panel of three rows, each a caption, a seven-segment value label and a unit, and hands
 * the three value labels out through public pointers that SetTexts fills. The labels exist only
 * once the constructor has run, and SetTexts uses all three pointers without checking them.
 */
#include "ui/lcd/TPulsePanel.h"

#include "ui/lcd/LcdFont.h"
#include "ui/lcd/TSegmentLabel.h"
#include "ui/style/WindowFont.h"

#include <QGridLayout>
#include <QLabel>

TPulsePanel::TPulsePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnl1"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(196, 206, 186));
    pal.setColor(QPalette::WindowText, QColor(20, 24, 20));
    setPalette(pal);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(16);
    // The table ties each row's texts to the member pointer it fills, so the loop sets lblFreq,
    // lblDuty and lblWidth in grid rows 0, 1 and 2.
    const struct {
        const char* caption;
        const char* name;
        const char* unit;
        QLabel** label;
    } rows[] = {{"FREQ", "lblFreq", "Hz", &lblFreq},
                {"DUTY", "lblDuty", "%", &lblDuty},
                {"WIDTH", "lblWidth", "ms", &lblWidth}};
    const QFont caption = WindowFont::WithPixelSize(16, true);
    int r = 0;
    for (const auto& row : rows) {
        auto* name = new QLabel(QString::fromLatin1(row.caption), this);
        name->setFont(caption);
        auto* value = new TSegmentLabel(this);
        value->setObjectName(QString::fromLatin1(row.name));
        value->setFont(LcdFont::Make(36));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* unit = new QLabel(QString::fromLatin1(row.unit), this);
        unit->setFont(caption);
        grid->addWidget(name, r, 0);
        grid->addWidget(value, r, 1);
        grid->addWidget(unit, r, 2);
        *row.label = value;
        ++r;
    }
    // Only the value column stretches, so extra width goes to the figures while the caption and
    // unit columns keep their natural widths.
    grid->setColumnStretch(1, 1);
}

// The labels' text() keeps these strings as passed; TSegmentLabel converts them only when it draws
// them.
void TPulsePanel::SetTexts(const QString& freq, const QString& duty, const QString& width) {
    lblFreq->setText(freq);
    lblDuty->setText(duty);
    lblWidth->setText(width);
}
