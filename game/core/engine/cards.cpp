/*
 * Takes a player's cards from hand to effect. The commands (PlayCard, ReceiveCard and their like)
 * ask, check and send a message but do not touch the hand; OnCard applies that message to hands,
 * decks and scores. A play then runs its row of the table in PlayOf: one part on every program
 * that applies the message, the other only on the card player's program and only after the message
 * is finished. That second part opens dialogs or sets a board mode, and sends its outcome as
 * messages of its own. Checks come before changes throughout, since the handlers index a hand by
 * the slot a message names.
 */
#include "engine/cards.h"

#include "engine/build_items.h"
#include "engine/commands.h"
#include "engine/questions.h"
#include "engine/referee.h"
#include "ports/game_ui.h"
#include "rules/knights.h"
#include "rules/production.h"
#include "rules/resource_requests.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

// The resources of its choice the Invention gives its player.
constexpr int InventionChoices = 2;

std::string DeckName(TCard card) {
    return std::string(DeckNames[static_cast<std::size_t>(card.Deck)]);
}

// The first kind chosen in a one-piece resource dialog; rkNothing when nothing was.
int ChosenKind(const TResourceCounts& chosen) {
    for (int kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        if (chosen[static_cast<std::size_t>(kind)] != 0)
            return kind;
    // Monopoly and MerchantFleet stop on this value, so a resource dialog left empty ends the
    // card's effect without a message or a flag.
    return rkNothing;
}

// A message names a card in a hand by its slot; the slot must hold that very card, not yet played.
TVerdict CheckCardInSlot(const TGame& game, int owner, int slot, TCard named) {
    if (!game.IsSeat(owner))
        return TVerdict::Refuse(SyncErrorUnknownPlayer);
    // CardInSlot gives an optional, and an empty one never equals a card. The one comparison
    // therefore refuses both a slot without a usable card and a slot that holds a different one.
    if (CardInSlot(game.Player(owner), slot) != named)
        return TVerdict::Refuse("Sync Error; there is no such card in the hand of " + game.PlayerName(owner) + ".");
    return TVerdict::Accept();
}

// Playing, stealing and discarding all end a card this way: it stays in its slot with its flags
// changed and is not erased, so the slots of the cards behind it do not shift. The slot is not
// tested here; OnCard has done that through CheckCardInSlot.
void MarkPlayed(TPlayer& owner, int slot) {
    THandCard& card = owner.Cards[static_cast<std::size_t>(slot)];
    card.Played = 1;
    card.Playable = 0;
}

} // namespace

// Judges a card message against the game without changing anything. OnCard calls it before it
// picks a handler.
TVerdict CheckCardMessageInStep(const TGame& game, const TCardMessage& message) {
    if (!game.IsSeat(message.Player))
        return TVerdict::Refuse(SyncErrorUnknownPlayer);
    const TCard named{message.DeckKind, message.CardNumber};
    switch (message.SubAction) {
    case csPlay:
    case csDiscard:
        return CheckCardInSlot(game, message.Player, message.HandSlot, named);
    case csSteal:
        // In a theft the slot counts in the victim's hand, so the card is looked up under
        // OtherPlayer, and a thief who names himself is refused.
        if (message.OtherPlayer == message.Player)
            return TVerdict::Refuse(SyncErrorUnknownPlayer);
        return CheckCardInSlot(game, message.OtherPlayer, message.HandSlot, named);
    default: {
        // A purchase must name the development deck; the other ways to gain a card may name any
        // deck that IsCardDeck admits. The number is not judged yet because it may still be
        // CardToBeDrawn; OnAcquired tests it once DrawnCard has settled it.
        const bool fromDeck = message.SubAction == csBuy ? named.Deck == dkDevelopment : IsCardDeck(named.Deck);
        if (!fromDeck)
            return TVerdict::Refuse("Sync Error; no card is drawn from the " + DeckName(named) + " deck.");
        return TVerdict::Accept();
    }
    }
}

TCards::TCards(TGameSession& session, TActions& actions, TKnights& knights, TChat& chat)
    : Port(session), Session(session), Game(session.Game), Actions(actions), Knights(knights), Chat(chat) {
    session.Bind(*this);
}

// The hooks come in by value and go back with two of them set, so whatever the caller put in the
// others is kept. Both lambdas hold a reference to the cards object, which must outlive the
// returned hooks.
TTurnHooks CardHooks(TCards& cards, TTurnHooks hooks) {
    hooks.DealProgressCards = [&cards](TGameSession&, int red, int event) {
        cards.DealProgressCards(red, event);
    };
    hooks.ForcedCardDiscard = [&cards](TGameSession&) { cards.DiscardOverHandLimit(); };
    return hooks;
}

// The sender is always this program's player. The message wants the slot between deck and number,
// unlike the parameters here, so take care when changing the order of either.
void TCards::SendCard(std::uint8_t subAction, TCard card, int slot, int other) {
    Session.Send(TCardMessage{SeatField(Game.LocalPlayer), SeatField(other), subAction, ByteField(card.Deck),
                              ByteField(slot), ByteField(card.Number)});
}

// The transfer runs from the giver to this program's player though the receiver sends it. Wedding
// goes the other way: there the giver's own program sends.
void TCards::Take(int giver, const TResourceCounts& counts) {
    Session.Send(TTransferMessage{SeatField(giver), SeatField(Game.LocalPlayer), counts}, tfPresentOrTheft);
}

// ---- Commands.

TVerdict TCards::BuyCard() {
    // A card has no place on the board, so the hover stays empty.
    return RunBuild(Session, TBuildItem::DevelopmentCard, {});
}

// Refusals with an empty text mean that the player backed out or has no seat; they bypass
// ReportRefusal. A real refusal is reported before it is returned.
TVerdict TCards::PlayCard() {
    if (!Game.IsSeat(Game.LocalPlayer))
        return TVerdict::Refuse("");
    const TPlayer& player = Game.Player(Game.LocalPlayer);
    const bool active = Game.IsLocal(Game.ActivePlayer);
    const TCardChoice choice =
        Game.Ui.ChooseCard({"Play card", "Select the card you wish to play", "Play card", &player, false,
                            active, Game.GameRules.VeldraneRules});
    const std::optional<TCard> card = CardInSlot(player, choice.Slot);
    if (choice.Action == TCardAction::Cancel || !card)
        return TVerdict::Refuse("");
    // A discard needs only the player's own turn. It leaves before CheckPlayCard, so a card that
    // may not be played now can still be thrown away.
    if (choice.Action == TCardAction::Discard) {
        if (!active)
            return ReportRefusal(Game, TVerdict::Refuse("You can only discard cards in your own turn."));
        SendCard(csDiscard, *card, choice.Slot);
        return TVerdict::Accept();
    }
    TVerdict verdict = CheckPlayCard(Game, Game.LocalPlayer, choice.Slot);
    if (!ReportRefusal(Game, verdict).Accepted())
        return verdict;
    // Stamped before the message goes out, so this program knows of the play without waiting for
    // OnPlayed.
    Game.CardPlaySent = {Game.TurnNumber, Game.ActivePlayer};
    // Played instead of the throw: the dice are out of reach from now on, not only once the card's
    // own dice are sent, so nobody throws twice in one turn.
    if (IsPlayedInsteadOfDice(*card)) {
        // These must be set before SendCard: the host applies a message at once, and Alchemist
        // does nothing unless it finds this flag.
        AlchemistPlayed = true;
        Game.DiceThrown = true;
        Game.SetMode(TBoardMode::Wait);
    }
    SendCard(csPlay, *card, choice.Slot);
    return verdict;
}

void TCards::ReceiveCard(int deck, int number) {
    const TCard card{deck, number};
    // An unknown card stops here, before the chat gets a confession for a card that is never sent.
    if (!Game.IsSeat(Game.LocalPlayer) || !IsKnownCard(card))
        return;
    Chat.ConfessCheat();
    SendCard(csReceived, card);
}

void TCards::ReceiveAllCards() {
    if (!Game.IsSeat(Game.LocalPlayer))
        return;
    Chat.ConfessCheat();
    // Card numbers start at 1 within each deck, so the count of kinds is also the last number.
    for (int deck = dkDevelopment; deck <= dkScience; ++deck)
        for (int number = 1; number <= CardDescriptions().CardKindCount(deck); ++number)
            SendCard(csReceived, {deck, number});
}

void TCards::DealProgressCards(int red, int event) {
    // The qualified name reaches the rules function; without it this method would find itself.
    // SendCard is of no use here, because each message carries the seat that receives the card and
    // not the local one.
    for (const TProgressCardDeal& deal : kelvo::DealProgressCards(Game, red, event))
        Session.Send(TCardMessage{SeatField(deal.Seat), Nobody, csReceived, ByteField(deal.Deck), 0,
                                  ByteField(deal.Card)});
}

// Asks for a single card per call. The result travels as an ordinary csDiscard, so the hand
// changes only in OnDiscarded.
void TCards::DiscardOverHandLimit() {
    const TPlayer& player = Game.Player(Game.LocalPlayer);
    const TCardChoice choice = Game.Ui.ChooseCard(
        {"Discard development card", "You have too many developmentcards; select one to discard.", "Discard",
         &player, true, Game.IsLocal(Game.ActivePlayer), Game.GameRules.VeldraneRules});
    // Play stands for the dialog's main button, which is captioned "Discard" here. With another
    // answer, or a slot that yields no card, nothing is sent.
    if (const std::optional<TCard> card = CardInSlot(player, choice.Slot);
        card && choice.Action == TCardAction::Play)
        SendCard(csDiscard, *card, choice.Slot);
}

// ---- Handlers.

void TCards::RequireRoomForCard(int p) const {
    // Both callers ask this before they touch a hand or a deck, so the exception leaves those as
    // they were.
    if (!Game.Player(p).HasRoomForCard())
        throw TSyncError(Game.PlayerName(p) + " cannot hold more than " + std::to_string(MaxHandCards) +
                         " cards.");
}

void TCards::OnCard(const TCardMessage& message) {
    RequireInStep(CheckCardMessageInStep(Game, message));
    const TCard named{message.DeckKind, message.CardNumber};
    // The handlers trust the seat and slot from here on. Buying, receiving and a saviour's choice
    // share the default branch, since each adds one card to a hand.
    switch (message.SubAction) {
    case csPlay:
        OnPlayed(message.Player, message.HandSlot, named);
        break;
    case csSteal:
        OnStolen(message.Player, message.OtherPlayer, message.HandSlot, named);
        break;
    case csDiscard:
        OnDiscarded(message.Player, message.HandSlot, named);
        break;
    default:
        OnAcquired(message);
        break;
    }
}

// Settles which card a message brings. A number already filled in is used as it is; CardToBeDrawn
// makes the host draw from its deck, and no other program may draw, or the decks would drift
// apart.
TCard TCards::DrawnCard(const TCardMessage& message) {
    TCard card{message.DeckKind, message.CardNumber};
    if (card.Number != CardToBeDrawn)
        return card;
    if (!Session.IsHost())
        throw TSyncError("Sync Error; the card was not drawn.");
    card.Number = DrawCard(Game.Decks[card.Deck]);
    if (card.Number == NoCard)
        throw TSyncError("The " + DeckName(card) + " deck holds no cards.");
    // The other programs get a copy with the drawn number in place of the open request. They then
    // take the early return above and add the same card as the host.
    TCardMessage drawn = message;
    drawn.CardNumber = ByteField(card.Number);
    Session.PassOnInstead(drawn);
    return card;
}

// Bought, received through the event die or by a test aid, or chosen by a saviour.
void TCards::OnAcquired(const TCardMessage& message) {
    // Checked before the host draws, so a full hand costs the deck no card.
    RequireRoomForCard(message.Player);
    const TCard card = DrawnCard(message);
    if (!IsKnownCard(card))
        throw TSyncError("Sync Error; there is no such card.");
    const int p = message.Player;
    TPlayer& player = Game.Player(p);
    const bool bought = message.SubAction == csBuy;
    const bool bonus = Game.GameRules.BonusCardsImmediately && IsVictoryCard(card);
    // A bought victory card is playable at once if its point would end the game. With a MaxScore
    // of 10, a buyer at 9 may play it (9 + 1 >= 10), while one at 8 must wait unless the rules let
    // cards be played immediately.
    const bool playable = Game.GameRules.PlayCardsImmediately ||
                          (bought && IsVictoryCard(card) && player.Score + 1 >= Game.GameRules.MaxScore);
    const THandCard held{static_cast<std::uint8_t>(card.Deck), static_cast<std::uint8_t>(card.Number), 0,
                         static_cast<std::uint8_t>(bonus ? 1 : 0)};
    // A bonus card enters the hand as already played and scores right below. It must not be
    // playable as well, or its point could be counted again through ApplyCardEffect.
    player.AddCard(held, playable && !bonus);
    if (bonus)
        player.AddVictoryCard();
    const bool local = Game.IsLocal(p);
    const bool saviour = message.SubAction == csSaviourChoice;
    if (bought || saviour || local)
        Game.Ui.PlaySound(soBuyCard);
    if (bought) {
        // Only the buyer's own program names the card; the others learn just that one was bought.
        // The later branches keep the same secrecy by naming the deck, except for a bonus card,
        // which lies open to all.
        Game.Ui.AddLogLine(local ? "You bought a " + CardName(card) + "-card."
                                 : Game.PlayerName(p) + " bought a development-card");
        if (local)
            Game.SetButtons(Game.ButtonMask | cbBuyCard);
    } else if (bonus) {
        Game.Ui.AddLogLine(Game.PlayerName(p) + " received and played a " + CardName(card) + "-card.");
    } else if (saviour) {
        Game.Ui.AddLogLine(local ? "You got a " + CardName(card) + "-card."
                                 : Game.PlayerName(p) + " got a " + DeckName(card) + "-card");
    } else {
        Game.Ui.AddLogLine(local ? "You received a " + CardName(card) + "-card."
                                 : Game.PlayerName(p) + " received a " + DeckName(card) + "-card");
    }
}

void TCards::OnPlayed(int player, int slot, TCard card) {
    Game.Ui.PlaySound(soPlayCard);
    MarkPlayed(Game.Player(player), slot);
    NoteCardPlayed(Game, player, card);
    Game.Ui.AddLogLine(Game.PlayerName(player) + " plays a " + CardName(card) + "-card");
    // The play is passed on before its effect runs, which puts it ahead of the messages the effect
    // leads to.
    Session.PassOnNow();
    ApplyCardEffect(player, card);
}

// The victim's card is marked as played and the thief gets a fresh entry, playable at once
// whatever the rule on new cards. The victim's card has no effect and scores nothing.
void TCards::OnStolen(int thief, int victim, int slot, TCard card) {
    RequireRoomForCard(thief);
    NoteFollowUp(Game);
    MarkPlayed(Game.Player(victim), slot);
    Game.Player(thief).AddCard(
        {static_cast<std::uint8_t>(card.Deck), static_cast<std::uint8_t>(card.Number), 0, 0}, true);
    const bool party = Game.IsLocal(thief) || Game.IsLocal(victim);
    Game.Ui.AddLogLine(Game.PlayerName(thief) + " steals a " + (party ? CardName(card) : DeckName(card)) +
                       "-card from " + Game.PlayerName(victim));
}

// Marks the card just as a play does but never reaches ApplyCardEffect, and puts nothing back into
// the deck.
void TCards::OnDiscarded(int player, int slot, TCard card) {
    MarkPlayed(Game.Player(player), slot);
    Game.Ui.AddLogLine(Game.IsLocal(player)
                           ? "You discarded a " + CardName(card) + "-card."
                           : Game.PlayerName(player) + " discarded a " + DeckName(card) + "-card");
}

// ---- Effects.

// Every program applies a card's effect alike; only its player's program takes the steps that
// need the player's choice (dialogs through the port, board modes through the prompt), and their
// outcome travels as further messages.
struct TCards::TCardPlay {
    TCard Card;
    void (*Everywhere)(TCards& cards, int player) = nullptr; // besides a victory card's point
    void (*OwnSteps)(TCards& cards) = nullptr;               // on the card player's program
};

const TCards::TCardPlay& TCards::PlayOf(TCard card) {
    using C = TCards;
    // A row without either step is a card whose play does nothing beyond the common handling and,
    // for a victory card, its point. Lambdas without captures convert to plain function pointers,
    // which lets the table be constexpr; they get all they need from the cards object passed in.
    static constexpr auto Rows = std::to_array<TCardPlay>({
        {.Card = card::Invention,
         .Everywhere = [](C& c, int p) { OweFreeChoices(c.Game, p, InventionChoices); },
         .OwnSteps = [](C& c) { c.Invention(); }},
        {.Card = card::Monopoly, .OwnSteps = [](C& c) { c.Monopoly(false, 0); }},
        {.Card = card::RoadBuilding, .OwnSteps = [](C& c) { c.Game.FreeRoadsLeft = 2; }},
        {.Card = card::Progress},
        {.Card = card::Knight,
         .Everywhere =
             [](C& c, int p) {
                 if (PlayKnight(c.Game, p))
                     c.Game.Ui.PlaySound(soLargestArmy);
             },
         .OwnSteps = [](C& c) { c.Game.SetMode(TBoardMode::Robber); }},
        {.Card = card::Bishop, .OwnSteps = [](C& c) { c.Game.SetMode(TBoardMode::Bishop); }},
        {.Card = card::Diplomat, .OwnSteps = [](C& c) { c.Game.SetMode(TBoardMode::Diplomat); }},
        {.Card = card::FieldMarshall,
         .Everywhere = [](C& c, int p) { Present(c.Game, SetKnightsActive(c.Game, p, true)); }},
        {.Card = card::Wedding, .Everywhere = [](C& c, int p) { c.Wedding(p); }},
        {.Card = card::Intrigue, .OwnSteps = [](C& c) { c.Game.SetMode(TBoardMode::Intrigue); }},
        {.Card = card::Saboteur, .OwnSteps = [](C& c) { c.Game.SetMode(TBoardMode::Sabotage); }},
        {.Card = card::Spy, .OwnSteps = [](C& c) { c.Spy(); }},
        {.Card = card::Turncoat, .OwnSteps = [](C& c) { c.Knights.ChooseTurncoatVictim(); }},
        {.Card = card::Constitution},
        {.Card = card::Trader, .OwnSteps = [](C& c) { c.Trader(); }},
        {.Card = card::TradingPort, .OwnSteps = [](C& c) { c.Port.Open(); }},
        {.Card = card::MerchantFleet,
         .Everywhere =
             [](C& c, int p) {
                 // Every program notes whose fleet is at work and in which turn. The kind chosen
                 // is set only on the player's own program, in MerchantFleet.
                 c.Game.MerchantFleetTurn = {c.Game.TurnNumber, p};
             },
         .OwnSteps = [](C& c) { c.MerchantFleet(); }},
        {.Card = card::MasterTrader, .OwnSteps = [](C& c) { c.MasterTrader(); }},
        {.Card = card::CommodityMonopoly, .OwnSteps = [](C& c) { c.Monopoly(true, 1); }},
        {.Card = card::RawMaterialsMonopoly, .OwnSteps = [](C& c) { c.Monopoly(false, 2); }},
        {.Card = card::Alchemist,
         .Everywhere = [](C& c, int) { c.Game.DiceChosen = true; },
         .OwnSteps = [](C& c) { c.Alchemist(); }},
        {.Card = card::ConstructionCrane,
         .Everywhere = [](C& c, int p) { c.Game.Player(p).CraneActive = true; }},
        {.Card = card::Mining, .Everywhere = [](C& c, int p) { c.TileYield(p, tkMountains); }},
        {.Card = card::Irrigation, .Everywhere = [](C& c, int p) { c.TileYield(p, tkPlains); }},
        {.Card = card::PrintingPress},
        {.Card = card::Inventor, .OwnSteps = [](C& c) { c.Actions.BeginSwap(); }},
        {.Card = card::Engineer, .Everywhere = [](C& c, int p) { c.Game.Player(p).EngineerActive = true; }},
        {.Card = card::Medicine, .Everywhere = [](C& c, int p) { c.Game.Player(p).MedicineActive = true; }},
        {.Card = card::Blacksmith, .Everywhere = [](C& c, int p) { c.Game.Player(p).FreeKnightUpgrades += 2; }},
        {.Card = card::ScienceRoadBuilding, .OwnSteps = [](C& c) { c.Game.FreeRoadsLeft = 2; }},
    });
    // A new card kind without a row, or a row out of order, stops the build here instead of giving
    // a card another card's effect.
    static_assert(CoversEveryCardKind(Rows), "every card kind has its play, in the card table's order");
    return CardRow(Rows, card);
}

void TCards::ApplyCardEffect(int player, TCard card) {
    const TCardPlay& play = PlayOf(card);
    // The point comes first and on every program, so the steps below already see the new score.
    if (IsVictoryCard(card))
        Game.Player(player).AddVictoryCard();
    if (play.Everywhere)
        play.Everywhere(*this, player);
    // The player's own steps ask and send; they follow the card's message, never run inside it.
    if (play.OwnSteps && Game.IsLocal(player))
        Session.AfterMessage([this, steps = play.OwnSteps] { steps(*this); });
}

void TCards::Invention() {
    // The transfer names nobody as giver. By the time this step runs, OweFreeChoices has noted on
    // this program that two choices are due to the player.
    Session.Send(TTransferMessage{Nobody, SeatField(Game.LocalPlayer), ChooseGold(Game, InventionChoices)},
                 tfFreeChoice);
}

// On every program whose player has more points than the card player.
void TCards::Wedding(int player) {
    const int local = Game.LocalPlayer;
    // Each program decides only for its own player, who must be strictly ahead: with the card
    // player at 5 points, a player at 6 gives and one at 5 does not.
    if (!Game.IsSeat(local) || local == player || Game.Player(local).Score <= Game.Player(player).Score)
        return;
    // The amount is fixed while the card is being applied and carried into the later step by
    // value; the dialog itself waits until the message is finished.
    const int amount = GiftCount(Game.Player(local));
    Session.AfterMessage([this, local, player, amount] {
        Game.Ui.PlaySound(soDiscardResources);
        const TResourceCounts gift =
            Game.Ui.ChooseResources(WeddingRequest(Game, Game.PlayerName(player), amount));
        Session.Send(TTransferMessage{SeatField(local), SeatField(player), gift}, tfPresentOrTheft);
    });
}

// Every other player gives what the local copy shows of the kind, at most `cap` (none for 0);
// a transfer goes to each of them, also of nothing.
void TCards::Monopoly(bool commodities, int cap) {
    const int kind = ChosenKind(Game.Ui.ChooseResources(MonopolyRequest(commodities)));
    if (kind == rkNothing)
        return;
    for (const TPlayer& other : Game.Players) {
        if (other.Seat == Game.LocalPlayer)
            continue;
        // With a cap of 2, a player holding 5 gives 2 and one holding 1 gives 1. With a cap of 0,
        // the one holding 5 gives all 5.
        const int held = other.GetResource(kind);
        TResourceCounts taken = NoResources;
        taken[static_cast<std::size_t>(kind)] =
            static_cast<std::int8_t>(cap > 0 ? std::min(held, cap) : held);
        Take(other.Seat, taken);
    }
}

void TCards::Spy() {
    std::vector<int> candidates;
    for (const TPlayer& other : Game.Players)
        if (other.Seat != Game.LocalPlayer && other.CountCards(true) > 0)
            candidates.push_back(other.Seat);
    if (candidates.empty()) {
        Game.Ui.ShowMessage("There are no cards to spy on.");
        return;
    }
    const int victim = Game.Ui.ChooseVictim(candidates);
    // An answer outside the list, such as from a dialog closed without a choice, ends the effect.
    // The Spy is already marked as played by then and is not given back.
    if (std::ranges::find(candidates, victim) == candidates.end())
        return;
    const TPlayer& owner = Game.Player(victim);
    const TCardChoice choice =
        Game.Ui.ChooseCard({"Spy", "Select a card to steal from " + owner.GetPlayerName(), "Steal", &owner,
                            true, true, Game.GameRules.VeldraneRules});
    // The slot belongs to the victim's hand, which is where CheckCardMessageInStep looks for it
    // when the theft arrives.
    if (const std::optional<TCard> card = CardInSlot(owner, choice.Slot);
        card && choice.Action == TCardAction::Play)
        SendCard(csSteal, *card, choice.Slot, victim);
}

void TCards::Trader() {
    const int kind = ChosenKind(Game.Ui.ChooseResources(TraderRequest()));
    // Only a raw material can be sent; a commodity or an empty choice leaves the trader where it
    // is.
    if (kind >= FirstRawMaterial && kind <= LastRawMaterial)
        Session.Send(TTraderMessage{Game.LocalPlayer, ByteField(kind)});
}

// Nothing is sent: only the bank dialog of this program reads the flag.
void TCards::MerchantFleet() {
    const int kind = ChosenKind(Game.Ui.ChooseResources(MerchantFleetRequest()));
    if (kind != rkNothing)
        Game.Player(Game.LocalPlayer).MerchantFleet[static_cast<std::size_t>(kind)] = true;
}

void TCards::MasterTrader() {
    const int score = Game.Player(Game.LocalPlayer).Score;
    std::vector<int> candidates;
    for (const TPlayer& other : Game.Players)
        if (other.Seat != Game.LocalPlayer && other.Score > score)
            candidates.push_back(other.Seat);
    if (candidates.empty()) {
        Game.Ui.ShowMessage("Nobody has more Victory points than you.");
        return;
    }
    const int victim = Game.Ui.ChooseVictim(candidates);
    if (std::ranges::find(candidates, victim) == candidates.end())
        return;
    // The size of the gift is worked out from the victim's state, as Wedding does for its giver,
    // but here the card player picks the resources.
    const int amount = GiftCount(Game.Player(victim));
    Take(victim, Game.Ui.ChooseResources(MasterTraderRequest(Game, victim, amount)));
}

// The chosen dice make an ordinary roll; a thrown 7 is not thrown again in the first turns. Only
// an Alchemist played here before the dice throws them.
void TCards::Alchemist() {
    // Reads and clears the flag in one step, so one play gives one throw. An Alchemist for which
    // PlayCard did not set the flag ends here without dice.
    if (!std::exchange(AlchemistPlayed, false))
        return;
    const std::array<int, 2> dice = Game.Ui.ChooseDice();
    // The player picks only the two number dice; the event die is still rolled at random, on this
    // program, and its result travels in the same message.
    const int event = RollEventDie(Game.Random);
    Game.SetMode(TBoardMode::Wait);
    Session.Send(
        TDiceMessage{SeatField(Game.LocalPlayer), ByteField(dice[0]), ByteField(dice[1]), ByteField(event)});
}

void TCards::TileYield(int player, TTileKind kind) {
    // Runs on every program, and each adds the total straight to the hand without a transfer
    // message. The programs stay in step only if they compute the same yield, so it must depend on
    // nothing local.
    const int total = kelvo::TileYield(Game, player, kind);
    const TResourceKind resource = kelvo::TileResource[kind];
    Game.Player(player).AddResource(resource, total);
    // When tradings are hidden, only the receiver's own program logs the amount.
    if (!Game.GameRules.HideTradings || Game.IsLocal(player))
        Game.Ui.AddLogLine(Game.PlayerName(player) + " receives " + std::to_string(total) + " " +
                           std::string(ResourceNames[resource]));
}

} // namespace kelvo
