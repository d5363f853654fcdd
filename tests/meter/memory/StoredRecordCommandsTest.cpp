// The commands of the tab "  Read And Delete  " through a TMainCore of each model: what they
// write to the link, the checks and their messages, the waits, and DelayMs itself.
#include "tests/meter/memory/MemoryCoreFixture.h"

#include "meter/memory/DelayMs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <ctime>

using namespace live;
using namespace memory;

namespace {

const MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};
std::string ModelParamName(const ::testing::TestParamInfo<MeterModel>& info) {
    return ModelName(info.param);
}

const Bytes kStreamOff = {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x00, 0x0E, 0x00};
const Bytes kQueryCount = {0xAB, 0xCD, 0x04, 0x00, 0x11, 0x5A, 0x6F, 0x00};
const Bytes kRead1 = {0xAB, 0xCD, 0x05, 0x00, 0x0E, 0x01, 0x00, 0x14, 0x00};
const Bytes kRead300 = {0xAB, 0xCD, 0x05, 0x00, 0x0E, 0x2C, 0x01, 0x40, 0x00};

template <typename T> std::vector<T> Concat(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> all;
    for (const std::vector<T>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The sizes of the write calls.
std::vector<size_t> CallSizes(const std::vector<Bytes>& writes) {
    std::vector<size_t> sizes;
    for (const Bytes& w : writes)
        sizes.push_back(w.size());
    return sizes;
}

class StoredRecordsEveryModel : public ::testing::TestWithParam<MeterModel> {
protected:
    MemoryCore m{GetParam()};
    StoredRecordCommands& cmd = m.core.StoredRecords();
    bool C() const { return GetParam() == MeterModel::C; }
};

TEST_P(StoredRecordsEveryModel, QueryDataCountIsWrittenByteByByte) {
    cmd.btnQueryDataCountClick();
    EXPECT_EQ(m.Written(), kQueryCount);
    EXPECT_EQ(m.writes.size(), 8u);
}

TEST_P(StoredRecordsEveryModel, DoReadIndexWritesTheModelsWay) {
    cmd.DoReadIndex(0);
    EXPECT_TRUE(m.writes.empty()) << "nothing for record 0";
    m.core.DoReadIndex(1);
    EXPECT_EQ(m.Written(), kRead1);
    EXPECT_EQ(m.writes.size(), C() ? 1u : 9u);
    m.writes.clear();
    m.core.DoReadIndex(300);
    EXPECT_EQ(m.Written(), kRead300);
}

TEST_P(StoredRecordsEveryModel, ReadOneRecordPausesChecksAndRequests) {
    m.SetCount(3);
    cmd.cxEdtReadIndexCurChange("2");
    cmd.btnReadIndexClick();
    EXPECT_TRUE(m.core.FIsPause);
    EXPECT_EQ(m.Written(),
              Concat<uint8_t>({kStreamOff, {0xAB, 0xCD, 0x05, 0x00, 0x0E, 0x02, 0x00, 0x15, 0x00}}));
    EXPECT_TRUE(m.messages.isEmpty());
    EXPECT_EQ(m.gridPageShown, C() ? 1 : 0);

    m.writes.clear();
    cmd.btnReadIndexClick();
    EXPECT_EQ(m.writes.size(), C() ? 1u : 9u) << "paused already: the request alone";
}

struct IndexCheckCase {
    const char* name;
    const char* count; // nullptr: no count reply yet
    const char* index;
    const char* message; // nullptr: none
    bool sent;
};

class IndexChecks : public ::testing::TestWithParam<std::tuple<MeterModel, IndexCheckCase>> {};

TEST_P(IndexChecks, ReadAndDeleteRefuseWhatTheyCannotAsk) {
    const auto& [model, c] = GetParam();
    for (bool deleting : {false, true}) {
        MemoryCore m(model);
        StoredRecordCommands& cmd = m.core.StoredRecords();
        m.core.FIsPause = true;
        if (c.count)
            m.SetCount(QString::fromLatin1(c.count).toInt());
        if (deleting) {
            cmd.cxEdtDelIndexCurChange(c.index);
            cmd.btnDeleteIndexClick();
        } else {
            cmd.cxEdtReadIndexCurChange(c.index);
            cmd.btnReadIndexClick();
        }
        EXPECT_EQ(m.messages, c.message ? QStringList{c.message} : QStringList{})
            << (deleting ? "delete" : "read");
        const Bytes written = m.Written();
        if (!c.sent) {
            EXPECT_TRUE(written.empty()) << (deleting ? "delete" : "read");
        } else if (deleting) {
            // The delete frame byte by byte, then the count query.
            ASSERT_EQ(written.size(), 9u + 8u);
            EXPECT_EQ(written[4], 0x0F);
            EXPECT_EQ(written[5] | written[6] << 8, QString::fromLatin1(c.index).toInt());
            EXPECT_EQ(Bytes(written.begin() + 9, written.end()), kQueryCount);
            EXPECT_EQ(m.writes.size(), 17u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, IndexChecks,
    ::testing::Combine(
        ::testing::ValuesIn(kModels),
        ::testing::Values(IndexCheckCase{"noCountYet", nullptr, "1", "Please Query Data Count First!", false},
                          IndexCheckCase{"emptied", "3", "",
                                         "Please enter a number, press the Enter key to confirm!", false},
                          IndexCheckCase{"pastedText", "3", "2a",
                                         "Please enter a number, press the Enter key to confirm!", false},
                          IndexCheckCase{"tooLong", "3", "99999999999999999999",
                                         "Please enter a number, press the Enter key to confirm!", false},
                          IndexCheckCase{"aboveCount", "3", "4",
                                         "Record the number can not be larger than the total record!", false},
                          IndexCheckCase{"huge", "3", "65539",
                                         "Record the number can not be larger than the total record!", false},
                          IndexCheckCase{"last", "3", "3", nullptr, true},
                          IndexCheckCase{"leadingZeros", "3", "003", nullptr, true})),
    [](const auto& info) {
        return std::string(ModelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

TEST_P(StoredRecordsEveryModel, IndexZeroReadsNothingButDeletesRecordZero) {
    m.core.FIsPause = true;
    m.SetCount(3);
    cmd.cxEdtReadIndexCurChange("0");
    cmd.btnReadIndexClick();
    EXPECT_TRUE(m.writes.empty());
    EXPECT_TRUE(m.messages.isEmpty());
    EXPECT_EQ(m.gridPageShown, C() ? 1 : 0) << "the grid page is shown all the same";

    cmd.cxEdtDelIndexCurChange("0");
    cmd.btnDeleteIndexClick();
    EXPECT_EQ(m.Written(),
              Concat<uint8_t>({{0xAB, 0xCD, 0x05, 0x00, 0x0F, 0x00, 0x00, 0x14, 0x00}, kQueryCount}));
}

TEST_P(StoredRecordsEveryModel, DeleteAllAsksNothingAndQueriesTheCount) {
    cmd.btnDelAllDataClick();
    EXPECT_EQ(m.Written(),
              Concat<uint8_t>({{0xAB, 0xCD, 0x05, 0x00, 0x10, 0x5A, 0xA5, 0x14, 0x01}, kQueryCount}));
    EXPECT_EQ(m.writes.size(), 17u);
    EXPECT_TRUE(m.messages.isEmpty());
    EXPECT_FALSE(m.core.FIsPause) << "deleting leaves the stream as it is";
}

TEST_P(StoredRecordsEveryModel, ReadAllRefusesWhileAutoSaveRuns) {
    m.SetCount(3);
    Reading autoSaving;
    autoSaving.AutoSave = 5;
    m.Feed(autoSaving);
    bool shown = false;
    cmd.Seams.ShowProgress = [&](ReadAllProgress&) { return shown = true; };
    cmd.btnReadAllDataClick();
    EXPECT_EQ(m.messages, QStringList({"First Exit Auto Store Mode,Please!"}));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(m.core.FIsPause);
    const Bytes expected = C() ? Concat<uint8_t>({kStreamOff, kQueryCount}) : kStreamOff;
    EXPECT_EQ(m.Written(), expected) << "paused, and the count queried in QV560C";
    const std::vector<size_t> calls = CallSizes(m.writes);
    const std::vector<size_t> byteWisePause(8, 1);
    if (GetParam() == MeterModel::A)
        EXPECT_EQ(calls, byteWisePause);
    else if (GetParam() == MeterModel::B)
        EXPECT_EQ(calls, std::vector<size_t>{8}) << "QV560B pauses in one write";
    else
        EXPECT_EQ(calls, Concat<size_t>({byteWisePause, {8}})) << "QV560C's count query is one write";
}

TEST_P(StoredRecordsEveryModel, ReadAllWithoutACountAsksForOne) {
    m.core.FIsPause = true;
    cmd.btnReadAllDataClick();
    EXPECT_EQ(m.messages, QStringList({"First Query Data Count,Please!"}));
    EXPECT_EQ(m.Written(), C() ? kQueryCount : Bytes{});
}

TEST_P(StoredRecordsEveryModel, ReadAllRequestsRecordOneAndEndsCleanly) {
    m.core.FIsPause = true;
    m.SetCount(2);
    ReadAllProgress* seen = nullptr;
    bool stateAtShow = true;
    cmd.Seams.ShowProgress = [&](ReadAllProgress& p) {
        seen = &p;
        stateAtShow = m.core.ReadAllState;
        EXPECT_EQ(cmd.SetProgressFrm(), &p);
        EXPECT_EQ(p.Minimum(), C() ? 0 : 1);
        EXPECT_EQ(p.Maximum(), 2);
        EXPECT_EQ(p.Position(), 1);
        EXPECT_EQ(p.RecallIndex, 1);
        EXPECT_TRUE(p.tmr1.isActive());
        m.core.Panels().SetText(2, "Read Index:2");
        return true;
    };
    cmd.btnReadAllDataClick();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(stateAtShow, GetParam() == MeterModel::A) << "QV560A starts with ReadAllState set";
    EXPECT_EQ(cmd.SetProgressFrm(), nullptr);
    EXPECT_EQ(m.core.Panels().Text(2), "");
    const Bytes written = m.Written();
    ASSERT_GE(written.size(), 9u);
    EXPECT_EQ(Bytes(written.end() - 9, written.end()), kRead1);
    EXPECT_EQ(m.messages, C() ? QStringList{"info: Recall data has been completed."} : QStringList{});
    EXPECT_EQ(m.gridPageShown, C() ? 1 : 0);
}

TEST_P(StoredRecordsEveryModel, ReadAllCancelledShowsNoCompletion) {
    m.core.FIsPause = true;
    m.SetCount(2);
    cmd.Seams.ShowProgress = [](ReadAllProgress&) { return false; };
    cmd.btnReadAllDataClick();
    EXPECT_TRUE(m.messages.isEmpty());
    EXPECT_EQ(cmd.SetProgressFrm(), nullptr);
}

TEST_P(StoredRecordsEveryModel, AnErrorInTheProgressStillFreesIt) {
    m.core.FIsPause = true;
    m.SetCount(2);
    cmd.Seams.ShowProgress = [](ReadAllProgress&) -> bool { throw std::runtime_error("boom"); };
    EXPECT_THROW(cmd.btnReadAllDataClick(), std::runtime_error);
    EXPECT_EQ(cmd.SetProgressFrm(), nullptr);
    EXPECT_EQ(m.core.Panels().Text(2), "");
}

TEST_P(StoredRecordsEveryModel, ASecondReadAllDuringTheFirstLeavesItsProgressAlone) {
    m.core.FIsPause = true;
    m.SetCount(2);
    int shows = 0;
    cmd.Seams.ShowProgress = [&](ReadAllProgress& p) {
        ++shows;
        cmd.btnReadAllDataClick(); // reaches us through the events the waits process
        EXPECT_EQ(cmd.SetProgressFrm(), &p);
        return false;
    };
    cmd.btnReadAllDataClick();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(cmd.SetProgressFrm(), nullptr);
}

// The command code of the frame whose last byte ends `written` (a run of whole frames), or -1.
int CodeOfFrameJustEnded(const Bytes& written) {
    size_t at = 0;
    int code = -1;
    while (at + 5 <= written.size()) {
        const size_t end = at + 4 + size_t(written[at + 2] | written[at + 3] << 8);
        if (end > written.size())
            return -1;
        code = written[at + 4];
        at = end;
    }
    return at == written.size() ? code : -1;
}

// A second click on "Read ALL Data" (a double click) is handled while the first Read-ALL waits. The
// write named here brings it: it is queued when that write is made, so it arrives in the wait
// that follows. It must do nothing, and a Read-ALL after the first has ended must run again.
struct SecondClickCase {
    const char* name;
    MeterModel model;
    uint8_t after; // the command code of the write the click follows
};

class SecondReadAllClick : public ::testing::TestWithParam<SecondClickCase> {};

TEST_P(SecondReadAllClick, DoesNothingWhileTheFirstRuns) {
    const SecondClickCase c = GetParam();
    MemoryCore m(c.model);
    StoredRecordCommands& cmd = m.core.StoredRecords();
    m.SetCount(2);
    bool queued = false;
    const auto record = m.core.LinkTransmit;
    m.core.LinkTransmit = [&](const uint8_t* data, uint32_t count, uint32_t* written) {
        const bool result = record(data, count, written);
        if (!queued && CodeOfFrameJustEnded(m.Written()) == c.after) {
            queued = true;
            QTimer::singleShot(0, &cmd, [&cmd] { cmd.btnReadAllDataClick(); });
        }
        return result;
    };
    int shows = 0;
    cmd.Seams.ShowProgress = [&](ReadAllProgress&) {
        ++shows;
        QCoreApplication::processEvents(); // the modal dialog's loop
        return true;
    };
    cmd.btnReadAllDataClick();
    EXPECT_TRUE(queued);
    EXPECT_EQ(shows, 1);
    const Bytes written = m.Written();
    const Bytes expected = c.model == MeterModel::C ? Concat<uint8_t>({kStreamOff, kQueryCount, kRead1})
                                                    : Concat<uint8_t>({kStreamOff, kRead1});
    EXPECT_EQ(written, expected) << "one pause, one count query (QV560C), one request of record 1";
    EXPECT_FALSE(cmd.ReadAllRunning());

    m.writes.clear();
    cmd.btnReadAllDataClick();
    EXPECT_EQ(shows, 2) << "the next Read-ALL runs";
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondReadAllClick,
                         ::testing::Values(SecondClickCase{"A_afterThePause", MeterModel::A, 0x0A},
                                           SecondClickCase{"A_afterTheFirstRequest", MeterModel::A, 0x0E},
                                           SecondClickCase{"B_afterThePause", MeterModel::B, 0x0A},
                                           SecondClickCase{"C_inTheFirstWait", MeterModel::C, 0x0A},
                                           SecondClickCase{"C_inTheSecondWait", MeterModel::C, 0x11},
                                           SecondClickCase{"C_afterTheFirstRequest", MeterModel::C, 0x0E}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Models, StoredRecordsEveryModel, ::testing::ValuesIn(kModels), ModelParamName);

TEST(StoredRecordKeys, OnlyBackspaceEscapeAndDigitsPass) {
    const struct {
        char16_t key;
        bool passes;
    } cases[] = {{8, true},     {27, true},    {u'0', true},  {u'9', true}, {13, false},  {u'-', false},
                 {u'.', false}, {u'a', false}, {u' ', false}, {22, false},  {u'٣', false}};
    for (const auto& c : cases) {
        QChar key(c.key);
        StoredRecordCommands::IndexKeyPress(key);
        EXPECT_EQ(!key.isNull(), c.passes) << int(c.key);
        if (c.passes) {
            EXPECT_EQ(key, QChar(c.key));
        }
    }
}

TEST(DelayMsTest, WaitsTheWholeTimeProcessingEventsWithoutSpinning) {
    int fired = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++fired; });
    tick.start(10);
    QTimer::singleShot(0, [] { QCoreApplication::processEvents(); }); // a nested loop inside the wait
    QElapsedTimer wall;
    wall.start();
    const std::clock_t cpu = std::clock();
    DelayMs(300);
    const double cpuMs = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
    EXPECT_GE(wall.elapsed(), 300);
    EXPECT_GT(fired, 0) << "timers ran during the wait";
    EXPECT_LT(cpuMs, 150.0) << "the wait idles between events";
}

} // namespace
