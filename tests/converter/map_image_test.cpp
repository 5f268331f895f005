/*
 * Checks the conversion of a 3.2.x map image byte by byte: each test converts a pattern-filled
 * image from MakeOldImage and compares ranges of the result through Slice. Offsets are mostly
 * written as plain numbers, so the expectations do not simply repeat the layout constants.
 * Together the tests cover the rules record, the tiles and corners, which move up by three bytes,
 * and the seven decks, which double in size.
 */
#include "converter/sample_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace tvconvert::testing {
namespace {

std::vector<std::uint8_t> Slice(std::span<const std::uint8_t> image, int offset, int size) {
    const auto from = image.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    return {from.begin(), from.end()};
}

TEST(ConvertMapImage, WritesEveryByteOfTheNewRulesRecord) {
    const TMapImage converted = ConvertMapImage(MakeOldImage());

    // Each byte not set below is expected to be zero: the ten characters of the description fill
    // 7..16, so 17..38 must be cleared of the old pattern.
    std::vector<std::uint8_t> expected(L::RulesSize, 0);
    std::copy_n("Kelvo3", 6, expected.begin());
    expected[6] = static_cast<std::uint8_t>(SampleDescription.size());
    std::copy(SampleDescription.begin(), SampleDescription.end(), expected.begin() + 7);
    // Neighbouring options differ, 39 holding 1 and 40 holding 0, so a copy shifted by one byte
    // fails.
    for (int offset = 39; offset <= 56; ++offset) {
        expected[offset] = static_cast<std::uint8_t>(offset % 2);
    }
    // Offsets 57, 58 and 67..69 stay zero although the old image has pattern bytes there.
    expected[59] = SampleMaxCardsInHand;
    expected[60] = SampleSettlements;
    expected[61] = 4;  // Cities
    expected[62] = 15; // Roads
    expected[63] = 15; // Ships
    expected[64] = SampleMaxScore;
    expected[65] = SampleMinPlayers;
    expected[66] = SampleMaxPlayers;

    EXPECT_EQ(Slice(converted, 0, L::RulesSize), expected);
}

TEST(ConvertMapImage, CopiesTilesAndCornersAsRead) {
    const TOldMapImage old = MakeOldImage();
    const TMapImage converted = ConvertMapImage(old);

    EXPECT_EQ(Slice(converted, 70, 847), Slice(old, 67, 847));
    EXPECT_EQ(Slice(converted, 917, 3696), Slice(old, 914, 3696));
}

TEST(ConvertMapImage, PutsEachOldDeckInFrontOfItsNewDeckAndZerosTheRest) {
    const TOldMapImage old = MakeOldImage();
    const TMapImage converted = ConvertMapImage(old);

    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k + 1);
        // For k = 1 the new deck starts at 4709 and the old one at 4658.
        const int deck = 4613 + k * 96;
        EXPECT_EQ(Slice(converted, deck, 48), Slice(old, 4610 + k * 48, 48));
        EXPECT_EQ(Slice(converted, deck + 48, 48), std::vector<std::uint8_t>(48, 0));
    }
    // The full old deck keeps all of its 47 cards.
    EXPECT_EQ(converted[4613], 47);
    EXPECT_EQ(converted[4613 + 47], old[4610 + 47]);
}

TEST(ConvertMapImage, ClampsTheDescriptionAndZerosWhatLiesBehindIt) {
    struct TCase {
        int OldLength;
        int NewLength;
    };
    for (const TCase c : {TCase{0, 0}, TCase{5, 5}, TCase{32, 32}, TCase{33, 32}, TCase{255, 32}}) {
        SCOPED_TRACE(c.OldLength);
        TOldMapImage old = MakeOldImage();
        old[6] = static_cast<std::uint8_t>(c.OldLength);
        const TMapImage converted = ConvertMapImage(old);

        EXPECT_EQ(converted[6], c.NewLength);
        EXPECT_EQ(Slice(converted, 7, c.NewLength), Slice(old, 7, c.NewLength));
        // With length 5 the text ends at 11, so the 27 bytes 12..38 must be zero.
        EXPECT_EQ(Slice(converted, 7 + c.NewLength, 32 - c.NewLength),
                  std::vector<std::uint8_t>(static_cast<std::size_t>(32 - c.NewLength), 0));
        // The first option lies right behind the text field and holds 1, so clearing one byte too
        // many shows here.
        EXPECT_EQ(converted[39], old[39]);
    }
}

} // namespace
} // namespace tvconvert::testing
