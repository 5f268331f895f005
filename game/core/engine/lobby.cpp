#include "engine/lobby.h"

#include "editor/rules_form.h"
#include "engine/server_address.h"
#include "engine/turns.h"
#include "model/map_file.h"
#include "model/snapshot.h"
#include "ports/game_ui.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kelvo {

namespace {

constexpr int ShuffleSwaps = 100;

std::string Cut(const std::string& text, std::size_t capacity) {
    return text.substr(0, capacity);
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string ClientRow(const std::string& address, const std::string& name) {
    return "[" + address + "] " + name;
}

// The first refusal that applies is sent: version, then name, then colour. The name is compared
// only with the host's list rows, and clients' rows carry their address, so two players may share
// a name and in practice only the host's own name is ever taken.
TLobbyAction SeatAnswer(const TLobbyMessage& request, const std::array<std::string, SeatCount>& rows) {
    if (request.Version != ProtocolVersion)
        return laVersionIncompatible;
    if (std::ranges::any_of(
            rows, [&](const std::string& row) { return SameTextIgnoringCase(row, request.PlayerName); }))
        return laNameTaken;
    if (!rows[request.Seat].empty())
        return laColorTaken;
    return laSeatGrantedOrFreed;
}

// Programs are told apart by their address: a second one on an address that is in the game would
// take the first one's messages for its own.
std::string DuplicateAddressText(const std::string& address) {
    return "Another program with the address " + address +
           " is already in this game. Every program of a game needs an address of its own.";
}

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Rule values from files are used unchanged, but a target or a player count the editor would not
// allow may make a game that never ends; the host is told before it starts.
std::string RulesWarning(const TGameRules& rules) {
    std::string outside;
    for (const TRuleCount& count : RuleCounts) {
        if (count.Field != &TGameRules::MaxScore && count.Field != &TGameRules::MinPlayers &&
            count.Field != &TGameRules::MaxPlayers)
            continue;
        const int value = rules.*count.Field;
        if (value < count.Min || value > count.Max)
            outside += std::string(outside.empty() ? "" : ", ") + count.Caption + " " + std::to_string(value) +
                       " (the editor allows " + std::to_string(count.Min) + " - " + std::to_string(count.Max) +
                       ")";
    }
    if (rules.MinPlayers > rules.MaxPlayers)
        outside += std::string(outside.empty() ? "" : ", ") + "more players needed than allowed";
    return outside.empty() ? std::string()
                           : "Warning: this map's rules are outside the editor's bounds: " + outside +
                                 ". The game may not be playable to its end.";
}

std::string IncompatibleVersionText(const std::string& hostVersion) {
    return "This version of Tolvaren(" + std::string(ProtocolVersion) +
           ".x) is not compatible with the version the \r\nhost is using(" + hostVersion +
           ".x). Please make sure you have a compatible version.";
}

} // namespace

std::string NumberedName(const std::string& name, int number) {
    // Appended, for GCC 12 warns wrongly of an overlapping copy in `" " + std::string&&`.
    const std::string suffix = std::string(" ").append(std::to_string(number));
    return Cut(name, LobbyNameCapacity - suffix.size()) + suffix;
}

void RecordSeat(TSeats& seats, const std::string& name, const std::string& address, int seat) {
    seats.at(static_cast<std::size_t>(seat)) = {static_cast<std::uint8_t>(seat), Cut(name, PlayerNameCapacity),
                                                Cut(address, AddressCapacity)};
}

void ShuffleSeats(TSeats& seats, TRandom& random) {
    TSeats work = seats;
    seats = TSeats{};
    for (int swap = 0; swap < ShuffleSwaps; ++swap) {
        const int first = random.Uniform(SeatCount);
        const int second = random.Uniform(SeatCount);
        if (first != second)
            std::swap(work[static_cast<std::size_t>(first)], work[static_cast<std::size_t>(second)]);
    }
    std::ranges::copy_if(work, seats.begin(), [](const TSeat& seat) { return !seat.Address.empty(); });
}

// Tells the window once an operation has finished, if it changed what the window shows.
class TLobby::TViewChange {
public:
    explicit TViewChange(TLobby& lobby) : Lobby(lobby), Before(lobby.Shown) {}
    ~TViewChange() {
        Lobby.ShowSeats();
        if (Lobby.Shown != Before && Lobby.Changed)
            Lobby.Changed(Lobby.Shown);
    }
    TViewChange(const TViewChange&) = delete;
    TViewChange& operator=(const TViewChange&) = delete;

private:
    TLobby& Lobby;
    TLobbyView Before;
};

TLobby::TLobby(TGameSession& session, TLobbyConnector& connector)
    : Session(session), Game(session.Game), Connector(connector) {
    session.Bind(*this);
}

// What the main menu does before either lobby opens.
void TLobby::Prepare(int playMode) {
    Game.LocalPlayer = -1;
    Session.LocalName.clear();
    Session.PlayMode = playMode;
    Game.NetState = nsGathering;
    Session.Seats = TSeats{};
    Session.ForgetPreviousGame();
    ClearRoutes(Game.Routes);
    HostSeated = false;
    Resuming = false;
    RejoinAsked = false;
    Connected = false;
    MapKnown = false;
}

void TLobby::EnableSelection(bool enabled) {
    Shown.SelectionEnabled = Shown.ListEnabled = Shown.NameBoxEnabled = Shown.PromptEnabled = enabled;
}

void TLobby::ShowMap() {
    const TGameRules& rules = Game.GameRules;
    Shown.MapCaption = rules.Description;
    Shown.PlayersRange = std::to_string(rules.MinPlayers) + " - " + std::to_string(rules.MaxPlayers);
    Shown.MapDetails = (MapFile.empty() ? std::string() : FileNameOf(MapFile) + ": ") + "first to " +
                       std::to_string(rules.MaxScore) + " points, " +
                       (rules.VeldraneRules ? "Veldrane" : "Kelvo") + " rules";
    Shown.MapWarning = RulesWarning(rules);
    MapKnown = true;
}

int TLobby::SeatsTaken() const {
    return static_cast<int>(std::ranges::count_if(Shown.Rows, [](const std::string& row) { return !row.empty(); }));
}

bool TLobby::IsFull() const {
    return SeatsTaken() >= Game.GameRules.MaxPlayers;
}

// Left to us: the host starts only between the map's fewest and most players, and nobody takes a
// seat beyond the most.
void TLobby::ShowSeats() {
    if (!MapKnown)
        return;
    if (Shown.RejoinVisible) {
        Shown.SeatsText.clear();
        return;
    }
    const int taken = SeatsTaken();
    const TGameRules& rules = Game.GameRules;
    Shown.Full = IsFull();
    if (Shown.Full)
        Shown.SeatsText = "The game is full";
    else if (taken < rules.MinPlayers)
        Shown.SeatsText = std::to_string(taken) + " seated; the game needs at least " +
                          std::to_string(rules.MinPlayers) + " players";
    else
        Shown.SeatsText = std::to_string(taken) + " seated; the game can start";
    if (Session.IsHost())
        Shown.ContinueEnabled = HostSeated && taken >= rules.MinPlayers && taken <= rules.MaxPlayers;
}

// A joining program that cannot play here leaves the lobby with the reason.
void TLobby::LeaveLobby(const std::string& reason) {
    Connected = false;
    Session.Network.CloseConnection();
    End(TLobbyResult::Cancel);
    Game.Ui.ShowMessage(reason);
}

void TLobby::End(TLobbyResult result) {
    Shown.Result = result;
}

void TLobby::OpenHost(const std::string& lastMap, const std::string& playerName) {
    TViewChange change(*this);
    Prepare(pmHost);
    Session.LocalAddress = Cut(Connector.OwnAddress(), AddressCapacity);
    Shown = TLobbyView{};
    Shown.Caption = "Hosting a game";
    Shown.NameText = Cut(playerName, LobbyNameCapacity);
    Shown.DisconnectMenu = true;
    MapFile.clear();
    std::error_code error;
    EnableSelection(false);
    if (!std::filesystem::exists(lastMap, error))
        return;
    // A last map that no longer loads is reported like any map that fails; nothing is playable yet.
    LoadAndDeal(lastMap);
}

TVerdict TLobby::ResumeHost(std::span<const std::uint8_t> saved, const std::string& playerName) {
    TViewChange change(*this);
    Prepare(pmHost);
    Shown = TLobbyView{};
    Shown.Caption = "Resuming a game";
    if (const TVerdict loaded = LoadSnapshot(saved, Game); !loaded.Accepted())
        return loaded;
    int own = -1;
    for (int seat = 0; Game.IsSeat(seat); ++seat)
        if (SameTextIgnoringCase(Game.Player(seat).GetPlayerName(), playerName))
            own = seat;
    if (own < 0)
        return TVerdict::Refuse(TRefusal::File, "There is no player " + playerName + " in this saved game.");
    if (const std::string error = Connector.StartListening(ListenPort); !error.empty())
        return TVerdict::Refuse(TRefusal::File, error);
    Session.LocalAddress = Cut(Connector.OwnAddress(), AddressCapacity);
    Session.LocalName = Game.Player(own).GetPlayerName();
    // Nobody's address is known again until its player is back; a seat goes back to its name.
    for (int seat = 0; Game.IsSeat(seat); ++seat) {
        TPlayer& player = Game.Player(seat);
        Session.Seats[static_cast<std::size_t>(seat)] = {static_cast<std::uint8_t>(player.ColorIndex),
                                                         Cut(player.GetPlayerName(), PlayerNameCapacity),
                                                         seat == own ? Session.LocalAddress : std::string()};
        player.SetConnected(seat == own);
    }
    Game.LocalPlayer = own;
    Game.NetState = nsRunning;
    HostSeated = true;
    Resuming = true;
    MapKnown = true;
    End(TLobbyResult::Ok);
    Shown.ApplicationTitle = "Tolvaren " + Session.LocalName;
    if (GameResumes)
        GameResumes();
    Game.Ui.AddLogLine("The game waits for its players to come back.");
    return TVerdict::Accept();
}

void TLobby::LoadMapFile(const std::string& fileName) {
    if (!IsOpen() || !Shown.LoadMapVisible || !Shown.LoadMapEnabled)
        return;
    TViewChange change(*this);
    // A refused file changes nothing: the map loaded before stays, and stays shown.
    LoadAndDeal(fileName);
}

void TLobby::LoadAndDeal(const std::string& fileName) {
    TMap map;
    if (const TFileResult loaded = LoadMapForPlay(map, fileName); !loaded.Accepted()) {
        Game.Ui.ShowMessage(loaded.Message + "\nFile: " + fileName);
        return;
    }
    MapFile = fileName;
    DealBoard(map, Game.Random);
    Game.TakeMap(map);
    ShowMap();
    EnableSelection(true);
}

void TLobby::OpenJoin(const std::string& typedAddress, const std::string& playerName) {
    TViewChange change(*this);
    Prepare(pmClient);
    Shown = TLobbyView{};
    Shown.Caption = "Joining a game";
    Shown.NameText = Cut(playerName, LobbyNameCapacity);
    EnableSelection(false);
    Shown.LoadMapVisible = false;
    Shown.Searching = true;
    Shown.Status = "Searching host...";
    Shown.StatusVisible = true;
    Shown.ContinueVisible = false;
    Shown.MapCaption = "waiting for host...";
    Shown.MapCaptionGreyed = true;
    MapFile.clear();
    Greeted = false;
    if (const std::string problem = ServerAddressProblem(typedAddress); !problem.empty()) {
        End(TLobbyResult::Cancel);
        Game.Ui.ShowMessage(problem);
        return;
    }
    const TServerAddress server = ParseServerAddress(typedAddress, ListenPort);
    ListenPort = server.Port;
    SearchedAddress = server.Address;
    Connector.StartConnecting(server.Address, ListenPort);
}

void TLobby::HostNotFound() {
    if (!IsOpen() || Connected || !Shown.Searching)
        return;
    TViewChange change(*this);
    Shown.Searching = false;
    Shown.Status = "No host answers at " + SearchedAddress + ":" + std::to_string(ListenPort) + ".";
    Shown.SearchAgainVisible = true;
}

void TLobby::SearchAgain() {
    if (!IsOpen() || !Shown.SearchAgainVisible)
        return;
    TViewChange change(*this);
    Shown.Searching = true;
    Shown.Status = "Searching host...";
    Shown.SearchAgainVisible = false;
    Connector.StartConnecting(SearchedAddress, ListenPort);
}

void TLobby::SetPlayerName(const std::string& name) {
    if (!IsOpen() || !Shown.NameBoxEnabled)
        return;
    TViewChange change(*this);
    Shown.NameText = Cut(name, LobbyNameCapacity);
}

void TLobby::RowClicked(int row) {
    if (!IsOpen() || !Shown.ListEnabled || row < 0 || row >= SeatCount)
        return;
    if (!Shown.Rows[static_cast<std::size_t>(row)].empty() || HostSeated)
        return;
    TViewChange change(*this);
    if (IsFull()) {
        Game.Ui.ShowMessage("The game is full");
        return;
    }
    if (Shown.NameText.empty()) {
        Game.Ui.ShowMessage("Fill in a name first");
        return;
    }
    if (Session.IsHost())
        TakeHostSeat(row);
    else
        RequestSeat(row);
}

// A listening socket that cannot open is reported and the seat stays free, so the host may try
// again; nobody can have joined yet.
void TLobby::TakeHostSeat(int row) {
    if (const std::string error = Connector.StartListening(ListenPort); !error.empty()) {
        Game.Ui.ShowMessage(error);
        return;
    }
    HostSeated = true;
    Shown.LoadMapEnabled = false;
    Session.LocalAddress = Cut(Connector.OwnAddress(), AddressCapacity);
    const std::string& name = Shown.NameText;
    Shown.Rows[static_cast<std::size_t>(row)] = name;
    Session.LocalName = name;
    RecordSeat(Session.Seats, name, Session.LocalAddress, row);
    EnableSelection(false);
    Shown.ListEnabled = true; // for the pop-up
    Shown.Status = "waiting for other players to join";
    Shown.StatusVisible = true;
    Shown.ApplicationTitle = "Tolvaren " + name;
}

void TLobby::RequestSeat(int row) {
    Shown.Status = "waiting for other players";
    const std::string& name = Shown.NameText;
    Session.Send(TLobbyMessage{Cut(name, RequestNameCapacity), ByteField(row), laRequestSeat,
                               ProtocolVersion, exGameState});
    EnableSelection(false);
    Shown.ApplicationTitle = "Tolvaren " + name;
}

void TLobby::Disconnect(int row) {
    if (!IsOpen() || !Shown.DisconnectMenu || row < 0 || row >= SeatCount)
        return;
    TSeat& seat = Session.Seats[static_cast<std::size_t>(row)];
    if (seat.Address.empty() || seat.Name == Shown.NameText)
        return;
    TViewChange change(*this);
    const std::string address = seat.Address;
    Session.GameStateClients.erase(address);
    seat.Name.clear();
    seat.Address.clear();
    Session.Network.DisconnectClient(address);
    Session.Send(TLobbyMessage{"", ByteField(row), laSeatGrantedOrFreed, ProtocolVersion});
}

void TLobby::Continue() {
    if (!IsOpen() || !Shown.ContinueVisible || !Shown.ContinueEnabled)
        return;
    TViewChange change(*this);
    End(TLobbyResult::Ok);
    ShuffleSeats(Session.Seats, Game.Random);
    Session.Send(TSeatsMessage{Session.Seats}, skGameStarts);
    if (GameStarts)
        GameStarts();
}

void TLobby::Cancel() {
    if (!IsOpen())
        return;
    TViewChange change(*this);
    End(TLobbyResult::Cancel);
}

// A running game greets with an empty seat table: a lobby always holds the host's seat, so the
// newcomer learns that the game has started, and nothing of who plays it.
void TLobby::ClientConnected(const std::string& address) {
    Session.Send(TSeatsMessage{Game.NetState == nsGathering ? Session.Seats : TSeats{}}, skLobbyUpdate, address);
    Session.Send(TTilesMessage{Game.Tiles}, 0, address);
    Session.Send(TCornersMessage{Game.Corners}, 0, address);
    Session.Send(TMapHeaderMessage{Game.GameRules}, 0, address);
    // Greeted first, then refused: a ninth player, or anyone once the game runs, learns nothing
    // more than the lobby state; a program on the host's own address finds that address seated. A
    // player whose connection was lost may be coming back: the connection stays for its request.
    if ((Game.NetState != nsGathering && !AnySeatLost()) || Session.Network.ClientCount() > SeatCount ||
        address == Session.LocalAddress)
        Session.Network.DisconnectClient(address);
}

int TLobby::LostSeat(const std::string& name) const {
    for (int seat = 0; Game.IsSeat(seat); ++seat) {
        const TSeat& held = Session.Seats[static_cast<std::size_t>(seat)];
        // A resumed game knows its seats by name only.
        const bool played = !held.Address.empty() || Resuming;
        if (played && held.Address != Session.LocalAddress && !Game.Player(seat).Connected &&
            (name.empty() || SameTextIgnoringCase(held.Name, name)))
            return seat;
    }
    return -1;
}

bool TLobby::AnySeatLost() const {
    return Game.NetState == nsRunning && !GameIsOver(Game) && LostSeat({}) >= 0;
}

void TLobby::FreeSeat(int seat) {
    Session.GameStateClients.erase(Session.Seats[static_cast<std::size_t>(seat)].Address);
    Session.Seats[static_cast<std::size_t>(seat)] = TSeat{};
    Session.Send(TLobbyMessage{"", ByteField(seat), laSeatGrantedOrFreed, ProtocolVersion});
}

void TLobby::ClientDisconnected(const std::string& address) {
    TViewChange change(*this);
    if (Game.NetState == nsNone) {
        Game.Ui.ShowMessage("Connection with " + address + " lost.");
        return;
    }
    Session.GameStateClients.erase(address);
    // The host's own address belongs to the host: a program refused for sharing it held no seat.
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (address.empty() || address == Session.LocalAddress ||
            Session.Seats[static_cast<std::size_t>(seat)].Address != address)
            continue;
        if (Game.NetState == nsGathering) {
            FreeSeat(seat);
        } else {
            ReportPlayerLeft(Session, seat);
        }
    }
}

void TLobby::ConnectedToHost(const std::string& localAddress) {
    if (Game.NetState != nsGathering) {
        Session.Network.CloseConnection();
        return;
    }
    TViewChange change(*this);
    Connected = true;
    Session.LocalAddress = Cut(localAddress, AddressCapacity);
    Shown.Searching = false;
    Shown.PromptEnabled = true;
    Shown.Status = "waiting for players to join";
}

// In the lobby only the search for the host is retried; an error on an established connection
// is followed by its close, which is what the player is told about.
void TLobby::ConnectionError(int errorNumber) {
    switch (Game.NetState) {
    case nsGathering:
        if (!Connected)
            Connector.RetryConnecting();
        break;
    case nsRunning:
        if (GameIsOver(Game))
            Game.Ui.AddLogLine("Connection error:" + std::to_string(errorNumber));
        else
            Game.Ui.ShowMessage("Connection error:" + std::to_string(errorNumber));
        break;
    default:
        Session.Network.CloseConnection();
        break;
    }
}

void TLobby::DisconnectedFromHost() {
    TViewChange change(*this);
    // A started game with no seat waiting for this program's player closes the connection.
    if (Game.NetState == nsGathering && (RejoinAsked || Shown.RejoinVisible) && IsOpen()) {
        LeaveLobby("The game has already started.");
        return;
    }
    // Our host closes a connection before greeting it only when its address is already connected.
    if (Game.NetState == nsGathering && Connected && !Greeted && IsOpen()) {
        LeaveLobby(DuplicateAddressText(Session.LocalAddress));
        return;
    }
    Connected = false;
    // After the end the host closing is expected: the game-over window stays until its player closes it.
    if (Game.NetState == nsRunning && GameIsOver(Game)) {
        Game.Ui.AddLogLine("Server connection lost.");
        Session.Network.CloseConnection();
        return;
    }
    Game.Ui.ShowMessage("Server connection lost.");
    if (Game.NetState == nsNone)
        return;
    Session.Network.CloseConnection();
    if (Game.NetState == nsGathering && IsOpen())
        End(TLobbyResult::Cancel);
    else if (Game.NetState == nsRunning && GameConnectionLost)
        GameConnectionLost();
}

// ---- Messages

void TLobby::OnLobby(const TLobbyMessage& lobby, const TGameMessage& message) {
    TViewChange change(*this);
    if (lobby.Action == laObsolete)
        Game.Ui.ShowMessage("This message doesnt exists anymore!");
    else if (lobby.Action == laRequestSeat && Session.IsHost())
        AnswerSeatRequest(message);
    else
        ApplyAnswer(message.SenderAddress, lobby);
}

// Requests are answered only while the lobby is open: once the seats have been shuffled, a seat
// granted by colour would land in the order of play.
void TLobby::AnswerSeatRequest(const TGameMessage& request) {
    const auto& asked = std::get<TLobbyMessage>(request.Payload);
    // A program of ours asking for its seat is told why when there is none for it, the game's end
    // included: it may have been on its way while the game ended.
    if (!IsOpen() && (asked.Extensions & exRejoin) != 0) {
        AnswerRejoin(request);
        return;
    }
    if (!IsOpen()) {
        Game.Ui.AddLogLine("Seat request of " + request.SenderAddress + " ignored: the lobby has closed.");
        return;
    }
    TLobbyMessage answer = asked;
    answer.Action = SeatAnswer(asked, Shown.Rows);
    // A seat beyond the map's most players is refused as a seat that cannot be had.
    if (answer.Action == laSeatGrantedOrFreed && IsFull())
        answer.Action = laColorTaken;
    answer.Version = ProtocolVersion;
    // Every client reads the answer; what the requester understands is the host's alone to know.
    answer.Extensions = 0;
    const bool granted = answer.Action == laSeatGrantedOrFreed;
    if (granted) {
        Shown.Rows[asked.Seat] = ClientRow(request.SenderAddress, asked.PlayerName);
        RecordSeat(Session.Seats, asked.PlayerName, request.SenderAddress, asked.Seat);
    }
    Session.Answer(request, answer);
    if (granted && (asked.Extensions & exGameState) != 0)
        Session.Welcome(request.SenderAddress);
}

// A seat goes back only to its player's name, and from another address only when the host's player
// agrees: an address is what tells programs apart on the network.
void TLobby::AnswerRejoin(const TGameMessage& request) {
    const auto& asked = std::get<TLobbyMessage>(request.Payload);
    const std::string& address = request.SenderAddress;
    const int seat = LostSeat(asked.PlayerName);
    std::string refusal;
    if (GameIsOver(Game))
        refusal = "The game is over.";
    else if (seat < 0)
        refusal = "No seat of " + asked.PlayerName + " waits for its player.";
    else if (const std::string& held = Session.Seats[static_cast<std::size_t>(seat)].Address;
             !held.empty() && held != address &&
             (!HostPlayerAsked ||
              !Game.Ui.AskYesNo(asked.PlayerName + " asks for their seat again from " + address +
                                ", not from " + held + " as before. Give it back?")))
        refusal = "The seat of " + asked.PlayerName + " goes back only to the address it was played from.";
    if (!refusal.empty()) {
        Game.Ui.AddLogLine("Rejoin of " + address + " refused: " + refusal);
        Session.TellRefused(request, address, refusal);
        Session.Network.DisconnectClient(address);
        return;
    }
    TSeat& held = Session.Seats[static_cast<std::size_t>(seat)];
    held.Address = address;
    TLobbyMessage answer = asked;
    answer.Seat = held.Color;
    answer.Action = laSeatGrantedOrFreed;
    answer.Extensions = 0;
    Session.Answer(request, answer, address);
    Session.Send(TSeatsMessage{Session.Seats}, skGameStarts, address);
    Game.Player(seat).SetConnected(true);
    Game.Ui.AddLogLine(Game.Player(seat).GetPlayerName() + " is back.");
    Game.Ui.RepaintPlayers();
    if (PlayerBack)
        PlayerBack(address, seat);
    if (Resuming && LostSeat({}) < 0) {
        Resuming = false;
        Game.Ui.AddLogLine("Every player is back.");
        if (EveryoneBack)
            EveryoneBack();
    }
}

void TLobby::Rejoin() {
    if (!IsOpen() || !Shown.RejoinVisible)
        return;
    TViewChange change(*this);
    if (Shown.NameText.empty()) {
        Game.Ui.ShowMessage("Fill in a name first");
        return;
    }
    Shown.RejoinVisible = false;
    Shown.NameBoxEnabled = false;
    RequestRejoin();
}

void TLobby::RequestRejoin() {
    RejoinAsked = true;
    Shown.Status = "asking for the seat of " + Shown.NameText;
    Session.Send(TLobbyMessage{Cut(Shown.NameText, RequestNameCapacity), 0, laRequestSeat, ProtocolVersion,
                               static_cast<std::uint8_t>(exGameState | exRejoin)});
}

void TLobby::ApplyAnswer(const std::string& address, const TLobbyMessage& answer) {
    const bool own = address == Session.LocalAddress;
    switch (answer.Action) {
    case laSeatGrantedOrFreed:
        if (answer.PlayerName.empty()) {
            Shown.Rows[answer.Seat].clear();
            break;
        }
        Shown.Rows[answer.Seat] = ClientRow(address, answer.PlayerName);
        if (own)
            Session.LocalName = answer.PlayerName;
        break;
    case laColorTaken:
        if (!own)
            break;
        Game.Ui.ShowMessage("Color is taken. please pick another color.");
        EnableSelection(true);
        break;
    case laNameTaken:
        if (!own)
            break;
        Session.LocalName.clear();
        Game.Ui.ShowMessage("This name is taken. please choose another name.");
        EnableSelection(true);
        Shown.NameText.clear();
        break;
    case laVersionIncompatible:
        if (!own)
            break;
        Session.Network.CloseConnection();
        if (IsOpen())
            End(TLobbyResult::Cancel);
        Game.Ui.ShowMessage(IncompatibleVersionText(answer.Version));
        break;
    default:
        break;
    }
}

void TLobby::OnSeats(const TSeatsMessage& message, std::uint8_t kind) {
    const TSeats& seats = message.Seats;
    if (!IsOpen())
        return;
    TViewChange change(*this);
    if (kind == skGameStarts) {
        Session.Seats = seats;
        Game.LocalPlayer = -1;
        End(TLobbyResult::Ok);
        if (GameStarts)
            GameStarts();
        return;
    }
    Greeted = true;
    if (std::ranges::all_of(seats, [](const TSeat& seat) { return seat.Address.empty(); })) {
        // The host keeps the connection only while a seat waits for its player.
        if (RejoinWhenStarted) {
            RequestRejoin();
        } else {
            Shown.Status = "The game has already started.";
            Shown.Prompt = "Played in it? Fill in your name and click Rejoin";
            Shown.RejoinVisible = true;
            Shown.NameBoxEnabled = true;
        }
        return;
    }
    if (std::ranges::any_of(seats, [&](const TSeat& seat) { return seat.Address == Session.LocalAddress; })) {
        LeaveLobby(DuplicateAddressText(Session.LocalAddress));
        return;
    }
    for (std::size_t k = 0; k < seats.size(); ++k)
        Shown.Rows[k] = seats[k].Name.empty() ? std::string() : ClientRow(seats[k].Address, seats[k].Name);
    Shown.Status = "pick a color";
    EnableSelection(true);
}

void TLobby::OnTiles(const TTilesMessage& message) {
    Game.Tiles = message.Tiles;
}

void TLobby::OnCorners(const TCornersMessage& message) {
    std::ranges::transform(message.Corners.All(), Game.Corners.All().begin(), CornerFromMap);
}

void TLobby::OnMapHeader(const TMapHeaderMessage& message) {
    TViewChange change(*this);
    Game.GameRules = message.GameRules;
    ShowMap();
}

} // namespace kelvo
