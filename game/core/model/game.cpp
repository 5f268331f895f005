#include "model/game.h"

#include "ports/game_ui.h"

namespace kelvo {

TPlayer& TGame::SeatPlayer(const std::string& name, int colorIndex) {
    TPlayer& player = Players.emplace_back(GameRules);
    player.SetPlayerName(name);
    player.SetColor(colorIndex);
    player.SetSeat(static_cast<int>(Players.size()) - 1);
    return player;
}

TPromptColour PromptColour(std::string_view prompt) {
    if (prompt == NotYourTurnPrompt)
        return TPromptColour::Red;
    if (prompt == WaitPrompt)
        return TPromptColour::Aqua;
    return TPromptColour::Lime;
}

void TGame::SetCommand(const std::string& prompt) {
    CommandText = prompt;
    Ui.SetCommand(prompt);
    if (prompt == NotYourTurnPrompt)
        SetButtons(cbPlayCard);
    else if (prompt == WaitPrompt)
        SetButtons(0);
    else if (prompt == EndOfTurnPrompt)
        SetButtons(cbPlayCard | cbBuyCard | cbTrade | cbEndTurn);
}

void TGame::SetButtons(int mask) {
    ButtonMask = mask;
    Ui.SetButtons(mask);
}

void TGame::BeginLocalTurn() {
    Player(LocalPlayer).BeginTurn();
    ChaseCorner = NoPoint;
}

} // namespace kelvo
