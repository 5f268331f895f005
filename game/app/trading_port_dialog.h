#pragma once
// The "Trading port" window: a raw material and an opponent are chosen, the offer goes out and the
// window waits for the answer while messages flow. It shows the core's port and hands every click
// back to it.

#include "engine/trading_port.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace kelvo::app {

class TGrondStofPanel;

class TfrmTradingPort : public QDialog, public TTradingPortObserver {
    Q_OBJECT
public:
    explicit TfrmTradingPort(TTradingPort& port, QWidget* parent = nullptr);
    ~TfrmTradingPort() override;

    // Opens it modally once the handler that created it has returned.
    void ExecLater();

    void TradingPortChanged() override;

    TGrondStofPanel* Picker;
    QListWidget* lstPlayers;
    QPushButton* btTrade;
    QPushButton* btClose;
    QLabel* lbWait;

    // The window has no close box: it ends through "Close".
    void reject() override {}

private:
    TTradingPort& Port;
    // Showing the port's state is no edit of it.
    bool Showing = false;
};

} // namespace kelvo::app
