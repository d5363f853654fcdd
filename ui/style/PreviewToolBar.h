#pragma once

#include <QToolBar>

class QActionGroup;

// The tool bar of a print preview (the grid's and the chart's look and work alike): fixed in
// place, every command with the icon of Qt's own preview icons by name ("zoom-in", "printer" ...),
// the desktop theme's icon of that name where it has one.
class PreviewToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit PreviewToolBar(QWidget* parent);

    // A command at the end of the bar, its objectName `name`.
    QAction* AddCommand(const char* name, const char* icon, const QString& text);

    // Two checkable commands of one group, of which one is checked, or at most one.
    struct Command {
        const char* Name;
        const char* Icon;
        QString Text;
    };
    struct Pair {
        QAction* First;
        QAction* Second;
        QActionGroup* Group;
    };
    enum class Checked { One, AtMostOne };
    Pair AddChoice(const Command& first, const Command& second, Checked checked);
    // "Fit width" and "Fit page": at most one (zooming leaves both unchecked).
    Pair AddFitCommands();
    // "Portrait" and "Landscape".
    Pair AddOrientationCommands();
    // "Page setup" and "Print", last on the bar.
    struct PrintCommands {
        QAction* PageSetup;
        QAction* Print;
    };
    PrintCommands AddPrintCommands();
};
