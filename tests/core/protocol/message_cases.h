/*
 * Supplies the shared table of sample messages, each paired with its type number, its frame length
 * and the bytes expected at given offsets. Small helpers turn numbers, points, texts and resource
 * counts into byte runs, and the Zero functions prepare grids and seats that encode to zeros.
 * PinnedCases builds the table afresh on each call, and the tests encode, frame, decode or
 * dispatch its messages. Offsets count from the start of the frame, with the payload beginning at
 * 29.
 */
#pragma once
// One sample of every message type, with distinct field values and the bytes each field must put at
// its offset, written out by hand from the wire layout.

#include "protocol/messages.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::test {

using TBytes = std::vector<std::uint8_t>;

inline TBytes I32(std::int32_t v) {
    // The unsigned copy makes the shifts well defined for negative values; the low byte goes
    // first, so -1 becomes four bytes of 255.
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

inline TBytes Join(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline TBytes Pt(std::int32_t x, std::int32_t y) {
    return Join({I32(x), I32(y)});
}

// A length byte and the characters; the zero tail is left to the check of unclaimed bytes.
inline TBytes Str(const std::string& text) {
    TBytes bytes{static_cast<std::uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

inline TBytes Res(const TResourceCounts& counts) {
    TBytes bytes;
    // One byte per count, negatives in two's complement: -3 becomes 253.
    for (std::int8_t c : counts)
        bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

struct TPinnedCase {
    std::string Name;
    int Type;
    std::size_t Length;
    TGameMessage Message;
    std::vector<std::pair<std::size_t, TBytes>> Bytes; // every byte not listed must be zero
};

// Grids whose records all encode to zero bytes, so a single distinct record stands out.
inline TTileGrid ZeroTiles() {
    TTileGrid tiles;
    // The fields are set by name so that the zero bytes do not depend on a tile's defaults.
    for (TTile& tile : tiles.All())
        tile = {.Kind = tkRandom, .Number = 0, .Island = 0, .Harbor = hkNone};
    return tiles;
}

inline TCornerGrid ZeroCorners() {
    TCornerGrid corners;
    for (TCorner& corner : corners.All())
        corner = {.Owner = 0, .HarborTile = {0, 0}};
    return corners;
}

inline TSeats ZeroSeats() {
    TSeats seats;
    for (TSeat& seat : seats)
        seat.Color = 0;
    return seats;
}

inline const std::string SampleAddress = "192.168.17.203";

inline std::vector<TPinnedCase> PinnedCases() {
    std::vector<TPinnedCase> cases;
    // Wraps the payload with the shared sender and the given kind, so a case states just what
    // differs.
    auto add = [&](std::string name, int type, std::size_t length, TMessagePayload payload, std::uint8_t kind,
                   std::vector<std::pair<std::size_t, TBytes>> bytes) {
        cases.push_back({std::move(name), type, length, TGameMessage{SampleAddress, kind, std::move(payload)},
                         std::move(bytes)});
    };

    add("Lobby", 110, 366, TLobbyMessage{"Ann", 6, laRequestSeat, "3.4", exGameState}, 0,
        {{29, Str("Ann")}, {62, {6}}, {63, {1}}, {64, Str("3.4")}, {68, {1}}});

    TSeats seats = ZeroSeats();
    // A seat record takes 42 bytes: colour at 30, name from 31, address from 56. Seat 7 therefore
    // starts at 30 + 7 * 42 = 324, and its empty colour is 255.
    seats[0] = {3, "Bertil", "10.0.0.2"};
    seats[7] = {EmptySeatColor, "", ""};
    add("Seats", 120, 366, TSeatsMessage{seats}, skGameStarts,
        {{30, {3}}, {31, Str("Bertil")}, {56, Str("10.0.0.2")}, {30 + 7 * 42, {255}}});

    TTileGrid tiles = ZeroTiles();
    // Tile records take 7 bytes and both coordinates start at -1. With 11 tiles per step of the
    // first coordinate, {2, 3} has index 3 * 11 + 4 = 37, and {9, 9} has index 120, which puts it
    // at 29 + 840 = 869.
    tiles[{-1, -1}] = {tkGold, 0x15, 3, hkWood, true, false, true};
    tiles[{2, 3}] = {tkForest, 6, -1, hkThreeToOne, false, true, false};
    tiles[{9, 9}] = {tkMountains, 12, 9, hkRandom, true, true, true};
    add("Tiles", 130, 3725, TTilesMessage{tiles}, 0,
        {{29, {3, 0x15, 3, 4, 1, 0, 1}},
         {29 + 7 * (3 * 11 + 4), {6, 6, 255, 1, 0, 1, 0}},
         {869, {8, 12, 9, 7, 1, 1, 1}}});

    TCornerGrid corners = ZeroCorners();
    // Corner records take 14 bytes, with 12 corners per step of the first coordinate. {20, 10} has
    // index 21 * 12 + 11 = 263, so it starts at 29 + 3682 = 3711 and ends exactly with the frame.
    corners[{-1, -1}] = {cpCity, 2, 1, {4, 5}, 3, true, false};
    corners[{20, 10}] = {cpKnight2Active, -1, 7, {-1, -1}, 4, false, true};
    add("Corners", 140, 3725, TCornersMessage{corners}, 0,
        {{29, Join({{3, 2, 1}, Pt(4, 5), {3, 1, 0}})}, {3711, Join({{12, 255, 7}, Pt(-1, -1), {4, 0, 1}})}});

    TGameRules rules;
    // Reset comes first so that the values set after it survive. The expected bytes are taken from
    // EncodeRecord, so this case fixes where the rules sit in the frame and not their inner
    // layout.
    rules.Reset();
    rules.Description = "Isles";
    rules.MaxPlayers = 6;
    const std::array<std::uint8_t, GameRulesSize> rulesBytes = EncodeRecord(rules);
    add("MapHeader", 150, 3725, TMapHeaderMessage{rules}, 0,
        {{29, TBytes(rulesBytes.begin(), rulesBytes.end())}});

    add("Turn", 200, 54, TTurnMessage{tsPlayerLeft, 3, 200}, 0, {{29, {5}}, {30, {3}}, {31, {200}}});
    add("Dice", 210, 54, TDiceMessage{2, 6, 4, 5}, 0, {{29, {2}}, {30, {6}}, {31, {4}}, {32, {5}}});
    add("Transfer", 220, 54, TTransferMessage{Nobody, 4, {0, 1, -3, 2, 0, 5, 0, 0, 7}}, tfDiscard,
        {{29, {255}}, {30, {4}}, {31, {0, 1, 253, 2, 0, 5, 0, 0, 7}}});
    add("TradeSession", 225, 54, TTradeSessionMessage{1, Nobody, trClose, {9, 1, 2, 3, 4, 5, 6, 7, -8}}, 0,
        {{29, {1}}, {30, {255}}, {31, {4}}, {32, {9, 1, 2, 3, 4, 5, 6, 7, 248}}});
    add("Robber", 230, 54, TRobberMessage{{4, 7}, 5, 2, rkWood}, 0,
        {{29, Pt(4, 7)}, {37, {5}}, {38, {2}}, {39, {3}}});
    // The sample names two values, yet byte 31 must be 1.
    add("CityImprovement", 240, 54, TCityImprovementMessage{6, rkCloth}, 0,
        {{29, {6}}, {30, {7}}, {31, {1}}});
    add("SwapNumbers", 250, 54, TSwapNumbersMessage{{1, 2}, {-1, 9}}, 0, {{29, Pt(1, 2)}, {37, Pt(-1, 9)}});
    add("Trader", 260, 54, TTraderMessage{5, rkWool}, 0, {{29, I32(5)}, {33, {4}}});
    add("RemoveRoute", 270, 54, TRemoveRouteMessage{3, {19, 10}, {-1, 0}}, 0,
        {{29, {3}}, {30, Pt(19, 10)}, {38, Pt(-1, 0)}});
    add("Pillage", 280, 54, TPillageMessage{1, {12, 5}}, 0, {{29, {1}}, {30, Pt(12, 5)}});
    add("TradingPort", 290, 54, TTradingPortMessage{2, 6, tpAskedPays, {0, 0, 0, 0, 0, 0, 1, -1, 2}}, 0,
        {{29, {2}}, {30, {6}}, {31, {1}}, {32, {0, 0, 0, 0, 0, 0, 1, 255, 2}}});
    // Byte 30 is not listed, so it has to be zero: the sub-action sits at 31, not directly after
    // the player.
    add("Knight", 300, 54, TKnightMessage{4, ksTurncoatBuild, 13, {7, 8}, {20, -1}}, 0,
        {{29, {4}}, {31, {11}}, {32, {13}}, {33, Pt(7, 8)}, {41, Pt(20, -1)}});
    add("Build", 750, 54, TBuildMessage{7, cpShip, boLift, {3, 4}, {4, 4}}, 0,
        {{29, {7}}, {30, {16}}, {31, {255}}, {32, Pt(3, 4)}, {40, Pt(4, 4)}});
    add("Card", 900, 54, TCardMessage{0, 3, csSaviourChoice, dkHarbors, 127, 25}, 0,
        {{29, {0}}, {30, {3}}, {31, {5}}, {32, {7}}, {33, {127}}, {34, {25}}});
    // The name field runs from 30 to 70, a length byte and 40 characters, whatever the length of
    // the name.
    add("Chat", 950, 193, TChatMessage{Nobody, "Bo", Nobody, "hello all"}, 0,
        {{29, {255}}, {30, Str("Bo")}, {71, {255}}, {72, Str("hello all")}});
    // The number exceeds 16 bits and so exercises its upper bytes, and the ascending digest bytes
    // would show a swapped order.
    TSyncMessage part{.SubAction = ssGamePart, .Player = 2, .Length = 3, .Number = 70000, .Offset = 3676,
                      .Digest = {0x04030201, 0x08070605}};
    part.Data[0] = 9;
    part.Data[2] = 7;
    // The last data byte lies far beyond Length, which is 3, and is still expected at 3724: the
    // whole data area is encoded.
    part.Data[SyncDataCapacity - 1] = 5;
    add("Sync", 960, 3725, part, 0,
        {{29, {4}}, {30, {2}}, {31, {3, 0}}, {33, I32(70000)}, {37, I32(3676)}, {41, {1, 2, 3, 4, 5, 6, 7, 8}},
         {49, {9, 0, 7}}, {3724, {5}}});
    return cases;
}

} // namespace kelvo::test
