#pragma once

#include "models/ReadBackVariant.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class StatusPanels;

// The Read-ALL progress dialog without its widgets: the progress bar's values, the record
// requested last, the idle and resend counters and the timer tmr1 that paces the requests. Each
// tick takes an answer (ReadAllState, set by the recalled-record decoder) back and requests the
// next record; the model decides whether a silent record is requested again and how Read-ALL ends.
// The timer runs from creation; the dialog widget mirrors the values on Changed.
class ReadAllProgress : public QObject {
    Q_OBJECT
public:
    struct Parts {
        bool* ReadAllState;
        std::function<void(int)> DoReadIndex;
        StatusPanels* Panels;                            // panel 2: "Read Index:N"
        std::function<void(const QString&)> ShowWarning; // "Failed to read data."
    };

    ReadAllProgress(const ReadBackVariant& variant, const Parts& parts, QObject* parent = nullptr);

    // The progress bar cxProgressBar1.
    double Minimum() const { return FMinimum; }
    double Maximum() const { return FMaximum; }
    double Position() const { return FPosition; }
    void SetProgress(double minimum, double maximum, double position);

    // The record requested last (RecallIndex). Held wider than the meter's 16-bit numbers, so
    // that the step past record 65535 still ends Read-ALL.
    int RecallIndex = 1;
    // Ticks since the last answer or repetition, and repetitions of the current record.
    unsigned FWaitCnt = 0;
    unsigned FWaitCnt2 = 0;

    // The idle ticks after which a silent record is requested again, and the repetitions after
    // which Read-ALL gives up.
    static constexpr unsigned ResendTicks = 100;
    static constexpr unsigned GiveUpRepetitions = 3;

    QTimer tmr1;
    void tmr1Timer();

    // How far Read-ALL has come: still reading, every record read (the timer stopped), or given up
    // after the warning.
    enum class Outcome { Reading, AllRead, GaveUp };
    Outcome State() const { return FState; }

    // Read-ALL ends at once, failed (the link closed): no more requests, the dialog closes.
    void Abort();

    const ReadBackVariant& Variant() const { return FVariant; }

signals:
    // The progress bar changed.
    void Changed();
    // Every record is read: the dialog closes with Ok.
    void CloseWithOk();
    // Read-ALL was aborted: the dialog closes as if cancelled.
    void Aborted();

private:
    void TickResending();
    void TickWaiting();

    ReadBackVariant FVariant;
    Parts F;
    double FMinimum = 0;
    double FMaximum = 100;
    double FPosition = 0;
    Outcome FState = Outcome::Reading;
};
