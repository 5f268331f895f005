#pragma once
// The chat window built into the game program, for players who choose it over parlor's window
// ("OldMethod"). It only sends: received lines go to parlor and to the board's chat log.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace kelvo::app {

inline constexpr int InProcessChatCapacity = 116;

class TfrmChat : public QWidget {
    Q_OBJECT
public:
    explicit TfrmChat(QWidget* parent = nullptr);

    QLineEdit* edtMessage;
    QPushButton* Button1;
    QPushButton* btClear;
    QTextEdit* reChat;

signals:
    void LineTyped(const QString& text);

private:
    void Send();
};

} // namespace kelvo::app
