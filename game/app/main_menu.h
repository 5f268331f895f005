#pragma once
// The main menu: the first and last window of the game program.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace kelvo::app {

inline constexpr char VersionText[] = "version 3.4.0 Beta ";

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // `helpPage` is opened by F1 when it exists.
    explicit TfrmMain(QString helpPage, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* lbVersion;
    QPushButton* btHost;
    QPushButton* btJoin;
    QPushButton* btEditor;
    QPushButton* btExit;

    // Asked before the window closes; false keeps the program running (a map not yet saved).
    std::function<bool()> MayClose;

signals:
    void HostRequested();
    void JoinRequested();
    void EditorRequested();
    // The context menu's "Options...".
    void OptionsRequested();
    // The window is closing: the program ends.
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString HelpPage;
};

} // namespace kelvo::app
