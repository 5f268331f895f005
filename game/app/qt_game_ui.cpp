#include "app/qt_game_ui.h"

#include "app/board_window.h"
#include "app/chat_link.h"
#include "app/wire_text.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <iostream>
#include <numeric>

namespace kelvo::app {

namespace {
// The game's texts are single-byte strings, as the network carries them.
QString Text(const std::string& text) {
    return FromWire(text);
}

// Texts from other players' programs are never read as markup.
int PlainBox(QWidget* owner, QMessageBox::Icon icon, const QString& text,
             QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QStringLiteral("Tolvaren"), text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

constexpr int BasicResourceCount = 5;

// A dialog that demands its choice: Escape and the close button do not end it.
class TDemandingDialog : public QDialog {
public:
    explicit TDemandingDialog(QWidget* owner, const QString& caption) : QDialog(owner) {
        setWindowTitle(caption);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    void reject() override {}
};
} // namespace

int ChatColour(TColor colour) {
    return colour.Red | colour.Green << 8 | colour.Blue << 16;
}

// The panels show the game as it stands while the player is asked anything: a handler may still
// be applying the message that asks.
QWidget* TQtGameUi::Owner() const {
    if (Board) {
        Board->RepaintPlayers();
        return Board.data();
    }
    return MainWindow.data();
}

// Before a game window exists (in the lobby) the lines are diagnostics for whoever started us.
void TQtGameUi::AddLogLine(const std::string& text) {
    if (Board)
        Board->AddLogLine(Text(text));
    else
        std::clog << text << '\n';
}

void TQtGameUi::AddChatLine(const std::string& text, const std::string& senderName, TColor colour) {
    Chat.addLine(Text(text), Text(senderName), QString(), ChatColour(colour));
    if (Board)
        Board->AddChatLine(Text(senderName), Text(text));
}

void TQtGameUi::PlaySound(TEventSound sound) {
    Sounds.PlaySound(sound);
}

void TQtGameUi::SetCommand(const std::string& prompt) {
    if (Board)
        Board->SetCommand(Text(prompt));
}

void TQtGameUi::RedrawBoard() {
    if (Board)
        Board->RenderBoard();
}

void TQtGameUi::RedrawTile(TPoint tile) {
    if (Board)
        Board->DrawTile(tile);
}

void TQtGameUi::HighlightAction(TPoint pixel) {
    if (Board)
        Board->HighlightAction(pixel);
}

void TQtGameUi::RepaintPlayers() {
    if (Board)
        Board->RepaintPlayers();
}

void TQtGameUi::ShowMessage(const std::string& text) {
    PlainBox(Owner(), QMessageBox::Warning, Text(text), QMessageBox::Ok);
}

bool TQtGameUi::AskYesNo(const std::string& question) {
    return PlainBox(Owner(), QMessageBox::Question, Text(question), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// A plain picker until the game table's resource panel takes over: one box per kind, and "Ok"
// only once exactly `count` are picked, so the dialog demands its choice.
TResourceCounts TQtGameUi::ChooseResources(const TResourceRequest& request) {
    const int count = request.Count;
    const bool commoditiesToo = request.Kinds != TResourceKinds::Raw;
    const TResourceCounts* fromHand = request.Bound ? &*request.Bound : nullptr;
    TDemandingDialog dialog(Owner(), Text(request.Caption));
    auto* form = new QFormLayout(&dialog);
    const int kinds = commoditiesToo ? ResourceKindCount : BasicResourceCount + 1;
    std::array<QSpinBox*, ResourceKindCount> boxes{};
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    const auto total = [&] {
        return std::accumulate(boxes.begin(), boxes.end(), 0,
                               [](int sum, QSpinBox* box) { return sum + (box ? box->value() : 0); });
    };
    const auto update = [&] { buttons->button(QDialogButtonBox::Ok)->setEnabled(total() == count); };
    for (int kind = 1; kind < kinds; ++kind) {
        auto* box = new QSpinBox;
        box->setRange(0, fromHand ? (*fromHand)[static_cast<std::size_t>(kind)] : count);
        QObject::connect(box, &QSpinBox::valueChanged, &dialog, update);
        boxes[static_cast<std::size_t>(kind)] = box;
        form->addRow(
            QString::fromLatin1(ResourceNames[static_cast<std::size_t>(kind)].data(),
                                static_cast<qsizetype>(ResourceNames[static_cast<std::size_t>(kind)].size())),
            box);
    }
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    update();
    dialog.exec();
    TResourceCounts chosen{};
    for (int kind = 1; kind < kinds; ++kind)
        chosen[static_cast<std::size_t>(kind)] =
            static_cast<std::uint8_t>(boxes[static_cast<std::size_t>(kind)]->value());
    return chosen;
}

void TQtGameUi::SetButtons(int mask) {
    if (Board)
        Board->SetButtons(mask);
}

bool TQtGameUi::AskOkCancel(const std::string& text) {
    return PlainBox(Owner(), QMessageBox::Warning, Text(text), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

TCardChoice TQtGameUi::ChooseCard(const TCardRequest&) {
    return {};
}

std::array<int, 2> TQtGameUi::ChooseDice() {
    return {1, 1};
}

bool TQtGameUi::AskShip() {
    return AskYesNo("Build a ship?");
}

int TQtGameUi::ChooseVictim(const std::vector<int>& seats) {
    if (seats.empty())
        return -1;
    TDemandingDialog dialog(Owner(), QStringLiteral("Pick a victim"));
    auto* names = new QComboBox;
    for (int seat : seats)
        names->addItem(PlayerName ? Text(PlayerName(seat)) : QString::number(seat));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(names);
    layout->addWidget(buttons);
    dialog.exec();
    return seats[static_cast<std::size_t>(names->currentIndex())];
}

void TQtGameUi::ShowTurn(int turnNumber, const std::string& activePlayerName) {
    if (Board)
        Board->ShowTurn(turnNumber, Text(activePlayerName));
}

void TQtGameUi::ShowDice(int first, int second, int event) {
    Sounds.PlaySound(DiceSound(first + second));
    if (Board)
        Board->ShowDice(first, second, event);
}

void TQtGameUi::ShowGameOver() {
    if (Board)
        Board->ShowGameOver();
}

} // namespace kelvo::app
