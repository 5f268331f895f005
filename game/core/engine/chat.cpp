#include "engine/chat.h"

#include "ports/game_ui.h"

namespace kelvo {

namespace {
constexpr TColor Black{0, 0, 0};
}

TChat::TChat(TGameSession& session) : Session(session), Game(session.Game) {
    session.Bind(*this);
}

void TChat::Send(const std::string& text) {
    if (text.empty())
        return;
    const std::string& name = Session.LocalName.empty() ? Session.LocalAddress : Session.LocalName;
    Session.Send(TChatMessage{SeatField(Game.LocalPlayer), name.substr(0, ChatNameCapacity), Nobody,
                              text.substr(0, ChatTextCapacity)});
}

// A sender that holds no seat in this game (a line typed in the lobby) is shown in black.
void TChat::OnChat(const TChatMessage& message) {
    Game.Ui.PlaySound(soChat);
    const TColor colour =
        Game.IsSeat(message.Player) ? PlayerColors.at(Game.Player(message.Player).ColorIndex) : Black;
    Game.Ui.AddChatLine(message.Text, message.SenderName + ": ", colour);
}

} // namespace kelvo
