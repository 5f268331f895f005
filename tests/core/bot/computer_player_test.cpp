// Computer players: whole games at one table on each shipped map, played only through the board
// commands with every copy equal after each command, and the answers a computer gives to the
// game's questions.

#include "computer_table.h"

#include "bot/board_sense.h"
#include "rules/resource_requests.h"
#include "support/hover.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo::test {
namespace {

struct TTableCase {
    const char* Map;
    int Players;
    // The score the table is played to; the winner must reach at least this.
    int MaxScore;
    // Every seat but the first makes random legal moves.
    bool RandomMovers = false;
};

class ComputerTableTest : public testing::TestWithParam<TTableCase> {};

TEST_P(ComputerTableTest, ComputersPlayToTheWinnerWithEveryCopyEqual) {
    const TTableCase& c = GetParam();
    TComputerTable table(c.Map, c.Players, c.MaxScore);
    for (int k = 1; c.RandomMovers && k < c.Players; ++k)
        table.MoveAtRandom(k);
    // Number of the command after which the copies first differed, or 0 while they agree. The
    // callback returns false at the first difference, which stops the play there, so the number
    // names the command to look into.
    int unequalAfter = 0;
    const int commands = table.Play(5000, [&, count = 0]() mutable {
        ++count;
        unequalAfter = table.CopiesEqual() ? 0 : count;
        return unequalAfter == 0;
    });
    // Comes before the check for a finished game, because a play broken off by unequal copies
    // would otherwise be reported as stuck.
    ASSERT_EQ(unequalAfter, 0) << "copies differ after command " << unequalAfter;
    const TGame& game = table[0].Game;
    ASSERT_TRUE(table.Over()) << "stuck after " << commands << " commands at \""
                              << table[game.ActivePlayer].Game.Mode << "\" in turn " << game.TurnNumber;
    EXPECT_EQ(std::ranges::count_if(game.Players, [](const TPlayer& p) { return p.IsWinner; }), 1);
    const auto winner = std::ranges::find_if(game.Players, [](const TPlayer& p) { return p.IsWinner; });
    // The last gain may overshoot: a player at 9 who wins two points at once ends a game to 10
    // with 11.
    EXPECT_GE(winner->Score, c.MaxScore);
}

INSTANTIATE_TEST_SUITE_P(Maps, ComputerTableTest,
                         testing::Values(TTableCase{"plain.map", 4, 10}, TTableCase{"isles.map", 4, 10},
                                         TTableCase{"veldrane.map", 3, 8},
                                         TTableCase{"plain.map", 4, 10, true},
                                         TTableCase{"veldrane.map", 4, 10, true}),
                         [](const testing::TestParamInfo<TTableCase>& info) {
                             // Test names may not contain a dot, so "plain.map" becomes "plain".
                             // The suffix keeps the two cases on the same map apart, as names
                             // within a suite must be unique.
                             const std::string file = info.param.Map;
                             return file.substr(0, file.find('.')) +
                                    (info.param.RandomMovers ? "AgainstRandomMovers" : "");
                         });

// Before anybody has built, the next build is a settlement.
struct TResourceCase {
    const char* What;
    // Takes the game because some requests depend on what a player holds; lambdas without captures
    // convert to this pointer.
    TResourceRequest (*Request)(const TGame& game);
    TResourceCounts Hand;
    TResourceCounts Chosen;
};

constexpr int Seat = 0;
constexpr int Rich = 1; // holds only ore

TEST(ComputerAnswerTest, ResourcesGivenAreTheMostPlentifulAndResourcesTakenWhatTheNextBuildLacks) {
    // The discard evens out the hand: three cards from the pile of five and one from the pile of
    // three leave two in each. The first gold case lacks three cards for a settlement and takes
    // the first two of them. With five to take, all three come first, and the other two go to the
    // first kinds among those then held once. The last case has an empty hand but can take only
    // ore, since the victim has nothing else.
    const TResourceCase cases[] = {
        {"robber discard",
         [](const TGame& game) { return RobberDiscardRequest(game, 4); },
         {0, 5, 1, 3, 0, 1},
         {0, 3, 0, 1, 0, 0}},
        {"gold for what a settlement lacks",
         [](const TGame&) { return GoldRequest(2); },
         {0, 0, 0, 1, 0, 2},
         {0, 1, 1, 0, 0, 0}},
        {"gold beyond the settlement, to the fewest held",
         [](const TGame&) { return GoldRequest(5); },
         {0, 0, 0, 1, 0, 2},
         {0, 2, 2, 0, 1, 0}},
        {"the master trader takes only what the victim holds",
         [](const TGame& game) { return MasterTraderRequest(game, Rich, 2); },
         {},
         {0, 0, 0, 0, 0, 2}},
    };
    TComputerTable table("plain.map", 3, 10);
    for (const TResourceCase& c : cases) {
        // Both hands are set anew for each case, so nothing carries over although the cases share
        // one table.
        table.OnEveryCopy([&](TGame& game) {
            game.Player(Seat).Resources = c.Hand;
            game.Player(Rich).Resources = {0, 0, 0, 0, 0, 3};
        });
        const TGame& game = table[Seat].Game;
        EXPECT_EQ(table.Computer(Seat).ChooseResources(c.Request(game)), c.Chosen) << c.What;
    }
}

TEST(ComputerAnswerTest, TheVictimIsThePlayerWithTheMostResources) {
    TComputerTable table("plain.map", 3, 10);
    table.OnEveryCopy([&](TGame& game) {
        game.Player(1).Resources = {0, 1, 1, 0, 0, 0};
        // Three cards of one kind outweigh the two different ones of seat 1: the number of cards
        // counts, not the variety.
        game.Player(2).Resources = {0, 0, 0, 3, 0, 0};
    });
    EXPECT_EQ(table.Computer(Seat).ChooseVictim({1, 2}), 2);
    // Seat 2 still holds more but is not offered, so the choice must stay within the given seats.
    EXPECT_EQ(table.Computer(Seat).ChooseVictim({1}), 1);
}

// Anna's turn, and her knight meets Bert's.
void KnightsMeetInAnnasTurn(TComputerTable& table) {
    table.PlayToNormalTurn();
    table.OnEveryCopy([](TGame& game) { KnightsMeet(game); });
}

TEST(ComputerAnswerTest, ADrivenKnightIsPlacedAgainByItsComputer) {
    TComputerTable table("veldrane.map", 3, 10);
    KnightsMeetInAnnasTurn(table);
    RunBuild(table[Anna].Session, TBuildItem::MoveKnight, test::OnCorner(AnnasKnight));
    // Moving onto the corner of Bert's knight drives that knight away. The Run that follows
    // carries this to Bert's copy, whose mode then asks him for a new place.
    table[Anna].Knights.MoveKnightTo(BertsKnight);
    table.Run();
    ASSERT_EQ(table[Bert].Game.Mode, TBoardMode::Driven);
    // Each command is delivered before the computer is asked again, so its next decision rests on
    // the updated game. Act returns false once it has nothing more to do.
    while (table.Computer(Bert).Act())
        table.Run();
    ASSERT_TRUE(table.CopiesEqual());
    const TGame& game = table[Anna].Game;
    EXPECT_TRUE(game.PendingRelocations.empty());
    EXPECT_EQ(KnightsOf(game, Bert), 1);
    EXPECT_EQ(table[Anna].Game.Mode, TBoardMode::EndOfTurn) << "Anna's turn goes on";
}

TEST(ComputerAnswerTest, ATurncoatsVictimGivesUpItsWeakestKnight) {
    TComputerTable table("veldrane.map", 3, 10);
    KnightsMeetInAnnasTurn(table);
    constexpr TPoint Strong{12, 2};
    table.OnEveryCopy([&](TGame& game) {
        // KnightSlot counts from one while the Knights array counts from zero, so slot 3 belongs
        // to Knights[2]. Corner and player entry have to be set together to describe the same
        // knight.
        game.Corners[Strong] = {.Piece = cpKnight2Active, .Owner = Bert, .KnightSlot = 3};
        game.Player(Bert).Knights[2] = {.Placed = true, .Active = true};
    });
    ASSERT_TRUE(table[Anna].Knights.ChooseTurncoatVictim().Accepted());
    table.Run();
    ASSERT_EQ(table[Bert].Game.Mode, TBoardMode::TurncoatRemove);
    while (table.Computer(Bert).Act())
        table.Run();
    ASSERT_TRUE(table.CopiesEqual());
    const TGame& game = table[Anna].Game;
    // The weaker knight's corner must be back to its empty state, while the strong one stays
    // Bert's and no victim is left pending.
    EXPECT_EQ(game.Corners[BertsKnight], TCorner{});
    EXPECT_EQ(game.Corners[Strong].Owner, Bert);
    EXPECT_EQ(game.TurncoatVictim, -1);
}

TEST(ComputerAnswerTest, AHandOverTheCardLimitIsCutDownBeforeTheTurnEnds) {
    TComputerTable table("veldrane.map", 3, 10);
    table.PlayToNormalTurn();
    table.OnEveryCopy([](TGame& game) {
        // Three cards against a limit of one leave two to part with before the turn may pass to
        // Bert.
        game.GameRules.MaxCardsInHand = 1;
        for (int number = 1; number <= 3; ++number)
            game.Player(Anna).AddCard({dkTrade, static_cast<std::uint8_t>(number), 1, 0}, true);
    });
    while (table.Computer(Anna).Act())
        table.Run();
    ASSERT_TRUE(table.CopiesEqual());
    EXPECT_EQ(table[Bert].Game.Player(Anna).CountCards(true), 1);
    EXPECT_EQ(table[Bert].Game.ActivePlayer, Bert);
}

// Bert's program is a client: his Spy comes back from the host before its theft is chosen. Until
// it does he neither builds nor ends his turn, so the theft is taken in his turn, from Cleo's hand
// as it stands then, and not after Cleo has begun to play.
TEST(ComputerAnswerTest, ACardsOwnStepsAreTakenBeforeItsPlayerActsOn) {
    TComputerTable table("veldrane.map", 3, 10);
    table[Anna].Game.TestAids = true; // so that Bert's typed dice stand
    table.PlayToNormalTurn();
    table[Anna].Turns.EndTurn();
    table.Run();
    table[Bert].Turns.SubmitDice(2, 3, 2);
    table.Run();
    table.OnEveryCopy([](TGame& game) {
        game.Player(Bert).Resources = NoResources;
        game.Player(Bert).AddCard(
            {static_cast<std::uint8_t>(card::Spy.Deck), static_cast<std::uint8_t>(card::Spy.Number), 1, 0},
            true);
        // The only card in Cleo's hand, so it is known beforehand what the theft must bring.
        game.Player(Cleo).AddCard({dkTrade, static_cast<std::uint8_t>(card::Trader.Number), 0, 0}, false);
    });
    ASSERT_EQ(table[Bert].Game.Mode, TBoardMode::EndOfTurn);
    ASSERT_TRUE(table.Computer(Bert).Act()) << "plays the Spy";
    // Without resources Bert could still end his turn, so false means that he is holding back
    // until the Spy returns.
    EXPECT_FALSE(table.Computer(Bert).Act()) << "and waits for it";
    // Nothing has been delivered since the Spy was played, so it must be the one message on its
    // way to the host.
    ASSERT_EQ(table.Waiting(Bert, Anna).size(), 1u);
    table.Run();
    ASSERT_TRUE(table.CopiesEqual());
    for (int k = 0; k < table.Count(); ++k) {
        const TGame& game = table[k].Game;
        EXPECT_EQ(game.ActivePlayer, Bert) << k;
        EXPECT_EQ(game.Player(Cleo).CountCards(true), 0) << k;
        EXPECT_EQ(game.Player(Bert).Cards[1].Number, card::Trader.Number) << k;
    }
}

// Anna's turn after the dice, with a settlement on the best place of the board, a road from it and
// `hand`; the rest of the board empty.
struct TSettled {
    TPoint Home;
    // Playable corner next to Home; the knight test puts its knight here.
    TPoint RoadEnd;
};

TSettled SettledAfterTheDice(TComputerTable& table, const TResourceCounts& hand) {
    table.PlayToNormalTurn();
    const TGame& anna = table[Anna].Game;
    const TPoint home = *bot::BestCorner(anna, [&](TPoint c) { return bot::IsFreeSpot(anna, c); });
    const auto neighbours = CornerNeighbours(home);
    // At the edge of the board some neighbours are not playable, so the first one that is gets the
    // road.
    const TPoint along = *std::ranges::find_if(neighbours, [](TPoint c) { return IsPlayableCorner(c); });
    // The position is written straight into each copy instead of being built by commands, so the
    // stock of settlements has to be lowered by hand. No dice are thrown either, so no yield is
    // added and the hand stays exactly as given.
    table.OnEveryCopy([&](TGame& game) {
        game.Corners[home] = {.Piece = cpSettlement, .Owner = Anna};
        game.Player(Anna).SettlementsLeft -= 1;
        AddRoute(game.Routes, home, along, Anna, false);
        game.Player(Anna).Resources = hand;
        game.DiceThrown = true;
    });
    // Set in Anna's own program only, because her computer is the one to act next.
    table[Anna].Game.SetMode(TBoardMode::EndOfTurn);
    return {home, along};
}

TEST(ComputerPlanTest, ACityIsBuiltWhenTheHandPaysForIt) {
    TComputerTable table("plain.map", 3, 10);
    // The hand is exactly the price of a city, so a single command must build it and leave nothing
    // over.
    const TPoint home = SettledAfterTheDice(table, CostCity).Home;
    ASSERT_TRUE(table.Computer(Anna).Act());
    table.Run();
    ASSERT_TRUE(table.CopiesEqual());
    EXPECT_EQ(table[Bert].Game.Corners[home].Piece, cpCity);
    EXPECT_EQ(table[Bert].Game.Player(Anna).Resources, NoResources);
}

// With the barbarians near, an idle knight is woken before anything else; while they are far, the
// grain is kept for the city that the hand nearly pays for.
TEST(ComputerPlanTest, AKnightIsActivatedOnlyWhenTheBarbariansAreNear) {
    struct TCase {
        int BarbarianDistance;
        bool Activated;
    };
    for (const TCase c : {TCase{2, true}, TCase{6, false}}) {
        TComputerTable table("veldrane.map", 3, 13);
        // A city takes two grain and three ore, so this hand is one grain short. Waking the knight
        // would use up the only grain, which makes the two aims compete.
        const auto [home, knight] = SettledAfterTheDice(table, {0, 1, 0, 0, 0, 3});
        const TGame& anna = table[Anna].Game;
        // Home is already taken in Anna's copy, so the search finds another corner for the city.
        const TPoint city = *bot::BestCorner(anna, [&](TPoint c) { return bot::IsFreeSpot(anna, c); });
        table.OnEveryCopy([&](TGame& game) {
            game.Corners[city] = {.Piece = cpCity, .Owner = Anna};
            game.Corners[knight] = {.Piece = cpKnight1, .Owner = Anna, .KnightSlot = 1};
            game.Player(Anna).Knights[0] = {.Placed = true};
            game.BarbarianDistance = c.BarbarianDistance;
        });
        // The active player is checked first, so her computer is not asked again once the turn has
        // passed on.
        while (table[Anna].Game.ActivePlayer == Anna && table.Computer(Anna).Act())
            table.Run();
        ASSERT_TRUE(table.CopiesEqual());
        EXPECT_EQ(table[Bert].Game.Corners[knight].Piece, c.Activated ? cpKnight1Active : cpKnight1)
            << "barbarians " << c.BarbarianDistance << " away";
    }
}

// Two tables alike but for what the other players hold, card for card as many: the computer's
// whole turn, up to where it waits for the others, goes out as the same messages.
TEST(ComputerPlanTest, ItsTurnIsTheSameWhateverTheOthersHideInTheirHands) {
    // Bert holds three cards and seat 2 holds two in both tables; only the kinds differ. The sizes
    // must match because a computer may take them into account.
    const std::array<std::array<TResourceCounts, 2>, 2> hidden{{
        {TResourceCounts{0, 3, 0, 0, 0, 0}, TResourceCounts{0, 0, 0, 0, 1, 1}},
        {TResourceCounts{0, 0, 1, 1, 1, 0}, TResourceCounts{0, 2, 0, 0, 0, 0}},
    }};
    std::array<std::vector<std::vector<std::uint8_t>>, 2> sent;
    for (std::size_t k = 0; k < hidden.size(); ++k) {
        TComputerTable table("plain.map", 3, 10);
        // One grain short of a city but with four cards of another kind, so the turn has more to
        // weigh than a plain build.
        SettledAfterTheDice(table, {0, 1, 0, 4, 0, 3});
        table.OnEveryCopy([&](TGame& game) {
            game.Player(Bert).Resources = hidden[k][0];
            game.Player(2).Resources = hidden[k][1];
        });
        // While both seats are held, Anna's messages to them stay undelivered and pile up, so
        // Waiting can return them all at the end, and no answer from the others can influence her
        // turn.
        table.Hold(1);
        table.Hold(2);
        // Ends when the computer has to wait; the limit of 50 keeps a turn that never comes to
        // rest from hanging the test.
        for (int commands = 0; commands < 50 && table.Computer(Anna).Act(); ++commands)
            table.Run();
        sent[k] = table.Waiting(Anna, Bert);
    }
    // Two empty lists would also be equal, so at least one message must have gone out for the
    // comparison to mean anything.
    EXPECT_FALSE(sent[0].empty());
    EXPECT_EQ(sent[0], sent[1]);
}

} // namespace
} // namespace kelvo::test
