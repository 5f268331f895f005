#pragma once
// The table of builds: one row per thing a player can build or buy, with where the mouse must be,
// when the build menu shows it and under which caption, its check and its price, and what its
// command sends. RunBuild runs any row the same way: check, report a refusal, send, pay.

#include "engine/session.h"
#include "model/verdict.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvo {

// Where the mouse is on the board: the tile under it and the one or two corners near it. One
// corner means the mouse is on that corner, two that it is on the side between them.
struct THover {
    TPoint Tile = NoPoint;
    std::array<TPoint, 2> Corners{NoPoint, NoPoint};

    static THover AtPixel(TPoint pixel);
    TPoint Corner() const { return Corners[0]; }
    bool OnOneCorner() const { return Corners[1] == NoPoint; }
    bool OnSide() const { return Corners[0].X >= 0 && Corners[1].X >= 0; }
    bool operator==(const THover&) const = default;
};

// The build menu's items in menu order (Science, Trade and Politics form "Increase citylevel"),
// then what is bought with a button of its own.
enum class TBuildItem {
    Road,
    Ship,
    MoveShip,
    Settlement,
    City,
    CityWalls,
    Science,
    Trade,
    Politics,
    RepairCity,
    Knight,
    UpgradeKnight,
    ActivateKnight,
    MoveKnight,
    ChaseRobber,
    DevelopmentCard,
};
inline constexpr int BuildItemCount = 16;
inline constexpr int BuildMenuItemCount = 15; // the items before DevelopmentCard

// What the mouse must point at: a side, exactly one corner, or nothing in particular.
enum class TBuildPlace { Side, Corner, Anywhere };
// The games whose build menu shows the item; Never: it has a button of its own.
enum class TBuildShown { Always, WithShips, Veldrane, Never };

// What a build pays the bank once it is sent; none when nothing is paid.
using TBuildPrice = std::optional<TResourceCounts>;

// What a build costs: the rules' verdict on it and the price it pays, reported with a refusal too.
struct TBuildCost {
    TVerdict Verdict;
    TBuildPrice Price;
};

// A played card's favour that makes a build free or cheaper while it lasts; the build spends it,
// this program before it sends (Spend) or every program as it applies the build (none here).
struct TBuildBonus {
    bool (*Holds)(const TGame& game);
    void (*Spend)(TGame& game) = nullptr;
};

// What a row's check and message are about: seat Player building at corner A (and B, for a side),
// asked to afford Price.
struct TBuildQuery {
    const TGame& Game;
    int Player;
    TPoint A;
    TPoint B;
    TResourceCounts Price;
};

struct TBuildRow {
    TBuildItem Item;
    TBuildPlace Place;
    TBuildShown Shown;
    std::string_view Caption = {}; // "%d": the number of pieces the price asks for
    const TBuildBonus* Bonus = nullptr;
    std::string_view BonusCaption = {}; // while the bonus holds
    // The price for this program's player, bonuses included; none: the item has no price.
    TBuildPrice (*Price)(const TGame& game) = nullptr;
    TVerdict (*Check)(const TBuildQuery& query) = nullptr;
    // What the command changes at this table before it sends; the host applies a message at once.
    void (*Prepare)(TGame& game, TPoint corner) = nullptr;
    // The message the command sends, routed as the message table says; none: the row only prepares.
    TMessagePayload (*Message)(const TBuildQuery& query) = nullptr;
};

const TBuildRow& BuildRow(TBuildItem item);

// The item's price for this program's player.
TBuildPrice BuildPrice(const TGame& game, TBuildItem item);
// Whether this program's player may build the item at `at`, and at which price. Pure.
TBuildCost CheckBuild(const TGame& game, TBuildItem item, const THover& at);
// The item's command for this program's player: a refusal is shown and nothing is sent ("aim
// better" without the error sound); otherwise its bonus is spent, its message sent and its price
// paid to the bank.
TVerdict RunBuild(TGameSession& session, TBuildItem item, const THover& at);

// The build message 750 of `player`: a piece on a corner, or a route on the side a-b.
TBuildMessage BuildMessage(int player, int piece, TPoint a, TPoint b = NoPoint,
                           std::uint8_t operation = boBuild);

} // namespace kelvo
