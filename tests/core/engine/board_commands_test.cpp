// The game table without a window: the prompt with its colour and buttons, the command bar, the
// clicks each prompt answers and the build menu, over three programs whose copies must agree.

#include "engine/board_commands.h"

#include "program_hub.h"
#include "support/hover.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kelvo {
namespace {

using test::OnCorner;
using test::OnSide;
using test::OnTile;
using test::TProgramHub;

using test::Anna; // hosts
using test::Bert;
// The buttons expected at the end-of-turn prompt. The dice flag is left out because the throw is
// already behind the player by then.
constexpr int EveryButtonButDice = cbPlayCard | cbBuyCard | cbTrade | cbEndTurn;
// Nine of each kind except entry 0, which starts at zero. Tests that work out a payment subtract
// the remaining hand from this one, so a kind standing at 7 afterwards means 2 were paid.
constexpr TResourceCounts Plenty{0, 9, 9, 9, 9, 9, 9, 9, 9};

// The tests call this with a recorded list and a sound. Inside TCommandHub the name finds the
// inherited member without arguments instead, which gives the number of programs.
int Count(const std::vector<TEventSound>& sounds, TEventSound sound) {
    return static_cast<int>(std::ranges::count(sounds, sound));
}

// Three programs on a map whose middle is land, each with the parts a player's table uses.
struct TCommandHub : TProgramHub {
    // Rules and land go onto the copies before StartGame, so the game begins on the same map
    // everywhere. The block is six by six tiles, all numbered 5; tests that need another number
    // change it afterwards on every copy.
    explicit TCommandHub(bool veldrane = false) : TProgramHub(3) {
        OnEveryCopy([&](TGame& game) {
            game.GameRules.VeldraneRules = veldrane;
            game.GameRules.NoRobberTurn3 = false;
            for (int column = 1; column <= 6; ++column)
                for (int row = 1; row <= 6; ++row)
                    game.Tiles[{column, row}] = {.Kind = tkForest, .Number = 5, .Island = 0, .Visible = true};
        });
        // The order inside the loop matters: the cards take a reference to the chat just made, and
        // the commands take references to the trade, chat and cards of the same program. The
        // vectors hold pointers, so those references stay good while the vectors grow.
        for (int k = 0; k < Count(); ++k) {
            Trades.push_back(std::make_unique<TTrade>((*this)[k].Session));
            Chats.push_back(std::make_unique<TChat>((*this)[k].Session));
            Cards.push_back(std::make_unique<TCards>((*this)[k].Session, (*this)[k].Actions,
                                                     (*this)[k].Knights, *Chats.back()));
            Commands.push_back(std::make_unique<TBoardCommands>(
                (*this)[k].Session, (*this)[k].Turns, (*this)[k].Actions, (*this)[k].Knights,
                (*this)[k].Barbarians, *Trades.back(), *Chats.back(), *Cards.back()));
        }
        StartGame();
    }
    TBoardCommands& Table(int program) { return *Commands.at(static_cast<std::size_t>(program)); }
    test::TRecordingUi& Ui(int program) { return (*this)[program].Ui; }
    TGame& Game(int program) { return (*this)[program].Game; }
    // The way to act in these tests: do something at one table, deliver what it sent, then compare
    // the copies. A failed assertion here leaves only Step, not the test that called it, so the
    // lines after the call still run. What one action does twice before delivery belongs in a
    // single Step.
    template <typename F> void Step(F&& action) {
        action();
        Run();
        ASSERT_TRUE(CopiesEqual());
    }
    // The same hand on every copy.
    void Hand(int seat, const TResourceCounts& counts) {
        // Written straight into the copies without a message, so it costs no turn and leaves them
        // equal. Setting the hand of one program alone would make the next Step fail.
        OnEveryCopy([&](TGame& game) { game.Player(seat).Resources = counts; });
    }
    // Every player's two set-up turns pass, each placing a settlement and a road at `places`.
    void PlaySetup() {
        // One corner per set-up turn, three players times two turns, taken in the order the turns
        // come and not by seat. Anna has the first and the last, (4,2) and (10,4), and the later
        // tests rely on that. Each road runs from the corner to the next higher X, so hers are
        // (4,2)-(5,2) and (10,4)-(11,4).
        const TPoint corners[] = {{4, 2}, {8, 2}, {4, 6}, {8, 6}, {6, 4}, {10, 4}};
        int next = 0;
        while (Game(0).TurnNumber < 3) {
            // Read again on each pass, because the road click at the end of the pass hands the
            // turn on. The click has to come from the table of the player whose turn it is.
            const int active = Game(0).ActivePlayer;
            const TPoint corner = corners[next++];
            Step([&] { Table(active).Click(OnCorner(corner)); });
            // The road click makes sense only once the settlement was accepted. Stopping here
            // names the corner that was refused instead of letting the later clicks fail for an
            // unclear reason.
            ASSERT_EQ(Game(active).Mode, TBoardMode::SetupRoute)
                << "settlement at " << corner.X << "," << corner.Y;
            Step([&] { Table(active).Click(OnSide(corner, {corner.X + 1, corner.Y})); });
        }
    }
    // Anna's first normal turn, after her dice and the clean-up.
    void ToBuildingTime() {
        PlaySetup();
        // Typed dice keep the turn predictable: 3 and 5 make 8, which is neither the robber's 7
        // nor the 5 on the hub's tiles. A random throw could end in another prompt than the one
        // asserted next.
        Step([&] { Table(Anna).ThrowDice("35S"); });
        ASSERT_EQ(Game(Anna).Mode, TBoardMode::EndOfTurn);
    }
    std::vector<std::unique_ptr<TTrade>> Trades;
    std::vector<std::unique_ptr<TChat>> Chats;
    std::vector<std::unique_ptr<TCards>> Cards;
    std::vector<std::unique_ptr<TBoardCommands>> Commands;
};

struct TPromptCase {
    TBoardMode Prompt;
    TPromptColour Colour;
    // Zero and -1 differ: 0 expects one call that switches the buttons off, -1 expects no call.
    int Buttons; // -1: the prompt leaves them as they were
};

TEST(PromptTest, EachPromptHasItsColourAndTheSamePromptAgainSetsItsButtonsAgain) {
    TCommandHub hub;
    test::TRecordingUi& ui = hub.Ui(Bert);
    // The end-of-turn row stands twice in a row on purpose. The second pass sets a prompt that is
    // already showing, and the mask must still reach the window again.
    const TPromptCase cases[] = {
        {TBoardMode::NotYourTurn, TPromptColour::Red, cbPlayCard},
        {TBoardMode::Wait, TPromptColour::Aqua, 0},
        {TBoardMode::EndOfTurn, TPromptColour::Lime, EveryButtonButDice},
        {TBoardMode::EndOfTurn, TPromptColour::Lime, EveryButtonButDice},
        {TBoardMode::ThrowDice, TPromptColour::Lime, -1},
        {TBoardMode::Robber, TPromptColour::Lime, -1},
    };
    for (const TPromptCase& c : cases) {
        // Emptied before each prompt, so the comparison below sees just the calls this prompt
        // made. Without it the repeated end-of-turn row could pass on the mask of the row before.
        ui.ButtonMasks.clear();
        hub.Game(Bert).SetMode(c.Prompt);
        EXPECT_EQ(BoardModeRow(c.Prompt).Colour, c.Colour) << BoardModeRow(c.Prompt).Caption;
        EXPECT_EQ(hub.Game(Bert).Mode, c.Prompt);
        EXPECT_EQ(ui.Commands.back(), c.Prompt);
        EXPECT_EQ(ui.ButtonMasks, c.Buttons < 0 ? std::vector<int>{} : std::vector<int>{c.Buttons})
            << c.Prompt;
    }
}

TEST(PromptTest, ANormalTurnOffersThePlayableAlchemistBesideTheDice) {
    // The card is put into Anna's hand after her turn has begun, when her buttons are already set.
    // The test therefore plays a full round, so that her next turn starts with the card in hand.
    // Without the card the same round must offer the dice alone.
    for (const bool alchemist : {false, true}) {
        TCommandHub hub;
        hub.PlaySetup();
        if (alchemist)
            hub.OnEveryCopy([](TGame& game) { game.Player(Anna).AddCard({dkScience, 1, 1, 0}, true); });
        // Anna's next turn, after Bert's and Cleo's.
        for (int seat = 0; seat < 3; ++seat) {
            const int active = hub.Game(0).ActivePlayer;
            hub.Step([&] { hub.Table(active).ThrowDice("35S"); });
            hub.Step([&] { hub.Table(active).EndTurn(); });
        }
        ASSERT_EQ(hub.Game(0).ActivePlayer, Anna);
        EXPECT_EQ(hub.Game(Anna).ButtonMask, alchemist ? cbDice | cbPlayCard : cbDice);
        EXPECT_EQ(hub.Game(Anna).Mode, alchemist ? TBoardMode::ThrowDiceOrPlayCard : TBoardMode::ThrowDice);
        // Bert's side is the same in both runs: the waiting player keeps the card button whatever
        // Anna holds.
        EXPECT_EQ(hub.Game(Bert).ButtonMask, cbPlayCard);
        EXPECT_EQ(hub.Game(Bert).Mode, TBoardMode::NotYourTurn);
    }
}

TEST(DiceTest, DiceClickedTwiceThrowOnce) {
    TCommandHub hub;
    hub.PlaySetup();
    // Both throws sit in one Step, so the second comes before any message of the first was
    // delivered. In two Steps the first throw would be finished and the quick double click would
    // go untested.
    hub.Step([&] {
        hub.Table(Anna).ThrowDice();
        hub.Table(Anna).ThrowDice();
    });
    EXPECT_EQ(hub.Ui(Bert).Dice.size(), 1u);
}

TEST(DiceTest, AutoDiceThrowsAsTheTurnStarts) {
    TCommandHub hub;
    // Set while the set-up is still to be played. The last set-up click then starts Anna's first
    // normal turn, and the dice must fall without any call to ThrowDice. A count of one also shows
    // that the set-up turns threw nothing.
    hub.OnEveryCopy([](TGame& game) { game.AutoDice = true; });
    hub.PlaySetup();
    EXPECT_TRUE(hub.Game(Anna).DiceThrown);
    EXPECT_EQ(hub.Ui(Bert).Dice.size(), 1u);
}

struct TTypedCase {
    const char* Typed;
    bool Veldrane;
    bool Accepted;
    // The two number dice, then the event die as a number; left empty for input that is refused.
    std::array<int, 3> Dice;
};

// Without the Veldrane rules there is no event die to type: two dice do.
TEST(DiceTest, TypedDiceAreCheckedBeforeAnythingChanges) {
    // Letters stand for event faces in either case: S is 1, B is 2 and "t" is 3. A digit works
    // there too, so "255" gives 2, 5, 5. Two dice pass only without the Veldrane rules, and the
    // third is then 1, so "12" gives 1, 2, 1. Refused are a 7 on a number die, letters in place of
    // numbers, an unknown letter such as X, and too few or too many characters.
    const TTypedCase cases[] = {
        {"12S", false, true, {1, 2, 1}}, {"66B", true, true, {6, 6, 2}}, {"34t", true, true, {3, 4, 3}},
        {"255", false, true, {2, 5, 5}}, {"70T", true, false, {}},       {"ab1", false, false, {}},
        {"12", false, true, {1, 2, 1}},  {"12", true, false, {}},        {"1234", false, false, {}},
        {"17S", true, false, {}},        {"12X", true, false, {}},       {"7", false, false, {}},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.Veldrane ? " (Veldrane)" : ""));
        TCommandHub hub(c.Veldrane);
        hub.PlaySetup();
        test::TRecordingUi& ui = hub.Ui(Anna);
        // The refused cases compare the whole list of messages, so anything said during the set-up
        // must be gone first.
        ui.Messages.clear();
        hub.Step([&] { hub.Table(Anna).ThrowDice(c.Typed); });
        if (c.Accepted) {
            ASSERT_EQ(hub.Ui(Bert).Dice.size(), 1u);
            EXPECT_EQ(hub.Ui(Bert).Dice.back(), c.Dice);
            ASSERT_FALSE(hub.Ui(Bert).ChatLines.empty());
            // Typed dice are announced in the chat, so the other players see that the throw was
            // chosen.
            EXPECT_EQ(hub.Ui(Bert).ChatLines.back().Text, "I am cheating !");
            // An accepted throw uses up the dice of this turn, and what follows is about a refusal
            // that leaves them unused.
            continue;
        }
        EXPECT_TRUE(hub.Ui(Bert).Dice.empty());
        EXPECT_EQ(ui.Messages, std::vector<std::string>{c.Veldrane
                                                            ? "Type three dice: two numbers 1 to 6 and B, S, T, "
                                                              "P or 1 to 6."
                                                            : "Type two dice: two numbers 1 to 6."});
        EXPECT_EQ(Count(ui.Sounds, soError), 1);
        EXPECT_FALSE(hub.Game(Anna).DiceThrown) << "the turn goes on";
        // The refusal must not have used up the throw: a plain throw afterwards goes through and
        // is the first one Bert sees.
        hub.Step([&] { hub.Table(Anna).ThrowDice(); });
        EXPECT_EQ(hub.Ui(Bert).Dice.size(), 1u);
    }
}

TEST(EndTurnTest, EndingBeforeFinishingWarnsWithThePromptAndGoesOnOnlyOnOk) {
    TCommandHub hub;
    hub.PlaySetup();
    test::TRecordingUi& ui = hub.Ui(Anna);
    // The answer the recorded window gives to the next yes-or-no question. With no, the turn stays
    // with Anna; the same call with yes passes it to Bert.
    ui.YesNoAnswers = {false};
    hub.Step([&] { hub.Table(Anna).EndTurn(); });
    ASSERT_EQ(ui.Questions.size(), 1u);
    // The question opens with the caption of the prompt still showing, here the one for the dice,
    // because the set-up ends before anything is thrown.
    EXPECT_EQ(ui.Questions[0],
              "Throw dice\n\nBecause this is still a Beta-version, you may end your turn anyway.\n"
              "Are you sure you want to end your turn?");
    EXPECT_EQ(hub.Game(0).ActivePlayer, Anna);
    ui.YesNoAnswers = {true};
    hub.Step([&] { hub.Table(Anna).EndTurn(); });
    EXPECT_EQ(hub.Game(0).ActivePlayer, Bert);
}

TEST(EndTurnTest, TooManyCardsInAVeldraneGameKeepTheTurn) {
    TCommandHub hub(true);
    // The dice are thrown first, so that the hand limit is what holds the turn and not the
    // question about an unfinished turn.
    hub.ToBuildingTime();
    hub.OnEveryCopy([](TGame& game) {
        // Two cards against a limit of one is the smallest hand that is too big.
        game.GameRules.MaxCardsInHand = 1;
        game.Player(Anna).AddCard({dkTrade, 1, 1, 0}, true);
        game.Player(Anna).AddCard({dkTrade, 2, 1, 0}, true);
    });
    hub.Step([&] { hub.Table(Anna).EndTurn(); });
    EXPECT_EQ(
        hub.Ui(Anna).Messages.back(),
        "You have too many developmentcards. You have to play or discard a card before you can continue.");
    EXPECT_EQ(hub.Game(0).ActivePlayer, Anna);
}

TEST(EndTurnTest, ALiftedShipGoesBackWhenTheTurnEndsBeforeItIsPlaced) {
    TCommandHub hub;
    hub.OnEveryCopy([](TGame& game) { game.GameRules.ShipsAllowed = true; });
    hub.ToBuildingTime();
    // A ship of Anna's on the coast, open at its far end, built in an earlier turn.
    const TPoint a{15, 2}, b{16, 2};
    // The first ship joins the settlement to the second one, which leaves (16,2) as the open end,
    // so the second may be lifted. The pieces are written into the copies directly instead of
    // being built, since a build would count as made in this turn.
    hub.OnEveryCopy([&](TGame& game) {
        game.Corners[(TPoint{14, 2})].Piece = cpSettlement;
        game.Corners[(TPoint{14, 2})].Owner = Anna;
        game.Routes.push_back({{14, 2}, a, true, Anna});
        game.Routes.push_back({a, b, true, Anna});
    });
    // FindRoute returns the owner and writes the ship flag through the pointer, so the call has to
    // stand left of the && that reads the flag. It asks Bert's copy, which shows that the change
    // travelled and did not stay in Anna's program.
    const auto shipAt = [&](TPoint from, TPoint to) {
        bool ship = false;
        return FindRoute(hub.Game(Bert).Routes, from, to, &ship) == Anna && ship;
    };
    ASSERT_TRUE(shipAt(a, b));
    // RunBuildItem takes no position: it works on the one given to the last OpenBuildMenu, so the
    // menu must be opened first, and within the same player's table.
    hub.Step([&] {
        ASSERT_TRUE(hub.Table(Anna).OpenBuildMenu(OnSide(a, b), false));
        hub.Table(Anna).RunBuildItem(TBuildItem::MoveShip);
    });
    ASSERT_EQ(hub.Game(Anna).Mode, TBoardMode::MovedShip);
    // Lifting already takes the ship off the other copies. Ending the turn must therefore put it
    // back on all of them, and the turn still passes.
    ASSERT_FALSE(shipAt(a, b));
    hub.Step([&] { hub.Table(Anna).EndTurn(); });
    EXPECT_TRUE(shipAt(a, b));
    EXPECT_EQ(hub.Ui(Anna).Messages.back(), "Your ship is back where it was.");
    EXPECT_EQ(hub.Game(0).ActivePlayer, Bert);
}

TEST(SetupClickTest, SettlementThenRoadEndTheSetupTurn) {
    TCommandHub hub;
    test::TRecordingUi& ui = hub.Ui(Anna);
    ASSERT_EQ(hub.Game(Anna).Mode, TBoardMode::SetupSettlement);
    // A side is clicked where a corner is wanted. The messages are not cleared in this test, so
    // the counts further down grow by one with each refused click, from 1 to 3.
    hub.Step([&] { hub.Table(Anna).Click(OnSide({4, 2}, {5, 2})); });
    EXPECT_EQ(ui.Messages, std::vector<std::string>{"aim better"});
    EXPECT_EQ(Count(ui.Sounds, soError), 1);
    hub.Step([&] { hub.Table(Anna).Click(OnCorner({0, 0})); });
    EXPECT_EQ(ui.Messages.size(), 2u) << "a corner off the land is refused";
    EXPECT_EQ(hub.Game(Anna).Mode, TBoardMode::SetupSettlement);

    hub.Step([&] { hub.Table(Anna).Click(OnCorner({4, 2})); });
    EXPECT_EQ(hub.Game(Bert).Corners[(TPoint{4, 2})].Piece, cpSettlement);
    EXPECT_EQ(hub.Game(Anna).Mode, TBoardMode::SetupRoute);
    // This side does not touch (4,2). A set-up road has to start at the settlement just placed,
    // and the refusal leaves the road prompt standing for the good click.
    hub.Step([&] { hub.Table(Anna).Click(OnSide({8, 6}, {9, 6})); });
    EXPECT_EQ(ui.Messages.size(), 3u) << "a road away from the settlement";
    hub.Step([&] { hub.Table(Anna).Click(OnSide({4, 2}, {5, 2})); });
    // Checked in the third program, which neither placed the road nor has the next turn.
    EXPECT_EQ(FindRoute(hub.Game(2).Routes, {4, 2}, {5, 2}), Anna);
    EXPECT_EQ(hub.Game(0).ActivePlayer, Bert);
    EXPECT_EQ(hub.Game(Anna).Mode, TBoardMode::NotYourTurn);
    EXPECT_EQ(hub.Game(Bert).Mode, TBoardMode::SetupSettlement);
    EXPECT_TRUE(ui.Dialogs.empty()) << "no road-or-ship question without ships";
}

TEST(SetupClickTest, TheVeldraneSecondSetupTurnBuildsACity) {
    TCommandHub hub(true);
    while (hub.Game(0).TurnNumber == 1) {
        const int active = hub.Game(0).ActivePlayer;
        // Spreads the players along one row by seat: (4,2), (8,2) and (12,2), far enough apart for
        // the settlements not to hinder each other.
        const TPoint corner{4 + 4 * active, 2};
        hub.Step([&] { hub.Table(active).Click(OnCorner(corner)); });
        hub.Step([&] { hub.Table(active).Click(OnSide(corner, {corner.X + 1, corner.Y})); });
    }
    const int active = hub.Game(0).ActivePlayer;
    ASSERT_EQ(hub.Game(active).Mode, TBoardMode::SetupCity);
    hub.Step([&] { hub.Table(active).Click(OnCorner({6, 5})); });
    EXPECT_EQ(hub.Game(Anna).Corners[(TPoint{6, 5})].Piece, cpCity);
}

TEST(BuildMenuTest, OpensOnlyInTheActivePlayersBuildingTime) {
    TCommandHub hub;
    hub.PlaySetup();
    // The corner is Anna's own settlement, so the missing throw is the reason the menu stays shut.
    // Bert's corner below is likewise his own, leaving the turn as the reason.
    EXPECT_FALSE(hub.Table(Anna).OpenBuildMenu(OnCorner({4, 2}), false)) << "before the dice";
    hub.Step([&] { hub.Table(Anna).ThrowDice("35S"); });
    EXPECT_TRUE(hub.Table(Anna).OpenBuildMenu(OnCorner({4, 2}), false));
    EXPECT_FALSE(hub.Table(Bert).OpenBuildMenu(OnCorner({8, 2}), false)) << "not Bert's turn";
}

struct TMenuCase {
    const char* Name;
    bool Veldrane;
    bool Ships;
    std::vector<TBuildItem> Visible;
};

TEST(BuildMenuTest, ItemsShowByTheRulesAndEnableByTheOption) {
    using enum TBuildItem;
    const std::vector<TBuildItem> basic{Road, Settlement, City};
    // The items that stay enabled without the Veldrane rules, ships included even where the rules
    // hide them. Being visible and being enabled are tested apart: in the plain case the ship is
    // hidden but enabled.
    const std::vector<TBuildItem> basicItems{Road, Ship, MoveShip, Settlement, City};
    const std::vector<TMenuCase> cases{
        {"plain", false, false, basic},
        {"ships", false, true, {Road, Ship, MoveShip, Settlement, City}},
        {"Veldrane",
         true,
         false,
         {Road, Settlement, City, CityWalls, Science, Trade, Politics, RepairCity, Knight, UpgradeKnight,
          ActivateKnight, MoveKnight, ChaseRobber}},
    };
    for (const TMenuCase& c : cases) {
        TCommandHub hub(c.Veldrane);
        hub.OnEveryCopy([&](TGame& game) { game.GameRules.ShipsAllowed = c.Ships; });
        hub.ToBuildingTime();
        hub.Hand(Anna, NoResources);
        const auto menu = hub.Table(Anna).OpenBuildMenu(OnCorner({4, 2}), false);
        ASSERT_TRUE(menu) << c.Name;
        // Hidden items stay in the list, so its length is the same under all rules.
        ASSERT_EQ(menu->Items.size(), std::size_t{BuildMenuItemCount});
        for (const TBuildMenuItem& item : menu->Items) {
            const bool visible = std::ranges::find(c.Visible, item.Item) != c.Visible.end();
            EXPECT_EQ(item.Visible, visible) << c.Name << " " << item.Caption;
            // Hides the outer list of the same name, which served only to fill the plain case.
            const bool basic = std::ranges::find(basicItems, item.Item) != basicItems.end();
            EXPECT_EQ(item.Enabled, basic || c.Veldrane)
                << c.Name << " " << item.Caption << ": the option off";
        }
        EXPECT_EQ(menu->ImprovementsVisible, c.Veldrane);
        // With the option on and nothing in hand, nothing can be built on the own settlement.
        const auto checked = hub.Table(Anna).OpenBuildMenu(OnCorner({4, 2}), true);
        for (const TBuildMenuItem& item : checked->Items)
            EXPECT_FALSE(item.Enabled) << c.Name << " " << item.Caption;
    }
}

TEST(BuildMenuTest, TheOptionEnablesWhatTheRulesAllowAtThePosition) {
    TCommandHub hub;
    hub.ToBuildingTime();
    hub.Hand(Anna, Plenty);
    const auto onSettlement = hub.Table(Anna).OpenBuildMenu(OnCorner({4, 2}), true);
    EXPECT_TRUE((*onSettlement)[TBuildItem::City].Enabled);
    EXPECT_FALSE((*onSettlement)[TBuildItem::Settlement].Enabled);
    EXPECT_FALSE((*onSettlement)[TBuildItem::Road].Enabled) << "a corner is not a side";
    // Continues Anna's set-up road, which ends at (5,2). The same hand and option enable the road
    // here and the city on the corner, so the position alone decides.
    const auto onSide = hub.Table(Anna).OpenBuildMenu(OnSide({5, 2}, {6, 2}), true);
    EXPECT_TRUE((*onSide)[TBuildItem::Road].Enabled);
    EXPECT_FALSE((*onSide)[TBuildItem::City].Enabled);
}

TEST(BuildMenuTest, CaptionsFollowThePlayersFavours) {
    TCommandHub hub(true);
    hub.ToBuildingTime();
    hub.OnEveryCopy([](TGame& game) {
        TPlayer& anna = game.Player(Anna);
        anna.MedicineActive = true;
        anna.EngineerActive = true;
        anna.FreeKnightUpgrades = 1;
        anna.CraneActive = true;
        // The number in an improvement's caption follows the city level: cloth at 2 gives "2 x
        // cloth", and the two untouched ones read 0.
        anna.CityLevel[rkCloth] = 2;
    });
    hub.Game(Anna).FreeRoadsLeft = 2;
    const auto menu = hub.Table(Anna).OpenBuildMenu(OnCorner({4, 2}), false);
    using enum TBuildItem;
    const std::vector<std::pair<TBuildItem, std::string>> captions{
        {Road, "Build road (FREE)"},
        {Ship, "Build ship (FREE)"},
        {City, "Build city (Medicine)"},
        {CityWalls, "Build citywalls (FREE)"},
        {UpgradeKnight, "Upgrade knight (FREE)"},
        {Science, "Science (0 x paper)"},
        {Trade, "Trade (2 x cloth)"},
        {Politics, "Politics (0 x money)"},
    };
    for (const auto& [item, caption] : captions)
        EXPECT_EQ((*menu)[item].Caption, caption);
}

TEST(BuildMenuTest, TwoFreeRoadsArePlacedWithoutPayment) {
    TCommandHub hub;
    hub.ToBuildingTime();
    hub.Hand(Anna, NoResources);
    // Set in Anna's program alone, and the Steps below still find the copies equal. The count
    // belongs to the player's own table, unlike the resources.
    hub.Game(Anna).FreeRoadsLeft = 2;
    // The order matters: the second road starts at (6,2), where the first one ends, and touches no
    // other piece of Anna's.
    for (const auto& [a, b] :
         {std::pair{TPoint{5, 2}, TPoint{6, 2}}, std::pair{TPoint{6, 2}, TPoint{6, 3}}}) {
        hub.Step([&] {
            ASSERT_TRUE(hub.Table(Anna).OpenBuildMenu(OnSide(a, b), false));
            hub.Table(Anna).RunBuildItem(TBuildItem::Road);
        });
        EXPECT_EQ(FindRoute(hub.Game(Bert).Routes, a, b), Anna);
    }
    EXPECT_EQ(hub.Game(Anna).FreeRoadsLeft, 0);
    EXPECT_EQ(hub.Game(Bert).Player(Anna).Resources, NoResources);
    EXPECT_EQ(hub.Table(Anna).OpenBuildMenu(OnSide({6, 3}, {7, 3}), false)->Items[0].Caption, "Build road");
}

TEST(BuildMenuTest, BuildsArePaidAndRefusalsSendNothing) {
    TCommandHub hub;
    hub.ToBuildingTime();
    // Exactly the price of one city. The two refused tries must cost nothing, or the third could
    // not be paid.
    hub.Hand(Anna, CostCity);
    test::TRecordingUi& ui = hub.Ui(Anna);
    hub.Step([&] {
        ASSERT_TRUE(hub.Table(Anna).OpenBuildMenu(OnSide({4, 2}, {5, 2}), false));
        hub.Table(Anna).RunBuildItem(TBuildItem::City);
    });
    EXPECT_EQ(ui.Messages.back(), "aim better");
    hub.Step([&] {
        ASSERT_TRUE(hub.Table(Anna).OpenBuildMenu(OnCorner({8, 2}), false));
        hub.Table(Anna).RunBuildItem(TBuildItem::City);
    });
    EXPECT_EQ(hub.Game(Bert).Corners[(TPoint{8, 2})].Piece, cpSettlement) << "Bert's settlement stays";
    // Two refusals but one sound: the side chosen for a city gives just the message, while Bert's
    // corner also gives the error sound. A badly aimed click at a set-up prompt does sound.
    EXPECT_EQ(Count(ui.Sounds, soError), 1) << "aiming badly at the menu makes no sound";
    hub.Step([&] {
        ASSERT_TRUE(hub.Table(Anna).OpenBuildMenu(OnCorner({4, 2}), false));
        hub.Table(Anna).RunBuildItem(TBuildItem::City);
    });
    EXPECT_EQ(hub.Game(Bert).Corners[(TPoint{4, 2})].Piece, cpCity);
    EXPECT_EQ(hub.Game(Bert).Player(Anna).Resources, NoResources);
}

// Anna at building time in a Veldrane game with plenty in hand and something for every item of the
// menu: her settlement at (4,2) with a road on to (7,3), her city at (10,4) with an idle knight at
// (11,4) at the end of its road, a strong active knight at (7,3) beside the robber, and a sabotaged city.
// With `favoured`, every card's favour holds.
void FurnishEveryBuild(TCommandHub& hub, bool favoured) {
    hub.ToBuildingTime();
    hub.OnEveryCopy([&](TGame& game) {
        // Carries the set-up road from (5,2) on to the strong knight's corner, so the knight can
        // move and the road and settlement items have somewhere to build.
        AddRoute(game.Routes, {5, 2}, {6, 2}, Anna, false);
        AddRoute(game.Routes, {6, 2}, {6, 3}, Anna, false);
        AddRoute(game.Routes, {6, 3}, {7, 3}, Anna, false);
        game.Corners[(TPoint{11, 4})] = {.Piece = cpKnight1, .Owner = Anna, .KnightSlot = 1};
        game.Corners[(TPoint{7, 3})] = {.Piece = cpKnight2Active, .Owner = Anna, .KnightSlot = 3};
        game.Corners[(TPoint{2, 4})] = {.Piece = cpSabotagedCity, .Owner = Anna};
        game.Tiles[CornerTiles({7, 3})[0]].Robber = true;
        TPlayer& anna = game.Player(Anna);
        // The slot on a corner counts from one and the array from zero: slot 1 is entry 0 and slot
        // 3 is entry 2. The piece and the Active flag must agree too, as for the active knight at
        // (7,3).
        anna.Knights[0] = {.Placed = true};
        anna.Knights[2] = {.Placed = true, .Active = true};
        anna.Resources = Plenty;
        anna.MedicineActive = favoured;
        anna.EngineerActive = favoured;
        anna.FreeKnightUpgrades = favoured ? 1 : 0;
    });
    hub.Game(Anna).FreeRoadsLeft = favoured ? 1 : 0;
}

// The menu's check and the command it runs read one price, the card's favours included: what is
// paid is what the check was asked to afford, and nothing where it reports no price.
TEST(BuildMenuTest, EveryItemPaysThePriceItsCheckReports) {
    using enum TBuildItem;
    // One good position per item. The improvements take an empty hover because they need no place
    // on the board. The settlement goes to (6,2), two sides from the one at (4,2), which keeps the
    // distance between settlements.
    const std::vector<std::pair<TBuildItem, THover>> spots{
        {Road, OnSide({7, 3}, {8, 3})},
        {Settlement, OnCorner({6, 2})},
        {City, OnCorner({4, 2})},
        {CityWalls, OnCorner({10, 4})},
        {Science, {}},
        {Trade, {}},
        {Politics, {}},
        {RepairCity, OnCorner({2, 4})},
        {Knight, OnCorner({5, 2})},
        {UpgradeKnight, OnCorner({11, 4})},
        {ActivateKnight, OnCorner({11, 4})},
        {MoveKnight, OnCorner({7, 3})},
        {ChaseRobber, OnCorner({7, 3})},
    };
    for (const bool favoured : {false, true}) {
        // Used just to learn which items are visible. Each build below gets a fresh hub, because a
        // build spends resources and favours and changes the board for the next one.
        TCommandHub shown(true);
        FurnishEveryBuild(shown, favoured);
        const std::optional<TBuildMenu> visible = shown.Table(Anna).OpenBuildMenu({}, false);
        for (const TBuildMenuItem& item : visible->Items) {
            if (!item.Visible)
                continue;
            const auto spot = std::ranges::find(spots, item.Item, &std::pair<TBuildItem, THover>::first);
            // A new visible item without a position in the list fails here, before the missing
            // entry is read.
            ASSERT_NE(spot, spots.end()) << item.Caption;
            TCommandHub hub(true);
            FurnishEveryBuild(hub, favoured);
            const auto menu = hub.Table(Anna).OpenBuildMenu(spot->second, true);
            ASSERT_TRUE((*menu)[item.Item].Enabled) << item.Caption;
            // Read before the build runs, since the build itself can use up the favour that set
            // the price.
            const TBuildPrice price = CheckBuild(hub.Game(Anna), item.Item, spot->second).Price;
            hub.Step([&] { hub.Table(Anna).RunBuildItem(item.Item); });
            EXPECT_TRUE(hub.Ui(Anna).Messages.empty()) << item.Caption;
            const TResourceCounts& left = hub.Game(Bert).Player(Anna).Resources;
            TResourceCounts paid{};
            // The hand is taken from Bert's copy, so this is the payment the others saw. An item
            // without a price must leave nine of each kind, which makes the difference zero
            // throughout.
            for (std::size_t kind = 0; kind < paid.size(); ++kind)
                paid[kind] = static_cast<std::int8_t>(Plenty[kind] - left[kind]);
            EXPECT_EQ(paid, price.value_or(NoResources)) << item.Caption;
        }
    }
}

struct TClickCase {
    TBoardMode Prompt;
    THover Bad;
    // Null means the text is not checked, not that no message may appear.
    const char* Refusal;
    bool ErrorSound;
    THover Good;
    TBoardMode Then; // the prompt after the good click
};

// Anna at building time with a settlement at (4,2) and a road (4,2)-(5,2), tiles numbered 5 but
// (2,2) with 6 and (3,3) with 9.
TEST(ClickTest, EachPromptRefusesABadClickAndActsOnAGoodOne) {
    // The bad clicks fail for different reasons: a tile off the land, a tile numbered 6, a side
    // without a road. The last row clicks the same corner twice, since a player out of turn gets
    // neither an action nor an error sound.
    const TClickCase cases[] = {
        {TBoardMode::Robber, OnTile({0, 0}), nullptr, true, OnTile({3, 3}), TBoardMode::EndOfTurn},
        {TBoardMode::FirstSwap, OnTile({2, 2}), "2,6,8 and 12 are not allowed.", true, OnTile({3, 3}),
         TBoardMode::SecondSwap},
        {TBoardMode::Diplomat, OnSide({9, 6}, {10, 6}), nullptr, true, OnSide({4, 2}, {5, 2}),
         TBoardMode::EndOfTurn},
        {TBoardMode::NotYourTurn, OnCorner({6, 4}), nullptr, false, OnCorner({6, 4}),
         TBoardMode::NotYourTurn},
    };
    for (const TClickCase& c : cases) {
        TCommandHub hub;
        hub.ToBuildingTime();
        hub.OnEveryCopy([](TGame& game) {
            game.Tiles[(TPoint{2, 2})].Number = 6;
            game.Tiles[(TPoint{3, 3})].Number = 9;
        });
        test::TRecordingUi& ui = hub.Ui(Anna);
        ui.Messages.clear();
        ui.Sounds.clear();
        // Sets the prompt directly in Anna's program, so no card or throw has to lead up to it.
        hub.Game(Anna).SetMode(c.Prompt);
        hub.Step([&] { hub.Table(Anna).Click(c.Bad); });
        EXPECT_EQ(hub.Game(Anna).Mode, c.Prompt) << BoardModeRow(c.Prompt).Caption << ": refused";
        if (c.Refusal) {
            EXPECT_EQ(ui.Messages, std::vector<std::string>{c.Refusal}) << BoardModeRow(c.Prompt).Caption;
        }
        EXPECT_EQ(Count(ui.Sounds, soError), c.ErrorSound ? 1 : 0) << BoardModeRow(c.Prompt).Caption;
        hub.Step([&] { hub.Table(Anna).Click(c.Good); });
        EXPECT_EQ(hub.Game(Anna).Mode, c.Then) << BoardModeRow(c.Prompt).Caption;
    }
}

TEST(ClickTest, TheRobberMovesWhereClicked) {
    TCommandHub hub;
    hub.ToBuildingTime();
    hub.Game(Anna).SetMode(TBoardMode::Robber);
    hub.Step([&] { hub.Table(Anna).Click(OnTile({3, 3})); });
    // Read from Bert's copy, so the move must have gone out as a message.
    EXPECT_TRUE(hub.Game(Bert).Tiles[(TPoint{3, 3})].Robber);
}

TEST(ClickTest, AKnightsOwnCornerCancelsItsMoveAndEscapeLeavesTheMovePrompt) {
    TCommandHub hub(true);
    hub.ToBuildingTime();
    hub.OnEveryCopy([](TGame& game) {
        TCorner& corner = game.Corners[(TPoint{5, 2})];
        corner.Piece = cpKnight1Active;
        corner.Owner = Anna;
        corner.KnightSlot = 1;
        game.Player(Anna).Knights[0] = {.Placed = true, .Active = true};
    });
    // The same knight is lifted in both rounds, first put back by a click on its own corner, then
    // by Escape. The second round works only if the first left the knight free to move.
    for (const bool escape : {false, true}) {
        hub.Step([&] {
            ASSERT_TRUE(hub.Table(Anna).OpenBuildMenu(OnCorner({5, 2}), false));
            hub.Table(Anna).RunBuildItem(TBuildItem::MoveKnight);
        });
        ASSERT_EQ(hub.Game(Anna).Mode, TBoardMode::MoveKnight) << hub.Ui(Anna).Messages.back();
        if (escape)
            EXPECT_TRUE(hub.Table(Anna).Escape());
        else
            hub.Step([&] { hub.Table(Anna).Click(OnCorner({5, 2})); });
        EXPECT_EQ(hub.Game(Anna).Mode, TBoardMode::EndOfTurn);
        // Leaving the prompt must also forget where the knight came from.
        EXPECT_EQ(hub.Game(Anna).KnightOrigin, NoPoint);
    }
    EXPECT_FALSE(hub.Table(Anna).Escape()) << "nothing to leave at building time";
}

TEST(ClickTest, ADrivenKnightMustGoElsewhere) {
    TCommandHub hub(true);
    hub.ToBuildingTime();
    // The origin is enough for this test; no knight has to stand there. Unlike an ordinary move,
    // clicking the origin does not cancel: it is refused with a message and without the error
    // sound.
    hub.Game(Anna).KnightOrigin = {5, 2};
    hub.Game(Anna).SetMode(TBoardMode::Driven);
    hub.Step([&] { hub.Table(Anna).Click(OnCorner({5, 2})); });
    EXPECT_EQ(hub.Ui(Anna).Messages.back(), "You must move it to a different locaion");
    EXPECT_EQ(Count(hub.Ui(Anna).Sounds, soError), 0);
}

} // namespace
} // namespace kelvo
