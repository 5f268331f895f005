/*
 * Pins the byte layout of the messages and shows that decoding undoes encoding. ExpectBytes
 * compares listed bytes at their offsets and requires the rest to be zero, so a misplaced field
 * fails both as missing and as unclaimed. Pinned cases supply the payload bytes per type and
 * HeaderBytes adds the header. Later tests cover what a round trip of sound values cannot show:
 * overlong texts, false length bytes and a byte that is written but not read.
 */
#include "protocol/messages.h"

#include "core/protocol/message_cases.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo {
namespace {

using test::PinnedCases;
using test::Str;
using test::TBytes;
using test::TPinnedCase;

// The header every sample carries: length, sender address, kind, reserved zeros, type.
std::vector<std::pair<std::size_t, TBytes>> HeaderBytes(const TPinnedCase& c) {
    // Both numbers are stored low byte first: type 750 is 0x02EE and becomes EE, 02.
    return {{0, {static_cast<std::uint8_t>(c.Length), static_cast<std::uint8_t>(c.Length >> 8)}},
            {2, Str(test::SampleAddress)},
            {18, {c.Message.Kind}},
            {27, {static_cast<std::uint8_t>(c.Type), static_cast<std::uint8_t>(c.Type >> 8)}}};
}

// Checks the listed bytes and that every other byte of the frame is zero.
void ExpectBytes(const TBytes& frame, const std::vector<std::pair<std::size_t, TBytes>>& expected) {
    std::vector<bool> claimed(frame.size());
    for (const auto& [offset, bytes] : expected) {
        // Checked before the iterators are formed, since they would run past the end. A failed
        // ASSERT leaves just this helper; the calling test goes on.
        ASSERT_LE(offset + bytes.size(), frame.size()) << "at offset " << offset;
        EXPECT_EQ(TBytes(frame.begin() + static_cast<std::ptrdiff_t>(offset),
                         frame.begin() + static_cast<std::ptrdiff_t>(offset + bytes.size())),
                  bytes)
            << "at offset " << offset;
        std::fill_n(claimed.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), true);
    }
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (!claimed[i]) {
            EXPECT_EQ(frame[i], 0) << "unclaimed byte " << i;
        }
    }
}

TEST(MessageLayout, EveryFieldOfEveryTypeSitsAtItsOffset) {
    const std::vector<TPinnedCase> cases = PinnedCases();
    // A type added without a pinned sample fails here, so the layout table cannot fall behind
    // unnoticed.
    ASSERT_EQ(cases.size(), MessageTypeCount);
    for (const TPinnedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(static_cast<int>(c.Message.MsgType()), c.Type);
        const TBytes frame = EncodeMessage(c.Message);
        ASSERT_EQ(frame.size(), c.Length);
        auto expected = HeaderBytes(c);
        expected.insert(expected.end(), c.Bytes.begin(), c.Bytes.end());
        ExpectBytes(frame, expected);
    }
}

TEST(MessageLayout, EveryTypeSurvivesARoundTrip) {
    for (const TPinnedCase& c : PinnedCases()) {
        SCOPED_TRACE(c.Name);
        const TDecodeResult decoded = DecodeMessage(EncodeMessage(c.Message));
        ASSERT_TRUE(decoded.Message) << decoded.Refusal.Message;
        EXPECT_EQ(*decoded.Message, c.Message);
    }
}

TEST(MessageLayout, HeaderFieldsSitAtTheirOffsetsAndReservedBytesAreCleared) {
    // 366 is 0x016E, hence the expected bytes 6E, 01.
    const TMessageHeader header{366, "10.1.2.3", 1, 120};
    const std::array<std::uint8_t, MessageHeaderSize> bytes = EncodeRecord(header);
    ExpectBytes(TBytes(bytes.begin(), bytes.end()),
                {{0, {0x6E, 0x01}}, {2, Str("10.1.2.3")}, {18, {1}}, {27, {120, 0}}});
    EXPECT_EQ(DecodeRecord<TMessageHeader>(bytes), header);
}

TEST(MessageLayout, SeatFieldsSitAtTheirOffsetsAndUnusedCharactersAreCleared) {
    const TSeat seat{5, "Cecilia", "192.168.0.100"};
    std::array<std::uint8_t, SeatRecordSize> bytes;
    bytes.fill(0xAA); // a seat written over an older one leaves none of it behind
    WriteFields(seat, bytes);
    // The name has its length byte at 1 and the address at 26, so the bytes between "Cecilia" and
    // offset 26 must be zero and no longer 0xAA.
    ExpectBytes(TBytes(bytes.begin(), bytes.end()),
                {{0, {5}}, {1, Str("Cecilia")}, {26, Str("192.168.0.100")}});
    EXPECT_EQ(DecodeRecord<TSeat>(bytes), seat);
}

// Long texts are cut, not refused. The name's length byte is at 30 with 40 characters from 31, the
// receiver at 71, and the text's length byte at 72 with 120 characters from 73, which ends the
// frame at 193.
TEST(MessageLayout, TextsLongerThanTheirFieldAreCut) {
    const std::string name(50, 'n');
    const std::string text(130, 't');
    const TGameMessage chat{std::string(20, '9'), 0, TChatMessage{2, name, Nobody, text}};
    const TBytes frame = EncodeMessage(chat);
    EXPECT_EQ(frame[2], 15);
    EXPECT_EQ(frame[30], 40);
    EXPECT_EQ(frame[72], 120);
    const TDecodeResult decoded = DecodeMessage(frame);
    ASSERT_TRUE(decoded.Message) << decoded.Refusal.Message;
    EXPECT_EQ(decoded.Message->SenderAddress, std::string(15, '9'));
    const auto& payload = std::get<TChatMessage>(decoded.Message->Payload);
    EXPECT_EQ(payload.SenderName, name.substr(0, 40));
    EXPECT_EQ(payload.Text, text.substr(0, 120));
}

TEST(MessageLayout, ALengthByteBeyondItsFieldReadsOnlyTheField) {
    TBytes frame = EncodeMessage({"", 0, TChatMessage{0, "Di", Nobody, "x"}});
    // 200 characters from offset 31 would run past the 193-byte frame. Reading stops at 40, which
    // takes in "Di" and the 38 cleared bytes behind it.
    frame[30] = 200; // sender name, capacity 40
    const TDecodeResult decoded = DecodeMessage(frame);
    ASSERT_TRUE(decoded.Message) << decoded.Refusal.Message;
    const std::string name = std::get<TChatMessage>(decoded.Message->Payload).SenderName;
    EXPECT_EQ(name.size(), 40u);
    EXPECT_EQ(name.substr(0, 2), "Di");
}

TEST(MessageLayout, TheImprovementStepByteIsWrittenButNotRead) {
    TBytes frame = EncodeMessage({"", 0, TCityImprovementMessage{1, rkCoins}});
    EXPECT_EQ(frame[31], 1);
    // The changed byte is neither refused nor carried: the message equals the one encoded with
    // step 1.
    frame[31] = 9;
    const TDecodeResult decoded = DecodeMessage(frame);
    ASSERT_TRUE(decoded.Message) << decoded.Refusal.Message;
    EXPECT_EQ(std::get<TCityImprovementMessage>(decoded.Message->Payload),
              (TCityImprovementMessage{1, rkCoins}));
}

// The sub-action sits in a differently named member per type. Dice and transfers give nullopt; a
// transfer's variants are told apart by the header kind instead.
TEST(MessageLayout, SubActionIsReadFromTheTypesSubActionField) {
    TKnightMessage knight;
    knight.SubAction = ksIntrigue;
    TLobbyMessage lobby;
    lobby.Action = laNameTaken;
    TTurnMessage turn;
    turn.SubAction = tsGameOver;
    EXPECT_EQ(SubAction({"", 0, knight}), ksIntrigue);
    EXPECT_EQ(SubAction({"", 0, lobby}), laNameTaken);
    EXPECT_EQ(SubAction({"", 0, turn}), tsGameOver);
    EXPECT_EQ(SubAction({"", 0, TDiceMessage{}}), std::nullopt);
    EXPECT_EQ(SubAction({"", 0, TTransferMessage{}}), std::nullopt);
}

} // namespace
} // namespace kelvo
