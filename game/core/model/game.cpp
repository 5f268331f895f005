#include "model/game.h"

namespace kelvo {

TPlayer& TGame::SeatPlayer(const std::string& name, int colorIndex) {
    TPlayer& player = Players.emplace_back(GameRules);
    player.SetPlayerName(name);
    player.SetColor(colorIndex);
    player.SetSeat(static_cast<int>(Players.size()) - 1);
    return player;
}

void TGame::BeginLocalTurn() {
    Player(LocalPlayer).BeginTurn();
    ChaseCorner = NoPoint;
}

} // namespace kelvo
