#pragma once
// A small game built in code: a sea map with the land, pieces and players a test names.
//
//   TBoardFixture f(3);                 // three players "Anna", "Bert", "Cleo", turn 3
//   f.Land({2, 2}, tkHills, 6);         // a visible hills tile with number 6 on island 0
//   f.Settlement({5, 2}, 0).Road({5, 2}, {6, 2}, 0).Knight({7, 2}, 1, 3, true);

#include "model/game.h"
#include "model/map_file.h"
#include "support/recording_ui.h"

#include <string>

namespace kelvo::test {

class TBoardFixture {
public:
    TRandom Random{12345};
    TRecordingUi Ui;
    TGame Game{Random, Ui};

    explicit TBoardFixture(int players = 2, int turnNumber = 3) {
        NewBoard(Game);
        Game.HandLimitBase = 7;
        static const char* const names[] = {"Anna", "Bert", "Cleo", "Dirk", "Eva", "Fred", "Gina", "Hugo"};
        for (int seat = 0; seat < players; ++seat)
            Game.SeatPlayer(names[seat], seat);
        Game.LocalPlayer = 0;
        Game.TurnNumber = turnNumber;
    }

    TBoardFixture& Land(TPoint tile, TTileKind kind, int number = 0, int island = 0, bool visible = true) {
        Game.Tiles[tile] = {.Kind = kind,
                            .Number = static_cast<std::uint8_t>(number),
                            .Island = static_cast<std::int8_t>(island),
                            .Harbor = hkNone,
                            .Visible = visible};
        return *this;
    }
    // Every playable tile in the rectangle of columns c0..c1 and rows r0..r1 becomes land.
    TBoardFixture& LandBlock(int c0, int r0, int c1, int r1, TTileKind kind = tkPlains, int island = 0) {
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r)
                Land({c, r}, kind, 0, island);
        return *this;
    }
    TBoardFixture& Piece(TPoint corner, int owner, TCornerPiece piece) {
        TCorner& c = Game.Corners[corner];
        c.Piece = piece;
        c.Owner = static_cast<std::int8_t>(owner);
        c.Walls = false;
        c.Sabotaged = piece == cpSabotagedCity;
        return *this;
    }
    TBoardFixture& Settlement(TPoint corner, int owner) { return Piece(corner, owner, cpSettlement); }
    TBoardFixture& City(TPoint corner, int owner, bool walls = false) {
        Piece(corner, owner, cpCity);
        Game.Corners[corner].Walls = walls;
        return *this;
    }
    // A knight of the owner's slot 1..6 (its strength follows from the slot).
    TBoardFixture& Knight(TPoint corner, int owner, int slot, bool active) {
        const int level = KnightSlotStrength(slot);
        Piece(corner, owner, static_cast<TCornerPiece>(cpKnight1 + 2 * (level - 1) + (active ? 1 : 0)));
        Game.Corners[corner].KnightSlot = static_cast<std::uint8_t>(slot);
        TKnightSlot& knight = Game.Player(owner).Knights[static_cast<std::size_t>(slot - 1)];
        knight.Placed = true;
        knight.Active = active;
        return *this;
    }
    TBoardFixture& Road(TPoint c1, TPoint c2, int owner) {
        AddRoute(Game.Routes, c1, c2, owner, false);
        return *this;
    }
    TBoardFixture& Ship(TPoint c1, TPoint c2, int owner) {
        AddRoute(Game.Routes, c1, c2, owner, true);
        return *this;
    }
    TBoardFixture& Hand(int seat, const TResourceCounts& counts) {
        Game.Player(seat).Resources = counts;
        return *this;
    }
};

} // namespace kelvo::test
