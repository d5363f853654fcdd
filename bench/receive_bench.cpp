// Cost of taking live-reading-sized frames through the receive handler and the frame timer.
#include "FrameReceiver.h"
#include "MeterFrame.h"
#include "ModelProfile.h"
#include "StatusPanels.h"

#include <benchmark/benchmark.h>

namespace {

class NullDecoders : public FrameDecoders {
public:
    void AnalyseLiveFrame() override {}
    void AnalyseRecallFrame() override {}
    void AnalyseReplyFrame() override {}
};

void BM_ReceiveAndCutLiveFrame(benchmark::State& state) {
    StatusPanels panels;
    NullDecoders decoders;
    FrameReceiver receiver(ProfileFor(MeterModel::C).Receive, &panels);
    receiver.SetDecoders(&decoders);
    const QByteArray frame = MeterFrame::Build(MeterFrame::fcLive, QByteArray(24, '\x11'));
    const auto* data = reinterpret_cast<const uint8_t*>(frame.constData());
    for (auto _ : state) {
        receiver.CP21101ReceiveData(data, static_cast<uint32_t>(frame.size()));
        receiver.tmr1Timer();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveAndCutLiveFrame);

} // namespace

BENCHMARK_MAIN();
