/*
 * Paces Read-ALL with tmr1. Each tick looks at the flag the recall decoder sets on an answer and,
 * once it is set, clears it and requests the next record through DoReadIndex, showing the number
 * in status panel 2. The variant chooses one of two modes: resend silent records and give up after
 * repeated silence, or simply wait for every answer. The dialog follows Changed, CloseWithOk and
 * Aborted, and reads State.
 */
#include "meter/memory/ReadAllProgress.h"

#include "meter/live/StatusPanels.h"

#include <cmath>

ReadAllProgress::ReadAllProgress(const ReadBackVariant& variant, const Parts& parts, QObject* parent)
    : QObject(parent), FVariant(variant), F(parts) {
    tmr1.setInterval(variant.ProgressIntervalMs);
    tmr1.setTimerType(Qt::PreciseTimer);
    connect(&tmr1, &QTimer::timeout, this, &ReadAllProgress::tmr1Timer);
    tmr1.start();
}

void ReadAllProgress::SetProgress(double minimum, double maximum, double position) {
    FMinimum = minimum;
    FMaximum = maximum;
    FPosition = position;
    emit Changed();
}

void ReadAllProgress::tmr1Timer() {
    if (FVariant.ProgressResends)
        TickResending();
    else
        TickWaiting();
}

void ReadAllProgress::Abort() {
    tmr1.stop();
    emit Aborted();
}

// One request outstanding; a silent record is asked for again and at last given up.
void ReadAllProgress::TickResending() {
    bool& answered = *F.ReadAllState;
    if (answered) {
        answered = false;
        FWaitCnt = 0;
        FWaitCnt2 = 0;
        // The bar shows the record just answered; then RecallIndex steps on. With FMaximum 10, the
        // answer to record 10 sets position 10, index 11 exceeds 10, and Read-ALL ends with
        // CloseWithOk.
        FPosition = RecallIndex;
        emit Changed();
        ++RecallIndex;
        if (RecallIndex > FMaximum) {
            tmr1.stop();
            FState = Outcome::AllRead;
            emit CloseWithOk();
            return;
        }
        F.DoReadIndex(RecallIndex);
        F.Panels->SetText(2, QStringLiteral("Read Index:") + QString::number(RecallIndex));
        return;
    }
    ++FWaitCnt;
    // Every 100 silent ticks the same record is requested again. The third repetition, 300 ticks
    // after the last answer, stops the timer and gives up.
    if (FWaitCnt == ResendTicks) {
        F.DoReadIndex(RecallIndex);
        FWaitCnt = 0;
        ++FWaitCnt2;
    }
    if (FWaitCnt2 == GiveUpRepetitions) {
        tmr1.stop();
        FState = Outcome::GaveUp;
        if (F.ShowWarning)
            F.ShowWarning(QStringLiteral("Failed to read data."));
        FWaitCnt2 = 0;
    }
}

// Advances on answers only; after the last request the timer stops and the dialog waits.
void ReadAllProgress::TickWaiting() {
    bool& answered = *F.ReadAllState;
    if (!answered)
        return;
    answered = false;
    // Rounding first means a fractional position still steps to a whole record: 2.4 gives 3. After
    // the last answer only the timer stops; no CloseWithOk is emitted in this mode.
    const double next = std::round(FPosition) + 1;
    if (next > FMaximum) {
        tmr1.stop();
        FState = Outcome::AllRead;
        return;
    }
    FPosition = next;
    emit Changed();
    const int index = static_cast<int>(next);
    F.DoReadIndex(index);
    F.Panels->SetText(2, QStringLiteral("Read Index:") + QString::number(index));
}
