#pragma once
// The lobby of a network game, for the host and for a joining player: the seat table, the seat
// requests and their answers, the lobby state sent to newcomers, lost connections, and the start
// of the game with the shuffled seat order. The lobby window shows TLobbyView and turns clicks into
// the calls below.

#include "engine/session.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <tuple>

namespace kelvo {

inline constexpr std::size_t LobbyNameCapacity = 24; // the name box
inline constexpr std::size_t RequestNameCapacity = 32;

// "Anna 2": the name with a number after it, cut so that the whole fits the name box.
std::string NumberedName(const std::string& name, int number);

enum class TLobbyResult { None, Ok, Cancel };

// Everything the lobby window shows. Row k is the row of colour k.
struct TLobbyView {
    std::string Caption;
    std::array<std::string, SeatCount> Rows;
    std::string Status;
    bool StatusVisible = false;
    std::string Prompt = "Fill in your name and pick a color";
    bool PromptEnabled = true;
    std::string MapCaption = "Select Map";
    bool MapCaptionGreyed = false; // while a joining player waits for the host
    std::string PlayersRange = "?";
    // The map file (host only), its target score and its rule set; a warning when its rules are
    // outside what the map editor allows.
    std::string MapDetails;
    std::string MapWarning;
    // How many are seated against the map's limits, or that the game is full.
    std::string SeatsText;
    bool Full = false;
    // The colour and name labels; enabling the selection also enables the list, the name box and
    // the prompt, which some steps then set on their own.
    bool SelectionEnabled = true;
    bool ListEnabled = true;
    bool NameBoxEnabled = true;
    std::string NameText;
    bool LoadMapVisible = true;
    bool LoadMapEnabled = true;
    bool ContinueVisible = true;
    bool ContinueEnabled = false;
    bool Searching = false; // the animation while looking for the host
    bool SearchAgainVisible = false; // the search for the host has given up
    bool RejoinVisible = false;      // the game has started; a player whose seat waits may take it
    bool DisconnectMenu = false;
    std::string ApplicationTitle = "Tolvaren";
    TLobbyResult Result = TLobbyResult::None;
    bool operator==(const TLobbyView&) const = default;
};

// The sockets as the lobby needs them; the Qt glue implements it.
class TLobbyConnector {
public:
    virtual ~TLobbyConnector() = default;
    // This program's address as the others see it.
    virtual std::string OwnAddress() = 0;
    // Host: opens the listening socket. Returns why it could not, empty when it listens.
    virtual std::string StartListening(int port) = 0;
    virtual void StartConnecting(const std::string& address, int port) = 0;
    // A failed attempt to reach the host is made again, after a pause of the connector's choosing.
    // After a while without an answer the connector gives up and tells the lobby (HostNotFound).
    virtual void RetryConnecting() = 0;
};

// Seats[seat] := (seat, name, address), cut to their fields.
void RecordSeat(TSeats& seats, const std::string& name, const std::string& address, int seat);
// The order of play: 100 swaps of two seats drawn from `random`, then the occupied seats moved to
// the front in that order. Every seat keeps its colour.
void ShuffleSeats(TSeats& seats, TRandom& random);

class TLobby {
public:
    TLobby(TGameSession& session, TLobbyConnector& connector);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Lobby;
    static constexpr auto Handlers() { return std::tuple{&TLobby::OnLobby, &TLobby::OnSeats, &TLobby::OnTiles, &TLobby::OnCorners, &TLobby::OnMapHeader}; }
    TLobby(const TLobby&) = delete;
    TLobby& operator=(const TLobby&) = delete;

    // For joining, and for hosting when the listening socket opens; the address box can change it
    // for the rest of the run.
    int ListenPort = DefaultListenPort;
    // Called after every change of the view.
    std::function<void(const TLobbyView&)> Changed;
    // A joining player's connection to the host is lost while the game runs: the board closes.
    std::function<void()> GameConnectionLost;
    // Host: a player has taken their seat again from the program at `address`; it is sent the game.
    std::function<void(const std::string& address, int seat)> PlayerBack;
    // Host of a resumed game: every player has taken their seat again; play goes on.
    std::function<void()> EveryoneBack;
    // Host: whether a person plays here who can be asked to give a seat back to another address;
    // without one, a seat goes back only to the address it was played from.
    bool HostPlayerAsked = true;
    // A joining program that finds its game started asks for the seat of its name instead of leaving.
    bool RejoinWhenStarted = false;
    // The lobby has ended with the shuffled seat table, which the clients then hold: the board
    // opens and the game starts. On the host once the table has gone out, so the game's first
    // message follows it on every connection; on a client once it has arrived.
    std::function<void()> GameStarts;
    // Host: a saved game has loaded and its players are awaited; the board opens on it.
    std::function<void()> GameResumes;

    const TLobbyView& View() const { return Shown; }
    // The map the host plays, for the settings; empty until one has loaded.
    const std::string& ChosenMap() const { return MapFile; }

    // Host. Prepares hosting and opens the lobby with the last used map, when it exists.
    void OpenHost(const std::string& lastMap, const std::string& playerName);
    // The load-map button, with the file chosen in the open dialog.
    void LoadMapFile(const std::string& fileName);
    // The pop-up on a row.
    void Disconnect(int row);
    void Continue();
    void ClientConnected(const std::string& address);
    void ClientDisconnected(const std::string& address);

    // Host. Opens a saved game instead of the lobby: `playerName` takes its own seat again, and every
    // other seat waits for its player to come back by name. Refused, with nothing opened, when the
    // bytes are not a saved game, the name has no seat in it, or nothing can listen.
    TVerdict ResumeHost(std::span<const std::uint8_t> saved, const std::string& playerName);

    // Joining. Prepares joining, opens the lobby and starts looking for the host at the typed text.
    void OpenJoin(const std::string& typedAddress, const std::string& playerName);
    void ConnectedToHost(const std::string& localAddress);
    void ConnectionError(int errorNumber);
    void DisconnectedFromHost();
    // The search has found no host for a while; the player may search again.
    void HostNotFound();
    void SearchAgain();
    // The game has started: the player asks for the seat of the name in the name box again.
    void Rejoin();

    // Both roles.
    void SetPlayerName(const std::string& name);
    void RowClicked(int row);
    void Cancel();
    // The seats taken have reached the map's most players.
    bool IsFull() const;

private:
    class TViewChange;

    void Prepare(int playMode);
    // Loads a map for play and deals it; a map that fails is shown and changes nothing.
    void LoadAndDeal(const std::string& fileName);
    void ShowMap();
    void EnableSelection(bool enabled);
    bool IsOpen() const { return Shown.Result == TLobbyResult::None; }
    void End(TLobbyResult result);
    void TakeHostSeat(int row);
    void RequestSeat(int row);
    void AnswerSeatRequest(const TGameMessage& request);
    void RequestRejoin();
    void AnswerRejoin(const TGameMessage& request);
    // Host: a seat whose player's connection was lost during the game, or -1.
    int LostSeat(const std::string& name) const;
    bool AnySeatLost() const;
    void ApplyAnswer(const std::string& address, const TLobbyMessage& answer);
    void FreeSeat(int seat);
    int SeatsTaken() const;
    void ShowSeats();
    void LeaveLobby(const std::string& reason);

    void OnLobby(const TLobbyMessage& lobby, const TGameMessage& message);
    void OnSeats(const TSeatsMessage& message, std::uint8_t kind);
    void OnTiles(const TTilesMessage& message);
    void OnCorners(const TCornersMessage& message);
    void OnMapHeader(const TMapHeaderMessage& message);

    TGameSession& Session;
    TGame& Game;
    TLobbyConnector& Connector;
    TLobbyView Shown;
    std::string MapFile;
    bool HostSeated = false;
    bool Resuming = false;    // a resumed game waits for its players to come back
    bool RejoinAsked = false; // a joining program has asked for the seat of its name
    bool Connected = false; // a joining player's connection to the host is established
    bool Greeted = false;   // a joining player has received the lobby state
    bool MapKnown = false;  // the rules of a map have loaded or arrived
    std::string SearchedAddress;
};

} // namespace kelvo
