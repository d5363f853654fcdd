/*
 * Builds the controls of the Read And Delete tab and connects them to the core. Every change in an
 * index edit sends the edit's whole text to StoredRecordCommands. The five button clicks run
 * through the command gate, and the event filter first drops presses that follow too closely. The
 * count edit is pulled from MemoryReplies on each of its Changed signals. The constructor also
 * fills the commands' seams with dialogs parented to the window.
 */
#include "ui/ribbon/ReadDeleteTabControls.h"

#include "meter/TMainCore.h"
#include "ui/dialogs/ModalExcept.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/ribbon/RibbonItems.h"
#include "ui/ribbon/TRibbon.h"
#include "ui/ribbon/TRibbonEdit.h"
#include "ui/seams/MessageSeam.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QInputEvent>
#include <QMainWindow>
#include <QStackedWidget>
#include <QStyleHints>
#include <QToolButton>

namespace {

// The key filter of both index edits: Backspace, Escape and the digits pass.
QChar IndexKey(QChar key) {
    // The edit's KeyPress hook gets back whatever this function returns; which keys are accepted
    // is decided in StoredRecordCommands::IndexKeyPress.
    StoredRecordCommands::IndexKeyPress(key);
    return key;
}

} // namespace

// Parented to the window, so this object, and with it the event filter on the five buttons, lives
// as long as the window does.
ReadDeleteTabControls::ReadDeleteTabControls(TMainCore& core, TRibbon& ribbon, QStackedWidget* cxPageControl2,
                                             QWidget& btnDisConn, QMainWindow* window)
    : QObject(window), FCore(core), FWindow(window) {
    setObjectName(QStringLiteral("ReadDeleteTabControls"));
    QGroupBox* read = ribbon.Bar(CommandBar::ReadQuery);
    QGroupBox* del = ribbon.Bar(CommandBar::DeleteData);
    const StoredRecordCommands& commands = core.StoredRecords();

    QWidget* edits = RibbonItems::AddColumn(read);
    cxEdtReadIndex =
        RibbonItems::AddEditItem(edits, QStringLiteral("cxEdtReadIndex"), QStringLiteral("Read Index"));
    barEditDataCount =
        RibbonItems::AddEditItem(edits, QStringLiteral("barEditDataCount"), QStringLiteral("Count:"));
    barEditDataCount->setEnabled(false); // shows the meter's count; nobody types in it
    btnReadIndex = RibbonItems::AddLargeButton(read, QStringLiteral("btnReadIndex"),
                                               QStringLiteral("Read Data in Index "), QStyle::SP_ArrowDown);
    btnQueryDataCount =
        RibbonItems::AddLargeButton(read, QStringLiteral("btnQueryDataCount"),
                                    QStringLiteral("Query Data Count"), QStyle::SP_BrowserReload);
    btnReadAllData =
        RibbonItems::AddLargeButton(read, QStringLiteral("btnReadAllData"), QStringLiteral("Read ALL Data"),
                                    QStyle::SP_FileDialogListView);

    cxEdtDelIndex = RibbonItems::AddEditItem(RibbonItems::AddColumn(del), QStringLiteral("cxEdtDelIndex"),
                                             QStringLiteral("Delete Index"));
    btnDeleteIndex =
        RibbonItems::AddLargeButton(del, QStringLiteral("btnDeleteIndex"),
                                    QStringLiteral("Delete Data Index Of Device"), QStyle::SP_TrashIcon);
    btnDelAllData = RibbonItems::AddLargeButton(del, QStringLiteral("btnDelAllData"),
                                                QStringLiteral("Delete All Data Of Device"),
                                                QStyle::SP_DialogDiscardButton);

    // Both index edits share one tooltip and one key filter, so a change to the accepted keys is
    // made only in IndexKey.
    for (TRibbonEdit* e : {cxEdtReadIndex, cxEdtDelIndex}) {
        e->setToolTip(QStringLiteral("valid Data Of Key Enter"));
        e->KeyPress = IndexKey;
    }
    // The edits start from the texts the commands already hold, and they are set before the
    // textChanged connections, so this fill is not sent back.
    cxEdtReadIndex->setText(commands.cxEdtReadIndex);
    cxEdtDelIndex->setText(commands.cxEdtDelIndex);
    connect(cxEdtReadIndex, &QLineEdit::textChanged, this, &ReadDeleteTabControls::cxEdtReadIndexCurChange);
    connect(cxEdtDelIndex, &QLineEdit::textChanged, this, &ReadDeleteTabControls::cxEdtDelIndexCurChange);
    // The const reference above serves only for the starting texts; the handlers need the
    // non-const StoredRecordCommands, taken here as a pointer for gate.Command.
    CommandGate& gate = core.Gate();
    StoredRecordCommands* memory = &core.StoredRecords();
    connect(btnReadIndex, &QToolButton::clicked, this,
            gate.Command(memory, &StoredRecordCommands::btnReadIndexClick));
    connect(btnQueryDataCount, &QToolButton::clicked, this,
            gate.Command(memory, &StoredRecordCommands::btnQueryDataCountClick));
    connect(btnReadAllData, &QToolButton::clicked, this,
            gate.Command(memory, &StoredRecordCommands::btnReadAllDataClick));
    connect(btnDeleteIndex, &QToolButton::clicked, this,
            gate.Command(memory, &StoredRecordCommands::btnDeleteIndexClick));
    connect(btnDelAllData, &QToolButton::clicked, this,
            gate.Command(memory, &StoredRecordCommands::btnDelAllDataClick));
    // Only the five buttons are filtered; presses in the edits are not watched.
    for (QToolButton* b : {btnReadIndex, btnQueryDataCount, btnReadAllData, btnDeleteIndex, btnDelAllData})
        b->installEventFilter(this);

    // The seams are set before the constructor returns, so every command started from this tab
    // finds its message, grid-page and progress callbacks in place.
    BindSeams(cxPageControl2, btnDisConn);
    connect(&core.Replies(), &MemoryReplies::Changed, this, &ReadDeleteTabControls::MirrorCount);
    // Called once directly so that the count shows the current value before the first Changed
    // signal arrives.
    MirrorCount();
}

bool ReadDeleteTabControls::eventFilter(QObject* watched, QEvent* event) {
    // A press too soon after the one before is eaten, and its release finds the button up. The
    // window system's time stamps count, not when the press is taken in: presses queued while
    // the program was busy keep their spacing. The second press of a double click comes as a
    // double-click event, which a button takes as a press too.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    // Time stamps are in milliseconds, the same unit as mouseDoubleClickInterval.
    const quint64 at = static_cast<QInputEvent*>(event)->timestamp();
    const auto last = FLastPress.constFind(watched);
    // The at >= *last test keeps the unsigned subtraction from wrapping: a stamp earlier than the
    // stored one counts as a new click. With last 1000 and an interval of 400, a press at 1300 is
    // eaten and one at 1400 passes.
    const bool follows = last != FLastPress.constEnd() && at >= *last &&
                         at - *last < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The stamp is stored for eaten presses too, so a run of presses each within the interval of
    // the one before passes only its first. With 400, presses at 1000, 1300 and 1600 give one
    // click.
    FLastPress.insert(watched, at);
    // Returning true keeps the press from reaching the button; otherwise the base filter decides,
    // and by default it lets the press through.
    return follows || QObject::eventFilter(watched, event);
}

// None of the lambdas capture this: each holds only the window, page control or DisConn pointer it
// uses.
void ReadDeleteTabControls::BindSeams(QStackedWidget* cxPageControl2, QWidget& btnDisConn) {
    StoredRecordCommands::SeamSet& s = FCore.StoredRecords().Seams;
    QMainWindow* window = FWindow;
    s.ShowMessage = [window](const QString& text) { MessageSeam::ShowMessage(text, window); };
    s.ShowInformation = [window](const QString& text) {
        MessageSeam::MessageDlg(text, MessageSeam::Kind::Information, QMessageBox::Ok, window);
    };
    s.ShowWarning = [window](const QString& text) {
        MessageSeam::MessageDlg(text, MessageSeam::Kind::Warning, QMessageBox::Ok, window);
    };
    // A null page control, in the models without one, makes this seam do nothing.
    s.ShowMainGridPage = [cxPageControl2] {
        if (cxPageControl2)
            cxPageControl2->setCurrentIndex(0);
    };
    // Modal, but "DisConn" stays clickable: it ends the read.
    s.ShowProgress = [window, disConn = &btnDisConn](ReadAllProgress& progress) {
        // The dialog is a local, so it lives only for the modal run; the seam returns true only
        // when the dialog ended Accepted.
        TSetProgressFrm SetProgressFrm(progress, window);
        return ModalExcept::Exec(SetProgressFrm, window, disConn) == QDialog::Accepted;
    };
}

// Copies the whole count text on every Changed signal, whatever else in the replies changed.
void ReadDeleteTabControls::MirrorCount() {
    barEditDataCount->setText(FCore.Replies().barEditDataCount);
}

// Passes the edit's full current text, not just the change.
void ReadDeleteTabControls::cxEdtReadIndexCurChange() {
    FCore.StoredRecords().cxEdtReadIndexCurChange(cxEdtReadIndex->text());
}

void ReadDeleteTabControls::cxEdtDelIndexCurChange() {
    FCore.StoredRecords().cxEdtDelIndexCurChange(cxEdtDelIndex->text());
}
