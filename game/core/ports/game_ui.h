#pragma once
// The user-interface port: everything the game does to the user goes through it. The Qt front
// end implements it with widgets, tests with a recording or scripted object, a computer player
// with its own choices. Modal choices are synchronous calls that return the user's answer.

#include "model/board.h"
#include "model/board_mode.h"
#include "model/player.h"
#include "model/vocabulary.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

// The variants of the barbarian attack dialog, as they concern this program's player.
enum class TBarbarianReport { LoseCity, Unharmed, NoCity, OwnSaviour, OtherSaviour, SeveralSaviours };
class TBankExchange;
class TTrade;
class TTradingPort;

// The kinds a resource dialog offers: raw materials (1..5), commodities (6..8) or both.
enum class TResourceKinds { Raw = 1, Commodities = 2, All = 3 };

// One use of the resource dialog: its texts, the kinds offered, exactly how many pieces must be
// chosen, and at most how many of each kind may be (every kind unbounded when absent).
struct TResourceRequest {
    std::string Caption;
    std::string PickerCaption;
    std::string Prompt;
    std::string StatusFormat; // one %d, the pieces still to choose; empty for no status line
    TResourceKinds Kinds = TResourceKinds::Raw;
    int Count = 0;
    std::optional<TResourceCounts> Bound;
    bool operator==(const TResourceRequest&) const = default;
};

// The card dialog: which of `Owner`'s cards (not yet played) is played or discarded. A forced
// dialog cannot be left without playing; discarding is offered only with the Veldrane rules and
// never when forced.
struct TCardRequest {
    std::string Caption;     // "Play card", "Spy", "Discard development card"
    std::string Prompt;      // "Select the card you wish to play"
    std::string PlayCaption; // the play button: "Play card", "Steal", "Discard"
    const TPlayer* Owner = nullptr;
    bool Forced = false;
    bool LocalIsActive = false; // playing and discarding are for the active player, or when forced
    bool VeldraneRules = false;
};
enum class TCardAction { Cancel, Play, Discard };
struct TCardChoice {
    TCardAction Action = TCardAction::Cancel;
    int Slot = -1;
    bool operator==(const TCardChoice&) const = default;
};

// SetButtons' bits: which of the command bar's buttons are enabled.
enum TCommandButton { cbDice = 1, cbBuyCard = 2, cbPlayCard = 4, cbTrade = 8, cbEndTurn = 32 };

class TGameUi {
public:
    virtual ~TGameUi() = default;

    virtual void AddLogLine(const std::string& text) = 0;
    // A chat line for the chat window and the board's chat log; `senderName` ends in ": ".
    virtual void AddChatLine(const std::string& text, const std::string& senderName, TColor colour) = 0;
    virtual void PlaySound(TEventSound sound) = 0;
    // The prompt line of the board's new mode, in the mode's colour (BoardModeRow).
    virtual void SetCommand(TBoardMode mode) = 0;
    // The command bar's buttons, by TCommandButton bits.
    virtual void SetButtons(int mask) = 0;
    virtual void RedrawBoard() = 0;
    virtual void RedrawTile(TPoint tile) = 0;
    // Draws attention to an opponent's action at a board pixel.
    virtual void HighlightAction(TPoint pixel) = 0;
    // The players' panels show the players' state again: once each applied message is done, and
    // when the players are seated.
    virtual void RepaintPlayers() = 0;

    // An error box.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& question) = 0;
    // A warning with OK and Cancel; true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    // The resource dialog; it ends only once exactly request.Count pieces are chosen.
    virtual TResourceCounts ChooseResources(const TResourceRequest& request) = 0;
    // One of `seats` ("Pick a victim").
    virtual int ChooseVictim(const std::vector<int>& seats) = 0;
    // The card dialog; with no card to list it says "You have no cards to play" and cancels.
    virtual TCardChoice ChooseCard(const TCardRequest& request) = 0;
    // The Alchemist's two dice, each 1..6.
    virtual std::array<int, 2> ChooseDice() = 0;
    // "Build road or ship?": true for "Ship".
    virtual bool AskShip() = 0;

    // "Turn %d, %s": the turn number and the active player's name.
    virtual void ShowTurn(int turnNumber, const std::string& activePlayerName) = 0;
    // The dice picture (and the sound of the sum).
    virtual void ShowDice(int first, int second, int event) = 0;
    // The game-over window, once the final scores are known.
    virtual void ShowGameOver() = 0;

    // The barbarian attack dialog; `saviours` names the one saviour, or the several joined by " and ".
    virtual void ReportBarbarianAttack(TBarbarianReport report, const std::string& saviours) = 0;
    // A saviour among several picks the progress deck to draw from: Science, Trade or Politics.
    virtual TDeckKind ChooseProgressDeck() = 0;
    // The window of the trade session just opened on this program. It shows the trade's window,
    // subscribes to its changes and hands the clicks back; it opens once the handler has returned,
    // so messages keep being applied while it is up.
    virtual void OpenTradeWindow(TTrade& trade) = 0;
    // The modal "Bank" dialog of one exchange: its "Ok" confirms through `bank`.
    virtual void ShowBankDialog(TBankExchange& bank) = 0;
    // The Trading port window of the card just played here. Like the trade window it opens once
    // the handler has returned, shows the port, subscribes to its changes and hands clicks back.
    virtual void OpenTradingPort(TTradingPort& port) = 0;
};

} // namespace kelvo
