// The trading windows of the Qt user interface.

#include "app/bank_dialog.h"
#include "app/board_window.h"
#include "app/game_rules_dialog.h"
#include "app/statistics_window.h"
#include "app/qt_game_ui.h"
#include "app/trade_window.h"
#include "app/trading_port_dialog.h"

namespace kelvo::app {

// The rules and the dice statistics make way for the trade, as the trade's opening asks.
void TQtGameUi::OpenTradeWindow(TTrade& trade) {
    if (Board)
        for (QDialog* dialog : Board->findChildren<QDialog*>())
            if ((qobject_cast<TfrmStatistics*>(dialog) || qobject_cast<TfrmGameRules*>(dialog)) &&
                dialog->isVisible()) {
                dialog->hide();
                dialog->done(QDialog::Rejected);
            }
    (new TfrmTrade(trade, Owner()))->ExecLater();
}

void TQtGameUi::ShowBankDialog(TBankExchange& bank) {
    TfrmBank dialog(bank, Owner());
    dialog.exec();
}

void TQtGameUi::OpenTradingPort(TTradingPort& port) {
    (new TfrmTradingPort(port, Owner()))->ExecLater();
}

} // namespace kelvo::app
