#include "meter/frames/FrameReceiver.h"

#include "meter/frames/HexConvert.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/StatusPanels.h"

#include <exception>

namespace {
const QString kAB = QStringLiteral("AB");
const QString kCD = QStringLiteral("CD");
} // namespace

FrameReceiver::FrameReceiver(const ReceiveLimit& limit, StatusPanels* panels, QObject* parent)
    : QObject(parent), FLimit(limit), FPanels(panels) {
    tmr1.setInterval(10);
    tmr1.setSingleShot(false);
    connect(&tmr1, &QTimer::timeout, this, &FrameReceiver::tmr1Timer);
}

void FrameReceiver::CP21101ReceiveData(const uint8_t* Data, uint32_t Len) {
    if (FReciveSL.size() > FLimit.MaxItems) {
        if (!FLimit.EmptyWhenFull)
            return; // the block is dropped, the buffer kept
        FReciveSL.clear();
    }
    FReciveSL.reserve(FReciveSL.size() + Len);
    for (uint32_t i = 0; i < Len; ++i)
        FReciveSL.append(ByteToHexItem(Data[i]));
}

void FrameReceiver::tmr1Timer() {
    if (FReciveSL.isEmpty())
        return;
    FMainValue = 0;
    FAuxValue = 0;
    FBarValue = 0;
    tmr1.stop();
    try {
        if (CutFrame())
            Dispatch();
    } catch (const std::exception&) {
        // A frame that cannot be read or decoded leaves the buffer in an unknown state: start over.
        FReciveSL.clear();
    }
    tmr1.start();
}

// Finds a complete frame with a right checksum at the head of the buffer and moves it into
// FAnalySL. Returns false when there is none yet (or a bad one was dropped).
bool FrameReceiver::CutFrame() {
    FAnalySL.clear();

    // Resynchronise on the first "CD" when an "AB" stands in front of it.
    const qsizetype i = FReciveSL.indexOf(kCD);
    if (i > 0 && FReciveSL.at(i - 1) == kAB && i - 1 > 0)
        FReciveSL.remove(0, i - 1);

    if (FReciveSL.size() < 4)
        return false;
    const int L = HexToInt(FReciveSL.at(3) + FReciveSL.at(2)) & 0xFFFF;
    if (FReciveSL.at(0) != kAB || FReciveSL.at(1) != kCD || FReciveSL.size() < L + 4)
        return false;

    FAnalySL = FReciveSL.mid(0, L + 4);

    int32_t sum = 0;
    for (int k = 2; k <= L + 1; ++k)
        sum += HexToInt(FAnalySL.at(k));
    const int32_t checksum = HexToInt(FAnalySL.at(L + 3) + FAnalySL.at(L + 2));
    if (sum != checksum) {
        DropFrame();
        return false;
    }
    FReciveSL.remove(0, L + 4);
    return true;
}

void FrameReceiver::Dispatch() {
    const QString& codeText = AnalyItem(4);
    bool ok = false;
    const int code = codeText.toInt(&ok, 10);
    if (!ok)
        throw FrameError("frame code is not a decimal number");
    Fframe_Code = code;

    if (codeText == QLatin1String("01"))
        AnalyseAckFrame();
    else if (!FDecoders)
        return;
    else if (codeText == QLatin1String("02"))
        FDecoders->AnalyseLiveFrame();
    else if (codeText == QLatin1String("03"))
        FDecoders->AnalyseRecallFrame();
    else if (codeText == QLatin1String("72"))
        FDecoders->AnalyseReplyFrame();
}

void FrameReceiver::DropFrame() {
    FReciveSL.remove(0, qMin(FAnalySL.size(), FReciveSL.size()));
}

void FrameReceiver::AnalyseAckFrame() {
    QString joined;
    for (const QString& item : FAnalySL)
        joined += item.trimmed();
    QString text;
    if (joined.compare(MeterFrame::AckOkFrame, Qt::CaseInsensitive) == 0)
        text = MeterFrame::AckOkText;
    else if (joined.compare(MeterFrame::AckErFrame, Qt::CaseInsensitive) == 0)
        text = MeterFrame::AckErText;
    else if (joined.compare(MeterFrame::AckNoFrame, Qt::CaseInsensitive) == 0)
        text = MeterFrame::AckNoText;
    if (FPanels)
        FPanels->SetText(1, text);
}

const QString& FrameReceiver::AnalyItem(int k) const {
    if (k < 0 || k >= FAnalySL.size())
        throw FrameError("read past the end of the frame");
    return FAnalySL.at(k);
}
