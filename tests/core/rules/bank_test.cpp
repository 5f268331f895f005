// The bank's ratios: harbours at a player's buildings, the Trader, the trade improvements and the
// Merchant fleets; the kinds the dialog lists, its refusals, and the shape the host accepts.

#include "rules/bank.h"

#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvo {
namespace {

using test::TBoardFixture;

//                                              -  gr br wd wl or pa cl co
constexpr TBankRatios Plain{0, 4, 4, 4, 4, 4, 4, 4, 4};

// The corners are visited column by column: this one before that one.
constexpr TPoint EarlyCorner{1, 1};
constexpr TPoint LateCorner{8, 6};

// The corner is served by a harbour of that kind on that sea tile.
void Harbor(TBoardFixture& f, TPoint corner, TPoint tile, THarborKind kind) {
    // The harbour's kind is stored on the sea tile and the corner holds only that tile's position,
    // so both sides have to be written before a building at the corner can profit. Who builds
    // there is left to the caller.
    f.Game.Tiles[tile].Kind = tkSea;
    f.Game.Tiles[tile].Harbor = kind;
    f.Game.Corners[corner].HarborTile = tile;
}

// One row of the ratio table: Arrange changes a fresh board, and Expected holds the ratios player
// 0 should then get, in the column order given above Plain. Slot 0 stands for no kind and stays 0.
struct TRatioCase {
    const char* Name;
    std::function<void(TBoardFixture&)> Arrange;
    TBankRatios Expected;
};

// Several sources can lower the same kind, and the lowest ratio has to win whatever order they are
// found in. Each row is arranged for player 0 or for a rival whose advantages must not leak over.
TEST(BankRatiosTest, HarboursCardsAndImprovementsLowerTheRatios) {
    const TRatioCase cases[] = {
        {"nothing", [](TBoardFixture&) {}, Plain},
        {"generic harbour first, wool harbour later",
         [](TBoardFixture& f) {
             // The generic harbour brings all kinds from 4 to 3, then the wool harbour brings wool
             // alone to 2. A city counts here just as a settlement does.
             Harbor(f, EarlyCorner, {0, 0}, hkThreeToOne);
             Harbor(f, LateCorner, {4, 3}, hkWool);
             f.Settlement(EarlyCorner, 0).City(LateCorner, 0);
         },
         {0, 3, 3, 3, 2, 3, 3, 3, 3}},
        {"wool harbour first, generic harbour later",
         [](TBoardFixture& f) {
             // With the order reversed, wool is already 2 when the generic harbour is reached, and
             // its 3 must not raise it again.
             Harbor(f, EarlyCorner, {0, 0}, hkWool);
             Harbor(f, LateCorner, {4, 3}, hkThreeToOne);
             f.Settlement(EarlyCorner, 0).Settlement(LateCorner, 0);
         },
         {0, 3, 3, 3, 2, 3, 3, 3, 3}},
        {"grain and ore harbours",
         [](TBoardFixture& f) {
             Harbor(f, EarlyCorner, {0, 0}, hkGrain);
             Harbor(f, LateCorner, {4, 3}, hkOre);
             f.Settlement(EarlyCorner, 0).Settlement(LateCorner, 0);
         },
         {0, 2, 4, 4, 4, 2, 4, 4, 4}},
        {"harbours at another player's building, at a knight and unserved",
         [](TBoardFixture& f) {
             Harbor(f, EarlyCorner, {0, 0}, hkThreeToOne);
             Harbor(f, LateCorner, {4, 3}, hkWool);
             // Player 0 has only a knight at the wool harbour and a settlement at a corner without
             // one, so neither harbour counts and all ratios stay 4.
             f.Settlement(EarlyCorner, 1).Knight(LateCorner, 0, 1, true).Settlement({10, 4}, 0);
         },
         Plain},
        {"Trader on ore and a Merchant fleet on grain",
         [](TBoardFixture& f) {
             f.Game.Player(0).OwnsTrader = true;
             f.Game.Player(0).TraderResource = rkOre;
             f.Game.Player(0).MerchantFleet[rkGrain] = true;
         },
         {0, 2, 4, 4, 4, 2, 4, 4, 4}},
        {"the same with a generic harbour",
         [](TBoardFixture& f) {
             // The generic harbour's 3 applies to the other kinds, while grain and ore keep the
             // better 2 from the fleet and the Trader.
             Harbor(f, EarlyCorner, {0, 0}, hkThreeToOne);
             f.Settlement(EarlyCorner, 0);
             f.Game.Player(0).OwnsTrader = true;
             f.Game.Player(0).TraderResource = rkOre;
             f.Game.Player(0).MerchantFleet[rkGrain] = true;
         },
         {0, 2, 3, 3, 3, 2, 3, 3, 3}},
        {"trade level 2", [](TBoardFixture& f) { f.Game.Player(0).CityLevel[rkCloth] = 2; }, Plain},
        {"trade level 3",
         [](TBoardFixture& f) { f.Game.Player(0).CityLevel[rkCloth] = 3; },
         {0, 4, 4, 4, 4, 4, 2, 2, 2}},
        {"the Trader owned by someone else",
         [](TBoardFixture& f) {
             f.Game.Player(1).OwnsTrader = true;
             f.Game.Player(1).TraderResource = rkWood;
         },
         Plain},
    };
    for (const TRatioCase& c : cases) {
        // A new board for each row keeps harbours and cards of one case out of the next.
        TBoardFixture f(2);
        c.Arrange(f);
        EXPECT_EQ(BankRatios(f.Game, 0), c.Expected) << c.Name;
    }
}

TEST(BankItemsTest, ANormalGameListsRawMaterialsOnlyAndVeldraneAllKinds) {
    TBoardFixture f(2);
    // Level 3 puts paper, cloth and coins at 2, so their absence from the normal list cannot come
    // from a poor ratio. Each holding equals its kind's index, which makes a misplaced count show
    // up.
    f.Game.Player(0).CityLevel[rkCloth] = 3;
    f.Hand(0, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const std::vector<TBankItem> normal = BankItems(f.Game, 0);
    ASSERT_EQ(normal.size(), 5u);
    EXPECT_EQ(normal.front(), (TBankItem{rkGrain, 4, 1}));
    EXPECT_EQ(normal.back(), (TBankItem{rkOre, 4, 5}));

    // Only the rule flag changes; the hand and level stay, so coins appear last with ratio 2 and
    // holding 8.
    f.Game.GameRules.VeldraneRules = true;
    const std::vector<TBankItem> veldrane = BankItems(f.Game, 0);
    ASSERT_EQ(veldrane.size(), 8u);
    EXPECT_EQ(veldrane.back(), (TBankItem{rkCoins, 2, 8}));
}

TEST(BankExchangeTest, TheSameKindAndAShortHoldingAreRefused) {
    // The fields are kind, ratio and holding: 9 wool at 4 to 1 is plenty, so refusing wool for
    // wool below is due to the kinds being equal.
    const TBankItem wool{rkWool, 4, 9};
    const TBankItem bricks{rkBricks, 4, 3};
    const TBankItem ore{rkOre, 2, 2};
    EXPECT_EQ(CheckBankExchange(wool, wool).Message, "invalid trade.");
    EXPECT_EQ(CheckBankExchange(bricks, wool).Message, "You dont have that.");
    EXPECT_TRUE(CheckBankExchange(wool, ore).Accepted());
    EXPECT_TRUE(CheckBankExchange(ore, wool).Accepted()) << "a holding equal to the ratio pays";
    // The payment follows the ratio of the kind given, 4 wool for 1 ore; the ratio of the kind
    // received plays no part.
    EXPECT_EQ(BankExchangeDelta(wool, ore), (TResourceCounts{0, 0, 0, 0, -4, 1, 0, 0, 0}));
}

TEST(BankTradeRefusalTest, OnlyTheDialogsShapeAtThePlayersRatioOrHigherPasses) {
    TBoardFixture f(2);
    Harbor(f, EarlyCorner, {0, 0}, hkWool);
    f.Settlement(EarlyCorner, 1);
    // Five wool cover every wool payment in the table, so those refusals come from the ratio or
    // the shape. Player 1 holds no bricks, which is why 4 bricks fail although 4 is the right
    // ratio.
    f.Hand(1, {0, 0, 0, 0, 5, 0, 0, 0, 0});
    struct TCase {
        std::int8_t Giver, Receiver;
        // Counts are seen from the receiver: negative is paid to the bank, positive is taken from
        // it. An empty Refusal means the trade passes.
        TResourceCounts V;
        const char* Refusal;
    };
    // The wool harbour sets the minimum at 2, so paying 2, 3 or 4 passes and paying 1 does not. A
    // value in slot 0, such as the 7, is ignored.
    const TCase cases[] = {
        {Nobody, 1, {0, 0, 0, 0, -2, 1, 0, 0, 0}, ""},
        {Nobody, 1, {7, 0, 0, 0, -2, 1, 0, 0, 0}, ""},
        {Nobody, 1, {0, 0, 0, 0, -4, 1, 0, 0, 0}, ""},
        {Nobody, 1, {0, 0, 0, 0, -3, 1, 0, 0, 0}, ""},
        {Nobody, 1, {0, 0, 0, 0, -1, 1, 0, 0, 0}, "the ratio of wool is 2"},
        {Nobody, 1, {0, 1, 0, 0, -2, 1, 0, 0, 0}, "a bank exchange pays one kind for one resource"},
        {Nobody, 1, {0, 0, 0, 0, -2, 2, 0, 0, 0}, "a bank exchange pays one kind for one resource"},
        {Nobody, 1, {0, 0, -4, 0, -2, 1, 0, 0, 0}, "a bank exchange pays one kind for one resource"},
        {Nobody, 1, {0, 0, 0, 0, 0, 1, 0, 0, 0}, "a bank exchange pays one kind for one resource"},
        {Nobody, 1, {0, 0, 0, 0, -2, 0, 0, 0, 1}, "the bank does not deal in coins"},
        {Nobody, 1, {0, 0, -4, 0, 0, 1, 0, 0, 0}, "the player cannot pay 4 bricks"},
        {1, Nobody, {0, 0, 0, 0, 2, -1, 0, 0, 0}, "a bank exchange goes from the bank to a player"},
        {0, 1, {0, 0, 0, 0, -2, 1, 0, 0, 0}, "a bank exchange goes from the bank to a player"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BankTradeRefusal(f.Game, {c.Giver, c.Receiver, c.V}), c.Refusal) << c.Refusal;
}

// Another program knows only that the player's Merchant fleet is in play this turn.
TEST(BankTradeRefusalTest, AMerchantFleetInPlayLetsTwoForOnePassForItsPlayerInItsTurn) {
    TBoardFixture f(2);
    // Four bricks cover the largest payment tried, so only the ratio can cause a refusal here.
    f.Hand(1, {0, 0, 4, 0, 0, 0, 0, 0, 0});
    const TTransferMessage twoBricks{Nobody, 1, {0, 0, -2, 0, 0, 1, 0, 0, 0}};
    EXPECT_EQ(BankTradeRefusal(f.Game, twoBricks), "the ratio of bricks is 4");
    // The fleet is recorded as a turn number with a player, and both must match for the lower
    // limit of 2 to apply.
    f.Game.MerchantFleetTurn = {f.Game.TurnNumber, 1};
    EXPECT_EQ(BankTradeRefusal(f.Game, twoBricks), "");
    EXPECT_EQ(BankTradeRefusal(f.Game, {Nobody, 1, {0, 0, -4, 0, 0, 1, 0, 0, 0}}), "")
        << "its usual ratio too";
    EXPECT_EQ(BankTradeRefusal(f.Game, {Nobody, 1, {0, 0, -3, 0, 0, 1, 0, 0, 0}}), "") << "or any between";
    // One brick is below even the fleet's 2, and the message still names the usual ratio of 4.
    EXPECT_EQ(BankTradeRefusal(f.Game, {Nobody, 1, {0, 0, -1, 0, 0, 1, 0, 0, 0}}),
              "the ratio of bricks is 4");
    f.Game.MerchantFleetTurn = {f.Game.TurnNumber - 1, 1};
    EXPECT_EQ(BankTradeRefusal(f.Game, twoBricks), "the ratio of bricks is 4") << "an earlier turn's fleet";
}

} // namespace
} // namespace kelvo
