#pragma once
// parlor's one window: the chat of a game, and ready-made messages on the function keys.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace parlor {

// Controls carry their names as object names. The window is made hidden: a game that starts
// parlor shows it when it wants it, with Show(true) or through a line while auto pop-up is on.
class TfrmChat : public QWidget {
    Q_OBJECT

public:
    // One ready-made message per function key.
    static constexpr int DefaultMessageCount = 12;
    static constexpr int MaxMessageLength = 80;

    explicit TfrmChat(QWidget* parent = nullptr);

    // Appends `sender` in bold in `color`, then `text` and a line break in white, both as plain
    // text; pops the window up first while auto pop-up is on.
    void AddLine(const QString& text, const QString& sender, const QColor& color);
    // Makes `text` ready-made message `index` (F1 is 1), filling the list up to it with "-". Throws
    // std::out_of_range for an index without a function key, changing nothing.
    void SetDefaultMessage(int index, const QString& text);
    // Restores the window, brings it to the front and puts the focus into the message box; or
    // minimises it.
    void ShowChat(bool visible);
    void SetAutoPopUp(bool checked);
    // While a game holds parlor the close box only minimises, as "Hide" does: the game goes on
    // sending lines and showing the window.
    void SetKeptOpen(bool keptOpen);
    // The line that SendRequested asked for went out: the box empties for the next one.
    void MessageSent();

signals:
    // Send was pressed, by button, Enter or a function key; `text` is what the message box holds.
    void SendRequested(const QString& text);

protected:
    // The window sees every key of its controls before they do.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool HandleKeyPress(QWidget* watched, int key);
    bool HandleKeyRelease(int key);
    void BringToFront();
    void Minimise();
    void ChooseFont();
    void ChooseColor();

    bool KeptOpen = false;
    QWidget* Panel1;
    QLabel* Label1;
    QComboBox* cbxMessage;
    QPushButton* btSend;
    QPushButton* btHide;
    QPushButton* btClear;
    QCheckBox* chkAutoPopUp;
    QTextEdit* reChat;
};

} // namespace parlor
