// Replies to the count, memory-state and device-information queries decoded through a TMainCore:
// what the count edit and the state labels show, and replies that are short or answer another code.
#include "tests/meter/memory/MemoryCoreFixture.h"

#include "meter/memory/ReplyDecoder.h"

using namespace memory;

namespace {

// One reply and the texts it should leave; a null field means that text stays as the test set it
// before the reply.
struct ReplyCase {
    const char* name;
    Bytes payload;
    const char* count; // nullptr: the state as before the reply
    const char* state;
    const char* model;
    const char* id;
};

class ReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTest, ShowsTheAnswer) {
    const ReplyCase& c = GetParam();
    MemoryCore m(MeterModel::C);
    MemoryReplies& r = m.core.Replies();
    // Known texts before the reply, so a case that changes nothing can be told from one that sets
    // the same value.
    r.barEditDataCount = "12";
    r.dxlblState = "Format";
    int changes = 0;
    QObject::connect(&r, &MemoryReplies::Changed, [&] { ++changes; });
    m.FeedReply(c.payload);
    EXPECT_EQ(r.barEditDataCount, c.count ? c.count : "12");
    EXPECT_EQ(r.dxlblState, c.state ? c.state : "Format");
    EXPECT_EQ(r.lblModel, c.model ? c.model : "Model: ");
    EXPECT_EQ(r.lblID, c.id ? c.id : "ID: ");
    // Changed fires once for a reply that sets the count, the state or the model, and never for
    // state 5 or an unknown code.
    EXPECT_EQ(changes, c.count || c.state || c.model ? 1 : 0);
}

// The count is little-endian: 0x2C + 0x01 × 256 gives 300. A device reply has 11 text bytes cut at
// the first 0, then a four-byte little-endian signed ID right-aligned in four places: 7 gives "
// 7", FF FF FF FF gives "  -1", 40 E2 01 00 gives 123456 at full width.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(ReplyCase{"count300", {0x11, 0x2C, 0x01}, "300", nullptr, nullptr, nullptr},
                      ReplyCase{"count0", {0x11, 0x00, 0x00}, "0", nullptr, nullptr, nullptr},
                      ReplyCase{"count65535", {0x11, 0xFF, 0xFF}, "65535", nullptr, nullptr, nullptr},
                      ReplyCase{"stateFree", {0x12, 0}, nullptr, "Free", nullptr, nullptr},
                      ReplyCase{"stateAutoSave", {0x12, 1}, nullptr, "Auto Save", nullptr, nullptr},
                      ReplyCase{"stateLocalRead", {0x12, 2}, nullptr, "Local Read", nullptr, nullptr},
                      ReplyCase{"stateFormat", {0x12, 3}, nullptr, "Format", nullptr, nullptr},
                      ReplyCase{"stateFailure", {0x12, 4}, nullptr, "Memory Failure", nullptr, nullptr},
                      ReplyCase{"state5KeepsTheCaption", {0x12, 5}, nullptr, nullptr, nullptr, nullptr},
                      ReplyCase{"modelABC",
                                {0x16, 'A', 'B', 'C', 0, 'X', 'Y', 0, 0, 0, 0, 0, 0x07, 0, 0, 0},
                                nullptr,
                                nullptr,
                                "Model: ABC",
                                "ID:    7"},
                      ReplyCase{"model11Characters",
                                {0x16, 'Q', 'V', '5', '6', '0', 'C', '-', '2', '0', '2', '4', 0xFF, 0xFF,
                                 0xFF, 0xFF},
                                nullptr,
                                nullptr,
                                "Model: QV560C-2024",
                                "ID:   -1"},
                      ReplyCase{"idWiderThanFour",
                                {0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0xE2, 0x01, 0x00},
                                nullptr,
                                nullptr,
                                "Model: ",
                                "ID: 123456"},
                      ReplyCase{"unknownCode", {0x13, 0x05, 0x00}, nullptr, nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A live reading and a count of 3 first, so every short reply can be checked for leaving the row,
// the count and the buffer as they were.
TEST(ReplyBadInput, ShortRepliesFailQuietlyAndLoseNothing) {
    MemoryCore m(MeterModel::C);
    m.Feed(live::Reading().Value(1.5f));
    m.SetCount(3);
    // Only the model text can change here: a device reply whose text ends in a 0 keeps that text
    // even though its ID is missing.
    const struct {
        Bytes payload;
        const char* model;
    } cases[] = {{{0x11, 0x05}, "Model: "},                     // count without its high byte
                 {{0x11}, "Model: "},                           // count without any byte
                 {{0x12}, "Model: "},                           // state without its code
                 {{}, "Model: "},                               // not even the answered code
                 {{0x16, 'Q', 'V', 0}, "Model: QV"},            // model text, no ID: the text stands
                 {{0x16, 'A', 'B', 'C', 'D', 'E'}, "Model: "}}; // text running past the end
    for (const auto& c : cases) {
        // Reset on each pass, so one case's model text cannot leak into the next.
        m.core.Replies().lblModel = "Model: ";
        m.FeedReply(c.payload);
        EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
        EXPECT_EQ(m.core.Replies().barEditDataCount, "3");
        EXPECT_EQ(m.core.Replies().lblModel, c.model);
        EXPECT_EQ(m.core.Replies().lblID, "ID: ");
        EXPECT_EQ(m.Rows(), 1);
    }
    // A full count reply after the short ones shows the decoder was not left stuck.
    m.SetCount(4);
    EXPECT_EQ(m.core.Replies().barEditDataCount, "4") << "the next reply is decoded again";
}

TEST(ReplyCount, ATextThatIsNoNumberCountsAsZero) {
    MemoryReplies r;
    // Empty text, letters, an exponent and a value past the integer range all give 0, and only
    // plain digits are read.
    for (const char* text : {"", "abc", "1e3", "99999999999"}) {
        r.barEditDataCount = text;
        EXPECT_EQ(r.DataCount(), 0) << text;
    }
    r.barEditDataCount = "42";
    EXPECT_EQ(r.DataCount(), 42);
}

} // namespace
