/*
 * Runs the sequence of a game as a set of message handlers: a program sends a turn, dice, transfer
 * or build message, and the state changes when that message is applied, not when it is sent. A
 * normal turn goes from tsTurnBegins through the dice and each program's clean-up to
 * tsAllCleanedUp, then from tsEndTurnRequested to the next tsTurnBegins or to tsGameOver. The host
 * alone answers the reports and requests, and it holds the clean-up barrier in the players'
 * CleanupPending flags. Follow-up messages and dialogs are mostly queued with
 * Session.AfterMessage, so that they come after the message being handled.
 */
#include "engine/turns.h"

#include "engine/commands.h"
#include "engine/questions.h"
#include "engine/referee.h"
#include "ports/game_ui.h"
#include "rules/apply_builds.h"
#include "rules/production.h"
#include "rules/robber.h"
#include "rules/routes.h"
#include "rules/transfer.h"

#include <algorithm>
#include <utility>

namespace kelvo {

namespace {

constexpr int AlchemistCard = 1; // of the Science deck: played instead of throwing
// The distance set again after each landing. Every ship face outside a quiet turn takes one off,
// so the seventh such throw after a landing brings the next.
constexpr int BarbarianStart = 7;

// The even faces move the ship; the odd ones, 1, 3 and 5, are those for which OnDice has progress
// cards dealt.
bool IsBarbarianShip(int eventDie) {
    return eventDie == 2 || eventDie == 4 || eventDie == 6;
}
// In a transfer Nobody stands for the bank, so it is a valid party although it is not a seat.
bool IsPartyOrBank(const TGame& game, int seat) {
    return seat == Nobody || game.IsSeat(seat);
}
bool IsLocalSeat(const TGame& game, int seat) {
    return game.IsSeat(seat) && game.IsLocal(seat);
}

std::string PartyName(const TGame& game, int seat) {
    return seat == Nobody ? "bank" : game.Player(seat).GetPlayerName();
}

// The barrier is open while at least one player still owes a clean-up report. OnDice raises these
// flags on the host only, so the answer matters there.
bool BarrierOpen(const TGame& game) {
    return std::any_of(game.Players.begin(), game.Players.end(),
                       [](const TPlayer& p) { return p.CleanupPending; });
}

// Keeps EndTurnOfDeparted from running for ever: turns of departed players are not skipped but
// ended one by one, and with nobody connected that chain would have no end.
bool AnyoneConnected(const TGame& game) {
    return std::any_of(game.Players.begin(), game.Players.end(),
                       [](const TPlayer& p) { return p.Connected; });
}

// Stamps the message with the game's present turn number, so a caller that starts a new turn must
// run AdvanceTurn first.
TTurnMessage TurnMessage(const TGame& game, std::uint8_t subAction, int player) {
    return {subAction, SeatField(player), ByteField(game.TurnNumber)};
}

} // namespace

// With three players the order is 0, 1, 2 in turn 1, then 2, 1, 0 in turn 2, then 0, 1, 2 from
// turn 3 on.
void AdvanceTurn(TGame& game) {
    const int n = static_cast<int>(game.Players.size());
    if (game.TurnNumber == 1) {
        // At the end of the pass only the number changes and ActivePlayer stays, so the last
        // player has two turns running.
        if (game.ActivePlayer + 1 < n)
            ++game.ActivePlayer;
        else
            game.TurnNumber = 2;
    } else if (game.TurnNumber == 2) {
        // The same at the other end: player 0 closes turn 2 and also opens turn 3.
        if (game.ActivePlayer > 0)
            --game.ActivePlayer;
        else
            game.TurnNumber = 3;
    } else if (game.ActivePlayer + 1 < n) {
        ++game.ActivePlayer;
    } else {
        // Stops at 255, because 256 would not fit the message's one byte.
        game.TurnNumber = std::min(game.TurnNumber + 1, MaxTurnNumber);
        game.ActivePlayer = 0;
    }
}

int RollEventDie(TRandom& random) {
    return random.Uniform(6) + 1;
}

TDiceThrow RollDice(TGame& game, int thrower) {
    TDiceThrow dice{thrower, 0, 0, 0};
    // A 7 in a quiet turn repeats the whole throw, event die included; 3 and 4 are thrown again,
    // while 3 and 5 stand.
    do {
        dice.First = game.Random.Uniform(6) + 1;
        dice.Second = game.Random.Uniform(6) + 1;
        dice.Event = RollEventDie(game.Random);
    } while (IsQuietTurn(game) && dice.First + dice.Second == 7);
    return dice;
}

TTurns::TTurns(TGameSession& session, TTurnHooks hooks)
    : Session(session), Game(session.Game), Hooks(std::move(hooks)) {
    Session.Bind(*this);
}

// The lobby calls this on every program once the final seat table is known.
void TTurns::StartGame() {
    ResetGameState(Game);
    ShownTurn = 0;
    ShownPlayer = 0;
    Game.LastDice = {};
    Game.LastDiceSum = -1;
    Game.DiceThrown = false;
    Game.RobberPending = false;
    Game.FreeRoadsLeft = 0;
    Game.ShipMovePending = false;
    Game.KnightOrigin = NoPoint;
    Game.KnightCode = 0;
    Game.SwapFirst = NoPoint;
    Game.MetropolisTrack = 0;
    Game.LocalPlayer = -1;
    // Entries without a valid colour are passed over, so player numbers have no gaps: if only
    // entries 0 and 2 are taken, they become players 0 and 1.
    for (const TSeat& seat : Session.Seats) {
        if (seat.Color >= SeatCount)
            continue;
        // Read before SeatPlayer adds the player, when the size of the list is still the number
        // this seat is about to get.
        if (seat.Address == Session.LocalAddress)
            Game.LocalPlayer = static_cast<int>(Game.Players.size());
        Game.SeatPlayer(seat.Name, seat.Color);
    }
    SetHandLimitBase(Game);
    Game.Ui.RepaintPlayers();
    // The first turn starts by message on the host's own program too, so OnTurnBegins is the one
    // place that sets up a turn.
    if (Session.IsHost())
        Session.Send(TurnMessage(Game, tsTurnBegins, Game.ActivePlayer));
}

void TTurns::TakeUpGame() {
    ShownTurn = Game.TurnNumber;
    ShownPlayer = Game.ActivePlayer;
    Game.Ui.ShowTurn(ShownTurn, Game.Player(Game.ActivePlayer).GetPlayerName());
    Game.Ui.RepaintPlayers();
    Game.Ui.RedrawBoard();
    // The host ends the turn of a player who has left, or begins a resumed game's turn again once
    // everyone is back: either way the next turn message tells this program what to do.
    Game.SetMode(Game.IsLocal(Game.ActivePlayer) ? TBoardMode::WaitForPlayers : TBoardMode::NotYourTurn);
}

// Sends the present turn without advancing it. OnTurnBegins then clears DiceThrown on the active
// player's program from turn 3 on, so that player throws again.
void TTurns::RestartTurn() {
    if (Session.IsHost())
        Session.Send(TurnMessage(Game, tsTurnBegins, Game.ActivePlayer));
}

void TTurns::SendTurn(std::uint8_t subAction, int player) {
    Session.Send(TurnMessage(Game, subAction, player));
}

// Turns 1 and 2 are the set-up passes and have no dice.
bool TTurns::MayThrow() const {
    return IsLocalSeat(Game, Game.ActivePlayer) && Game.TurnNumber >= 3 && !Game.DiceThrown;
}

// Tests before rolling, so a refused call draws nothing from the random generator. On a client
// these values are normally only a request, since HostsThrow puts the host's own in their place.
void TTurns::ThrowDice() {
    if (!MayThrow())
        return;
    const TDiceThrow dice = RollDice(Game, Game.LocalPlayer);
    SubmitDice(dice.First, dice.Second, dice.Event);
}

void TTurns::SubmitDice(int first, int second, int event) {
    if (!MayThrow())
        return;
    // Set before the message goes out, so a second click while the throw is under way is refused
    // by MayThrow.
    Game.DiceThrown = true;
    Game.SetMode(TBoardMode::Wait);
    Session.Send(
        TDiceMessage{SeatField(Game.LocalPlayer), ByteField(first), ByteField(second), ByteField(event)});
}

// Only asks: ActivePlayer and TurnNumber stay as they are until the host's tsTurnBegins arrives.
// The host may ask for any player, which is how a departed player's turn can end.
void TTurns::EndTurn(int buttons) {
    if (!IsLocalSeat(Game, Game.ActivePlayer) && !Session.IsHost())
        return;
    Game.SetMode(TBoardMode::NotYourTurn);
    Game.SetButtons(buttons);
    SendTurn(tsEndTurnRequested, Game.ActivePlayer);
}

bool GameIsOver(const TGame& game) {
    return std::ranges::any_of(game.Players, [](const TPlayer& player) { return player.IsWinner; });
}

// Marks the seat here and leaves the rest, such as the barrier and the turn, to OnPlayerLeft when
// the message is applied.
void ReportPlayerLeft(TGameSession& session, int seat) {
    if (!session.IsHost() || !session.Game.IsSeat(seat))
        return;
    session.Game.Player(seat).SetConnected(false);
    session.Send(TurnMessage(session.Game, tsPlayerLeft, seat));
}

void TTurns::OnTurn(const TTurnMessage& message) {
    const int player = message.Player;
    // An end-of-turn request is exempt because its seat is not used: the host goes by its own
    // ActivePlayer. The other actions look the player up by this number.
    if (message.SubAction != tsEndTurnRequested && !Game.IsSeat(player))
        throw TSyncError(SyncErrorUnknownPlayer);
    switch (message.SubAction) {
    case tsTurnBegins:
        OnTurnBegins(message);
        break;
    case tsCleanupDone:
        if (Session.IsHost())
            OnCleanupDone(player);
        break;
    case tsAllCleanedUp:
        OnAllCleanedUp(player);
        break;
    case tsEndTurnRequested:
        if (Session.IsHost())
            OnEndTurnRequested();
        break;
    case tsPlayerLeft:
        OnPlayerLeft(player);
        break;
    case tsGameOver:
        OnGameOver();
        break;
    default:
        break;
    }
}

void TTurns::OnTurnBegins(const TTurnMessage& message) {
    Game.TurnNumber = message.TurnNumber;
    Game.ActivePlayer = message.Player;
    // A Turncoat and an Alchemist are played out within their turn.
    Game.TurncoatVictim = Nobody;
    Game.TurncoatCode = 0;
    Game.DiceChosen = false;
    Game.BeginTurn(Game.ActivePlayer);
    // Below the limit the message's number is shown as it is. At 255 a round is recognised by the
    // player number not rising: after player 3, player 0 makes 255 into 256, while player 1 after
    // player 0 leaves it alone.
    if (message.TurnNumber < MaxTurnNumber || ShownTurn < MaxTurnNumber)
        ShownTurn = message.TurnNumber;
    else if (message.Player <= ShownPlayer)
        ++ShownTurn; // a new round began
    ShownPlayer = message.Player;
    Game.Ui.ShowTurn(ShownTurn, Game.Player(Game.ActivePlayer).GetPlayerName());
    if (Hooks.TurnBegins)
        Hooks.TurnBegins(Session);
    if (Game.IsLocal(Game.ActivePlayer)) {
        Game.BeginLocalTurn();
        Game.SetMode(TBoardMode::YourTurn);
        Game.Ui.PlaySound(soYourTurn);
        if (Game.TurnNumber >= 3) {
            Game.DiceThrown = false;
            Game.RobberPending = false;
            // A player holding a playable Alchemist must be able to play it before the throw, so
            // both buttons are offered and the automatic dice are held back.
            const bool alchemist = Game.Player(Game.ActivePlayer).HasPlayableCard(dkScience, AlchemistCard);
            Game.SetButtons(alchemist ? cbDice | cbPlayCard : cbDice);
            Game.SetMode(alchemist ? TBoardMode::ThrowDiceOrPlayCard : TBoardMode::ThrowDice);
            if (!alchemist && Game.AutoDice)
                Session.AfterMessage([this] { ThrowDice(); });
        } else {
            // Under the Veldrane rules the second set-up pass places a city; in the other cases a
            // set-up turn places a settlement.
            Game.SetMode(Game.TurnNumber == 2 && Game.GameRules.VeldraneRules ? TBoardMode::SetupCity
                                                                              : TBoardMode::SetupSettlement);
        }
    } else {
        Game.SetMode(TBoardMode::NotYourTurn);
    }
    // AdvanceTurn does not skip players who have left, so the turn just begun may belong to one of
    // them.
    EndTurnOfDeparted();
}

// Nobody is left to end a departed player's turn, so the host does, once no clean-up is pending.
void TTurns::EndTurnOfDeparted() {
    // While the barrier is open nothing happens here; CloseBarrierIfDone calls this again once the
    // last report is in. Ending the turn leads to another tsTurnBegins, which handles the next
    // departed player in the same way.
    if (Session.IsHost() && !Game.Player(Game.ActivePlayer).Connected && !BarrierOpen(Game) &&
        AnyoneConnected(Game))
        Session.AfterMessage([this, seat = Game.ActivePlayer] { SendTurn(tsEndTurnRequested, seat); });
}

void TTurns::OnCleanupDone(int seat) {
    TPlayer& player = Game.Player(seat);
    // A report that no open barrier waits for (a repeated one) completes nothing.
    if (!player.CleanupPending)
        return;
    player.CleanupPending = false;
    CloseBarrierIfDone();
}

void TTurns::CloseBarrierIfDone() {
    if (BarrierOpen(Game))
        return;
    // The order matters: every program is told that the clean-up is closed before a departed
    // player's turn is ended.
    Session.AfterMessage([this] {
        Session.Send(TurnMessage(Game, tsAllCleanedUp, Game.ActivePlayer));
        EndTurnOfDeparted();
    });
}

void TTurns::OnAllCleanedUp(int seat) {
    // Withdraws the debt on every program, so a dialog still open in CleanUpAfterDice finds its
    // answer no longer wanted and sends nothing.
    CleanUpOwed = false;
    if (!Game.IsLocal(seat)) {
        Game.SetMode(TBoardMode::NotYourTurn);
        return;
    }
    // Free roads and a ship move that were not used up lapse here.
    Game.FreeRoadsLeft = 0;
    Game.ShipMovePending = false;
    // After a 7 the thrower has to move the robber before reaching the end of the turn;
    // CleanUpAfterDice set the flag.
    Game.SetMode(Game.RobberPending ? TBoardMode::Robber : TBoardMode::EndOfTurn);
}

void TTurns::OnEndTurnRequested() {
    Session.AfterMessage([this] {
        // Only the player whose turn ends can win by it.
        if (Game.Player(Game.ActivePlayer).Score >= Game.GameRules.MaxScore) {
            Session.Send(TurnMessage(Game, tsGameOver, Game.ActivePlayer));
            return;
        }
        // Moves the host's own game on first, since the message is built from it; OnTurnBegins
        // then sets the same values on every program.
        AdvanceTurn(Game);
        Session.Send(TurnMessage(Game, tsTurnBegins, Game.ActivePlayer));
    });
}

void TTurns::OnPlayerLeft(int seat) {
    TPlayer& player = Game.Player(seat);
    // Passes the departure on first, so that clients hear of it before anything the hook below
    // sends.
    Session.PassOnNow();
    player.SetConnected(false);
    Game.Ui.PlaySound(soDisconnect);
    if (Hooks.PlayerLeft)
        Hooks.PlayerLeft(Session, seat);
    // A player who has left is not waited for: the game would hang on a report that never comes.
    if (Session.IsHost() && player.CleanupPending) {
        // Stands in for the report that will not come. If it was the last one awaited,
        // CloseBarrierIfDone also ends the turn when the departed player was the active one.
        player.CleanupPending = false;
        CloseBarrierIfDone();
    } else if (Session.IsHost()) {
        // No report was awaited from this seat, but the turn may have been theirs. If others are
        // still cleaning up, this call does nothing and the closing barrier takes over.
        EndTurnOfDeparted();
    }
    // Once the game is over, leaving is what players do: a log line, nothing over the game-over
    // window.
    if (Game.IsLocal(seat)) {
        Session.Network.CloseConnection();
        Session.AfterMessage([this] { Game.Ui.ShowMessage("You're out !"); });
    } else if (GameIsOver(Game)) {
        Game.Ui.AddLogLine(player.GetPlayerName() + " has left the building");
    } else {
        Session.AfterMessage(
            [this, name = player.GetPlayerName()] { Game.Ui.ShowMessage(name + " has left the building"); });
    }
}

void TTurns::OnGameOver() {
    // The active player is the winner because the host sends tsGameOver without advancing the
    // turn.
    Game.Player(Game.ActivePlayer).IsWinner = true;
    ComputeFinalScores(Game);
    Game.Ui.ShowGameOver();
}

// Chance is the host's: it throws a client's dice itself, from its own generator, and passes its
// throw on instead. The Alchemist's player chooses the two dice (the event die is still thrown), and
// a host running the test aids lets every client's typed dice stand.
TDiceMessage TTurns::HostsThrow(const TDiceMessage& sent, const std::string& sender) {
    // A client takes the dice as they arrive, since the host has already settled them, and the
    // host's own throw needs no replacing.
    if (!Session.IsHost() || sender == Session.LocalAddress || Game.TestAids)
        return sent;
    TDiceMessage thrown = sent;
    if (Game.DiceChosen) {
        // The two chosen dice stay as sent and only the event die is thrown anew.
        thrown.EventDie = ByteField(RollEventDie(Game.Random));
    } else {
        const TDiceThrow dice = RollDice(Game, sent.Player);
        thrown.FirstDie = ByteField(dice.First);
        thrown.SecondDie = ByteField(dice.Second);
        thrown.EventDie = ByteField(dice.Event);
    }
    // The clients must receive the replaced dice, not those sent, or their production would differ
    // from the host's.
    Session.PassOnInstead(thrown);
    return thrown;
}

void TTurns::OnDice(const TDiceMessage& sent, const TGameMessage& received) {
    if (!Game.IsSeat(sent.Player))
        throw TSyncError(SyncErrorUnknownPlayer);
    // Comes before any use of the dice: everything below, from the log to production, must work
    // with the values that count. HostsThrow also still needs DiceChosen, which is cleared after
    // it.
    const TDiceMessage message = HostsThrow(sent, received.SenderAddress);
    Game.DiceChosen = false;
    const bool veldrane = Game.GameRules.VeldraneRules;
    Game.LastDice = {message.Player, message.FirstDie, message.SecondDie, message.EventDie};
    Game.LastDiceSum = message.FirstDie + message.SecondDie;
    // Numbers the throw, so that CleanUpAfterDice can tell its own throw from a later one.
    ++ThrowsHeard;
    CleanUpOwed = true;
    Game.Ui.RedrawBoard();
    if (veldrane && IsBarbarianShip(message.EventDie) && !IsQuietTurn(Game)) {
        // Each program counts the distance for itself from the same dice. The sound is left out
        // when the ship lands, as the attack follows.
        Game.BarbarianDistance -= 1;
        if (Game.BarbarianDistance > 0)
            Game.Ui.PlaySound(soBarbariansProgress);
    }
    Game.Ui.ShowDice(message.FirstDie, message.SecondDie, message.EventDie);
    Game.Ui.AddLogLine(PartyName(Game, message.Player) + " throws " + std::to_string(message.FirstDie) +
                       " and " + std::to_string(message.SecondDie) + ".");
    // Indexed by the sum itself, so a 3 and a 5 count at index 8.
    Game.Player(message.Player).DiceCounts[static_cast<std::size_t>(Game.LastDiceSum)] += 1;
    Game.Claims.DiceThrown = true;
    if (SevenMovesRobber(Game, Game.LastDiceSum)) {
        Game.Claims.RobberOpen = true;
        Game.Claims.RobberPlaced = NoPoint;
    }
    if (Session.IsHost()) {
        // Raises the barrier only for connected players, because one who has left would never
        // report and the turn could not go on.
        for (TPlayer& player : Game.Players)
            player.CleanupPending = player.Connected;
        if (veldrane && !IsBarbarianShip(message.EventDie) && Hooks.DealProgressCards)
            Hooks.DealProgressCards(Session, message.SecondDie, message.EventDie);
        // Sent on after the progress cards have been dealt, so the clients have those cards before
        // they apply the throw.
        Session.PassOnNow();
    }
    const bool landed = veldrane && Game.BarbarianDistance <= 0;
    bool mustGiveUpCity = false;
    if (landed) {
        // Reset before the attack hook runs, so the next ship face counts from the full distance.
        Game.BarbarianDistance = BarbarianStart;
        mustGiveUpCity = Hooks.BarbarianAttack && Hooks.BarbarianAttack(Session);
    }
    // Every copy produces as the dice arrive, before any dialog lets further frames in and before
    // a pillage: the yield is the same everywhere, whoever is still choosing.
    std::vector<TResourceCounts> before;
    // Holdings just before production, from which LogYields works out what each player gained.
    for (const TPlayer& player : Game.Players)
        before.push_back(player.Resources);
    FreeChoicesOwed = Produce(Game, Game.LastDiceSum);
    LogYields(before);
    // The dialogs wait until the throw is fully applied. If a city must be given up, the clean-up
    // is not started here; it follows once the city is chosen.
    Session.AfterMessage([this, landed, mustGiveUpCity] {
        if (landed && Hooks.TellBarbarianAttack)
            Hooks.TellBarbarianAttack(Session);
        if (mustGiveUpCity)
            Game.SetMode(TBoardMode::BarbarianCity);
        else
            CleanUpAfterDice();
    });
}

// What the throw gave each player, in seat order, so nobody needs the statistics to follow it.
void TTurns::LogYields(const std::vector<TResourceCounts>& before) {
    // Compares holdings by kind and keeps only increases: going from 2 to 4 logs 2, and a kind
    // that did not rise counts as 0. A player who gained nothing gets no line.
    for (int seat = 0; Game.IsSeat(seat); ++seat) {
        const TResourceCounts& after = Game.Player(seat).Resources;
        TResourceCounts gained{};
        for (std::size_t kind = 0; kind < gained.size(); ++kind)
            gained[kind] = static_cast<std::int8_t>(
                std::max(0, after[kind] - before[static_cast<std::size_t>(seat)][kind]));
        if (AnyResources(gained, true, false))
            Game.Ui.AddLogLine(PartyName(Game, seat) + " receives " + ResourcesText(gained, true, false) +
                               ".");
    }
}

void TTurns::CleanUpAfterDice() {
    const int sum = Game.LastDiceSum;
    const int local = Game.LocalPlayer;
    if (!Game.IsSeat(local))
        return;
    // Tells whether this throw's report is still wanted. If a dialog opened for throw 12 is
    // answered after throw 13, CleanUpOwed is true again, but 13 differs from 12 and the old
    // answer is dropped.
    const auto owed = [this, throwNumber = ThrowsHeard] { return CleanUpOwed && ThrowsHeard == throwNumber; };
    // Takes the count and clears it in one step, so the same choices are not asked for twice.
    AskFreeChoices(std::exchange(FreeChoicesOwed, 0));
    if (SevenMovesRobber(Game, sum)) {
        // Before the discard's dialog: the host may close the clean-up while it is open.
        if (local == Game.LastDice.Thrower)
            Game.RobberPending = true;
        if (const int count = RobberDiscardCount(Game, sum, local); count > 0) {
            const TResourceCounts discard = DiscardForRobber(Game, count);
            // Messages may have been applied while the dialog was open, so the debt is tested
            // again before the discard is sent.
            if (!owed())
                return;
            Session.Send(TTransferMessage{SeatField(local), Nobody, discard}, tfDiscard);
        }
    }
    // The thrower is left out, and the test is repeated because the discard above may have taken
    // time.
    if (owed() && Game.GameRules.VeldraneRules && local != Game.LastDice.Thrower &&
        Game.Player(local).CountCards(true) > Game.GameRules.MaxCardsInHand && Hooks.ForcedCardDiscard)
        Hooks.ForcedCardDiscard(Session);
    // The report goes last: once every report is in, the host closes the clean-up, so the discard
    // must already have been sent.
    if (owed())
        SendTurn(tsCleanupDone, local);
}

void TTurns::OnTransfer(const TTransferMessage& message, std::uint8_t kind) {
    const int giver = message.Giver;
    const int receiver = message.Receiver;
    // Checked before anything moves, so an unknown party leaves the holdings untouched.
    if (!IsPartyOrBank(Game, giver) || !IsPartyOrBank(Game, receiver))
        throw TSyncError(SyncErrorUnknownPlayer);
    NoteTransfer(Game, message, kind);
    // The texts are built from the amounts this returns. Positive amounts go from giver to
    // receiver and negative ones come back: +1 of one kind and -4 of another reads as receiving
    // the one for the four.
    const TResourceCounts v = MoveResources(Game, giver, receiver, message.Resources);
    const std::string got = ResourcesText(v, true, false);
    const std::string paid = ResourcesText(v, false, true);
    const std::string giverName = PartyName(Game, giver);
    const std::string receiverName = PartyName(Game, receiver);
    // With tradings hidden, bank exchanges, discards and gold choices are not logged, while deals
    // between players still are.
    const bool shown = !Game.GameRules.HideTradings;
    const bool involved = IsLocalSeat(Game, giver) || IsLocalSeat(Game, receiver);
    switch (kind) {
    case tfDeal:
        Game.Ui.AddLogLine(receiverName + " received " + got + " from " + giverName + " for " + paid);
        Game.Ui.PlaySound(involved ? soYouTraded : soSomeOneElseTraded);
        if (Hooks.DealApplied)
            Hooks.DealApplied(Session, giver);
        break;
    case tfBankExchange:
        if (shown)
            Game.Ui.AddLogLine(receiverName + " traded " + paid + " for " + got + " with " + giverName);
        break;
    case tfPresentOrTheft:
        // When tradings are hidden, only the programs of the two parties log this. If nothing
        // reached the receiver, no line is written at all.
        if (AnyResources(v, true, false) && (shown || involved))
            Game.Ui.AddLogLine(receiverName + " receives " + got + " from " + giverName + " " +
                               (AnyResources(v, false, true) ? "for " + paid : std::string()));
        break;
    case tfDiscard:
        if (shown)
            Game.Ui.AddLogLine(giverName + " discards " + got);
        break;
    case tfFreeChoice:
        if (shown)
            Game.Ui.AddLogLine(receiverName + " exchanges gold for " + got);
        break;
    default:
        break;
    }
}

void TTurns::OnBuild(const TBuildMessage& message) {
    const int p = message.Player;
    const TPoint a = message.Corner1;
    const TPoint b = message.Corner2;
    SpendBuildFavours(Game, message);
    TEffect outcome;
    if (message.Operation == boBuild) {
        switch (message.Piece) {
        case cpSettlement:
        case cpIslandSettlement:
            outcome = ApplySettlement(Game, p, a);
            break;
        case cpCity:
            outcome = ApplyCity(Game, p, a);
            break;
        case cpCityWalls:
            outcome = ApplyCityWalls(Game, p, a);
            break;
        case cpSabotagedCity:
            outcome = ApplySabotage(Game, p, a);
            break;
        case cpScienceMetropolis:
        case cpTradeMetropolis:
        case cpPoliticsMetropolis:
            outcome = ApplyMetropolis(Game, p, message.Piece, a);
            break;
        case cpRoad:
            outcome = ApplyRoad(Game, p, a, b);
            break;
        case cpShip:
            outcome = ApplyShip(Game, p, a, b);
            break;
        default:
            break;
        }
    } else if (message.Piece == cpShip) {
        // Outside boBuild only a ship has an effect, being lifted from its place; for another
        // piece the outcome stays empty.
        outcome = ApplyLiftShip(Game, p, a, b);
    }
    Present(Game, outcome);
    if (Game.IsSeat(p))
        Game.Player(p).BuiltThisTurn = true;
    // Judged after every build message, since lifting a ship can change the routes as much as
    // adding a road.
    Present(Game, AwardLongestRoute(Game));
    AskFreeChoices(outcome.FreeChoices);
}

// Once the message that won them is applied and has gone on: the choice is a message of its own.
void TTurns::AskFreeChoices(int count) {
    // Without this, a throw or build that earned no gold would still open the choice and send a
    // transfer.
    if (count <= 0)
        return;
    Session.AfterMessage([this, count] {
        Session.Send(TTransferMessage{Nobody, SeatField(Game.LocalPlayer), ChooseGold(Game, count)},
                     tfFreeChoice);
    });
}

} // namespace kelvo
