#pragma once
// A person at a program whose turns its computer plays: besides, at moments of the caller's
// choosing, the person clicks the bank button and the trade window's buttons with random choices,
// whether or not the program's last action has come back from the host.

#include "engine/session.h"
#include "engine/trade.h"
#include "ports/game_ui.h"
#include "rules/bank.h"

namespace kelvo::test {

class TClickingPerson {
public:
    TClickingPerson(TGameSession& session, TTrade& trade, TRandom& random)
        : Session(session), Trade(trade), Random(random) {}

    // True when the person clicked something.
    bool Click() {
        const TGame& game = Session.Game;
        if (!game.IsSeat(game.LocalPlayer))
            return false;
        if (const TTradeWindow* window = Trade.Window()) {
            AnswerTrade(*window);
            return true;
        }
        // The board enables the bank button with the trade button.
        if (game.IsLocal(game.ActivePlayer) && (game.ButtonMask & cbTrade) != 0) {
            Bank();
            return true;
        }
        return false;
    }

private:
    // The bank dialog as the bank button opens it, with a pay and a receive picked at random.
    void Bank() {
        const TGame& game = Session.Game;
        if (!game.GameRules.TradeAfterBuild && game.Player(game.LocalPlayer).BuiltThisTurn)
            return;
        TBankExchange bank(Session, BankItems(game, game.LocalPlayer));
        const int items = static_cast<int>(bank.Items.size());
        bank.Confirm(Random.Uniform(items), Random.Uniform(items));
    }

    void AnswerTrade(const TTradeWindow& window) {
        const int me = Session.Game.LocalPlayer;
        if (window.Initiator == me) {
            // A deal with whoever's row the person clicks, or the session's end.
            if (Random.Uniform(4) == 0)
                Trade.ClickCancel(me);
            else
                Trade.ClickOk(Random.Uniform(SeatCount));
            return;
        }
        switch (Random.Uniform(4)) {
        case 0:
            Trade.ClickNoWay(me);
            break;
        case 1:
            Trade.ClickCancel(me);
            break;
        case 2:
            Trade.SetOffer(me, Negated(window.TraderRow.Offer));
            Trade.ClickOk(me);
            break;
        default:
            Trade.SetOffer(me, CounterOffer(window.Commodities));
            Trade.ClickOk(me);
            break;
        }
    }

    // One of a kind given for one of another kind asked.
    TResourceCounts CounterOffer(bool commodities) {
        const int kinds = (commodities ? LastCommodity : LastRawMaterial) - FirstRawMaterial + 1;
        TResourceCounts offer{};
        const int given = FirstRawMaterial + Random.Uniform(kinds);
        const int asked = FirstRawMaterial + Random.Uniform(kinds);
        offer[static_cast<std::size_t>(given)] = 1;
        if (asked != given)
            offer[static_cast<std::size_t>(asked)] = -1;
        return offer;
    }

    TGameSession& Session;
    TTrade& Trade;
    TRandom& Random;
};

} // namespace kelvo::test
