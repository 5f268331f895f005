// A computer player's cards: it plays the card that helps and answers the board prompt the card
// leads to, chooses a monopoly's kind without looking into other hands, and buys a development
// card only from what its next build can spare.

#include "computer_table.h"

#include "bot/board_sense.h"
#include "rules/card_rules.h"
#include "rules/production.h"
#include "rules/resource_requests.h"
#include "rules/robber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kelvo::test {
namespace {

void Build(TGame& game, TPoint corner, TCornerPiece piece, int owner) {
    game.Corners[corner].Piece = piece;
    game.Corners[corner].Owner = static_cast<std::int8_t>(owner);
}

// The free place to settle that yields most, as every copy finds it.
TPoint BestSpot(const TGame& game) {
    return *bot::BestCorner(game, [&](TPoint c) { return bot::IsFreeSpot(game, c); });
}

void GiveCard(TGame& game, int seat, TCard card) {
    game.Player(seat).AddCard(
        {static_cast<std::uint8_t>(card.Deck), static_cast<std::uint8_t>(card.Number), 0, 0}, true);
}

// Anna's turn on a table whose first two turns placed nothing, her dice thrown (a 4, the trade
// gate on the event die, which sets no barbarians moving).
void ThrowForAnna(TComputerTable& table) {
    table.PlayToNormalTurn();
    table[Anna].Turns.SubmitDice(1, 3, 3);
    table.Run();
    ASSERT_EQ(table[Anna].Game.Mode, TBoardMode::EndOfTurn);
}

// Every computer acts, answering what Anna's turn asks of it, until Bert's turn begins.
void FinishAnnasTurn(TComputerTable& table) {
    table.Play(300, [&] { return table[0].Game.ActivePlayer == Anna; });
    ASSERT_EQ(table[0].Game.ActivePlayer, Bert) << "stuck at \"" << table[Anna].Game.Mode << "\"";
    ASSERT_TRUE(table.CopiesEqual());
}

TEST(ComputerCardTest, AKnightCardDrivesTheRobberOffItsOwnBestTile) {
    TComputerTable table("plain.map", 3, 10);
    ThrowForAnna(table);
    TPoint robbed = NoPoint;
    table.OnEveryCopy([&](TGame& game) {
        const TPoint home = BestSpot(game);
        Build(game, home, cpSettlement, Anna);
        robbed =
            std::ranges::max(CornerTiles(home), {}, [&](TPoint t) { return bot::TilePips(game.Tiles[t]); });
        MoveRobberOrPirate(game, robbed);
        game.Player(Anna).Resources = NoResources;
        GiveCard(game, Anna, card::Knight);
    });
    FinishAnnasTurn(table);
    const TGame& game = table[Bert].Game;
    EXPECT_EQ(game.Player(Anna).KnightsPlayed, 1);
    EXPECT_FALSE(game.Tiles[robbed].Robber);
}

// Anna's one settlement: a city lacks one ore of her hand, a road two cards.
constexpr TResourceCounts CityLacksOre{0, 2, 0, 0, 0, 2};

TEST(ComputerCardTest, AnInventionBringsWhatTheNextBuildLacks) {
    TComputerTable table("plain.map", 3, 10);
    ThrowForAnna(table);
    TPoint home = NoPoint;
    table.OnEveryCopy([&](TGame& game) {
        home = BestSpot(game);
        Build(game, home, cpSettlement, Anna);
        game.Player(Anna).Resources = CityLacksOre;
        GiveCard(game, Anna, card::Invention);
    });
    FinishAnnasTurn(table);
    const TGame& game = table[Bert].Game;
    EXPECT_EQ(game.Corners[home].Piece, cpCity);
    EXPECT_EQ(game.Player(Anna).CountCards(true), 0);
}

// Bert plays at a client: only his program learns the kind of his fleet, yet every copy takes the
// exchange that completes his city.
TEST(ComputerCardTest, AMerchantFleetPaysTwoSpareCardsForWhatTheCityLacks) {
    TComputerTable table("plain.map", 3, 10);
    table.PlayToNormalTurn();
    table[Anna].Turns.EndTurn();
    table.Run();
    table[Bert].Turns.SubmitDice(1, 3, 3);
    table.Run();
    TPoint home = NoPoint;
    table.OnEveryCopy([&](TGame& game) {
        home = BestSpot(game);
        Build(game, home, cpSettlement, Bert);
        game.Player(Bert).Resources = {0, 2, 0, 0, 2, 2};
        GiveCard(game, Bert, card::MerchantFleet);
    });
    table.Play(300, [&] { return table[0].Game.ActivePlayer == Bert; });
    ASSERT_TRUE(table.CopiesEqual());
    const TGame& game = table[Anna].Game;
    EXPECT_EQ(game.Corners[home].Piece, cpCity);
    EXPECT_EQ(game.Player(Bert).CountCards(true), 0);
    EXPECT_EQ(game.Player(Bert).Resources, NoResources);
}

TEST(ComputerCardTest, TheMonopolyKindIsWhatTheNextBuildLacksWhateverTheOthersHold) {
    const TResourceCounts othersHands[] = {
        NoResources, {0, 6, 6, 6, 6, 0}, {0, 0, 0, 0, 0, 9}, {0, 0, 4, 0, 0, 0}};
    TComputerTable table("plain.map", 3, 10);
    table.PlayToNormalTurn();
    table.OnEveryCopy([&](TGame& game) {
        Build(game, BestSpot(game), cpSettlement, Anna);
        game.Player(Anna).Resources = CityLacksOre;
    });
    for (const TResourceCounts& hand : othersHands) {
        table.OnEveryCopy([&](TGame& game) {
            game.Player(Bert).Resources = hand;
            game.Player(2).Resources = hand;
        });
        EXPECT_EQ(table.Computer(Anna).ChooseResources(MonopolyRequest(false)),
                  (TResourceCounts{0, 0, 0, 0, 0, 1}))
            << "others hold " << CountResources(hand) << " cards each";
    }
}

// The cards a hand gives up or a spy takes: the Trading port is worth less than the Alchemist,
// and a victory card is never given up.
TEST(ComputerCardTest, TheHandGivesUpTheCardWorthLeastAndTheSpyTakesTheCardWorthMost) {
    TComputerTable table("veldrane.map", 3, 10);
    table.PlayToNormalTurn();
    table.OnEveryCopy([](TGame& game) {
        for (const TCard card : {card::Alchemist, card::Constitution, card::TradingPort})
            GiveCard(game, Anna, card);
        for (const TCard card : {card::TradingPort, card::Alchemist})
            GiveCard(game, Bert, card);
    });
    const TGame& game = table[Anna].Game;
    const TCardRequest discard{
        "Discard development card", "", "Discard", &game.Player(Anna), true, true, true};
    EXPECT_EQ(table.Computer(Anna).ChooseCard(discard), (TCardChoice{TCardAction::Play, 2}));
    const TCardRequest spy{"Spy", "", "Steal", &game.Player(Bert), true, true, true};
    EXPECT_EQ(table.Computer(Anna).ChooseCard(spy), (TCardChoice{TCardAction::Play, 1}));
}

struct TBuyCase {
    const char* What;
    TResourceCounts Hand;
    TCornerPiece Home; // what Anna's settlement is once her turn is over
    int Cards;
};

void PrintTo(const TBuyCase& c, std::ostream* out) {
    *out << c.What;
}

class ComputerBuysCardTest : public testing::TestWithParam<TBuyCase> {};

TEST_P(ComputerBuysCardTest, OnlyWithWhatItsNextBuildCanSpare) {
    const TBuyCase& c = GetParam();
    TComputerTable table("plain.map", 3, 10);
    ThrowForAnna(table);
    TPoint home = NoPoint;
    table.OnEveryCopy([&](TGame& game) {
        home = BestSpot(game);
        Build(game, home, cpSettlement, Anna);
        game.Player(Anna).Resources = c.Hand;
    });
    FinishAnnasTurn(table);
    const TGame& game = table[Bert].Game;
    EXPECT_EQ(game.Corners[home].Piece, c.Home);
    EXPECT_EQ(game.Player(Anna).CardCount, c.Cards);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, ComputerBuysCardTest,
    testing::Values(TBuyCase{"CityNearlyAffordableKeepsItsOre", {0, 2, 0, 0, 1, 2}, cpSettlement, 0},
                    TBuyCase{"CityFirstThenACardOfWhatIsLeft", {0, 3, 0, 0, 1, 4}, cpCity, 1},
                    TBuyCase{"RoadNeedsNoneOfTheCardsPrice", {0, 1, 0, 0, 1, 1}, cpSettlement, 1}),
    [](const testing::TestParamInfo<TBuyCase>& info) { return std::string(info.param.What); });

// The Veldrane cards that lead to a board prompt: each is played when it helps and its prompt is
// answered, so the turn goes on to the next player.

int CornersWith(const TGame& game, const std::function<bool(const TCorner&)>& test) {
    int count = 0;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            count += test(game.Corners[{x, y}]);
    return count;
}

// Bert's settlement on the best free place, with two roads leading off it, and the longest route.
void BertsRoads(TGame& game) {
    const TPoint spot = BestSpot(game);
    Build(game, spot, cpSettlement, Bert);
    const auto onwards = [&](TPoint from, TPoint back) {
        const auto next = CornerNeighbours(from);
        return *std::ranges::find_if(next, [&](TPoint c) { return IsPlayableCorner(c) && c != back; });
    };
    const TPoint first = onwards(spot, NoPoint);
    AddRoute(game.Routes, spot, first, Bert, false);
    AddRoute(game.Routes, first, onwards(first, spot), Bert, false);
    game.Player(Bert).SetHasLongestRoute(true);
}

int RoutesOf(const TGame& game, int seat) {
    return static_cast<int>(std::ranges::count(game.Routes, seat, &TRoutePiece::Owner));
}

// Anna's best place with its least yielding tile turned into a 3: a 5 or 9 elsewhere pays more.
TPoint PoorHome(TGame& game) {
    const TPoint home = BestSpot(game);
    Build(game, home, cpSettlement, Anna);
    const auto tiles = CornerTiles(home);
    TTile& poor =
        game.Tiles[*std::ranges::find_if(tiles, [&](TPoint t) { return bot::TilePips(game.Tiles[t]) > 0; })];
    poor.Number = static_cast<std::uint8_t>((poor.Number & ~15) | 3);
    return home;
}

struct TPromptCase {
    const char* What;
    TCard Card;
    std::function<void(TGame&)> Setup;
    std::function<bool(const TGame& before, const TGame& after)> Done;
};

void PrintTo(const TPromptCase& c, std::ostream* out) {
    *out << c.What;
}

class ComputerCardPromptTest : public testing::TestWithParam<TPromptCase> {};

TEST_P(ComputerCardPromptTest, TheCardIsPlayedAndItsPromptAnswered) {
    const TPromptCase& c = GetParam();
    TComputerTable table("veldrane.map", 3, 10);
    ThrowForAnna(table);
    table.OnEveryCopy([&](TGame& game) {
        c.Setup(game);
        GiveCard(game, Anna, c.Card);
    });
    const TGame before = table[Bert].Game;
    FinishAnnasTurn(table);
    const TGame& after = table[Bert].Game;
    EXPECT_EQ(after.Player(Anna).CountCards(true), 0);
    EXPECT_TRUE(c.Done(before, after));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, ComputerCardPromptTest,
    testing::Values(TPromptCase{"SaboteurPillagesACity", card::Saboteur,
                                [](TGame& game) { Build(game, BestSpot(game), cpCity, Bert); },
                                [](const TGame&, const TGame& after) {
                                    return CornersWith(after, [](const TCorner& c) {
                                               return c.Piece == cpSabotagedCity;
                                           }) == 1;
                                }},
                    TPromptCase{"DiplomatRemovesARoadOfTheLongestRoute", card::Diplomat, BertsRoads,
                                [](const TGame&, const TGame& after) { return RoutesOf(after, Bert) == 1; }},
                    TPromptCase{"IntrigueDrivesAKnightAway", card::Intrigue, KnightsMeet,
                                [](const TGame&, const TGame& after) {
                                    return after.Corners[BertsKnight].Owner != Bert &&
                                           KnightsOf(after, Bert) == 1;
                                }},
                    TPromptCase{"TurncoatTakesOverAKnight", card::Turncoat, KnightsMeet,
                                [](const TGame&, const TGame& after) {
                                    return KnightsOf(after, Anna) == 2 && KnightsOf(after, Bert) == 0;
                                }},
                    TPromptCase{"TradingPortTakesACommodityFromEachOpponent", card::TradingPort,
                                [](TGame& game) {
                                    game.Player(Anna).Resources = {0, 2, 2};
                                    for (const int seat : {Bert, 2})
                                        game.Player(seat).Resources = {0, 0, 0, 0, 0, 0, 1};
                                },
                                [](const TGame&, const TGame& after) {
                                    return after.Player(Anna).CommodityCount() == 2 &&
                                           after.Player(Bert).CommodityCount() == 0;
                                }},
                    TPromptCase{"InventorSwapsABetterNumberToItsBuilding", card::Inventor,
                                [](TGame& game) { PoorHome(game); },
                                [](const TGame& before, const TGame& after) {
                                    const TPoint home = *bot::BestCorner(
                                        after, [&](TPoint c) { return after.Corners[c].Owner == Anna; });
                                    return bot::CornerPips(after, home) > bot::CornerPips(before, home);
                                }}),
    [](const testing::TestParamInfo<TPromptCase>& info) { return std::string(info.param.What); });

} // namespace
} // namespace kelvo::test
