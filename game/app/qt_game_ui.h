#pragma once
// The user-interface port on Qt: message boxes and questions over the window the player is looking
// at, sounds, chat lines to parlor and the board, and everything the game table shows.

#include "app/sounds.h"
#include "ports/game_ui.h"

#include <QPointer>

class QWidget;

namespace kelvo::app {

class TChatLink;
class TfrmBoard;

// The colour as parlor takes it: red in the low byte.
int ChatColour(TColor colour);

class TQtGameUi : public TGameUi {
public:
    TQtGameUi(TSoundPlayer& sounds, TChatLink& chat) : Sounds(sounds), Chat(chat) {}

    // The window that message boxes belong to while no board is open.
    QPointer<QWidget> MainWindow;
    QPointer<TfrmBoard> Board;
    // The program's help page, for F1 in the dialogs.
    QString HelpPage;

    void AddLogLine(const std::string& text) override;
    void AddChatLine(const std::string& text, const std::string& senderName, TColor colour) override;
    void PlaySound(TEventSound sound) override;
    void SetCommand(TBoardMode mode) override;
    void RedrawBoard() override;
    void RedrawTile(TPoint tile) override;
    void HighlightAction(TPoint pixel) override;
    void RepaintPlayers() override;
    void ShowMessage(const std::string& text) override;
    void SetButtons(int mask) override;
    bool AskYesNo(const std::string& question) override;
    bool AskOkCancel(const std::string& text) override;
    void ShowTurn(int turnNumber, const std::string& activePlayerName) override;
    void ShowDice(int first, int second, int event) override;
    void ShowGameOver() override;

    // Victims are offered by name.
    std::function<std::string(int seat)> PlayerName;

    // The modal choices; in qt_game_ui_choices.cpp.
    TResourceCounts ChooseResources(const TResourceRequest& request) override;
    int ChooseVictim(const std::vector<int>& seats) override;
    TCardChoice ChooseCard(const TCardRequest& request) override;
    std::array<int, 2> ChooseDice() override;
    bool AskShip() override;
    void ReportBarbarianAttack(TBarbarianReport report, const std::string& saviours) override;
    TDeckKind ChooseProgressDeck() override;
    // Trading; in qt_game_ui_trade.cpp.
    void OpenTradeWindow(TTrade& trade) override;
    void ShowBankDialog(TBankExchange& bank) override;
    void OpenTradingPort(TTradingPort& port) override;

private:
    QWidget* Owner() const;

    TSoundPlayer& Sounds;
    TChatLink& Chat;
};

} // namespace kelvo::app
