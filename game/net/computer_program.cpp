#include "net/computer_program.h"

#include <algorithm>

namespace kelvo::net {

namespace {

// With the computer's patience of bot::TTrader::MaxWaits calls, people have about half a minute.
constexpr int PatienceTickMs = 500;

} // namespace

// A name in double quotes, a quote or backslash in it escaped by a backslash: names may hold
// digits, spaces and commas, and the line must still read back one way.
std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string Scores(const TGame& game) {
    std::string line;
    for (const TPlayer& player : game.Players)
        line +=
            (line.empty() ? "" : ", ") + Quoted(player.GetPlayerName()) + " " + std::to_string(player.Score);
    return line;
}

std::string FinalScores(const TGame& game) {
    return "Final scores: " + Scores(game);
}

// The computer answers every question itself; this side only passes on what is shown and wakes the
// program whenever something may have changed what the computer can do.
class TComputerProgram::TShown : public TGameUi {
public:
    TShown(TComputerProgram& program, TPrint print) : Program(program), Print(std::move(print)) {}

    void AddLogLine(const std::string& text) override { Say(text); }
    void AddChatLine(const std::string& text, const std::string& senderName, TColor) override {
        Say(senderName + text);
    }
    void PlaySound(TEventSound) override {}
    void SetCommand(TBoardMode) override { Program.Nudge(); }
    void SetButtons(int) override { Program.Nudge(); }
    void RedrawBoard() override {}
    void RedrawTile(TPoint) override {}
    void HighlightAction(TPoint) override {}
    void RepaintPlayers() override { Program.Nudge(); }
    void ShowMessage(const std::string& text) override { Say(text); }
    bool AskYesNo(const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    TResourceCounts ChooseResources(const TResourceRequest&) override { return {}; }
    int ChooseVictim(const std::vector<int>& seats) override { return seats.empty() ? -1 : seats.front(); }
    TCardChoice ChooseCard(const TCardRequest&) override { return {}; }
    std::array<int, 2> ChooseDice() override { return {1, 1}; }
    bool AskShip() override { return false; }
    void ShowTurn(int turnNumber, const std::string& activePlayerName) override {
        Say("Turn " + std::to_string(turnNumber) + ", " + activePlayerName);
    }
    void ShowDice(int, int, int) override {}
    void ShowGameOver() override { Program.End(true); }
    void ReportBarbarianAttack(TBarbarianReport, const std::string&) override {}
    TDeckKind ChooseProgressDeck() override { return dkScience; }
    void OpenTradeWindow(TTrade&) override {}
    void ShowBankDialog(TBankExchange&) override {}
    void OpenTradingPort(TTradingPort&) override {}

private:
    void Say(const std::string& line) {
        if (Print)
            Print(line);
    }

    TComputerProgram& Program;
    TPrint Print;
};

TComputerProgram::TComputerProgram(const std::string& name, const QHostAddress& address, std::uint64_t seed,
                                   TPrint print)
    : Shown(std::make_unique<TShown>(*this, std::move(print))), Random(seed), Computer(Shown.get()),
      Game(Random, Computer), Net(Game, address), Name(name) {
    Computer.Attach(Game, Net.Commands, Net.Trade);
    Computer.AwaitingHost = [this] { return Net.Session.AwaitingHost(); };
    Net.Session.OwnActionSettled = [this] {
        Computer.OwnActionSettled();
        Nudge();
    };
    // Lobby changes arrive while a message is applied; the seat is taken after it.
    Net.Lobby.Changed = [this](const TLobbyView& view) {
        // Nobody waits at a full game or for a host that does not answer.
        if (view.Result == TLobbyResult::None && !Net.Session.IsHost() && Net.Session.LocalName.empty() &&
            (view.Full || view.SearchAgainVisible)) {
            Shown->ShowMessage(view.Full ? view.SeatsText : view.Status);
            End(false);
        }
        if (view.Result == TLobbyResult::Cancel)
            End(false);
        Nudge();
    };
    Net.Lobby.GameConnectionLost = [this] { End(false); };
    PatienceTick.setSingleShot(true);
    PatienceTick.setInterval(PatienceTickMs);
    connect(&PatienceTick, &QTimer::timeout, this, &TComputerProgram::Nudge);
    PaceTick.setSingleShot(true);
    connect(&PaceTick, &QTimer::timeout, this, &TComputerProgram::ActAtPace);
}

void TComputerProgram::SetPace(int milliseconds) {
    PaceTick.setInterval(std::max(0, milliseconds));
}

TComputerProgram::~TComputerProgram() = default;

bool TComputerProgram::Host(const std::string& mapPath, int port, int players) {
    Players = players;
    Net.Lobby.ListenPort = port;
    // Nobody sits at a computer's table to say yes to a seat asked for from another address.
    Net.Lobby.HostPlayerAsked = false;
    Net.Lobby.OpenHost(mapPath, Name);
    if (Net.Lobby.ChosenMap().empty()) {
        Shown->ShowMessage("Cannot host on " + mapPath + ".");
        return false;
    }
    if (const std::string& warning = Net.Lobby.View().MapWarning; !warning.empty())
        Shown->ShowMessage(warning);
    const TGameRules& rules = Game.GameRules;
    if (players < rules.MinPlayers || players > rules.MaxPlayers) {
        Shown->ShowMessage(mapPath + " is for " + std::to_string(rules.MinPlayers) + " - " +
                           std::to_string(rules.MaxPlayers) + " players.");
        return false;
    }
    Net.Lobby.RowClicked(0);
    return Net.Session.LocalName == Name;
}

bool TComputerProgram::Resume(std::span<const std::uint8_t> saved, int port) {
    Net.Lobby.ListenPort = port;
    Net.Lobby.HostPlayerAsked = false;
    if (const TVerdict resumed = Net.Lobby.ResumeHost(saved, Name); !resumed.Accepted()) {
        Shown->ShowMessage(resumed.Message);
        return false;
    }
    return true;
}

void TComputerProgram::Join(const std::string& typedAddress) {
    // A computer whose program was stopped takes its seat again by its name.
    Net.Lobby.RejoinWhenStarted = true;
    Net.Lobby.OpenJoin(typedAddress, Name);
}

int TComputerProgram::SeatsTaken() const {
    return static_cast<int>(
        std::ranges::count_if(Net.Session.Seats, [](const TSeat& seat) { return !seat.Address.empty(); }));
}

void TComputerProgram::Nudge() {
    if (NudgeQueued || Finished)
        return;
    NudgeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            NudgeQueued = false;
            TakeSeat();
            StartWhenFull();
            Play();
        },
        Qt::QueuedConnection);
}

void TComputerProgram::TakeSeat() {
    const TLobbyView& view = Net.Lobby.View();
    if (Net.Session.IsHost() || view.Result != TLobbyResult::None || !view.ListEnabled ||
        !view.SelectionEnabled || !Net.Session.LocalName.empty())
        return;
    // The host clears the name it refused.
    if (view.NameText.empty()) {
        Net.Lobby.SetPlayerName(NumberedName(Name, ++NameTries + 1));
    }
    const auto free = std::ranges::find_if(view.Rows, [](const std::string& row) { return row.empty(); });
    if (free != view.Rows.end())
        Net.Lobby.RowClicked(static_cast<int>(free - view.Rows.begin()));
}

void TComputerProgram::StartWhenFull() {
    if (Net.Session.IsHost() && Players > 0 && SeatsTaken() >= Players)
        Net.Lobby.Continue();
}

void TComputerProgram::Play() {
    if (!ActsByItself)
        return;
    if (PaceTick.interval() > 0) {
        // One command per pause; what wakes it during a pause is seen when the pause is over.
        if (!PaceTick.isActive())
            PaceTick.start();
        return;
    }
    while (Computer.Act()) {
    }
    if (Computer.WaitingForOthers())
        PatienceTick.start();
}

void TComputerProgram::ActAtPace() {
    if (Finished)
        return;
    if (Computer.Act())
        PaceTick.start();
    else if (Computer.WaitingForOthers())
        PatienceTick.start();
}

void TComputerProgram::End(bool gameOver) {
    if (Finished)
        return;
    Finished = true;
    QMetaObject::invokeMethod(
        this, [this, gameOver] { emit Ended(gameOver); }, Qt::QueuedConnection);
}

} // namespace kelvo::net
