#pragma once
// The game of one program, in two parts: the shared game, alike on every program, and the local
// table of this program's own player.

#include "model/board_mode.h"
#include "model/card_kinds.h"
#include "model/map.h"
#include "model/player.h"
#include "model/random.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvo {

class TGameUi;

// A knight driven away whose owner chooses where it goes: its code (level, plus 8 when it was
// active) and the corner it was driven from.
struct TPendingRelocation {
    int Owner = -1;
    int Code = 0;
    TPoint Origin = NoPoint;
    bool operator==(const TPendingRelocation&) const = default;
};
template <> struct TLayout<TPendingRelocation> {
    using R = TPendingRelocation;
    static constexpr std::size_t Size = 16;
    static constexpr auto Fields =
        std::tuple{Field("owner", 0, &R::Owner), Field("code", 4, &R::Code), Field("origin", 8, &R::Origin)};
};
static_assert(LayoutHasNoGaps<TPendingRelocation>());

// The last dice throw: the thrower and the three dice.
struct TDiceThrow {
    int Thrower = -1;
    int First = 0;
    int Second = 0; // the red die of the Veldrane rules
    int Event = 0;
    bool operator==(const TDiceThrow&) const = default;
};
template <> struct TLayout<TDiceThrow> {
    using R = TDiceThrow;
    static constexpr std::size_t Size = 16;
    static constexpr auto Fields = std::tuple{Field("thrower", 0, &R::Thrower), Field("first", 4, &R::First),
                                              Field("second", 8, &R::Second), Field("event", 12, &R::Event)};
};
static_assert(LayoutHasNoGaps<TDiceThrow>());

// What the active player has begun this turn and what the game still allows it, set by the handlers
// of every copy alike and cleared as a turn begins: the host referees a client's action by it.
struct TTurnClaims {
    bool DiceThrown = false;
    bool RobberOpen = false;        // a 7, a Knight or Bishop card or a chase lets it move the robber
    bool ShipLifted = false;        // a ship it lifted waits to be placed again, free of charge
    TPoint RobberPlaced = NoPoint;  // where it moved the robber under this claim (robbing all: again)
    std::uint8_t CardDeck = 0;      // the card played last whose follow-up is awaited, 0: none
    std::uint8_t CardNumber = 0;
    std::int32_t CardUses = 0;      // follow-ups taken of it; for a card taking from others, a seat bit each
    std::int8_t FreeRoutes = 0;     // roads or ships it may still build free (Road Building, Diplomat)
    bool CardIs(TCard card) const { return CardDeck == card.Deck && CardNumber == card.Number; }
    bool operator==(const TTurnClaims&) const = default;
};
template <> struct TLayout<TTurnClaims> {
    using R = TTurnClaims;
    static constexpr std::size_t Size = 18;
    static constexpr auto Fields =
        std::tuple{Field("dice thrown", 0, &R::DiceThrown),     Field("robber open", 1, &R::RobberOpen),
                   Field("ship lifted", 2, &R::ShipLifted),     Field("robber placed", 3, &R::RobberPlaced),
                   Field("card deck", 11, &R::CardDeck),        Field("card number", 12, &R::CardNumber),
                   Field("card uses", 13, &R::CardUses),        Field("free routes", 17, &R::FreeRoutes)};
};
static_assert(LayoutHasNoGaps<TTurnClaims>());

// What every program's copy of the game holds alike: the board, the players, the turn and the
// choices the game waits for. The digest reads every member (a member it does not read fails to
// compile there), and nothing of this program's own player or of its user interface is here.
struct TSharedGame : TBoard {
    std::vector<TPlayer> Players; // in seat order
    int ActivePlayer = 0;
    int TurnNumber = 1; // 1 and 2 are the set-up turns
    TTrackArray<std::int8_t> MetropolisOwner{-1};
    int HandLimitBase = 7;
    int BarbarianDistance = 7;
    TDiceThrow LastDice;
    int LastDiceSum = -1;    // -1 before the first throw of a game
    int TradeInitiator = -1; // the player whose trade session is open, -1 while none is
    // The turn number and player of the last Merchant fleet played. Only its player's program
    // learns the kind it is for; every program learns that one is in play.
    std::pair<int, int> MerchantFleetTurn{-1, -1};
    // Choices the game waits for; the host accepts a client's answer only while its choice is open.
    std::vector<TPendingRelocation> PendingRelocations; // in the order the knights were driven
    int TurncoatVictim = -1;                            // must take one of his knights off the board
    int TurncoatCode = 0; // the active player may place a turncoat of this code (slot, +8 active)
    // The active player played the Alchemist: the two dice it sends next are its choice, which the
    // host lets stand instead of throwing them itself.
    bool DiceChosen = false;
    TTurnClaims Claims;

    bool IsSeat(int seat) const { return seat >= 0 && seat < static_cast<int>(Players.size()); }
    // Throws std::out_of_range for a seat that holds no player.
    TPlayer& Player(int seat) { return Players.at(static_cast<std::size_t>(seat)); }
    const TPlayer& Player(int seat) const { return Players.at(static_cast<std::size_t>(seat)); }
    const std::string& PlayerName(int seat) const { return Player(seat).GetPlayerName(); }

    // Seats a new player at the end of the table.
    TPlayer& SeatPlayer(const std::string& name, int colorIndex);
    // The seat's turn starts, on every copy alike: its per-turn state and the turn's claims are reset.
    void BeginTurn(int seat);
};

// What this program's own player is doing at the table: the board's mode and the state that lives
// between two clicks, the buttons and its own options. Other programs know nothing of it.
struct TLocalTable {
    int LocalPlayer = -1;
    TBoardMode Mode = TBoardMode::None;
    int ButtonMask = 0;    // TCommandButton bits
    bool AutoDice = false; // the player's option: its dice are thrown as its turn starts
    // The test aids are on ("virgin"): the player may type its dice, and a host lets the dice that
    // its clients send stand instead of throwing them itself, and takes their test-aid cards and gold.
    bool TestAids = false;
    bool ShipMovePending = false;
    TSide LiftedShip;              // where the ship to be placed again was
    int FreeRoadsLeft = 0;         // roads or ships it may still place free of charge (card play)
    bool DiceThrown = false;       // it has thrown in the current turn
    bool RobberPending = false;    // it threw a 7 and must still place the robber
    TPoint KnightOrigin = NoPoint; // the knight being moved, or the corner a driven knight left
    int KnightCode = 0;            // the knight to place again: a level or the turncoat's slot, +8 active
    TPoint SwapFirst = NoPoint;    // the Inventor's first tile
    int MetropolisTrack = 0;       // the track (6, 7 or 8) whose metropolis is to be placed
    // Where a knight chased the robber from this turn: every program records it, only the chaser's
    // reads it, and only the chaser's forgets it as its own turn begins.
    TPoint ChaseCorner = NoPoint;
    // The turn (number, active seat) in which the player last sent a card's play. A host that
    // referees passes the play back before the shared game shows it, and may refuse it; until the
    // next turn a second card waits all the same.
    std::pair<int, int> CardPlaySent{-1, -1};

    bool IsLocal(int seat) const { return seat == LocalPlayer; }
};

// The game of one program: the shared game, its own table, the host's draw piles, and the
// generator and user interface it was given. Every program holds its own; nothing is process-wide.
struct TGame : TSharedGame, TLocalTable {
    TGame(TRandom& random, TGameUi& ui) : Random(random), Ui(ui) {}

    // The draw piles as the map dealt them; only the host draws from them.
    TDecks Decks;
    int NetState = 0; // 0 no network game, 1 players gathering in the lobby, 2 game running

    TRandom& Random;
    TGameUi& Ui;

    // A loaded map becomes the board and the draw piles.
    void TakeMap(const TMap& map);

    // The only way the board's mode changes: the prompt is shown, and a mode that owns buttons
    // sets them too.
    void SetMode(TBoardMode mode);
    void SetButtons(int mask);

    // The local player's own turn starts: the chase corner is forgotten.
    void BeginLocalTurn();
};

} // namespace kelvo
