// Feeds random bytes through the receive handler and the frame timer of a whole core (all three
// models), in blocks of random size, so that every decoder sees frames of any length and content:
// nothing may crash, hang or read out of bounds. The first byte picks the model and, now and then,
// wraps the rest in a valid envelope so that the decoders get past the checksum.
#include "meter/TMainCore.h"
#include "meter/frames/MeterFrame.h"
#include "meter/records/RecordTable.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

TMainCore& CoreFor(MeterModel model) {
    static int argc = 1;
    static char name[] = "receive_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static std::unique_ptr<TDMFrm> modules[3];
    static std::unique_ptr<TMainCore> cores[3];
    auto& core = cores[static_cast<int>(model)];
    if (!core) {
        auto& dm = modules[static_cast<int>(model)];
        dm = std::make_unique<TDMFrm>(ProfileFor(model).Features.HasPulseOutput);
        core = std::make_unique<TMainCore>(ProfileFor(model), dm.get());
    }
    return *core;
}

void Feed(TMainCore& core, const uint8_t* data, size_t size, uint8_t blockSeed) {
    size_t pos = 0;
    while (pos < size) {
        const size_t block = 1 + (blockSeed + pos) % 64;
        const size_t n = block < size - pos ? block : size - pos;
        core.Receiver().CP21101ReceiveData(data + pos, static_cast<uint32_t>(n));
        pos += n;
        for (int tick = 0; tick < 3; ++tick)
            core.Receiver().tmr1Timer();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    TMainCore& core = CoreFor(static_cast<MeterModel>(control % 3));
    // Each input starts from an empty buffer and empty records, so memory stays flat over a run.
    core.Receiver().FReciveSL.clear();
    core.DMFrm().cds560->EmptyDataSet();
    if (core.DMFrm().cds_2)
        core.DMFrm().cds_2->EmptyDataSet();
    core.cht2().Clear();
    if (control & 0x80) {
        // A well-formed envelope around the fuzz bytes: code from the input, payload the rest.
        const uint8_t code = size > 1 ? data[1] : 0x02;
        const QByteArray frame = MeterFrame::Build(
            code, QByteArray(reinterpret_cast<const char*>(data) + (size > 1 ? 2 : 1), int(size) - (size > 1 ? 2 : 1)));
        Feed(core, reinterpret_cast<const uint8_t*>(frame.constData()), size_t(frame.size()), control);
    } else {
        Feed(core, data + 1, size - 1, control);
    }
    for (int tick = 0; tick < 50 && !core.Receiver().FReciveSL.isEmpty(); ++tick)
        core.Receiver().tmr1Timer();
    return 0;
}
