/*
 * Pins the bytes of the two discovery records, a query and a game announcement, and checks that
 * damaged ones are turned away. PinnedAnswer writes an answer by hand and SampleGame holds the
 * same values as a struct, so encoding is compared with the first and decoding with the second; a
 * change to one needs the same change to the other. The damage tables start from a fresh
 * well-formed record for each entry and spoil it in one way.
 */
#include "protocol/discovery.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes Bytes(const TDiscoveryRecord& record) {
    return TBytes(record.begin(), record.end());
}

// The record written out by hand from its layout: every byte, zeros included.
TBytes PinnedAnswer() {
    TBytes bytes(DiscoveryRecordSize, 0);
    const std::string signature = "Tolvaren";
    std::copy(signature.begin(), signature.end(), bytes.begin());
    bytes[8] = 1;
    bytes[9] = 2;
    // Low byte first: 0x51C3 is the port that SampleGame holds.
    bytes[10] = 0xC3; // 20931
    bytes[11] = 0x51;
    // Writes a length byte at the offset and the characters after it; the rest of the field stays
    // zero. The neighbouring offsets give the room: 13 to 15 for the first text, 17 to 40 for the
    // second and 42 to 73 for the third, so 3, 24 and 32 characters.
    auto text = [&](std::size_t offset, const std::string& value) {
        bytes[offset] = static_cast<std::uint8_t>(value.size());
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
    };
    text(12, "3.4");
    text(16, "Anna");
    text(41, "Plain island");
    bytes[74] = 3;
    bytes[75] = 4;
    bytes[76] = 1;
    bytes[77] = 1;
    return bytes;
}

TGameAnnouncement SampleGame() {
    return {.GamePort = 20931,
            .ProtocolVersion = "3.4",
            .HostName = "Anna",
            .MapDescription = "Plain island",
            .SeatsTaken = 3,
            .Seats = 4,
            .RuleSet = TRuleSet::Veldrane,
            .Started = true};
}

TEST(DiscoveryRecords, TheQueryAndTheAnswerHaveTheirPinnedBytes) {
    TBytes query(DiscoveryRecordSize, 0);
    const std::string signature = "Tolvaren";
    std::copy(signature.begin(), signature.end(), query.begin());
    query[8] = 1;
    query[9] = 1;
    EXPECT_EQ(Bytes(EncodeDiscoveryQuery()), query);
    EXPECT_EQ(Bytes(EncodeGameAnnouncement(SampleGame())), PinnedAnswer());
}

TEST(DiscoveryRecords, WellFormedRecordsAreRecognised) {
    EXPECT_TRUE(IsDiscoveryQuery(Bytes(EncodeDiscoveryQuery())));
    EXPECT_EQ(DecodeGameAnnouncement(PinnedAnswer()), SampleGame());
    // Each is only what it is.
    EXPECT_FALSE(IsDiscoveryQuery(PinnedAnswer()));
    EXPECT_FALSE(DecodeGameAnnouncement(Bytes(EncodeDiscoveryQuery())));
}

TEST(DiscoveryRecords, TextsLongerThanTheirFieldsAreCut) {
    TGameAnnouncement game = SampleGame();
    // Encoding shortens over-long texts instead of failing, and the shortened record must still
    // decode.
    game.HostName = std::string(30, 'h');
    game.MapDescription = std::string(40, 'm');
    const auto decoded = DecodeGameAnnouncement(EncodeGameAnnouncement(game));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->HostName, std::string(24, 'h'));
    EXPECT_EQ(decoded->MapDescription, std::string(32, 'm'));
}

// Every kind of damage, applied to a well-formed answer and to a well-formed query.
struct TDamage {
    const char* Name;
    std::function<void(TBytes&)> Apply;
};

TEST(DiscoveryRecords, DamagedOrOversizedDatagramsAreRefused) {
    // The oversized entry keeps the well-formed record as its first bytes, so looking at those
    // alone would accept it; the length has to be checked too.
    const std::vector<TDamage> both = {
        {"empty", [](TBytes& b) { b.clear(); }},
        {"one byte short", [](TBytes& b) { b.pop_back(); }},
        {"one byte long", [](TBytes& b) { b.push_back(0); }},
        {"oversized", [](TBytes& b) { b.resize(65507, 0xFF); }},
        {"signature", [](TBytes& b) { b[0] = 't'; }},
        {"a later version", [](TBytes& b) { b[8] = 2; }},
        {"version zero", [](TBytes& b) { b[8] = 0; }},
        {"unknown kind", [](TBytes& b) { b[9] = 3; }},
    };
    // Offsets follow the answer's layout: 21 is the first byte after the four letters of the name,
    // and 42 is the first map character. A length of 4 at offset 12 is one more than that field
    // holds.
    const std::vector<TDamage> answerOnly = {
        {"port zero", [](TBytes& b) { b[10] = b[11] = 0; }},
        {"version text longer than its field", [](TBytes& b) { b[12] = 4; }},
        {"name length past its field", [](TBytes& b) { b[16] = 200; }},
        {"a character after the name", [](TBytes& b) { b[16 + 1 + 4] = 'x'; }},
        {"a control character in the map", [](TBytes& b) { b[42] = '\n'; }},
        {"more than eight seats taken", [](TBytes& b) { b[74] = 9; }},
        {"more than eight seats", [](TBytes& b) { b[75] = 9; }},
        {"unknown rule set", [](TBytes& b) { b[76] = 2; }},
        {"started neither 0 nor 1", [](TBytes& b) { b[77] = 2; }},
    };
    for (const TDamage& damage : both) {
        SCOPED_TRACE(damage.Name);
        TBytes answer = PinnedAnswer();
        damage.Apply(answer);
        EXPECT_FALSE(DecodeGameAnnouncement(answer));
        TBytes query = Bytes(EncodeDiscoveryQuery());
        damage.Apply(query);
        EXPECT_FALSE(IsDiscoveryQuery(query));
    }
    for (const TDamage& damage : answerOnly) {
        SCOPED_TRACE(damage.Name);
        TBytes answer = PinnedAnswer();
        damage.Apply(answer);
        EXPECT_FALSE(DecodeGameAnnouncement(answer));
    }
    TBytes query = Bytes(EncodeDiscoveryQuery());
    // In an answer this byte is the last one of the name field; in a query it has to stay zero.
    query[40] = 1;
    EXPECT_FALSE(IsDiscoveryQuery(query)) << "a query carries nothing after its kind";
}

} // namespace
} // namespace kelvo
