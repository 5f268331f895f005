/*
 * Builds the request that fills the resource dialog for each occasion on which a player picks
 * resources. Each builder returns its texts, the kinds on offer, the number to pick and, last, a
 * bound on the choice. Where cards leave a hand, that hand is the bound; where a kind is merely
 * named or comes free, the bound is nullopt. The builders only read the game, so applying the
 * choice is left to the caller.
 */
#include "rules/resource_requests.h"

#include <cstdio>

namespace kelvo {
namespace {

// `format` must take the number first and the name second, since the arguments are passed in that
// fixed order. A text over 255 characters is cut off by snprintf rather than overrunning the
// buffer.
std::string Format(const char* format, int number, const std::string& name) {
    char text[256];
    std::snprintf(text, sizeof text, format, number, name.c_str());
    return text;
}

std::string Name(TResourceKind kind) {
    return std::string(ResourceNames[static_cast<std::size_t>(kind)]);
}

} // namespace

// The "%d" in the fourth text is not filled in here, unlike the one in a prompt made by Format; it
// goes out as a pattern.
TResourceRequest GoldRequest(int count) {
    return {
        "Gold", "Receive",   "Exchange gold for other resources", "%d goldpieces left", TResourceKinds::Raw,
        count,  std::nullopt};
}

TResourceRequest RobberDiscardRequest(const TGame& game, int count) {
    return {"Robber",
            "Discard",
            "Discard resources",
            "%d more resoures to discard.",
            game.GameRules.VeldraneRules ? TResourceKinds::All : TResourceKinds::Raw,
            count,
            game.Player(game.LocalPlayer).Resources};
}

TResourceRequest WeddingRequest(const TGame& game, const std::string& receiver, int count) {
    return {"Wedding present",
            "Pay",
            Format("Donate %d resources to %s as a wedding gift", count, receiver),
            "%d to go",
            TResourceKinds::All,
            count,
            game.Player(game.LocalPlayer).Resources};
}

// The count of 1 stands for one kind named, not for one card, so no hand bounds it.
TResourceRequest MonopolyRequest(bool commodities) {
    return {"Monopoly",
            "Choose",
            "Select a resource to steal from all other players.",
            "",
            commodities ? TResourceKinds::Commodities : TResourceKinds::Raw,
            1,
            std::nullopt};
}

TResourceRequest TraderRequest() {
    return {"The Trader",
            "Choose",
            "Select a resource to trade 2:1 as long as you own the Trader",
            "",
            TResourceKinds::Raw,
            1,
            std::nullopt};
}

TResourceRequest MerchantFleetRequest() {
    return {"Merchant fleet",
            "Choose",
            "Select a resource to trade 2:1 for the remainder of this turn.",
            "",
            TResourceKinds::All,
            1,
            std::nullopt};
}

// The bound is the victim's hand, not the local player's as in the discard and the wedding
// present.
TResourceRequest MasterTraderRequest(const TGame& game, int victim, int count) {
    const TPlayer& owner = game.Player(victim);
    return {"Master Trader",
            "Steal",
            Format("Steal %d resources from %s.", count, owner.GetPlayerName()),
            "%d to go",
            TResourceKinds::All,
            count,
            owner.Resources};
}

// `offered` is cast and then used as an index into ResourceNames, so it must be a valid resource
// kind.
TResourceRequest TradingPortPaymentRequest(const TGame& game, const std::string& offerer, int offered) {
    std::string prompt = offerer + " offers you one " + Name(static_cast<TResourceKind>(offered)) +
                         "; you MUST pay one commodity in return";
    return {"Trading port",
            "Pay",
            std::move(prompt),
            "%d to go",
            TResourceKinds::Commodities,
            1,
            game.Player(game.LocalPlayer).Resources};
}

} // namespace kelvo
