#pragma once
// Exchanges with the bank: the ratio each kind buys one resource at, which depends on the harbours
// at a player's buildings, the Trader, the trade improvements and the Merchant fleets.

#include "model/game.h"
#include "model/verdict.h"
#include "protocol/messages.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// Entry k: how many of kind k buy one resource of any other kind. Entry 0 is never used.
using TBankRatios = std::array<std::uint8_t, ResourceKindCount>;

TBankRatios BankRatios(const TGame& game, int player);

// One entry of both lists of the "Bank" dialog.
struct TBankItem {
    TResourceKind Kind = rkNothing;
    int Ratio = 0;
    int Have = 0; // the holding when the dialog opened
    bool operator==(const TBankItem&) const = default;
};

// The kinds the bank deals in, in kind order: raw materials, commodities too in a Veldrane game.
std::vector<TBankItem> BankItems(const TGame& game, int player);

// Paying `pay` for one `receive`: refused for the same kind or a holding below the ratio.
TVerdict CheckBankExchange(const TBankItem& pay, const TBankItem& receive);

// The resource vector of that exchange, as the bank gives it to the player.
TResourceCounts BankExchangeDelta(const TBankItem& pay, const TBankItem& receive);

// Empty when a bank exchange message has the shape the dialog sends for its receiver on this copy
// of the game: from the bank, one +1 and one -ratio, at the player's ratio or higher, that the
// player can pay; otherwise why not.
std::string BankTradeRefusal(const TGame& game, const TTransferMessage& message);

} // namespace kelvo
