/*
 * Judges deals against the hand and the price saved for, and walks a session through its stages,
 * one step per call. Step() is the entry: with a window open it goes to Conduct() or Answer() by
 * who began the session, and without one it settles what became of the session asked for. Stage
 * and Waits are the only state kept between calls; offers are worked out afresh from the current
 * hand. Open() needs the stage Idle, which only NewTurn() restores, so a turn gets one session at
 * most.
 */
#include "bot/trade_sense.h"

#include <algorithm>

namespace kelvo::bot {

namespace {

// A spare kind held this far beyond the price is given two for one.
constexpr int PlentySpare = 3;
// Only a target this near is worth a session; further off, the bank and the dice do better.
constexpr int MostMissingToTrade = 2;
constexpr int CardsGivenPerCardNeeded = 2;
constexpr int NearWinningMargin = 2;

int At(const TResourceCounts& counts, int kind) {
    return counts[static_cast<std::size_t>(kind)];
}

int Lack(const TResourceCounts& hand, const TResourceCounts& price, int kind) {
    return std::max(0, At(price, kind) - At(hand, kind));
}

int Spare(const TResourceCounts& hand, const TResourceCounts& price, int kind) {
    return At(hand, kind) - At(price, kind);
}

const TResourceCounts& OwnHand(const TGame& game) {
    return game.Player(game.LocalPlayer).Resources;
}

// A seat without a row, or one that is out, counts as answered, so nobody waits for it.
bool AllAnswered(const TTradeWindow& window) {
    return std::ranges::all_of(window.Rows,
                               [](const auto& row) { return !row || row->Responded || row->Out; });
}

} // namespace

bool DealSuits(const TResourceCounts& hand, const TResourceCounts& price, const TResourceCounts& deal) {
    int needed = 0;
    int given = 0;
    for (int kind = FirstRawMaterial; kind <= LastCommodity; ++kind) {
        const int change = At(deal, kind);
        if (change >= 0) {
            // Cards beyond the lack earn nothing: lacking 1 and receiving 2 counts as 1 needed, so
            // giving 2 passes and giving 3 fails.
            needed += std::min(change, Lack(hand, price, kind));
            continue;
        }
        // Spare is negative for a kind the price still lacks, so giving any of that kind is
        // refused here too.
        if (kind > LastRawMaterial || -change > Spare(hand, price, kind))
            return false;
        given -= change;
    }
    return needed > 0 && given <= CardsGivenPerCardNeeded * needed;
}

bool NearWinning(const TGame& game, int seat) {
    // With a MaxScore of 13 this holds from 11 points on.
    return game.Player(seat).Score >= game.GameRules.MaxScore - NearWinningMargin;
}

std::optional<TResourceCounts> OpeningOffer(const TResourceCounts& hand, const TResourceCounts& price) {
    const int missing = Shortfall(hand, price);
    if (missing < 1 || missing > MostMissingToTrade)
        return std::nullopt;
    // Ties go to the lowest kind. Something is missing by now, so the kind found has a real lack;
    // its spare is negative, and it cannot also be the kind given below.
    int asked = FirstRawMaterial;
    for (int kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        if (Lack(hand, price, kind) > Lack(hand, price, asked))
            asked = kind;
    int given = FirstRawMaterial;
    for (int kind = FirstRawMaterial; kind <= LastRawMaterial; ++kind)
        if (Spare(hand, price, kind) > Spare(hand, price, given))
            given = kind;
    const int spare = Spare(hand, price, given);
    if (spare <= 0)
        return std::nullopt;
    TResourceCounts offer{};
    // Holding 4 against a price of 1 leaves 3 spare and gives two; holding 3 leaves 2 and gives
    // one.
    offer[static_cast<std::size_t>(given)] = static_cast<std::int8_t>(spare >= PlentySpare ? 2 : 1);
    offer[static_cast<std::size_t>(asked)] = -1;
    return offer;
}

std::optional<TResourceCounts> Reply(const TGame& game, const TTradeWindow& window,
                                     const std::optional<TResourceCounts>& price) {
    // What the initiator gives is positive, which is what this hand would receive, so the offer
    // goes into DealSuits() unchanged; only the reply, written from this side, is negated.
    const TResourceCounts& offered = window.TraderRow.Offer;
    if (!price || NearWinning(game, window.Initiator) || !DealSuits(OwnHand(game), *price, offered))
        return std::nullopt;
    return Negated(offered);
}

std::optional<int> ChosenPartner(const TGame& game, const TTradeWindow& window,
                                 const TResourceCounts& price) {
    for (int seat = 0; seat < SeatCount; ++seat) {
        const auto& row = window.Rows[static_cast<std::size_t>(seat)];
        if (row && row->Ok.Clickable() && !NearWinning(game, seat) &&
            DealSuits(OwnHand(game), price, row->Offer))
            return seat;
    }
    return std::nullopt;
}

void TTrader::NewTurn() {
    Stage = TStage::Idle;
    Waits = 0;
}

TTrader::TMove TTrader::Step(const TGame& game, TTrade& trade, const std::optional<TResourceCounts>& price) {
    if (const TTradeWindow* window = trade.Window())
        return window->Initiator == game.LocalPlayer ? Conduct(game, trade, price)
                                                     : Answer(game, trade, price);
    // The session it asked for has not come back from the host yet.
    if (Stage == TStage::Opening && Wait())
        return TMove::Waiting;
    // With the window gone, a session in any later stage is over, as is one whose opening
    // outlasted the patience. Idle is kept, so that Open() can still be used this turn.
    if (Stage != TStage::Idle)
        Stage = TStage::Done;
    return TMove::None;
}

bool TTrader::Open(const TGame& game, TBoardCommands& commands, const TResourceCounts& price) {
    if (Stage != TStage::Idle || !OpeningOffer(OwnHand(game), price))
        return false;
    // Before the command: on the host the session opens while it runs.
    Stage = TStage::Opening;
    Waits = 0;
    commands.OpenTrade();
    return true;
}

void TTrader::SessionOpened() {
    if (Stage == TStage::Opening)
        Stage = TStage::Opened;
}

TTrader::TMove TTrader::Answer(const TGame& game, TTrade& trade,
                               const std::optional<TResourceCounts>& price) {
    const int me = game.LocalPlayer;
    const auto& row = trade.Window()->Rows[static_cast<std::size_t>(me)];
    // Both buttons take a click only while an offer waits for this row's answer.
    if (!row || row->Out || !row->Ok.Clickable() || !row->NoWay.Clickable())
        return TMove::None;
    if (const auto reply = Reply(game, *trade.Window(), price)) {
        // The terms go onto the row first, so that the click confirms them.
        trade.SetOffer(me, *reply);
        trade.ClickOk(me);
    } else {
        trade.ClickNoWay(me);
    }
    return TMove::Acted;
}

TTrader::TMove TTrader::Conduct(const TGame& game, TTrade& trade,
                                const std::optional<TResourceCounts>& price) {
    const int me = game.LocalPlayer;
    switch (Stage) {
    case TStage::Opening:
    case TStage::Opened:
        // The offer is computed again because the hand or the target may have changed since
        // Open(); when none is left, the session is cancelled.
        if (const auto offer = price ? OpeningOffer(OwnHand(game), *price) : std::nullopt) {
            trade.SetOffer(me, *offer);
            trade.ClickOk(me);
            Stage = TStage::Offered;
            Waits = 0;
            return TMove::Acted;
        }
        return Exit(game, trade);
    case TStage::Offered:
        // Looked at before waiting, so the first suitable answer is taken even while others are
        // outstanding.
        if (const auto partner = price ? ChosenPartner(game, *trade.Window(), *price) : std::nullopt) {
            trade.ClickOk(*partner);
            Stage = TStage::Dealt;
            return TMove::Acted;
        }
        // Patience is spent only while an answer is missing; once all are in and none suits, the
        // session is left at once.
        if (!AllAnswered(*trade.Window()) && Wait())
            return TMove::Waiting;
        return Exit(game, trade);
    case TStage::Dealt:
        return Exit(game, trade);
    case TStage::Closing:
        // The cancel click may take a while to close the window. If it is still open when patience
        // runs out, the stage becomes Done and later calls leave it alone.
        if (Wait())
            return TMove::Waiting;
        Stage = TStage::Done;
        return TMove::None;
    case TStage::Idle:
    case TStage::Done:
        break;
    }
    return TMove::None;
}

TTrader::TMove TTrader::Exit(const TGame& game, TTrade& trade) {
    trade.ClickCancel(game.LocalPlayer);
    Stage = TStage::Closing;
    Waits = 0;
    return TMove::Acted;
}

bool TTrader::Wait() {
    // Counts before comparing: after a reset, 60 calls return true and the next returns false.
    return ++Waits <= MaxWaits;
}

} // namespace kelvo::bot
