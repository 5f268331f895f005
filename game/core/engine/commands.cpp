/*
 * Shows the player why a command was refused and passes the verdict back unchanged, and sends a
 * price to the bank as a payment from the local seat.
 */
#include "engine/commands.h"

#include "ports/game_ui.h"

namespace kelvo {

TVerdict ReportRefusal(TGame& game, TVerdict verdict, TRefusalSound sound) {
    if (verdict.Accepted() || verdict.Message.empty())
        return verdict;
    if (sound == TRefusalSound::Error)
        game.Ui.PlaySound(soError);
    game.Ui.ShowMessage(verdict.Message);
    return verdict;
}

void PayToBank(TGameSession& session, const TResourceCounts& price) {
    session.Send(TTransferMessage{SeatField(session.Game.LocalPlayer), Nobody, price}, tfPayment);
}

} // namespace kelvo
