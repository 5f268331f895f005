#pragma once
// What the player does at the game table, without any window: a click on the board means what the
// prompt asks for, the build menu offers what the rules allow where the mouse is, and the command
// bar's buttons throw the dice, end the turn and open the bank and the trade. Every command asks
// the rules first; a refusal is shown and nothing is sent.

#include "engine/actions.h"
#include "engine/barbarians.h"
#include "engine/board_modes.h"
#include "engine/build_items.h"
#include "engine/cards.h"
#include "engine/chat.h"
#include "engine/commands.h"
#include "engine/knight_messages.h"
#include "engine/session.h"
#include "engine/trade.h"
#include "engine/turns.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

struct TBuildMenuItem {
    TBuildItem Item = TBuildItem::Road;
    std::string Caption;
    bool Visible = true;
    bool Enabled = true;
};

struct TBuildMenu {
    std::vector<TBuildMenuItem> Items; // one per item of the menu, in the order of TBuildItem
    bool ImprovementsVisible = false;  // the "Increase citylevel" submenu
    bool ImprovementsEnabled = false;
    const TBuildMenuItem& operator[](TBuildItem item) const { return Items[static_cast<std::size_t>(item)]; }
};

class TBoardCommands {
public:
    TBoardCommands(TGameSession& session, TTurns& turns, TActions& actions, TKnights& knights,
                   TBarbarians& barbarians, TTrade& trade, TChat& chat, TCards& cards);

    // A left click on the board, as the prompt asks.
    void Click(const THover& hover);
    // A right click: the build menu for the position, or nothing outside the player's building
    // time. `disableInvalid`: each item is enabled only when its check passes here.
    std::optional<TBuildMenu> OpenBuildMenu(const THover& hover, bool disableInvalid);
    // An item of the menu last opened, at the position it was opened for.
    void RunBuildItem(TBuildItem item);

    // "&Dice". `typed` is the test aid's typed dice: empty for a real throw, else it must be three
    // dice ("12S": two numbers 1..6 and the event die as B, S, T, P or a number 1..6).
    void ThrowDice(const std::string& typed = {});
    // "&End of Turn", with its warning when the player has not finished.
    void EndTurn();
    void OpenBank();
    void OpenTrade();
    // Escape: leaves a prompt that the player may leave without harm. True when it did.
    bool Escape();
    // The test aid "Receive gold".
    void ReceiveGold();
    // "B&uy Card", "&Play Card" and the test aids that give cards.
    void BuyCard();
    void PlayCard();
    void ReceiveCard(int deck, int number);
    void ReceiveAllCards();

private:
    // What a click means in each mode, named by the table of board modes.
    friend const TBoardModeRow& BoardModeRow(TBoardMode mode);
    void BuildSetupSettlement(const THover& hover);
    void BuildSetupRoute(const THover& hover);
    void PlaceMovedShip(const THover& hover);
    void PlaceMetropolis(const THover& hover);
    void SwapTile(const THover& hover);
    void RemoveRoute(const THover& hover);
    void PlaceTurncoat(const THover& hover);
    void RemoveTurncoatKnight(const THover& hover);
    void DriveAwayKnight(const THover& hover);
    void PlaceDrivenKnight(const THover& hover);
    void MoveKnight(const THover& hover);
    void SabotageCity(const THover& hover);
    void PlaceRobber(const THover& hover);
    void PlaceRobberOrPirate(const THover& hover);
    void PillageCity(const THover& hover);
    // A corner command needs the mouse on exactly one corner; otherwise "aim better".
    bool Aimed(const THover& hover, TRefusalSound sound);
    // What the player still owed as the turn ends is finished or given up, and said.
    void SettleOwedPlacement();
    TPlayer& Local() { return Game.Player(Game.LocalPlayer); }
    const TPlayer& Local() const { return Game.Player(Game.LocalPlayer); }
    void SendBuild(int piece, TPoint a, TPoint b = NoPoint, std::uint8_t operation = boBuild);

    TGameSession& Session;
    TGame& Game;
    TTurns& Turns;
    TActions& Actions;
    TKnights& Knights;
    TBarbarians& Barbarians;
    TTrade& Trade;
    TChat& Chat;
    TCards& Cards;
    THover MenuHover;
};

// Typed test dice: the three dice, or nothing when the text is not valid dice. A game without the
// Veldrane rules has no event die to type: two dice do, and its event die is then 1.
std::optional<std::array<int, 3>> ParseTypedDice(const std::string& typed, bool veldrane);
// What the typed dice must be, for the box's hint and its refusal.
std::string TypedDiceHint(bool veldrane);

// The end-of-turn warning for a prompt other than "Click <end of turn> when finished".
std::string EndTurnWarning(const std::string& prompt);

} // namespace kelvo
