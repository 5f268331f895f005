/*
 * Judges whether the rules allow a seat's message as the game stands, and keeps the claims of the
 * turn on which those judgements rest. RefereeRefusal finds the check for the message type in a
 * table; the check changes nothing and returns the reason for refusal, or an empty string when the
 * action may go ahead. ActionPrice works out the cost from the same state. The Spend and Note
 * functions then record in game.Claims and in the players what an action has used up or opened, so
 * prices and checks have to be taken before the matching record is made.
 */
#include "engine/referee.h"

#include "engine/cards.h"

#include "rules/apply_builds.h"
#include "rules/bank.h"
#include "rules/board_lookup.h"
#include "rules/build_checks.h"
#include "rules/card_rules.h"
#include "rules/knights.h"
#include "rules/robber.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kelvo {

namespace {

// An empty string means acceptance throughout these checks, so a refusal that carries no message
// gets a general text; passed on empty, it would count as accepted.
std::string Why(const TVerdict& verdict) {
    if (verdict.Accepted())
        return {};
    return verdict.Message.empty() ? "the rules do not allow it" : verdict.Message;
}

std::string Active(const TGame& game, int seat) {
    return seat == game.ActivePlayer ? std::string() : "its player is not the active player";
}

// Keeps the earlier of two refusals. Both arguments are evaluated before the call, so the second
// check runs even when the first has refused and must cope with that state.
std::string Either(std::string first, std::string second) {
    return first.empty() ? second : first;
}

// Adds up in an int, as the sum of several eight-bit counts may not fit in eight bits. Negative
// counts subtract: 3 and -3 give 0, so callers that need a real quantity test NoneNegative first.
int ResourceTotal(const TResourceCounts& counts) {
    int total = 0;
    for (const std::int8_t count : counts)
        total += count;
    return total;
}

bool NoneNegative(const TResourceCounts& counts) {
    return std::ranges::none_of(counts, [](std::int8_t count) { return count < 0; });
}

// The played card whose follow-up the active player may still take: the card, uses below `uses`.
bool FollowUpOpen(const TGame& game, TCard card, int uses = 1) {
    // CardUses starts at 0 when a card is played, so with the default limit of 1 the follow-up is
    // open until it has been noted once. For the cards in TakingCards the same field holds one bit
    // per giver instead, so this comparison does not suit them.
    return game.Claims.CardIs(card) && game.Claims.CardUses < uses;
}

bool FreeRouteOpen(const TSharedGame& game) {
    return game.Claims.FreeRoutes > 0;
}

// The cards that take resources from other players, and how many of one kind each takes from one
// giver (0: all of it); the Master Trader takes any two.
struct TTaking {
    TCard Card;
    // Zero sets no limit; -1 marks the Master Trader, which TakeRefusal judges by the giver's
    // score and GiftCount instead of a fixed cap.
    int Cap;
};
constexpr std::array<TTaking, 4> TakingCards{{{card::Monopoly, 0},
                                              {card::CommodityMonopoly, 1},
                                              {card::RawMaterialsMonopoly, 2},
                                              {card::MasterTrader, -1}}};

// Null when the card in play takes from nobody. Otherwise the pointer leads into the constant
// table, so it stays valid after the claims change.
const TTaking* TakingInPlay(const TSharedGame& game) {
    const auto found = std::ranges::find_if(TakingCards, [&](const TTaking& t) { return game.Claims.CardIs(t.Card); });
    return found == TakingCards.end() ? nullptr : &*found;
}

// What a build costs its sender now: the played cards' favours and the set-up turns make it free.
TResourceCounts BuildPrice(const TGame& game, int seat, const TBuildMessage& build) {
    // A lift costs nothing, and neither does setting the ship down again, through ShipLifted
    // below. In turns 1 and 2 every piece is free, whatever the favours say.
    if (build.Operation == boLift || game.TurnNumber <= 2)
        return NoResources;
    const TPlayer& player = game.Player(seat);
    switch (build.Piece) {
    case cpSettlement:
    case cpIslandSettlement:
        return CostSettlement;
    case cpCity:
        // The corner comes from a message, so it is tested before it is used as an index. A
        // sabotaged city has its own repair price; the player's city price applies only to the
        // other corners.
        return IsPlayableCorner(build.Corner1) && game.Corners[build.Corner1].Piece == cpSabotagedCity
                   ? CostRepairCity
                   : CityPrice(player);
    case cpCityWalls:
        return player.EngineerActive ? NoResources : CostCityWall;
    case cpRoad:
        return FreeRouteOpen(game) ? NoResources : CostRoad;
    case cpShip:
        // A ship can be free for two reasons at once. SpendBuildFavours then uses up the lift and
        // leaves the free route for a later piece.
        return FreeRouteOpen(game) || game.Claims.ShipLifted ? NoResources : CostShip;
    default:
        return NoResources;
    }
}

TResourceCounts KnightPrice(const TGame& game, int seat, const TKnightMessage& knight) {
    switch (knight.SubAction) {
    case ksBuild:
        return CostKnight;
    case ksActivate:
        return CostActivateKnight;
    case ksUpgrade:
        // NoteKnightAction counts this favour down, so the price must be read first: with one free
        // upgrade left it is nothing before the count and CostKnight after it.
        return game.Player(seat).FreeKnightUpgrades > 0 ? NoResources : CostKnight;
    default:
        return NoResources;
    }
}

// ---- One check per message type.

std::string DiceRefusal(const TGame& game, int seat, const TGameMessage&) {
    if (game.TurnNumber < 3)
        return "no dice are thrown in the set-up turns";
    if (game.Claims.DiceThrown)
        return "the dice were thrown this turn already";
    return Active(game, seat);
}

// What a card that takes allows: one kind, at most its cap, once from each giver (the Master
// Trader: from one player with more points, as many as that player gives).
std::string TakeRefusal(const TGame& game, int seat, const TTransferMessage& t) {
    const TTaking* taking = TakingInPlay(game);
    if (taking == nullptr || seat != game.ActivePlayer)
        return "the game owes its player nothing from another player";
    // CardUses has one bit per giver: after taking from seats 0 and 2 it is 1 + 4 = 5, and another
    // transfer from seat 2 meets the bit 4 and is refused. IsSeat comes first so that neither the
    // shift nor the later Player call gets a number outside the seats.
    if (!game.IsSeat(t.Giver) || t.Giver == seat || (game.Claims.CardUses & (1 << t.Giver)) != 0)
        return "it takes from that player once only";
    const int kinds = static_cast<int>(std::ranges::count_if(t.Resources, [](std::int8_t n) { return n != 0; }));
    const int total = ResourceTotal(t.Resources);
    // Here a bit for any giver closes the card, so the whole gift has to come in one transfer. A
    // giver with an equal score is refused, while the kinds may be mixed as long as their total
    // stays within GiftCount.
    if (taking->Cap < 0) {
        const TPlayer& giver = game.Player(t.Giver);
        if (game.Claims.CardUses != 0 || giver.Score <= game.Player(seat).Score || total > GiftCount(giver))
            return "the Master Trader takes two resources from one player with more points";
        return {};
    }
    // With a cap of 2, two of one kind pass, but one each of two kinds are refused although the
    // total is also 2. A transfer of nothing passes too, which covers a giver who holds none of
    // the kind.
    if (kinds > 1 || (taking->Cap > 0 && total > taking->Cap))
        return "a monopoly takes one kind, at most its share";
    return {};
}

std::string TransferRefusal(const TGame& game, int seat, const TGameMessage& message) {
    const auto& t = std::get<TTransferMessage>(message.Payload);
    switch (message.Kind) {
    case tfBankExchange:
        return BankTradeRefusal(game, t);
    case tfDeal: {
        // The initiator sends the deal and always stands as the receiver, even when mainly giving;
        // the sign of each count shows the direction.
        if (game.TradeInitiator != seat || t.Receiver != seat || !game.IsSeat(t.Giver) || t.Giver == seat)
            return "no trade session of its player is open with that player";
        // Positive counts go from the giver to the initiator, negative ones the other way.
        const TPlayer& giver = game.Player(t.Giver);
        const TPlayer& receiver = game.Player(seat);
        for (int kind = 0; kind < ResourceKindCount; ++kind) {
            // For +2 of one kind and -1 of another, the giver must hold 2 of the first and the
            // initiator 1 of the second. The count is widened to int, so its negation cannot
            // overflow.
            const int count = t.Resources[static_cast<std::size_t>(kind)];
            if ((count > 0 && giver.GetResource(kind) < count) || (count < 0 && receiver.GetResource(kind) < -count))
                return "a side does not hold what it gives";
        }
        return {};
    }
    case tfFreeChoice:
        if (t.Giver != Nobody || t.Receiver != seat || !NoneNegative(t.Resources))
            return "a free choice comes from the bank to its own player";
        // NoteTransfer lowers the debt with each choice, so it may be collected in parts: of 2
        // owed, taking 1 leaves 1 to choose later. The test aids lift this limit but not the
        // conditions above.
        if (!game.TestAids && ResourceTotal(t.Resources) > game.Player(seat).FreeChoicesOwed)
            return "the bank owes its player fewer resources of its choice";
        return {};
    default:
        break;
    }
    // A payment, a discard or a present costs only its sender.
    if (t.Giver == seat && NoneNegative(t.Resources))
        return {};
    // Negative counts are stopped before TakeRefusal, which looks at the total: +5 and -3 would
    // otherwise count as a gift of 2 from the Master Trader.
    if (message.Kind == tfPresentOrTheft && t.Receiver == seat && NoneNegative(t.Resources))
        return TakeRefusal(game, seat, t);
    return "the game owes its player nothing";
}

std::string RobberRefusal(const TGame& game, int seat, const TGameMessage& message) {
    const auto& robber = std::get<TRobberMessage>(message.Payload);
    if (!game.Claims.RobberOpen)
        return "its player may not move the robber now";
    // NoPoint means that the robber has not been placed since the right to move it was opened.
    // After that, a message must name the tile recorded by NoteRobberPlaced.
    if (game.Claims.RobberPlaced != NoPoint && robber.Tile != game.Claims.RobberPlaced)
        return "the robber was moved already";
    // A victim whose hand emptied before the robber arrived loses nothing, but was a victim to name.
    const auto builtBeside = [&](int victim) {
        return std::ranges::any_of(TileCorners(robber.Tile), [&](TPoint c) {
            return game.Corners[c].Owner == victim && IsBuilding(game.Corners[c].Piece);
        });
    };
    if (robber.Victim != Nobody && (robber.Victim == seat || !builtBeside(robber.Victim)))
        return "its victim has nothing next to that tile";
    return Active(game, seat);
}

std::string ImprovementRefusal(const TGame& game, int seat, const TGameMessage& message) {
    const auto& improvement = std::get<TCityImprovementMessage>(message.Payload);
    // The price comes from ActionPrice, so the check uses the same figure that callers of that
    // function get.
    return Either(Active(game, seat),
                  Why(ValidateImprovement(game, seat, improvement.Track, ActionPrice(message, seat, game))));
}

std::string SwapRefusal(const TGame& game, int seat, const TGameMessage& message) {
    const auto& swap = std::get<TSwapNumbersMessage>(message.Payload);
    if (!FollowUpOpen(game, card::Inventor))
        return "no Inventor is in play";
    if (!IsSwappable(TileAt(game.Tiles, swap.FirstTile)) || !IsSwappable(TileAt(game.Tiles, swap.SecondTile)))
        return "2,6,8 and 12 are not allowed.";
    return Active(game, seat);
}

std::string TraderRefusal(const TGame& game, int seat, const TGameMessage&) {
    return FollowUpOpen(game, card::Trader) ? Active(game, seat) : "no Trader is in play";
}

std::string RemoveRouteRefusal(const TGame& game, int seat, const TGameMessage& message) {
    const auto& route = std::get<TRemoveRouteMessage>(message.Payload);
    if (!FollowUpOpen(game, card::Diplomat))
        return "no Diplomat is in play";
    return Either(Active(game, seat), Why(ValidateRemoveRoute(game, route.Corner1, route.Corner2)));
}

// The board's own check of the effect first, so that a knight action out of step is refused as it
// is when applied, then the sender's rules; a knight driven away by a card only while that card's
// follow-up is open.
std::string KnightRefusal(const TGame& game, int seat, const TGameMessage& message) {
    const auto& knight = std::get<TKnightMessage>(message.Payload);
    const TPoint a = knight.PointA;
    const TResourceCounts price = KnightPrice(game, seat, knight);
    // Fixes the order in which reasons are reported: not the active player, then out of step with
    // the board, then against the rules. All the verdicts have been worked out by the time this
    // runs, so none shields another from a bad point.
    const auto rules = [&](const TVerdict& inStep, const TVerdict& allowed) {
        return Either(Active(game, seat), Either(Why(inStep), Why(allowed)));
    };
    switch (knight.SubAction) {
    case ksBuild:
        return rules(CheckPlaceKnight(game, seat, 1, a), ValidateKnight(game, seat, 1, a, price));
    case ksActivate:
        return rules(CheckActivateKnight(game, seat, a), ValidateActivateKnight(game, seat, a, price));
    case ksUpgrade:
        return rules(CheckUpgradeKnight(game, seat, a), ValidateUpgradeKnight(game, seat, a, price));
    case ksMove: {
        // The target is judged only for a knight that may be used at all; otherwise the refusal of
        // the knight itself is reported.
        const TVerdict use = ValidateUseKnight(game, seat, a);
        return rules(CheckKnightMove(game, seat, a, knight.PointB),
                     use.Accepted() ? ValidateKnightTarget(game, seat, a, knight.PointB) : use);
    }
    case ksChaseRobber:
        return rules(CheckChaseRobber(game, seat, a), ValidateChaseRobber(game, seat, a));
    case ksIntrigue:
        if (!FollowUpOpen(game, card::Intrigue))
            return "no Intrigue is in play";
        // There is no separate board check for this action here, so an accepted verdict fills its
        // place and the target check decides.
        return rules(TVerdict::Accept(), ValidateIntrigueTarget(game, seat, a));
    case ksTurncoatChoose: {
        if (!FollowUpOpen(game, card::Turncoat))
            return "no Turncoat is in play";
        // In this sub-action Player names the one who gives up a knight, not the sender, so it is
        // looked up among the victims open to the sending seat.
        const std::vector<int> victims = TurncoatVictims(game, seat);
        return std::ranges::find(victims, static_cast<int>(knight.Player)) != victims.end()
                   ? Active(game, seat)
                   : "that player has no knight to give up";
    }
    // Sub-actions without a case pass, so a new one that the rules limit needs a case of its own.
    default:
        return {};
    }
}

// The checks of the build table's rows, with the price this player holds to pay.
std::string BuildRefusal(const TGame& game, int seat, const TGameMessage& message) {
    const auto& build = std::get<TBuildMessage>(message.Payload);
    if (std::string refusal = Active(game, seat); !refusal.empty())
        return refusal;
    const TPlayer& player = game.Player(seat);
    const TPoint a = build.Corner1;
    const TPoint b = build.Corner2;
    const bool setup = game.TurnNumber <= 2;
    // Outside a card's follow-up and a lifted ship, a player builds once the dice are thrown and
    // every clean-up after them is reported, as its own build menu allows.
    if (!setup && game.Claims.CardDeck == 0 && !game.Claims.ShipLifted) {
        if (!game.Claims.DiceThrown)
            return "the dice are not thrown yet";
        if (std::ranges::any_of(game.Players, [](const TPlayer& p) { return p.CleanupPending; }))
            return "the clean-up after the dice is still open";
    }
    // Lifts are settled before the piece switch, where the same cpShip would be judged as a newly
    // built ship with a price.
    if (build.Operation == boLift)
        return build.Piece == cpShip ? Why(ValidateMoveShip(game, seat, a, b)) : "only ships are lifted";
    const TResourceCounts price = BuildPrice(game, seat, build);
    switch (build.Piece) {
    case cpSettlement:
    case cpIslandSettlement:
        // Turn 1 uses slot 0 and turn 2 slot 1, and a filled slot means this turn's building
        // already stands. The test of setup comes first because later turn numbers would index
        // past the slots.
        if (setup && player.SetupCorners[static_cast<std::size_t>(game.TurnNumber - 1)] != NoPoint)
            return "its set-up settlement of this turn is placed";
        // The board's own check first, so that a settlement out of step is refused as when applied.
        return Either(Why(CheckSettlementInStep(game, seat, a)),
                      Why(ValidateSettlement(game, seat, a, price)));
    case cpCity:
        // A city placed in the set-up goes straight onto an empty corner, so it is judged as a
        // free settlement and shares the slot that limits the turn to one building.
        if (setup)
            return player.SetupCorners[static_cast<std::size_t>(game.TurnNumber - 1)] != NoPoint
                       ? "its set-up settlement of this turn is placed"
                       : Why(ValidateSettlement(game, seat, a, NoResources));
        // The same piece code means a repair on a sabotaged city and an upgrade elsewhere.
        // BuildPrice draws the same line, so the price passed on belongs to the check that
        // receives it.
        if (IsPlayableCorner(a) && game.Corners[a].Piece == cpSabotagedCity)
            return Why(ValidateRepair(game, seat, a, price));
        return Why(ValidateCity(game, seat, a, price));
    case cpCityWalls:
        return Why(ValidateCityWalls(game, seat, a, price));
    case cpSabotagedCity:
        return FollowUpOpen(game, card::Saboteur) ? Why(ValidateSabotageTarget(game, seat, a))
                                                  : "no Saboteur is in play";
    case cpScienceMetropolis:
    case cpTradeMetropolis:
    case cpPoliticsMetropolis:
        // No price is passed because BuildPrice charges nothing for a metropolis.
        return Why(ValidateMetropolisCity(game, seat, a));
    case cpRoad:
        return Why(ValidateRoad(game, seat, a, b, price));
    case cpShip:
        return Why(ValidateShip(game, seat, a, b, price));
    default:
        return "no such piece is built";
    }
}

// The handler's own check first, so that a card message out of step is refused as when applied.
std::string CardRefusal(const TGame& game, int seat, const TGameMessage& message) {
    const auto& card = std::get<TCardMessage>(message.Payload);
    if (std::string refusal = Why(CheckCardMessageInStep(game, card)); !refusal.empty())
        return refusal;
    switch (card.SubAction) {
    case csBuy:
        // The price is tested ahead of the turn, so a player who is short of resources gets this
        // reason even when not active.
        if (!game.Player(seat).CanAfford(ActionPrice(message, seat, game)))
            return "You cannot afford to buy a card.";
        return Either(Active(game, seat), Why(CheckBuyCard(game, seat)));
    case csPlay:
        return Why(CheckPlayCard(game, seat, card.HandSlot));
    case csSteal:
        return FollowUpOpen(game, card::Spy) ? Active(game, seat) : "no Spy is in play";
    case csReceived:
        return game.TestAids ? std::string() : "only the host deals cards";
    default:
        return {};
    }
}

struct TRefereeRow {
    TMessageType Type;
    // Returns the reason for refusal, empty when allowed. RefereeRefusal has already tested the
    // seat, so a check may call game.Player(seat) directly.
    std::string (*Check)(const TGame& game, int seat, const TGameMessage& message);
};

// The types whose actions the rules limit; the seat, the sub-action's sender and the trade
// sessions are checked before (client_rules), every other type needs nothing more.
constexpr std::array<TRefereeRow, 10> RefereeRows{{
    {TMessageType::mtDice, DiceRefusal},
    {TMessageType::mtTransfer, TransferRefusal},
    {TMessageType::mtRobber, RobberRefusal},
    {TMessageType::mtCityImprovement, ImprovementRefusal},
    {TMessageType::mtSwapNumbers, SwapRefusal},
    {TMessageType::mtTrader, TraderRefusal},
    {TMessageType::mtRemoveRoute, RemoveRouteRefusal},
    {TMessageType::mtKnight, KnightRefusal},
    {TMessageType::mtBuild, BuildRefusal},
    {TMessageType::mtCard, CardRefusal},
}};

} // namespace

std::string RefereeRefusal(const TGameMessage& message, int seat, const TGame& game) {
    // A number that is no seat yields no refusal, so an empty answer says nothing about who sent
    // the message; the caller has to settle that.
    if (!game.IsSeat(seat))
        return {};
    const TMessageType type = message.MsgType();
    const auto row = std::ranges::find(RefereeRows, type, &TRefereeRow::Type);
    // A type without a row is accepted, so a new message type stays unlimited here until it gets
    // one.
    return row == RefereeRows.end() ? std::string() : row->Check(game, seat, message);
}

// Gives the price under the claims and favours of this moment. Ask before SpendBuildFavours or
// NoteKnightAction runs: the last free route makes a road cost nothing before it is spent and
// CostRoad afterwards.
TResourceCounts ActionPrice(const TGameMessage& message, int seat, const TGame& game) {
    if (!game.IsSeat(seat))
        return NoResources;
    if (const auto* build = std::get_if<TBuildMessage>(&message.Payload))
        return BuildPrice(game, seat, *build);
    if (const auto* knight = std::get_if<TKnightMessage>(&message.Payload))
        return KnightPrice(game, seat, *knight);
    if (const auto* improvement = std::get_if<TCityImprovementMessage>(&message.Payload))
        return ImprovementPrice(game.Player(seat), improvement->Track);
    // Only buying costs resources; the other card sub-actions fall through to no price.
    if (const auto* card = std::get_if<TCardMessage>(&message.Payload);
        card != nullptr && card->SubAction == csBuy)
        return CostDevelopmentCard;
    return NoResources;
}

// Uses up the favour that made a build cheaper. It reads the corner as it was before the build, so
// it has to run while the old piece still stands there.
void SpendBuildFavours(TSharedGame& game, const TBuildMessage& message) {
    if (!game.IsSeat(message.Player))
        return;
    TPlayer& player = game.Player(message.Player);
    TTurnClaims& claims = game.Claims;
    if (message.Operation == boLift) {
        // The claim stays set until a ship is set down, and until then BuildPrice asks nothing for
        // that ship.
        claims.ShipLifted = message.Piece == cpShip;
        return;
    }
    const TPoint a = message.Corner1;
    switch (message.Piece) {
    case cpCity:
        // A repair has its own price and leaves the city favour untouched. Once the repaired city
        // stood on the board, this test could no longer tell the two apart.
        if (IsPlayableCorner(a) && game.Corners[a].Piece != cpSabotagedCity)
            player.MedicineActive = false;
        break;
    case cpCityWalls:
        player.EngineerActive = false;
        break;
    case cpSabotagedCity:
        NoteFollowUp(game);
        break;
    case cpRoad:
    case cpShip:
        // The lift is used up before a free route: with a lifted ship and 2 free routes, the ship
        // leaves 2 and the next road leaves 1. Testing FreeRouteOpen keeps a paid route from
        // taking the count below zero.
        if (message.Piece == cpShip && claims.ShipLifted)
            claims.ShipLifted = false;
        else if (FreeRouteOpen(game))
            claims.FreeRoutes -= 1;
        break;
    default:
        break;
    }
}

// Makes this card the one whose follow-up is open, replacing the card before it. The road-building
// cards set the free routes to 2 instead of adding, so one left over does not make 3.
void NoteCardPlayed(TSharedGame& game, int player, TCard card) {
    TTurnClaims& claims = game.Claims;
    game.Player(player).PlayedCardThisTurn = true;
    claims.CardDeck = static_cast<std::uint8_t>(card.Deck);
    claims.CardNumber = static_cast<std::uint8_t>(card.Number);
    // Zero suits both uses of the field: no follow-up counted, and no giver marked.
    claims.CardUses = 0;
    // Free routes outlast a card played after them, as the player's own free roads do.
    if (card == card::RoadBuilding || card == card::ScienceRoadBuilding)
        claims.FreeRoutes = 2;
    if (card == card::Knight || card == card::Bishop) {
        claims.RobberOpen = true;
        // Forgets an earlier placement, since RobberRefusal would otherwise hold the new move to
        // the old tile.
        claims.RobberPlaced = NoPoint;
    }
}

// One call is enough to close a follow-up tested with FollowUpOpen's default limit. It must not be
// used for the cards that take, as adding 1 would alter their giver bits.
void NoteFollowUp(TSharedGame& game) {
    game.Claims.CardUses += 1;
}

void NoteRouteRemoved(TSharedGame& game, bool ownRoute) {
    // Only the remover's own route may be placed back free in its turn.
    game.Claims.CardUses += 1;
    // Adds to what is left, so free routes from a road-building card are kept: 1 becomes 2.
    if (ownRoute)
        game.Claims.FreeRoutes += 1;
}

void NoteTransfer(TSharedGame& game, const TTransferMessage& message, int kind) {
    if (kind == tfFreeChoice && game.IsSeat(message.Receiver)) {
        // The test aid's gold may take more than owed.
        int& owed = game.Player(message.Receiver).FreeChoicesOwed;
        // Stops at zero: with 2 owed and 3 taken the debt is 0, not -1, which would count against
        // a later claim.
        owed = std::max(0, owed - ResourceTotal(message.Resources));
    }
    // These are the conditions under which TakeRefusal reads the bit, so presents and other
    // transfers mark nobody. Giver 3 adds the bit 8 and leaves the earlier givers marked.
    if (kind == tfPresentOrTheft && TakingInPlay(game) != nullptr && message.Receiver == game.ActivePlayer &&
        game.IsSeat(message.Giver) && message.Giver != message.Receiver)
        game.Claims.CardUses |= 1 << message.Giver;
}

void NoteKnightAction(TSharedGame& game, const TKnightMessage& message) {
    if (!game.IsSeat(message.Player))
        return;
    // An upgrade made with no favour left was paid for, so the count stays at zero.
    if (message.SubAction == ksUpgrade && game.Player(message.Player).FreeKnightUpgrades > 0)
        game.Player(message.Player).FreeKnightUpgrades -= 1;
    if (message.SubAction == ksIntrigue || message.SubAction == ksTurncoatChoose)
        NoteFollowUp(game);
    // Chasing the robber away opens its move just as the Knight and Bishop cards do, with the old
    // placement forgotten.
    if (message.SubAction == ksChaseRobber) {
        game.Claims.RobberOpen = true;
        game.Claims.RobberPlaced = NoPoint;
    }
}

// RobberOpen stays set, so a later message for this same tile still passes, while any other tile
// is refused until the move is opened anew.
void NoteRobberPlaced(TSharedGame& game, TPoint tile) {
    game.Claims.RobberPlaced = tile;
}

} // namespace kelvo
