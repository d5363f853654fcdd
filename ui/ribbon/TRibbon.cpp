#include "ui/ribbon/TRibbon.h"

#include "meter/live/LcdPanelState.h"
#include "models/FunctionButtons.h"
#include "models/RibbonLayout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Room beside a function button's caption: the style's frame on either side and a little air.
constexpr int kButtonPadding = 8;

// The font a button takes in a style, from the font of the bar that holds it.
QFont StyleFont(const FunctionButtonStyle& style, QFont font) {
    if (style.SetsFont) {
        font.setFamily(style.FontFamily);
        font.setPixelSize(style.PixelHeight);
        font.setBold(style.Bold);
    }
    return font;
}

void ApplyStyle(QToolButton* button, const FunctionButtonStyle& style) {
    QPalette palette = button->parentWidget()->palette();
    if (style.SetsFont && style.RedText)
        palette.setColor(QPalette::ButtonText, Qt::red);
    button->setFont(StyleFont(style, button->parentWidget()->font()));
    button->setPalette(palette);
    button->setProperty("Style", style.Name);
}

// A function button is as wide as its caption in the wider of its two styles, plus the padding: it
// keeps its width when the highlight moves, so the ribbon neither shifts nor grows as the meter
// changes function, and the Function tab of every model fits a window 1366 pixels wide.
int ButtonWidth(const QString& caption, const QFont& barFont) {
    int widest = 0;
    for (const FunctionButtonStyle& style : {HighlightButtonStyle(), PlainButtonStyle()})
        widest = std::max(widest, QFontMetrics(StyleFont(style, barFont)).horizontalAdvance(caption));
    return widest + kButtonPadding;
}

} // namespace

TRibbon::TRibbon(const ModelProfile& profile, QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("dxRibbon1"));
    setDocumentMode(true);
    setFixedHeight(118);
    QHash<QString, QGroupBox*> barsByName; // what the function-button table names its bars by
    for (const RibbonTab& tab : RibbonTabsFor(profile.Model)) {
        // A window narrower than a tab's groups scrolls them instead of growing.
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* page = new QWidget(scroll);
        page->setObjectName(tab.Name);
        scroll->setWidget(page);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(4);
        for (const RibbonGroup& g : tab.Groups) {
            auto* box = new QGroupBox(g.Caption, page);
            box->setObjectName(g.Name);
            box->setProperty("Tag", g.Tag);
            box->setAlignment(Qt::AlignHCenter);
            auto* buttons = new QHBoxLayout(box);
            buttons->setContentsMargins(2, 0, 2, 0);
            buttons->setSpacing(1);
            row->addWidget(box);
            FBars.push_back(box);
            barsByName.insert(g.Name, box);
            if (g.Command != CommandBar::None)
                FCommandBars[g.Command] = box;
        }
        row->addStretch(1);
        const int index = addTab(scroll, tab.Caption);
        setTabVisible(index, tab.Visible);
        // The tab bar's own steps (mouse wheel, arrow keys, Ctrl+Tab) pass over disabled tabs but
        // not over hidden ones: a tab that is never shown is disabled on the bar as well, so that no
        // input makes it current. Its page stays enabled, so its commands still work.
        tabBar()->setTabEnabled(index, tab.Visible);
    }
    for (const FunctionButton& f : profile.FunctionButtons) {
        QGroupBox* box = barsByName.value(f.Bar);
        if (!box)
            throw std::logic_error("The function button " + f.Name.toStdString() + " names the bar " +
                                   f.Bar.toStdString() + ", which the ribbon does not have.");
        auto* button = new QToolButton(box);
        button->setObjectName(f.Name);
        button->setText(f.Caption);
        button->setProperty("Tag", f.Tag());
        button->setAutoRaise(true);
        button->setMinimumHeight(60);
        button->setFixedWidth(ButtonWidth(f.Caption, box->font()));
        box->layout()->addWidget(button);
        const int code = f.MeasureCode;
        connect(button, &QToolButton::clicked, this, [this, code] {
            if (OnFunctionClick)
                OnFunctionClick(code);
        });
        FFunctionButtons.push_back(button);
    }
    ApplyHighlight(LcdPanelState::NoHighlight);
}

QGroupBox* TRibbon::Bar(CommandBar command) const {
    const auto bar = FCommandBars.find(command);
    if (bar == FCommandBars.end())
        throw std::logic_error("The ribbon has no bar for command bar " + std::to_string(int(command)) + ".");
    return bar->second;
}

void TRibbon::SetShowTabGroups(bool show) {
    FShowTabGroups = show;
    for (QGroupBox* box : FBars)
        box->setVisible(show);
}

void TRibbon::ApplyHighlight(int tag) {
    if (tag == FAppliedTag)
        return;
    FAppliedTag = tag;
    const FunctionButtonStyle highlight = HighlightButtonStyle();
    const FunctionButtonStyle plain = PlainButtonStyle();
    for (QToolButton* b : FFunctionButtons) {
        const bool on = tag == LcdPanelState::NoHighlight || b->property("Tag").toInt() == tag;
        b->setEnabled(on);
        ApplyStyle(b, tag != LcdPanelState::NoHighlight && on ? highlight : plain);
    }
}
