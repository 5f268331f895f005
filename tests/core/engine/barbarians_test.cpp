// The barbarian attack on three programs: every outcome told to each player, the saviours' point or
// progress cards, the knights resting afterwards, and the pillage that holds up the clean-up.

#include "engine/barbarians.h"

#include "program_hub.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::TProgramHub;

using test::Anna; // hosts and throws
using test::Bert;
using test::Cleo;

constexpr TPoint AnnasCity{8, 3};
constexpr TPoint BertsCity{12, 3};
constexpr TPoint CleosCity{14, 6};

// The whole corner is replaced, so anything set on it earlier is lost. Extra fields such as Walls
// have to be written after this call.
void Put(TGame& g, TPoint corner, int owner, TCornerPiece piece) {
    g.Corners[corner] = {.Piece = piece, .Owner = static_cast<std::int8_t>(owner)};
}

// A knight is recorded twice, on the corner and in the owner's slot, and both must say it is
// active. Slots count from 1 and the Knights array from 0. Each level has two piece codes in a row
// with the active one second, so level 1 gives cpKnight1 + 1 and level 2 gives cpKnight1 + 3.
void PutKnight(TGame& g, TPoint corner, int owner, int slot) {
    const int level = KnightSlotStrength(slot);
    g.Corners[corner] = {.Piece = static_cast<TCornerPiece>(cpKnight1 + 2 * level - 1),
                         .Owner = static_cast<std::int8_t>(owner),
                         .KnightSlot = static_cast<std::uint8_t>(slot)};
    g.Player(owner).Knights[static_cast<std::size_t>(slot - 1)] = {.Placed = true, .Active = true};
}

// Three programs in Anna's first normal turn with the barbarian ship one step from the island.
struct TBarbarianHub : TProgramHub {
    // The rules are set before the game starts. The board is filled only after the play has
    // reached Anna's normal turn, so the opening moves do not meet the test's pieces. The given
    // function runs once for each copy and must do the same each time.
    explicit TBarbarianHub(const std::function<void(TGame&)>& board) : TProgramHub(3) {
        OnEveryCopy([](TGame& g) {
            g.GameRules.VeldraneRules = true;
            g.GameRules.NoRobberTurn3 = false;
        });
        StartGame();
        PlayToNormalTurn();
        OnEveryCopy([&](TGame& g) {
            // At distance 1 the next step of the ship brings it ashore, so a single throw starts
            // the attack.
            g.BarbarianDistance = 1;
            board(g);
        });
        (*this)[Anna].Session.Register(TMessageType::mtCard, [this](const TGameMessage& m, bool) {
            // The handler holds the address of this hub, so the hub must stay where it was built
            // for as long as messages are delivered.
            Cards.push_back(std::get<TCardMessage>(m.Payload));
        });
        for (int k = 0; k < Count(); ++k)
            (*this)[k].Ui = {};
    }
    // A throw of 5 with the ship on the event die.
    void Land() {
        (*this)[Anna].Turns.SubmitDice(2, 3, 2);
        Run();
        ASSERT_TRUE(CopiesEqual());
    }
    // What the attack told a program's player.
    std::string Told(int k) {
        // The result is one string per player: "deck " for each question about a progress deck,
        // then each report with its saviours, such as "own saviour Cleo". The blank after "deck"
        // is part of the text that the cases expect.
        const auto& ui = (*this)[k].Ui;
        std::string told;
        for (const std::string& dialog : ui.Dialogs)
            told += dialog == "progress deck" ? "deck " : "";
        for (const auto& [report, saviours] : ui.BarbarianReports)
            told += Names[static_cast<std::size_t>(report)] + (saviours.empty() ? "" : " " + saviours);
        return told;
    }
    std::vector<TCardMessage> Cards; // what reached the host's card handler
    // The numeric value of a report is the index here, so the order of these texts must follow the
    // order of the report's enumeration.
    static inline const std::vector<std::string> Names{"lose a city", "unharmed",      "no city",
                                                       "own saviour", "other saviour", "several saviours"};
};

struct TAttackCase {
    const char* Name;
    std::function<void(TGame&)> Board;
    std::vector<std::string> Told; // Anna, Bert, Cleo
    std::string Log;               // on Cleo's program
    TEventSound Sound;
    // One count for each seat, in the order Anna, Bert, Cleo.
    std::vector<int> VictoryCards;
};

class BarbarianAttackTest : public testing::TestWithParam<TAttackCase> {};

TEST_P(BarbarianAttackTest, TellsEveryPlayerHisOutcomeAndRestsEveryKnight) {
    const TAttackCase& c = GetParam();
    TBarbarianHub hub(c.Board);
    // Only the case with several saviours uses this answer; it must be queued before the landing,
    // because the question comes up while the attack is handled.
    hub[Cleo].Ui.DeckAnswers.push_back(dkPolitics);
    hub.Land();
    for (int k = 0; k < hub.Count(); ++k) {
        SCOPED_TRACE("program " + std::to_string(k));
        EXPECT_EQ(hub.Told(k), c.Told[static_cast<std::size_t>(k)]);
        EXPECT_EQ(std::ranges::count(hub[k].Ui.Sounds, c.Sound), 1);
        const TGame& g = hub[k].Game;
        // The ship starts one step away, lands, and is put back at distance 7 for its next voyage.
        EXPECT_EQ(g.BarbarianDistance, 7);
        for (const TPlayer& p : g.Players) {
            EXPECT_EQ(p.VictoryCards, c.VictoryCards[static_cast<std::size_t>(p.Seat)]);
            for (const TKnightSlot& slot : p.Knights)
                EXPECT_FALSE(slot.Active);
        }
        // The slots and the corners store the active state separately, so both are searched. A
        // knight at rest in its slot but still active on the board would be caught here.
        for (const TCorner& corner : g.Corners.All())
            EXPECT_TRUE(corner.Piece != cpKnight1Active && corner.Piece != cpKnight2Active &&
                        corner.Piece != cpKnight3Active);
    }
    // The throw writes its own lines to the log as well, so the text is looked up instead of
    // compared with the whole list.
    EXPECT_NE(std::ranges::find(hub[Cleo].Ui.Log, c.Log), hub[Cleo].Ui.Log.end()) << c.Log;
}

// The attack compares the cities with the active knights. A lone metropolis without knights shows
// a special result: the barbarians win, but there is no city they can pillage, so nobody is
// harmed.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, BarbarianAttackTest,
    testing::Values(TAttackCase{"NoCity",
                                [](TGame& g) {
                                    PutKnight(g, {5, 5}, Cleo, 1);
                                },
                                {"no city", "no city", "no city"},
                                "There is no Barbarian-army because there are no cities",
                                soBarbariansLose,
                                {0, 0, 0}},
                    TAttackCase{"TheWeakestLoseACity",
                                [](TGame& g) {
                                    // Three cities are too many for Cleo's one knight. Anna and
                                    // Bert both contribute nothing and tie as the weakest, so each
                                    // loses a city, while Cleo's contribution protects Cleo's.
                                    Put(g, AnnasCity, Anna, cpCity);
                                    Put(g, BertsCity, Bert, cpCity);
                                    Put(g, CleosCity, Cleo, cpCity);
                                    PutKnight(g, {5, 5}, Cleo, 3);
                                },
                                {"lose a city", "lose a city", "unharmed"},
                                "The barbarians did not harm you.",
                                soBarbariansWin,
                                {0, 0, 0}},
                    TAttackCase{"OnlyMetropolisesHarmNobody",
                                [](TGame& g) { Put(g, BertsCity, Bert, cpTradeMetropolis); },
                                {"unharmed", "unharmed", "unharmed"},
                                "The barbarians did not harm you.",
                                soBarbariansWin,
                                {0, 0, 0}},
                    TAttackCase{"OneSaviour",
                                [](TGame& g) {
                                    Put(g, AnnasCity, Anna, cpCity);
                                    Put(g, BertsCity, Bert, cpCityWalls);
                                    // Cleo alone defends both cities and so gets the single
                                    // victory point.
                                    PutKnight(g, {5, 5}, Cleo, 3);
                                },
                                {"other saviour Cleo", "other saviour Cleo", "own saviour Cleo"},
                                "Cleo is saviour of Kelvo and receives one victory point.",
                                soBarbariansLose,
                                {0, 0, 1}},
                    TAttackCase{"SeveralSaviours",
                                [](TGame& g) {
                                    Put(g, AnnasCity, Anna, cpCity);
                                    // Slots 1 and 2 hold knights of equal strength, so Bert and
                                    // Cleo tie. Neither gets the point; both choose a progress
                                    // card instead, and Anna is told who they were.
                                    PutKnight(g, {5, 5}, Bert, 1);
                                    PutKnight(g, {5, 7}, Cleo, 2);
                                },
                                {"several saviours Bert and Cleo", "deck ", "deck "},
                                "Bert and Cleo are the saviours of Kelvo and draw a developmentcard",
                                soBarbariansLose,
                                {0, 0, 0}}),
    [](const testing::TestParamInfo<TAttackCase>& info) { return info.param.Name; });

TEST(BarbarianAttackTest, EachSaviourAmongSeveralAsksForAProgressCard) {
    TBarbarianHub hub([](TGame& g) {
        Put(g, AnnasCity, Anna, cpCity);
        PutKnight(g, {5, 5}, Bert, 1);
        PutKnight(g, {5, 7}, Cleo, 2);
    });
    hub[Cleo].Ui.DeckAnswers.push_back(dkPolitics);
    hub.Land();
    ASSERT_EQ(hub.Cards.size(), 2u);
    // No answer was queued for Bert, so the choice falls to dkScience, while Cleo's queued answer
    // gives dkPolitics. Both messages carry CardToBeDrawn where a particular card would stand.
    EXPECT_EQ(hub.Cards[0], (TCardMessage{Bert, Nobody, csSaviourChoice, dkScience, 0, CardToBeDrawn}));
    EXPECT_EQ(hub.Cards[1], (TCardMessage{Cleo, Nobody, csSaviourChoice, dkPolitics, 0, CardToBeDrawn}));
}

// Bert's city stands on a hills tile of the thrown number: every copy yields for it before the
// pillage, and the turn goes on only once the pillage is in.
TEST(PillageTest, TheLoserChoosesTheCityAndTheCleanUpWaitsForIt) {
    TBarbarianHub hub([](TGame& g) {
        // The number matches the throw of 5 in Land(). Bert's city touches this tile and yields 2
        // bricks; if the pillage came first, the settlement left behind would yield less.
        g.Tiles[{6, 2}] = {.Kind = tkHills, .Number = 5, .Island = 0, .Visible = true};
        Put(g, BertsCity, Bert, cpCity);
        Put(g, CleosCity, Cleo, cpCity);
        PutKnight(g, {5, 5}, Cleo, 1);
    });
    const int settlements = hub[Anna].Game.Player(Bert).SettlementsLeft;
    hub.Land();
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub[k].Game.Player(Bert).GetResource(rkBricks), 2) << "the city yielded everywhere";
    // The throw has stopped halfway: Bert is asked for a city, Anna waits, and Bert's clean-up
    // stays pending on the host.
    EXPECT_EQ(hub[Bert].Ui.Commands.back(), TBoardMode::BarbarianCity);
    EXPECT_EQ(hub[Anna].Ui.Commands.back(), TBoardMode::Wait);
    EXPECT_TRUE(hub[Anna].Game.Player(Bert).CleanupPending);

    // Neither Cleo's city nor the empty corner after it is accepted. These checks run on Bert's
    // program before anything is sent, so Bert can simply choose again.
    EXPECT_EQ(hub[Bert].Barbarians.PillageCity(CleosCity).Message,
              "You need to select one of your own cities");
    EXPECT_EQ(hub[Bert].Barbarians.PillageCity({13, 3}).Message, "You need to select a city");
    EXPECT_TRUE(hub[Bert].Barbarians.PillageCity(BertsCity).Accepted());
    EXPECT_EQ(hub[Bert].Game.Corners[BertsCity].Piece, cpCity) << "applied when it comes back";
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Game.Corners[BertsCity].Piece, cpSettlement) << "program " << k;
        // The fallen city becomes a settlement taken from Bert's stock, so the stock drops by
        // exactly 1. A second application of the same message would take another.
        EXPECT_EQ(hub[k].Game.Player(Bert).SettlementsLeft, settlements - 1) << "pillaged once";
    }
    EXPECT_EQ(hub[Anna].Ui.Commands.back(), TBoardMode::EndOfTurn);
    EXPECT_EQ(hub[Bert].Ui.Commands.back(), TBoardMode::NotYourTurn);
}

// A seven with the ship landing: Bert's pillaged city loses its wall before his clean-up counts his
// hand against the limit, on his program as on every other.
TEST(PillageTest, TheHandLimitAfterThePillageNoLongerCountsTheWall) {
    TBarbarianHub hub([](TGame& g) {
        Put(g, BertsCity, Bert, cpCity);
        // The wall is set after Put(), which replaces the whole corner.
        g.Corners[BertsCity].Walls = true;
        Put(g, CleosCity, Cleo, cpCity);
        PutKnight(g, {5, 5}, Cleo, 1);
        g.Player(Bert).Resources = {0, 8, 0, 0, 0, 0, 0, 0, 0};
    });
    // With the wall the limit is 9, so 8 grain would be kept. Without it the limit is 7, and half
    // of the 8 cards must go. The hand lies between the two limits so that the order of pillage
    // and clean-up decides the result.
    ASSERT_EQ(hub[Bert].Game.Player(Bert).HandLimit(hub[Bert].Game.Corners, hub[Bert].Game.HandLimitBase), 9);
    hub[Bert].Ui.ResourceAnswers.push_back({0, 4, 0, 0, 0, 0, 0, 0, 0});
    // Land() throws a 5, and this test needs a seven to start the discarding: 3 + 4, with the same
    // event die so that the ship still lands.
    hub[Anna].Turns.SubmitDice(3, 4, 2);
    hub.Run();
    ASSERT_EQ(hub[Bert].Ui.Commands.back(), TBoardMode::BarbarianCity);
    EXPECT_TRUE(hub[Bert].Barbarians.PillageCity(BertsCity).Accepted());
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_FALSE(hub[k].Game.Corners[BertsCity].Walls) << k;
        EXPECT_EQ(hub[k].Game.Player(Bert).Resources[rkGrain], 4) << "discarded half of 8 over 7: " << k;
    }
}

TEST(PillageTest, AMessageForAnotherPlayersCityIsOutOfStep) {
    TBarbarianHub hub([](TGame& g) { Put(g, BertsCity, Bert, cpCity); });
    // The message names Anna as the loser but points to Bert's city. The host compares the two
    // before passing it on, so Cleo's copy keeps the city.
    hub[Anna].Session.Send(TPillageMessage{Anna, BertsCity});
    hub.Run();
    EXPECT_EQ(hub[Anna].Ui.Messages,
              std::vector<std::string>{"Sync Error; this city belongs to another player."});
    EXPECT_EQ(hub[Cleo].Game.Corners[BertsCity].Piece, cpCity);
}

} // namespace
} // namespace kelvo
