#pragma once

#include <QObject>
#include <QString>

// What the meter's replies to the count, memory-state and device-information queries show: the
// text of the ribbon edit barEditDataCount ("Count:") and the captions of the labels dxlblState,
// lblModel and lblID of the hidden state tab. The window mirrors them on Changed.
class MemoryReplies : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The record count of the last count reply in decimal; empty before the first reply.
    QString barEditDataCount;
    QString dxlblState;
    QString lblModel = QStringLiteral("Model: ");
    QString lblID = QStringLiteral("ID: ");

    // The known record count: the text of barEditDataCount as an integer, 0 when it is not one.
    int DataCount() const;

    void NotifyChanged() { emit Changed(); }
    void NotifyCountReplied() { emit CountReplied(); }

signals:
    void Changed();
    // A count reply was decoded (barEditDataCount holds its count).
    void CountReplied();
};
