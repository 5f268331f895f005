#pragma once
// The game table of one program: the board on the left, the players' panels on the right, the
// game log and the chat log below the board, and the command bar with the prompt line, the last
// dice, the barbarian track and the buttons. The window shows the game; it never changes it.

#include "app/artwork.h"
#include "app/program_settings.h"
#include "engine/board_commands.h"
#include "model/game.h"
#include "ports/game_ui.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;

namespace kelvo::app {

class TBoardCanvas;
class TPlayerColumn;
class TSoundPlayer;
class TfraPlayer;

class TfrmBoard : public QMainWindow {
    Q_OBJECT
public:
    // `testMode`: the test aids of the options menu and the typed dice are shown.
    TfrmBoard(const TGame& game, TBoardOptions& options, TSoundPlayer& sounds, bool testMode,
              QWidget* parent = nullptr);

    // Once the players are seated: the caption, the options menu's marks, the barbarian track in a
    // Veldrane game and the board.
    void OpenGame();

    // The prompt, its colour and the buttons it enables; it flashes when it newly asks something
    // of the player and the player wants that.
    void SetCommand(TBoardMode mode);
    void SetButtons(int mask);
    // "Turn %d, %s"; the prompt flashes at the start of the local player's turn.
    void ShowTurn(int turnNumber, const QString& activePlayerName);
    void AddLogLine(const QString& text);
    // The host's countdown for a seat that keeps everyone waiting; empty hides it.
    void ShowWaiting(const QString& line);
    // `senderName` ends in ": ".
    void AddChatLine(const QString& senderName, const QString& text);
    void ShowDice(int first, int second, int event);
    void ShowBarbarians();
    void RenderBoard();
    void DrawTile(TPoint tile);
    // A ring at an opponent's action, unless the player switched them off.
    void HighlightAction(TPoint boardPixel);
    // Every panel from its player's state; panels for newly seated players first.
    void RepaintPlayers();
    // The game-over window, shown without waiting; its sound.
    void ShowGameOver();
    void ShowStatistics();
    // The rules in force, read-only; as the game opens, the table waits until the player has seen
    // them (the window is modal without holding up the messages).
    void ShowRules(bool atGameStart = false);
    // The options menu's marks from the options, after they changed elsewhere.
    void SetMarks();

    // The game's commands: from now on the board, the buttons and the keys play through them.
    void SetCommands(TBoardCommands& commands);
    // The build menu for the spot last pointed at, its items as the rules allow them there; false
    // (and no menu) outside the player's building time.
    bool PrepareBuildMenu();
    // Where the mouse is on the board.
    const THover& Hover() const { return HoverPosition; }
    void MoveHover(TPoint boardPixel);

    // One tick of the prompt's flash timer.
    void timFlashCommandTimer();
    QString CommandText() const;
    // Asked before the window closes; false keeps it open (the map editor's unsaved map).
    std::function<bool()> MayClose;
    // The map editor's board: every tile shows what it holds, a hidden one marked as such.
    bool EditorLook = false;
    std::vector<TfraPlayer*> PlayerPanels() const;

    TBoardCanvas* PaintBox1;
    QScrollArea* scbPlayers;
    // The whole table: below its least size the window scrolls.
    QScrollArea* scbWindow;
    QPlainTextEdit* Memo2; // the game log
    QPlainTextEdit* Memo1; // the chat log
    QWidget* Panel1;
    QLabel* lbActivePlayer;
    QLabel* lbCommand;
    QLabel* Image1;
    QLabel* imgBarbarians;
    QLabel* lbWaiting;
    QPushButton* btThrowDice;
    QPushButton* btPlayCard;
    QPushButton* btBuyCard;
    QPushButton* btBank;
    QPushButton* btTrade;
    QPushButton* btChat;
    QLineEdit* edtDice;
    QPushButton* btEndTurn;
    // Opens the build menu for the spot last pointed at on the board.
    QPushButton* btBuild;
    QTimer* timFlashCommand;

    QMenu* ppmOptions;
    QAction* mnuAbout;
    QAction* mnuNoSound;
    QAction* mnuBeep;
    QAction* mnuCustomSound;
    QAction* mnuHilightOff;
    QAction* mnuHilightShort;
    QAction* mnuHilightLong;
    QAction* mnuAutoDice;
    QAction* mnuDefaultTradeOffer;
    QAction* mnuFlashOnYourTurn;
    QAction* mnuDisableInvalidBuildOptions;
    QAction* mnuHilightYieldingTiles;
    QAction* mnuNotifyOnYourTurn;
    QAction* mnuGameRules;
    QAction* mnuDiceStatistics;
    QAction* mnuSaveGame;
    QAction* mnuReceiveGold;
    QMenu* mnuReceiveCard;
    QAction* mnuReceiveAllCards;
    QAction* mnuScherm;
    QMenu* ppmChat;
    QMenu* ppmBuildOptions;
    QMenu* Koopstadsuitbreiding1; // "Increase citylevel"
    std::array<QAction*, BuildMenuItemCount> BuildActions{};

signals:
    void ChatRequested();
    // The window closed: the game is over for this program.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildCommandBar();
    void BuildOptionsMenu(bool testMode);
    void BuildBuildMenu();
    void BoardClicked(TPoint boardPixel, Qt::MouseButton button);
    void ShowBuildMenu(QPoint globalPosition);
    void EndTurnClicked();
    void NotifyYourTurn();
    void ChooseSoundMode(int mode);
    void ShowAbout();
    QColor PromptColour() const;
    void PaintPrompt(QColor colour);

    const TGame& Game;
    TBoardOptions& Options;
    TSoundPlayer& Sounds;
    TArtwork Artwork;
    TPlayerColumn* Column;
    TBoardMode Mode = TBoardMode::None;
    int FlashCount = 0;
    TBoardCommands* Commands = nullptr;
    THover HoverPosition;
};

} // namespace kelvo::app
