/*
 * Builds the main window around FCore, the core that holds the model profile, data module and
 * charts. The constructor lays out the toolbar, ribbon tabs, status bar, splitter work area and
 * record grids, and then calls FormCreate. FormCreate routes the core's status-panel texts into
 * the three labels and creates PubShareInfo. FormShow runs on the first show only, and the
 * destructor's FormDestroy releases PubShareInfo. The grid tool buttons and the chart panel act
 * through the widgets and page controls built here, so the build steps must keep their order.
 */
#include "TMainFrm.h"

#include "MessageSeam.h"
#include "RibbonLayout.h"
#include "TAboutFrm.h"
#include "TDBGridEh.h"
#include "TDMFrm.h"
#include "TGridToolCommands.h"
#include "TPrintDBGridEh.h"
#include "TPubShareInfo.h"
#include "TSetSetParameterFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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

// The order matters. BuildRecordGrids needs cxPageControl2, cxPageControl3 and pnlGridTool from
// BuildWorkArea. FormCreate needs the labels filled by BuildStatusBar. In the column, only the
// splitter gets stretch 1, so extra height goes to the work area alone.
TMainFrm::TMainFrm(const ModelProfile& profile, QWidget* parent) : QMainWindow(parent), FCore(profile) {
    setObjectName(QStringLiteral("MainFrm"));
    resize(1103, 572);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    BuildToolBar();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);
    BuildRibbon();
    BuildStatusBar();
    BuildWorkArea();
    column->addWidget(dxRibbon1);
    column->addWidget(StatusBar1);
    column->addWidget(cxSplitter1, 1);
    BuildRecordGrids();

    FormCreate();
}

TMainFrm::~TMainFrm() { FormDestroy(); }

void TMainFrm::FormCreate() {
    const ModelProfile& p = FCore.Profile();
    // With CaptionOnShow the title is left for FormShow to set; otherwise it is set here at
    // construction.
    if (!p.CaptionOnShow)
        setWindowTitle(p.Texts.MainCaption);
    // The status bar sits directly below the ribbon: BuildWorkArea's column puts it there.
    connect(&FCore.Panels(), &StatusPanels::TextChanged, this,
            [this](int panel, const QString& text) { FStatusPanels.at(size_t(panel))->setText(text); });
    // The panel index from TextChanged picks one of the three labels that BuildStatusBar stored.
    // Write failures of PubShareInfo surface as an error box parented to this window.
    FCore.PubShareInfo = std::make_unique<TPubShareInfo>(p.Texts.HelpFileName);
    FCore.PubShareInfo->OnWriteError = [this](const QString& message) { MessageSeam::ShowError(message, this); };
}

void TMainFrm::FormShow() {
    const ModelProfile& p = FCore.Profile();
    if (p.CaptionOnShow)
        setWindowTitle(p.Texts.MainCaption);
    dxRibbon1->setCurrentIndex(0);
    cxPageControl3->setCurrentIndex(0);
}

void TMainFrm::FormDestroy() {
    FCore.PubShareInfo.reset(); // writes sys.ini
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FShown makes FormShow run once, so later show events do not reset the ribbon and the chart
    // pages to their first tabs.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

QToolButton* TMainFrm::AddToolButton(const QString& name, const QString& caption, int group) {
    // A separator goes in only when the group changes after a first button. For example, the
    // groups 1, 1, 2 give a separator before the third button only.
    if (FLastToolGroup != 0 && group != FLastToolGroup)
        dxToolBar->addSeparator();
    FLastToolGroup = group;
    auto* b = new QToolButton(dxToolBar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(64);
    dxToolBar->addWidget(b);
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

    QStyle* s = style();
    AddToolButton("btnConn", "Conn", 1)->setIcon(s->standardIcon(QStyle::SP_DialogYesButton));
    AddToolButton("btnDisConn", "DisConn", 1)->setIcon(s->standardIcon(QStyle::SP_DialogNoButton));
    AddToolButton("btnContinData", "Start Receive Data", 2)->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
    AddToolButton("btnCurentData", "Pause Receive Data", 2)->setIcon(s->standardIcon(QStyle::SP_MediaPause));
    AddToolButton("btnHold", "Hold", 3)->setIcon(s->standardIcon(QStyle::SP_MediaStop));
    AddToolButton("btnHzView", "Hz%", 3)->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    // Peak exists only for models with HasPeak; it shares group 3, so adding it puts in no
    // separator.
    if (FCore.Profile().Features.HasPeak)
        AddToolButton("btnPeak", "Peak", 3)->setIcon(s->standardIcon(QStyle::SP_ArrowUp));
    AddToolButton("btnMaxMin", "Max Min", 3)->setIcon(s->standardIcon(QStyle::SP_TitleBarShadeButton));
    auto* parameter = AddToolButton("btnParameter", "Parameter", 3);
    parameter->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Only Parameter, About and Close are connected here. Other buttons are reached by object
    // name, as BuildRecordGrids does for btnCurentData and btnContinData.
    connect(parameter, &QToolButton::clicked, this, &TMainFrm::btnParameterClick);
    auto* about = AddToolButton("btnAbout", "About", 4);
    about->setIcon(s->standardIcon(QStyle::SP_MessageBoxInformation));
    connect(about, &QToolButton::clicked, this, &TMainFrm::btnAboutClick);
    AddToolButton("btnHelp", "Help", 4)->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
    auto* close = AddToolButton("btnClose", "Close !", 4);
    close->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    connect(close, &QToolButton::clicked, this, &TMainFrm::btnCloseClick);
}

void TMainFrm::BuildRibbon() {
    dxRibbon1 = new QTabWidget(this);
    dxRibbon1->setObjectName(QStringLiteral("dxRibbon1"));
    dxRibbon1->setDocumentMode(true);
    dxRibbon1->setFixedHeight(118);
    // Each ribbon tab becomes a page, and each of its groups a QGroupBox with an empty horizontal
    // layout and the group's Tag as a property. A hidden tab keeps its index, so indices follow
    // the layout's tab order.
    for (const RibbonTab& tab : RibbonTabsFor(FCore.Profile().Model)) {
        auto* page = new QWidget(dxRibbon1);
        page->setObjectName(tab.Name);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(4);
        for (const RibbonGroup& g : tab.Groups) {
            auto* box = new QGroupBox(g.Caption, page);
            box->setObjectName(g.Name);
            box->setProperty("Tag", g.Tag);
            box->setAlignment(Qt::AlignHCenter);
            new QHBoxLayout(box);
            row->addWidget(box);
        }
        row->addStretch(1);
        const int index = dxRibbon1->addTab(page, tab.Caption);
        dxRibbon1->setTabVisible(index, tab.Visible);
    }
}

void TMainFrm::SetShowTabGroups(bool show) {
    FShowTabGroups = show;
    // Only the group boxes that are direct children of each page are shown or hidden;
    // FShowTabGroups records the choice.
    for (int i = 0; i < dxRibbon1->count(); ++i)
        for (QGroupBox* box : dxRibbon1->widget(i)->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            box->setVisible(show);
}

void TMainFrm::BuildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The three panels have a fixed width of 150, and the first two are bold. FStatusPanels keeps
    // them by index for the TextChanged connection.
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
    // On the left, a vertical splitter has cxPageControl1 on top and below it the grid tool strip
    // over cxPageControl2. On the right are the Panel5 strip and cxPageControl3, and both of these
    // go to ChartPanel.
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
    cxPageControl1 = MakePageControl("cxPageControl1", pnlLeftTop);
    topLayout->addWidget(cxPageControl1);

    QWidget* pnlGrid = MakePanel("pnlGrid", cxSplitter2);
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    QWidget* pnlGridTool = MakePanel("pnlGridTool", pnlGrid);
    pnlGridTool->setFixedHeight(41);
    new QHBoxLayout(pnlGridTool);
    cxPageControl2 = MakePageControl("cxPageControl2", pnlGrid);
    gridLayout->addWidget(pnlGridTool);
    gridLayout->addWidget(cxPageControl2, 1);

    QWidget* Panel2 = MakePanel("Panel2", cxSplitter1);
    auto* rightLayout = new QVBoxLayout(Panel2);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    QWidget* Panel5 = MakePanel("Panel5", Panel2);
    Panel5->setFixedHeight(40);
    new QHBoxLayout(Panel5);
    cxPageControl3 = MakePageControl("cxPageControl3", Panel2);
    rightLayout->addWidget(Panel5);
    rightLayout->addWidget(cxPageControl3, 1);
    FCharts = new ChartPanel(FCore.Profile(), FCore.cht2(), FCore.cht3(), FCore.DMFrm().dlgSave1, Panel5, cxPageControl3,
                             this);
    // The cursor label is blank while cxPageControl2 shows its second page, the pulse grid's page
    // added by BuildRecordGrids when cds_2 exists. The check runs each time the lambda is called.
    FCharts->SetCursorLabelBlank([this] { return cxPageControl2->currentIndex() == 1; });

    // 602 + 501 matches the window's initial width of 1103. The stretch factor on the second
    // widget of each splitter sends extra space to the right panel and to the grid.
    cxSplitter1->setSizes({602, 501});
    cxSplitter2->setSizes({241, 300});
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter2->setStretchFactor(1, 1);
}

void TMainFrm::btnAboutClick() {
    // A fresh box each time; nothing of it survives the showing.
    auto box = std::make_unique<TAboutFrm>();
    box->lblProduct->setText(FCore.Profile().Texts.AboutProduct);
    box->lblVersion->setText(FCore.Profile().Texts.AboutVersion);
    box->exec();
}

void TMainFrm::btnCloseClick() { close(); }

void TMainFrm::btnParameterClick() {
    // The parameter dialog opens only while PubShareInfo exists, that is between FormCreate and
    // FormDestroy. SyncDateTimeHook is checked when the dialog calls back, so an unset hook does
    // nothing.
    if (FCore.PubShareInfo)
        TSetSetParameterFrm::Execute(*FCore.PubShareInfo, FCore.Profile().Features.HasClockSync, [this] {
            if (SyncDateTimeHook)
                SyncDateTimeHook();
        });
}

void TMainFrm::BuildRecordGrids() {
    const ModelProfile& p = FCore.Profile();
    TDMFrm& dm = FCore.DMFrm();
    PrintDBGridEh1 = new TPrintDBGridEh(this);

    // Pages go into cxPageControl2 in call order, so the main grid is index 0 and the pulse grid,
    // if any, is index 1. Adding the grid to the layout reparents it to the page.
    auto addPage = [this](const QString& sheet, TDBGridEh* grid) {
        QWidget* page = MakePanel(sheet, cxPageControl2);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        cxPageControl2->addWidget(page);
    };
    DBGridEh1 = new TDBGridEh(QStringLiteral("DBGridEh1"));
    DBGridEh1->SetDataSet(dm.cds560, TDBGridEh::MainColumns());
    addPage(QStringLiteral("cxTabSheet3"), DBGridEh1);
    // The pulse grid and its page exist only when the data module has cds_2; otherwise DBGridEh2
    // is not assigned here.
    if (dm.cds_2) {
        DBGridEh2 = new TDBGridEh(QStringLiteral("DBGridEh2"));
        DBGridEh2->SetDataSet(dm.cds_2, TDBGridEh::PulseColumns());
        addPage(QStringLiteral("cxTabSheet4"), DBGridEh2);
    }

    // cht3 is passed only for models with pulse output, and otherwise nullptr.
    FGridTool = new TGridToolCommands(p, dm, FCore.cht2(), p.Features.HasPulseOutput ? &FCore.cht3() : nullptr, this);
    FGridTool->cxPageControl2 = cxPageControl2;
    FGridTool->cxPageControl3 = cxPageControl3;
    FGridTool->DBGridEh1 = DBGridEh1;
    FGridTool->DBGridEh2 = DBGridEh2;
    FGridTool->PrintDBGridEh1 = PrintDBGridEh1;
    // The stream commands run as if their toolbar buttons were clicked.
    FGridTool->btnCurentDataClick = [this] {
        // The lookup by name happens at each call; if the button is missing, the command does
        // nothing.
        if (auto* b = findChild<QToolButton*>(QStringLiteral("btnCurentData")))
            b->click();
    };
    FGridTool->btnContinDataClick = [this] {
        if (auto* b = findChild<QToolButton*>(QStringLiteral("btnContinData")))
            b->click();
    };

    // This relies on BuildWorkArea having created pnlGridTool with a QHBoxLayout, which the
    // static_cast below also assumes.
    auto* tool = findChild<QWidget*>(QStringLiteral("pnlGridTool"));
    const struct {
        const char* name;
        const char* caption;
        void (TGridToolCommands::*handler)();
    } buttons[] = {{"spBtnClearGrid", "Clear All Record", &TGridToolCommands::spBtnClearGridClick},
                   {"sbBtnSave", "Save", &TGridToolCommands::sbBtnSaveClick},
                   {"spBtnImport", "Import", &TGridToolCommands::spBtnImportClick},
                   {"spBtnPrint", "Print View", &TGridToolCommands::spBtnPrintClick}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(tool);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.caption));
        button->setAutoRaise(true);
        tool->layout()->addWidget(button);
        // The clicked(bool) signal goes to a no-argument member of the grid tool, whose handler
        // runs on FGridTool.
        connect(button, &QToolButton::clicked, FGridTool, b.handler);
    }
    // The trailing stretch keeps the four buttons packed at the left.
    static_cast<QHBoxLayout*>(tool->layout())->addStretch(1);
}
