/*
 * Carries knight actions from a click to the board in two steps. A command checks the click
 * against the rules, sets the next board mode where needed and sends a knight message; OnKnight
 * later applies that message and is where the board changes. A driven knight takes a second round:
 * the host calls RelocateKnight after the message, which sends either the placement or a request
 * to its owner. Open choices live in the shared game (PendingRelocations, TurncoatVictim,
 * TurncoatCode), so a handler must record or clear them before the board mode is chosen from them.
 */
#include "engine/referee.h"
#include "engine/knight_messages.h"

#include "engine/client_rules.h"
#include "engine/commands.h"
#include "ports/game_ui.h"
#include "rules/board_lookup.h"
#include "rules/card_rules.h"
#include "rules/knights.h"
#include "rules/routes.h"

#include <algorithm>

namespace kelvo {

namespace {

// The low bits of a code hold a level for a driven knight but a slot number for a turncoat;
// KnightActiveBit is kept apart from them.
constexpr int CodeMask = 7;

// Refuses 0 and 4 to 7, so a turncoat's code, whose slot may be above 3, must go through
// KnightSlotStrength instead.
int LevelOfCode(int code) {
    const int level = code & CodeMask;
    if (level < 1 || level > 3)
        throw TSyncError("Sync Error; invalid knight-strength.");
    return level;
}

bool IsActiveCode(int code) {
    return (code & KnightActiveBit) != 0;
}

// The card player's free slot for a turncoat: the highest one up to `top` that is not on the board.
int FreeSlotUpTo(const TPlayer& player, int top) {
    // Slot numbers start at 1 and the array at 0. With `top` 4, slot 4 on the board and slot 3
    // free, this gives 3.
    for (int slot = top; slot >= 1; --slot)
        if (!player.Knights[static_cast<std::size_t>(slot - 1)].Placed)
            return slot;
    // No slot has the number 0, so it can stand for "none free".
    return 0;
}

} // namespace

TKnights::TKnights(TGameSession& session) : Session(session), Game(session.Game) {
    session.Bind(*this);
}

// ---- Host.

void TKnights::RelocateKnight(int owner, int code, TPoint corner) {
    // Counted on the board as it is now, so the move or removal that drove the knight must already
    // be applied.
    const TCornerCount free = FreeReachableCorners(Game, owner, corner);
    if (free.Count == 0)
        return;
    // A player who has left cannot choose; the knight then goes where one would be asked first.
    const bool placed = free.Count == 1 || !Game.Player(owner).Connected;
    // PointB is the origin in both cases. PointA is the new corner when the knight is placed, but
    // the origin again when its owner is asked, which is where OnMustPlaceDisplaced reads it.
    Session.Send(TKnightMessage{SeatField(owner), placed ? ksPlaceDisplaced : ksMustPlaceDisplaced,
                                ByteField(code), placed ? free.First : corner, corner});
}

// The seat must already be marked as not connected: otherwise RelocateKnight would ask the absent
// player again wherever several corners are free.
void TKnights::SettleChoicesOf(int seat) {
    auto theirs = std::ranges::partition(Game.PendingRelocations,
                                         [&](const TPendingRelocation& r) { return r.Owner != seat; });
    // Copied before the erase, which destroys the entries, because the host still has to find
    // these knights a corner.
    const std::vector<TPendingRelocation> settled(theirs.begin(), theirs.end());
    Game.PendingRelocations.erase(theirs.begin(), theirs.end());
    // With the victim gone no knight is removed, so the card player goes on without placing one.
    if (Game.TurncoatVictim == seat) {
        Game.TurncoatVictim = Nobody;
        if (Game.IsLocal(Game.ActivePlayer))
            Game.SetMode(TBoardMode::EndOfTurn);
    }
    // When it is the card player who left, the knight still owed to them lapses.
    if (Game.ActivePlayer == seat)
        Game.TurncoatCode = 0;
    if (settled.empty())
        return;
    // The list is already without this seat's entries, so play resumes here unless another owner
    // still has to choose.
    ResumeActivePlayer();
    if (Session.IsHost())
        for (const TPendingRelocation& relocation : settled)
            RelocateKnight(relocation.Owner, relocation.Code, relocation.Origin);
}

// ---- Commands.

void TKnights::SendKnight(std::uint8_t subAction, TPoint a, TPoint b, int code) {
    // Signs the message with the local player's seat. Messages that name another seat, such as
    // ksTurncoatChoose, are sent through the session directly.
    Session.Send(TKnightMessage{SeatField(Game.LocalPlayer), subAction, ByteField(code), a, b});
}

TVerdict TKnights::MoveKnightTo(TPoint corner) {
    const TPoint origin = Game.KnightOrigin;
    // Cancelling is purely local: nothing has been sent yet, so there is nothing to undo
    // elsewhere.
    if (corner == origin) {
        Game.KnightOrigin = NoPoint;
        Game.SetMode(TBoardMode::EndOfTurn);
        return TVerdict::Accept();
    }
    TVerdict verdict = ReportRefusal(Game, ValidateKnightTarget(Game, Game.LocalPlayer, origin, corner),
                                     TRefusalSound::None);
    if (!verdict.Accepted())
        return verdict;
    // The board mode stays as it is here; OnMove sets it once the move is applied.
    Game.KnightOrigin = NoPoint;
    SendKnight(ksMove, origin, corner);
    return verdict;
}

TVerdict TKnights::PlaceDrivenKnight(TPoint corner) {
    const TPoint origin = Game.KnightOrigin;
    TVerdict verdict =
        ReportRefusal(Game, ValidateRelocation(Game, Game.LocalPlayer, origin, corner), TRefusalSound::None);
    if (!verdict.Accepted())
        return verdict;
    Game.KnightOrigin = NoPoint;
    // Set before the send, so that it cannot overwrite the mode OnPlaceDisplaced picks, which may
    // be Driven again for a further knight.
    Game.SetMode(TBoardMode::NotYourTurn);
    // The new corner comes first and the origin second, the reverse of ksMove.
    SendKnight(ksPlaceDisplaced, corner, origin, Game.KnightCode);
    return verdict;
}

TVerdict TKnights::DriveAwayKnight(TPoint corner) {
    TVerdict verdict =
        ReportRefusal(Game, ValidateIntrigueTarget(Game, Game.LocalPlayer, corner), TRefusalSound::None);
    if (!verdict.Accepted())
        return verdict;
    // If the driven knight's owner has to choose a corner, OnMustPlaceDisplaced turns this into
    // Wait.
    Game.SetMode(TBoardMode::EndOfTurn);
    SendKnight(ksIntrigue, corner);
    return verdict;
}

TVerdict TKnights::ChooseTurncoatVictim() {
    const std::vector<int> candidates = TurncoatVictims(Game, Game.LocalPlayer);
    if (candidates.empty())
        return ReportRefusal(Game, TVerdict::Refuse("There are no Enemy Knights"));
    const int victim = Game.Ui.ChooseVictim(candidates);
    // An answer that is not among the candidates sends nothing and leaves the mode unchanged.
    if (std::ranges::find(candidates, victim) == candidates.end())
        return TVerdict::Refuse("");
    // The seat in this message is the victim's, not the sender's; OnTurncoatChoose reads it as the
    // player who must remove a knight.
    Session.Send(TKnightMessage{SeatField(victim), ksTurncoatChoose, 0, NoPoint, NoPoint});
    return TVerdict::Accept();
}

TVerdict TKnights::RemoveTurncoatKnight(TPoint corner) {
    const TCorner& c = CornerAt(Game.Corners, corner);
    TVerdict verdict = TVerdict::Accept();
    if (KnightSlotAt(c) == 0)
        verdict = TVerdict::Refuse("There is no knight here");
    else if (c.Owner != Game.LocalPlayer)
        verdict = TVerdict::Refuse("This is not your knight");
    if (!ReportRefusal(Game, verdict, TRefusalSound::None).Accepted())
        return verdict;
    Game.SetMode(TBoardMode::NotYourTurn);
    SendKnight(ksTurncoatRemove, corner);
    return verdict;
}

TVerdict TKnights::PlaceTurncoat(TPoint corner) {
    // KnightCode holds a slot here, as OnTurncoatRemove stored it, so it is turned into a strength
    // before the check.
    const int level = KnightSlotStrength(Game.KnightCode & CodeMask);
    TVerdict verdict = ReportRefusal(Game, ValidateKnight(Game, Game.LocalPlayer, level, corner, NoResources),
                                     TRefusalSound::None);
    if (!verdict.Accepted())
        return verdict;
    Game.SetMode(TBoardMode::EndOfTurn);
    SendKnight(ksTurncoatBuild, corner, NoPoint, Game.KnightCode);
    return verdict;
}

// ---- Handlers.

void TKnights::OnKnight(const TKnightMessage& message) {
    const int p = message.Player;
    const TPoint a = message.PointA;
    // Comes first because the seat is used to look up players in the cases below.
    RequireSeat(Game, p);
    std::string notice;
    switch (message.SubAction) {
    case ksBuild:
        Present(Game, PlaceKnight(Game, p, 1, false, a));
        Game.Ui.AddLogLine(Game.PlayerName(p) + " builds knight");
        break;
    case ksActivate:
        Present(Game, kelvo::ActivateKnight(Game, p, a));
        Game.Ui.AddLogLine(Game.PlayerName(p) + " activates knight");
        break;
    case ksUpgrade:
        Present(Game, kelvo::UpgradeKnight(Game, p, a));
        Game.Ui.AddLogLine(Game.PlayerName(p) + " upgrades knight");
        break;
    case ksMove:
        OnMove(p, a, message.PointB);
        break;
    case ksChaseRobber:
        Present(Game, ChaseRobberWithKnight(Game, p, a));
        Game.Ui.AddLogLine(Game.PlayerName(p) + " attacks robber with knight");
        break;
    case ksMustPlaceDisplaced:
        OnMustPlaceDisplaced(p, message.KnightCode, a);
        break;
    case ksPlaceDisplaced:
        OnPlaceDisplaced(p, message.KnightCode, a, message.PointB);
        break;
    case ksIntrigue:
        OnIntrigue(p, a);
        break;
    case ksTurncoatChoose:
        OnTurncoatChoose(p);
        break;
    case ksTurncoatRemove:
        notice = OnTurncoatRemove(p, a);
        break;
    case ksTurncoatBuild:
        OnTurncoatBuild(p, message.KnightCode, a);
        break;
    default:
        break;
    }
    // A handler that throws skips everything from here on, so a refused message is neither noted
    // nor followed by a new route award.
    NoteKnightAction(Game, message);
    Game.Ui.RedrawBoard();
    Present(Game, AwardLongestRoute(Game));
    // Held back until the message is finished, so the box does not open halfway through applying
    // it. The text is copied, as the local string is gone by then.
    if (!notice.empty())
        Session.AfterMessage([this, notice] { Game.Ui.ShowMessage(notice); });
}

void TKnights::OnMove(int mover, TPoint from, TPoint to) {
    RequireInStep(CheckKnightMove(Game, mover, from, to));
    // Read before MoveKnight, after which the corner holds the mover's knight and the driven one's
    // owner and code could not be found.
    const std::optional<TBoardKnight> driven = KnightAt(Game, to);
    Game.Ui.AddLogLine(driven
                           ? Game.PlayerName(mover) + " attacks knight of " + Game.PlayerName(driven->Owner)
                           : Game.PlayerName(mover) + " moves knight");
    Present(Game, MoveKnight(Game, mover, from, to));
    if (Game.IsLocal(mover))
        Game.SetMode(TBoardMode::EndOfTurn);
    // Only the host relocates, or several programs would send a placement for the same knight.
    if (driven && Session.IsHost())
        Session.AfterMessage(
            [this, owner = driven->Owner, code = driven->Code(), to] { RelocateKnight(owner, code, to); });
}

void TKnights::OnMustPlaceDisplaced(int owner, int code, TPoint origin) {
    Session.PassOnNow();
    // Called only for its check; the level itself is not needed until the knight is placed.
    LevelOfCode(code);
    if (!IsPlayableCorner(origin))
        throw TSyncError(SyncErrorOffTheBoard);
    Game.PendingRelocations.push_back({owner, code, origin});
    // Counted after the push, so 1 means no earlier knight of this owner is waiting. A later one
    // gets its turn when OnPlaceDisplaced calls AskNextRelocation.
    const bool first = std::ranges::count(Game.PendingRelocations, owner, &TPendingRelocation::Owner) == 1;
    if (Game.IsLocal(owner) && first)
        AskNextRelocation();
    else if (Game.IsLocal(Game.ActivePlayer))
        Game.SetMode(TBoardMode::Wait);
}

void TKnights::OnPlaceDisplaced(int owner, int code, TPoint corner, TPoint origin) {
    const int level = LevelOfCode(code);
    RequireRule(ValidateRelocation(Game, owner, origin, corner));
    Present(Game, PlaceKnight(Game, owner, level, IsActiveCode(code), corner));
    Game.Ui.AddLogLine(Game.PlayerName(owner) + " moves knight");
    // Finding nothing is normal: a knight the host placed without asking was never in the list.
    // Owner, code and origin must all match, so one entry goes for each placement.
    const auto pending = std::ranges::find(Game.PendingRelocations, TPendingRelocation{owner, code, origin});
    if (pending != Game.PendingRelocations.end())
        Game.PendingRelocations.erase(pending);
    if (Game.IsLocal(owner)) {
        Game.KnightOrigin = NoPoint;
        AskNextRelocation();
    }
    // Does nothing while entries remain, so a Driven mode just set by AskNextRelocation stands.
    ResumeActivePlayer();
}

void TKnights::OnIntrigue(int mover, TPoint corner) {
    // Taken before RemoveKnight empties the corner, since the relocation needs the owner and code.
    const std::optional<TBoardKnight> driven = KnightAt(Game, corner);
    if (!driven)
        throw TSyncError("Sync Error; there is no knight here.");
    RequireRule(ValidateIntrigueTarget(Game, mover, corner));
    Game.Ui.AddLogLine("Intrigue: " + Game.PlayerName(mover) + " attacks knight of " +
                       Game.PlayerName(driven->Owner));
    RemoveKnight(Game, corner);
    if (Session.IsHost())
        Session.AfterMessage([this, owner = driven->Owner, code = driven->Code(), corner] {
            RelocateKnight(owner, code, corner);
        });
}

void TKnights::OnTurncoatChoose(int victim) {
    const TPlayer& player = Game.Player(victim);
    if (!HasKnightOnBoard(player))
        throw TSyncError("Sync Error; this player has no knight.");
    Game.Ui.AddLogLine("Turncoat: " + Game.PlayerName(victim) + " has to remove a knight");
    // A player who has left removes nothing, and the card player goes on at once.
    if (!player.Connected) {
        if (Game.IsLocal(Game.ActivePlayer))
            Game.SetMode(TBoardMode::EndOfTurn);
        return;
    }
    // Recorded whoever the victim is, so that SettleChoicesOf can end the wait if that player
    // leaves.
    Game.TurncoatVictim = victim;
    if (Game.IsLocal(victim))
        Game.SetMode(TBoardMode::TurncoatRemove);
    else if (Game.IsLocal(Game.ActivePlayer))
        Game.SetMode(TBoardMode::Wait);
}

std::string TKnights::OnTurncoatRemove(int victim, TPoint corner) {
    if (!ChoiceOpen(Game, {SeatField(victim), ksTurncoatRemove, 0, corner, NoPoint}))
        throw TSyncError("Sync Error; nobody has to remove a knight.");
    const std::optional<TBoardKnight> knight = KnightAt(Game, corner);
    if (!knight || knight->Owner != victim)
        throw TSyncError("Sync Error; there is no knight of this player here.");
    RemoveKnight(Game, corner);
    Game.TurncoatVictim = Nobody;
    Game.Ui.RedrawBoard();
    const int active = Game.ActivePlayer;
    const bool local = Game.IsLocal(active);
    // The slots up to the removed knight's level.
    const int top = knight->Slot + knight->Slot % 2;
    const int slot = FreeSlotUpTo(Game.Player(active), top);
    if (slot == 0) {
        Game.Ui.AddLogLine(Game.PlayerName(active) + " has no more knights left.");
        if (local)
            Game.SetMode(TBoardMode::EndOfTurn);
        // The handler runs for other players too, but the notice is meant for the card player
        // alone.
        return local ? "You cannot build anymore knights of this strength." : "";
    }
    if (FreeRouteEnds(Game, active, NoPoint).Count == 0) {
        Game.Ui.AddLogLine(Game.PlayerName(active) + " has no place to build a knight");
        if (local)
            Game.SetMode(TBoardMode::EndOfTurn);
        return local ? "You have no place to build this knight." : "";
    }
    // Carries the slot found, not the removed knight's own, and takes over whether that knight was
    // active. Removing an active knight from slot 4 while only slot 3 is free gives 3 plus
    // KnightActiveBit.
    Game.TurncoatCode = slot + (knight->Active ? KnightActiveBit : 0);
    if (local) {
        Game.KnightCode = Game.TurncoatCode;
        Game.SetMode(TBoardMode::TurncoatPlace);
    }
    return "";
}

// Checked against the open choice before anything is placed, and TurncoatCode is cleared
// afterwards because the knight is no longer owed.
void TKnights::OnTurncoatBuild(int player, int code, TPoint corner) {
    if (!ChoiceOpen(Game, {SeatField(player), ksTurncoatBuild, ByteField(code), corner, NoPoint}))
        throw TSyncError("Sync Error; no turncoat to place.");
    Present(Game, PlaceKnight(Game, player, KnightSlotStrength(code & CodeMask), IsActiveCode(code), corner));
    Game.TurncoatCode = 0;
    Game.Ui.AddLogLine("Turncoat: " + Game.PlayerName(player) + " builds knight");
}

void TKnights::AskNextRelocation() {
    const auto next =
        std::ranges::find(Game.PendingRelocations, Game.LocalPlayer, &TPendingRelocation::Owner);
    // Leaves the mode alone when nothing waits, so the caller decides what follows.
    if (next == Game.PendingRelocations.end())
        return;
    // PlaceDrivenKnight reads both values at the next click and sends them back, which lets
    // OnPlaceDisplaced find this same entry.
    Game.KnightOrigin = next->Origin;
    Game.KnightCode = next->Code;
    Game.Ui.HighlightAction(CornerPixel(next->Origin));
    Game.SetMode(TBoardMode::Driven);
}

// Must run after the list is updated, since a single entry left, whoever owns it, keeps the active
// player waiting.
void TKnights::ResumeActivePlayer() {
    if (Game.IsLocal(Game.ActivePlayer) && Game.PendingRelocations.empty())
        Game.SetMode(TBoardMode::EndOfTurn);
}

} // namespace kelvo
