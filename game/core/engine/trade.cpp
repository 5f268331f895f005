/*
 * Keeps this program's picture of one trade session and sends the messages that move it along,
 * next to the one-step exchange with the bank. A command or button click checks the local side and
 * sends a message; opening, a new offer, an answer or the end of the session take effect when that
 * message is applied in OnTradeSession. Game.TradeInitiator records whose session is running,
 * while Current is the window shown here, which may be closed while the session goes on. A send
 * can apply its message before it returns, so code after one must not count on Current still being
 * there.
 */
#include "engine/trade.h"

#include "ports/game_ui.h"

#include <algorithm>
#include <utility>

namespace kelvo {

namespace {

// Entry 0 carries the response marker, never a resource.
TResourceCounts Resources(TResourceCounts offer) {
    offer[rkNothing] = 0;
    return offer;
}

// Asks are negative and so never exceed a holding of zero or more: an offer of +2 of one kind and
// -1 of another needs just the 2. The loop starts past entry 0, so a response marker is not taken
// for a resource.
bool CanPay(const TPlayer& player, const TResourceCounts& offer) {
    for (int k = FirstRawMaterial; k < ResourceKindCount; ++k)
        if (offer[static_cast<std::size_t>(k)] > player.GetResource(k))
            return false;
    return true;
}

} // namespace

// Turns +2 of one kind and -1 of another into -2 and +1. Entry 0 stays zero, so a response marker
// is not carried over. The cast is needed because negating an int8_t gives an int.
TResourceCounts Negated(const TResourceCounts& offer) {
    TResourceCounts negated{};
    for (int k = FirstRawMaterial; k < ResourceKindCount; ++k)
        negated[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(-offer[static_cast<std::size_t>(k)]);
    return negated;
}

// The checks run from general to particular: those after the first rely on the initiator being a
// real seat, and those at the end apply to responses alone. The texts are fragments, made to
// follow a lead-in such as the one OnTradeSession logs.
std::string TradeMessageRefusal(const TGame& game, const TTradeSessionMessage& message) {
    if (!game.IsSeat(message.Initiator))
        return "its initiator holds no seat";
    if (message.SubAction != trResponse && message.Responder != Nobody)
        return "the initiator's messages name no responder";
    // Opening has to be decided before the next check, which compares with the initiator on
    // record: until a session is open that is -1 and matches no seat.
    if (message.SubAction == trOpen)
        return game.TradeInitiator == -1 ? std::string() : "a trade session is already open";
    if (game.TradeInitiator != message.Initiator)
        return "its initiator did not open the trade session";
    if (message.SubAction != trResponse)
        return {};
    if (!game.IsSeat(message.Responder) || message.Responder == message.Initiator)
        return "its responder is not another player of the game";
    // Entry 0 must be one of the three markers, 0 to 2; a 3 or a negative value is refused here,
    // so ShowResponse need not handle it.
    if (message.Offer[rkNothing] < tmCounterOffer || message.Offer[rkNothing] > tmDontHave)
        return "its response is neither a counter-offer, out nor don't-have";
    return {};
}

TBankExchange::TBankExchange(TGameSession& session, std::vector<TBankItem> items)
    : Items(std::move(items)), Session(session) {}

// The indexes are checked first, so -1 for an empty choice returns false without a message, while
// a broken bank rule is shown to the user.
bool TBankExchange::Confirm(int pay, int receive) {
    const int count = static_cast<int>(Items.size());
    if (pay < 0 || pay >= count || receive < 0 || receive >= count)
        return false;
    const TBankItem& paid = Items[static_cast<std::size_t>(pay)];
    const TBankItem& received = Items[static_cast<std::size_t>(receive)];
    if (const TVerdict verdict = CheckBankExchange(paid, received); !verdict.Accepted()) {
        Session.Game.Ui.ShowMessage(verdict.Message);
        return false;
    }
    // The giver's seat is Nobody because the other side is the bank. The holdings do not change in
    // this method; that is left to the handling of the transfer message.
    Session.Send(
        TTransferMessage{Nobody, SeatField(Session.Game.LocalPlayer), BankExchangeDelta(paid, received)},
        tfBankExchange);
    Session.Game.Ui.PlaySound(soYouTraded);
    return true;
}

TTrade::TTrade(TGameSession& session) : Session(session), Game(session.Game) {
    session.Bind(*this);
}

// ---- Commands

bool TTrade::MayTradeNow() {
    if (!Game.IsSeat(Game.LocalPlayer))
        return false;
    // Under this rule a build earlier in the turn closes both the trade session and the bank,
    // since StartTrade and OpenBank share this check. A program without a seat has already been
    // turned away silently above.
    if (!Game.GameRules.TradeAfterBuild && Game.Player(Game.LocalPlayer).BuiltThisTurn) {
        Game.Ui.PlaySound(soError);
        Game.Ui.ShowMessage("You cannot trade anymore after you have build");
        return false;
    }
    return true;
}

// No window is opened here. The initiator's program opens it on applying trOpen, by the same path
// as every other program.
void TTrade::StartTrade() {
    if (MayTradeNow())
        Session.Send(TTradeSessionMessage{SeatField(Game.LocalPlayer), Nobody, trOpen, {}});
}

void TTrade::OpenBank() {
    if (!MayTradeNow())
        return;
    // The exchange lives in this call's frame, so the dialog must have finished with it by the
    // time ShowBankDialog returns.
    TBankExchange bank(Session, BankItems(Game, Game.LocalPlayer));
    Game.Ui.ShowBankDialog(bank);
}

// ---- The session's messages, on every program

void TTrade::OnTradeSession(const TTradeSessionMessage& message) {
    // A message that does not fit is logged and dropped before any state changes; unlike handlers
    // that throw TSyncError, this one returns normally.
    if (const std::string refusal = TradeMessageRefusal(Game, message); !refusal.empty()) {
        Game.Ui.AddLogLine("Trade message refused: " + refusal + ".");
        return;
    }
    switch (message.SubAction) {
    case trOpen:
        Game.TradeInitiator = message.Initiator;
        Game.Ui.PlaySound(soStartTrade);
        OpenTrade(message.Initiator, Resources(message.Offer));
        Game.Ui.OpenTradeWindow(*this);
        break;
    case trOffer:
        // The window may be gone although the session goes on: a responder who was out or had made
        // a deal can close it early. Later offers and responses then have nothing to update here.
        if (Current)
            ShowInitiatorOffer(Resources(message.Offer));
        break;
    case trResponse:
        // The vector is passed on with its marker, unlike the offers above, because ShowResponse
        // still has to read entry 0.
        if (Current)
            ShowResponse(message.Responder, message.Offer);
        break;
    case trClose:
        // The record is cleared even where the window was closed earlier, as CloseTrade returns at
        // once without one; otherwise the next trOpen would be refused here.
        Game.TradeInitiator = -1;
        CloseTrade();
        break;
    default:
        break;
    }
    // After a close this does nothing, since CloseTrade has already detached the observer.
    Changed();
}

// Builds the window in a local and moves it into Current at the end, replacing any window left
// there. Rows is indexed by seat: with four players and initiator 1, entries 0, 2 and 3 are filled
// and the rest stay empty.
void TTrade::OpenTrade(int initiator, const TResourceCounts& offer) {
    TTradeWindow window;
    window.Initiator = initiator;
    window.Commodities = Game.GameRules.VeldraneRules;
    const bool here = Game.IsLocal(initiator);
    TTradeRow& top = window.TraderRow;
    top.PlayerIndex = initiator;
    top.PlayerName = Game.Player(initiator).GetPlayerName();
    top.ColorIndex = Game.Player(initiator).ColorIndex;
    top.Offer = offer;
    top.Editable = here;
    // The values are caption, visible and enabled. Exit and Ok are enabled on every program but
    // visible just on the initiator's, and Clickable needs both.
    top.NoWay = {"Don't have it", false, false};
    top.Cancel = {"exit", here, true};
    top.Ok = {"Ok", here, true};
    for (int seat = 0; seat < static_cast<int>(Game.Players.size()); ++seat)
        if (seat != initiator)
            window.Rows[static_cast<std::size_t>(seat)] = ResponderRow(seat, here);
    window.Status = here ? "Make an offer and click OK, or click exit to leave this trading session."
                         : "Wait for the active player to open the biddings...";
    Current = std::move(window);
}

// The same row plays different roles: its own player sees all three buttons, the initiator sees a
// "Deal!" button, and other programs see none. Ok starts disabled in each case, until an offer
// arrives or the answers are in.
TTradeRow TTrade::ResponderRow(int seat, bool initiatorHere) const {
    const bool own = Game.IsLocal(seat);
    TTradeRow row;
    row.PlayerIndex = seat;
    row.PlayerName = Game.Player(seat).GetPlayerName();
    row.ColorIndex = Game.Player(seat).ColorIndex;
    // A player who is not connected starts as out, so EvaluateAnswers does not wait for an answer
    // that cannot come.
    row.Out = !Game.Player(seat).Connected;
    row.Editable = own;
    row.NoWay = {"Don't have it", own, false};
    row.Cancel = {own ? "I'm out" : "?", own, true};
    row.Ok = {own ? "Ok" : "Deal!", own || initiatorHere, false};
    return row;
}

bool TTrade::IsInitiatorHere() const {
    return Current && Game.IsLocal(Current->Initiator);
}

// Finds the top row for the initiator's seat and a responder's row for the others; null without a
// window, for a seat out of range or for an empty entry. The pointer leads into Current and is
// dead once the window is closed or replaced.
TTradeRow* TTrade::Row(int seat) {
    if (!Current || seat < 0 || seat >= SeatCount)
        return nullptr;
    if (seat == Current->Initiator)
        return &Current->TraderRow;
    auto& row = Current->Rows[static_cast<std::size_t>(seat)];
    return row ? &*row : nullptr;
}

// Starts a new round. The caller has checked that Current is set.
void TTrade::ShowInitiatorOffer(const TResourceCounts& offer) {
    Current->TraderRow.Offer = offer;
    const bool initiatorHere = IsInitiatorHere();
    for (auto& row : Current->Rows) {
        if (!row)
            continue;
        // The "close" a deal gave the responder is "Don't have it" again for a new offer.
        if (row->NoWayCloses && !row->Out) {
            row->NoWay.Caption = "Don't have it";
            row->NoWayCloses = false;
        }
        row->Ok.Enabled = row->Cancel.Enabled = !initiatorHere && !row->Out;
        // An out row keeps this button too, because ClickCancel has turned it into the player's
        // "close".
        row->NoWay.Enabled = !initiatorHere;
        // Answers to the previous offer no longer count; with Responded left true, EvaluateAnswers
        // would take the new round as finished at once.
        row->Offer = {};
        row->Responded = false;
        row->DontHave = false;
    }
    // On the initiator's program Row would return the top row, which holds the offer just shown
    // and must not be prefilled.
    TTradeRow* own = initiatorHere ? nullptr : Row(Game.LocalPlayer);
    // An out row shows nothing: its player takes no further part.
    if (own == nullptr || own->Out)
        return;
    // The turned-round offer is cut down to what the player holds. If the initiator gives 1 of one
    // kind and asks for 3 of another, the row starts at -1 and +3; with 2 in hand the +3 becomes
    // 2, while the -1 passes the minimum unchanged.
    if (DefaultTradeOffer) {
        own->Offer = Negated(offer);
        for (int k = FirstRawMaterial; k < ResourceKindCount; ++k) {
            std::int8_t& entry = own->Offer[static_cast<std::size_t>(k)];
            entry =
                static_cast<std::int8_t>(std::min<int>(entry, Game.Player(Game.LocalPlayer).GetResource(k)));
        }
    }
    Game.Ui.PlaySound(soMakeTradeOffer);
    Current->Status =
        "Make a counter-offer and click Ok, or click \"I'm out\" if you do not wish to trade at all";
}

// Out is set here and not taken back by a later response, whereas DontHave follows each answer.
// Every program with the window open shows the answer, but the initiator's alone weighs it.
void TTrade::ShowResponse(int responder, const TResourceCounts& offer) {
    TTradeRow* row = Row(responder);
    if (row == nullptr)
        return;
    row->Offer = Resources(offer);
    row->DontHave = offer[rkNothing] == tmDontHave;
    row->Responded = true;
    if (offer[rkNothing] == tmOut)
        row->Out = true;
    if (IsInitiatorHere())
        EvaluateAnswers();
}

// On the initiator's program: once everybody has answered, a counter-offer can be accepted.
void TTrade::EvaluateAnswers() {
    const auto& rows = Current->Rows;
    // Empty entries count as answered, and so do players who are out. With one responder out, one
    // answered and one silent, the result is still false.
    const bool allAnswered =
        std::ranges::all_of(rows, [](const auto& r) { return !r || r->Responded || r->Out; });
    const bool allOut = std::ranges::all_of(rows, [](const auto& r) { return !r || r->Out; });
    TTradeRow& top = Current->TraderRow;
    if (allAnswered) {
        Current->Status = "Click \"Deal\" to accept an offer.";
        top.Ok.Enabled = top.Cancel.Enabled = true;
        // A don't-have answer completes the round but offers nothing to accept, so its Deal button
        // stays off.
        for (auto& row : Current->Rows)
            if (row)
                row->Ok.Enabled = !row->Out && !row->DontHave;
    }
    // Must follow the block above: when all are out, all have answered too, and the Ok just
    // enabled has to be switched off again so that exit is what remains.
    if (allOut) {
        Game.Ui.PlaySound(soNoTraders);
        Current->Status = "Nobody wants to trade. Click \"Exit\" to continue with the game.";
        top.Ok.Enabled = false;
        top.Cancel.Enabled = true;
    } else if (allAnswered) {
        Game.Ui.PlaySound(soMakeTradeOffer);
    }
}

// Closes the window on this program and leaves Game.TradeInitiator alone, so a responder can close
// early without ending the session for the others.
void TTrade::CloseTrade() {
    if (!Current)
        return;
    Current.reset();
    // The observer is detached before it is called, so it hears nothing after TradeClosed, and a
    // new one subscribed during the call is not wiped out.
    if (TTradeObserver* observer = std::exchange(Observer, nullptr))
        observer->TradeClosed();
}

// Leaves the session open after a deal. The initiator may offer again, the responder who dealt may
// close, and the others just read who dealt with whom.
void TTrade::DealMade(int responder) {
    if (!Current)
        return;
    Current->TraderRow.Offer = {};
    const bool initiatorHere = IsInitiatorHere();
    for (auto& row : Current->Rows)
        if (row) {
            row->Offer = {};
            row->DontHave = false;
            // An emptied counter-offer is nothing to accept.
            if (initiatorHere)
                row->Ok.Enabled = false;
        }
    const std::string initiatorName = Game.Player(Current->Initiator).GetPlayerName();
    if (initiatorHere) {
        Current->TraderRow.Ok.Enabled = Current->TraderRow.Cancel.Enabled = true;
        Current->Status = "Deal made with " + Game.Player(responder).GetPlayerName() +
                          ". Make a new offer and click OK, or click exit to leave this trading session.";
    } else if (TTradeRow* own = Row(Game.LocalPlayer); own != nullptr && Game.IsLocal(responder)) {
        // The deal is done; the responder need not wait for the initiator to leave.
        own->Ok.Enabled = own->Cancel.Enabled = false;
        own->NoWay = {"close", true, true};
        // Makes ClickNoWay close the window instead of sending a don't-have; ShowInitiatorOffer
        // undoes this if a new offer comes while it is still open.
        own->NoWayCloses = true;
        Current->Status = "Deal made with " + initiatorName + ". Click close, or wait for a new offer.";
    } else {
        Current->Status = initiatorName + " made a deal with " + Game.Player(responder).GetPlayerName() + ".";
    }
    Changed();
}

// Also works when this program has no window open: the initiator's record is cleared regardless,
// and for another seat Row gives null.
void TTrade::PlayerLeft(int seat) {
    // Nobody else could end the session of an initiator who has gone.
    if (seat == Game.TradeInitiator) {
        Game.TradeInitiator = -1;
        CloseTrade();
        return;
    }
    TTradeRow* row = Row(seat);
    if (row == nullptr)
        return;
    row->Out = true;
    // The player who left may have been the last one awaited: with one answer in and the other
    // responder gone, the round is now complete.
    if (IsInitiatorHere())
        EvaluateAnswers();
    Changed();
}

// ---- The rows' buttons

void TTrade::SetOffer(int seat, const TResourceCounts& offer) {
    if (TTradeRow* row = Row(seat); row != nullptr && row->Editable) {
        // Entry 0 is zeroed, so input from the pickers cannot carry a response marker into a
        // message.
        row->Offer = Resources(offer);
        Changed();
    }
}

// The button's meaning depends on row and program: the initiator's own row sends an offer, another
// row on the initiator's program accepts that player's counter-offer, and a responder's own row
// sends one.
void TTrade::ClickOk(int seat) {
    TTradeRow* row = Row(seat);
    if (row == nullptr || !row->Ok.Clickable())
        return;
    if (seat == Current->Initiator)
        InitiatorOk();
    else if (IsInitiatorHere())
        Deal(*row);
    else
        ResponderOk(*row);
    Changed();
}

void TTrade::ClickCancel(int seat) {
    TTradeRow* row = Row(seat);
    if (row == nullptr || !row->Cancel.Clickable())
        return;
    if (seat == Current->Initiator) {
        // Exit ends the session for everybody. The window here closes when trClose is applied, not
        // at the click.
        SendSession(trClose, Nobody, {});
        return;
    }
    // The buttons change at once so that the player cannot answer twice, but Out is set when the
    // response is applied, as on the other programs.
    Current->Status = "You're out.";
    row->Ok.Enabled = row->Cancel.Enabled = false;
    row->NoWay = {"close", true, true};
    row->NoWayCloses = true;
    row->Offer = {};
    Changed();
    TResourceCounts out{};
    out[rkNothing] = tmOut;
    SendSession(trResponse, seat, out);
}

void TTrade::ClickNoWay(int seat) {
    TTradeRow* row = Row(seat);
    if (row == nullptr || !row->NoWay.Clickable())
        return;
    // This click stays local: no message is sent, and the session goes on for the others.
    if (row->NoWayCloses) {
        CloseTrade();
        return;
    }
    Current->Status = "Empty offer send...";
    row->NoWay.Enabled = row->Cancel.Enabled = row->Ok.Enabled = false;
    row->Offer = {};
    Changed();
    // The answer is nothing but its marker. It holds for this round, since the next offer clears
    // DontHave.
    TResourceCounts dontHave{};
    dontHave[rkNothing] = tmDontHave;
    SendSession(trResponse, seat, dontHave);
}

// True means the action must stop and the user has already been told why.
bool TTrade::CannotAfford(int seat, const TResourceCounts& gives, const char* text) {
    if (CanPay(Game.Player(seat), gives))
        return false;
    Game.Ui.PlaySound(soCannotAfford);
    Game.Ui.ShowMessage(text);
    return true;
}

// Only the gives are checked: asking for more than anybody has is no reason to refuse an offer.
void TTrade::InitiatorOk() {
    TTradeRow& top = Current->TraderRow;
    if (CannotAfford(top.PlayerIndex, top.Offer, "You cannot afford that."))
        return;
    // Exit stays enabled, so the initiator can leave while waiting for answers.
    top.Ok.Enabled = false;
    for (auto& row : Current->Rows)
        if (row) {
            row->Responded = false;
            row->Offer = {};
            row->Ok.Enabled = false;
        }
    Current->Status = "Wait for other players to make their counteroffer";
    // A copy, because applying the message may change or close the window that top refers to.
    const TResourceCounts offer = top.Offer;
    SendSession(trOffer, Nobody, offer);
    // Players who have left count as answered, and nobody else may be left to answer.
    if (Current)
        EvaluateAnswers();
}

void TTrade::ResponderOk(TTradeRow& row) {
    if (CannotAfford(row.PlayerIndex, row.Offer, "You cannot afford that"))
        return;
    Current->Status = "Offer send. Wait for active player to respond.";
    row.Ok.Enabled = row.Cancel.Enabled = false;
    // Entry 0 of the row's offer is zero, which is tmCounterOffer, so the vector goes out as it
    // stands.
    SendSession(trResponse, row.PlayerIndex, row.Offer);
}

// The row's player gives the row's offer to the initiator, the asks going the other way.
void TTrade::Deal(const TTradeRow& row) {
    // Both sides must be able to pay. For a row offering +1 of one kind and -2 of another, its
    // player needs the 1 and the initiator needs the 2, which Negated turns into a give.
    if (CannotAfford(Current->Initiator, Negated(row.Offer), "You cannot afford that") ||
        CannotAfford(row.PlayerIndex, row.Offer, "You cannot afford that"))
        return;
    Session.Send(TTransferMessage{SeatField(row.PlayerIndex), SeatField(Current->Initiator), row.Offer},
                 tfDeal);
}

// Needs an open window, as the initiator is read from Current. A response also names the session's
// initiator rather than its sender, which TradeMessageRefusal checks.
void TTrade::SendSession(std::uint8_t subAction, int responder, const TResourceCounts& offer) {
    Session.Send(TTradeSessionMessage{SeatField(Current->Initiator), SeatField(responder), subAction, offer});
}

void TTrade::Changed() {
    if (Observer != nullptr)
        Observer->TradeChanged();
}

} // namespace kelvo
