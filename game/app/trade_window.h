#pragma once
// The "Trading" window: the initiator's row on top, a status bar, and a row for every other player.
// It shows the trade session's window as the core keeps it and hands every click back to it.

#include "engine/trade.h"

#include <QDialog>
#include <QFrame>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kelvo::app {

class TGrondStofPanel;

// One row: the player's colour and name, two pickers bound to the row's offer and three buttons.
class TfraTrade : public QFrame {
    Q_OBJECT
public:
    TfraTrade(TTrade& trade, const TTradeRow& row, bool initiatorRow, bool commodities, QWidget* parent);

    void Show(const TTradeRow& row);

    const int PlayerIndex;
    QLabel* lbColor;
    QLabel* lbName;
    TGrondStofPanel* Left;
    TGrondStofPanel* Right;
    QPushButton* btNoWay;
    QPushButton* btCancel;
    QPushButton* btOk;

private:
    TTrade& Trade;
    // Showing the model's offer is no edit of it.
    bool Showing = false;
};

class TfrmTrade : public QDialog, public TTradeObserver {
    Q_OBJECT
public:
    TfrmTrade(TTrade& trade, QWidget* parent = nullptr);
    ~TfrmTrade() override;

    // Opens it modally once the handler that created it has returned.
    void ExecLater();

    void TradeChanged() override;
    void TradeClosed() override;

    TfraTrade* TraderRow;
    std::array<TfraTrade*, SeatCount> Rows{};
    QLabel* StatusBar;

    // The window has no close box: players leave with their row's buttons.
    void reject() override {}

private:
    TTrade& Trade;
    bool Closed = false;
    std::optional<TTradeWindow> Seen; // as last shown, for what the player is told at the close
};

} // namespace kelvo::app
