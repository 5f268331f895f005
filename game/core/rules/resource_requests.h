#pragma once
// Every use of the resource dialog, with its texts, kinds, count and bound, in one place.

#include "model/game.h"
#include "ports/game_ui.h"

namespace kelvo {

// Gold fields, the aqueduct, discovered gold, the Invention and the test aid: raw materials, free.
TResourceRequest GoldRequest(int count);
// The robber's discard out of the local player's own hand; commodities too in a Veldrane game.
TResourceRequest RobberDiscardRequest(const TGame& game, int count);
// The wedding present the local player gives to `receiver`.
TResourceRequest WeddingRequest(const TGame& game, const std::string& receiver, int count);
// The monopolies: one kind, raw materials or commodities.
TResourceRequest MonopolyRequest(bool commodities);
TResourceRequest TraderRequest();
TResourceRequest MerchantFleetRequest();
// The Master Trader steals out of `victim`'s hand.
TResourceRequest MasterTraderRequest(const TGame& game, int victim, int count);
// The Trading port's asked player pays one commodity of its own for `offered` from `offerer`.
TResourceRequest TradingPortPaymentRequest(const TGame& game, const std::string& offerer, int offered);

} // namespace kelvo
