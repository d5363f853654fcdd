#pragma once

#include "ChartPanel.h"
#include "ModelProfile.h"
#include "TMainCore.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TDBGridEh;
class TDMFrm;
class TGridToolCommands;
class TPrintDBGridEh;
class TPubShareInfo;

// The main window: toolbar, ribbon, status bar directly under the ribbon, and the work area with
// the LCD panel, the record grids and the charts. Logic lives in TMainCore; this class mirrors its
// state and forwards the user's actions.
class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFrm(const ModelProfile& profile, QWidget* parent = nullptr);
    ~TMainFrm() override;

    TMainCore& Core() { return FCore; }
    // The charts of the right half (cht2, cht3), their tool row and handlers.
    ChartPanel& Charts() { return *FCharts; }

    // Whether the ribbon's tabs show their groups (they follow the link state).
    void SetShowTabGroups(bool show);
    bool ShowTabGroups() const { return FShowTabGroups; }

    // Toolbar handlers owned by the window itself.
    void btnAboutClick();
    void btnCloseClick();

    // Record tables, their grids and the grid tool row; the settings object and dialog.
    TDMFrm& DMFrm() { return FCore.DMFrm(); }
    TGridToolCommands& GridTool() { return *FGridTool; }
    TPubShareInfo* PubShareInfo() { return FCore.PubShareInfo.get(); }
    void btnParameterClick();
    std::function<void()> SyncDateTimeHook; // the clock command of the settings dialog

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();

    void BuildToolBar();
    void BuildRibbon();
    void BuildStatusBar();
    void BuildWorkArea();
    QToolButton* AddToolButton(const QString& name, const QString& caption, int group);
    void BuildRecordGrids();

    TMainCore FCore;
    bool FShown = false;
    bool FShowTabGroups = true;

    QToolBar* dxToolBar = nullptr;
    QTabWidget* dxRibbon1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> FStatusPanels{};
    QSplitter* cxSplitter1 = nullptr;
    QSplitter* cxSplitter2 = nullptr;
    QStackedWidget* cxPageControl1 = nullptr;
    QStackedWidget* cxPageControl2 = nullptr;
    QStackedWidget* cxPageControl3 = nullptr;
    ChartPanel* FCharts = nullptr;
    int FLastToolGroup = 0;

    TGridToolCommands* FGridTool = nullptr;
    TDBGridEh* DBGridEh1 = nullptr;
    TDBGridEh* DBGridEh2 = nullptr;
    TPrintDBGridEh* PrintDBGridEh1 = nullptr;
};
