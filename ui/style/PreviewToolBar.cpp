/*
 * Builds the fixed tool bar shared by the print previews. Each command becomes a QAction owned by
 * the bar and is appended in call order, with an icon looked up by the name of one of Qt's own
 * preview images. Paired commands share a QActionGroup whose policy decides whether both may be
 * unchecked, and the Add helpers fix the names, icons and texts of the standard pairs.
 */
#include "ui/style/PreviewToolBar.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QString>

namespace {

// Starts from the theme's icon of that name and adds Qt's 24- and 32-pixel preview images at their
// sizes. For "printer" the added files are printer-24.png and printer-32.png in that resource
// folder.
QIcon PreviewIcon(const char* name) {
    const QString base =
        QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/") + QLatin1String(name);
    QIcon icon = QIcon::fromTheme(QLatin1String(name));
    icon.addFile(base + QLatin1String("-24.png"), QSize(24, 24));
    icon.addFile(base + QLatin1String("-32.png"), QSize(32, 32));
    return icon;
}

} // namespace

PreviewToolBar::PreviewToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("PreviewToolBar"));
    setMovable(false);
    setFloatable(false);
}

QAction* PreviewToolBar::AddCommand(const char* name, const char* icon, const QString& text) {
    auto* action = new QAction(PreviewIcon(icon), text, this);
    action->setObjectName(QLatin1String(name));
    addAction(action);
    return action;
}

PreviewToolBar::Pair PreviewToolBar::AddChoice(const Command& first, const Command& second, Checked checked) {
    auto* group = new QActionGroup(this);
    // The group's default policy is Exclusive, where clicking the checked command leaves it
    // checked; ExclusiveOptional lets that click uncheck it, so both can be unchecked.
    if (checked == Checked::AtMostOne)
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    Pair pair{AddCommand(first.Name, first.Icon, first.Text), AddCommand(second.Name, second.Icon, second.Text),
              group};
    for (QAction* a : {pair.First, pair.Second}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    return pair;
}

PreviewToolBar::Pair PreviewToolBar::AddFitCommands() {
    return AddChoice({"actionFitWidth", "zoom-fit-width", QStringLiteral("Fit width")},
                     {"actionFitPage", "zoom-fit-page", QStringLiteral("Fit page")}, Checked::AtMostOne);
}

PreviewToolBar::Pair PreviewToolBar::AddOrientationCommands() {
    return AddChoice({"actionPortrait", "layout-portrait", QStringLiteral("Portrait")},
                     {"actionLandscape", "layout-landscape", QStringLiteral("Landscape")}, Checked::One);
}

PreviewToolBar::PrintCommands PreviewToolBar::AddPrintCommands() {
    return {AddCommand("actionPageSetup", "page-setup", QStringLiteral("Page setup")),
            AddCommand("actionPrint", "printer", QStringLiteral("Print"))};
}
