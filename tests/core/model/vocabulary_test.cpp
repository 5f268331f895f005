/*
 * Pins the fixed tables that the rest of the program reads by number: names, prices, colours,
 * sounds and card texts. A position in a table is the value of its kind, so the tests compare
 * whole arrays or chosen positions with literal copies. Some tests check relations between tables
 * instead, such as harbours to resources, dice sums to sounds and board decks to tile names. The
 * CardTable tests share the table returned by CardDescriptions, which is read by deck and card
 * number, both counted from 1.
 */
#include "model/vocabulary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// Inserting or reordering a name shifts every later number, and the relations tested below, such
// as harbour to resource, depend on these positions.
TEST(Vocabulary, DisplayNamesKeepTheirNumbering) {
    EXPECT_EQ(ResourceNames, (std::array<std::string_view, 9>{"Nothing", "grain", "bricks", "wood", "wool",
                                                              "ore", "paper", "cloth", "coins"}));
    EXPECT_EQ(TileKindNames, (std::array<std::string_view, 9>{"Random", "Sea", "Desert", "Gold", "Plains",
                                                              "Hills", "Forest", "Meadow", "Mountains"}));
    EXPECT_EQ(HarborNames, (std::array<std::string_view, 8>{"None", "3-to-1", "Grain", "Bricks", "Wood",
                                                            "Wool", "Ore", "Random"}));
    EXPECT_EQ(DeckNames, (std::array<std::string_view, 8>{"None", "Development", "Politics", "Trade",
                                                          "Science", "Tile", "Number", "Harbors"}));
}

// The index is the tile kind: 4, Plains, gives grain and so on up to 8, Mountains, which gives
// ore. Gold, at 3, has no single material and therefore maps to rkNothing like sea and desert.
TEST(Vocabulary, OnlyTheFiveLandKindsYieldARawMaterial) {
    const std::array<TResourceKind, 9> expected{rkNothing, rkNothing, rkNothing, rkNothing, rkGrain,
                                                rkBricks,  rkWood,    rkWool,    rkOre};
    EXPECT_EQ(TileResource, expected);
}

// Two general entries, None and 3-to-1, come first among the harbours but only Nothing among the
// resources, hence the shift by one: grain is resource 1 and harbour 2, ore is resource 5 and
// harbour 6.
TEST(Vocabulary, ASpecificHarbourIsItsRawMaterialPlusOne) {
    for (int r = FirstRawMaterial; r <= LastRawMaterial; ++r) {
        std::string harbor(HarborNames[static_cast<std::size_t>(r + 1)]);
        // Harbour names start with a capital and resource names do not, so the first letter is
        // lowered before comparing.
        harbor[0] = static_cast<char>(std::tolower(harbor[0]));
        EXPECT_EQ(harbor, ResourceNames[static_cast<std::size_t>(r)]) << "resource " << r;
    }
}

// Each price is a count per kind in the order noted in TCase. Two rows must also agree with card
// texts further down: CostMedicineCity with Medicine's 2 ore and 1 grain, and CostRepairCity with
// Saboteur's one wood and one ore.
TEST(Vocabulary, PricesByKind) {
    struct TCase {
        const char* Name;
        TResourceCounts Price;
        TResourceCounts Expected; // nothing grain bricks wood wool ore paper cloth coins
    };
    const TCase cases[] = {
        {"NoResources", NoResources, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"MaxResources", MaxResources, {99, 99, 99, 99, 99, 99, 99, 99, 99}},
        {"CostRoad", CostRoad, {0, 0, 1, 1, 0, 0, 0, 0, 0}},
        {"CostShip", CostShip, {0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"CostSettlement", CostSettlement, {0, 1, 1, 1, 1, 0, 0, 0, 0}},
        {"CostCity", CostCity, {0, 2, 0, 0, 0, 3, 0, 0, 0}},
        {"CostMedicineCity", CostMedicineCity, {0, 1, 0, 0, 0, 2, 0, 0, 0}},
        {"CostDevelopmentCard", CostDevelopmentCard, {0, 1, 0, 0, 1, 1, 0, 0, 0}},
        {"CostCityWall", CostCityWall, {0, 0, 2, 0, 0, 0, 0, 0, 0}},
        {"CostRepairCity", CostRepairCity, {0, 0, 0, 1, 0, 1, 0, 0, 0}},
        {"CostKnight", CostKnight, {0, 0, 0, 0, 1, 1, 0, 0, 0}},
        {"CostActivateKnight", CostActivateKnight, {0, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Price, c.Expected) << c.Name;
    // One byte for each of the nine kinds and no padding; a wider count type would stop the build
    // here.
    static_assert(sizeof(TResourceCounts) == 9);
}

TEST(Vocabulary, PlayerColours) {
    // The second brace opens the array inside std::array. Without it the first triple would be
    // taken for that whole array and the rest would not compile.
    const std::array<TColor, 8> expected{{{0, 255, 255},
                                          {61, 196, 21},
                                          {220, 56, 1},
                                          {255, 255, 0},
                                          {192, 192, 192},
                                          {1, 133, 241},
                                          {235, 103, 250},
                                          {255, 255, 255}}};
    EXPECT_EQ(PlayerColors, expected);
}

// The chosen values sit at the edges of groups, such as 25 to 28, where the dice sounds are
// interrupted by two others, so an inserted or removed sound shifts at least one of them.
TEST(Vocabulary, EventSoundsKeepTheirValues) {
    EXPECT_EQ(EventSoundCount, 47);
    const std::pair<int, std::string_view> pinned[] = {
        {0, "soDefault"}, {5, "soBuildVillage"},   {19, "soNoTraders"},          {20, "soTwo"},
        {25, "soSeven"},  {26, "soNothingStolen"}, {27, "soCannotAfford"},       {28, "soEight"},
        {32, "soTwelve"}, {35, "soError"},         {40, "soBarbariansProgress"}, {46, "soMoveKnight"},
    };
    for (const auto& [value, name] : pinned)
        EXPECT_EQ(EventSoundNames[static_cast<std::size_t>(value)], name) << value;
    // The enumerators are checked beside the name table because the two could drift apart.
    EXPECT_EQ(soMoveKnight, 46);
    EXPECT_EQ(soError, 35);
}

// The sounds are not one unbroken run: sums 2 to 7 are at sum + 18, so 7 gives 25, while sums 8 to
// 12 are at sum + 20, so 8 gives 28. A single offset in DiceSound would play the wrong sound for
// part of the range.
TEST(Vocabulary, EveryDiceSumHasItsOwnSound) {
    const std::string_view names[] = {"soTwo",   "soThree", "soFour", "soFive",   "soSix",   "soSeven",
                                      "soEight", "soNine",  "soTen",  "soEleven", "soTwelve"};
    for (int sum = 2; sum <= 12; ++sum)
        EXPECT_EQ(EventSoundNames[DiceSound(sum)], names[sum - 2]) << "sum " << sum;
}

class CardTable : public ::testing::Test {
protected:
    const TCardDescriptions& Cards = CardDescriptions();
};

// Decks run from 1 to 7 and cards from 1 to 25. Each pair breaks just one of the two limits, so
// both must be checked separately, and the two corners of the valid range must still be accepted.
TEST_F(CardTable, LookupsOutsideTheTableAreRefused) {
    const std::pair<int, int> outside[] = {{0, 1}, {8, 1}, {-1, 1}, {1, 0}, {1, 26}, {7, 26}, {1, -1}};
    for (const auto& [deck, card] : outside)
        EXPECT_THROW(Cards.At(deck, card), std::out_of_range) << deck << "/" << card;
    EXPECT_NO_THROW(Cards.At(1, 1));
    EXPECT_NO_THROW(Cards.At(7, 25));
}

// A deck's used entries end at a card named "-", and the entries after it are blank. Deck 1 has 5
// kinds, so card 6 is the dash and cards 7 to 25 are empty; At still accepts those numbers, so
// callers must stop at CardKindCount.
TEST_F(CardTable, EachDeckListsItsCardKindsUpToTheDash) {
    const int expected[] = {5, 9, 6, 10, 8, 10, 6};
    for (int deck = 1; deck <= 7; ++deck) {
        const int count = Cards.CardKindCount(deck);
        EXPECT_EQ(count, expected[deck - 1]) << DeckNames[static_cast<std::size_t>(deck)];
        for (int card = 1; card <= count; ++card)
            EXPECT_NE(Cards.At(deck, card).Name, "-");
        EXPECT_EQ(Cards.At(deck, count + 1), (TCardDiscription{"-", ""})) << "deck " << deck;
        for (int card = count + 2; card <= 25; ++card)
            EXPECT_EQ(Cards.At(deck, card), TCardDiscription{}) << deck << "/" << card;
    }
}

// Covers all kinds of the four player decks, 5 + 9 + 6 + 10 = 30 rows, and compares them letter
// for letter, spelling included. Neighbouring string pieces are joined by the compiler, so the
// spaces at their ends belong to the text.
TEST_F(CardTable, PlayerDecksCarryTheirTexts) {
    struct TCase {
        int Deck, Card;
        const char *Name, *Description;
    };
    const TCase cases[] = {
        {1, 1, "Invention", "Receive 2 free resources"},
        {1, 2, "Monopoly", "Pick a resource to steal from all other players"},
        {1, 3, "Road building", "Build two free roads or ships"},
        {1, 4, "Progress", "One victory point"},
        {1, 5, "Knight", "Move the robber or pirate"},
        {2, 1, "Bishop",
         "Move the robber. Draw a resource card from each player who has a city or settlement adjacent to "
         "this "
         "field."},
        {2, 2, "Diplomat",
         "You may remove any open-ended road (or ship). If you remove a road of your own it may be placed "
         "back "
         "immediately in any legal position."},
        {2, 3, "Field Marshall", "Activate all of your knights without paying resources."},
        {2, 4, "Wedding",
         "Every player with more victory points than you, must give you 2 resources of his choice as a "
         "present"},
        {2, 5, "Intrigue",
         "You may drive away an other player's knight, provided one of your roads or ships leads up to the "
         "knight in question. The owner must place his knight somewhere else, or remove it from the board."},
        {2, 6, "Saboteur",
         "Sabotage an enemy city. This city will only yield a settlement's resource untill the owner pays "
         "one "
         "wood and one ore to repair it."},
        {2, 7, "Spy",
         "Take a look at the developmentcards of someone, and take one. You may play this card immediately."},
        {2, 8, "Turncoat",
         "Choose a player who has to remove one of his knights (of his choice) from the board. You may place "
         "an "
         "equivalent knight of yours on the board."},
        {2, 9, "Constitution", "One victory point."},
        {3, 1, "Trader",
         "The Trader is yours! Choose a raw material; you may trade this raw material 2:1 with the bank as "
         "long "
         "as you own the Trader."},
        {3, 2, "Trading port",
         "You may offer each player one raw material which he is obliged exchange for any commodity."},
        {3, 3, "Merchant fleet",
         "For the remaining of this turn, you may exchange ONE resource 2:1 with the bank."},
        {3, 4, "Master Trader",
         "Choose a player with more victory points than you; choose two resources of him."},
        {3, 5, "Commodity monopoly",
         "Choose a commodity. Every player has to give ONE such commodity if he has one."},
        {3, 6, "Raw materials monopoly",
         "Choose a raw material. Every player has to give you TWO such cards."},
        {4, 1, "Alchemist",
         "Play this card instead of throwing dice to decide the value of the normal dices."},
        {4, 2, "Construction crane",
         "For the remainder of this turn, city improvements cost one commodity less."},
        {4, 3, "Mining", "Receive two ore-resources for every mountain-tile you touch."},
        {4, 4, "Irrigation", "Receive two grain-resources for every plains-tile you touch."},
        {4, 5, "Printing press", "One victory point"},
        {4, 6, "Inventor", "Swap two dice-values on the board, except 2,6,8 and 12."},
        {4, 7, "Engineer", "Build a free citywall for one of your cities."},
        {4, 8, "Medicine", "Turn a settlement into a city for only 2 ore and 1 grain."},
        {4, 9, "Blacksmith", "Increase two of your knights in level according to the gamerules."},
        {4, 10, "Road building", "Build two free roads or ships."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cards.At(c.Deck, c.Card), (TCardDiscription{c.Name, c.Description}))
            << c.Deck << "/" << c.Card;
}

// The two cards share a name and their texts differ only by the final full stop. A card must
// therefore be identified by deck and number, never by name.
TEST_F(CardTable, RoadBuildingExistsTwiceAsDifferentCards) {
    const auto& development = Cards.At(dkDevelopment, 3);
    const auto& science = Cards.At(dkScience, 10);
    EXPECT_EQ(development.Name, science.Name);
    EXPECT_NE(development, science);
    EXPECT_EQ(development.Description + ".", science.Description);
}

// Card numbers in the tile deck equal the tile kinds, and the Random entry at 0 is left out
// because cards start at 1.
TEST_F(CardTable, BoardDecksNameTheirKinds) {
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Cards.At(dkTile, k), (TCardDiscription{std::string(TileKindNames[k]), ""})) << k;
    // There is no 7 among the numbers, so the card number is not a fixed distance from the value:
    // card 5 is "6" but card 6 is "8".
    const std::vector<std::string> numbers{"2", "3", "4", "5", "6", "8", "9", "10", "11", "12"};
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(Cards.At(dkNumber, k), (TCardDiscription{numbers[k - 1], ""})) << k;
    // Harbour cards stop at 6, Ore; the Random entry at 7 has no card of its own.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(Cards.At(dkHarbors, k), (TCardDiscription{std::string(HarborNames[k]), ""})) << k;
}

// Fill must overwrite rather than append, so that running it twice leaves each name, text and dash
// as a single run does.
TEST_F(CardTable, FillingAgainGivesTheSameTable) {
    TCardDescriptions refilled;
    refilled.Fill();
    refilled.Fill();
    for (int deck = 1; deck <= 7; ++deck)
        for (int card = 1; card <= 25; ++card)
            EXPECT_EQ(refilled.At(deck, card), Cards.At(deck, card));
}

} // namespace
} // namespace kelvo
