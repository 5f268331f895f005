// Computers trading with the other players: the offers a computer takes or refuses, the offer it
// opens a session with, both whatever the others' hidden hands hold, a deal between two computers
// at one table, and a person who never answers.

#include "bot/trade_sense.h"
#include "computer_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo::test {
namespace {

using bot::TTrader;

constexpr TResourceCounts OneGrainOreFive{0, 1, 0, 0, 0, 5, 0, 0, 0};
constexpr TResourceCounts GrainFourOreTwo{0, 4, 0, 0, 0, 2, 0, 0, 0};
constexpr TResourceCounts RichHand{0, 9, 9, 9, 9, 9, 9, 9, 9};
constexpr TResourceCounts Grain{0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr TResourceCounts Bricks{0, 0, 1, 0, 0, 0, 0, 0, 0};
constexpr TResourceCounts Wool{0, 0, 0, 0, 1, 0, 0, 0, 0};
constexpr TResourceCounts Ore{0, 0, 0, 0, 0, 1, 0, 0, 0};

// Three computers at the first turn in which the active one may build, after its dice. Nobody has
// a settlement left to build, so every computer saves for a city: two grain and three ore.
struct TTradeTable : TComputerTable {
    TTradeTable() : TComputerTable("plain.map", 3, 10) {
        Play(1000, [&] {
            const TGame& game = (*this)[0].Game;
            return game.TurnNumber < 3 || (*this)[game.ActivePlayer].Game.Mode != TBoardMode::EndOfTurn;
        });
        Initiator = (*this)[0].Game.ActivePlayer;
        Responder = (Initiator + 1) % Count();
        Third = (Initiator + 2) % Count();
        OnEveryCopy([](TGame& game) {
            for (TPlayer& player : game.Players)
                player.SettlementsLeft = 0;
        });
    }
    void Hands(const TResourceCounts& initiator, const TResourceCounts& responder,
               const TResourceCounts& third) {
        OnEveryCopy([&](TGame& game) {
            game.Player(Initiator).Resources = initiator;
            game.Player(Responder).Resources = responder;
            game.Player(Third).Resources = third;
        });
    }
    // The initiator's clicks, as a person's would be.
    void Offer(const TResourceCounts& offer) {
        Trade(Initiator).StartTrade();
        Run();
        Trade(Initiator).SetOffer(Initiator, offer);
        Trade(Initiator).ClickOk(Initiator);
        Run();
    }
    void Exit() {
        Trade(Initiator).ClickCancel(Initiator);
        Run();
    }
    void ActOut(int seat) {
        while (Computer(seat).Act())
            Run();
    }
    const TTradeRow& Row(int program, int seat) {
        return *Trade(program).Window()->Rows[static_cast<std::size_t>(seat)];
    }
    bool SessionClosedEverywhere() {
        for (int k = 0; k < Count(); ++k)
            if (Trade(k).Window() != nullptr || (*this)[k].Game.TradeInitiator != -1)
                return false;
        return true;
    }
    int Initiator = 0;
    int Responder = 0;
    int Third = 0;
};

struct TAnswerCase {
    TResourceCounts Hand;
    TResourceCounts Offer; // the initiator's: positive given, negative asked
    bool InitiatorNearWinning;
    bool Accepted;
    const char* What;
};

// The hands of the two players other than the one deciding, hidden from it.
struct THiddenHands {
    TResourceCounts First;
    TResourceCounts Second;
};

TEST(ComputerTradeTest, AnOfferIsTakenOnlyWhenItBringsTheCityNearerWhateverTheOthersHold) {
    const TAnswerCase cases[] = {
        // hand: -  gr br wd wl or pa cl co   offer: -  gr br wd wl or pa cl co
        {{0, 1, 0, 0, 2, 3, 0, 0, 0}, {0, 1, 0, 0, -1, 0, 0, 0, 0}, false, true, "one for one"},
        {{0, 1, 0, 0, 2, 3, 0, 0, 0}, {0, 1, 0, 0, -2, 0, 0, 0, 0}, false, true, "two spare for one"},
        {{0, 1, 0, 0, 0, 3, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0}, false, true, "one for nothing"},
        {{0, 1, 0, 0, 3, 3, 0, 0, 0}, {0, 1, 0, 0, -3, 0, 0, 0, 0}, false, false, "three for one"},
        {{0, 2, 0, 0, 2, 2, 0, 0, 0}, {0, 1, 0, 0, -1, 0, 0, 0, 0}, false, false, "enough grain"},
        {{0, 1, 0, 0, 0, 3, 0, 0, 0}, {0, 1, 0, 0, 0, -1, 0, 0, 0}, false, false, "ore the city needs"},
        {{0, 1, 0, 0, 0, 3, 0, 0, 0}, {0, 1, -1, 0, 0, 0, 0, 0, 0}, false, false, "bricks not held"},
        {{0, 1, 0, 0, 0, 3, 2, 0, 0}, {0, 1, 0, 0, 0, 0, -1, 0, 0}, false, false, "commodities kept"},
        {{0, 1, 0, 0, 2, 3, 0, 0, 0}, {0, 1, 0, 0, -1, 0, 0, 0, 0}, true, false, "near winning"},
    };
    const THiddenHands hidden[] = {{RichHand, {}}, {Grain, RichHand}};
    TTradeTable table;
    const int score = table[0].Game.Player(table.Initiator).Score;
    for (const TAnswerCase& c : cases)
        for (const THiddenHands& others : hidden) {
            table.Hands(others.First, c.Hand, others.Second);
            table.OnEveryCopy([&](TGame& game) {
                game.Player(table.Initiator).Score =
                    c.InitiatorNearWinning ? game.GameRules.MaxScore - 2 : score;
            });
            table.Offer(c.Offer);
            table.ActOut(table.Responder);
            for (int k = 0; k < table.Count(); ++k) {
                const TTradeRow& row = table.Row(k, table.Responder);
                EXPECT_TRUE(row.Responded) << c.What << " on program " << k;
                EXPECT_EQ(row.DontHave, !c.Accepted) << c.What << " on program " << k;
                if (c.Accepted) {
                    EXPECT_EQ(row.Offer, Negated(c.Offer)) << c.What << " on program " << k;
                }
            }
            table.Exit();
            ASSERT_TRUE(table.CopiesEqual()) << c.What;
        }
}

struct TOpeningCase {
    TResourceCounts Hand;
    TResourceCounts Price;
    std::optional<TResourceCounts> Offer;
    const char* What;
};

// An offer of `given` times `kind` for one grain.
TResourceCounts ForOneGrain(const TResourceCounts& kind, int given) {
    TResourceCounts offer{};
    for (std::size_t k = 0; k < offer.size(); ++k)
        offer[k] = static_cast<std::int8_t>(kind[k] * given - Grain[k]);
    return offer;
}

TEST(ComputerTradeTest, ASessionIsOpenedWithSpareRawMaterialsForWhatTheTargetLacks) {
    const TOpeningCase cases[] = {
        // hand: -  gr br wd wl or pa cl co
        {{0, 1, 0, 0, 0, 4, 0, 0, 0}, CostCity, ForOneGrain(Ore, 1), "one spare ore"},
        {{0, 1, 0, 0, 3, 3, 0, 0, 0}, CostCity, ForOneGrain(Wool, 2), "plenty of wool"},
        {{0, 0, 0, 0, 2, 3, 0, 0, 0}, CostCity, ForOneGrain(Wool, 1), "two grain short"},
        {{0, 0, 2, 1, 1, 1, 0, 0, 0}, CostSettlement, ForOneGrain(Bricks, 1), "equal spares: the first"},
        {{0, 0, 0, 0, 5, 2, 0, 0, 0}, CostCity, std::nullopt, "three short"},
        {{0, 1, 0, 0, 0, 3, 0, 0, 0}, CostCity, std::nullopt, "nothing spare"},
        {{0, 1, 0, 0, 0, 3, 4, 4, 4}, CostCity, std::nullopt, "only commodities spare"},
        {{0, 2, 0, 0, 3, 3, 0, 0, 0}, CostCity, std::nullopt, "nothing lacking"},
        {{}, CostSettlement, std::nullopt, "an empty hand"},
    };
    for (const TOpeningCase& c : cases) {
        const auto offer = bot::OpeningOffer(c.Hand, c.Price);
        EXPECT_EQ(offer, c.Offer) << c.What;
        for (int kind = FirstRawMaterial; offer && kind <= LastCommodity; ++kind) {
            const auto k = static_cast<std::size_t>(kind);
            EXPECT_LE((*offer)[k], std::max(0, c.Hand[k] - c.Price[k])) << c.What << ": gives what it lacks";
        }
    }
}

TEST(ComputerTradeTest, TheOfferItOpensWithIsTheSameWhateverTheOthersHold) {
    const THiddenHands hidden[] = {{{}, {}}, {RichHand, RichHand}, {Grain, Ore}};
    for (const THiddenHands& others : hidden) {
        TTradeTable table;
        table.Hands({0, 1, 0, 0, 3, 3, 0, 0, 0}, others.First, others.Second);
        // The session opens, then the offer goes out.
        for (int command = 0; command < 2; ++command) {
            ASSERT_TRUE(table.Computer(table.Initiator).Act());
            table.Run();
        }
        ASSERT_NE(table.Trade(0).Window(), nullptr);
        EXPECT_EQ(table.Trade(0).Window()->TraderRow.Offer, ForOneGrain(Wool, 2));
    }
}

TEST(ComputerTradeTest, TwoComputersDealAndTheTurnGoesOnWithEveryCopyEqual) {
    TTradeTable table;
    table.Hands(OneGrainOreFive, GrainFourOreTwo, {});
    const int initiator = table.Initiator;
    bool equal = true;
    table.Play(200, [&] {
        equal = table.CopiesEqual();
        return equal && table[0].Game.ActivePlayer == initiator;
    });
    ASSERT_TRUE(equal);
    EXPECT_NE(table[0].Game.ActivePlayer, initiator) << "the turn ended";
    EXPECT_TRUE(table.SessionClosedEverywhere());
    const TGame& game = table[0].Game;
    EXPECT_EQ(game.Player(table.Responder).Resources, (TResourceCounts{0, 3, 0, 0, 0, 3, 0, 0, 0}));
    const std::string deal = game.Player(initiator).GetPlayerName() + " received 1 grain from " +
                             game.Player(table.Responder).GetPlayerName() + " for 1 ore";
    for (int k = 0; k < table.Count(); ++k)
        EXPECT_NE(std::ranges::find(table[k].Ui.Log, deal), table[k].Ui.Log.end()) << "program " << k;
}

// The third seat is a person who never answers; its program is never asked to act.
TEST(ComputerTradeTest, APersonWhoNeverAnswersDoesNotHoldTheComputersTurnForEver) {
    TTradeTable table;
    table.Hands(OneGrainOreFive, GrainFourOreTwo, {});
    const int initiator = table.Initiator;
    for (int call = 0; call <= TTrader::MaxWaits + 2 && table[0].Game.ActivePlayer == initiator; ++call) {
        table.ActOut(initiator);
        if (table[0].Game.ActivePlayer == initiator)
            table.ActOut(table.Responder);
    }
    ASSERT_TRUE(table.CopiesEqual());
    EXPECT_NE(table[0].Game.ActivePlayer, initiator) << "the turn ended";
    EXPECT_TRUE(table.SessionClosedEverywhere());
    EXPECT_EQ(table[0].Game.Player(table.Responder).Resources, GrainFourOreTwo)
        << "no deal without every answer";
}

// The person at the computer's program closes the session the computer opened before the computer
// looks at it again: the session is over, and the computer goes on at once rather than waiting out
// its patience for a session it takes to be still on its way.
TEST(ComputerTradeTest, ASessionItsPersonClosedBeforeTheComputerLookedIsNotAwaited) {
    TTradeTable table;
    table.Hands(OneGrainOreFive, GrainFourOreTwo, {});
    const int initiator = table.Initiator;
    ASSERT_TRUE(table.Computer(initiator).Act());
    table.Run();
    ASSERT_NE(table.Trade(initiator).Window(), nullptr) << "the session opened";
    table.Exit();
    ASSERT_TRUE(table.SessionClosedEverywhere());
    EXPECT_FALSE(table.Computer(initiator).WaitingForOthers());
    table.ActOut(initiator);
    EXPECT_NE(table[0].Game.ActivePlayer, initiator) << "the turn ended without waiting";
    EXPECT_TRUE(table.CopiesEqual());
}

} // namespace
} // namespace kelvo::test
