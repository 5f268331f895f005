#pragma once
// A computer player: the user-interface port of one program, answered by a planner instead of a
// person. Every question of the game is answered at once; what the prompt asks for is done later,
// when the owner calls Act(), through the same board commands a person's clicks go through, so
// every move passes the rules' checks and travels as the player's own messages would.
//
// Acting inside a notification would re-enter the session that is applying a message, so the
// notifications only note that there may be something to do. The owner calls Act() whenever no
// message is being applied (after its event loop has handled the network, say) until it returns
// false.

#include "bot/board_sense.h"
#include "bot/card_sense.h"
#include "bot/trade_sense.h"
#include "engine/board_commands.h"
#include "ports/game_ui.h"

#include <functional>
#include <optional>
#include <utility>

namespace kelvo::bot {

class TComputerPlayer : public TGameUi {
public:
    // At most this many commands in one turn of its own; then the turn ends, whatever is left.
    static constexpr int MaxActionsPerTurn = 40;
    static constexpr int MaxExchangesPerTurn = 4;
    // The barbarians' distance at which knights come before every other build.
    static constexpr int BarbariansNear = 3;

    // `watcher`, when given, is told everything that is shown (log, prompts, messages, dice, ...)
    // but asked nothing.
    explicit TComputerPlayer(TGameUi* watcher = nullptr) : Watcher(watcher) {}

    // From now on every move it makes is a random legal one, drawn from `random`: the yardstick the
    // planner's strength is measured against. Its answers to questions stay as they are.
    void MoveAtRandom(TRandom& random) { RandomMoves = &random; }

    // The game and the table it plays at; the game must hold this player as its port.
    void Attach(TGame& game, TBoardCommands& commands, TTrade& trade);

    // One command, when the prompt asks for one. False when there is nothing to do until the
    // next message arrives.
    bool Act();
    bool GameOver() const { return Over; }
    // A trade session of its own waits for the others' answers; every call of Act() spends patience.
    bool WaitingForOthers() const { return Trader.Waiting(); }
    // Whether this program's own actions are on their way to the host and back: it decides on a
    // copy that holds them, so it waits.
    std::function<bool()> AwaitingHost;
    // One of its program's own actions has come back from the host or been refused. A card whose
    // play is no longer on its way and still unplayed was refused: the turn goes on without it.
    void OwnActionSettled();

    void AddLogLine(const std::string& text) override;
    void AddChatLine(const std::string& text, const std::string& senderName, TColor colour) override;
    void PlaySound(TEventSound sound) override;
    void SetCommand(TBoardMode mode) override;
    void SetButtons(int mask) override;
    void RedrawBoard() override;
    void RedrawTile(TPoint tile) override;
    void HighlightAction(TPoint pixel) override;
    void RepaintPlayers() override;
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    bool AskOkCancel(const std::string& text) override;
    TResourceCounts ChooseResources(const TResourceRequest& request) override;
    int ChooseVictim(const std::vector<int>& seats) override;
    TCardChoice ChooseCard(const TCardRequest& request) override;
    std::array<int, 2> ChooseDice() override;
    bool AskShip() override;
    void ShowTurn(int turnNumber, const std::string& activePlayerName) override;
    void ShowDice(int first, int second, int event) override;
    void ShowGameOver() override;
    void ReportBarbarianAttack(TBarbarianReport report, const std::string& saviours) override;
    TDeckKind ChooseProgressDeck() override;
    void OpenTradeWindow(TTrade& trade) override;
    void ShowBankDialog(TBankExchange& bank) override;
    void OpenTradingPort(TTradingPort& port) override;

private:
    // A build the player is saving for: the menu item, where, and its price.
    struct TGoal {
        TBuildItem Item = TBuildItem::Road;
        THover Where;
        TResourceCounts Price{};
    };

    bool Step();
    bool AnswerCardPrompt();
    bool TradingPortStep();
    bool FreeBuild();
    bool BuildingStep();
    bool RandomBuildingStep();
    // The end of the turn, or a card played first when the hand is over its limit.
    void FinishTurn();
    std::optional<TPoint> PickCorner(const TCornerCheck& accepted) const;
    void EndTurn();
    bool Click(const THover& hover);
    // Where the rules leave nothing to click, the turn ends rather than wait for ever.
    template <typename TPlace> bool ClickOrEndTurn(const std::optional<TPlace>& place, THover (*at)(TPlace));
    // The item of the build menu opened at `where`, when the menu enables it.
    bool RunItem(TBuildItem item, const THover& where);
    // Whether the build menu's check allows the item at `where`, at the price it would pay.
    bool Allowed(TBuildItem item, const THover& where) const;
    // The item at the best corner its check allows.
    bool RunAtBest(TBuildItem item);
    TTrader::TMove TradeStep();
    bool Defend(const TResourceCounts& keep);
    bool ChaseRobber();
    bool BuildExtra();
    bool OverCardLimit() const;
    std::optional<TGoal> Target() const;
    TAim Aim() const;
    static TAim AimOf(const std::optional<TGoal>& target);
    static std::optional<std::pair<int, int>> UsefulExchange(const std::vector<TBankItem>& items,
                                                             const std::optional<TGoal>& target);
    const TPlayer& Me() const { return Game->Player(Game->LocalPlayer); }
    bool OwnTurn() const { return Game->IsLocal(Game->ActivePlayer); }

    TGameUi* Watcher;
    TRandom* RandomMoves = nullptr;
    TGame* Game = nullptr;
    TBoardCommands* Commands = nullptr;
    TTrade* Trade = nullptr;
    TTrader Trader;
    TTradingPort* Port = nullptr; // the window of its own Trading port, once one has opened
    bool Pending = false;
    bool Over = false;
    // The hand slot of its own card whose play is on its way through the host. The card's own steps
    // (the Spy's theft, the Turncoat's victim, ...) run when it comes back; until then its turn
    // waits, so that they are taken in its turn and against the hands as they stand in it.
    std::optional<int> CardInFlight;
    // The turn the counters below belong to: its number and active seat.
    std::pair<int, int> CountedTurn{-1, -1};
    int TurnActions = 0;
    int TurnExchanges = 0;
};

} // namespace kelvo::bot
