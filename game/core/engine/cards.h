#pragma once
// The cards in players' hands: every program applies the card message in its sub-actions (bought,
// played, stolen, received, discarded, a saviour's choice) and the effect of each played card; the
// host draws every card. The steps of an effect that need its player's choice run on that player's
// program only and travel as further messages. The commands the board calls check, then send.

#include "engine/actions.h"
#include "engine/chat.h"
#include "engine/knight_messages.h"
#include "engine/trading_port.h"
#include "engine/turns.h"
#include "rules/card_rules.h"

#include <tuple>

namespace kelvo {

// Whether a card message fits this copy: its players seated, the card it names in that slot of the
// hand, a card drawn from a deck that deals it. The handler's first check and the host's.
TVerdict CheckCardMessageInStep(const TGame& game, const TCardMessage& message);

class TCards {
public:
    // Registers the card message's handler, and the Trading port's.
    TCards(TGameSession& session, TActions& actions, TKnights& knights, TChat& chat);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Cards;
    static constexpr auto Handlers() { return std::tuple{&TCards::OnCard}; }

    // The Trading port window of this program.
    TTradingPort Port;

    // "B&uy Card": a Development card drawn by the host, paid at once.
    TVerdict BuyCard();
    // "&Play Card": the card dialog, then the chosen card played or discarded.
    TVerdict PlayCard();
    // Test aids, announced as cheating: one card of a deck, or every card of every deck.
    void ReceiveCard(int deck, int number);
    void ReceiveAllCards();

    // Host, on a Veldrane throw: the progress cards the event die deals, sent as received cards.
    void DealProgressCards(int red, int event);
    // After another player's throw, a Veldrane hand over the limit discards one card.
    void DiscardOverHandLimit();

private:
    void OnCard(const TCardMessage& message);
    // Host: the card of a message that leaves it to be drawn; the clients get it filled in.
    TCard DrawnCard(const TCardMessage& message);
    void OnAcquired(const TCardMessage& message);
    void RequireRoomForCard(int p) const;
    void OnPlayed(int player, int slot, TCard card);
    void OnStolen(int thief, int victim, int slot, TCard card);
    void OnDiscarded(int player, int slot, TCard card);

    // What playing each card kind does: one row per kind (cards.cpp).
    struct TCardPlay;
    static const TCardPlay& PlayOf(TCard card);
    // The effect of a played card: what every program applies, then its player's own steps.
    void ApplyCardEffect(int player, TCard card);
    void Invention();
    void Wedding(int player);
    void Monopoly(bool commodities, int cap);
    void Spy();
    void Trader();
    void MerchantFleet();
    void MasterTrader();
    void Alchemist();
    void TileYield(int player, TTileKind kind);

    void SendCard(std::uint8_t subAction, TCard card, int slot = 0, int other = Nobody);
    // A transfer of kind 5 from `giver` to the local player, applied at once.
    void Take(int giver, const TResourceCounts& counts);

    TGameSession& Session;
    TGame& Game;
    TActions& Actions;
    TKnights& Knights;
    TChat& Chat;
    // The play command sent an Alchemist instead of throwing; its effect throws the chosen dice.
    bool AlchemistPlayed = false;
};

// The turn hooks by which the cards take part in the turns, added to `hooks`.
TTurnHooks CardHooks(TCards& cards, TTurnHooks hooks);

} // namespace kelvo
