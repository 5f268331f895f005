#pragma once
// What the host accepts from a client connection: a program speaks only for its own seat.

#include "model/game.h"
#include "protocol/messages.h"

#include <string>

namespace kelvo {

// Whether the program at `seat` (-1: it holds no seat) may send this message to the host: refused as
// `Sender` when that program may not send it at all, as `Rule` when the game does not allow it now.
TVerdict CheckClientMessage(const TGameMessage& message, int seat, const TGame& game);

// Whether the game waits for this answer of the message's player: a relocation of that knight from
// that corner (300/7), the Turncoat victim's removal (300/10) or the card player's turncoat of that
// code (300/11).
bool ChoiceOpen(const TGame& game, const TKnightMessage& message);

} // namespace kelvo
