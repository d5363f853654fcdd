// The receive path without widgets: how fast the core digests the meter's byte stream.
//   BM_ReceiveStream: receive handler + frame timer on a realistic stream (live frames, a little
//     noise between them, now and then a frame with a bad checksum), decoders stubbed out.
//   BM_DecodeLiveFrames: the same stream through a whole core, every live frame decoded onto the
//     panel state (the frames carry the meter's no-record flag, so nothing is recorded).
#include "meter/TMainCore.h"
#include "meter/frames/FrameReceiver.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/StatusPanels.h"
#include "models/ModelProfile.h"

#include "bench/BenchSupport.h"

#include <vector>

namespace {

class NullDecoders : public FrameDecoders {
public:
    void AnalyseLiveFrame() override {}
    void AnalyseRecallFrame() override {}
    void AnalyseReplyFrame() override {}
};


// 100 live frames with two noise bytes after every tenth and a corrupted checksum in every 25th.
struct Stream {
    std::vector<uint8_t> Bytes;
    int Frames = 0;
};

Stream MakeStream(bool noRecord) {
    Stream s;
    for (int i = 0; i < 100; ++i) {
        QByteArray frame = LiveFrame(5.0f + 0.001f * float(i), noRecord);
        if (i % 25 == 24)
            frame[frame.size() - 2] = char(frame[frame.size() - 2] ^ 0x5A);
        else
            ++s.Frames;
        s.Bytes.insert(s.Bytes.end(), frame.begin(), frame.end());
        if (i % 10 == 9) {
            s.Bytes.push_back(0x12);
            s.Bytes.push_back(0x34);
        }
    }
    return s;
}

// Delivers the stream in blocks of about one poll's worth at 9600 baud and ticks until it is
// consumed, as the reader thread and the frame timer do.
void Digest(FrameReceiver& receiver, const Stream& s) {
    const size_t block = 67;
    for (size_t pos = 0; pos < s.Bytes.size(); pos += block) {
        const size_t n = std::min(block, s.Bytes.size() - pos);
        receiver.CP21101ReceiveData(s.Bytes.data() + pos, uint32_t(n));
        while (receiver.FReciveSL.size() >= 4) {
            const qsizetype before = receiver.FReciveSL.size();
            receiver.tmr1Timer();
            if (receiver.FReciveSL.size() == before)
                break; // waiting for the rest of a frame
        }
    }
    while (!receiver.FReciveSL.isEmpty()) {
        const qsizetype before = receiver.FReciveSL.size();
        receiver.tmr1Timer();
        if (receiver.FReciveSL.size() == before)
            break;
    }
}

void Report(benchmark::State& state, const Stream& s) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.Bytes.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * s.Frames);
    state.counters["frame_us"] = benchmark::Counter(double(state.iterations()) * s.Frames,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::kIs1000);
}

void BM_ReceiveStream(benchmark::State& state) {
    StatusPanels panels;
    NullDecoders decoders;
    FrameReceiver receiver(ProfileFor(MeterModel::C).Receive, &panels);
    receiver.SetDecoders(&decoders);
    const Stream s = MakeStream(true);
    for (auto _ : state)
        Digest(receiver, s);
    Report(state, s);
}
BENCHMARK(BM_ReceiveStream);

void BM_DecodeLiveFrames(benchmark::State& state) {
    const ModelProfile& profile = ProfileFor(static_cast<MeterModel>(state.range(0)));
    TDMFrm dm(profile.Features.HasPulseOutput);
    TMainCore core(profile, &dm);
    const Stream s = MakeStream(true);
    for (auto _ : state)
        Digest(core.Receiver(), s);
    Report(state, s);
}
BENCHMARK(BM_DecodeLiveFrames)->Arg(int(MeterModel::A))->Arg(int(MeterModel::C));

} // namespace

QV_BENCHMARK_MAIN()
