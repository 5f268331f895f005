// The trading windows of the Qt user interface.

#include "app/bank_dialog.h"
#include "app/qt_game_ui.h"
#include "app/trade_window.h"
#include "app/trading_port_dialog.h"

namespace kelvo::app {

void TQtGameUi::OpenTradeWindow(TTrade& trade) {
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
