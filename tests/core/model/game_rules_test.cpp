/*
 * Pins the seventy-byte record of TGameRules byte by byte, then checks what Reset and HasSignature
 * do. The tables Options and CountFields pair a record offset with a pointer to member, so most
 * tests loop over fields instead of naming them. Distinct supplies a record whose fields can be
 * told apart, and a test changes one part of it and looks at the bytes or the decoded fields.
 * Expected bytes come from literals or RulesBytes, which keeps an error shared by EncodeRecord and
 * DecodeRecord from cancelling out.
 */
#include "model/game_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace kelvo {
namespace {

using TRulesBytes = std::array<std::uint8_t, 70>;

// The return type pins the size as well: a std::array of another length does not convert to
// TRulesBytes.
TRulesBytes Encoded(const TGameRules& rules) {
    return EncodeRecord(rules);
}

// Every one-byte option with its offset in the record.
struct TOption {
    int Offset;
    bool TGameRules::*Field;
};
// The offsets run from 39 to 56 without a gap, and the loops over these bytes in the tests rely on
// that range.
const TOption Options[] = {
    {39, &TGameRules::ShipsAllowed},
    {40, &TGameRules::IncreasingIslandBonus},
    {41, &TGameRules::OnlyFirstGetsIslandBonus},
    {42, &TGameRules::VeldraneRules},
    {43, &TGameRules::TradeAfterBuild},
    {44, &TGameRules::BonusCardsImmediately},
    {45, &TGameRules::PlayMoreCards},
    {46, &TGameRules::EnemyBreaksRoute},
    {47, &TGameRules::PlayCardsImmediately},
    {48, &TGameRules::AllowBridges},
    {49, &TGameRules::MustMoveRobber},
    {50, &TGameRules::ResourcesVisible},
    {51, &TGameRules::FirstTwoOnSameIsland},
    {52, &TGameRules::NewIslandBonus},
    {53, &TGameRules::ResourcesOnDiscover},
    {54, &TGameRules::NoAdjacentSixEight},
    {55, &TGameRules::NoRobberTurn3},
    {56, &TGameRules::HideTradings},
};

struct TCount {
    int Offset;
    std::uint8_t TGameRules::*Field;
    // Value the field must have after Reset.
    std::uint8_t Default;
};
// Starts at 59 because 57 and 58 are reserved bytes. The order matters: Distinct hands out its
// values in this order and the layout test counts along with it.
const TCount CountFields[] = {
    {59, &TGameRules::MaxCardsInHand, 16}, {60, &TGameRules::Settlements, 5}, {61, &TGameRules::Cities, 4},
    {62, &TGameRules::Roads, 15},          {63, &TGameRules::Ships, 15},      {64, &TGameRules::MaxScore, 12},
    {65, &TGameRules::MinPlayers, 2},      {66, &TGameRules::MaxPlayers, 4},
};

// A record in which every byte that can differ does.
TGameRules Distinct() {
    TGameRules rules;
    rules.Magic = {'K', 'e', 'l', 'v', 'o', '3'};
    rules.Description = "Isles of Arvel";
    // With all options off, a test can switch one on and expect exactly one byte to change.
    for (const auto& option : Options)
        rules.*option.Field = false;
    // Counts get 101 to 108 in table order, so MaxCardsInHand is 101 and MaxPlayers 108. Two
    // swapped offsets would show as two wrong numbers.
    std::uint8_t value = 101;
    for (const auto& count : CountFields)
        rules.*count.Field = value++;
    rules.Reserved57 = {0xA1, 0xA2};
    rules.Reserved67 = {0xB1, 0xB2, 0xB3};
    return rules;
}

TEST(GameRulesRecord, IsSeventyBytesWithEveryFieldAtItsOffset) {
    const TRulesBytes bytes = Encoded(Distinct());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "Kelvo3");
    // The length byte counts the 14 characters of the text, which then fill bytes 7 to 20.
    EXPECT_EQ(bytes[6], 14);
    EXPECT_EQ(std::string(bytes.begin() + 7, bytes.begin() + 21), "Isles of Arvel");
    for (int i = 39; i <= 56; ++i)
        EXPECT_EQ(bytes[static_cast<std::size_t>(i)], 0) << "offset " << i;
    EXPECT_EQ(bytes[57], 0xA1);
    EXPECT_EQ(bytes[58], 0xA2);
    std::uint8_t value = 101;
    for (const auto& count : CountFields)
        EXPECT_EQ(bytes[static_cast<std::size_t>(count.Offset)], value++) << "offset " << count.Offset;
    EXPECT_EQ(bytes[67], 0xB1);
    EXPECT_EQ(bytes[68], 0xB2);
    EXPECT_EQ(bytes[69], 0xB3);
}

// Whole records and their seventy bytes, written out from the layout: magic, description (length
// byte and 32 characters), 18 options, 2 reserved bytes, 8 counts, 3 reserved bytes.
TRulesBytes RulesBytes(const std::string& magic, const std::string& description,
                       const std::array<std::uint8_t, 18>& options, std::array<std::uint8_t, 2> reserved57,
                       const std::array<std::uint8_t, 8>& counts, std::array<std::uint8_t, 3> reserved67) {
    // Starts from zeros, so the unused tail of a description is expected to be zero: "new map"
    // fills bytes 7 to 13 and leaves 14 to 38 at zero.
    TRulesBytes bytes{};
    std::copy(magic.begin(), magic.end(), bytes.begin());
    // There is no clipping here. The caller must keep the description within 32 characters, or the
    // copy runs into the options at 39.
    bytes[6] = static_cast<std::uint8_t>(description.size());
    std::copy(description.begin(), description.end(), bytes.begin() + 7);
    std::copy(options.begin(), options.end(), bytes.begin() + 39);
    std::copy(reserved57.begin(), reserved57.end(), bytes.begin() + 57);
    std::copy(counts.begin(), counts.end(), bytes.begin() + 59);
    std::copy(reserved67.begin(), reserved67.end(), bytes.begin() + 67);
    return bytes;
}

TEST(GameRulesRecord, PinnedRecordsEncodeToTheirBytesAndBack) {
    TGameRules defaults;
    defaults.Reset();
    // Reset does not touch Magic, so the signature is set by hand to match the expected bytes.
    defaults.Magic = {'K', 'e', 'l', 'v', 'o', '3'};

    TGameRules allOn = Distinct();
    for (const auto& option : Options)
        allOn.*option.Field = true;

    TGameRules unstamped = Distinct();
    // Six zero bytes. DecodeRecord must give this record back too, since the signature is judged
    // separately by HasSignature.
    unstamped.Magic = {};
    // Exactly the capacity: bytes 7 to 38 are all text, with no padding before the first option.
    unstamped.Description = std::string(32, 'z');
    unstamped.VeldraneRules = true;
    unstamped.HideTradings = true;

    struct TCase {
        const char* Name;
        TGameRules Rules;
        TRulesBytes Bytes;
    };
    const TCase cases[] = {
        {"the defaults of a new map", defaults,
         RulesBytes("Kelvo3", "new map", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, {0, 0},
                    {16, 5, 4, 15, 15, 12, 2, 4}, {0, 0, 0})},
        {"every option on", allOn,
         RulesBytes("Kelvo3", "Isles of Arvel", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                    {0xA1, 0xA2}, {101, 102, 103, 104, 105, 106, 107, 108}, {0xB1, 0xB2, 0xB3})},
        {"no magic and a full description", unstamped,
         RulesBytes(std::string(6, '\0'), std::string(32, 'z'),
                    {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0xA1, 0xA2},
                    {101, 102, 103, 104, 105, 106, 107, 108}, {0xB1, 0xB2, 0xB3})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both directions are compared with the written-out bytes. A round trip alone would pass
        // if encoder and decoder made the same mistake.
        EXPECT_EQ(Encoded(c.Rules), c.Bytes);
        EXPECT_EQ(DecodeRecord<TGameRules>(c.Bytes), c.Rules);
    }
}

TEST(GameRulesRecord, EachOptionOwnsOneByte) {
    for (const auto& option : Options) {
        TGameRules rules = Distinct();
        rules.*option.Field = true;
        const TRulesBytes bytes = Encoded(rules);
        // For AllowBridges, byte 48 must be 1 and the other seventeen option bytes 0.
        for (int i = 39; i <= 56; ++i)
            EXPECT_EQ(bytes[static_cast<std::size_t>(i)], i == option.Offset ? 1 : 0)
                << "option at " << option.Offset << ", byte " << i;
        EXPECT_EQ(DecodeRecord<TGameRules>(bytes), rules) << "option at " << option.Offset;
    }
}

TEST(GameRulesRecord, DecodingReadsEachCountFromItsOffset) {
    TRulesBytes bytes = Encoded(Distinct());
    for (const auto& count : CountFields) {
        // 0xEE lies outside the values 101 to 108 of Distinct, so it cannot come from a
        // neighbouring count.
        bytes[static_cast<std::size_t>(count.Offset)] = 0xEE;
        EXPECT_EQ(DecodeRecord<TGameRules>(bytes).*count.Field, 0xEE) << "offset " << count.Offset;
        // Cleared before the next turn, so that a field reading the previous offset does not find
        // 0xEE there.
        bytes[static_cast<std::size_t>(count.Offset)] = 0;
    }
}

TEST(GameRulesRecord, SurvivesARoundTripIncludingReservedBytes) {
    const TGameRules rules = Distinct();
    EXPECT_EQ(DecodeRecord<TGameRules>(Encoded(rules)), rules);

    // Here Magic keeps the value a new TGameRules has, as Reset does not set it.
    TGameRules defaults;
    defaults.Reset();
    EXPECT_EQ(DecodeRecord<TGameRules>(Encoded(defaults)), defaults);
}

TEST(GameRulesRecord, CountsOutsideTheDialogBoundsPassUnchanged) {
    TRulesBytes bytes = Encoded(Distinct());
    bytes[62] = 0;   // no roads
    bytes[64] = 255; // unreachable score
    bytes[65] = 8;   // more players at least than at most
    bytes[66] = 1;
    const TGameRules rules = DecodeRecord<TGameRules>(bytes);
    EXPECT_EQ(rules.Roads, 0);
    EXPECT_EQ(rules.MaxScore, 255);
    EXPECT_EQ(rules.MinPlayers, 8);
    EXPECT_EQ(rules.MaxPlayers, 1);
    // Encoding must not clamp the values either, so the edited bytes come back unchanged.
    EXPECT_EQ(Encoded(rules), bytes);
}

TEST(GameRulesRecord, DescriptionIsALengthPrefixedStringOf32) {
    TGameRules rules = Distinct();
    // 44 characters, 12 more than fit. Written in full they would cover bytes 39 to 50.
    rules.Description = std::string(40, 'x') + "tail";
    const TRulesBytes bytes = Encoded(rules);
    EXPECT_EQ(bytes[6], 32);
    EXPECT_EQ(std::string(bytes.begin() + 7, bytes.begin() + 39), std::string(32, 'x'));
    EXPECT_EQ(bytes[39], 0); // the next field is untouched by the long text
    EXPECT_EQ(DecodeRecord<TGameRules>(bytes).Description, std::string(32, 'x'));
}

TEST(GameRulesRecord, BytesBehindTheDescriptionLengthDoNotCount) {
    TRulesBytes bytes = Encoded(Distinct());
    // The rest of "Isles of Arvel" still stands in bytes 12 to 20, and the length alone must cut
    // it off.
    bytes[6] = 5;
    EXPECT_EQ(DecodeRecord<TGameRules>(bytes).Description, "Isles");
    bytes[6] = 200; // a length beyond the capacity reads the whole capacity
    // Only 14 of these characters are text and the rest are zero bytes, so decoding goes by the
    // length and does not stop at a zero.
    EXPECT_EQ(DecodeRecord<TGameRules>(bytes).Description.size(), 32u);
    bytes[6] = 0;
    EXPECT_EQ(DecodeRecord<TGameRules>(bytes).Description, "");
}

TEST(GameRulesDefaults, NewMapResetsEveryField) {
    TGameRules rules = Distinct();
    // Together with the counts from 101 on, this puts every option and count away from its
    // default, so a field that Reset forgets shows up.
    for (const auto& option : Options)
        rules.*option.Field = true;
    rules.Reset();

    EXPECT_EQ(rules.Description, "new map");
    for (const auto& option : Options) {
        // The same two options are 1 in the pinned defaults record, at positions 10 and 15 of its
        // option list (49 - 39 and 54 - 39).
        const bool expected =
            option.Offset == 49 || option.Offset == 54; // MustMoveRobber, NoAdjacentSixEight
        EXPECT_EQ(rules.*option.Field, expected) << "option at " << option.Offset;
    }
    for (const auto& count : CountFields)
        EXPECT_EQ(rules.*count.Field, count.Default) << "offset " << count.Offset;
    EXPECT_FALSE(rules.FirstTwoOnSameIsland);
    EXPECT_FALSE(rules.NewIslandBonus);
    EXPECT_FALSE(rules.ResourcesOnDiscover);
}

TEST(GameRulesDefaults, ResetLeavesMagicAndReservedBytes) {
    TGameRules rules = Distinct();
    // Neither the signature nor zeros, so the test notices if Reset stamps or clears Magic.
    rules.Magic = {'a', 'b', 'c', 'd', 'e', 'f'};
    rules.Reset();
    EXPECT_EQ(rules.Magic, (std::array<char, 6>{'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(rules.Reserved57, (std::array<std::uint8_t, 2>{0xA1, 0xA2}));
    EXPECT_EQ(rules.Reserved67, (std::array<std::uint8_t, 3>{0xB1, 0xB2, 0xB3}));
}

TEST(GameRulesDefaults, SignatureIsCaseSensitive) {
    struct TCase {
        std::array<char, 6> Magic;
        bool Valid;
    };
    // All six characters must match: a wrong case at the start, a wrong case further on, another
    // last digit and six zero bytes are each refused.
    const TCase cases[] = {
        {{'K', 'e', 'l', 'v', 'o', '3'}, true},
        {{'k', 'e', 'l', 'v', 'o', '3'}, false},
        {{'K', 'E', 'L', 'V', 'O', '3'}, false},
        {{'K', 'e', 'l', 'v', 'o', '2'}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        TGameRules rules;
        rules.Magic = c.Magic;
        EXPECT_EQ(rules.HasSignature(), c.Valid) << std::string(c.Magic.begin(), c.Magic.end());
    }
}

} // namespace
} // namespace kelvo
