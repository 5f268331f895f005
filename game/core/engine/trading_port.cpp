/*
 * Runs the Trading port, where the card player offers one raw material to one opponent at a time
 * and gets a commodity back. Open lists the opponents who hold commodities, and Trade takes the
 * selected one off that list and sends the offer. The asked player's program answers with a
 * payment or with word that there is no commodity, and applying that answer moves the resources
 * and ends the card player's wait. The list, selection, offer and wait text belong to the local
 * window, while holdings change through messages alone.
 */
#include "engine/trading_port.h"

#include "engine/commands.h"
#include "ports/game_ui.h"
#include "rules/production.h"
#include "rules/resource_requests.h"
#include "rules/transfer.h"

#include <algorithm>
#include <utility>

namespace kelvo {

namespace {

// The raw material offered: the last one with a positive count, or none.
int OfferedKind(const TResourceCounts& offer) {
    // Runs from the last kind down, so with positive counts in two kinds the later one wins.
    // Commodities lie outside the range and are not seen.
    for (int kind = LastRawMaterial; kind >= FirstRawMaterial; --kind)
        if (offer[static_cast<std::size_t>(kind)] > 0)
            return kind;
    return rkNothing;
}

bool IsOneRawMaterial(const TResourceCounts& offer) {
    // A total of one could also be a single commodity; the second test rules that out.
    return CountResources(offer) == 1 && OfferedKind(offer) != rkNothing;
}

} // namespace

// Sorts the nonzero entries into three counts. Positive entries go to the asked player and
// negative ones come back, so +1 raw material and -1 commodity counts as 1, 1, 0 and passes; a
// commodity at -2 lands in others and is refused.
std::string TradingPortAnswerRefusal(const TTradingPortMessage& message) {
    const TResourceCounts& v = message.Resources;
    int raw = 0;
    int commodities = 0;
    int others = 0;
    for (std::size_t kind = FirstRawMaterial; kind <= LastCommodity; ++kind) {
        if (v[kind] == 0)
            continue;
        if (kind <= LastRawMaterial && v[kind] == 1)
            raw += 1;
        else if (kind >= FirstCommodity && v[kind] == -1)
            commodities += 1;
        else
            others += 1;
    }
    switch (message.SubAction) {
    case tpAskedPays:
        return raw == 1 && commodities == 1 && others == 0
                   ? std::string()
                   : "a Trading-port payment is one raw material for one commodity";
    case tpNoCommodity:
        return raw + commodities + others == 0 ? std::string()
                                               : "a Trading-port answer without a commodity moves nothing";
    // Other sub-actions, the offer among them, are not answers and pass without a check here.
    default:
        return {};
    }
}

TTradingPort::TTradingPort(TGameSession& session) : Session(session), Game(session.Game) {
    session.Bind(*this);
}

void TTradingPort::Changed() {
    if (Observer != nullptr)
        Observer->TradingPortChanged();
}

// Returns a copy read at the time of the call, so it reflects payments applied since the window
// opened. The local player must hold a seat.
TResourceCounts TTradingPort::Bound() const {
    return Game.Player(Game.LocalPlayer).Resources;
}

// The list is a snapshot: a player on it may lose the last commodity before being asked, which
// Answer checks for again.
void TTradingPort::Open() {
    OpenPlayers.clear();
    for (const TPlayer& player : Game.Players)
        if (player.Seat != Game.LocalPlayer && player.CommodityCount() > 0)
            OpenPlayers.push_back(player.Seat);
    if (OpenPlayers.empty()) {
        Game.Ui.ShowMessage("Nobody has commodities to trade.");
        return;
    }
    OfferVector = NoResources;
    WaitText.clear();
    SelectedPlayer = OpenPlayers.front();
    // Opened is set before the window appears, because Trade refuses without it. If the window is
    // already open it is refreshed rather than opened a second time.
    if (std::exchange(Opened, true))
        Changed();
    else
        Game.Ui.OpenTradingPort(*this);
}

void TTradingPort::SetOffer(const TResourceCounts& offer) {
    OfferVector = offer;
    Changed();
}

// A seat that is not on the list, such as one already asked, clears the selection, and Trade then
// asks for an opponent.
void TTradingPort::Select(int seat) {
    SelectedPlayer = std::ranges::find(OpenPlayers, seat) != OpenPlayers.end() ? seat : -1;
    Changed();
}

TVerdict TTradingPort::Trade() {
    // Refused with an empty text and no report, so a click while an answer is pending passes
    // silently.
    if (!Opened || Waiting())
        return TVerdict::Refuse("");
    if (!IsOneRawMaterial(OfferVector))
        return ReportRefusal(Game, TVerdict::Refuse("Select ONE raw material"));
    if (SelectedPlayer < 0)
        return ReportRefusal(Game, TVerdict::Refuse("Select an opponent first"));
    const int asked = SelectedPlayer;
    WaitText = "Wait for " + Game.PlayerName(asked) + " to respond...";
    // Each opponent can be asked once per opening. With 0, 2 and 3 listed and 0 asked, 2 and 3
    // remain and 2 becomes the selection.
    std::erase(OpenPlayers, asked);
    SelectedPlayer = OpenPlayers.empty() ? -1 : OpenPlayers.front();
    const TResourceCounts offer = std::exchange(OfferVector, NoResources);
    Changed();
    // Sent last, with the seat and offer kept in locals: the wait must already be set up when the
    // message is applied, and the selection and offer have been reset by then.
    Session.Send(TTradingPortMessage{SeatField(Game.LocalPlayer), SeatField(asked), tpOffer, offer});
    return TVerdict::Accept();
}

bool TTradingPort::Close() {
    // Confirmation is asked for just while somebody is left to ask; a no leaves the window as it
    // was.
    if (!OpenPlayers.empty() && !Game.Ui.AskYesNo("Are you sure?"))
        return false;
    Opened = false;
    WaitText.clear();
    return true;
}

void TTradingPort::OnTradingPort(const TTradingPortMessage& message) {
    // The seats are checked before anything is logged or moved, as the code below looks both
    // players up by seat.
    RequireSeat(Game, message.CardPlayer);
    RequireSeat(Game, message.AskedPlayer);
    if (message.CardPlayer == message.AskedPlayer)
        throw TSyncError(SyncErrorUnknownPlayer);
    switch (message.SubAction) {
    case tpOffer:
        OnOffer(message);
        break;
    case tpAskedPays:
        OnPaid(message);
        break;
    default:
        OnNoCommodity(message);
        break;
    }
}

// Moves nothing: every program logs the offer, and the asked player's program alone goes on to
// answer it.
void TTradingPort::OnOffer(const TTradingPortMessage& message) {
    const int kind = OfferedKind(message.Resources);
    if (kind == rkNothing)
        throw TSyncError("Sync Error; no raw material is offered.");
    const std::string& offerer = Game.PlayerName(message.CardPlayer);
    Game.Ui.AddLogLine("Trading port: " + offerer + " offers one " +
                       std::string(ResourceNames[static_cast<std::size_t>(kind)]) + " to " +
                       Game.PlayerName(message.AskedPlayer) + "...");
    if (Game.IsLocal(message.AskedPlayer))
        Session.AfterMessage([this, message, offerer, kind] { Answer(message, offerer, kind); });
}

// The asked player's answer, once the offer is applied and has gone on, so it cannot overtake it.
void TTradingPort::Answer(const TTradingPortMessage& offer, const std::string& offerer, int kind) {
    // Starting from the offer keeps both seats and the +1 raw material. The payment adds the
    // chosen commodity as -1, giving the one-for-one shape that TradingPortAnswerRefusal accepts.
    TTradingPortMessage answer = offer;
    if (Game.Player(offer.AskedPlayer).CommodityCount() <= 0) {
        answer.SubAction = tpNoCommodity;
        answer.Resources = NoResources;
    } else {
        const TResourceCounts paid = Game.Ui.ChooseResources(TradingPortPaymentRequest(Game, offerer, kind));
        answer.SubAction = tpAskedPays;
        for (std::size_t commodity = FirstCommodity; commodity <= LastCommodity; ++commodity)
            answer.Resources[commodity] = static_cast<std::int8_t>(-paid[commodity]);
    }
    Session.Send(answer);
}

// The raw material goes to the asked player, the commodity the other way.
void TTradingPort::OnPaid(const TTradingPortMessage& message) {
    const int cardPlayer = message.CardPlayer;
    const int asked = message.AskedPlayer;
    const TResourceCounts moved = MoveResources(Game, cardPlayer, asked, message.Resources);
    // With hidden tradings the log line appears just for the two players involved; the resources
    // move on every program regardless.
    if (!Game.GameRules.HideTradings || Game.IsLocal(cardPlayer) || Game.IsLocal(asked))
        Game.Ui.AddLogLine(Game.PlayerName(asked) + " pays " + ResourcesText(moved, false, true));
    AnswerApplied(cardPlayer);
}

void TTradingPort::OnNoCommodity(const TTradingPortMessage& message) {
    const std::string& asked = Game.PlayerName(message.AskedPlayer);
    Game.Ui.AddLogLine("Error: " + asked + " had no commodities to pay.");
    AnswerApplied(message.CardPlayer);
    // The wait has been ended by now; the message box is put off until the message is fully
    // applied, so it does not hold up the handling.
    Session.AfterMessage([this] {
        Game.Ui.ShowMessage("Synchronisation error: victim had no commodities to pay.\n"
                            "Please report this error to the makers of Tolvaren.");
    });
}

// Has an effect on the card player's program alone, and not if the window was closed while
// waiting; an answer that comes after that still moves its resources in OnPaid.
void TTradingPort::AnswerApplied(int cardPlayer) {
    if (!Game.IsLocal(cardPlayer) || !Opened)
        return;
    WaitText.clear();
    Changed();
}

} // namespace kelvo
