#pragma once

// How a print preview opens: no larger than 90 % of the screen's free area, however small the
// screen, and wide enough for its whole tool bar where that area allows (else as wide as it
// allows), also under a desktop style whose tool bars have larger icons.

#include <QAction>
#include <QApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace PreviewOpening {

// While it lives, the program's style gives tool bars icons of `size` pixels (0: the style's own),
// as a desktop style with larger icons does.
class ToolBarIcons {
public:
    explicit ToolBarIcons(int size) : FStyle(QApplication::style()->name()), FChanged(size > 0) {
        if (FChanged)
            QApplication::setStyle(new Style(QStyleFactory::create(FStyle), size));
    }
    ~ToolBarIcons() {
        if (FChanged)
            QApplication::setStyle(QStyleFactory::create(FStyle));
    }
    ToolBarIcons(const ToolBarIcons&) = delete;
    ToolBarIcons& operator=(const ToolBarIcons&) = delete;

private:
    class Style : public QProxyStyle {
    public:
        Style(QStyle* base, int size) : QProxyStyle(base), FSize(size) {}
        int pixelMetric(PixelMetric metric, const QStyleOption* option,
                        const QWidget* widget) const override {
            return metric == PM_ToolBarIconSize ? FSize : QProxyStyle::pixelMetric(metric, option, widget);
        }

    private:
        int FSize;
    };
    QString FStyle;
    bool FChanged;
};

// The preview as it has opened (shown, its layout done).
inline void ExpectOpenedWithinTheScreenWithItsWholeToolBar(QWidget& preview) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    const QSize room = preview.screen()->availableSize();
    const QSize most(qRound(room.width() * 0.9), qRound(room.height() * 0.9));
    EXPECT_LE(preview.width(), most.width()) << "on a screen of " << room.width() << " x " << room.height();
    EXPECT_LE(preview.height(), most.height()) << "on a screen of " << room.width() << " x " << room.height();
    EXPECT_GE(preview.height(), std::min(720, most.height()) - 1) << "a page can be read";
    auto* bar = preview.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    const int needed = bar->sizeHint().width();
    if (needed > most.width()) {
        EXPECT_GE(preview.width(), most.width() - 1)
            << "as wide as the screen allows for a tool bar of " << needed;
        return;
    }
    // Every command shown on the bar, none behind its extension button.
    for (QAction* action : bar->actions()) {
        const QWidget* shown = bar->widgetForAction(action);
        EXPECT_TRUE(shown && shown->isVisible() && bar->rect().contains(shown->geometry()))
            << "\"" << action->text().toStdString() << "\" is not shown on a tool bar of " << needed << " in "
            << bar->width();
    }
    const auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_FALSE(extension && extension->isVisible());
}

} // namespace PreviewOpening
