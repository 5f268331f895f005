/*
 * Lets the host resume a saved game or start a new one, and leaves the answer in Choice,
 * ChosenFile and ChosenPlayer. The selected row decides which names the player box offers. List
 * rows serve as indexes into Games, so the two must keep the same order and length.
 */
#include "app/resume_dialog.h"

#include "app/named_widget.h"
#include "app/wire_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace kelvo::app {

namespace {

// Gives a list entry of two lines, the first like "Island, turn 12: Ann, Bob", the second telling
// how and when the game was saved.
QString Row(const net::TSavedGame& game) {
    QStringList players;
    for (const std::string& player : game.Players)
        players << FromWire(player);
    return QStringLiteral("%1, turn %2: %3\n%4 %5")
        .arg(FromWire(game.Description))
        .arg(game.Turn)
        .arg(players.join(QStringLiteral(", ")))
        .arg(game.Kept ? QStringLiteral("kept with \"Save game\"") : QStringLiteral("saved"))
        .arg(game.Saved.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

} // namespace

TfrmResume::TfrmResume(std::vector<net::TSavedGame> games, const QString& lastName, QWidget* parent)
    : QDialog(parent), lbQuestion(Named(new QLabel(QStringLiteral("Resume a saved game, or host a new one.")),
                                        "lbQuestion")),
      lstGames(Named(new QListWidget, "lstGames")), lbPlayer(Named(new QLabel(QStringLiteral("Play as:")), "lbPlayer")),
      cmbPlayer(Named(new QComboBox, "cmbPlayer")), btResume(Named(new QPushButton(QStringLiteral("Resume")), "btResume")),
      btNewGame(Named(new QPushButton(QStringLiteral("New game")), "btNewGame")),
      btCancel(Named(new QPushButton(QStringLiteral("Cancel")), "btCancel")), Games(std::move(games)),
      LastName(lastName) {
    setWindowTitle(QStringLiteral("Host a network game"));
    // Reads the member, as the parameter `games` has been moved from.
    for (const net::TSavedGame& game : Games)
        lstGames->addItem(Row(game));
    lstGames->setMinimumWidth(460);

    auto* player = new QHBoxLayout;
    player->addWidget(lbPlayer);
    player->addWidget(cmbPlayer, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {btResume, btNewGame, btCancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbQuestion);
    layout->addWidget(lstGames);
    layout->addLayout(player);
    layout->addLayout(buttons);

    connect(lstGames, &QListWidget::currentRowChanged, this, &TfrmResume::ShowPlayers);
    // Going through the button means a double click does nothing while btResume is disabled.
    connect(lstGames, &QListWidget::itemDoubleClicked, btResume, &QPushButton::click);
    // Resume and NewGame both accept the dialog, so its result alone cannot tell them apart;
    // Choice does, and is set before the dialog closes.
    const auto choose = [this](TChoice choice) {
        Choice = choice;
        choice == TChoice::Cancel ? reject() : accept();
    };
    connect(btResume, &QPushButton::clicked, this, [choose] { choose(TChoice::Resume); });
    connect(btNewGame, &QPushButton::clicked, this, [choose] { choose(TChoice::NewGame); });
    connect(btCancel, &QPushButton::clicked, this, [choose] { choose(TChoice::Cancel); });
    btResume->setDefault(true);
    // Comes after the connections: the change to row 0 runs ShowPlayers, which fills the player
    // box for the first game.
    lstGames->setCurrentRow(0);
}

QString TfrmResume::ChosenFile() const {
    const int row = lstGames->currentRow();
    // Without a selected row the path is empty, and Games is not indexed with -1.
    return row < 0 ? QString() : Games[static_cast<std::size_t>(row)].Path;
}

QString TfrmResume::ChosenPlayer() const {
    return cmbPlayer->currentText();
}

void TfrmResume::ShowPlayers() {
    // Emptied before the row is checked, so names of the game selected before cannot linger.
    cmbPlayer->clear();
    const int row = lstGames->currentRow();
    btResume->setEnabled(row >= 0);
    if (row < 0)
        return;
    for (const std::string& name : Games[static_cast<std::size_t>(row)].Players)
        cmbPlayer->addItem(FromWire(name));
    // MatchFixedString ignores case, so "ann" finds "Ann". When the name did not play in this
    // game, findText gives -1 and the box stays on its first player.
    if (const int last = cmbPlayer->findText(LastName, Qt::MatchFixedString); last >= 0)
        cmbPlayer->setCurrentIndex(last);
}

} // namespace kelvo::app
