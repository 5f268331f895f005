/*
 * Checks that a running game can be written to bytes and read back, and that bad bytes are turned
 * away. The fixture builds one late game full of unusual values; EncodeSnapshot turns it into
 * bytes, and LoadSnapshot puts them into a second game with its own generator and interface.
 * Equality is judged by GameDigest, by the decks and by encoding again. One test pins the start
 * and length of the layout, so a changed format cannot pass unnoticed.
 */
#include "model/snapshot.h"

#include "engine/digest.h"
#include "support/late_game.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

// A Veldrane game of eight late in play, with a driven knight waiting, a Merchant fleet and an open
// trade, on a generator that has already drawn.
class SnapshotTest : public testing::Test {
protected:
    // The values set here are told apart easily and several return in KeepsItsBytes, such as turn
    // 23, active player 5, one relocation and one ship built; change them in both places.
    SnapshotTest() {
        test::BuildLateGame(Game, true);
        Game.TurnNumber = 23;
        Game.ActivePlayer = 5;
        Game.LastDice = {5, 3, 4, 2};
        Game.LastDiceSum = 7;
        Game.TradeInitiator = 5;
        Game.MerchantFleetTurn = {22, 4};
        Game.PendingRelocations = {{2, 9, {6, 3}}};
        Game.DiceChosen = true;
        Game.Player(3).Cards[0] = {3, 7, 1, 0};
        Game.Player(3).CardCount = 1;
        Game.Player(6).CleanupPending = true;
        Game.Player(5).ShipsBuiltThisTurn = {{{2, 3}, {3, 3}}};
        Game.Decks[dkScience].Count = 2;
        Game.Decks[dkScience].Cards[0] = 11;
        Game.Decks[dkScience].Cards[1] = 4;
        Random.Uniform(1000);
    }

    // Random and Ui must come before Game, whose initialiser takes them; this order also destroys
    // Game first.
    TRandom Random{99};
    test::TRecordingUi Ui;
    TGame Game{Random, Ui};
};

// The second generator starts from another seed, so it can only agree with the first if loading
// moves it to the saved position.
TEST_F(SnapshotTest, LoadsIntoAnotherProgramAsTheSameGameWithItsPilesAndGenerator) {
    const std::vector<std::uint8_t> bytes = EncodeSnapshot(Game);
    TRandom otherRandom{1};
    test::TRecordingUi otherUi;
    TGame other(otherRandom, otherUi);
    other.LocalPlayer = 2;

    ASSERT_TRUE(LoadSnapshot(bytes, other).Accepted());
    EXPECT_EQ(GameDigest(other), GameDigest(Game));
    EXPECT_EQ(other.Decks, Game.Decks);
    EXPECT_EQ(other.Player(3).Cards[0], Game.Player(3).Cards[0]);
    EXPECT_EQ(otherRandom.Uniform(1 << 30), Random.Uniform(1 << 30))
        << "the generator goes on where it stood";
    EXPECT_EQ(other.LocalPlayer, 2) << "this program's own table is its own";
    // Both generators have just drawn once, so the positions written into the two encodings still
    // agree.
    EXPECT_EQ(EncodeSnapshot(other), EncodeSnapshot(Game));
}

// The layout is the file's: its head, the shared game's values after it and its length are pinned.
TEST_F(SnapshotTest, KeepsItsBytes) {
    const std::vector<std::uint8_t> bytes = EncodeSnapshot(Game);
    std::vector<std::uint8_t> expected{'T', 'V', 'S', 'N', 'A', 'P'};
    // Writes the low byte first: the turn number 23 in four bytes becomes 23, 0, 0, 0.
    const auto add = [&](std::uint64_t value, int size) { // little-endian
        for (int i = 0; i < size; ++i)
            expected.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    add(SnapshotVersion, 1);
    add(8, 1);                  // players
    add(Game.Routes.size(), 2); // routes
    add(1, 1);                  // driven knights
    add(Random.Position(), 8);  // where the generator stands
    add(1, 2);                  // ships built this turn
    add(5, 4);                  // active player
    add(23, 4);                 // turn
    for (int track = FirstCommodity; track <= LastCommodity; ++track)
        add(static_cast<std::uint8_t>(Game.MetropolisOwner[track]), 1);
    add(static_cast<std::uint64_t>(Game.HandLimitBase), 4);
    add(7, 4); // barbarian distance
    const std::vector<std::uint8_t> head(bytes.begin(),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(head, expected);
    // The first 21 is the opening part: 6 letters, version 1, players 1, routes 2, driven knights
    // 1, generator position 8 and ships 2. Beyond the compared head only the length is pinned, and
    // it grows by 21 for each route.
    EXPECT_EQ(bytes.size(),
              21 + 78 + 70 + 11 * 11 * 7 + 22 * 12 * 14 + 7 * 96 + 8 * 745 + Game.Routes.size() * 21 + 16 + 17 + 8);
}

// The reason given depends on the order of the checks: beginning, version and length must be
// judged before the checksum, or an altered head would be reported as damage. The version row
// works only while SnapshotVersion is not 1.
TEST_F(SnapshotTest, RefusesWhatIsNotASavedGameAndChangesNothing) {
    const std::vector<std::uint8_t> good = EncodeSnapshot(Game);
    // Changes a copy, so every row starts from the same good bytes.
    const auto with = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        std::string Why;
    } cases[] = {
        {"empty", {}, "it is too short"},
        {"a map file", with([](auto& b) { b[0] = 'K'; }), "it does not begin as a saved game"},
        {"another version", with([](auto& b) { b[6] = 1; }), "it is of version 1"},
        {"cut short", with([](auto& b) { b.pop_back(); }), "it is cut short"},
        {"longer", with([](auto& b) { b.push_back(0); }), "it has bytes beyond its end"},
        {"a flipped byte", with([](auto& b) { b[b.size() / 2] ^= 0x10; }), "it is damaged"},
        {"a flipped checksum", with([](auto& b) { b.back() ^= 1; }), "it is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRandom otherRandom{5};
        test::TRecordingUi otherUi;
        TGame other(otherRandom, otherUi);
        // The target already holds a game, so an equal digest afterwards shows that LoadSnapshot
        // refused before writing into it.
        test::BuildLateGame(other, false);
        const std::uint64_t before = GameDigest(other);
        const TVerdict verdict = LoadSnapshot(c.Bytes, other);
        EXPECT_EQ(verdict.Kind, TRefusal::File);
        EXPECT_EQ(verdict.Message, "This is not a saved game of this version: " + c.Why + ".");
        EXPECT_EQ(GameDigest(other), before);
    }
}

} // namespace
} // namespace kelvo
