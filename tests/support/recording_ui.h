#pragma once
// A user-interface port for tests: records every call and answers modal questions from a script.

#include "engine/trade.h"
#include "ports/game_ui.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::test {

class TRecordingUi : public TGameUi {
public:
    std::vector<std::string> Log;
    struct TChatLine {
        std::string Text, SenderName;
        TColor Colour;
        bool operator==(const TChatLine&) const = default;
    };
    std::vector<TChatLine> ChatLines;
    std::vector<TEventSound> Sounds;
    std::vector<TBoardMode> Commands;
    std::vector<std::string> Messages;
    std::vector<std::string> Questions;
    std::vector<TPoint> Highlights;
    int PlayerRepaints = 0;
    int BoardRedraws = 0;
    std::vector<TPoint> TileRedraws;

    // Scripted answers, taken from the front; an empty script answers yes / nothing / the first seat.
    std::deque<bool> YesNoAnswers;
    std::deque<TResourceCounts> ResourceAnswers;
    std::deque<int> VictimAnswers;

    void AddLogLine(const std::string& text) override { Log.push_back(text); }
    void AddChatLine(const std::string& text, const std::string& senderName, TColor colour) override {
        ChatLines.push_back({text, senderName, colour});
    }
    void PlaySound(TEventSound sound) override { Sounds.push_back(sound); }
    void SetCommand(TBoardMode mode) override { Commands.push_back(mode); }
    void RedrawBoard() override { ++BoardRedraws; }
    void RedrawTile(TPoint tile) override { TileRedraws.push_back(tile); }
    void HighlightAction(TPoint pixel) override { Highlights.push_back(pixel); }
    void RepaintPlayers() override { ++PlayerRepaints; }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }

    bool AskYesNo(const std::string& question) override {
        Questions.push_back(question);
        return Take(YesNoAnswers, true);
    }
    bool AskOkCancel(const std::string& text) override {
        Questions.push_back(text);
        return Take(YesNoAnswers, true);
    }
    // Runs while the resource dialog is open, before it answers: a player who takes his time.
    std::function<void()> WhileChoosingResources;
    TResourceCounts ChooseResources(const TResourceRequest& request) override {
        Questions.push_back(request.Caption);
        if (WhileChoosingResources)
            WhileChoosingResources();
        return Take(ResourceAnswers, NoResources);
    }
    int ChooseVictim(const std::vector<int>& seats) override {
        return Take(VictimAnswers, seats.empty() ? -1 : seats.front());
    }

    std::vector<int> ButtonMasks;
    void SetButtons(int mask) override { ButtonMasks.push_back(mask); }

    // An empty script cancels the card dialog, throws 1 and 1 and builds roads.
    std::vector<TCardRequest> CardRequests;
    std::deque<TCardChoice> CardAnswers;
    std::deque<std::array<int, 2>> DiceAnswers;
    std::deque<bool> ShipAnswers;
    TCardChoice ChooseCard(const TCardRequest& request) override {
        CardRequests.push_back(request);
        return Take(CardAnswers, TCardChoice{});
    }
    std::array<int, 2> ChooseDice() override { return Take(DiceAnswers, std::array{1, 1}); }
    bool AskShip() override {
        Dialogs.push_back("road or ship");
        return Take(ShipAnswers, false);
    }

    std::vector<std::string> Turns; // "Turn %d, %s" as shown
    std::vector<std::array<int, 3>> Dice;
    int GameOverShown = 0;
    void ShowTurn(int turnNumber, const std::string& activePlayerName) override {
        Turns.push_back("Turn " + std::to_string(turnNumber) + ", " + activePlayerName);
    }
    void ShowDice(int first, int second, int event) override { Dice.push_back({first, second, event}); }
    void ShowGameOver() override { ++GameOverShown; }

    std::vector<std::pair<TBarbarianReport, std::string>> BarbarianReports;
    std::deque<TDeckKind> DeckAnswers; // an empty script picks Science
    std::vector<std::string> Dialogs;  // "barbarians" and "progress deck", in the order asked
    void ReportBarbarianAttack(TBarbarianReport report, const std::string& saviours) override {
        BarbarianReports.emplace_back(report, saviours);
        Dialogs.push_back("barbarians");
    }
    TDeckKind ChooseProgressDeck() override {
        Dialogs.push_back("progress deck");
        return Take(DeckAnswers, dkScience);
    }

private:
    template <typename T> static T Take(std::deque<T>& script, T fallback) {
        if (script.empty())
            return fallback;
        T answer = script.front();
        script.pop_front();
        return answer;
    }

public:
    int TradeWindowsOpened = 0;
    void OpenTradeWindow(TTrade&) override { ++TradeWindowsOpened; }
    int TradingPortsOpened = 0;
    void OpenTradingPort(TTradingPort&) override { ++TradingPortsOpened; }

    // Each bank dialog keeps its entries and confirms the scripted (pay, receive) choices in turn
    // until one is accepted; when the script runs out it is cancelled.
    std::vector<std::vector<TBankItem>> BankDialogs;
    std::deque<std::pair<int, int>> BankAnswers;
    void ShowBankDialog(TBankExchange& bank) override {
        BankDialogs.push_back(bank.Items);
        while (!BankAnswers.empty()) {
            const auto [pay, receive] = BankAnswers.front();
            BankAnswers.pop_front();
            if (bank.Confirm(pay, receive))
                return;
        }
    }
};

// Also keeps the arguments of every resource dialog.
class TDialogRecordingUi : public TRecordingUi {
public:
    std::vector<TResourceRequest> ResourceRequests;

    TResourceCounts ChooseResources(const TResourceRequest& request) override {
        ResourceRequests.push_back(request);
        return TRecordingUi::ChooseResources(request);
    }
};

} // namespace kelvo::test
