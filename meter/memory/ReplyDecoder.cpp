#include "meter/memory/ReplyDecoder.h"

#include "meter/commands/TCommandCode.h"
#include "meter/frames/FrameFields.h"
#include "meter/frames/FrameReceiver.h"
#include "meter/frames/MeterFrame.h"
#include "meter/memory/MemoryReplies.h"

using namespace FrameFields;

QString ReplyDecoder::MemoryStateText(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("Free");
    case 1:
        return QStringLiteral("Auto Save");
    case 2:
        return QStringLiteral("Local Read");
    case 3:
        return QStringLiteral("Format");
    case 4:
        return QStringLiteral("Memory Failure");
    default:
        return QString();
    }
}

QString ReplyDecoder::IdCaption(int32_t id) {
    return QStringLiteral("ID: ") + QStringLiteral("%1").arg(QString::number(id), 4);
}

void ReplyDecoder::AnalyseReplyFrame() {
    const QStringList& frame = FReceiver.FAnalySL;
    // A field is read from the reply's own bytes only: in a reply too short for it, the checksum
    // would otherwise pass for the field (a count reply without its count would give a count of
    // thousands, which Read-ALL would go on to request).
    const int payloadEnd = static_cast<int>(frame.size()) - 2;
    const auto field = [&](int k) {
        if (k >= payloadEnd)
            throw FrameError("the reply is too short for its answer");
        return ByteAt(frame, k);
    };
    const int code = field(5);
    switch (code) {
    case ccQueryCount:
        FReplies.barEditDataCount = QString::number(field(6) | field(7) << 8);
        break;
    case ccMemoryState: {
        const QString text = MemoryStateText(field(6));
        if (text.isEmpty())
            return;
        FReplies.dxlblState = text;
        break;
    }
    case ccDeviceInfo: {
        QString model;
        for (int k = 6; k <= 16; ++k) {
            const int b = field(k);
            if (b == 0)
                break;
            model += QChar(b);
        }
        FReplies.lblModel = QStringLiteral("Model: ") + model;
        uint32_t id = 0;
        try {
            for (int k = 20; k >= 17; --k)
                id = id << 8 | static_cast<uint32_t>(field(k));
        } catch (...) {
            FReplies.NotifyChanged(); // the model text stands
            throw;
        }
        FReplies.lblID = IdCaption(static_cast<int32_t>(id));
        break;
    }
    default:
        return;
    }
    FReplies.NotifyChanged();
    if (code == ccQueryCount)
        FReplies.NotifyCountReplied();
}
