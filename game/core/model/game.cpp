/*
 * Seats players, takes over a loaded map and resets what lasts for one turn, in the shared game
 * and the local table.
 */
#include "model/game.h"

#include "ports/game_ui.h"

namespace kelvo {

TPlayer& TSharedGame::SeatPlayer(const std::string& name, int colorIndex) {
    TPlayer& player = Players.emplace_back(GameRules);
    player.SetPlayerName(name);
    player.SetColor(colorIndex);
    // The new player is already counted, so the first one gets seat 0.
    player.SetSeat(static_cast<int>(Players.size()) - 1);
    return player;
}

void TGame::TakeMap(const TMap& map) {
    // Assigns the board part alone; players and turn state stay.
    static_cast<TBoard&>(*this) = map;
    Decks = map.Decks;
}

void TGame::SetButtons(int mask) {
    ButtonMask = mask;
    Ui.SetButtons(mask);
}

void TSharedGame::BeginTurn(int seat) {
    Player(seat).BeginTurn();
    Claims = {};
}

void TGame::BeginLocalTurn() {
    ChaseCorner = NoPoint;
}

} // namespace kelvo
