/*
 * Settles a barbarian attack and the loss of a city that may follow. BarbarianAttack compares the
 * strengths and leaves the outcome in Report, Saviours and ChoosesDeck, which TellBarbarianAttack
 * reads, so it has to run second. A local player who must give up a city names it through
 * PillageCity, which only sends a message; OnPillage changes the board when that message arrives.
 * KnightHooks makes these steps available to the turn code.
 */
#include "engine/barbarians.h"

#include "engine/commands.h"
#include "rules/apply_builds.h"
#include "rules/board_lookup.h"
#include "rules/build_checks.h"
#include "rules/knights.h"
#include "rules/routes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

// Counts every player's knight strength and cities that can be pillaged; returns the barbarians'
// strength (every city) and the island's (every active knight).
std::pair<int, int> CountStrengths(TGame& game) {
    // Both fields are running sums, so without this reset the last attack's figures would be added
    // to this one's.
    for (TPlayer& player : game.Players) {
        player.KnightStrength = 0;
        player.CityCount = 0;
    }
    int barbarians = 0;
    int knights = 0;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            const TCorner& corner = game.Corners[{x, y}];
            // Counted before the owner is checked, so a city whose owner holds no seat still
            // strengthens the barbarians.
            barbarians += IsCity(corner.Piece) ? 1 : 0;
            if (!game.IsSeat(corner.Owner))
                continue;
            TPlayer& owner = game.Player(corner.Owner);
            // Only pieces in this range count as cities a player can lose, while the barbarians'
            // strength above goes by IsCity.
            if (corner.Piece >= cpCity && corner.Piece <= cpSabotagedCity)
                owner.CityCount += 1;
            if (corner.Piece == cpKnight1Active || corner.Piece == cpKnight2Active ||
                corner.Piece == cpKnight3Active) {
                const int level = KnightSlotStrength(KnightSlotAt(corner));
                owner.KnightStrength += level;
                knights += level;
            }
        }
    return {barbarians, knights};
}

} // namespace

TBarbarians::TBarbarians(TGameSession& session, TTurns& turns)
    : Session(session), Game(session.Game), Turns(turns) {
    session.Bind(*this);
}

// Returns true when the local player has to give up a city. The strengths are counted first
// because the knights are put to rest at the end, and a resting knight adds nothing to the count.
bool TBarbarians::BarbarianAttack() {
    const auto [barbarians, knights] = CountStrengths(Game);
    const int local = Game.LocalPlayer;
    bool losesCity = false;
    // The results of the previous attack go first; Saviours in particular is built by appending.
    ChoosesDeck = false;
    Saviours.clear();
    if (barbarians == 0) {
        Game.Ui.PlaySound(soBarbariansLose);
        Game.Ui.AddLogLine("There is no Barbarian-army because there are no cities");
        Report = TBarbarianReport::NoCity;
    } else if (knights < barbarians) {
        // Only a strictly weaker island loses: with 4 cities, a knight strength of 3 ends up here,
        // while 4 holds the barbarians off.
        Game.Ui.PlaySound(soBarbariansWin);
        int weakest = 99; // stays so when nobody has a city to lose
        // Players without a city are left out, or one of them could set the minimum and shield the
        // rest. With strengths 0 (no city), 1 and 3 the weakest is 1, and that player loses a
        // city.
        for (const TPlayer& player : Game.Players)
            if (player.CityCount > 0)
                weakest = std::min(weakest, player.KnightStrength);
        // Only the local player's fate is decided here. Players tied for weakest each meet the
        // test, so several can lose a city in one attack.
        losesCity = Game.IsSeat(local) && Game.Player(local).KnightStrength == weakest &&
                    Game.Player(local).CityCount > 0;
        if (!losesCity)
            Game.Ui.AddLogLine("The barbarians did not harm you.");
        Report = losesCity ? TBarbarianReport::LoseCity : TBarbarianReport::Unharmed;
    } else {
        Game.Ui.PlaySound(soBarbariansLose);
        int strongest = 0;
        // The knights matched at least one city to get here, so the maximum ends above 0 and a
        // player without active knights cannot be a saviour.
        for (const TPlayer& player : Game.Players)
            strongest = std::max(strongest, player.KnightStrength);
        std::vector<int> saviours;
        for (const TPlayer& player : Game.Players)
            if (player.KnightStrength == strongest)
                saviours.push_back(player.Seat);
        for (int seat : saviours)
            Saviours += (Saviours.empty() ? "" : " and ") + Game.Player(seat).GetPlayerName();
        // A lone saviour gets the victory card at once. Tied saviours get none; if the local
        // player is among them, ChoosesDeck makes TellBarbarianAttack ask for a deck.
        if (saviours.size() == 1) {
            Game.Player(saviours.front()).AddVictoryCard();
            Game.Ui.AddLogLine(Saviours + " is saviour of Kelvo and receives one victory point.");
            Report =
                saviours.front() == local ? TBarbarianReport::OwnSaviour : TBarbarianReport::OtherSaviour;
        } else {
            Game.Ui.AddLogLine(Saviours + " are the saviours of Kelvo and draw a developmentcard");
            ChoosesDeck = std::ranges::find(saviours, local) != saviours.end();
            Report = TBarbarianReport::SeveralSaviours;
        }
    }
    // After every attack, whatever its outcome, every knight on the board rests.
    Present(Game, SetKnightsActive(Game, AllOwners, false));
    return losesCity;
}

void TBarbarians::TellBarbarianAttack() {
    // A player who may choose a deck gets that question instead of the report, and the choice goes
    // out as a message.
    if (!ChoosesDeck) {
        Game.Ui.ReportBarbarianAttack(Report, Saviours);
        return;
    }
    const TDeckKind deck = Game.Ui.ChooseProgressDeck();
    Session.Send(TCardMessage{SeatField(Game.LocalPlayer), Nobody, csSaviourChoice, ByteField(deck), 0,
                              CardToBeDrawn});
}

TVerdict TBarbarians::PillageCity(TPoint corner) {
    TVerdict verdict = ReportRefusal(Game, ValidateBarbarianCity(Game, Game.LocalPlayer, corner));
    if (!verdict.Accepted())
        return verdict;
    // Reached only after the check has passed, so a refusal leaves the mode alone and another
    // corner can be tried.
    Game.SetMode(TBoardMode::Wait);
    // Applied when it comes back from the host, like everywhere else: applying it here first as
    // well would take a second city away. The clean-up waits for it (OnPillage).
    Session.Send(TPillageMessage{SeatField(Game.LocalPlayer), corner});
    return verdict;
}

// Applies the loss for whichever player the message names, but only the local player's own loss
// leads on to the clean-up.
void TBarbarians::OnPillage(const TPillageMessage& message) {
    RequireSeat(Game, message.Player);
    Present(Game, ReduceCity(Game, message.Player, message.Corner));
    Present(Game, AwardLongestRoute(Game));
    // Only now has this copy lost the city and its wall, which the hand limit of the clean-up counts.
    if (Game.IsLocal(message.Player))
        Session.AfterMessage([this] { Turns.CleanUpAfterDice(); });
}

// The hooks capture both objects by reference, so the knights and the barbarians must outlive the
// hooks returned here.
TTurnHooks KnightHooks(TKnights& knights, TBarbarians& barbarians) {
    TTurnHooks hooks;
    hooks.BarbarianAttack = [&barbarians](TGameSession&) { return barbarians.BarbarianAttack(); };
    hooks.TellBarbarianAttack = [&barbarians](TGameSession&) { barbarians.TellBarbarianAttack(); };
    hooks.PlayerLeft = [&knights](TGameSession&, int seat) { knights.SettleChoicesOf(seat); };
    return hooks;
}

} // namespace kelvo
