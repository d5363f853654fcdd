/*
 * Builds the meter program's main window and wires it to its core. The constructor lays out the
 * tool bar, the ribbon, the status bar and a splitter work area, adds the record grids, binds the
 * link and the command controls, then runs FormCreate. FCore holds the meter state, and the window
 * mirrors its WindowState and LcdPanelState changes into the page controls, the pulse panel and
 * the ribbon. Commands that write to the meter or touch the stream enter FCore's gate. The build
 * order matters because later steps use widgets that earlier ones made.
 */
#include "ui/window/TMainFrm.h"

#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/TMeasureCode.h"
#include "ui/dialogs/TSetSetParameterFrm.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/grids/TGridToolCommands.h"
#include "ui/grids/TPrintDBGridEh.h"
#include "ui/lcd/TLcdPanel.h"
#include "ui/lcd/TPulsePanel.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/StateTabLabels.h"
#include "ui/seams/MessageSeam.h"
#include "ui/style/WindowFont.h"
#include "ui/window/TCommandControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QWidget* MakePanel(const QString& name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

QStackedWidget* MakePageControl(const QString& name, QWidget* parent) {
    auto* pc = new QStackedWidget(parent);
    pc->setObjectName(name);
    return pc;
}

} // namespace

// FCore is built from the profile first, as every Build step reads its Features and Window
// settings; a data module, if given, is bound only after every widget exists.
TMainFrm::TMainFrm(const ModelProfile& profile, TDMFrm* DMFrm, TCP2110Options linkOptions, QWidget* parent)
    : QMainWindow(parent), FCore(profile, nullptr) {
    setObjectName(QStringLiteral("MainFrm"));
    resize(1103, 572);
    // WithPointSize loads the replacement family on its first call, before any child widget takes
    // the window's font.
    setFont(WindowFont::WithPointSize(8));

    BuildToolBar();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);
    // The ribbon must exist before BindLink, TCommandControls and ReadDeleteTabControls, which all
    // attach to it.
    dxRibbon1 = new TRibbon(profile, this);
    BuildStatusBar();
    BuildWorkArea();
    column->addWidget(dxRibbon1);
    column->addWidget(StatusBar1);
    // Stretch 1 gives the splitter all extra height; the ribbon and the status bar keep their size
    // hints.
    column->addWidget(cxSplitter1, 1);
    BuildRecordGrids();
    BindLink(std::move(linkOptions));
    FCommandControls = new TCommandControls(*this, FCore, *dxRibbon1);
    // Takes cxPageControl2, which is null without page controls, and btnDisConn from BuildToolBar.
    FReadDeleteTab = new ReadDeleteTabControls(FCore, *dxRibbon1, cxPageControl2, *btnDisConn, this);
    FStateTabLabels = new StateTabLabels(*dxRibbon1, FCore.Replies(), this);
    // A data module that exists already is bound while the window is built, before FormCreate.
    if (DMFrm)
        BindDataModule(*DMFrm);

    // FormCreate runs last, so it sees every widget. When no data module was passed it runs
    // unbound, and the grids get their tables when BindDataModule is called later.
    FormCreate();
}

// FormDestroy runs while FCore and the child widgets still exist, before the members and
// QMainWindow tear them down.
TMainFrm::~TMainFrm() {
    FormDestroy();
}

// Appends one button to dxToolBar that calls command on each click; group only decides where
// separators go. Example: groups 1,1,2,2,2 give one separator, before the third button, and a zero
// FLastToolGroup adds none.
QToolButton* TMainFrm::AddToolButton(const char* name, const char* caption, int group,
                                     QStyle::StandardPixmap icon, std::function<void()> command) {
    if (FLastToolGroup != 0 && group != FLastToolGroup)
        dxToolBar->addSeparator();
    FLastToolGroup = group;
    auto* b = new QToolButton(dxToolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(caption));
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(64);
    dxToolBar->addWidget(b);
    // The window is the context object, so the connection is dropped together with the window.
    connect(b, &QToolButton::clicked, this, std::move(command));
    return b;
}

void TMainFrm::BuildToolBar() {
    dxToolBar = new QToolBar(this);
    dxToolBar->setObjectName(QStringLiteral("dxToolBar"));
    dxToolBar->setMovable(false);
    dxToolBar->setFloatable(false);
    dxToolBar->setIconSize(QSize(32, 32));
    dxToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, dxToolBar);

    // What writes to the meter or starts or stops the stream goes through the gate; DisConn never
    // does (it ends a memory command), nor do the window's own About, Help, Parameter and Close.
    CommandGate& gate = FCore.Gate();
    MeterCommands* commands = &FCore.Commands();
    AddToolButton("btnConn", "Conn", 1, QStyle::SP_DialogYesButton,
                  gate.Command(this, &TMainFrm::actConnExecute));
    // Kept in btnDisConn because ReadDeleteTabControls is handed it.
    btnDisConn =
        AddToolButton("btnDisConn", "DisConn", 1, QStyle::SP_DialogNoButton, [this] { actDisConnExecute(); });
    btnContinData = AddToolButton("btnContinData", "Start Receive Data", 2, QStyle::SP_MediaPlay,
                                  gate.Command(&FCore, &TMainCore::btnContinDataClick));
    btnCurentData = AddToolButton("btnCurentData", "Pause Receive Data", 2, QStyle::SP_MediaPause,
                                  gate.Command(&FCore, &TMainCore::btnCurentDataClick));
    AddToolButton("btnHold", "Hold", 3, QStyle::SP_MediaStop,
                  gate.Command(commands, &MeterCommands::btnHoldClick));
    AddToolButton("btnHzView", "Hz%", 3, QStyle::SP_MediaSeekForward,
                  gate.Command(commands, &MeterCommands::btnHzViewClick));
    // Only models with peak get this button; it shares group 3, so leaving it out changes no
    // separator.
    if (FCore.Profile().Features.HasPeak)
        AddToolButton("btnPeak", "Peak", 3, QStyle::SP_ArrowUp,
                      gate.Command(commands, &MeterCommands::btnPeakClick));
    AddToolButton("btnMaxMin", "Max Min", 3, QStyle::SP_TitleBarShadeButton,
                  gate.Command(commands, &MeterCommands::btnMaxMinClick));
    AddToolButton("btnParameter", "Parameter", 3, QStyle::SP_FileDialogDetailedView,
                  [this] { btnParameterClick(); });
    AddToolButton("btnAbout", "About", 4, QStyle::SP_MessageBoxInformation, [this] { btnAboutClick(); });
    AddToolButton("btnHelp", "Help", 4, QStyle::SP_DialogHelpButton, [this] { btnHelpClick(); });
    AddToolButton("btnClose", "Close !", 4, QStyle::SP_DialogCloseButton, [this] { btnCloseClick(); });
}

void TMainFrm::BuildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Three panels with a fixed width of 150 pixels, so a longer text does not widen them; panels
    // 0 and 1 are bold, and panel 2 keeps the window's font.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFixedWidth(150);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i < 2) {
            QFont bold = panel->font();
            bold.setBold(true);
            panel->setFont(bold);
        }
        StatusBar1->addWidget(panel);
        FStatusPanels.at(size_t(i)) = panel;
    }
}

void TMainFrm::BuildWorkArea() {
    // With page controls each region holds a page control whose page 0 carries the ordinary
    // view; without them the LCD panel, the grid and the record chart fill their regions.
    const bool pages = FCore.Profile().Window.PageControls;
    cxSplitter1 = new QSplitter(Qt::Horizontal, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));

    QWidget* pnlLeft = MakePanel("pnlLeft", cxSplitter1);
    auto* leftColumn = new QVBoxLayout(pnlLeft);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    cxSplitter2 = new QSplitter(Qt::Vertical, pnlLeft);
    cxSplitter2->setObjectName(QStringLiteral("cxSplitter2"));
    leftColumn->addWidget(cxSplitter2);

    QWidget* pnlLeftTop = MakePanel("pnlLeftTop", cxSplitter2);
    auto* topLayout = new QVBoxLayout(pnlLeftTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // The layout of lcdArea is a QVBoxLayout in both cases (pnlLeftTop's or cxTabSheet1's), which
    // the cast below relies on.
    QWidget* lcdArea = pnlLeftTop;
    if (pages) {
        cxPageControl1 = MakePageControl("cxPageControl1", pnlLeftTop);
        topLayout->addWidget(cxPageControl1);
        lcdArea = MakePanel("cxTabSheet1", cxPageControl1);
        auto* sheetLayout = new QVBoxLayout(lcdArea);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        cxPageControl1->addWidget(lcdArea);
    }
    pnlLCD = new TLcdPanel(FCore.LcdPanel(), lcdArea);
    static_cast<QBoxLayout*>(lcdArea->layout())->addWidget(pnlLCD, 0, Qt::AlignLeft | Qt::AlignTop);
    // The pulse sheet becomes page 1 of cxPageControl1, the index MirrorWindowState can select. It
    // exists only with page controls and pulse output.
    if (pages && FCore.Profile().Features.HasPulseOutput) {
        QWidget* cxTabSheet2 = MakePanel("cxTabSheet2", cxPageControl1);
        auto* pulseLayout = new QVBoxLayout(cxTabSheet2);
        pulseLayout->setContentsMargins(0, 0, 0, 0);
        pnl1 = new TPulsePanel(cxTabSheet2);
        pulseLayout->addWidget(pnl1);
        cxPageControl1->addWidget(cxTabSheet2);
    }

    pnlGrid = MakePanel("pnlGrid", cxSplitter2);
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    pnlGridTool = MakePanel("pnlGridTool", pnlGrid);
    // The tool row keeps 41 pixels and the grid below takes the rest; its QHBoxLayout stays empty
    // until BuildRecordGrids adds the buttons.
    pnlGridTool->setFixedHeight(41);
    new QHBoxLayout(pnlGridTool);
    gridLayout->addWidget(pnlGridTool);
    // Without page controls, BuildRecordGrids puts the grid straight into gridLayout.
    if (pages) {
        cxPageControl2 = MakePageControl("cxPageControl2", pnlGrid);
        gridLayout->addWidget(cxPageControl2, 1);
    }

    QWidget* Panel2 = MakePanel("Panel2", cxSplitter1);
    auto* rightLayout = new QVBoxLayout(Panel2);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    QWidget* Panel5 = MakePanel("Panel5", Panel2);
    // Panel5 is a 40-pixel row handed to ChartPanel together with chartArea, which is the page
    // control or Panel2 itself.
    Panel5->setFixedHeight(40);
    new QHBoxLayout(Panel5);
    rightLayout->addWidget(Panel5);
    QWidget* chartArea = Panel2;
    if (pages) {
        cxPageControl3 = MakePageControl("cxPageControl3", Panel2);
        rightLayout->addWidget(cxPageControl3, 1);
        chartArea = cxPageControl3;
    }
    FCharts = new ChartPanel(FCore.Profile(), FCore.cht2(), FCore.cht3(), Panel5, chartArea, this);
    // The cursor label stays blank while the reading is a pulse output, or while the grid page
    // control shows page 1, the pulse grid built in BuildRecordGrids.
    FCharts->SetCursorLabelBlank([this] {
        return FCore.Reading().FMeasure_Code == mcPulseOut ||
               (cxPageControl2 && cxPageControl2->currentIndex() == 1);
    });

    // These are only starting sizes; stretch factor 1 on index 1 sends later resizing to the chart
    // panel and to the grid panel.
    cxSplitter1->setSizes({602, 501});
    cxSplitter2->setSizes({241, 300});
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter2->setStretchFactor(1, 1);
}

// Called after the pulse table scrolls; an empty table or a RecNo below 0 leaves the chart as it
// is.
void TMainFrm::cds_2AfterScroll(RecordTable& DataSet) {
    // A row being filled is not drawn: the recording draws it itself once it is committed.
    if (DataSet.RecordCount() > 0 && DataSet.RecNo() >= 0 && !DataSet.Filling())
        DrawPulseWave();
}

// Draws the pulse wave from the Duty field of cds_2's current row, read as text. It draws nothing
// while the data module has no cds_2 or no row is current.
void TMainFrm::DrawPulseWave() {
    RecordTable* cds_2 = FCore.DMFrm().cds_2;
    if (cds_2 && cds_2->RecNo() >= 0)
        FCharts->DrawPulseWave(cds_2->FieldByName(QStringLiteral("Duty")).AsString());
}

// Without PubShareInfo the button does nothing; the clock-sync command handed to the dialog enters
// the gate only when the dialog runs it.
void TMainFrm::btnParameterClick() {
    if (FCore.PubShareInfo)
        TSetSetParameterFrm::Execute(*FCore.PubShareInfo, FCore.Profile().Features.HasClockSync,
                                     FCore.Gate().Command(&FCore, &TMainCore::SyncDateTime));
}

void TMainFrm::BuildRecordGrids() {
    PrintDBGridEh1 = new TPrintDBGridEh(this);
    // DBGridEh1 has no parent until a layout adds it, either to page 0 of cxPageControl2 or
    // straight into pnlGrid.
    DBGridEh1 = new TDBGridEh(QStringLiteral("DBGridEh1"));
    if (cxPageControl2) {
        auto addPage = [this](const QString& sheet, TDBGridEh* grid) {
            QWidget* page = MakePanel(sheet, cxPageControl2);
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(grid);
            cxPageControl2->addWidget(page);
        };
        addPage(QStringLiteral("cxTabSheet3"), DBGridEh1);
        // The pulse grid is page 1, the index that the chart's cursor label and MirrorWindowState
        // rely on.
        if (FCore.Profile().Features.HasPulseOutput) {
            DBGridEh2 = new TDBGridEh(QStringLiteral("DBGridEh2"));
            addPage(QStringLiteral("cxTabSheet4"), DBGridEh2);
        }
    } else {
        static_cast<QBoxLayout*>(pnlGrid->layout())->addWidget(DBGridEh1, 1);
    }

    // The tool row's commands work on the data module's tables: they act once it is bound. Save,
    // Import and a new print preview pause the stream and start it again: through the gate.
    const auto gated = [this](void (TGridToolCommands::*handler)(const CommandGate::Pass&)) {
        // FGridTool is null until the data module is bound, so a click before that does nothing;
        // Enter hands the gate's pass on to the handler.
        return [this, handler] {
            if (FGridTool)
                FCore.Gate().Enter(
                    [this, handler](const CommandGate::Pass& pass) { (FGridTool->*handler)(pass); });
        };
    };
    // Clear and Print View call their handlers directly; Save and Import go through gated.
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> command;
    } buttons[] = {{"spBtnClearGrid", "Clear All Record",
                    [this] {
                        if (FGridTool)
                            FGridTool->spBtnClearGridClick();
                    }},
                   {"sbBtnSave", "Save", gated(&TGridToolCommands::sbBtnSaveClick)},
                   {"spBtnImport", "Import", gated(&TGridToolCommands::spBtnImportClick)},
                   {"spBtnPrint", "Print View", [this] {
                        if (FGridTool)
                            FGridTool->spBtnPrintClick();
                    }}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(pnlGridTool);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.caption));
        button->setAutoRaise(true);
        pnlGridTool->layout()->addWidget(button);
        connect(button, &QToolButton::clicked, this, b.command);
    }
    // The stretch after the last button keeps the buttons packed at the row's left.
    static_cast<QHBoxLayout*>(pnlGridTool->layout())->addStretch(1);
}

void TMainFrm::BindLink(TCP2110Options options) {
    // OnNotify travels in the options into TCP2110's constructor; the other handlers are set on
    // the object once it exists.
    options.OnNotify = [this](TNotifyCode code) { CP21101Notify(code); };
    CP21101 = new TCP2110(this, std::move(options));
    CP21101->setObjectName(QStringLiteral("CP21101"));
    CP21101->OnConnect = [this](QObject* sender) { CP21101Connect(sender); };
    CP21101->OnDisconnect = [this](QObject* sender) { CP21101Disconnect(sender); };
    CP21101->OnReceiveData = [this](const uint8_t* data, uint32_t len) { CP21101ReceiveData(data, len); };
    CP21101->OnDeviceChange = [this](QObject* sender) { CP21101DeviceChange(sender); };
    CP21101->OnRemoval = [this](QObject* sender) { CP21101Removal(sender); };
    CP21101->OnNotify = [this](TNotifyCode code) { CP21101Notify(code); };
    // The core writes to the link and checks it only through these two callbacks, each of which
    // reads CP21101 at the time of the call.
    FCore.LinkTransmit = [this](const uint8_t* data, uint32_t count, uint32_t* written) {
        return CP21101->Transmit(data, count, written);
    };
    FCore.LinkConnected = [this] { return CP21101->Connected(); };

    // The hidden list holds the names RefreshDeviceList finds; its first row is the name passed to
    // SetDeviceName.
    lstDevices = new QListWidget(this);
    lstDevices->setObjectName(QStringLiteral("lstDevices"));
    lstDevices->hide();

    // A function click on the ribbon enters the gate, and FCore.SelectFunction receives the pass
    // together with the measure code.
    dxRibbon1->OnFunctionClick = [this](int measureCode) {
        FCore.Gate().Enter(
            [this, measureCode](const CommandGate::Pass& pass) { FCore.SelectFunction(pass, measureCode); });
    };
    connect(dxRibbon1, &QTabWidget::currentChanged, this,
            [this](int index) { FCore.Window().TabFunctionActive = index == TRibbon::kFunctionTab; });
    connect(&FCore.LcdPanel(), &LcdPanelState::Changed, this,
            [this] { dxRibbon1->ApplyHighlight(FCore.LcdPanel().HighlightTag); });
    connect(&FCore.Window(), &WindowState::Changed, this, &TMainFrm::MirrorWindowState);
}

// Copies the texts to pnl1 when it exists, then selects PageIndex in each page control. Example:
// PageIndex 1 moves every page control with two pages to page 1, and leaves a control with a
// single page, or a null one, unchanged.
void TMainFrm::MirrorWindowState() {
    const WindowState& w = FCore.Window();
    if (pnl1)
        pnl1->SetTexts(w.lblFreq, w.lblDuty, w.lblWidth);
    // Models without pulse output have only page 0 in each page control, or no page controls.
    for (QStackedWidget* pc : {cxPageControl1, cxPageControl2, cxPageControl3})
        if (pc && w.PageIndex < pc->count())
            pc->setCurrentIndex(w.PageIndex);
}

// Opens the link, starts the stream with the same gate pass, starts the receiver's timer, and
// shows the ribbon's tab groups only if the link did connect.
void TMainFrm::actConnExecute(const CommandGate::Pass& pass) {
    CP21101->Connect();
    FCore.btnContinDataClick(pass);
    FCore.Receiver().tmr1.start();
    dxRibbon1->SetShowTabGroups(CP21101->Connected());
}

// Closes the link and resets the display; CP21101Removal calls it too.
void TMainFrm::actDisConnExecute() {
    CP21101->Disconnect();
    FCore.Display().ResetDisplay();
}

void TMainFrm::CP21101Connect(QObject*) {
    FCore.Panels().SetText(0, QStringLiteral("Connected"));
}

// Panel 0 shows the link's state, and LinkClosed lets the core end any memory command.
void TMainFrm::CP21101Disconnect(QObject*) {
    FCore.Panels().SetText(0, QStringLiteral("DisConnected"));
    FCore.LinkClosed();
}

void TMainFrm::CP21101ReceiveData(const uint8_t* Data, uint32_t Len) {
    FCore.Receiver().CP21101ReceiveData(Data, Len);
}

void TMainFrm::CP21101DeviceChange(QObject*) {
    RefreshDeviceList();
}

void TMainFrm::CP21101Removal(QObject*) {
    // A memory command ends at once, before the message waits for the user.
    FCore.LinkClosed();
    MessageSeam::MessageDlg(
        QStringLiteral("USB interface cable is not connected properly, please check and re-try."),
        MessageSeam::Kind::Information, QMessageBox::Ok, this);
    // The link is closed and the display reset only after the user dismisses the box.
    actDisConnExecute();
}

void TMainFrm::CP21101Notify(TNotifyCode) {}

// Each device line is cut at its first '=': "ABC=desc" gives "ABC", and a line with no '=' stays
// whole. The sorted names fill lstDevices; the first becomes the link's device name, and an empty
// list sets an empty name.
void TMainFrm::RefreshDeviceList() {
    QStringList serials;
    for (const QString& line : CP21101->Devices())
        serials << line.section(QLatin1Char('='), 0, 0);
    serials.sort(Qt::CaseInsensitive);
    lstDevices->clear();
    lstDevices->addItems(serials);
    if (!serials.isEmpty()) {
        lstDevices->setCurrentRow(0);
        CP21101->SetDeviceName(serials.first());
    } else {
        CP21101->SetDeviceName(QString());
    }
}
