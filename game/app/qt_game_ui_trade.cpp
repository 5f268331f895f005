// The trading windows of the Qt user interface.

#include "app/bank_dialog.h"
#include "app/qt_game_ui.h"
#include "app/trade_window.h"

namespace kelvo::app {

void TQtGameUi::OpenTradeWindow(TTrade& trade) {
    (new TfrmTrade(trade, Owner()))->ExecLater();
}

void TQtGameUi::ShowBankDialog(TBankExchange& bank) {
    TfrmBank dialog(bank, Owner());
    dialog.exec();
}

} // namespace kelvo::app
