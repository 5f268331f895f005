#pragma once
// The Trading port card: its player offers each opponent who holds a commodity one raw material,
// and the opponent must pay one commodity for it. Every program applies the offer and the answers;
// the card player's window stays open while they flow, so the front end subscribes to its changes
// and hands the user's clicks back here.

#include "engine/session.h"
#include "model/verdict.h"

#include <string>
#include <tuple>
#include <vector>

namespace kelvo {

// Empty when a Trading-port answer has the shape the asked player's program sends: a payment is
// the offered raw material (+1) against one commodity (-1) and nothing else, "no commodity" moves
// nothing; otherwise why not. An offer passes: its handler checks it on every program.
std::string TradingPortAnswerRefusal(const TTradingPortMessage& message);

class TTradingPortObserver {
public:
    virtual void TradingPortChanged() = 0;

protected:
    ~TTradingPortObserver() = default;
};

class TTradingPort {
public:
    // Registers the Trading port message's handler on the session.
    explicit TTradingPort(TGameSession& session);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::TradingPort;
    static constexpr auto Handlers() { return std::tuple{&TTradingPort::OnTradingPort}; }

    // The card's effect on its player's program: the window opens with the opponents who hold a
    // commodity; with none it says so and stays shut. An open window starts afresh.
    void Open();
    bool IsOpen() const { return Opened; }

    // The window as this program shows it.
    const TResourceCounts& Offer() const { return OfferVector; }
    // Opponents still open to an offer, in seat order, and the one selected (-1 for none).
    const std::vector<int>& Players() const { return OpenPlayers; }
    int Selected() const { return SelectedPlayer; }
    const std::string& PlayerName(int seat) const { return Game.Player(seat).GetPlayerName(); }
    // The offer is out and its answer awaited: "Wait for %s to respond...".
    bool Waiting() const { return !WaitText.empty(); }
    const std::string& WaitingText() const { return WaitText; }
    // What the offer picker may take: the local player's holdings.
    TResourceCounts Bound() const;

    void SetOffer(const TResourceCounts& offer);
    void Select(int seat);
    // "Trade": refused, and shown, unless one raw material and an opponent are chosen.
    TVerdict Trade();
    // "Close": asks first while opponents remain. True when the window closes.
    bool Close();

    // One observer at a time; null unsubscribes.
    void Subscribe(TTradingPortObserver* observer) { Observer = observer; }

private:
    void OnTradingPort(const TTradingPortMessage& message);
    void OnOffer(const TTradingPortMessage& message);
    void OnPaid(const TTradingPortMessage& message);
    void OnNoCommodity(const TTradingPortMessage& message);
    void Answer(const TTradingPortMessage& offer, const std::string& offerer, int kind);
    void AnswerApplied(int cardPlayer);
    void Changed();

    TGameSession& Session;
    TGame& Game;
    bool Opened = false;
    TResourceCounts OfferVector{};
    std::vector<int> OpenPlayers;
    int SelectedPlayer = -1;
    std::string WaitText;
    TTradingPortObserver* Observer = nullptr;
};

} // namespace kelvo
