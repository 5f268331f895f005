#pragma once
// The actions of a running game that are neither builds nor knights: the robber and the pirate,
// city improvements, the Inventor's swap, the Trader and the Diplomat. Every program applies their
// messages; the commands that the board calls check with the rules, then send. A city improvement
// is bought through the table of builds.

#include "engine/session.h"

#include "model/verdict.h"
#include <tuple>

namespace kelvo {

class TActions {
public:
    // Registers the handlers of the robber, city improvement, swap, Trader and road-removal messages.
    explicit TActions(TGameSession& session);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Actions;
    static constexpr auto Handlers() {
        return std::tuple{&TActions::OnRobber, &TActions::OnCityImprovement, &TActions::OnSwapNumbers,
                          &TActions::OnTrader, &TActions::OnRemoveRoute};
    }

    // "Place robber": the robber (land) or pirate (sea) goes to the tile and robs one neighbour.
    TVerdict PlaceRobber(TPoint tile);
    // "Place the robber or pirate" (the Bishop): it robs every neighbour with a building there.
    TVerdict PlaceRobberRobbingAll(TPoint tile);
    // "Select a city to turn into a Metropole": the metropolis of MetropolisTrack.
    TVerdict PlaceMetropolis(TPoint corner);
    // The Inventor: its first tile is chosen next, then the second, and the swap is sent.
    void BeginSwap();
    TVerdict ChooseSwapTile(TPoint tile);
    // The Diplomat's removal of an open-ended road or ship.
    TVerdict RemoveRoute(TPoint a, TPoint b);

private:
    void OnRobber(const TRobberMessage& sent, const TGameMessage& received);
    void OnCityImprovement(const TCityImprovementMessage& message);
    void OnSwapNumbers(const TSwapNumbersMessage& message);
    void OnTrader(const TTraderMessage& message);
    void OnRemoveRoute(const TRemoveRouteMessage& message);

    // The placement check with its question asked; shown when refused.
    TVerdict CheckRobberPlace(TPoint tile);
    void SendTheft(TPoint tile, int victim);

    TGameSession& Session;
    TGame& Game;
};

} // namespace kelvo
