#include "model/vocabulary.h"

#include <span>
#include <stdexcept>

namespace kelvo {

namespace {

struct TCardEntry {
    std::string_view Name;
    std::string_view Description;
};

constexpr TCardEntry DevelopmentCards[] = {
    {"Invention", "Receive 2 free resources"},
    {"Monopoly", "Pick a resource to steal from all other players"},
    {"Road building", "Build two free roads or ships"},
    {"Progress", "One victory point"},
    {"Knight", "Move the robber or pirate"},
};

constexpr TCardEntry PoliticsCards[] = {
    {"Bishop", "Move the robber. Draw a resource card from each player who has a city or settlement "
               "adjacent to this field."},
    {"Diplomat", "You may remove any open-ended road (or ship). If you remove a road of your own it may "
                 "be placed back immediately in any legal position."},
    {"Field Marshall", "Activate all of your knights without paying resources."},
    {"Wedding", "Every player with more victory points than you, must give you 2 resources of his choice "
                "as a present"},
    {"Intrigue", "You may drive away an other player's knight, provided one of your roads or ships leads "
                 "up to the knight in question. The owner must place his knight somewhere else, or "
                 "remove it from the board."},
    {"Saboteur", "Sabotage an enemy city. This city will only yield a settlement's resource untill the "
                 "owner pays one wood and one ore to repair it."},
    {"Spy", "Take a look at the developmentcards of someone, and take one. You may play this card "
            "immediately."},
    {"Turncoat", "Choose a player who has to remove one of his knights (of his choice) from the board. "
                 "You may place an equivalent knight of yours on the board."},
    {"Constitution", "One victory point."},
};

constexpr TCardEntry TradeCards[] = {
    {"Trader", "The Trader is yours! Choose a raw material; you may trade this raw material 2:1 with the "
               "bank as long as you own the Trader."},
    {"Trading port", "You may offer each player one raw material which he is obliged exchange for any "
                     "commodity."},
    {"Merchant fleet", "For the remaining of this turn, you may exchange ONE resource 2:1 with the bank."},
    {"Master Trader", "Choose a player with more victory points than you; choose two resources of him."},
    {"Commodity monopoly", "Choose a commodity. Every player has to give ONE such commodity if he has one."},
    {"Raw materials monopoly", "Choose a raw material. Every player has to give you TWO such cards."},
};

constexpr TCardEntry ScienceCards[] = {
    {"Alchemist", "Play this card instead of throwing dice to decide the value of the normal dices."},
    {"Construction crane", "For the remainder of this turn, city improvements cost one commodity less."},
    {"Mining", "Receive two ore-resources for every mountain-tile you touch."},
    {"Irrigation", "Receive two grain-resources for every plains-tile you touch."},
    {"Printing press", "One victory point"},
    {"Inventor", "Swap two dice-values on the board, except 2,6,8 and 12."},
    {"Engineer", "Build a free citywall for one of your cities."},
    {"Medicine", "Turn a settlement into a city for only 2 ore and 1 grain."},
    {"Blacksmith", "Increase two of your knights in level according to the gamerules."},
    {"Road building", "Build two free roads or ships."},
};

constexpr std::string_view NumberCardNames[] = {"2", "3", "4", "5", "6", "8", "9", "10", "11", "12"};

constexpr std::string_view EndOfDeck = "-";

} // namespace

void TCardDescriptions::Fill() {
    for (auto& deck : Entries)
        deck.fill({});

    auto fillDeck = [this](int deckKind, auto&& names) {
        auto& deck = Entries[deckKind - 1];
        std::size_t i = 0;
        for (const auto& entry : names) {
            if constexpr (requires { entry.Name; })
                deck[i++] = {std::string(entry.Name), std::string(entry.Description)};
            else
                deck[i++] = {std::string(entry), {}};
        }
        deck[i] = {std::string(EndOfDeck), {}};
    };
    fillDeck(dkDevelopment, DevelopmentCards);
    fillDeck(dkPolitics, PoliticsCards);
    fillDeck(dkTrade, TradeCards);
    fillDeck(dkScience, ScienceCards);
    fillDeck(dkTile, std::span(TileKindNames).subspan(tkSea, 8));
    fillDeck(dkNumber, NumberCardNames);
    fillDeck(dkHarbors, std::span(HarborNames).subspan(hkThreeToOne, 6));
}

const TCardDiscription& TCardDescriptions::At(int deckKind, int cardNumber) const {
    if (!IsDeckKind(deckKind) || cardNumber < 1 || cardNumber > MaxCardNumber)
        throw std::out_of_range("card (" + std::to_string(deckKind) + ", " + std::to_string(cardNumber) +
                                ") is outside the card table");
    return Entries[deckKind - 1][cardNumber - 1];
}

int TCardDescriptions::CardKindCount(int deckKind) const {
    int count = 0;
    while (count < MaxCardNumber && At(deckKind, count + 1).Name != EndOfDeck)
        ++count;
    return count;
}

const TCardDescriptions& CardDescriptions() {
    static const TCardDescriptions table = [] {
        TCardDescriptions filled;
        filled.Fill();
        return filled;
    }();
    return table;
}

} // namespace kelvo
