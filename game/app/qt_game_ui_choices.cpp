// The port's modal choices: each runs its dialog over the window the player is looking at and
// hands the answer back to the game.

#include "app/help.h"
#include "app/play_card_dialog.h"
#include "app/qt_game_ui.h"
#include "app/special_dialogs.h"
#include "app/wire_text.h"

namespace kelvo::app {

// Asks the player through dialogs built on the stack, each blocking in exec until it closes.
// Answers are read from the dialog object and not from exec's result, so a dismissed dialog gives
// whatever its fields hold by then.
TResourceCounts TQtGameUi::ChooseResources(const TResourceRequest& request) {
    TfrmResources dialog(request, Owner());
    dialog.exec();
    return dialog.Selection();
}

int TQtGameUi::ChooseVictim(const std::vector<int>& seats) {
    // Nobody to pick from: -1 is returned and no dialog opens.
    if (seats.empty())
        return -1;
    std::vector<std::pair<int, QString>> candidates;
    // Without a PlayerName function the seat number is the label; calling an empty std::function
    // would throw.
    for (int seat : seats)
        candidates.emplace_back(seat, PlayerName ? FromWire(PlayerName(seat)) : QString::number(seat));
    TfrmPickVictim dialog(candidates, Owner());
    dialog.exec();
    return dialog.Chosen;
}

TCardChoice TQtGameUi::ChooseCard(const TCardRequest& request) {
    TfrmPlayCard dialog(request, Owner());
    AddHelpKey(&dialog, HelpPage);
    // The dialog itself knows whether there are cards, so it is built first; without any, a
    // message replaces it and a default TCardChoice goes back.
    if (!dialog.HasCards()) {
        ShowMessage("You have no cards to play");
        return {};
    }
    dialog.exec();
    return dialog.Choice;
}

std::array<int, 2> TQtGameUi::ChooseDice() {
    TfrmSetDice dialog(Owner());
    dialog.exec();
    return dialog.Dice;
}

bool TQtGameUi::AskShip() {
    TfrmYouMeanShip dialog(Owner());
    dialog.exec();
    return dialog.Ship;
}

void TQtGameUi::ReportBarbarianAttack(TBarbarianReport report, const std::string& saviours) {
    TfrmBarbariansAttack dialog(report, FromWire(saviours), Owner());
    dialog.exec();
}

TDeckKind TQtGameUi::ChooseProgressDeck() {
    TfrmSelectDevCard dialog(Owner());
    dialog.exec();
    return dialog.Chosen;
}

} // namespace kelvo::app
