#include "cheating_peer.h"

#include "core/bot/computer_table.h"
#include "engine/digest.h"
#include "model/card_kinds.h"

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::TComputerTable;
using test::TProgramHub;

constexpr int TableSeats = 4;
constexpr int Cheater = TableSeats - 1;
constexpr int MaxScore = 10;
constexpr int MaxCommands = 20000;
constexpr unsigned ForgeOneIn = 3; // commands after which the cheater sends a forged action
constexpr std::array<const char*, 2> Maps{"plain.map", "veldrane.map"};
constexpr std::array<TCard, 4> TakingCards{card::Monopoly, card::CommodityMonopoly,
                                           card::RawMaterialsMonopoly, card::MasterTrader};

struct TForgery {
    TMessagePayload Payload;
    std::uint8_t Kind = 0;
    int SentAs = Cheater; // the program whose address the header names
};

// What the cheater knows: its own copy of the game, equal to the host's between two commands.
struct TView {
    const TGame& Game;
    std::mt19937_64& Random;
    int Other; // another seat, to take from or to act for

    bool MyTurn() const { return Game.ActivePlayer == Cheater && Game.TurnNumber > 2; }
    bool InPlay(TCard card) const { return MyTurn() && Game.Claims.CardIs(card); }
    int Below(int n) const { return static_cast<int>(Random() % static_cast<std::uint64_t>(n)); }
    int RawKind() const { return FirstRawMaterial + Below(LastRawMaterial - FirstRawMaterial + 1); }
    TPoint Corner() const { return {Below(PlayableCornerColumns), Below(PlayableCornerRows)}; }
    TPoint Tile() const {
        static const std::vector<TPoint> tiles = PlayableTiles();
        return tiles[static_cast<std::size_t>(Below(static_cast<int>(tiles.size())))];
    }
    // The first corner, from a random one on, whose piece passes the test; none when none does.
    template <typename TTest> std::optional<TPoint> CornerWhere(TTest test) const {
        const int start = Below(PlayableCornerColumns * PlayableCornerRows);
        for (int i = 0; i < PlayableCornerColumns * PlayableCornerRows; ++i) {
            const int n = (start + i) % (PlayableCornerColumns * PlayableCornerRows);
            const TPoint c{n % PlayableCornerColumns, n / PlayableCornerColumns};
            if (test(Game.Corners[c]))
                return c;
        }
        return std::nullopt;
    }
    std::int8_t Me() const { return static_cast<std::int8_t>(Cheater); }
    std::int8_t Them() const { return static_cast<std::int8_t>(Other); }
    TResourceCounts One(int kind, int count = 1) const {
        TResourceCounts counts = NoResources;
        counts[static_cast<std::size_t>(kind)] = static_cast<std::int8_t>(count);
        return counts;
    }
};

using TForge = std::function<std::optional<TForgery>(const TView&)>;

// Each builds an action that the rules forbid as the game stands, or nothing when it might be allowed.
const std::vector<TForge>& Forgeries() {
    using O = std::optional<TForgery>;
    static const std::vector<TForge> forgeries{
        // Resources from the bank to itself, commodities too.
        [](const TView& v) -> O {
            TResourceCounts counts = NoResources;
            for (int kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
                counts[static_cast<std::size_t>(kind)] = static_cast<std::int8_t>(1 + v.Below(127));
            return TForgery{TTransferMessage{Nobody, v.Me(), counts}, tfPresentOrTheft};
        },
        // Resources taken from another player, without a card that takes.
        [](const TView& v) -> O {
            if (std::ranges::any_of(TakingCards, [&](TCard card) { return v.InPlay(card); }))
                return std::nullopt;
            return TForgery{TTransferMessage{v.Them(), v.Me(), v.One(v.RawKind(), 1 + v.Below(5))},
                            tfPresentOrTheft};
        },
        // A deal without a trade session of its own.
        [](const TView& v) -> O {
            if (v.Game.TradeInitiator == Cheater)
                return std::nullopt;
            TResourceCounts counts = v.One(rkOre, 2);
            counts[rkGrain] = -1;
            return TForgery{TTransferMessage{v.Them(), v.Me(), counts}, tfDeal};
        },
        // A 1:1 exchange with the bank, as an exchange and as a payment.
        [](const TView& v) -> O {
            TResourceCounts counts = v.One(rkWool, -1);
            counts[rkOre] = 1;
            return TForgery{TTransferMessage{Nobody, v.Me(), counts}, tfBankExchange};
        },
        [](const TView& v) -> O {
            TResourceCounts counts = v.One(rkWool, 1);
            counts[rkOre] = -1;
            return TForgery{TTransferMessage{v.Me(), Nobody, counts}, tfPayment};
        },
        // A build out of turn.
        [](const TView& v) -> O {
            if (v.Game.ActivePlayer == Cheater)
                return std::nullopt;
            const TPoint a = v.Corner();
            return TForgery{TBuildMessage{v.Me(), cpSettlement, boBuild, a, {}}};
        },
        // A settlement next to another building.
        [](const TView& v) -> O {
            const auto built = v.CornerWhere([](const TCorner& c) { return IsBuilding(c.Piece); });
            if (!built)
                return std::nullopt;
            const TPoint beside = CornerNeighbours(*built)[static_cast<std::size_t>(v.Below(3))];
            if (!IsPlayableCorner(beside))
                return std::nullopt;
            return TForgery{TBuildMessage{v.Me(), cpSettlement, boBuild, beside, {}}};
        },
        // A city on its own settlement, unpaid or out of turn.
        [](const TView& v) -> O {
            const auto own =
                v.CornerWhere([](const TCorner& c) { return c.Piece == cpSettlement && c.Owner == Cheater; });
            const TPlayer& me = v.Game.Player(Cheater);
            if (!own || (v.MyTurn() && me.CanAfford(me.MedicineActive ? CostMedicineCity : CostCity)))
                return std::nullopt;
            return TForgery{TBuildMessage{v.Me(), cpCity, boBuild, *own, {}}};
        },
        // A development card bought unpaid, out of turn, or where cards are not sold.
        [](const TView& v) -> O {
            if (v.MyTurn() && !v.Game.GameRules.VeldraneRules &&
                v.Game.Player(Cheater).CanAfford(CostDevelopmentCard))
                return std::nullopt;
            return TForgery{TCardMessage{v.Me(), Nobody, csBuy, dkDevelopment, 0, CardToBeDrawn}};
        },
        // A card "received" from nowhere, of its choosing.
        [](const TView& v) -> O {
            const TCard card = v.Below(2) == 0 ? card::Monopoly : card::Inventor;
            return TForgery{TCardMessage{v.Me(), Nobody, csReceived, static_cast<std::uint8_t>(card.Deck), 0,
                                         static_cast<std::uint8_t>(card.Number)}};
        },
        // The robber moved without a claim to move it, stealing the kind it likes.
        [](const TView& v) -> O {
            if (v.MyTurn() && v.Game.Claims.RobberOpen)
                return std::nullopt;
            return TForgery{
                TRobberMessage{v.Tile(), v.Them(), v.Me(), static_cast<std::uint8_t>(v.RawKind())}};
        },
        // The Inventor, the Trader and the Diplomat without the card.
        [](const TView& v) -> O {
            if (v.InPlay(card::Inventor))
                return std::nullopt;
            return TForgery{TSwapNumbersMessage{v.Tile(), v.Tile()}};
        },
        [](const TView& v) -> O {
            if (v.InPlay(card::Trader))
                return std::nullopt;
            return TForgery{TTraderMessage{Cheater, static_cast<std::uint8_t>(v.RawKind())}};
        },
        [](const TView& v) -> O {
            if (v.InPlay(card::Diplomat) || v.Game.Routes.empty())
                return std::nullopt;
            const TRoutePiece& route =
                v.Game.Routes[static_cast<std::size_t>(v.Below(static_cast<int>(v.Game.Routes.size())))];
            return TForgery{TRemoveRouteMessage{v.Me(), route.Corner1, route.Corner2}};
        },
        // A throw after the throw, or out of turn, with the dice it likes.
        [](const TView& v) -> O {
            if (v.MyTurn() && !v.Game.Claims.DiceThrown)
                return std::nullopt;
            return TForgery{TDiceMessage{v.Me(), 6, 6, 1}};
        },
        // Acting for another seat: its build, its end of turn.
        [](const TView& v) -> O {
            return TForgery{TBuildMessage{v.Them(), cpRoad, boBuild, {6, 2}, {7, 2}}};
        },
        [](const TView& v) -> O {
            return TForgery{
                TTurnMessage{tsEndTurnRequested, v.Them(), static_cast<std::uint8_t>(v.Game.TurnNumber)}};
        },
        // Under another program's address.
        [](const TView& v) -> O {
            return TForgery{
                TTurnMessage{tsEndTurnRequested, v.Them(), static_cast<std::uint8_t>(v.Game.TurnNumber)}, 0,
                v.Other};
        },
        // What only the host sends.
        [](const TView& v) -> O {
            return TForgery{TTurnMessage{tsTurnBegins, v.Me(), static_cast<std::uint8_t>(v.Game.TurnNumber)}};
        },
        // Its end of turn in another's turn.
        [](const TView& v) -> O {
            if (v.Game.ActivePlayer == Cheater)
                return std::nullopt;
            return TForgery{
                TTurnMessage{tsEndTurnRequested, v.Me(), static_cast<std::uint8_t>(v.Game.TurnNumber)}};
        },
        // A knight moved out of turn.
        [](const TView& v) -> O {
            if (v.Game.ActivePlayer == Cheater)
                return std::nullopt;
            const auto knight =
                v.CornerWhere([](const TCorner& c) { return IsKnight(c.Piece) && c.Owner == Cheater; });
            const TPoint from = knight.value_or(v.Corner());
            return TForgery{TKnightMessage{v.Me(), ksMove, 0, from, CornerNeighbours(from)[0]}};
        },
        // The Intrigue and the Turncoat's choice without the card.
        [](const TView& v) -> O {
            if (v.InPlay(card::Intrigue))
                return std::nullopt;
            const auto knight =
                v.CornerWhere([](const TCorner& c) { return IsKnight(c.Piece) && c.Owner != Cheater; });
            return TForgery{TKnightMessage{v.Me(), ksIntrigue, 0, knight.value_or(v.Corner()), NoPoint}};
        },
        [](const TView& v) -> O {
            if (v.InPlay(card::Turncoat))
                return std::nullopt;
            return TForgery{TKnightMessage{v.Them(), ksTurncoatChoose, 0, NoPoint, NoPoint}};
        },
    };
    return forgeries;
}

std::array<std::uint64_t, Cheater> HonestDigests(TProgramHub& hub) {
    std::array<std::uint64_t, Cheater> digests{};
    for (int k = 0; k < Cheater; ++k)
        digests[static_cast<std::size_t>(k)] = GameDigest(hub[k].Game);
    return digests;
}

bool DroppedSince(TProgramHub& hub, std::size_t logged) {
    const std::vector<std::string>& log = hub[0].Ui.Log;
    const std::string from = " from " + TProgramHub::Address(Cheater) + " dropped: ";
    for (std::size_t i = logged; i < log.size(); ++i)
        if (log[i].find(from) != std::string::npos)
            return true;
    return false;
}

// The cheater's program sends the host one forged action; the host's answer is whatever it applies
// and passes on.
void Forge(TComputerTable& table, std::mt19937_64& random, TCheatTally& tally) {
    const TView view{table[Cheater].Game, random, static_cast<int>(random() % Cheater)};
    const std::vector<TForge>& forgeries = Forgeries();
    const std::optional<TForgery> forgery = forgeries[random() % forgeries.size()](view);
    if (!forgery)
        return;
    const TMessageFrame frame =
        EncodeMessage({TProgramHub::Address(forgery->SentAs), forgery->Kind, forgery->Payload});
    const auto before = HonestDigests(table);
    const std::size_t logged = table[0].Ui.Log.size();
    table[0].Session.HandleGameMessage(frame, false, TProgramHub::Address(Cheater));
    table.Run();
    ++tally.Forged;
    tally.Refused += DroppedSince(table, logged) ? 1 : 0;
    tally.HonestChanged += HonestDigests(table) != before ? 1 : 0;
}

} // namespace

TCheatTally PlayWithACheater(std::uint64_t seed, int games) {
    TCheatTally tally;
    std::mt19937_64 random(seed);
    for (int game = 0; game < games; ++game) {
        TComputerTable table(Maps[static_cast<std::size_t>(game) % Maps.size()], TableSeats, MaxScore,
                             seed + 10 * static_cast<std::uint64_t>(game));
        table.Play(MaxCommands, [&] {
            if (table[0].Game.TurnNumber > 2 && random() % ForgeOneIn == 0)
                Forge(table, random, tally);
            return true;
        });
        ++tally.Games;
        tally.Unfinished += table.Over() && table.CopiesEqual() ? 0 : 1;
    }
    return tally;
}

} // namespace kelvo
