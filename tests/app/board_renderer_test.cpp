// The board drawn from the game state: pixel probes at the places the drawing rules name, at the
// board's own scale and at twice it.

#include "app/board_renderer.h"
#include "support/board_fixture.h"
#include "support/late_game.h"
#include "support/qt_app.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kelvo::app {
namespace {

// Draws boards from arranged games and probes single pixels of the result. A test fills Game
// through the fixture, calls Render() and reads colours with At() in board coordinates, which lets
// the same probes serve both scales. Surface keeps the last drawing, so a change to Game or Look
// counts only after another Render(). The last test stands apart: it draws a late game in two
// variants and compares the roads with their owners' colours.
bool IsRed(QColor c) {
    return c.red() > 170 && c.green() < 80 && c.blue() < 80;
}
bool IsWhite(QColor c) {
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}

class BoardRendererTest : public testing::TestWithParam<qreal> {
protected:
    const bool AppReady = (test::QtApp(), true);
    test::TBoardFixture F{8};
    // Refers into F and must be declared after it; Surface likewise needs Renderer to exist first.
    TGame& Game = F.Game;
    TBoardRenderer Renderer{GetParam()};
    QImage Surface = Renderer.NewSurface();
    TBoardLook Look;

    void Render() { Renderer.RenderBoard(Surface, Game, Look); }
    QColor At(QPointF boardPixel) const {
        // Moves the point to the origin of the board area and then scales it: 10.5 from the left
        // edge is column 10 at scale 1 and column 21 at scale 2. Rounding down, not towards zero,
        // keeps a point just outside the area from landing on its first pixel.
        const QPointF device = (boardPixel - QPointF(BoardArea.topLeft())) * Renderer.Scale();
        return Surface.pixelColor(
            QPoint(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y()))));
    }
    // The pixels of the number chip of a tile.
    std::vector<QColor> Chip(TPoint tile) const {
        const TPoint o = TileOrigin(tile);
        std::vector<QColor> pixels;
        // Samples 16 x 16 board pixels in half steps, 1024 probes. At scale 2 each device pixel is
        // read once, at scale 1 four times.
        for (qreal x = o.X + 20; x < o.X + 36; x += 0.5)
            for (qreal y = o.Y + 26; y < o.Y + 42; y += 0.5)
                pixels.push_back(At({x, y}));
        return pixels;
    }
    // Counts probes, not pixels. At scale 1 one red pixel counts four times, so the tests' limit
    // of more than 4 asks for at least two.
    int RedIn(TPoint tile) const {
        const std::vector<QColor> pixels = Chip(tile);
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), IsRed));
    }
    // Inside the chip's circle, left of its text.
    QColor ChipFill(TPoint tile) const {
        const TPoint o = TileOrigin(tile);
        return At({o.X + 23.5, o.Y + 34.5});
    }
};

TEST_P(BoardRendererTest, ChipsShowTheNumberOnLandAndNothingOnSeaOrDesert) {
    // Sea and desert get a number too, so a missing chip there comes from the kind of tile and not
    // from a lacking number. The number 1 is the case shown as a question mark.
    F.Land({2, 2}, tkForest, 5).Land({3, 2}, tkSea, 5).Land({4, 2}, tkDesert, 5).Land({5, 2}, tkPlains, 1);
    Render();
    EXPECT_TRUE(IsWhite(ChipFill({2, 2})));
    EXPECT_FALSE(IsWhite(ChipFill({3, 2})));
    EXPECT_FALSE(IsWhite(ChipFill({4, 2})));
    EXPECT_TRUE(IsWhite(ChipFill({5, 2})));
    EXPECT_EQ(ChipText(Game.Tiles[{5, 2}]), "?");
    EXPECT_EQ(ChipText(Game.Tiles[{2, 2}]), "5");
}

TEST_P(BoardRendererTest, SixAndEightAreRedAlsoUnderTheRobber) {
    F.Land({1, 1}, tkHills, 6).Land({2, 1}, tkHills, 8).Land({3, 1}, tkHills, 9).Land({4, 1}, tkHills, 6);
    Game.Tiles[{4, 1}].Robber = true;
    Render();
    EXPECT_GT(RedIn({1, 1}), 4);
    EXPECT_GT(RedIn({2, 1}), 4);
    EXPECT_EQ(RedIn({3, 1}), 0);
    EXPECT_GT(RedIn({4, 1}), 4) << "on the black robber";
    EXPECT_FALSE(IsWhite(ChipFill({4, 1}))) << "the robber takes the chip's place";
}

TEST_P(BoardRendererTest, AHiddenTileShowsItsChipAndHarbourOnlyInTheEditor) {
    F.Land({2, 2}, tkForest, 4, 0, false);
    F.Land({3, 2}, tkSea, 0, -1, false);
    const TPoint o = TileOrigin({3, 2});
    const QPointF badge(o.X + 28.5, o.Y + 43.5);
    // Draws the board with the given harbour and returns the badge's pixel. Each call sets and
    // renders for itself, so the comparisons below hold in whichever order their two arguments are
    // evaluated.
    const auto harbourPixel = [&](THarborKind harbour) {
        Game.Tiles[{3, 2}].Harbor = harbour;
        Render();
        return At(badge);
    };
    EXPECT_EQ(harbourPixel(hkOre), harbourPixel(hkNone)) << "a game shows no harbour on a hidden tile";
    EXPECT_FALSE(IsWhite(ChipFill({2, 2})));
    Look.Editor = true;
    EXPECT_NE(harbourPixel(hkOre), harbourPixel(hkNone));
    EXPECT_TRUE(IsWhite(ChipFill({2, 2})));
}

TEST_P(BoardRendererTest, RoadsLieOnBothSideRowsAndUpright) {
    F.Road({1, 0}, {2, 0}, 2); // falling: (28,0) to (56,17)
    F.Road({1, 0}, {0, 0}, 5); // rising after ordering: (0,17) to (28,0)
    F.Road({0, 0}, {0, 1}, 3); // upright: (0,17) to (0,51)
    Render();
    const auto colour = [](int index) {
        const TColor c = PlayerColors[static_cast<std::size_t>(index)];
        return QColor(c.Red, c.Green, c.Blue);
    };
    // The colours must match exactly, so the probes lie near the middle of each road, away from
    // its blended edges.
    EXPECT_EQ(At({41.5, 8.5}), colour(2));
    EXPECT_EQ(At({14.5, 7.5}), colour(5));
    // The upright road is centred on x = 0, so its left half lies at negative board coordinates,
    // which At() shifts into the surface.
    EXPECT_EQ(At({-0.5, 33.5}), colour(3));
}

TEST_P(BoardRendererTest, TheSabotageMarkLiesOnThePieceAndTheWallsOnTheMark) {
    const TPoint corner{6, 4};
    const TPoint p = CornerPixel(corner);
    // Pawn pixels: the body of the city, the flame of the mark, the wall's pennant over the flame.
    const QPointF body(p.X - 8.5, p.Y - 3.5), flame(p.X + 3.5, p.Y - 5.5), pennant(p.X + 6.5, p.Y - 7);
    F.Piece(corner, 5, cpCity);
    Render();
    const QColor city = At(body);
    const QColor beforeMark = At(flame);
    F.Piece(corner, 5, cpSabotagedCity);
    Render();
    EXPECT_EQ(At(body), city) << "the sabotaged city is drawn as a city";
    const QColor mark = At(flame);
    EXPECT_NE(mark, beforeMark);
    EXPECT_GT(mark.red(), 200) << "the flame";
    // Read before the walls are added, so that the later difference can only come from them.
    const QColor markUnderPennant = At(pennant);
    Game.Corners[corner].Walls = true;
    Render();
    EXPECT_EQ(At(flame), mark);
    const QColor pennantColour = At(pennant);
    EXPECT_NE(pennantColour, markUnderPennant);
    EXPECT_GT(pennantColour.blue(), pennantColour.red()) << "the walls, in blue, lie over the flame";
}

TEST_P(BoardRendererTest, YieldingTilesAreOutlinedOnlyAfterAThrowAndOnlyWhenVisible) {
    Look.HighlightYieldingTiles = true;
    F.Land({2, 2}, tkForest, 9).Land({4, 2}, tkForest, 9, 0, false);
    const auto edge = [&](TPoint tile) {
        const TPoint o = TileOrigin(tile);
        // The left edge at half the tile's height of 68, where the outline runs.
        return At({o.X + 0.5, o.Y + 34.5});
    };
    Render();
    EXPECT_FALSE(IsWhite(edge({2, 2}))) << "no throw yet";
    // The sum of 9 matches both tiles; the one at (4, 2) stays without outline because it is
    // hidden.
    Game.LastDiceSum = 9;
    Render();
    EXPECT_TRUE(IsWhite(edge({2, 2})));
    EXPECT_FALSE(IsWhite(edge({4, 2})));
    Look.HighlightYieldingTiles = false;
    Render();
    EXPECT_FALSE(IsWhite(edge({2, 2})));
}

TEST_P(BoardRendererTest, EachPlayersPiecesTakeItsColourWhereTheMaskSays) {
    // A settlement for every seat along one row, and one of nobody's.
    for (int seat = 0; seat < 8; ++seat)
        F.Settlement({2 * seat + 2, 4}, seat);
    // The seats fill columns 2 to 16 in steps of two, so this one in column 18 stands clear of
    // them.
    F.Settlement({18, 4}, -1);
    Render();
    for (int seat = -1; seat < 8; ++seat) {
        const TPoint p = CornerPixel({seat < 0 ? 18 : 2 * seat + 2, 4});
        const QColor wall = At({p.X - 3.5, p.Y - 1.5});
        const QColor door = At({p.X + 0.5, p.Y + 6.5});
        const TColor expected = seat < 0 ? TColor{0, 0, 0} : PlayerColors[static_cast<std::size_t>(seat)];
        const int brightest = std::max({expected.Red, expected.Green, expected.Blue});
        // Estimates how far the shading darkens the colour from the brightest channel, then
        // expects the others to follow. A colour of (200, 100, 0) seen as (180, 90, 0) gives 0.9
        // and passes. Black has no brightest channel to divide by, so it takes 0 and the wall must
        // be nearly black.
        const double light =
            brightest == 0 ? 0 : std::max({wall.red(), wall.green(), wall.blue()}) / double(brightest);
        EXPECT_NEAR(wall.red(), expected.Red * light, 4) << "seat " << seat;
        EXPECT_NEAR(wall.green(), expected.Green * light, 4) << "seat " << seat;
        EXPECT_NEAR(wall.blue(), expected.Blue * light, 4) << "seat " << seat;
        if (brightest > 0) {
            // Without this a black wall would pass for every colour, as its light of 0 makes all
            // expected channels 0.
            EXPECT_GT(light, 0.8) << "seat " << seat;
        }
        EXPECT_LT(std::max({door.red(), door.green(), door.blue()}), 60) << "the door keeps its own colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, BoardRendererTest, testing::Values(1.0, 2.0),
                         [](const testing::TestParamInfo<qreal>& info) {
                             // Test names allow only letters, digits and underscores, so the
                             // scales are spelled out instead of printed as numbers.
                             return info.param == 1 ? "One" : "Two";
                         });

// Every player's roads show in the player's colour, where no piece on a corner covers them, and the
// Veldrane pieces change the picture.
TEST(BoardPictures, ALateGameOfEightPlainAndVeldrane) {
    test::QtApp();
    // A fixed seed, so that each run builds the same games.
    TRandom random{7};
    test::TRecordingUi ui;
    TGame game{random, ui};
    constexpr qreal Scale = 2;
    std::vector<QImage> pictures;
    for (bool veldrane : {false, true}) {
        SCOPED_TRACE(veldrane ? "Veldrane" : "plain");
        test::BuildLateGame(game, veldrane);
        TBoardRenderer renderer(Scale);
        QImage surface = renderer.NewSurface();
        renderer.RenderBoard(surface, game, {.HighlightYieldingTiles = true});
        EXPECT_FALSE(test::SavePicture(surface, veldrane ? QStringLiteral("board_veldrane")
                                                         : QStringLiteral("board_plain"))
                         .isEmpty());
        // Only corners that are empty or hold a settlement count, since a larger piece may cover
        // part of the road.
        const auto small = [&](TPoint corner) {
            const TCornerPiece piece = game.Corners[corner].Piece;
            return piece == cpNothing || piece == cpSettlement || piece == cpIslandSettlement;
        };
        std::set<int> shown;
        for (const TRoutePiece& road : game.Routes) {
            if (road.IsShip || !small(road.Corner1) || !small(road.Corner2))
                continue;
            const TPoint a = CornerPixel(road.Corner1);
            const TPoint b = CornerPixel(road.Corner2);
            // At scale 2 the half pixels become whole ones: a middle at y = 8.5 lands on 17, so
            // toPoint() has nothing to round.
            const QPointF middle = (QPointF(a.X + b.X, a.Y + b.Y) / 2 - QPointF(BoardArea.topLeft())) * Scale;
            const TColor c = PlayerColors[static_cast<std::size_t>(game.Player(road.Owner).ColorIndex)];
            EXPECT_EQ(surface.pixelColor(middle.toPoint()), QColor(c.Red, c.Green, c.Blue))
                << "the road of seat " << road.Owner;
            shown.insert(road.Owner);
        }
        // Guards the loop above, which could otherwise skip all roads of a player, or all roads,
        // and still pass.
        EXPECT_EQ(shown.size(), 8u) << "a road of every player looked at";
        pictures.push_back(surface);
    }
    EXPECT_NE(pictures[0], pictures[1]);
}

} // namespace
} // namespace kelvo::app
