#pragma once
// How a computer player trades with the other players: which deals bring the build it saves for
// nearer, which offer it opens a session with, whom it deals with, and the steps of a session
// through the trade window's buttons. It sees its own hand, the window's offers and the players'
// scores; another player's hand is never read. A deal is written as it changes the computer's
// hand: positive entries received, negative entries given.

#include "bot/hand_sense.h"
#include "engine/board_commands.h"
#include "engine/trade.h"

#include <optional>

namespace kelvo::bot {

// A deal suits a hand saving for `price` when it receives a kind the price still lacks and gives
// only raw materials held beyond the price, at most two for each card it needs. Commodities are
// never given: they pay for the city improvements.
bool DealSuits(const TResourceCounts& hand, const TResourceCounts& price, const TResourceCounts& deal);

// The seat's score is within reach of the game's end; nobody helps such a player.
bool NearWinning(const TGame& game, int seat);

// What the local player asks and gives when it opens a session (the initiator's offer: positive
// given, negative asked): one card of the kind the price lacks most, for one of its most plentiful
// spare raw material, or two of it when it holds plenty. None unless the price lacks one or two
// cards and something is spare.
std::optional<TResourceCounts> OpeningOffer(const TResourceCounts& hand, const TResourceCounts& price);

// The local player's reply on its row to the offer on the window: the offer turned round when the
// deal suits it and the initiator is not near winning; none for "no way".
std::optional<TResourceCounts> Reply(const TGame& game, const TTradeWindow& window,
                                     const std::optional<TResourceCounts>& price);

// The first responder, in seat order, whose answer the initiator may take and that suits it.
std::optional<int> ChosenPartner(const TGame& game, const TTradeWindow& window, const TResourceCounts& price);

// The computer's part in trade sessions: it answers an offer made to it at once, and it conducts
// the one session a turn that it may open itself.
//
// People are slow to answer, and the session has no clock: the computer waits while answers are
// outstanding, counting the owner's calls as its clock, and after MaxWaits of them it leaves the
// session without a deal. Among computers alone every answer comes at once, so it never waits long.
class TTrader {
public:
    static constexpr int MaxWaits = 60;

    // What a step did: nothing to do with trading, a click, or waiting for the others.
    enum class TMove { None, Acted, Waiting };

    // A new turn: it may open a session again.
    void NewTurn();
    // True while a session of its own waits for others.
    bool Waiting() const {
        return Stage == TStage::Opening || Stage == TStage::Offered || Stage == TStage::Closing;
    }

    // Answers an offer made to the local player, or takes the next step in the session it opened.
    // `price`: what it saves for, if anything.
    TMove Step(const TGame& game, TTrade& trade, const std::optional<TResourceCounts>& price);
    // In its building time, once a turn: opens a session when an offer might bring `price` nearer.
    // True when it did.
    bool Open(const TGame& game, TBoardCommands& commands, const TResourceCounts& price);
    // The window of a session of its own has opened. Its player may close it before the computer
    // looks again; a session it asked for that has come and gone is over, not still on its way.
    void SessionOpened();

private:
    enum class TStage { Idle, Opening, Opened, Offered, Dealt, Closing, Done };

    TMove Answer(const TGame& game, TTrade& trade, const std::optional<TResourceCounts>& price);
    TMove Conduct(const TGame& game, TTrade& trade, const std::optional<TResourceCounts>& price);
    TMove Exit(const TGame& game, TTrade& trade);
    // One more call spent waiting; false once patience has run out.
    bool Wait();

    TStage Stage = TStage::Idle;
    int Waits = 0;
};

} // namespace kelvo::bot
