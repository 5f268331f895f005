#include "app/qt_game_ui.h"

#include "app/board_window.h"
#include "app/chat_link.h"
#include "app/wire_text.h"

#include <QMessageBox>

#include <iostream>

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

void TQtGameUi::SetCommand(TBoardMode mode) {
    if (Board)
        Board->SetCommand(mode);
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

void TQtGameUi::SetButtons(int mask) {
    if (Board)
        Board->SetButtons(mask);
}

bool TQtGameUi::AskOkCancel(const std::string& text) {
    return PlainBox(Owner(), QMessageBox::Warning, Text(text), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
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
