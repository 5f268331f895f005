#pragma once
// Programs of one game with the cards in play: every program runs its cards, its chat and the
// turn hooks by which the cards take part in the turns. Program k plays seat k; program 0 hosts.

#include "engine/cards.h"

#include "program_hub.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace kelvo::test {

// Anna hosts, and the first normal turn is hers.
struct TCardHub : TProgramHub {
    explicit TCardHub(int programs = 3, bool veldrane = false) : TProgramHub(programs, HooksOf(this)) {
        for (int k = 0; k < programs; ++k) {
            THubProgram& program = (*this)[k];
            Chats.push_back(std::make_unique<TChat>(program.Session));
            CardParts.push_back(
                std::make_unique<TCards>(program.Session, program.Actions, program.Knights, *Chats.back()));
        }
        OnEveryCopy([veldrane](TGame& g) {
            g.GameRules.VeldraneRules = veldrane;
            g.GameRules.NoRobberTurn3 = true;
        });
        StartGame();
        PlayToNormalTurn();
    }
    static TTurnHooks HooksOf(TCardHub* hub) {
        TTurnHooks hooks;
        hooks.DealProgressCards = [hub](TGameSession& s, int red, int event) {
            hub->CardsOf(s).DealProgressCards(red, event);
        };
        hooks.ForcedCardDiscard = [hub](TGameSession& s) { hub->CardsOf(s).DiscardOverHandLimit(); };
        return hooks;
    }
    TCards& CardsOf(const TGameSession& session) {
        for (int k = 0; k < Count(); ++k)
            if (&(*this)[k].Session == &session)
                return Cards(k);
        throw std::logic_error("no such program");
    }
    TCards& Cards(int program) { return *CardParts.at(static_cast<std::size_t>(program)); }
    TGame& Game(int program) { return (*this)[program].Game; }
    TRecordingUi& Ui(int program) { return (*this)[program].Ui; }

    // The card in every copy of the seat's hand, as if a message had brought it.
    void Give(int seat, TCard card, bool playable = true) {
        OnEveryCopy([&](TGame& g) {
            g.Player(seat).AddCard(
                {static_cast<std::uint8_t>(card.Deck), static_cast<std::uint8_t>(card.Number), 0, 0},
                playable);
        });
    }
    void Hand(int seat, const TResourceCounts& counts) {
        OnEveryCopy([&](TGame& g) { g.Player(seat).Resources = counts; });
    }
    // The host's deck, whose top card is the first given.
    void Deck(int kind, std::vector<std::uint8_t> cards) {
        TDeck& deck = Game(Anna).Decks[kind];
        deck.Count = static_cast<std::uint8_t>(cards.size());
        std::ranges::copy(cards, deck.Cards.begin());
    }
    // The active player's program throws 2 and 3 (no robber), and every clean-up is done.
    void ThrowFive() {
        (*this)[Game(Anna).ActivePlayer].Turns.SubmitDice(2, 3, 3);
        Run();
    }
    // What a program does, then every frame delivered; the copies must still be equal.
    template <typename F> void Step(F&& action) {
        action();
        Run();
        ASSERT_TRUE(CopiesEqual());
    }
    // The card message a program sends, as its commands would.
    void SendCard(int program, std::uint8_t subAction, TCard card, int slot, int other = Nobody) {
        (*this)[program].Session.Send(
            TCardMessage{static_cast<std::int8_t>(program), static_cast<std::int8_t>(other), subAction,
                         static_cast<std::uint8_t>(card.Deck), static_cast<std::uint8_t>(slot),
                         static_cast<std::uint8_t>(card.Number)});
    }

    std::vector<std::unique_ptr<TChat>> Chats;
    std::vector<std::unique_ptr<TCards>> CardParts;
};

inline THandCard Held(TCard card, int playable, int played) {
    return {static_cast<std::uint8_t>(card.Deck), static_cast<std::uint8_t>(card.Number),
            static_cast<std::uint8_t>(playable), static_cast<std::uint8_t>(played)};
}

} // namespace kelvo::test
