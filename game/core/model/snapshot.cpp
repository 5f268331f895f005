/*
 * Turns a game into one flat run of bytes and back. The encoder writes a head with the counts of
 * the lists, then sections of fixed size, then the lists, and ends with a checksum over all of it.
 * The decoder takes the sections in the same order, so the two functions must change together,
 * along with the size formula and the version. It checks length, signature, version, counts and
 * checksum before it decodes the body, builds the result in local objects, and touches the
 * caller's game only after the last possible refusal.
 */
#include "model/snapshot.h"

#include "model/member_count.h"
#include "model/record_layout.h"

#include <algorithm>

namespace kelvo {

namespace {

// Its six characters fill offsets 0 to 5 of the head, which is why the version stands at offset 6;
// another length would fail the gap check below.
constexpr std::string_view SnapshotSignature = "TVSNAP";

// A member added to the shared game is not saved until it has its place below.
static_assert(MemberCount<TBoard>() == 4 && MemberCount<TSharedGame>() == 1 + 15);

// The record's head: its version, how many players, routes, driven knights and ships built this
// turn follow, and where the generator stands.
struct TSnapshotHead {
    std::uint8_t Version = SnapshotVersion;
    std::uint8_t PlayerCount = 0;
    std::uint16_t RouteCount = 0;
    std::uint8_t RelocationCount = 0;
    std::uint32_t RandomLow = 0;
    std::uint32_t RandomHigh = 0;
    std::uint16_t BuiltShipCount = 0;
};

// A ship its owner built this turn, which may not move before the next.
struct TBuiltShip {
    std::uint8_t Owner = 0;
    TPoint Corner1;
    TPoint Corner2;
};

} // namespace

template <> struct TLayout<TBuiltShip> {
    using R = TBuiltShip;
    // One byte of owner and two corners of 8 bytes each: 1 + 8 + 8 = 17.
    static constexpr std::size_t Size = 17;
    static constexpr auto Fields =
        std::tuple{Field("owner", 0, &R::Owner), Field("corner 1", 1, &R::Corner1), Field("corner 2", 9, &R::Corner2)};
};
static_assert(LayoutHasNoGaps<TBuiltShip>());

template <> struct TLayout<TSnapshotHead> {
    using R = TSnapshotHead;
    static constexpr std::size_t Size = 21;
    static constexpr auto Fields = std::tuple{
        TConstantChars{"signature", 0, SnapshotSignature},
        Field("version", 6, &R::Version),
        Field("players", 7, &R::PlayerCount),
        Field("routes", 8, &R::RouteCount),
        Field("relocations", 10, &R::RelocationCount),
        Field("random low", 11, &R::RandomLow),
        Field("random high", 15, &R::RandomHigh),
        Field("built ships", 19, &R::BuiltShipCount),
    };
};
static_assert(LayoutHasNoGaps<TSnapshotHead>());

// What the shared game holds once; its board, players, routes and driven knights follow apart.
template <> struct TLayout<TSharedGame> {
    using R = TSharedGame;
    static constexpr std::size_t Size = 78;
    static constexpr auto Fields = std::tuple{
        Field("active player", 0, &R::ActivePlayer),
        Field("turn", 4, &R::TurnNumber),
        Field("metropolis owners", 8, &R::MetropolisOwner),
        Field("hand limit base", 11, &R::HandLimitBase),
        Field("barbarian distance", 15, &R::BarbarianDistance),
        Field("last dice", 19, &R::LastDice),
        Field("last dice sum", 35, &R::LastDiceSum),
        Field("trade initiator", 39, &R::TradeInitiator),
        Field("merchant fleet", 43, &R::MerchantFleetTurn),
        Field("turncoat victim", 51, &R::TurncoatVictim),
        Field("turncoat code", 55, &R::TurncoatCode),
        Field("dice chosen", 59, &R::DiceChosen),
        Field("turn claims", 60, &R::Claims),
    };
};
static_assert(LayoutHasNoGaps<TSharedGame>());

namespace {

// After the head, in this order: what the shared game holds once, the rules, the tiles, the corners
// and the seven draw piles, then the players, the routes, the driven knights and the ships built
// this turn, and last the checksum of everything before it.
constexpr std::size_t DeckCount = 7;
// The length of a snapshot whose lists are all empty, without its checksum. The loader uses it
// both as the lower bound for any input and as the base of the exact size.
constexpr std::size_t FixedSize = TLayout<TSnapshotHead>::Size + TLayout<TSharedGame>::Size +
                                  TLayout<TGameRules>::Size + TWire<TTileGrid>::Size +
                                  TWire<TCornerGrid>::Size + DeckCount * TLayout<TDeck>::Size;
constexpr std::size_t ChecksumSize = 8;
// Left to us: more routes than a board of eight players' stock could ever hold is a corrupt file.
constexpr std::size_t MaxRoutes = 8 * 2 * 60;
constexpr std::size_t MaxRelocations = 8 * KnightSlotCount;
constexpr std::size_t MaxBuiltShips = MaxRoutes;

// `why` is a clause without a capital or a full stop, since it is set into the middle of the
// sentence.
TVerdict Refused(const std::string& why) {
    return TVerdict::Refuse(TRefusal::File, "This is not a saved game of this version: " + why + ".");
}

// What the game's own code relies on, checked before anything is loaded.
std::string Inconsistency(const TSharedGame& game) {
    const int seats = static_cast<int>(game.Players.size());
    if (seats < 1 || seats > 8)
        return "it holds " + std::to_string(seats) + " players";
    // Each player must stand at the index of its own seat. Ships are saved under the owner's Seat
    // but given back by index, so the two have to agree.
    for (int seat = 0; seat < seats; ++seat) {
        const TPlayer& player = game.Player(seat);
        if (player.Seat != seat || player.ColorIndex < 0 || player.ColorIndex > 7 || player.CardCount < 0 ||
            player.CardCount > MaxHandCards)
            return "player " + std::to_string(seat + 1) + " is damaged";
    }
    if (!game.IsSeat(game.ActivePlayer) || game.TurnNumber < 1)
        return "its turn is damaged";
    if (const std::string error = TileGridError(game.Tiles); !error.empty())
        return error;
    // An empty text means that nothing was found wrong.
    return {};
}

} // namespace

std::vector<std::uint8_t> EncodeSnapshot(const TGame& game, TSnapshotScope scope) {
    const bool whole = scope == TSnapshotScope::Whole;
    TSnapshotHead head;
    head.PlayerCount = static_cast<std::uint8_t>(game.Players.size());
    head.RouteCount = static_cast<std::uint16_t>(game.Routes.size());
    head.RelocationCount = static_cast<std::uint8_t>(game.PendingRelocations.size());
    // The ships lie scattered over the players, so they are gathered into one list first: their
    // number has to be in the head, which is written before them.
    std::vector<TBuiltShip> builtShips;
    for (const TPlayer& player : game.Players)
        for (const TSide& side : player.ShipsBuiltThisTurn)
            builtShips.push_back({static_cast<std::uint8_t>(player.Seat), side.Corner1, side.Corner2});
    head.BuiltShipCount = static_cast<std::uint16_t>(builtShips.size());
    // A shared snapshot carries zero here and blank piles below instead of leaving them out, so
    // both scopes have the same layout and one size formula serves them. The position goes out as
    // two halves because no wire integer is wider than 4 bytes: 0x1122334455667788 becomes low
    // 0x55667788 and high 0x11223344.
    const std::uint64_t position = whole ? game.Random.Position() : 0;
    head.RandomLow = static_cast<std::uint32_t>(position);
    head.RandomHigh = static_cast<std::uint32_t>(position >> 32);

    std::vector<std::uint8_t> out;
    AppendWire(out, head);
    // The cast makes AppendWire deduce TSharedGame and so use the layout declared above.
    AppendWire(out, static_cast<const TSharedGame&>(game));
    AppendWire(out, game.GameRules);
    AppendWire(out, game.Tiles);
    AppendWire(out, game.Corners);
    for (int deck = 1; deck <= static_cast<int>(DeckCount); ++deck)
        AppendWire(out, whole ? game.Decks[deck] : TDeck{});
    for (const TPlayer& player : game.Players)
        AppendWire(out, player);
    for (const TRoutePiece& route : game.Routes)
        AppendWire(out, route);
    for (const TPendingRelocation& relocation : game.PendingRelocations)
        AppendWire(out, relocation);
    for (const TBuiltShip& ship : builtShips)
        AppendWire(out, ship);
    // Taken before its own bytes are appended, so it covers exactly what the loader hashes as
    // `body`.
    const std::uint64_t checksum = Fnv1a(out);
    AppendWire(out, static_cast<std::uint32_t>(checksum));
    AppendWire(out, static_cast<std::uint32_t>(checksum >> 32));
    return out;
}

TVerdict LoadSnapshot(std::span<const std::uint8_t> bytes, TGame& game, TSnapshotScope scope) {
    // Has to come first: the signature check and the reading of the head take bytes without
    // testing that they are there.
    if (bytes.size() < FixedSize + ChecksumSize)
        return Refused("it is too short");
    // Compared by hand because decoding skips constant fields; TakeWire would accept any
    // characters here.
    if (!std::ranges::equal(bytes.first(SnapshotSignature.size()), SnapshotSignature))
        return Refused("it does not begin as a saved game");
    std::span<const std::uint8_t> in = bytes;
    const auto head = TakeWire<TSnapshotHead>(in);
    if (head.Version != SnapshotVersion)
        return Refused("it is of version " + std::to_string(head.Version));
    // The player count has no cap here; being one byte it is at most 255, and Inconsistency
    // narrows it to 1 to 8 later.
    if (head.RouteCount > MaxRoutes || head.RelocationCount > MaxRelocations || head.BuiltShipCount > MaxBuiltShips)
        return Refused("it is damaged");
    // Demanding exactly this length guarantees that every TakeWire below finds its bytes, since
    // the loops run on the same counts.
    const std::size_t size = FixedSize + head.PlayerCount * TLayout<TPlayer>::Size +
                             head.RouteCount * TLayout<TRoutePiece>::Size +
                             head.RelocationCount * TLayout<TPendingRelocation>::Size +
                             head.BuiltShipCount * TLayout<TBuiltShip>::Size + ChecksumSize;
    if (bytes.size() != size)
        return Refused(bytes.size() < size ? "it is cut short" : "it has bytes beyond its end");
    const auto body = bytes.first(size - ChecksumSize);
    std::span<const std::uint8_t> tail = bytes.subspan(size - ChecksumSize);
    const std::uint64_t low = TakeWire<std::uint32_t>(tail);
    const std::uint64_t high = TakeWire<std::uint32_t>(tail);
    // The shift binds tighter than the bitwise or, and `high` is already 64 bits wide, so no bits
    // are lost.
    if ((low | high << 32) != Fnv1a(body))
        return Refused("it is damaged");

    // `in` already stands behind the head, and each TakeWire moves it on by one value, so the
    // order of these statements is the file format.
    TSharedGame shared = TakeWire<TSharedGame>(in);
    shared.GameRules = TakeWire<TGameRules>(in);
    shared.Tiles = TakeWire<TTileGrid>(in);
    shared.Corners = TakeWire<TCornerGrid>(in);
    // Read with either scope, because the players' bytes begin only after the piles.
    TDecks decks;
    for (int deck = 1; deck <= static_cast<int>(DeckCount); ++deck)
        decks[deck] = TakeWire<TDeck>(in);
    shared.Players.resize(head.PlayerCount);
    for (TPlayer& player : shared.Players)
        player = TakeWire<TPlayer>(in);
    for (std::size_t i = 0; i < head.RouteCount; ++i)
        shared.Routes.push_back(TakeWire<TRoutePiece>(in));
    for (std::size_t i = 0; i < head.RelocationCount; ++i)
        shared.PendingRelocations.push_back(TakeWire<TPendingRelocation>(in));
    for (std::size_t i = 0; i < head.BuiltShipCount; ++i) {
        const auto ship = TakeWire<TBuiltShip>(in);
        // Tested before the owner is used as an index; the players must therefore be loaded before
        // the ships.
        if (ship.Owner >= shared.Players.size())
            return Refused("it is damaged");
        shared.Player(ship.Owner).ShipsBuiltThisTurn.push_back({ship.Corner1, ship.Corner2});
    }
    if (const std::string why = Inconsistency(shared); !why.empty())
        return Refused(why);

    // Assigning through the base reference replaces only the shared part of the game. Nothing
    // after this point can refuse, which keeps a refused load free of effects.
    static_cast<TSharedGame&>(game) = std::move(shared);
    if (scope == TSnapshotScope::Shared)
        return TVerdict::Accept();
    game.Decks = decks;
    // Joins the halves again; each is widened first, as shifting a 32-bit value by 32 would be
    // undefined.
    game.Random.Resume(static_cast<std::uint64_t>(head.RandomLow) |
                       static_cast<std::uint64_t>(head.RandomHigh) << 32);
    return TVerdict::Accept();
}

} // namespace kelvo
