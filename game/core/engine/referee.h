#pragma once
// The host's referee: one check per message type of what a client may do now, run on the host's
// copy before it applies or passes on a client's message, with the checks the sender's own program
// ran (the turn and its phase, the build rules, the price held, the card held, the robber's claim).
// Builds pay after their message: a build is accepted only while its price is held, a transfer
// that only costs its sender is always accepted, and one that credits the sender only while the
// game owes it. The turn's claims (TTurnClaims) it reads are kept alike on every copy by the
// handlers, through the Note functions below.

#include "model/game.h"
#include "protocol/messages.h"

#include <string>

namespace kelvo {

// Why the game does not allow the sender at `seat` this message now; empty when it does.
std::string RefereeRefusal(const TGameMessage& message, int seat, const TGame& game);

// What the rules charge the sender at `seat` for this action now (a build, a knight, a city
// improvement, a card bought), which it pays by the message that follows; nothing for any other.
TResourceCounts ActionPrice(const TGameMessage& message, int seat, const TGame& game);

// A build's message spends the played cards' favours and the free placements it used.
void SpendBuildFavours(TSharedGame& game, const TBuildMessage& message);
// A card played opens its follow-up (and the robber for a Knight or a Bishop).
void NoteCardPlayed(TSharedGame& game, int player, TCard card);
// The card in play's follow-up is taken once more.
void NoteFollowUp(TSharedGame& game);
// The Diplomat's route is removed; its remover may place it back free only when it was its own.
void NoteRouteRemoved(TSharedGame& game, bool ownRoute);
// A free choice pays off what the bank owes; a transfer that a taking card allows marks its giver as
// taken from.
void NoteTransfer(TSharedGame& game, const TTransferMessage& message, int kind);
// A knight's action that spends a free upgrade, opens the robber or takes a card's follow-up.
void NoteKnightAction(TSharedGame& game, const TKnightMessage& message);
// The robber moved under the open claim.
void NoteRobberPlaced(TSharedGame& game, TPoint tile);

} // namespace kelvo
