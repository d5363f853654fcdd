#pragma once

#include "meter/frames/FrameDecoders.h"
#include "models/MeterModel.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>

class StatusTexts;

// The receiving side of the main window: the receive buffer the link's data event fills, and the
// 10 ms frame timer that cuts at most one complete, checked frame per tick out of it and hands it
// to its decoder by frame code. Runs on the main thread only.
class FrameReceiver : public QObject {
    Q_OBJECT
public:
    FrameReceiver(const ReceiveLimit& limit, StatusTexts* panels, QObject* parent = nullptr);

    void SetDecoders(FrameDecoders* decoders) { FDecoders = decoders; }

    // OnReceiveData handler: copies the block into FReciveSL, one hexadecimal item per byte.
    void CP21101ReceiveData(const uint8_t* Data, uint32_t Len);
    // One reassembly step: the tick of tmr1.
    void tmr1Timer();
    // Every complete frame at the head of FReciveSL, cut and decoded now, one after the other, as
    // if the ticks had come: what arrived before the link closed. An incomplete rest stays.
    void DecodeWholeFrames();
    // Drops the frame with a wrong checksum at the head of FReciveSL: its header and whatever
    // stands in front of the next "AB", "CD" header, also one inside the bytes its length claimed,
    // so that the buffer begins with a header, a last "AB", or is empty.
    void DropFrame();
    // Shows the acknowledgement held in FAnalySL in status panel 1.
    void AnalyseAckFrame();

    // Item k of the frame being decoded; a read past its end raises FrameError.
    const QString& AnalyItem(int k) const;

    QStringList FReciveSL; // receive buffer: one upper-case two-digit hex text per byte
    QStringList FAnalySL;  // the frame being decoded, byte k at item k
    int32_t Fframe_Code = 0;
    double FMainValue = 0;
    double FAuxValue = 0;
    double FBarValue = 0;
    QTimer tmr1; // 10 ms, disabled until the first connect

    // The most bytes one received block can hold (the reader reads at most this many at a time).
    static constexpr int MaxBlockBytes = 2048;

private:
    // Cuts at most one frame and decodes it; a frame that cannot be read empties the buffer.
    void Step();
    bool CutFrame();
    // The longest frame that can ever stand complete in the buffer.
    int LongestFrame() const;
    // True when nothing more can arrive until the buffer shrinks, so a head that is no complete
    // frame now can never become one.
    bool Stuck() const;
    // The index of the first "AB", "CD" pair at `from` or later, or -1.
    qsizetype NextHeader(qsizetype from) const;
    // Drops the items in front of the first "AB", "CD" header at index `from` or later (all of
    // them when there is none; a last "AB" stays, as the next block may bring its "CD").
    void CutToNextHeader(qsizetype from);
    void Dispatch();

    ReceiveLimit FLimit;
    StatusTexts* FPanels;
    FrameDecoders* FDecoders = nullptr;
};
