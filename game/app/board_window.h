#pragma once
// The window of a running game: the prompt line, the game log, the chat log and the chat button.
// The board drawing and its commands join it as they are built.

#include <QMainWindow>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kelvo::app {

class TfrmBoard : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmBoard(QWidget* parent = nullptr);

    void SetCommand(const QString& prompt);
    void AddLogLine(const QString& text);
    // "%s %s": the sender's name (ending in ": ") and the text.
    void AddChatLine(const QString& senderName, const QString& text);
    void ShowTurn(const QString& text);
    void ShowDice(int first, int second, int event);

    QLabel* lbCommand;
    QLabel* lbTurn;
    QLabel* lbDice;
    QListWidget* lstLog;
    QPlainTextEdit* memChat;
    QPushButton* btChat;

signals:
    void ChatRequested();
    // The player closed the window: the game is over for this program.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace kelvo::app
