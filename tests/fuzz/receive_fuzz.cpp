// The meter's bytes through the receive handler and the frame timer of a whole core: every frame
// code reaches its decoder (acknowledgements, live readings, recalled records, replies, unknown
// codes), in every model. A fresh core per input, so that a crash replays from its input alone.
//
// The input is a script, so that the fuzzer can build frames that pass the envelope and checksum
// checks as easily as junk:
//   byte 0    the model: 0 QV560A, 1 QV560B, 2 QV560C (modulo 3); bit 7 turns on "skip repeated
//             readings"
//   then chunks, each a header byte h followed by its bytes:
//   00nnnnnn  n + 1 raw bytes, received as one block
//   01sbxxcc  a frame of code 01, 02, 03 or 72 (cc); then a length byte k and k payload bytes
//   10sbxxxx  a frame whose code is the next byte; then k and k payload bytes
//             b: the checksum is off by one; s: the frame arrives in two blocks with a tick between
//   11nnnnnn  n + 1 ticks of the frame timer
// Every block received is followed by one tick; at the end the timer runs until the buffer is
// empty (or 64 ticks have done nothing more).
//
// Invariants besides "no crash": the receive list stays within the model's limit plus one block
// and holds only two-digit upper-case hexadecimal items; after every tick no record table has its
// views suspended and the views know every row, and ReadAllState is set exactly when the tick
// handled a recalled record (also one whose decoding failed), so that Read-ALL always goes on; once
// the timer has nothing more to do, a list that holds an "AB", "CD" pair begins with one.
#include "meter/TMainCore.h"
#include "meter/frames/MeterFrame.h"
#include "meter/records/RecordTable.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using FuzzSupport::Require;

namespace {

class Script {
public:
    Script(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    bool AtEnd() const { return FPos >= FSize; }
    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    QByteArray Bytes(size_t n) {
        const size_t take = n < FSize - FPos ? n : FSize - FPos;
        QByteArray b(reinterpret_cast<const char*>(FData + FPos), static_cast<qsizetype>(take));
        FPos += take;
        return b;
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

bool IsHexItem(const QString& item) {
    auto hex = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    return item.size() == 2 && hex(item.at(0)) && hex(item.at(1));
}

// Whether the items form a whole frame of the code with a right checksum: what a tick that found
// a frame leaves in FAnalySL.
bool IsCheckedFrame(const QStringList& items, const QString& code) {
    auto byte = [&](qsizetype k) { return items.at(k).toInt(nullptr, 16); };
    if (items.size() < 5 || items.at(4) != code)
        return false;
    const int length = byte(2) | byte(3) << 8;
    if (items.size() != length + 4)
        return false;
    int sum = 0;
    for (qsizetype k = 2; k <= length + 1; ++k)
        sum += byte(k);
    return sum == (byte(length + 2) | byte(length + 3) << 8);
}

void CheckTable(const RecordTable* t) {
    if (!t)
        return;
    Require(!t->ControlsDisabled(), "a record table's views stay suspended after a tick");
    Require(t->rowCount() == t->StoredRows(), "a record table's views miss rows after a tick");
    Require(t->RecordCount() == t->StoredRows() - (t->Filling() ? 1 : 0),
            "a record table miscounts its rows");
}

class Run {
public:
    explicit Run(TMainCore& core) : FCore(core), FLimit(core.Profile().Receive.MaxItems) {}

    void Receive(const QByteArray& block) {
        if (block.isEmpty())
            return;
        FLargestBlock = qMax(FLargestBlock, block.size());
        FCore.Receiver().CP21101ReceiveData(reinterpret_cast<const uint8_t*>(block.constData()),
                                            static_cast<uint32_t>(block.size()));
        Require(FCore.Receiver().FReciveSL.size() <= FLimit + FLargestBlock,
                "the receive list grows past its limit plus one block");
        Tick();
    }

    void Tick() {
        const bool pending = !FCore.Receiver().FReciveSL.isEmpty();
        FCore.ReadAllState = false; // taken back, as Read-ALL does before each request
        FCore.Receiver().tmr1Timer();
        const bool recalled = pending && IsCheckedFrame(FCore.Receiver().FAnalySL, QStringLiteral("03"));
        Require(FCore.ReadAllState == recalled,
                "ReadAllState does not tell exactly when a recalled record has been handled");
        CheckTable(FCore.DMFrm().cds560);
        CheckTable(FCore.DMFrm().cds_2);
    }

    // Once the timer has nothing more to do, nothing stands in front of a header: a list that holds
    // an "AB", "CD" pair begins with one, so stray bytes never hold the frames behind them up.
    void CheckNothingBeforeAHeader() const {
        const QStringList& list = FCore.Receiver().FReciveSL;
        for (qsizetype k = 1; k + 1 < list.size(); ++k) {
            if (list.at(k) == QLatin1String("AB") && list.at(k + 1) == QLatin1String("CD")) {
                Require(list.at(0) == QLatin1String("AB") && list.at(1) == QLatin1String("CD"),
                        "stray bytes in front of a header stay when the timer has nothing more to do");
                return;
            }
        }
    }

    void CheckItems() const {
        for (const QString& item : FCore.Receiver().FReciveSL)
            Require(IsHexItem(item), "the receive list holds an item that is no two-digit hex text");
    }

private:
    TMainCore& FCore;
    qsizetype FLimit;
    qsizetype FLargestBlock = 0;
};

QByteArray Frame(uint8_t code, const QByteArray& payload, bool badChecksum) {
    QByteArray frame = MeterFrame::Build(code, payload);
    if (badChecksum)
        frame[frame.size() - 2] = static_cast<char>(frame.at(frame.size() - 2) + 1);
    return frame;
}

TPubShareInfo& Settings() {
    static std::unique_ptr<TPubShareInfo> settings =
        std::make_unique<TPubShareInfo>(QStringLiteral("help.pdf"), FuzzSupport::ScratchFolder());
    return *settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    FuzzSupport::EnsureApplication();
    Script in(data, size);
    const uint8_t control = in.Byte();
    const ModelProfile& profile = ProfileFor(static_cast<MeterModel>(control % 3));
    TDMFrm dm(profile.Features.HasPulseOutput);
    TMainCore core(profile, &dm);
    TPubShareInfo& settings = Settings();
    settings.FiSskipRepeat = (control & 0x80) != 0;
    core.PubShareInfo.reset(&settings);
    Run run(core);

    static const uint8_t kCodes[] = {MeterFrame::fcAck, MeterFrame::fcLive, MeterFrame::fcRecall,
                                     MeterFrame::fcReply};
    while (!in.AtEnd()) {
        const uint8_t h = in.Byte();
        switch (h >> 6) {
        case 0:
            run.Receive(in.Bytes((h & 0x3F) + 1u));
            break;
        case 1:
        case 2: {
            const uint8_t code = (h >> 6) == 1 ? kCodes[h & 0x03] : in.Byte();
            const uint8_t length = in.Byte();
            const QByteArray frame = Frame(code, in.Bytes(length), (h & 0x10) != 0);
            if (h & 0x20) {
                const qsizetype half = frame.size() / 2;
                run.Receive(frame.left(half));
                run.Receive(frame.mid(half));
            } else {
                run.Receive(frame);
            }
            break;
        }
        default:
            for (int i = 0; i <= (h & 0x3F); ++i)
                run.Tick();
            break;
        }
    }
    run.CheckItems();
    for (int idle = 0; idle < 64 && !core.Receiver().FReciveSL.isEmpty(); ++idle) {
        const qsizetype before = core.Receiver().FReciveSL.size();
        run.Tick();
        if (core.Receiver().FReciveSL.size() != before)
            idle = 0;
    }
    run.CheckNothingBeforeAHeader();
    (void)core.PubShareInfo.release();
    return 0;
}
