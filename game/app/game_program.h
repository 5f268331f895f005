#pragma once
// The game program Tolvaren as a whole: start-up in its fixed order, the main menu, hosting and
// joining through the lobby window, the game window, the chat link, and the exit order.

#include "app/board_window.h"
#include "app/command_line.h"
#include "app/lobby_window.h"
#include "app/map_editor_window.h"
#include "app/program_paths.h"
#include "app/program_settings.h"
#include "app/replay_window.h"
#include "app/qt_game_ui.h"
#include "app/sounds.h"
#include "net/computer_program.h"
#include "net/net_session.h"
#include "net/record_file.h"
#include "net/saved_games.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace kelvo::app {

class TChatLink;
class TQtSoundBackEnd;
class TfrmMain;
class TfrmChat;

class TGameProgram : public QObject {
    Q_OBJECT
public:
    TGameProgram(TProgramPaths paths, TCommandLine commandLine);
    ~TGameProgram() override;

    // Start-up up to the event loop. False when the program must end at once; the reason has been
    // shown to the user.
    bool Start();

    TSettingsFile Settings;
    TBoardOptions BoardOptions;
    TCommandLine CommandLine;

    TfrmMain* MainMenu() const { return MainWindow.get(); }
    TfrmJoin* LobbyWindow() const { return Lobby.data(); }
    TfrmChat* InProcessChatWindow() const { return InProcessChat.get(); }
    TfrmBoard* BoardWindow() const { return Board.data(); }
    net::TNetSession& Net() { return *Network; }
    TGame& Game() { return *GameState; }
    TSoundPlayer& Sounds() { return *SoundPlayer; }
    TChatLink& ChatLink() { return *Chat; }
    const net::TSaveFolder& SavedGames() const { return *Saves; }

    // The main menu's buttons. Hosting offers the saved games to resume first, when there are any.
    void Host();
    // Joining with the typed address; Join() asks for it first. False, once the reason has been
    // shown, when the text names no address.
    void Join();
    bool JoinAt(const QString& typedAddress);
    // The map editor on the board window, with its tool window floating above it.
    void OpenEditor();
    TfrmEditor* EditorWindow() const { return Editor.data(); }
    // The options dialog, over the window the player is on.
    void ShowOptions();
    // A game's record on the board, to step through turn by turn; closing the board ends it.
    void OpenReplay(const QString& file);
    TfrmReplay* ReplayWindow() const { return ReplayControls.data(); }

signals:
    // The exit order has run: the program may end.
    void Finished();

private:
    void ReadChatSettings();
    void ReadSoundSettings();
    void HostNewGame();
    void ResumeGame(const QString& file, const std::string& playerName);
    void StartJoining(const QString& typedAddress, std::string playerName);
    void OpenLobbyWindow();
    void ShowFoundGames();
    void JoinFoundGame(const QString& typedAddress);
    void OnLobbyChanged(const TLobbyView& view);
    void LobbyEnded(TLobbyResult result);
    // A resumed game's board opens on the game as saved; its turn begins again once everyone is back.
    void OpenGame(bool resumed = false);
    void SaveTurn();
    void KeepTurn();
    void EditorMouseMoved(TPoint boardPixel);
    void EditorClicked(TPoint boardPixel, Qt::MouseButton button);
    void ShowDiceValueMenu(TPoint tile);
    QString EditorMapsFolder() const;
    void CloseEditor();
    void CloseGame();
    void ShowReplayStop();
    void CloseReplay();
    void BackToMenu();
    void AddComputer();
    void StartComputer(const std::string& name, std::uint64_t seed, bool resumed);
    void ShowChat();
    bool MayLeaveGame();
    void SendTypedLine(const QString& text);
    void Exit();

    TProgramPaths Paths;
    std::unique_ptr<TQtSoundBackEnd> SoundBackEnd;
    std::unique_ptr<TSoundPlayer> SoundPlayer;
    std::unique_ptr<TChatLink> Chat;
    std::unique_ptr<TRandom> Random;
    std::unique_ptr<TQtGameUi> Ui;
    std::unique_ptr<TGame> GameState;
    std::unique_ptr<net::TNetSession> Network;
    std::unique_ptr<net::TRecordFile> Record; // the game's record, with the "log" switch
    std::unique_ptr<net::TSaveFolder> Saves;   // the host's games, as their turns began
    std::unique_ptr<TfrmMain> MainWindow;
    QPointer<TfrmJoin> Lobby;
    // The host's own computer players, each a program of its own on a loopback address.
    std::vector<std::unique_ptr<net::TComputerProgram>> Computers;
    QPointer<TfrmBoard> Board;
    std::unique_ptr<net::TRecordReplay> Replay;
    QPointer<TfrmReplay> ReplayControls;
    std::unique_ptr<TMapEditor> EditorModel;
    QPointer<TfrmEditor> Editor;
    std::unique_ptr<TfrmChat> InProcessChat; // with "OldMethod"
    bool Exited = false;
};

} // namespace kelvo::app
