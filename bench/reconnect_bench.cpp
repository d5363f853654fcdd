// Reconnects to a streaming meter over and over, as a user clicks "DisConn" and "Conn", and counts
// the live readings lost on the way: the simulated bridge in real time (bytes at 9600-baud pace, so
// the reader's 70 ms polls cut frames anywhere and a disconnect leaves a frame short), the link and
// its reader thread, the hand-over to the main thread, and a core's receive handler, 10 ms frame
// timer and decoders, each connect and disconnect done as the main window does it.
//
// Every block handed over is kept, by connection. A live frame that stands whole with a right
// checksum in one connection's bytes was delivered; the frame a disconnect cuts short was not, and
// may be lost without counting. A delivered frame that the frame timer never takes is lost; one
// taken more than 200 ms after its last byte arrived is late.
//
// Options: --model=A|B|C (default: the three, each in a process of its own, side by side),
// --reconnects=N (1000), --seed=S (1). A run of 1000 reconnects takes about 15 minutes.
#include "bench/BenchSim.h"
#include "bridge/sim/SimHidUartControl.h"
#include "link/TCP2110.h"
#include "meter/TMainCore.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/DisplayLogic.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "models/ModelProfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Sim {
    decltype(&SimHidUart_Reset) Reset = QV_SIM_FUNCTION(SimHidUart_Reset);
    decltype(&SimHidUart_SetModel) SetModel = QV_SIM_FUNCTION(SimHidUart_SetModel);
};

// A frame and when it was there: its last byte handed over, or its decoding.
struct Seen {
    QByteArray Frame;
    qint64 AtMs;
    int Connection;
};

bool Checked(const QByteArray& f) {
    if (f.size() < 5)
        return false;
    const int length = uint8_t(f[2]) | uint8_t(f[3]) << 8;
    if (f.size() != length + 4)
        return false;
    const uint32_t sum =
        MeterFrame::ChecksumSum(reinterpret_cast<const uint8_t*>(f.constData()), int(f.size()));
    return sum == (uint32_t(uint8_t(f[length + 2])) | uint32_t(uint8_t(f[length + 3])) << 8);
}

// What one connection's reader handed over: the meter's frames, whole from its first byte on (the
// bridge purges its buffer when opened), the last one perhaps cut by the disconnect.
class ConnectionBytes {
public:
    void Add(const uint8_t* data, uint32_t len, qint64 atMs, int connection, std::vector<Seen>& delivered) {
        FBytes.append(reinterpret_cast<const char*>(data), qsizetype(len));
        for (;;) {
            if (FBytes.size() - FPos < 4)
                return;
            if (uint8_t(FBytes[FPos]) != 0xAB || uint8_t(FBytes[FPos + 1]) != 0xCD) {
                ++FOutOfStep; // the meter's stream never does this: a fault of the bench or the simulator
                FPos = FBytes.size();
                return;
            }
            const int length = uint8_t(FBytes[FPos + 2]) | uint8_t(FBytes[FPos + 3]) << 8;
            if (FBytes.size() - FPos < length + 4)
                return;
            const QByteArray frame = FBytes.mid(FPos, length + 4);
            FPos += length + 4;
            if (Checked(frame) && frame[4] == char(MeterFrame::fcLive))
                delivered.push_back({frame, atMs, connection});
        }
    }
    // Bytes of a frame the disconnect cut short.
    qsizetype LeftShort() const { return FBytes.size() - FPos; }
    int OutOfStep() const { return FOutOfStep; }

private:
    QByteArray FBytes;
    qsizetype FPos = 0;
    int FOutOfStep = 0;
};

struct Result {
    int Reconnects = 0;
    int Cut = 0; // reconnects that left a frame short
    int Delivered = 0;
    int Lost = 0;
    int ReconnectsWithLoss = 0;
    int MostLostAtOnce = 0;
    int Bogus = 0; // decoded frames that were never sent
    int Late = 0;
    qint64 LongestDelayMs = 0;
    int OutOfStep = 0;
    int RowsMissing = 0; // decoded live frames that added no row
};

// Matches the decoded frames to the delivered ones: the longest common subsequence of the two, a
// frame matching a decoding of the same bytes no earlier than its delivery (the meter repeats its
// readings, so bytes alone do not tell them apart).
void Match(const std::vector<Seen>& delivered, const std::vector<Seen>& decoded, Result& r) {
    const size_t n = delivered.size(), m = decoded.size();
    const auto same = [&](size_t i, size_t j) {
        return decoded[j].AtMs >= delivered[i].AtMs && decoded[j].Frame == delivered[i].Frame;
    };
    // best[i][j]: the most matches among delivered[i..] and decoded[j..].
    std::vector<uint32_t> best((n + 1) * (m + 1), 0);
    const auto at = [&](size_t i, size_t j) -> uint32_t& { return best[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = same(i, j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    std::vector<int> lostPerConnection;
    size_t i = 0, j = 0;
    while (i < n) {
        if (j < m && same(i, j) && at(i, j) == at(i + 1, j + 1) + 1) {
            const qint64 delay = decoded[j].AtMs - delivered[i].AtMs;
            r.LongestDelayMs = std::max(r.LongestDelayMs, delay);
            if (delay > 200)
                ++r.Late;
            ++i;
            ++j;
        } else if (j < m && at(i, j + 1) == at(i, j)) {
            ++j; // decoded, never sent
        } else {
            ++r.Lost;
            const size_t c = size_t(delivered[i].Connection);
            if (lostPerConnection.size() <= c)
                lostPerConnection.resize(c + 1);
            ++lostPerConnection[c];
            ++i;
        }
    }
    r.Bogus = int(m - at(0, 0));
    for (int lost : lostPerConnection) {
        if (lost > 0)
            ++r.ReconnectsWithLoss;
        r.MostLostAtOnce = std::max(r.MostLostAtOnce, lost);
    }
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

Result Soak(Sim& sim, MeterModel model, int reconnects, unsigned seed) {
    sim.Reset(1);
    sim.SetModel("ABC"[int(model)]);
    TDMFrm dm(ProfileFor(model).Features.HasPulseOutput);
    TMainCore core(ProfileFor(model), &dm);
    TCP2110 link(nullptr, SimLinkOptions());
    core.LinkTransmit = [&](const uint8_t* data, uint32_t count, uint32_t* written) {
        return link.Transmit(data, count, written);
    };
    core.LinkConnected = [&] { return link.Connected(); };

    QElapsedTimer clock;
    clock.start();
    std::vector<Seen> delivered, decoded;
    std::vector<ConnectionBytes> connections;
    FrameReceiver& receiver = core.Receiver();
    bool pending = false; // the receive list held items when the last tick ended
    link.OnReceiveData = [&](const uint8_t* data, uint32_t len) {
        connections.back().Add(data, len, clock.elapsed(), int(connections.size()) - 1, delivered);
        receiver.CP21101ReceiveData(data, len);
        pending = !receiver.FReciveSL.isEmpty();
    };
    // Runs after the receiver's own tick: a tick that found items and left a checked live frame in
    // FAnalySL decoded it.
    QObject::connect(&receiver.tmr1, &QTimer::timeout, [&] {
        if (pending && receiver.FAnalySL.size() > 4 && receiver.FAnalySL.at(4) == QLatin1String("02")) {
            QByteArray frame;
            for (const QString& item : receiver.FAnalySL)
                frame.append(char(item.toUInt(nullptr, 16)));
            if (Checked(frame))
                decoded.push_back({frame, clock.elapsed(), int(connections.size()) - 1});
        }
        pending = !receiver.FReciveSL.isEmpty();
    });
    int rows = 0;
    QObject::connect(dm.cds560, &RecordTable::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { rows += last - first + 1; });

    // As the main window's "Conn" and "DisConn" do.
    const auto connect = [&] {
        connections.emplace_back();
        link.Connect();
        core.Gate().Command(&core, &TMainCore::btnContinDataClick)();
        receiver.tmr1.start();
    };
    const auto disconnect = [&] {
        link.Disconnect();
        core.Display().ResetDisplay();
    };

    std::mt19937 random(seed);
    std::uniform_int_distribution<int> connected(150, 1000), apart(20, 400);
    Result r;
    connect();
    Wait(1000);
    for (int i = 0; i < reconnects; ++i) {
        Wait(connected(random));
        disconnect();
        if (connections.back().LeftShort() > 0)
            ++r.Cut;
        Wait(apart(random));
        connect();
        ++r.Reconnects;
        if ((i + 1) % 100 == 0)
            std::fprintf(stderr, "QV560%c: %d reconnects\n", "ABC"[int(model)], i + 1);
    }
    Wait(1500);
    disconnect();
    for (int idle = 0; idle < 50 && !receiver.FReciveSL.isEmpty(); ++idle)
        Wait(10);

    r.Delivered = int(delivered.size());
    for (const ConnectionBytes& c : connections)
        r.OutOfStep += c.OutOfStep();
    Match(delivered, decoded, r);
    r.RowsMissing = int(decoded.size()) - rows;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QString models = QStringLiteral("ABC");
    QStringList rest; // the options other than the model, for the processes of the models
    int reconnects = 1000;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (option.startsWith(QLatin1String("--model=")))
            models = option.mid(8);
        else if (option.startsWith(QLatin1String("--reconnects=")))
            reconnects = std::max(1, option.mid(13).toInt());
        else if (option.startsWith(QLatin1String("--seed=")))
            seed = option.mid(7).toUInt();
        if (!option.startsWith(QLatin1String("--model=")))
            rest << option;
    }
    if (models.size() > 1) {
        // One simulator per process: each model in a process of its own, side by side.
        std::vector<std::unique_ptr<QProcess>> runs;
        for (QChar letter : models) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            runs.back()->start(QCoreApplication::applicationFilePath(),
                               QStringList(rest) << QStringLiteral("--model=") + letter);
        }
        int failed = 0;
        for (const auto& run : runs) {
            run->waitForFinished(-1);
            std::fputs(run->readAllStandardOutput().constData(), stdout);
            failed += run->exitStatus() != QProcess::NormalExit || run->exitCode() != 0;
        }
        return failed ? 1 : 0;
    }
    if (models.size() != 1 || models[0] < QLatin1Char('A') || models[0] > QLatin1Char('C')) {
        std::fprintf(stderr, "usage: %s [--model=A|B|C] [--reconnects=N] [--seed=S]\n", argv[0]);
        return 2;
    }
    const char letter = models[0].toLatin1();
    Sim sim;
    const Result r = Soak(sim, MeterModel(letter - 'A'), reconnects, seed);
    std::printf("QV560%c (seed %u): %d reconnects, %d left a frame short; %d readings delivered whole, "
                "%d lost in %d reconnects (at most %d at once); %d late (over 200 ms), longest delay %lld "
                "ms; %d decoded that were never sent; %d decoded without a row; %d out of step\n",
                letter, seed, r.Reconnects, r.Cut, r.Delivered, r.Lost, r.ReconnectsWithLoss,
                r.MostLostAtOnce, r.Late, static_cast<long long>(r.LongestDelayMs), r.Bogus, r.RowsMissing,
                r.OutOfStep);
    return 0;
}
