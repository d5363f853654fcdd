#pragma once

#include "link/TCP2110.h"
#include "meter/TMainCore.h"
#include "models/ModelProfile.h"
#include "ui/charts/ChartPanel.h"
#include "ui/ribbon/TRibbon.h"

#include <QMainWindow>
#include <QStyle>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class ReadDeleteTabControls;
class StateTabLabels;
class QListWidget;
class RecordTable;
class TLcdPanel;
class TPulsePanel;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TDBGridEh;
class TCommandControls;
class TDMFrm;
class TGridToolCommands;
class TPrintDBGridEh;
class TPubShareInfo;

// The main window: toolbar, ribbon, status bar directly under the ribbon, and the work area with
// the LCD panel, the record grids and the charts. Logic lives in TMainCore; this class mirrors its
// state and forwards the user's actions.
//
// Program (ui/window/Program.h) creates it with the data module in the model's order.
class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    // DMFrm: the data module when it exists already; null when it is created after the window
    // (BindDataModule then binds it). linkOptions: how the link component binds the bridge
    // library (the program's folder by default).
    TMainFrm(const ModelProfile& profile, TDMFrm* DMFrm, TCP2110Options linkOptions = {},
             QWidget* parent = nullptr);
    ~TMainFrm() override;

    // Binds the grids, the grid tool row, the chart's save dialog and the recording to the data
    // module's tables and dialogs. They are unbound again when the data module is destroyed.
    void BindDataModule(TDMFrm& DMFrm);

    TMainCore& Core() { return FCore; }
    // The charts of the right half (cht2, cht3), their tool row and handlers.
    ChartPanel& Charts() { return *FCharts; }

    // The link component CP21101.
    TCP2110& Link() { return *CP21101; }
    TRibbon& Ribbon() { return *dxRibbon1; }
    TLcdPanel& LcdPanel() { return *pnlLCD; }
    // The meter commands of the toolbar and the ribbon.
    TCommandControls& CommandControls() { return *FCommandControls; }

    // Connection and link events. Conn starts the stream: it is entered through the gate.
    void actConnExecute(const CommandGate::Pass& pass);
    void actDisConnExecute();
    void CP21101Connect(QObject* Sender);
    void CP21101Disconnect(QObject* Sender);
    void CP21101ReceiveData(const uint8_t* Data, uint32_t Len);
    void CP21101DeviceChange(QObject* Sender);
    void CP21101Removal(QObject* Sender);
    void CP21101Notify(TNotifyCode NotifyCode);
    void RefreshDeviceList();

    // Toolbar handlers owned by the window itself.
    void btnAboutClick();
    void btnCloseClick();
    void btnHelpClick();
    void cds_2AfterScroll(RecordTable& DataSet);
    // Draws the waveform of the current pulse-output row.
    void DrawPulseWave();

    // Record tables, their grids and the grid tool row (while a data module is bound); the settings
    // object and dialog.
    TDMFrm& DMFrm() { return FCore.DMFrm(); }
    TGridToolCommands& GridTool() { return *FGridTool; }
    TPubShareInfo* PubShareInfo() { return FCore.PubShareInfo.get(); }
    void btnParameterClick();

    // The tab "  Read And Delete  " and the memory labels of the hidden state tab.
    ReadDeleteTabControls& ReadDeleteTab() { return *FReadDeleteTab; }
    StateTabLabels& StateLabels() { return *FStateTabLabels; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();

    void BuildToolBar();
    void BindLink(TCP2110Options options);
    void MirrorWindowState();
    void BuildStatusBar();
    void BuildWorkArea();
    // A large button at the end of the toolbar (a separator before a new group), clicks going to
    // the command: a handler of the window's own, or a meter command through the gate.
    QToolButton* AddToolButton(const char* name, const char* caption, int group, QStyle::StandardPixmap icon,
                               std::function<void()> command);
    void BuildRecordGrids();
    void DataModuleDestroyed();

    TMainCore FCore;
    bool FShown = false;

    QToolBar* dxToolBar = nullptr;
    QToolButton* btnDisConn = nullptr;
    QToolButton* btnContinData = nullptr; // "Start Receive Data"
    QToolButton* btnCurentData = nullptr; // "Pause Receive Data"
    TRibbon* dxRibbon1 = nullptr;
    TCP2110* CP21101 = nullptr;
    QListWidget* lstDevices = nullptr;
    TLcdPanel* pnlLCD = nullptr;
    TPulsePanel* pnl1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> FStatusPanels{};
    QSplitter* cxSplitter1 = nullptr;
    QSplitter* cxSplitter2 = nullptr;
    QWidget* pnlGrid = nullptr;
    QWidget* pnlGridTool = nullptr;
    QStackedWidget* cxPageControl1 = nullptr;
    QStackedWidget* cxPageControl2 = nullptr;
    QStackedWidget* cxPageControl3 = nullptr;
    ChartPanel* FCharts = nullptr;
    int FLastToolGroup = 0;

    TGridToolCommands* FGridTool = nullptr;
    TDBGridEh* DBGridEh1 = nullptr;
    TDBGridEh* DBGridEh2 = nullptr;
    TPrintDBGridEh* PrintDBGridEh1 = nullptr;
    TCommandControls* FCommandControls = nullptr;
    ReadDeleteTabControls* FReadDeleteTab = nullptr;
    StateTabLabels* FStateTabLabels = nullptr;
};
