/*
 * Reduces the shared game to one 64-bit number, so that two copies can be compared without sending
 * either. GameDigest feeds one THasher with the board, then the players through HashPlayer, then
 * the state of the turn, and the running value carries over from step to step. The order of the
 * calls is therefore part of the result: programs that compare digests must feed the same fields
 * in the same order.
 */
#include "engine/digest.h"

#include "model/game_rules.h"
#include "model/member_count.h"

#include <array>
#include <span>
#include <string>

namespace kelvo {

namespace {

// FNV-1a, fed field by field in a fixed byte order so the value never depends on the layout of a
// structure in memory.
class THasher {
public:
    // The exclusive-or comes before the multiplication, which is what makes this FNV-1a and not
    // FNV-1. The product wraps at 64 bits by design, and an empty span leaves Value as it was.
    void Bytes(std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) {
            Value ^= byte;
            Value *= 0x100000001b3ULL;
        }
    }
    // Splits the value by shifts, lowest byte first, so the machine's own byte order plays no
    // part: 258 is fed as 2, 1 and six zeros, and -1 as eight bytes of 255.
    void Int(std::int64_t value) {
        std::array<std::uint8_t, 8> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
        Bytes(bytes);
    }
    // The length goes first to mark where a text ends; without it "ab" followed by "c" would feed
    // the same values as "a" followed by "bc".
    void Text(const std::string& text) {
        Int(static_cast<std::int64_t>(text.size()));
        // The cast keeps a byte above 127 positive whether or not the platform's char is signed;
        // 233 is fed as 233, never as -23.
        for (const char c : text)
            Int(static_cast<unsigned char>(c));
    }
    void Point(TPoint point) {
        Int(point.X);
        Int(point.Y);
    }
    // A bool, a byte and an int of equal value all take eight bytes here, so changing a field's
    // width does not change the digest.
    template <typename TRange> void Ints(const TRange& values) {
        for (const auto value : values)
            Int(value);
    }
    std::uint64_t Value = 0xcbf29ce484222325ULL;
};

void HashPlayer(THasher& h, const TPlayer& p) {
    h.Text(p.PlayerName);
    // The values are told apart by position alone, so swapping two entries changes the digest of
    // the same player.
    h.Ints(std::array{p.ColorIndex,
                      static_cast<int>(p.Connected),
                      p.Seat,
                      p.Score,
                      p.KnightsPlayed,
                      static_cast<int>(p.HasLongestRoute),
                      static_cast<int>(p.HasLargestArmy),
                      static_cast<int>(p.OwnsTrader),
                      static_cast<int>(p.TraderResource),
                      p.CardCount,
                      p.VictoryCards,
                      p.LongestRoute,
                      p.FinalScore,
                      static_cast<int>(p.IsWinner),
                      p.SettlementsLeft,
                      p.CitiesLeft,
                      p.RoadsLeft,
                      p.ShipsLeft,
                      p.CityWallsLeft,
                      p.IslandBonuses,
                      p.KnightStrength,
                      p.CityCount,
                      static_cast<int>(p.PlayedCardThisTurn),
                      static_cast<int>(p.ShipMovedThisTurn),
                      static_cast<int>(p.BuiltThisTurn),
                      static_cast<int>(p.MedicineActive),
                      static_cast<int>(p.CraneActive),
                      static_cast<int>(p.EngineerActive),
                      p.FreeKnightUpgrades,
                      p.FreeChoicesOwed});
    h.Ints(p.Resources);
    for (int track = FirstCommodity; track <= LastCommodity; ++track)
        h.Int(p.CityLevel[track]);
    for (const THandCard& card : p.Cards)
        h.Ints(std::array{card.Deck, card.Number, card.Playable, card.Played});
    for (const TPoint corner : p.SetupCorners)
        h.Point(corner);
    for (const TSide& side : p.ShipsBuiltThisTurn) {
        h.Point(side.Corner1);
        h.Point(side.Corner2);
    }
    h.Ints(p.IslandsSettled);
    // A knight's slot is known by its place in the sequence: the same knight in another slot gives
    // another digest.
    for (const TKnightSlot& knight : p.Knights)
        h.Ints(std::array{knight.Placed, knight.Active, knight.UsedThisTurn, knight.PromotedThisTurn});
    h.Ints(p.DiceCounts);
}

} // namespace

std::uint64_t GameDigest(const TSharedGame& game) {
    // Every member is read below; one added to the shared game fails to compile here until it is.
    static_assert(MemberCount<TBoard>() == 4 && MemberCount<TSharedGame>() == 1 + 15,
                  "hash the new member of the shared game");
    // The binding must name exactly the members of TBoard, so it needs the cast to the base and
    // has to grow together with the count asserted above.
    const auto& [rules, tiles, corners, routes] = static_cast<const TBoard&>(game);
    THasher h;
    h.Bytes(EncodeRecord(rules));
    for (const TTile& tile : tiles.All())
        h.Bytes(EncodeRecord(tile));
    for (const TCorner& corner : corners.All())
        h.Bytes(EncodeRecord(corner));
    // The count separates the routes from the players that follow, and an empty list still feeds a
    // zero.
    h.Int(static_cast<std::int64_t>(routes.size()));
    for (const TRoutePiece& piece : routes) {
        h.Point(piece.Corner1);
        h.Point(piece.Corner2);
        h.Int(piece.IsShip);
        h.Int(piece.Owner);
    }
    h.Int(static_cast<std::int64_t>(game.Players.size()));
    for (const TPlayer& player : game.Players)
        HashPlayer(h, player);
    h.Ints(std::array{game.ActivePlayer, game.TurnNumber, game.HandLimitBase, game.BarbarianDistance,
                      game.MerchantFleetTurn.first, game.MerchantFleetTurn.second, game.LastDiceSum,
                      game.TradeInitiator});
    for (int track = FirstCommodity; track <= LastCommodity; ++track)
        h.Int(game.MetropolisOwner[track]);
    h.Ints(std::array{game.LastDice.Thrower, game.LastDice.First, game.LastDice.Second, game.LastDice.Event});
    // Relocations still waiting for an answer are part of the shared state; the count goes first
    // because the list's length varies.
    h.Int(static_cast<std::int64_t>(game.PendingRelocations.size()));
    for (const TPendingRelocation& relocation : game.PendingRelocations) {
        h.Ints(std::array{relocation.Owner, relocation.Code});
        h.Point(relocation.Origin);
    }
    h.Ints(std::array{game.TurncoatVictim, game.TurncoatCode, static_cast<int>(game.DiceChosen)});
    h.Bytes(EncodeRecord(game.Claims));
    return h.Value;
}

} // namespace kelvo
