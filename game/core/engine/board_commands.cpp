/*
 * Turns board clicks, menu picks and command-bar buttons into game commands. A click goes through
 * the table row of the current mode to one private handler, which checks the move or leaves that
 * to the actions, knights or barbarians, and then sends a message. The build menu keeps the hover
 * it was opened for, and a later pick runs at that stored place. A handler that both changes the
 * mode and sends a build changes the mode first, because on the host a sent message is applied at
 * once.
 */
#include "engine/board_commands.h"

#include "engine/commands.h"
#include "engine/questions.h"
#include "ports/game_ui.h"
#include "rules/build_checks.h"
#include "rules/production.h"

#include <cctype>
#include <numeric>

namespace kelvo {

namespace {

// The event die of typed dice: the picture's letter or its number.
int TypedEventDie(char c) {
    // Only 1, 2, 3 and 5 have letters, so 4 and 6 must be typed as digits. Any other character
    // falls to the subtraction and gives a number that IsDie refuses: 'X' gives 88 - 48 = 40.
    switch (c) {
    case 'B':
        return 2;
    case 'S':
        return 1;
    case 'T':
        return 3;
    case 'P':
        return 5;
    default:
        return c - '0';
    }
}

bool IsDie(int value) {
    return value >= 1 && value <= 6;
}

} // namespace

// The length is tested before any character is read. "12S" gives 1, 2, 1. "34" gives 3, 4, 1
// without the Veldrane rules and nothing with them. A third character is checked in either game,
// so "34X" is refused even where two dice would do.
std::optional<std::array<int, 3>> ParseTypedDice(const std::string& typed, bool veldrane) {
    if (typed.size() != 3 && (veldrane || typed.size() != 2))
        return std::nullopt;
    // No digit test is needed here: a character that is not a digit lands outside 1 to 6, as 'A'
    // does with 17.
    const int first = typed[0] - '0';
    const int second = typed[1] - '0';
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold. Lower case works too: "12p" gives event die 5.
    const int event =
        typed.size() == 2 ? 1 : TypedEventDie(static_cast<char>(std::toupper(static_cast<unsigned char>(typed[2]))));
    if (!IsDie(first) || !IsDie(second) || !IsDie(event))
        return std::nullopt;
    return std::array{first, second, event};
}

std::string TypedDiceHint(bool veldrane) {
    return veldrane ? "Type three dice: two numbers 1 to 6 and B, S, T, P or 1 to 6."
                    : "Type two dice: two numbers 1 to 6.";
}

std::string EndTurnWarning(const std::string& prompt) {
    return prompt + "\n\nBecause this is still a Beta-version, you may end your turn anyway.\n"
                    "Are you sure you want to end your turn?";
}

// Game is bound to the session's own game, so both names reach the same state. Nothing is owned
// here: every object passed in must outlive this one.
TBoardCommands::TBoardCommands(TGameSession& session, TTurns& turns, TActions& actions, TKnights& knights,
                               TBarbarians& barbarians, TTrade& trade, TChat& chat, TCards& cards)
    : Session(session), Game(session.Game), Turns(turns), Actions(actions), Knights(knights),
      Barbarians(barbarians), Trade(trade), Chat(chat), Cards(cards) {}

// ---- Clicks.

bool TBoardCommands::Aimed(const THover& hover, TRefusalSound sound) {
    if (hover.OnOneCorner())
        return true;
    ReportRefusal(Game, TVerdict::Refuse("aim better"), sound);
    return false;
}

void TBoardCommands::Click(const THover& hover) {
    // The handlers act for LocalPlayer, so a program without a seat must stop here.
    if (!Game.IsSeat(Game.LocalPlayer))
        return;
    // A null handler means the click is ignored without a message, as in EndOfTurn or Wait.
    if (const auto click = BoardModeRow(Game.Mode).Click)
        (this->*click)(hover);
}

void TBoardCommands::PlaceMetropolis(const THover& hover) {
    Actions.PlaceMetropolis(hover.Corner());
}

void TBoardCommands::SwapTile(const THover& hover) {
    Actions.ChooseSwapTile(hover.Tile);
}

void TBoardCommands::RemoveRoute(const THover& hover) {
    Actions.RemoveRoute(hover.Corners[0], hover.Corners[1]);
}

void TBoardCommands::PlaceTurncoat(const THover& hover) {
    Knights.PlaceTurncoat(hover.Corner());
}

void TBoardCommands::RemoveTurncoatKnight(const THover& hover) {
    Knights.RemoveTurncoatKnight(hover.Corner());
}

void TBoardCommands::DriveAwayKnight(const THover& hover) {
    Knights.DriveAwayKnight(hover.Corner());
}

void TBoardCommands::PlaceDrivenKnight(const THover& hover) {
    // KnightOrigin holds the corner the knight was driven from. Choosing it again is refused here,
    // and the mode stays, so the player can click another corner.
    if (hover.Corner() == Game.KnightOrigin)
        ReportRefusal(Game, TVerdict::Refuse("You must move it to a different locaion"), TRefusalSound::None);
    else
        Knights.PlaceDrivenKnight(hover.Corner());
}

void TBoardCommands::MoveKnight(const THover& hover) {
    Knights.MoveKnightTo(hover.Corner());
}

void TBoardCommands::SabotageCity(const THover& hover) {
    // ReportRefusal hands back the verdict it was given, so one expression both shows a refusal
    // and decides whether to go on.
    if (ReportRefusal(Game, ValidateSabotageTarget(Game, Game.LocalPlayer, hover.Corner())).Accepted()) {
        // Set before sending: on the host the build is applied inside Send, and a mode set
        // afterwards would overwrite whatever applying it had set.
        Game.SetMode(TBoardMode::EndOfTurn);
        SendBuild(cpSabotagedCity, hover.Corner());
    }
}

void TBoardCommands::PlaceRobber(const THover& hover) {
    Actions.PlaceRobber(hover.Tile);
}

void TBoardCommands::PlaceRobberOrPirate(const THover& hover) {
    Actions.PlaceRobberRobbingAll(hover.Tile);
}

void TBoardCommands::PillageCity(const THover& hover) {
    Barbarians.PillageCity(hover.Corner());
}

void TBoardCommands::BuildSetupSettlement(const THover& hover) {
    if (!Aimed(hover, TRefusalSound::Error))
        return;
    // Set-up pieces cost nothing, so the check runs with an empty price and only the other rules
    // can refuse.
    if (!ReportRefusal(Game, ValidateSettlement(Game, Game.LocalPlayer, hover.Corner(), NoResources))
             .Accepted())
        return;
    // Read before SetMode below, which replaces the mode. Read later it would be SetupRoute, and a
    // city would be sent as a settlement.
    const bool city = Game.Mode == TBoardMode::SetupCity;
    Game.SetMode(TBoardMode::SetupRoute);
    SendBuild(city ? cpCity : cpSettlement, hover.Corner());
}

void TBoardCommands::BuildSetupRoute(const THover& hover) {
    if (!hover.OnSide())
        return;
    const auto [a, b] = hover.Corners;
    const TVerdict ship = ValidateShip(Game, Game.LocalPlayer, a, b, NoResources);
    const TVerdict road = ValidateRoad(Game, Game.LocalPlayer, a, b, NoResources);
    // When neither piece fits, only the road's reason is shown.
    if (!ship.Accepted() && !road.Accepted()) {
        ReportRefusal(Game, road);
        return;
    }
    // The player is asked only when both pieces fit. If only the ship is accepted it is built
    // without a question, and likewise the road.
    const bool buildShip = ship.Accepted() && (!road.Accepted() || Game.Ui.AskShip());
    SendBuild(buildShip ? cpShip : cpRoad, a, b);
    // Placing the route ends the set-up turn.
    Turns.EndTurn(cbPlayCard);
}

void TBoardCommands::PlaceMovedShip(const THover& hover) {
    if (!hover.OnSide())
        return;
    const auto [a, b] = hover.Corners;
    // The ship is only being put down again, so it is checked without a price. A refusal leaves
    // the mode as it is, and the player may try another side.
    if (!ReportRefusal(Game, ValidateShip(Game, Game.LocalPlayer, a, b, NoResources)).Accepted())
        return;
    Game.SetMode(TBoardMode::EndOfTurn);
    SendBuild(cpShip, a, b);
}

void TBoardCommands::SendBuild(int piece, TPoint a, TPoint b, std::uint8_t operation) {
    Session.Send(BuildMessage(Game.LocalPlayer, piece, a, b, operation));
}

// ---- The build menu.

namespace {

bool ShownIn(TBuildShown shown, const TGameRules& rules) {
    switch (shown) {
    case TBuildShown::Always:
        return true;
    case TBuildShown::WithShips:
        return rules.ShipsAllowed;
    case TBuildShown::Veldrane:
        return rules.VeldraneRules;
    case TBuildShown::Never:
        break;
    }
    return false;
}

// The caption names the bonus that holds, and the number of pieces the price asks for.
std::string CaptionOf(const TGame& game, const TBuildRow& row) {
    // Rows without a bonus have a null pointer here, which must be tested before Holds is called.
    const bool bonus = row.Bonus && row.Bonus->Holds(game);
    std::string caption(bonus ? row.BonusCaption : row.Caption);
    // Here count is the position of "%d" in the text, and 2 is the length of that mark. A price of
    // three paper turns "Science (%d x paper)" into "Science (3 x paper)", since the counts of all
    // kinds are added up. An empty price would show 0.
    if (const std::size_t count = caption.find("%d"); count != std::string::npos) {
        const TResourceCounts price = BuildPrice(game, row.Item).value_or(NoResources);
        caption.replace(count, 2, std::to_string(std::accumulate(price.begin(), price.end(), 0)));
    }
    return caption;
}

} // namespace

std::optional<TBuildMenu> TBoardCommands::OpenBuildMenu(const THover& hover, bool disableInvalid) {
    // The menu needs all three: the local player's own turn, the finished-throwing mode EndOfTurn,
    // and a turn number of at least 3.
    if (!Game.IsLocal(Game.ActivePlayer) || Game.Mode != TBoardMode::EndOfTurn || Game.TurnNumber <= 2)
        return std::nullopt;
    // The mouse moves on to the menu before an item is picked, so the place is stored for
    // RunBuildItem. It is stored only when a menu really opens.
    MenuHover = hover;
    const bool veldrane = Game.GameRules.VeldraneRules;
    TBuildMenu menu;
    // Hidden items are pushed as well, because the menu is indexed by the value of TBuildItem.
    // Skipping one would shift all the items after it.
    for (int i = 0; i < BuildMenuItemCount; ++i) {
        const TBuildRow& row = BuildRow(static_cast<TBuildItem>(i));
        // Without the option only what every game has is always enabled.
        const bool enabled = disableInvalid ? CheckBuild(Game, row.Item, hover).Verdict.Accepted()
                                            : row.Shown != TBuildShown::Veldrane || veldrane;
        menu.Items.push_back({row.Item, CaptionOf(Game, row), ShownIn(row.Shown, Game.GameRules), enabled});
    }
    menu.ImprovementsVisible = veldrane;
    menu.ImprovementsEnabled = disableInvalid
                                   ? menu[TBuildItem::Science].Enabled || menu[TBuildItem::Trade].Enabled ||
                                         menu[TBuildItem::Politics].Enabled
                                   : veldrane;
    return menu;
}

void TBoardCommands::RunBuildItem(TBuildItem item) {
    // RunBuild repeats the checks, so an item that was enabled without a check, or that the game
    // has since ruled out, is still refused.
    RunBuild(Session, item, MenuHover);
}

// ---- The command bar.

void TBoardCommands::ThrowDice(const std::string& typed) {
    if (typed.empty()) {
        Turns.ThrowDice();
        return;
    }
    // Checked before anything changes: a bad text leaves the turn as it was.
    const auto dice = ParseTypedDice(typed, Game.GameRules.VeldraneRules);
    if (!dice) {
        ReportRefusal(Game, TVerdict::Refuse(TypedDiceHint(Game.GameRules.VeldraneRules)));
        return;
    }
    if (!Game.IsLocal(Game.ActivePlayer) || Game.DiceThrown)
        return;
    // Reached only when the throw will be submitted, so a refused text or a throw out of turn
    // confesses nothing.
    Chat.ConfessCheat();
    Turns.SubmitDice((*dice)[0], (*dice)[1], (*dice)[2]);
}

void TBoardCommands::EndTurn() {
    if (!Game.IsSeat(Game.LocalPlayer))
        return;
    // The prompt of the unfinished mode becomes the first line of the question. Cancel returns
    // before anything has changed.
    if (Game.Mode != TBoardMode::EndOfTurn &&
        !Game.Ui.AskOkCancel(EndTurnWarning(std::string(BoardModeRow(Game.Mode).Caption))))
        return;
    // Exactly the limit is allowed: with a limit of 4, four counted cards pass and five stop the
    // turn from ending.
    if (Game.GameRules.VeldraneRules && Local().CountCards(true) > Game.GameRules.MaxCardsInHand) {
        Game.Ui.ShowMessage("You have too many developmentcards. You have to play or discard a card before "
                            "you can continue.");
        return;
    }
    // The host may end another player's turn; every other program only its own.
    if (!Game.IsLocal(Game.ActivePlayer) && !Session.IsHost())
        return;
    // Owed pieces are settled before the turn ends, so their messages go out while it is still
    // this player's turn. A host ending another's turn settles nothing of its own.
    if (Game.IsLocal(Game.ActivePlayer))
        SettleOwedPlacement();
    Turns.EndTurn();
}

// A lifted ship goes back where it was and a metropolis onto the first city that may take it;
// the other placements are given up. Either way the player reads what happened.
void TBoardCommands::SettleOwedPlacement() {
    // Kept from the start, so that the later tests and the closing message speak of the prompt the
    // turn ended in, whatever a placement does to Game.Mode.
    const TBoardMode mode = Game.Mode;
    if (mode == TBoardMode::MovedShip && Game.ShipMovePending) {
        const auto [a, b] = Game.LiftedShip;
        // If the old place no longer accepts the ship, the code falls through and the move is
        // given up with the general message.
        if (ValidateShip(Game, Game.LocalPlayer, a, b, NoResources).Accepted()) {
            SendBuild(cpShip, a, b);
            Game.Ui.ShowMessage("Your ship is back where it was.");
            return;
        }
    }
    if (mode == TBoardMode::Metropolis) {
        // The scan goes down one column before the next, so the lowest column wins, then the
        // lowest row: of cities at (2,5) and (3,1) the first is taken.
        for (int column = 0; column < PlayableCornerColumns; ++column)
            for (int row = 0; row < PlayableCornerRows; ++row) {
                const TPoint corner{column, row};
                if (ValidateMetropolisCity(Game, Game.LocalPlayer, corner).Accepted()) {
                    Actions.PlaceMetropolis(corner);
                    Game.Ui.ShowMessage("Your metropolis was placed on one of your cities.");
                    return;
                }
            }
    }
    // What half-done placements remembered is cleared, so that none of it reaches a later turn.
    // The two successful placements above return before this.
    Game.KnightOrigin = NoPoint;
    Game.SwapFirst = NoPoint;
    Game.MetropolisTrack = 0;
    // In these four modes the player owed nothing, so no message is shown.
    if (mode != TBoardMode::EndOfTurn && mode != TBoardMode::NotYourTurn && mode != TBoardMode::Wait &&
        mode != TBoardMode::WaitForPlayers)
        Game.Ui.ShowMessage("Your turn ended before this was done: " +
                            std::string(BoardModeRow(mode).Caption));
}

void TBoardCommands::BuyCard() {
    Cards.BuyCard();
}

void TBoardCommands::PlayCard() {
    Cards.PlayCard();
}

void TBoardCommands::ReceiveCard(int deck, int number) {
    Cards.ReceiveCard(deck, number);
}

void TBoardCommands::ReceiveAllCards() {
    Cards.ReceiveAllCards();
}

void TBoardCommands::OpenBank() {
    Trade.OpenBank();
}

void TBoardCommands::OpenTrade() {
    if (Game.Mode == TBoardMode::EndOfTurn)
        Trade.StartTrade();
}

bool TBoardCommands::Escape() {
    // In the table of modes only MoveKnight may be left this way. Nothing has been sent by then,
    // so forgetting the knight's corner is all there is to undo.
    if (!BoardModeRow(Game.Mode).EscapeLeaves)
        return false;
    Game.KnightOrigin = NoPoint;
    Game.SetMode(TBoardMode::EndOfTurn);
    return true;
}

void TBoardCommands::ReceiveGold() {
    // The confession comes before the choice of gold, so it is made whatever the player then
    // picks.
    Chat.ConfessCheat();
    const TResourceCounts gold = ChooseGold(Game, 5);
    Session.Send(TTransferMessage{Nobody, SeatField(Game.LocalPlayer), gold},
                      tfFreeChoice);
}

} // namespace kelvo
