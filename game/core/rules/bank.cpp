/*
 * Works out what a player pays the bank for one resource and judges exchanges by it. BankRatios
 * starts each kind at 4 and lowers it for harbours, trader, cloth level and merchant fleets;
 * BankItems joins those ratios with the player's holdings. CheckBankExchange and BankExchangeDelta
 * handle a chosen pair of items, while BankTradeRefusal tests a finished transfer message against
 * this copy of the game.
 */
#include "rules/bank.h"

#include <algorithm>

namespace kelvo {

namespace {

constexpr std::uint8_t BankRatio = 4;
constexpr std::uint8_t GenericHarborRatio = 3;
constexpr std::uint8_t SpecialRatio = 2;
constexpr int TradeLevelForCommodities = 3;

// Commodities are dealt in only under the Veldrane rules. BankItems and BankTradeRefusal share
// this limit, which keeps the item list and the message check in agreement.
int LastBankKind(const TGame& game) {
    return game.GameRules.VeldraneRules ? LastCommodity : LastRawMaterial;
}

void ApplyHarbor(TBankRatios& ratios, THarborKind harbor) {
    if (harbor == hkThreeToOne) {
        // The minimum keeps a 2 from a special harbour found earlier in the scan; a plain
        // assignment would raise it back to 3.
        for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
            ratios[static_cast<std::size_t>(k)] =
                std::min(ratios[static_cast<std::size_t>(k)], GenericHarborRatio);
    } else if (harbor >= hkGrain && harbor <= hkOre) {
        // Grain harbour to grain ... ore harbour to ore.
        ratios[static_cast<std::size_t>(harbor - 1)] = SpecialRatio;
    }
}

} // namespace

TBankRatios BankRatios(const TGame& game, int player) {
    TBankRatios ratios{};
    for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
        ratios[static_cast<std::size_t>(k)] = BankRatio;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            const TCorner& corner = game.Corners[{x, y}];
            if (corner.Owner == player && IsBuilding(corner.Piece))
                ApplyHarbor(ratios, CornerHarbor(game.Tiles, game.Corners, {x, y}));
        }
    const TPlayer& p = game.Player(player);
    // Without a chosen resource there is no entry to lower, so rkNothing must not be used as the
    // index.
    if (p.OwnsTrader && p.TraderResource != rkNothing)
        ratios[p.TraderResource] = SpecialRatio;
    if (p.GetCityLevel(rkCloth) >= TradeLevelForCommodities)
        for (int k = FirstCommodity; k <= LastCommodity; ++k)
            ratios[static_cast<std::size_t>(k)] = SpecialRatio;
    for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
        if (p.MerchantFleet[static_cast<std::size_t>(k)])
            ratios[static_cast<std::size_t>(k)] = SpecialRatio;
    return ratios;
}

std::vector<TBankItem> BankItems(const TGame& game, int player) {
    const TBankRatios ratios = BankRatios(game, player);
    std::vector<TBankItem> items;
    // Kinds are added in order without gaps, so kind k sits at k - FirstRawMaterial.
    // BankTradeRefusal finds its item by that position.
    for (int k = FirstRawMaterial; k <= LastBankKind(game); ++k)
        items.push_back({static_cast<TResourceKind>(k), ratios[static_cast<std::size_t>(k)],
                         game.Player(player).GetResource(k)});
    return items;
}

TVerdict CheckBankExchange(const TBankItem& pay, const TBankItem& receive) {
    if (pay.Kind == receive.Kind)
        return TVerdict::Refuse("invalid trade.");
    if (pay.Have < pay.Ratio)
        return TVerdict::Refuse("You dont have that.");
    return TVerdict::Accept();
}

// Expects a pair that passed CheckBankExchange: with equal kinds the 1 would overwrite the
// payment. At ratio 3 the result is -3 for the paid kind and +1 for the other.
TResourceCounts BankExchangeDelta(const TBankItem& pay, const TBankItem& receive) {
    TResourceCounts delta{};
    delta[pay.Kind] = static_cast<std::int8_t>(-pay.Ratio);
    delta[receive.Kind] = 1;
    return delta;
}

// An empty result means the exchange is accepted. In the message the player's payment is a
// negative entry and the resource received is a 1.
std::string BankTradeRefusal(const TGame& game, const TTransferMessage& message) {
    if (message.Giver != Nobody || !game.IsSeat(message.Receiver))
        return "a bank exchange goes from the bank to a player";
    const TResourceCounts& v = message.Resources;
    int paid = rkNothing;
    int received = rkNothing;
    // Runs past the last kind the bank deals in, so that a forbidden entry is refused and not
    // overlooked. This also keeps the item index below within the list.
    for (int k = FirstRawMaterial; k < ResourceKindCount; ++k) {
        const int entry = v[static_cast<std::size_t>(k)];
        if (entry == 0)
            continue;
        if (k > LastBankKind(game))
            return "the bank does not deal in " + std::string(ResourceNames[static_cast<std::size_t>(k)]);
        // Entries -4 and 1 pass. A second payment, a second 1 or any entry above 1 ends in the
        // refusal.
        if (entry == 1 && received == rkNothing)
            received = k;
        else if (entry < 0 && paid == rkNothing)
            paid = k;
        else
            return "a bank exchange pays one kind for one resource";
    }
    if (paid == rkNothing || received == rkNothing)
        return "a bank exchange pays one kind for one resource";
    const std::vector<TBankItem> items = BankItems(game, message.Receiver);
    const TBankItem& pay = items[static_cast<std::size_t>(paid - FirstRawMaterial)];
    const int ratio = -v[static_cast<std::size_t>(paid)];
    // Which kind a Merchant fleet is for only its player's program knows: while one is in play,
    // its ratio passes for any kind.
    const bool fleet =
        game.MerchantFleetTurn == std::pair{game.TurnNumber, static_cast<int>(message.Receiver)};
    // With a fleet in play a kind at 4 needs only 2; a kind already at 2 stays there.
    const int needed = fleet ? std::min<int>(pay.Ratio, SpecialRatio) : pay.Ratio;
    // Paying more than needed is a legal trade; and a ratio that fell on this copy (a Trader, a
    // harbour, a fleet applied here first) must not drop an exchange its sender has already made.
    if (ratio < needed)
        return "the ratio of " + std::string(ResourceNames[static_cast<std::size_t>(paid)]) + " is " +
               std::to_string(pay.Ratio);
    // The whole amount offered must be in hand, not just the amount needed: paying 4 at ratio 3
    // with 3 in hand is refused.
    if (pay.Have < ratio)
        return "the player cannot pay " + std::to_string(ratio) + " " +
               std::string(ResourceNames[static_cast<std::size_t>(paid)]);
    return {};
}

} // namespace kelvo
