#pragma once

// Recalled-record and reply frames as the meter sends them, and a core whose link records every
// write call: the frames of the meter's memory in, the requests out.

#include "tests/common/Gated.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/meter/live/LiveCoreFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>
#include <vector>

namespace memory {

// Serves events, sleeping between them, until the condition holds or a generous bound has passed.
inline bool ServeUntil(const std::function<bool()>& condition, int boundMs = 10000) {
    const QDeadlineTimer bound(boundMs);
    while (!condition() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

using Bytes = std::vector<uint8_t>;

// A recalled record: the packed date and time (little-endian), then the reading as a live frame
// carries it (status bytes, codes, values, optional aux and bar values).
inline QByteArray RecallFrame(uint32_t packed, const live::Reading& r) {
    QByteArray p;
    for (int k = 0; k < 4; ++k)
        p.append(static_cast<char>((packed >> (8 * k)) & 0xFF));
    p.append(r.Payload());
    return MeterFrame::Build(MeterFrame::fcRecall, p);
}

inline QByteArray ReplyFrame(const Bytes& payload) {
    return MeterFrame::Build(MeterFrame::fcReply, QByteArray(reinterpret_cast<const char*>(payload.data()),
                                                             qsizetype(payload.size())));
}

// 27 January 2015, 07:51:30 as the meter packs it (bytes 4F EC 33 7B).
constexpr uint32_t kExampleDate = 0x7B33EC4F;

// A core with a fixed PC clock and a link that records the bytes of every write call.
class MemoryCore : public live::LiveCore {
public:
    explicit MemoryCore(MeterModel model) : LiveCore(model) {
        core.LinkTransmit = [this](const uint8_t* data, uint32_t count, uint32_t* written) {
            writes.emplace_back(data, data + count);
            if (written)
                *written = count;
            return true;
        };
        core.LinkConnected = [] { return true; };
        core.Now = [this] { return PcNow; };
        auto& seams = core.StoredRecords().Seams;
        seams.ShowMessage = [this](const QString& text) { messages << text; };
        seams.ShowInformation = [this](const QString& text) { messages << "info: " + text; };
        seams.ShowWarning = [this](const QString& text) { messages << "warning: " + text; };
        seams.ShowMainGridPage = [this] { ++gridPageShown; };
        core.StoredRecords().Pending().NowMs = [this] { return pendingClockMs; };
    }

    // Clicks a command of the tab "  Read And Delete  ": through the gate, holding it. True when
    // the gate let it in.
    bool Click(void (StoredRecordCommands::*handler)(CommandGate::Hold)) {
        return Gated::Click(core.Gate(), core.StoredRecords(), handler);
    }
    // Opens the tab "  Read And Delete  ": its count query through the gate.
    bool OpenTab() {
        return Gated::Run(core.Gate(), [this](const CommandGate::Pass& pass) {
            core.StoredRecords().QueryCountInOneWrite(pass);
        });
    }

    // Ready for the commands of the tab: after a live reading, a count of 3 known, "2" in both
    // index edits, nothing written yet.
    void KnowThreeRecords() {
        Feed(live::Reading{});
        SetCount(3);
        core.StoredRecords().cxEdtReadIndexCurChange("2");
        core.StoredRecords().cxEdtDelIndexCurChange("2");
        writes.clear();
    }

    void FeedRecall(uint32_t packed, const live::Reading& r) { FeedBytes(RecallFrame(packed, r)); }
    void FeedReply(const Bytes& payload) { FeedBytes(ReplyFrame(payload)); }
    void SetCount(int count) { FeedReply({0x11, uint8_t(count & 0xFF), uint8_t(count >> 8)}); }
    // The meter's answer to a read request: a recalled record.
    void AnswerRecord() { FeedRecall(kExampleDate, live::Reading{}); }

    // Every byte written, in order.
    Bytes Written() const {
        Bytes all;
        for (const Bytes& w : writes)
            all.insert(all.end(), w.begin(), w.end());
        return all;
    }

    DateAndTime PcNow{QDate(2024, 6, 1), QTime(10, 20, 30)};
    std::vector<Bytes> writes;
    QStringList messages;
    int gridPageShown = 0;
    // The clock by which a request never answered is taken as lost; only tests move it.
    qint64 pendingClockMs = 0;
};

} // namespace memory
