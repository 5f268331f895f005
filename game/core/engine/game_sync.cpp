/*
 * Keeps the clients' copies of the game equal to the host's. As a turn begins the host sends its
 * digest; a client whose own digest differs asks for the game, receives it in parts and loads it
 * over its copy. A player who returns gets the game by the same parts without asking. OnSync
 * handles both directions, so host and client run the same code, and Arriving holds the parts of
 * one transfer until it is complete.
 */
#include "engine/game_sync.h"

#include "engine/digest.h"
#include "model/snapshot.h"
#include "ports/game_ui.h"

#include <algorithm>

namespace kelvo {

namespace {

// Joins the halves in the order TurnBegins splits them, low half first.
std::uint64_t DigestOf(const TSyncMessage& message) {
    return static_cast<std::uint64_t>(message.Digest[0]) | static_cast<std::uint64_t>(message.Digest[1])
                                                               << 32;
}

} // namespace

TGameSync::TGameSync(TGameSession& session) : Session(session), Game(session.Game) {
    session.Bind(*this);
}

void TGameSync::TurnBegins() {
    if (!Session.IsHost() || Session.GameStateClients.empty())
        return;
    // The digest is computed inside the callback, not here, so it describes the game at the time
    // the session runs it rather than partway through the handler that called this.
    Session.AfterMessage([this] {
        const std::uint64_t digest = GameDigest(Game);
        const TSyncMessage message{
            .SubAction = ssDigest,
            .Number = static_cast<std::uint32_t>(Game.TurnNumber),
            .Digest = {static_cast<std::uint32_t>(digest), static_cast<std::uint32_t>(digest >> 32)}};
        for (const std::string& address : Session.GameStateClients)
            Session.Send(message, 0, address);
    });
}

// The returning program is welcomed before the game goes out to it. The others already have the
// game and are told only that the seat is connected again.
void TGameSync::PlayerBack(const std::string& address, int seat) {
    Session.Welcome(address);
    SendGame(address, seat);
    for (const std::string& other : Session.GameStateClients)
        if (other != address)
            Session.Send(TSyncMessage{.SubAction = ssPlayerBack, .Player = SeatField(seat)}, 0, other);
}

// Every part carries the full size in Number and its own start in Offset, which lets the receiver
// check the order and know the end. A game 10 bytes longer than two full parts goes out as three,
// the last with Length 10.
void TGameSync::SendGame(const std::string& address, int seat) {
    const std::vector<std::uint8_t> game = EncodeSnapshot(Game, TSnapshotScope::Shared);
    for (std::size_t offset = 0; offset < game.size(); offset += SyncDataCapacity) {
        const std::size_t length = std::min(SyncDataCapacity, game.size() - offset);
        TSyncMessage part{.SubAction = ssGamePart,
                          .Player = SeatField(seat),
                          .Length = static_cast<std::uint16_t>(length),
                          .Number = static_cast<std::uint32_t>(game.size()),
                          .Offset = static_cast<std::uint32_t>(offset)};
        std::copy_n(game.begin() + static_cast<std::ptrdiff_t>(offset), length, part.Data.begin());
        Session.Send(part, 0, address);
    }
}

void TGameSync::OnSync(const TSyncMessage& message, const TGameMessage& whole) {
    switch (message.SubAction) {
    case ssHello:
        Session.HostReferees = true;
        break;
    case ssRefused:
        Game.Ui.ShowMessage("The host refused: " + SyncText(message));
        Session.SettleRefused(static_cast<int>(message.Number), static_cast<int>(message.Offset));
        break;
    case ssDigest:
        CompareDigest(message);
        break;
    case ssAskGame:
        // A request is answered only by the host, and only for a program that understands these
        // messages.
        if (Session.IsHost() && Session.UnderstandsGameState(whole.SenderAddress))
            SendGame(whole.SenderAddress);
        break;
    case ssGamePart:
        TakeGamePart(message);
        break;
    case ssPlayerBack:
        if (Game.IsSeat(message.Player)) {
            Game.Player(message.Player).SetConnected(true);
            Game.Ui.AddLogLine(Game.Player(message.Player).GetPlayerName() + " is back.");
        }
        break;
    default:
        break;
    }
}

// The digest arrives after every message the host had applied when it sent it, and this program
// applies even its own actions only when they come back: a difference is a copy that has drifted.
void TGameSync::CompareDigest(const TSyncMessage& message) {
    if (DigestOf(message) == GameDigest(Game))
        return;
    Game.Ui.AddLogLine("This copy of the game differs from the host's at turn " +
                       std::to_string(message.Number) + "; the host sends the game as it stands.");
    // The local copy stays as it is until the whole game has arrived and loaded.
    Session.Send(TSyncMessage{.SubAction = ssAskGame, .Player = SeatField(Game.LocalPlayer)});
}

// Parts arrive in order on one connection; a part that does not follow on starts over.
void TGameSync::TakeGamePart(const TSyncMessage& message) {
    // Offset 0 opens a new transfer and drops whatever an unfinished one left behind.
    if (message.Offset == 0)
        Arriving.clear();
    // With 300 of 500 bytes held, the next part must start at 300 and bring at most 200. The
    // length is also held to the part's own array before the copy below reads from it. After a
    // failure the buffer is empty, so later parts are turned away until one starts at 0.
    if (message.Offset != Arriving.size() || message.Length > message.Data.size() ||
        Arriving.size() + message.Length > message.Number) {
        Arriving.clear();
        Game.Ui.AddLogLine("A part of the game from the host is out of order.");
        return;
    }
    Arriving.insert(Arriving.end(), message.Data.begin(), message.Data.begin() + message.Length);
    if (Arriving.size() < message.Number)
        return;
    const TVerdict loaded = LoadSnapshot(Arriving, Game, TSnapshotScope::Shared);
    // Emptied whether or not the game loaded, so a refused one cannot mix with the next transfer.
    Arriving.clear();
    if (!loaded.Accepted()) {
        Game.Ui.AddLogLine(loaded.Message);
        return;
    }
    Game.Ui.AddLogLine("This copy of the game is now the host's.");
    Game.Ui.RedrawBoard();
    // PlayerBack writes the returning seat into the parts, so the callback, when one is set, runs
    // after the game is in place.
    if (message.Player != Nobody && SeatTakenUp)
        SeatTakenUp();
}

} // namespace kelvo
