#pragma once
// The user-interface port: everything the game does to the user goes through it. The Qt front
// end implements it with widgets, tests with a recording or scripted object, a computer player
// with its own choices. Modal choices are synchronous calls that return the user's answer.

#include "model/board.h"
#include "model/player.h"
#include "model/vocabulary.h"

#include <string>
#include <vector>

namespace kelvo {

// The variants of the barbarian attack dialog, as they concern this program's player.
enum class TBarbarianReport { LoseCity, Unharmed, NoCity, OwnSaviour, OtherSaviour, SeveralSaviours };
class TBankExchange;
class TTrade;

class TGameUi {
public:
    virtual ~TGameUi() = default;

    virtual void AddLogLine(const std::string& text) = 0;
    // A chat line for the chat window and the board's chat log; `senderName` ends in ": ".
    virtual void AddChatLine(const std::string& text, const std::string& senderName, TColor colour) = 0;
    virtual void PlaySound(TEventSound sound) = 0;
    virtual void SetCommand(const std::string& prompt) = 0;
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
    // The resource dialog: the player picks `count` resources, commodities too when asked; freely
    // when `fromHand` is null, else out of that hand.
    virtual TResourceCounts ChooseResources(const std::string& caption, int count, bool commoditiesToo,
                                            const TResourceCounts* fromHand) = 0;
    // One of `seats`, the victim of a theft.
    virtual int ChooseVictim(const std::vector<int>& seats) = 0;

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
};

} // namespace kelvo
