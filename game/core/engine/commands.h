#pragma once
// What a command of the board does with the rules' answer: a refusal sends nothing, sounds the
// error where the board asks for it and shows its text; an answer of "no" shows nothing.
// A command sets its prompt before it sends: on the host the message is applied at once, and what
// its handler prompts (a relocation to wait for) must have the last word.

#include "engine/session.h"
#include "model/verdict.h"

namespace kelvo {

enum class TRefusalSound { Error, None };

// Returns the verdict, having shown it when it is a refusal.
TVerdict ReportRefusal(TGame& game, TVerdict verdict, TRefusalSound sound = TRefusalSound::Error);

// The local player pays the bank for what was just sent, at once.
void PayToBank(TGameSession& session, const TResourceCounts& price);

} // namespace kelvo
