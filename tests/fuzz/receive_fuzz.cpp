// Feeds random bytes through the receive handler and the frame timer, in blocks of random size,
// with decoders that read random offsets of the frame: nothing may crash or read out of bounds.
#include "FrameReceiver.h"
#include "ModelProfile.h"
#include "StatusPanels.h"

#include <cstddef>
#include <cstdint>

namespace {

class ProbingDecoders : public FrameDecoders {
public:
    explicit ProbingDecoders(FrameReceiver& r) : FReceiver(r) {}
    void AnalyseLiveFrame() override { Probe(5); }
    void AnalyseRecallFrame() override { Probe(17); }
    void AnalyseReplyFrame() override { Probe(40); }

private:
    void Probe(int upTo) {
        for (int k = 0; k < upTo; ++k)
            (void)FReceiver.AnalyByte(k);
    }
    FrameReceiver& FReceiver;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StatusPanels panels;
    const bool modelA = size > 0 && (data[0] & 1);
    FrameReceiver receiver(ProfileFor(modelA ? MeterModel::A : MeterModel::C).Receive, &panels);
    ProbingDecoders decoders(receiver);
    receiver.SetDecoders(&decoders);
    size_t pos = size > 0 ? 1 : 0;
    while (pos < size) {
        const size_t block = 1 + data[pos] % 64;
        const size_t n = block < size - pos ? block : size - pos;
        receiver.CP21101ReceiveData(data + pos, static_cast<uint32_t>(n));
        pos += n;
        for (int tick = 0; tick < 3; ++tick)
            receiver.tmr1Timer();
    }
    for (int tick = 0; tick < 50 && !receiver.FReciveSL.isEmpty(); ++tick)
        receiver.tmr1Timer();
    return 0;
}
