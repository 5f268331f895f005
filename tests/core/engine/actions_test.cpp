// The robber and the pirate, city improvements, the Inventor, the Trader and the Diplomat: every
// program applies the same message alike, and the commands check before they send.

#include "engine/actions.h"
#include "engine/build_items.h"
#include "engine/referee.h"

#include "program_hub.h"
#include "rules/apply_builds.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::TProgramHub;

using test::Anna; // hosts
using test::Bert;
using test::Cleo;

// The forest gives the tests their one land target: in the set-up only Cleo has a piece on these
// corners, so a robber placed here has one possible victim until a test adds more.
constexpr TPoint Forest{2, 2}; // corners (4,2) (5,2) (6,2) (6,3) (5,3) (4,3)
// Nothing in the hub writes this tile, so the tests that use it rely on the started map having sea
// here.
constexpr TPoint Sea{1, 1};

int Count(const std::vector<TEventSound>& sounds, TEventSound sound) {
    return static_cast<int>(std::ranges::count(sounds, sound));
}

// Three programs in their first turn on a sea map with a forest, Cleo settled at its corner (4,2).
struct TActionHub : TProgramHub {
    // The rules go in before StartGame(), so the game starts under them; the board edits follow
    // once it is running. OnEveryCopy() makes the same change in each program without sending a
    // message, which keeps the copies equal for Settle(). An edit made to one program alone would
    // show up there as a difference that no message caused.
    explicit TActionHub(std::function<void(TGameRules&)> rules = {}) : TProgramHub(3) {
        OnEveryCopy([&](TGame& g) {
            if (rules)
                rules(g.GameRules);
        });
        StartGame();
        OnEveryCopy([](TGame& g) {
            g.Tiles[Forest] = {.Kind = tkForest, .Number = 6, .Island = 0, .Visible = true};
            g.Tiles[{3, 3}] = {.Kind = tkHills, .Number = 3, .Island = 0, .Visible = true};
            g.Tiles[{3, 2}] = {.Kind = tkDesert, .Island = 0, .Visible = true};
            g.Corners[{4, 2}].Piece = cpSettlement;
            // This writes the corner directly instead of building on it, so Cleo's score stays as
            // it was. The Trader test depends on that when it expects a score of exactly 1.
            g.Corners[{4, 2}].Owner = Cleo;
            // Index 1 is grain and index 3 is wood, so each player starts with 3 cards: 2 grain
            // and 1 wood. The sums in the tests below start from these numbers.
            for (TPlayer& p : g.Players)
                p.Resources = {0, 2, 0, 1, 0, 0, 0, 0, 0};
            // Bert's turn, after a 7: the host takes Bert's robber and builds.
            g.ActivePlayer = Bert;
            g.Claims.DiceThrown = true;
            g.Claims.RobberOpen = true;
        });
        // Starting the game leaves its own entries in the recorded logs, sounds and commands.
        // Clearing them last lets the tests compare whole lists, not just search for an entry.
        for (int k = 0; k < Count(); ++k)
            (*this)[k].Ui = {};
    }
    void Settle() {
        Run();
        // ASSERT_TRUE leaves only this function when it fails, so the calling test still runs its
        // own checks. Equality covers the shared game: values such as MetropolisTrack, SwapFirst
        // and FreeRoadsLeft differ between programs in passing tests.
        ASSERT_TRUE(CopiesEqual());
    }
};

struct TTheftCase {
    const char* Name;
    bool HideTradings;
    bool ResourcesVisible;
    int Victim;
    std::uint8_t Kind; // that the thief's program names
    int VictimGrain;   // all the victim holds
    std::vector<std::string> Logs; // of Bert (the thief), Cleo (the victim) and Anna
    int StolenGrain;               // what moved
};

class TheftTest : public testing::TestWithParam<TTheftCase> {};

// The thief's program sends one robber message, and each program then words the result for its own
// player. The log, highlights and sounds are therefore checked per program, while the hands are
// read from the host's copy alone, because Settle() has already compared the copies.
TEST_P(TheftTest, LogsForEachProgramAndMovesWhatTheVictimHolds) {
    const TTheftCase& c = GetParam();
    TActionHub hub([&](TGameRules& r) {
        r.HideTradings = c.HideTradings;
        r.ResourcesVisible = c.ResourcesVisible;
    });
    // The kinds left out of the list become 0, so the victim holds grain or nothing. That makes
    // the random draw predictable: with 2 grain in hand, grain is the only kind it can give.
    hub.OnEveryCopy([&](TGame& g) { g.Player(Cleo).Resources = {0, static_cast<std::int8_t>(c.VictimGrain)}; });
    hub[Bert].Session.Send(TRobberMessage{Forest, static_cast<std::int8_t>(c.Victim), Bert, c.Kind});
    hub.Settle();

    // This order matches Logs in the cases, not the seats, so i picks the expected text and
    // programs[i] picks the program.
    const std::vector<int> programs{Bert, Cleo, Anna};
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const auto& ui = hub[programs[i]].Ui;
        EXPECT_EQ(ui.Log, std::vector<std::string>{c.Logs[i]}) << "program " << programs[i];
        EXPECT_TRUE((hub[programs[i]].Game.Tiles[Forest].Robber));
        EXPECT_EQ(ui.BoardRedraws, 1);
        // The others see where the robber went; the thief moved it.
        EXPECT_EQ(ui.Highlights,
                  programs[i] == Bert ? std::vector<TPoint>{} : std::vector<TPoint>{TileCentre(Forest)});
    }
    // The 2 is the grain Bert starts with. In the case "Shown" Bert ends with 2 + 1 = 3 and Cleo
    // with 2 - 1 = 1; with an empty hand both sums stay unchanged.
    EXPECT_EQ(hub[Anna].Game.Player(Bert).GetResource(rkGrain), 2 + c.StolenGrain);
    // Nobody is not a seat, so there is no hand to look up in that case.
    if (c.Victim != Nobody) {
        EXPECT_EQ(hub[Anna].Game.Player(c.Victim).GetResource(rkGrain), c.VictimGrain - c.StolenGrain);
    }
    // StolenGrain is 0 or 1 and so serves as the expected number of sounds. A theft plays soStolen
    // for the thief and soRobbed for the victim; without one, Anna, who is neither, hears
    // soNothingStolen once, from 1 - 0.
    EXPECT_EQ(Count(hub[Bert].Ui.Sounds, soStolen), c.StolenGrain);
    EXPECT_EQ(Count(hub[Cleo].Ui.Sounds, soRobbed), c.StolenGrain);
    EXPECT_EQ(Count(hub[Anna].Ui.Sounds, soNothingStolen), 1 - c.StolenGrain);
}

// The first three cases show how the two rules combine. HideTradings removes the kind from the log
// of a program that is neither thief nor victim, and ResourcesVisible brings it back, since the
// hands can then be seen anyway. Thief and victim read the kind in all three.
INSTANTIATE_TEST_SUITE_P(
    Cases, TheftTest,
    testing::Values(TTheftCase{"Shown",
                               false,
                               false,
                               Cleo,
                               rkGrain,
                               2,
                               {"You stole grain from Cleo.", "Bert stole grain from you.",
                                "Bert stole grain from Cleo."},
                               1},
                    TTheftCase{
                        "HiddenFromThirdPrograms",
                        true,
                        false,
                        Cleo,
                        rkGrain,
                        2,
                        {"You stole grain from Cleo.", "Bert stole grain from you.", "Bert stole from Cleo."},
                        1},
                    TTheftCase{"HiddenButVisibleResources",
                               true,
                               true,
                               Cleo,
                               rkGrain,
                               2,
                               {"You stole grain from Cleo.", "Bert stole grain from you.",
                                "Bert stole grain from Cleo."},
                               1},
                    // The host draws from what the victim holds, whatever kind the thief named.
                    TTheftCase{"AKindTheVictimLacks",
                               false,
                               false,
                               Cleo,
                               rkOre,
                               2,
                               {"You stole grain from Cleo.", "Bert stole grain from you.",
                                "Bert stole grain from Cleo."},
                               1},
                    TTheftCase{"AnEmptyHand",
                               false,
                               false,
                               Cleo,
                               rkGrain,
                               0,
                               {"Nothing stolen.", "Nothing stolen.", "Nothing stolen."},
                               0},
                    TTheftCase{"Nobody",
                               false,
                               false,
                               Nobody,
                               rkNothing,
                               2,
                               {"Nothing stolen.", "Nothing stolen.", "Nothing stolen."},
                               0}),
    [](const testing::TestParamInfo<TTheftCase>& info) { return info.param.Name; });

// Chance is the host's: a client's thief takes the kind that the host draws from the victim's hand
// with its own generator, whatever kind it named; the host's own thief's draw stands.
TEST(RobberTest, TheHostDrawsTheKindAClientsThiefTakes) {
    // The same message is sent once by a client and once by the host. Only the first may be
    // overruled, so the expected kind and the expected use of the generator both depend on
    // HostDraws.
    const struct {
        const char* Name;
        int Thief;
        bool HostDraws;
    } cases[] = {{"a client's thief", Bert, true}, {"the host's thief", Anna, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TActionHub hub;
        // One card of each of five kinds makes the theft easy to read: the kind taken falls to 0
        // and 4 of the 5 cards remain.
        hub.OnEveryCopy([](TGame& g) { g.Player(Cleo).Resources = {0, 1, 1, 1, 1, 1}; });
        // Drawing from a copy of the host's generator foretells the host's draw without advancing
        // the real one. The copy must be made before the message is sent, or the two would no
        // longer be at the same position.
        TRandom hostGenerator = hub[Anna].Random;
        const int drawn = hub[Anna].Game.Player(Cleo).RandomResource(hostGenerator);
        // The named kind must differ from the drawn one, otherwise the test could not tell which
        // of them was used. Ore is named unless ore was drawn, and then grain.
        const std::uint8_t named = drawn == rkOre ? rkGrain : rkOre;
        const int thiefHeld = hub[Anna].Game.Player(c.Thief).ResourceCount();
        const std::uint64_t unused = hub[Anna].Random.Position();

        hub[c.Thief].Session.Send(TRobberMessage{Forest, Cleo, SeatField(c.Thief), named});
        hub.Settle();

        const int taken = c.HostDraws ? drawn : named;
        for (int k = 0; k < hub.Count(); ++k) {
            EXPECT_EQ(hub[k].Game.Player(Cleo).GetResource(taken), 0) << "program " << k;
            EXPECT_EQ(hub[k].Game.Player(Cleo).ResourceCount(), 4);
            EXPECT_EQ(hub[k].Game.Player(c.Thief).ResourceCount(), thiefHeld + 1);
        }
        // The position shows how often the generator was used. For a client's thief it must match
        // the copy that made one draw; for the host's own thief it must not have moved, because a
        // second draw would replace a choice already made.
        EXPECT_EQ(hub[Anna].Random.Position(), c.HostDraws ? hostGenerator.Position() : unused);
    }
}

TEST(RobberTest, ASeaTileTakesThePirateAndTheRobberStays) {
    TActionHub hub;
    hub.OnEveryCopy([](TGame& g) {
        g.Tiles[Forest].Robber = true;
        g.Tiles[{5, 5}].Pirate = true;
        // The chase corner is set beforehand so that its reset to NoPoint can be seen.
        g.ChaseCorner = {4, 2};
    });
    hub[Anna].Session.Send(TRobberMessage{Sea, Nobody, Anna, rkNothing});
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        const TGame& g = hub[k].Game;
        EXPECT_TRUE(g.Tiles[Sea].Pirate);
        // The extra parentheses are needed because the preprocessor would take the comma in {5, 5}
        // for the end of the macro's first argument. Square brackets and braces do not protect a
        // comma.
        EXPECT_FALSE((g.Tiles[{5, 5}].Pirate));
        EXPECT_TRUE(g.Tiles[Forest].Robber);
        EXPECT_EQ(g.ChaseCorner, NoPoint) << "placed: the chase is over";
    }
}

TEST(RobberTest, AMessageNamingNoPlayerOrNoTileIsOutOfStep) {
    TActionHub hub;
    // The digest comes from Anna's copy and is compared with Bert's after the messages. This works
    // because the copies start alike, and it shows that neither message changed anything.
    const std::uint64_t before = GameDigest(hub[Anna].Game);
    // Seat 5 does not exist among three players, and {9, 4} in the next message is off the board.
    // Both are sent through the session directly, so they skip the checks that Actions makes
    // before sending.
    hub[Anna].Session.Send(TRobberMessage{Forest, 5, Anna, rkGrain});
    hub[Anna].Session.Send(TRobberMessage{{9, 4}, Nobody, Anna, rkNothing});
    hub.Settle();
    EXPECT_EQ(GameDigest(hub[Bert].Game), before);
    EXPECT_EQ(hub[Anna].Ui.Messages, (std::vector<std::string>{"Sync Error; unknown player.",
                                                               "Sync Error; position is not on the board."}));
    EXPECT_TRUE(hub[Bert].Ui.Messages.empty()) << "nothing was passed on";
}

TEST(PlaceRobberTest, RobsTheOneNeighbourAndEndsTheMode) {
    TActionHub hub;
    EXPECT_TRUE(hub[Bert].Actions.PlaceRobber(Forest).Accepted());
    hub.Settle();
    EXPECT_EQ(hub[Bert].Ui.Commands, std::vector<TBoardMode>{TBoardMode::EndOfTurn});
    EXPECT_TRUE(hub[Bert].Ui.Questions.empty()) << "another player's settlement asks nothing";
    // Each hand starts with 3 cards, so Cleo goes down to 2 and Bert up to 4.
    EXPECT_EQ(hub[Anna].Game.Player(Cleo).ResourceCount() + 1, 3);
    EXPECT_EQ(hub[Anna].Game.Player(Bert).ResourceCount(), 4);
}

TEST(PlaceRobberTest, ANoToTheQuestionOrARefusalSendsNothing) {
    TActionHub hub;
    // The answer is queued before the call because PlaceRobber() asks during the call and goes on
    // at once with the reply.
    hub[Bert].Ui.YesNoAnswers.push_back(false);
    EXPECT_FALSE(hub[Bert].Actions.PlaceRobber({3, 2}).Accepted());
    EXPECT_EQ(hub[Bert].Ui.Questions,
              std::vector<std::string>{"Are you sure you want to place the robber in the desert?"});
    // This corner of the grid fails the check on the target itself, so it brings the error message
    // and sound but no second question. The refused question above leaves neither, which is why
    // the lists below hold one entry each.
    EXPECT_FALSE(hub[Bert].Actions.PlaceRobber({9, 9}).Accepted());
    hub.Settle();
    EXPECT_FALSE((hub[Anna].Game.Tiles[{3, 2}].Robber));
    EXPECT_EQ(hub[Bert].Ui.Messages, std::vector<std::string>{"Aim better"});
    EXPECT_EQ(hub[Bert].Ui.Sounds, std::vector<TEventSound>{soError});
    // No change of board mode was asked for, so after a refusal the player is still in the mode
    // for placing the robber.
    EXPECT_TRUE(hub[Bert].Ui.Commands.empty());
}

TEST(PlaceRobberTest, APlayerWhoHasLeftIsNotRobbed) {
    TActionHub hub;
    // Cleo is the only neighbour of the forest, so with that seat disconnected no victim is left.
    // The robber still moves, and the log reports an empty theft.
    hub.OnEveryCopy([](TGame& g) { g.Player(Cleo).SetConnected(false); });
    hub[Bert].Actions.PlaceRobber(Forest);
    hub.Settle();
    EXPECT_EQ(hub[Anna].Ui.Log, std::vector<std::string>{"Nothing stolen."});
    EXPECT_EQ(hub[Anna].Game.Player(Cleo).ResourceCount(), 3);
}

TEST(PlaceRobberTest, TheBishopRobsEveryOtherNeighbourOnce) {
    TActionHub hub;
    hub.OnEveryCopy([](TGame& g) {
        // With these two the forest has a settlement of each player: Cleo at (4,2), Bert at (5,2)
        // and Anna at (6,3). Bert's own must be passed over.
        for (TPoint c : {TPoint{5, 2}, TPoint{6, 3}}) {
            g.Corners[c].Piece = cpSettlement;
            g.Corners[c].Owner = c == TPoint{5, 2} ? Bert : Anna;
        }
    });
    hub[Bert].Actions.PlaceRobberRobbingAll(Forest);
    hub.Settle();
    // One log line comes from each victim. Bert rises from 3 cards to 5, and Anna and Cleo each
    // fall from 3 to 2.
    EXPECT_EQ(hub[Bert].Ui.Log.size(), 2u);
    EXPECT_EQ(hub[Anna].Game.Player(Bert).ResourceCount(), 5);
    EXPECT_EQ(hub[Anna].Game.Player(Anna).ResourceCount(), 2);
    EXPECT_EQ(hub[Anna].Game.Player(Cleo).ResourceCount(), 2);
}

TEST(CityImprovementTest, LogsEverywhereAndAsksForTheMetropolisOnlyOnTheImproversProgram) {
    TActionHub hub([](TGameRules& r) { r.VeldraneRules = true; });
    hub.OnEveryCopy([](TGame& g) {
        // The step from level 3 to level 4 takes 4 cloth, exactly what Bert is given, so the hand
        // is empty of cloth afterwards. Reaching level 4 is what opens the choice of a metropolis,
        // and the city on (8,3) gives it a place to stand.
        g.Player(Bert).SetCityLevel(rkCloth, 3);
        g.Player(Bert).Resources[rkCloth] = 4;
        g.Corners[{8, 3}].Piece = cpCity;
        g.Corners[{8, 3}].Owner = Bert;
    });
    EXPECT_TRUE(RunBuild(hub[Bert].Session, TBuildItem::Trade, {}).Accepted());
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Ui.Log.front(), "Bert increases citylevel of Trade.");
        EXPECT_EQ(hub[k].Game.Player(Bert).GetCityLevel(rkCloth), 4);
        EXPECT_EQ(hub[k].Game.Player(Bert).GetResource(rkCloth), 0) << "paid at once";
    }
    // The pending metropolis is a matter of Bert's program alone, since only that player has to
    // choose a city. The level and the payment above are shared and appear in every copy.
    EXPECT_EQ(hub[Bert].Game.MetropolisTrack, rkCloth);
    EXPECT_EQ(hub[Anna].Game.MetropolisTrack, 0);
    EXPECT_EQ(hub[Bert].Ui.Commands, std::vector<TBoardMode>{TBoardMode::Metropolis});

    // Placing is a second message: it turns the city into a metropolis on each board and clears
    // the pending track on Bert's program, which then returns to the normal turn mode.
    EXPECT_TRUE(hub[Bert].Actions.PlaceMetropolis({8, 3}).Accepted());
    hub.Settle();
    EXPECT_EQ((hub[Cleo].Game.Corners[{8, 3}].Piece), cpTradeMetropolis);
    EXPECT_EQ(hub[Bert].Game.MetropolisTrack, 0);
    EXPECT_EQ(hub[Bert].Ui.Commands.back(), TBoardMode::EndOfTurn);
}

TEST(CityImprovementTest, ARefusedImprovementSendsNothing) {
    TActionHub hub([](TGameRules& r) { r.VeldraneRules = true; });
    // Bert's hand of grain and wood has no paper in it. The refusal comes from Bert's own program,
    // with an error sound, and Anna's copy never sees an improvement.
    EXPECT_FALSE(RunBuild(hub[Bert].Session, TBuildItem::Science, {}).Accepted());
    hub.Settle();
    EXPECT_EQ(hub[Bert].Ui.Sounds, std::vector<TEventSound>{soError});
    EXPECT_EQ(hub[Anna].Game.Player(Bert).GetCityLevel(rkPaper), 0);
}

TEST(SwapTest, TheLogNamesTheActivePlayerWhoeverSentIt) {
    TActionHub hub; // in Bert's turn
    // Anna sends although it is Bert's turn, which separates the two roles: both the log and the
    // choice of who gets the rings follow the active player. Anna therefore sees the rings in
    // spite of being the sender.
    hub[Anna].Session.Send(TSwapNumbersMessage{Forest, {3, 3}});
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Ui.Log, std::vector<std::string>{"Bert swaps 6 and 3"});
        EXPECT_EQ(hub[k].Game.Tiles[Forest].Number, 3);
        EXPECT_EQ((hub[k].Game.Tiles[{3, 3}].Number), 6);
        // Bert, whose turn it is, knows his own swap.
        const std::vector<TPoint> rings{TileCentre(Forest), TileCentre({3, 3})};
        EXPECT_EQ(hub[k].Ui.Highlights, k == Bert ? std::vector<TPoint>{} : rings);
    }
}

TEST(SwapTest, TheCommandTakesTwoSwappableTilesThenSends) {
    TActionHub hub;
    // The forest normally carries a 6, which may not be swapped, so it gets a 9 here. The hills
    // keep their 3, which is allowed.
    hub.OnEveryCopy([](TGame& g) { g.Tiles[Forest].Number = 9; });
    hub[Anna].Actions.BeginSwap();
    EXPECT_FALSE(hub[Anna].Actions.ChooseSwapTile({3, 2}).Accepted()) << "a desert";
    EXPECT_EQ(hub[Anna].Ui.Messages, std::vector<std::string>{"2,6,8 and 12 are not allowed."});
    EXPECT_TRUE(hub[Anna].Actions.ChooseSwapTile(Forest).Accepted());
    // The first tile is remembered only on the program that chose it. The message goes out when
    // the second tile is accepted, and SwapFirst is then cleared for the next swap.
    EXPECT_EQ(hub[Anna].Game.SwapFirst, Forest);
    hub.Settle();
    EXPECT_EQ(hub[Bert].Game.Tiles[Forest].Number, 9) << "nothing sent after one tile";
    EXPECT_TRUE(hub[Anna].Actions.ChooseSwapTile({3, 3}).Accepted());
    hub.Settle();
    EXPECT_EQ(hub[Bert].Game.Tiles[Forest].Number, 3);
    EXPECT_EQ(hub[Anna].Game.SwapFirst, NoPoint);
    // The modes follow the calls: BeginSwap() asks for the first tile, an accepted tile for the
    // second, and the second tile ends the mode. The refused desert adds no mode, only the soError
    // that opens the list of sounds.
    EXPECT_EQ(hub[Anna].Ui.Commands, (std::vector<TBoardMode>{TBoardMode::FirstSwap, TBoardMode::SecondSwap,
                                                              TBoardMode::EndOfTurn}));
    EXPECT_EQ(hub[Anna].Ui.Sounds, (std::vector<TEventSound>{soError, soDefault, soDefault}));
}

TEST(TraderTest, TheCardAndItsPointMoveToTheNewOwner) {
    TActionHub hub;
    hub.OnEveryCopy([](TGame& g) {
        // Bert starts as owner so that the test sees both sides of the move: the point must leave
        // Bert, 1 to 0, as well as reach Cleo, 0 to 1.
        g.Player(Bert).SetOwnsTrader(true);
        g.ActivePlayer = Cleo;
        NoteCardPlayed(g, Cleo, card::Trader);
    });
    hub[Cleo].Session.Send(TTraderMessage{Cleo, rkWool});
    hub.Settle();
    const TGame& g = hub[Anna].Game;
    EXPECT_FALSE(g.Player(Bert).OwnsTrader);
    EXPECT_EQ(g.Player(Bert).Score, 0);
    EXPECT_TRUE(g.Player(Cleo).OwnsTrader);
    EXPECT_EQ(g.Player(Cleo).Score, 1);
    EXPECT_EQ(g.Player(Cleo).TraderResource, rkWool);
}

struct TRemovalCase {
    const char* Name;
    int Owner;
    bool Ship;
    const char* Log;
};

class RemoveRouteTest : public testing::TestWithParam<TRemovalCase> {};

TEST_P(RemoveRouteTest, ReturnsThePieceAndAFreeOneOnlyOnTheOwnersProgram) {
    const TRemovalCase& c = GetParam();
    TActionHub hub;
    hub.OnEveryCopy([&](TGame& g) {
        NoteCardPlayed(g, Bert, card::Diplomat);
        AddRoute(g.Routes, {6, 2}, {7, 2}, c.Owner, c.Ship);
    });
    // This must be a copy, since the player in the hub changes when the message is applied. It is
    // taken after the route is added, so the comparison below measures the removal alone.
    const TPlayer before = hub[Anna].Game.Player(c.Owner);
    EXPECT_TRUE(hub[Bert].Actions.RemoveRoute({6, 2}, {7, 2}).Accepted());
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        const TGame& g = hub[k].Game;
        EXPECT_TRUE(g.Routes.empty());
        // The free piece belongs to whoever owned the route, not to the remover. When Bert removes
        // Cleo's road, only Cleo's program counts 1 free road; Anna's and Bert's stay at 0.
        EXPECT_EQ(g.FreeRoadsLeft, k == c.Owner ? 1 : 0) << "program " << k;
        // The piece returns to the stock it came from: a road raises RoadsLeft by 1 and leaves
        // ShipsLeft alone, and a ship does the reverse.
        EXPECT_EQ(g.Player(c.Owner).RoadsLeft, before.RoadsLeft + (c.Ship ? 0 : 1));
        EXPECT_EQ(g.Player(c.Owner).ShipsLeft, before.ShipsLeft + (c.Ship ? 1 : 0));
        EXPECT_EQ(hub[k].Ui.Log, std::vector<std::string>{c.Log});
        EXPECT_EQ(hub[k].Ui.Highlights,
                  k == Bert ? std::vector<TPoint>{} : std::vector<TPoint>{SidePixel({6, 2}, {7, 2})})
            << "one ring on the others' boards, none on the remover's";
        EXPECT_EQ(hub[k].Ui.Sounds, std::vector<TEventSound>{soMoveShip});
    }
    EXPECT_EQ(hub[Bert].Ui.Commands, std::vector<TBoardMode>{TBoardMode::EndOfTurn});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveRouteTest,
    testing::Values(TRemovalCase{"OthersRoad", Cleo, false, "Bert removes road of Cleo."},
                    TRemovalCase{"OwnRoad", Bert, false, "Bert removes road of Bert."},
                    TRemovalCase{"OthersShip", Anna, true, "Bert removes ship of Anna."}),
    [](const testing::TestParamInfo<TRemovalCase>& info) { return info.param.Name; });

TEST(RemoveRouteTest, NoPieceThereIsOutOfStep) {
    TActionHub hub;
    hub.OnEveryCopy([](TGame& g) { NoteCardPlayed(g, Bert, card::Diplomat); });
    // Sending directly skips the check in Actions, so the host has to find out that no route lies
    // there. A client's bad message ends as a line in the host's log, while the host's own bad
    // messages in the robber test bring up a "Sync Error" message.
    hub[Bert].Session.Send(TRemoveRouteMessage{Bert, {6, 2}, {7, 2}});
    hub.Settle();
    EXPECT_TRUE(hub[Anna].Ui.Messages.empty());
    EXPECT_EQ(hub[Anna].Ui.Log.back(), "Message 270 from 127.0.0.2 dropped: There is no road or ship here.");
    EXPECT_TRUE(hub[Bert].Ui.Messages.empty());
}

struct TShortCase {
    const char* Name;
    std::uint8_t Kind;
    int Giver;
    int Receiver;
    // The counts are signed. A positive one goes from giver to receiver and a negative one the
    // other way, so a single list can describe both halves of a deal.
    TResourceCounts Wanted;
    TResourceCounts Moved; // to the receiver
};

class ShortGiverTest : public testing::TestWithParam<TShortCase> {};

// Every hand holds 2 grain and 1 wood.
TEST_P(ShortGiverTest, MovesOnlyWhatTheGiverHolds) {
    const TShortCase& c = GetParam();
    TActionHub hub;
    hub[Anna].Session.Send(
        TTransferMessage{static_cast<std::int8_t>(c.Giver), static_cast<std::int8_t>(c.Receiver), c.Wanted},
        c.Kind);
    hub.Settle();
    const TGame& g = hub[Bert].Game;
    TResourceCounts expected{0, 2, 0, 1, 0, 0, 0, 0, 0};
    // The cast is needed because adding two int8 values gives an int. Negative amounts lower the
    // expected hand: in the deal Bert's wood is 1 - 1 = 0 and the grain 2 + 1 = 3.
    for (std::size_t kind = 1; kind < expected.size(); ++kind)
        expected[kind] = static_cast<std::int8_t>(expected[kind] + c.Moved[kind]);
    EXPECT_EQ(g.Player(c.Receiver).Resources, expected);
}

// Each amount is cut to what its own giver holds. The theft asks for 3 grain and 2 wood and gets 2
// and 1. In the deal Bert owes 4 wood but holds 1, so -4 becomes -1. The bank has no hand to run
// short, and all 9 arrive.
INSTANTIATE_TEST_SUITE_P(Cases, ShortGiverTest,
                         testing::Values(TShortCase{"Theft",
                                                    tfPresentOrTheft,
                                                    Cleo,
                                                    Bert,
                                                    {0, 3, 0, 2, 0, 0, 0, 0, 0},
                                                    {0, 2, 0, 1, 0, 0, 0, 0, 0}},
                                         TShortCase{"BothHalvesOfADeal",
                                                    tfDeal,
                                                    Cleo,
                                                    Bert,
                                                    {0, 1, 0, -4, 0, 0, 0, 0, 0},
                                                    {0, 1, 0, -1, 0, 0, 0, 0, 0}},
                                         TShortCase{"TheBankHasPlenty",
                                                    tfFreeChoice,
                                                    Nobody,
                                                    Bert,
                                                    {0, 0, 0, 0, 0, 9, 0, 0, 0},
                                                    {0, 0, 0, 0, 0, 9, 0, 0, 0}}),
                         [](const testing::TestParamInfo<TShortCase>& info) { return info.param.Name; });

TEST(ShortGiverTest, TheLogNamesWhatMoved) {
    TActionHub hub;
    hub[Anna].Session.Send(TTransferMessage{Cleo, Bert, {0, 5, 0, 0, 0, 0, 0, 0, 0}}, tfPresentOrTheft);
    hub.Settle();
    // Five grain were asked for and 2 moved, so the log must be written from the amount moved. The
    // comparison is exact, including the blank at the end.
    EXPECT_EQ(hub[Anna].Ui.Log, std::vector<std::string>{"Bert receives 2 grain from Cleo "});
    EXPECT_EQ(hub[Anna].Game.Player(Cleo).GetResource(rkGrain), 0);
}

} // namespace
} // namespace kelvo
