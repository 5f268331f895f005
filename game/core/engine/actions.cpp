#include "engine/actions.h"

#include "engine/commands.h"
#include "engine/questions.h"
#include "engine/referee.h"
#include "ports/game_ui.h"
#include "rules/apply_builds.h"
#include "rules/board_lookup.h"
#include "rules/build_checks.h"
#include "rules/card_rules.h"
#include "rules/robber.h"
#include "rules/routes.h"

#include <array>
#include <utility>

namespace kelvo {

namespace {

constexpr std::array<const char*, 3> TrackNames{"Science", "Trade", "Politics"};

void RequirePlayableTile(TPoint tile) {
    if (!IsPlayableTile(tile))
        throw TSyncError(SyncErrorOffTheBoard);
}

// Whether this program's log names the stolen kind.
bool ShowsStolenKind(const TGame& game, int thief, int victim) {
    return game.GameRules.ResourcesVisible || !game.GameRules.HideTradings || game.IsLocal(thief) ||
           game.IsLocal(victim);
}

// The thief takes one piece drawn at random from the victim's hand; from an empty hand, or from
// nobody, nothing, and then nobody is named as robbed.
TRobberMessage Theft(TGame& game, TPoint tile, int victim, int thief) {
    const int kind = victim == Nobody ? rkNothing : game.Player(victim).RandomResource(game.Random);
    return {tile, SeatField(kind == rkNothing ? Nobody : victim), SeatField(thief), ByteField(kind)};
}

} // namespace

TActions::TActions(TGameSession& session) : Session(session), Game(session.Game) {
    session.Bind(*this);
}

// ---- Commands.

// The question comes before the placement and outside any message's effect.
TVerdict TActions::CheckRobberPlace(TPoint tile) {
    const TRobberPlaceVerdict place = ValidateRobberPlace(Game, tile);
    if (!place.Verdict.Accepted())
        return ReportRefusal(Game, place.Verdict,
                             place.ErrorSound ? TRefusalSound::Error : TRefusalSound::None);
    if (!place.Question.empty() && !Game.Ui.AskYesNo(place.Question))
        return TVerdict::Refuse("");
    return TVerdict::Accept();
}

// The thief's program draws the stolen kind from the victim's hand as its copy shows it; the host
// draws again for a client's thief.
void TActions::SendTheft(TPoint tile, int victim) {
    Session.Send(Theft(Game, tile, victim, Game.LocalPlayer));
}

TVerdict TActions::PlaceRobber(TPoint tile) {
    TVerdict verdict = CheckRobberPlace(tile);
    if (!verdict.Accepted())
        return verdict;
    const int victim = ChooseVictim(Game, Game.LocalPlayer, tile);
    Game.SetMode(TBoardMode::EndOfTurn);
    SendTheft(tile, victim);
    return verdict;
}

TVerdict TActions::PlaceRobberRobbingAll(TPoint tile) {
    TVerdict verdict = CheckRobberPlace(tile);
    if (!verdict.Accepted())
        return verdict;
    std::vector<int> victims = TileVictims(Game, tile);
    std::erase(victims, Game.LocalPlayer);
    if (victims.empty())
        victims.push_back(Nobody);
    Game.SetMode(TBoardMode::EndOfTurn);
    for (int victim : victims)
        SendTheft(tile, victim);
    return verdict;
}

TVerdict TActions::PlaceMetropolis(TPoint corner) {
    TVerdict verdict = ReportRefusal(Game, ValidateMetropolisCity(Game, Game.LocalPlayer, corner));
    if (!verdict.Accepted())
        return verdict;
    const int track = Game.MetropolisTrack;
    Game.MetropolisTrack = 0;
    Game.SetMode(TBoardMode::EndOfTurn);
    Session.Send(TBuildMessage{SeatField(Game.LocalPlayer), ByteField(track), boBuild, corner, {}});
    return verdict;
}

void TActions::BeginSwap() {
    Game.SwapFirst = NoPoint;
    Game.SetMode(TBoardMode::FirstSwap);
}

TVerdict TActions::ChooseSwapTile(TPoint tile) {
    if (!IsSwappable(TileAt(Game.Tiles, tile)))
        return ReportRefusal(Game, TVerdict::Refuse("2,6,8 and 12 are not allowed."));
    Game.Ui.PlaySound(soDefault);
    if (Game.SwapFirst == NoPoint) {
        Game.SwapFirst = tile;
        Game.SetMode(TBoardMode::SecondSwap);
        return TVerdict::Accept();
    }
    const TPoint first = std::exchange(Game.SwapFirst, NoPoint);
    Game.SetMode(TBoardMode::EndOfTurn);
    Session.Send(TSwapNumbersMessage{first, tile});
    return TVerdict::Accept();
}

TVerdict TActions::RemoveRoute(TPoint a, TPoint b) {
    TVerdict verdict = ReportRefusal(Game, ValidateRemoveRoute(Game, a, b));
    if (!verdict.Accepted())
        return verdict;
    Game.SetMode(TBoardMode::EndOfTurn);
    Session.Send(TRemoveRouteMessage{SeatField(Game.LocalPlayer), a, b});
    return verdict;
}

// ---- Handlers.

// A theft moves only what the victim holds: a kind the victim lacks steals nothing, so no card
// is made out of thin air when a copy has drifted.
// Chance is the host's: for a client's thief it draws the stolen kind itself, from its own
// generator, and passes its draw on instead.
void TActions::OnRobber(const TRobberMessage& sent, const TGameMessage& received) {
    RequireSeat(Game, sent.Thief);
    if (sent.Victim != Nobody)
        RequireSeat(Game, sent.Victim);
    RequirePlayableTile(sent.Tile);
    TRobberMessage message = sent;
    if (Session.IsHost() && received.SenderAddress != Session.LocalAddress && sent.Victim != Nobody) {
        message = Theft(Game, sent.Tile, sent.Victim, sent.Thief);
        Session.PassOnInstead(message);
    }
    const int thief = message.Thief;
    const int victim = message.Victim;
    MoveRobberOrPirate(Game, message.Tile);
    NoteRobberPlaced(Game, message.Tile);
    Game.ChaseCorner = NoPoint;
    const int kind = message.StolenKind;
    if (kind != rkNothing && victim != Nobody && Game.Player(victim).GetResource(kind) > 0) {
        std::string thiefText = Game.PlayerName(thief);
        std::string victimText = Game.PlayerName(victim);
        if (Game.IsLocal(thief)) {
            thiefText = "You";
            Game.Ui.PlaySound(soStolen);
        }
        if (Game.IsLocal(victim)) {
            victimText = "you";
            Game.Ui.PlaySound(soRobbed);
        }
        const std::string kindText = ShowsStolenKind(Game, thief, victim)
                                         ? std::string(ResourceNames[static_cast<std::size_t>(kind)]) + " "
                                         : std::string();
        Game.Ui.AddLogLine(thiefText + " stole " + kindText + "from " + victimText + ".");
        Game.Player(thief).AddResource(kind, 1);
        Game.Player(victim).AddResource(kind, -1);
    } else {
        Game.Ui.PlaySound(soNothingStolen);
        Game.Ui.AddLogLine("Nothing stolen.");
    }
    Game.Ui.RedrawBoard();
    // An opponent's move of the robber or the pirate is ringed like any of its actions.
    if (!Game.IsLocal(thief))
        Game.Ui.HighlightAction(TileCentre(message.Tile));
}

void TActions::OnCityImprovement(const TCityImprovementMessage& message) {
    const TEffect outcome = ApplyImprovement(Game, message.Player, message.Track);
    Present(Game, outcome);
    Game.Ui.AddLogLine(Game.PlayerName(message.Player) + " increases citylevel of " +
                       TrackNames[static_cast<std::size_t>(message.Track - FirstCommodity)] + ".");
    if (outcome.MetropolisTrack != 0)
        Game.MetropolisTrack = outcome.MetropolisTrack;
}

// The log names the active player, whoever sent the message: only the active player plays cards.
void TActions::OnSwapNumbers(const TSwapNumbersMessage& message) {
    RequirePlayableTile(message.FirstTile);
    RequirePlayableTile(message.SecondTile);
    RequireSeat(Game, Game.ActivePlayer);
    TTile& first = Game.Tiles[message.FirstTile];
    TTile& second = Game.Tiles[message.SecondTile];
    Game.Ui.AddLogLine(Game.PlayerName(Game.ActivePlayer) + " swaps " + std::to_string(first.Number) +
                       " and " + std::to_string(second.Number));
    std::swap(first.Number, second.Number);
    NoteFollowUp(Game);
    Game.Ui.RedrawBoard();
    // Rings mark what others did; the player knows its own swap.
    if (!Game.IsLocal(Game.ActivePlayer)) {
        Game.Ui.HighlightAction(TileCentre(message.FirstTile));
        Game.Ui.HighlightAction(TileCentre(message.SecondTile));
    }
}

void TActions::OnTrader(const TTraderMessage& message) {
    RequireSeat(Game, message.Player);
    for (TPlayer& player : Game.Players)
        player.SetOwnsTrader(player.Seat == message.Player);
    Game.Player(message.Player).SetTraderResource(static_cast<TResourceKind>(message.RawMaterial));
    NoteFollowUp(Game);
}

void TActions::OnRemoveRoute(const TRemoveRouteMessage& message) {
    const int remover = message.Player;
    const TPoint a = message.Corner1;
    const TPoint b = message.Corner2;
    RequireSeat(Game, remover);
    bool ship = false;
    const int owner = FindRoute(Game.Routes, a, b, &ship);
    if (owner < 0)
        throw TSyncError("Sync Error; there is no road or ship here.");
    RequireSeat(Game, owner);
    kelvo::RemoveRoute(Game.Routes, a, b);
    NoteRouteRemoved(Game, owner == remover);
    Game.Ui.RedrawBoard();
    if (Game.IsLocal(owner))
        Game.FreeRoadsLeft += 1;
    TPlayer& loser = Game.Player(owner);
    (ship ? loser.ShipsLeft : loser.RoadsLeft) += 1;
    Game.Ui.PlaySound(soMoveShip);
    if (!Game.IsLocal(remover))
        Game.Ui.HighlightAction(SidePixel(a, b));
    Game.Ui.AddLogLine(Game.PlayerName(remover) + (ship ? " removes ship of " : " removes road of ") +
                       Game.PlayerName(owner) + ".");
    Present(Game, AwardLongestRoute(Game));
}

} // namespace kelvo
