#pragma once
// What the host accepts from a client connection: a program speaks only for its own seat.

#include "model/game.h"
#include "protocol/messages.h"

#include <string>

namespace kelvo {

// Empty when the program at `seat` (-1: it holds no seat) may send this message to the host;
// otherwise why not.
std::string ClientMessageRefusal(const TGameMessage& message, int seat, const TGame& game);

} // namespace kelvo
