#pragma once
// Trading: the trade session between the active player and everybody else, and the exchange with
// the bank. Every program shows the same trade window; each one enables only the buttons of its
// own player's role. The window stays open while messages flow, so the front end subscribes to
// its changes and hands the user's clicks back here.

#include "engine/session.h"
#include "rules/bank.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kelvo {

// Entry 0 of a response's offer vector.
enum TTradeMarker : std::int8_t { tmCounterOffer = 0, tmOut = 1, tmDontHave = 2 };

struct TTradeButton {
    std::string Caption;
    bool Visible = false;
    bool Enabled = false;
    bool Clickable() const { return Visible && Enabled; }
    bool operator==(const TTradeButton&) const = default;
};

// One row of the trade window (TfraTrade): a player's offer, positive entries given and negative
// entries asked for.
struct TTradeRow {
    int PlayerIndex = 0;
    std::string PlayerName;
    int ColorIndex = 0;
    TResourceCounts Offer{};
    bool Responded = false;
    bool Out = false;      // drawn crossed out
    bool DontHave = false; // "I don't have that" across both pickers
    bool Editable = false; // the pickers take input on this program
    bool NoWayCloses = false;
    TTradeButton NoWay;
    TTradeButton Cancel;
    TTradeButton Ok;
    bool operator==(const TTradeRow&) const = default;
};

// The trade window (TfrmTrade) as this program shows it.
struct TTradeWindow {
    int Initiator = 0;
    TTradeRow TraderRow;
    std::array<std::optional<TTradeRow>, SeatCount> Rows; // none at the initiator's seat and past the players
    std::string Status;
    bool Commodities = false; // the pickers offer commodities too (a Veldrane game)
};

class TTradeObserver {
public:
    virtual void TradeChanged() = 0;
    // The window is closed here; the observer is no longer called.
    virtual void TradeClosed() = 0;

protected:
    ~TTradeObserver() = default;
};

// An offer as the other side of the deal sees it.
TResourceCounts Negated(const TResourceCounts& offer);

// Empty when a trade-session message fits the session this copy of the game knows of; otherwise
// why not. The host drops such a message from a client, every other program ignores it.
std::string TradeMessageRefusal(const TGame& game, const TTradeSessionMessage& message);

// The "Bank" dialog for one exchange of the local player, with the holdings of the moment it opened.
class TBankExchange {
public:
    TBankExchange(TGameSession& session, std::vector<TBankItem> items);

    const std::vector<TBankItem> Items;

    // "Ok" with the entries chosen in "Pay" and "Receive" (indexes into Items, -1 for none). True
    // when the exchange was sent and the dialog closes; a refusal is shown and the dialog stays.
    bool Confirm(int pay, int receive);

private:
    TGameSession& Session;
};

class TTrade {
public:
    // Registers the trade-session handler on the session.
    explicit TTrade(TGameSession& session);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Trade;
    static constexpr auto Handlers() { return std::tuple{&TTrade::OnTradeSession}; }

    // The setting: a responder's row starts as the initiator's offer turned round.
    bool DefaultTradeOffer = false;

    // The board's "&Trade" and "&Bank" buttons, which the board enables only while the local player
    // may act ("Click <end of turn> when finished").
    void StartTrade();
    void OpenBank();

    // The window open on this program, or none.
    const TTradeWindow* Window() const { return Current ? &*Current : nullptr; }
    // One observer at a time: only one trade window can be open. Null unsubscribes.
    void Subscribe(TTradeObserver* observer) { Observer = observer; }

    // The buttons of the row of `seat` (the initiator's seat: the top row). A button that is hidden
    // or disabled here does nothing.
    void ClickOk(int seat);
    void ClickCancel(int seat);
    void ClickNoWay(int seat);
    // The row's pickers changed its offer; only a row that takes input here accepts it.
    void SetOffer(int seat, const TResourceCounts& offer);

    // A deal between the initiator and `responder` was applied: every offer shown is cleared, and
    // the two who dealt are told so; the responder may close the window.
    void DealMade(int responder);
    // A player has left the game: out of the session, or its end when it was the initiator's.
    void PlayerLeft(int seat);

private:
    void OnTradeSession(const TTradeSessionMessage& message);
    void OpenTrade(int initiator, const TResourceCounts& offer);
    TTradeRow ResponderRow(int seat, bool initiatorHere) const;
    void ShowInitiatorOffer(const TResourceCounts& offer);
    void ShowResponse(int responder, const TResourceCounts& offer);
    void EvaluateAnswers();
    void CloseTrade();

    void InitiatorOk();
    void ResponderOk(TTradeRow& row);
    void Deal(const TTradeRow& row);
    void SendSession(std::uint8_t subAction, int responder, const TResourceCounts& offer);
    bool MayTradeNow();
    bool CannotAfford(int seat, const TResourceCounts& gives, const char* text);
    bool IsInitiatorHere() const;
    TTradeRow* Row(int seat);
    void Changed();

    TGameSession& Session;
    TGame& Game;
    std::optional<TTradeWindow> Current;
    TTradeObserver* Observer = nullptr;
};

} // namespace kelvo
