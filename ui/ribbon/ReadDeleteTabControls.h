#pragma once

#include <QObject>

class QMainWindow;
class QStackedWidget;
class QToolButton;
class TMainCore;
class TRibbon;
class TRibbonEdit;

// The controls of the tab "  Read And Delete  ": the record count, the two index edits with their
// key filter, and the read, query and delete buttons. The handlers forward to the core's
// StoredRecordCommands, whose seams this class answers with message boxes, the pause button, the
// grid page and the Read-ALL progress dialog; the count mirrors the core's MemoryReplies.
class ReadDeleteTabControls : public QObject {
    Q_OBJECT
public:
    // cxPageControl2: the grid page control, whose page 0 shows the main record table (null in
    // the models without page controls). btnCurentData: the toolbar's "Pause Receive Data".
    ReadDeleteTabControls(TMainCore& core, TRibbon& ribbon, QStackedWidget* cxPageControl2,
                          QToolButton& btnCurentData, QMainWindow* window);

    TRibbonEdit* cxEdtReadIndex = nullptr;
    TRibbonEdit* barEditDataCount = nullptr;
    TRibbonEdit* cxEdtDelIndex = nullptr;
    QToolButton* btnReadIndex = nullptr;
    QToolButton* btnQueryDataCount = nullptr;
    QToolButton* btnReadAllData = nullptr;
    QToolButton* btnDeleteIndex = nullptr;
    QToolButton* btnDelAllData = nullptr;

    void btnQueryDataCountClick();
    void btnReadIndexClick();
    void btnReadAllDataClick();
    void btnDeleteIndexClick();
    void btnDelAllDataClick();
    void cxEdtReadIndexCurChange();
    void cxEdtDelIndexCurChange();

private:
    void BindSeams(QStackedWidget* cxPageControl2, QToolButton& btnCurentData);
    void MirrorCount();

    TMainCore& FCore;
    QMainWindow* FWindow;
};
