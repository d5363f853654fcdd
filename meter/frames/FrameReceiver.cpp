#include "meter/frames/FrameReceiver.h"

#include "meter/frames/HexConvert.h"
#include "meter/frames/MeterFrame.h"
#include "meter/frames/StatusTexts.h"

#include <exception>

namespace {
const QString kAB = QStringLiteral("AB");
const QString kCD = QStringLiteral("CD");
} // namespace

FrameReceiver::FrameReceiver(const ReceiveLimit& limit, StatusTexts* panels, QObject* parent)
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
    tmr1.stop();
    Step();
    tmr1.start();
}

void FrameReceiver::DecodeWholeFrames() {
    // Each step cuts a frame or drops bytes, or finds the head incomplete and changes nothing.
    for (qsizetype before = FReciveSL.size(); before > 0; before = FReciveSL.size()) {
        Step();
        if (FReciveSL.size() >= before)
            break;
    }
}

void FrameReceiver::Step() {
    FMainValue = 0;
    FAuxValue = 0;
    FBarValue = 0;
    try {
        if (CutFrame())
            Dispatch();
    } catch (const std::exception&) {
        // A frame that cannot be read or decoded leaves the buffer in an unknown state: start over.
        FReciveSL.clear();
    }
}

// Finds a complete frame with a right checksum at the head of the buffer and moves it into
// FAnalySL. Returns false when there is none yet (or a bad one was dropped).
bool FrameReceiver::CutFrame() {
    FAnalySL.clear();

    int L = 0;
    for (;;) {
        // Resynchronise on the first "AB", "CD" pair, wherever it stands: a stray "CD" in front of
        // it (what a frame cut by a reconnect can leave) must not hold the frames behind it up.
        const qsizetype header = NextHeader(0);
        if (header > 0)
            FReciveSL.remove(0, header);

        if (FReciveSL.size() < 4)
            return false;
        L = HexToInt(FReciveSL.at(3) + FReciveSL.at(2)) & 0xFFFF;
        const bool atHeader = header >= 0;
        if (atHeader && L + 4 > LongestFrame()) {
            // A header cut short (by an unplug, say) followed by the next frame reads as a length
            // no frame can have: the buffer would fill up before it completes. Look for the next.
            FReciveSL.remove(0, 2);
            continue;
        }
        if (atHeader && FReciveSL.size() >= L + 4)
            break;
        if (!Stuck())
            return false; // the frame is not complete yet, or the buffer does not begin with a header
        CutToNextHeader(1);
    }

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

int FrameReceiver::LongestFrame() const {
    // The buffer takes a block only while it holds at most MaxItems items.
    return FLimit.MaxItems + MaxBlockBytes;
}

bool FrameReceiver::Stuck() const {
    // A buffer that drops new blocks while full gets no byte more until a frame leaves it: what
    // does not form a frame now never will.
    return !FLimit.EmptyWhenFull && FReciveSL.size() > FLimit.MaxItems;
}

qsizetype FrameReceiver::NextHeader(qsizetype from) const {
    for (qsizetype k = from; k + 1 < FReciveSL.size(); ++k)
        if (FReciveSL.at(k) == kAB && FReciveSL.at(k + 1) == kCD)
            return k;
    return -1;
}

void FrameReceiver::CutToNextHeader(qsizetype from) {
    qsizetype next = NextHeader(from);
    if (next < 0) // keep a last "AB": the next block may begin with its "CD"
        next = FReciveSL.size() - (FReciveSL.size() > from && FReciveSL.last() == kAB ? 1 : 0);
    FReciveSL.remove(0, qMin(next, FReciveSL.size()));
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
    // Only the bad frame's header goes, and what stands in front of the next header: the next
    // frame may begin inside the bytes its length claimed. A frame left short by a reconnect is
    // completed by the first bytes of the new stream, whose first frame begins among them.
    CutToNextHeader(1);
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
