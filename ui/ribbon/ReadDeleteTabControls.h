#pragma once

#include <QHash>
#include <QObject>

class QEvent;
class QMainWindow;
class QStackedWidget;
class QToolButton;
class QWidget;
class TMainCore;
class TRibbon;
class TRibbonEdit;

// The controls of the tab "  Read And Delete  ": the record count, the two index edits with their
// key filter, and the read, query and delete buttons. The handlers forward to the core's
// StoredRecordCommands, whose seams this class answers with message boxes, the grid page and the
// Read-ALL progress dialog; the count mirrors the core's MemoryReplies.
//
// The five buttons enter their commands through the gate, each holding it until it ends.
//
// One click, one command: presses on one of the five buttons that follow each other within the
// desktop's double-click interval are one click (a double click used to delete two records, and
// the third press of a triple click, coming after the first command had its answer, ran it again).
class ReadDeleteTabControls : public QObject {
    Q_OBJECT
public:
    // cxPageControl2: the grid page control, whose page 0 shows the main record table (null in
    // the models without page controls). btnDisConn: the toolbar's "DisConn", which stays
    // clickable while the Read-ALL progress dialog is open.
    ReadDeleteTabControls(TMainCore& core, TRibbon& ribbon, QStackedWidget* cxPageControl2,
                          QWidget& btnDisConn, QMainWindow* window);

    TRibbonEdit* cxEdtReadIndex = nullptr;
    TRibbonEdit* barEditDataCount = nullptr;
    TRibbonEdit* cxEdtDelIndex = nullptr;
    QToolButton* btnReadIndex = nullptr;
    QToolButton* btnQueryDataCount = nullptr;
    QToolButton* btnReadAllData = nullptr;
    QToolButton* btnDeleteIndex = nullptr;
    QToolButton* btnDelAllData = nullptr;

    void cxEdtReadIndexCurChange();
    void cxEdtDelIndexCurChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindSeams(QStackedWidget* cxPageControl2, QWidget& btnDisConn);
    void MirrorCount();

    TMainCore& FCore;
    QMainWindow* FWindow;
    // The time stamp of the last press on each button, as the window system gave it.
    QHash<QObject*, quint64> FLastPress;
};
