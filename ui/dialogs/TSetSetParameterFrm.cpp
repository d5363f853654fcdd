/*
 * Edits the meter's skip-repeat option and the auto-save interval (1 to 240 seconds) and duration
 * (1 to 40000 minutes) in a fixed-size modal dialog. Execute builds the dialog on the stack,
 * copies the settings into the controls, runs it, and copies the controls back only when OK closes
 * it. Each edit is guarded twice. An event filter drops typed characters other than digits and
 * backspace. A textChanged handler puts a fallback in place of any text that is not a number in
 * range. The clock button exists only when the constructor is told of the feature, and it just
 * calls the SyncDateTime callback.
 */
#include "ui/dialogs/TSetSetParameterFrm.h"

#include "meter/settings/TPubShareInfo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Replaces a text that is no integer within [low, high] by the fallback; setting it runs the
// check once more, which the fallback passes.
void CheckRange(QLineEdit* edit, int low, int high, const QString& fallback) {
    bool ok = false;
    // An empty text fails to parse and is replaced as well: deleting the last digit of "5" leaves
    // "", and the edit shows "10" again.
    const int v = edit->text().toInt(&ok, 10);
    // A value past either end is replaced, not clamped: typing 5 after "24" makes "245", which is
    // over 240, so the edit jumps to "10".
    if (!ok || v < low || v > high)
        edit->setText(fallback);
}

} // namespace

TSetSetParameterFrm::TSetSetParameterFrm(bool hasClockSync, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetSetParameterFrm"));
    setWindowTitle(QStringLiteral("Setting Parameter..."));
    auto* column = new QVBoxLayout(this);

    grp2 = new QGroupBox(QStringLiteral("Option"), this);
    grp2->setObjectName(QStringLiteral("grp2"));
    chk1 = new QCheckBox(QStringLiteral("Skip Repeat Reading"), grp2);
    chk1->setObjectName(QStringLiteral("chk1"));
    (new QVBoxLayout(grp2))->addWidget(chk1);
    column->addWidget(grp2);

    grp1 = new QGroupBox(QStringLiteral("Auto Save Data Setting of Device"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto* grid = new QGridLayout(grp1);
    // Labels are parented to grp1 so that the grid inside that group lays them out.
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), grp1);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lbl1 = label("lbl1", "Interval Second");
    edtInterVal = new QLineEdit(grp1);
    edtInterVal->setObjectName(QStringLiteral("edtInterVal"));
    edtInterVal->setToolTip(QStringLiteral("1 to 240 second between"));
    lbl3 = label("lbl3", "1 to 240 second");
    lbl2 = label("lbl2", "Duration Minute");
    edtDuration = new QLineEdit(grp1);
    edtDuration->setObjectName(QStringLiteral("edtDuration"));
    lbl4 = label("lbl4", "1 to 40000 Minute");
    grid->addWidget(lbl1, 0, 0);
    grid->addWidget(edtInterVal, 0, 1);
    grid->addWidget(lbl3, 0, 2);
    grid->addWidget(lbl2, 1, 0);
    grid->addWidget(edtDuration, 1, 1);
    grid->addWidget(lbl4, 1, 2);
    column->addWidget(grp1);

    // Without the feature SpeedButton1 keeps its null initial value, and the layout gets no
    // button.
    if (hasClockSync) {
        SpeedButton1 = new QToolButton(this);
        SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
        SpeedButton1->setText(QStringLiteral("Synchronization DateTime"));
        SpeedButton1->setAutoRaise(true);
        column->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
        connect(SpeedButton1, &QToolButton::clicked, this, &TSetSetParameterFrm::SpeedButton1Click);
    }

    auto* buttons = new QHBoxLayout;
    btn3 = new QPushButton(QStringLiteral("OK"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    // OK is the default button, so Enter in the dialog presses it; the event filter lets Return
    // and Enter pass through the edits.
    btn3->setDefault(true);
    btn1 = new QPushButton(QStringLiteral("Cancel"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    buttons->addStretch(1);
    buttons->addWidget(btn3);
    buttons->addWidget(btn1);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize); // a fixed-size dialog frame

    connect(btn3, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);
    // These are connected before LoadFrom runs, so the values loaded from the settings are
    // range-checked too: a stored interval of 0 shows as "10".
    connect(edtInterVal, &QLineEdit::textChanged, this, &TSetSetParameterFrm::edtInterValChange);
    connect(edtDuration, &QLineEdit::textChanged, this, &TSetSetParameterFrm::edtDurationChange);
    // Key presses meant for either edit reach eventFilter before the edit sees them.
    edtInterVal->installEventFilter(this);
    edtDuration->installEventFilter(this);
}

void TSetSetParameterFrm::Execute(TPubShareInfo& settings, bool hasClockSync,
                                  const std::function<void()>& syncDateTime, QWidget* parent) {
    TSetSetParameterFrm dialog(hasClockSync, parent);
    // This is set before exec so the clock button, if present, already has its callback.
    dialog.SyncDateTime = syncDateTime;
    dialog.LoadFrom(settings);
    // On Cancel or Escape the settings stay untouched.
    if (dialog.exec() == QDialog::Accepted)
        dialog.StoreTo(settings);
}

void TSetSetParameterFrm::LoadFrom(const TPubShareInfo& settings) {
    chk1->setChecked(settings.FiSskipRepeat);
    edtInterVal->setText(QString::number(settings.FInterVal_Second));
    edtDuration->setText(QString::number(settings.FDuration_Minute));
}

void TSetSetParameterFrm::StoreTo(TPubShareInfo& settings) const {
    settings.FiSskipRepeat = chk1->isChecked();
    bool ok = false;
    // Only a text that fails to parse falls back to the defaults. No range check happens here; the
    // edits' own check keeps them in range.
    const int interval = edtInterVal->text().toInt(&ok, 10);
    settings.FInterVal_Second = ok ? interval : TPubShareInfo::DefaultInterVal_Second;
    const int duration = edtDuration->text().toInt(&ok, 10);
    settings.FDuration_Minute = ok ? duration : TPubShareInfo::DefaultDuration_Minute;
}

void TSetSetParameterFrm::edtInterValChange() { CheckRange(edtInterVal, 1, 240, QStringLiteral("10")); }

void TSetSetParameterFrm::edtDurationChange() { CheckRange(edtDuration, 1, 40000, QStringLiteral("60")); }

bool TSetSetParameterFrm::edtInterValKeyPress(QChar key) {
    // Code point 8 is backspace. The comparison is by code point, so only the ASCII digits 0 to 9
    // pass, not digits of other scripts.
    return key.unicode() == 8 || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

void TSetSetParameterFrm::SpeedButton1Click() {
    // An empty callback is skipped, so the button does nothing when Execute was given none.
    if (SyncDateTime)
        SyncDateTime();
}

bool TSetSetParameterFrm::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the two edits are filtered; every other event goes to the base filter.
    if ((watched == edtInterVal || watched == edtDuration) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys that type no character (arrows, Delete, Tab, Enter, Escape) are not filtered: they
        // move, delete or act on the dialog.
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            // Returning false hands the event on to the edit unchanged.
            return false;
        default:
            break;
        }
        const QString text = key->text();
        // Other keys with no text, such as Home or the arrows, pass. A paste key with no text is
        // swallowed by the next line, so pasting by key puts nothing in.
        if (text.isEmpty() && !key->matches(QKeySequence::Paste))
            return false;
        // True swallows the event, so a character other than backspace or a digit never reaches
        // the edit; only the first character of the key's text is tested.
        return text.isEmpty() || !edtInterValKeyPress(text.at(0));
    }
    return QDialog::eventFilter(watched, event);
}
