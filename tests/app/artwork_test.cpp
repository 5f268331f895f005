// The artwork as the game reads it: every picture of every list, pieces in every colour.

#include "app/artwork.h"
#include "model/vocabulary.h"
#include "support/qt_app.h"
#include "support/screenshot.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <numeric>

namespace kelvo::app {
namespace {

// Checks the pictures TArtwork delivers at a chosen scale, from whole lists down to single pixels.
// Each test builds its own TArtwork, so no picture state passes between tests; the fixture only
// makes sure Qt runs. One test walks tables of indexes for existence and size, others probe the
// transparency of a tile and the arithmetic of Recoloured. The contact sheet then paints lists,
// pawns in the players' colours and single pictures onto one image and saves it for viewing.
class ArtworkTest : public testing::Test {
protected:
    // The comma operator calls test::QtApp() for its effect and stores true. As a member
    // initialiser it runs before the test body, so the application exists before any painting.
    const bool AppReady = (test::QtApp(), true);
};

struct TListCase {
    TPictureList List;
    std::vector<int> Indexes; // every index the game draws
    // In device-independent pixels. At scale 1.5 a tile of 56 x 68 must be an image of 84 x 102
    // pixels.
    QSize Cell;
};

TEST_F(ArtworkTest, EveryPictureTheGameDrawsExistsAtItsSizeAndScale) {
    std::vector<TListCase> lists{
        {TPictureList::Tiles, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {56, 68}},
        {TPictureList::Harbors, {0, 1, 2, 3, 4, 5, 6}, {24, 24}},
        {TPictureList::Pawns, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {24, 24}},
        {TPictureList::Dice, {0, 5, 6, 11, 12, 17, 18}, {32, 32}},
        {TPictureList::Resources, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17}, {16, 22}},
        {TPictureList::Metropolis, {0, 1, 2}, {32, 32}},
        {TPictureList::Levels, {0, 1, 2, 3, 4, 5}, {12, 12}},
    };
    std::vector<TListCase> cards;
    // The card lists take their length from CardDescriptions(), so a deck that gains a kind fails
    // here until its picture exists.
    for (int deck = dkDevelopment; deck <= dkScience; ++deck) {
        std::vector<int> numbers(static_cast<std::size_t>(CardDescriptions().CardKindCount(deck)));
        std::iota(numbers.begin(), numbers.end(), 0);
        cards.push_back({CardPictures(deck), numbers, {64, 88}});
    }
    const TArtwork art(1.5);
    lists.insert(lists.end(), cards.begin(), cards.end());
    for (const TListCase& c : lists) {
        for (int index : c.Indexes) {
            const QImage& picture = art.Picture(c.List, index);
            ASSERT_FALSE(picture.isNull()) << static_cast<int>(c.List) << " " << index;
            EXPECT_EQ(picture.size(), c.Cell * 1.5);
            // Passes only if the image carries the device pixel ratio: 84 x 102 pixels at ratio
            // 1.5 give back 56 x 68. Without the ratio it would be painted half as large again.
            EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(c.Cell));
        }
        // An index outside the list yields a null image, which callers such as the contact sheet
        // use to skip gaps.
        EXPECT_TRUE(art.Picture(c.List, -1).isNull());
        EXPECT_TRUE(art.Picture(c.List, 40).isNull());
    }
    EXPECT_TRUE(art.Pawn(4, 0).isNull()) << "corners draw walls as an overlay, never as a piece";
}

TEST_F(ArtworkTest, ATilePictureIsItsHexagon) {
    const TArtwork art(1);
    const QImage& forest = art.Picture(TPictureList::Tiles, tkForest);
    EXPECT_EQ(forest.pixelColor(2, 2).alpha(), 0) << "the corner beside the top vertex";
    EXPECT_EQ(forest.pixelColor(53, 65).alpha(), 0);
    EXPECT_EQ(forest.pixelColor(28, 34).alpha(), 255);
}

TEST_F(ArtworkTest, RecolouringMultipliesTheShadingAndKeepsTheMask) {
    QImage shading(2, 1, QImage::Format_ARGB32_Premultiplied);
    shading.setPixel(0, 0, qRgba(200, 200, 200, 255));
    shading.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QImage coloured = Recoloured(shading, QColor(255, 100, 0));
    // Each channel is shading times colour over 255: 200 * 255 / 255 = 200, 200 * 100 / 255 = 78
    // and 200 * 0 = 0.
    EXPECT_EQ(coloured.pixel(0, 0), qRgba(200, 78, 0, 255));
    EXPECT_EQ(coloured.pixel(1, 0), qRgba(0, 0, 0, 0));
}

// Stops at the first pixel that is not fully transparent. A null image has no rows, so it counts
// as showing nothing.
bool ShowsAnything(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

// Every picture on the sheet shows something, and every player's colour gives its pieces a look of
// their own.
TEST_F(ArtworkTest, ContactSheet) {
    TArtwork art(3);
    QImage sheet(QSize(820, 1000) * 3, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is created, so that painting uses coordinates of 820 x 1000 while the
    // image holds 2460 x 3000 pixels.
    sheet.setDevicePixelRatio(3);
    sheet.fill(QColor(128, 128, 255));
    QPainter painter(&sheet);
    int y = 4;
    for (TPictureList list :
         {TPictureList::Tiles, TPictureList::Harbors, TPictureList::Dice, TPictureList::Resources,
          TPictureList::Metropolis, TPictureList::Levels, TPictureList::DevelopmentCards,
          TPictureList::PoliticsCards, TPictureList::TradeCards, TPictureList::ScienceCards}) {
        int x = 4;
        int height = 0;
        for (int i = 0; i < 20; ++i) {
            const QImage& picture = art.Picture(list, i);
            if (picture.isNull())
                continue;
            EXPECT_TRUE(ShowsAnything(picture)) << static_cast<int>(list) << " " << i;
            painter.drawImage(QPointF(x, y), picture);
            x += static_cast<int>(picture.deviceIndependentSize().width()) + 4;
            height = std::max(height, static_cast<int>(picture.deviceIndependentSize().height()));
        }
        y += height + 6;
    }
    for (int colour = -1; colour < PlayerColorCount; ++colour) {
        int x = 4;
        // The row for -1 is the look the others are compared with, so it starts as satisfied. The
        // other rows need at least one pawn that differs from it.
        bool ownLook = colour < 0;
        for (int i = 0; i < PawnCount; ++i) {
            painter.drawImage(QPointF(x, y), art.Pawn(i, colour));
            ownLook = ownLook || art.Pawn(i, colour) != art.Pawn(i, -1);
            // Advances also when the pawn is null and draws nothing, as for index 4, so that one
            // pawn keeps its column in all colours.
            x += 28;
        }
        EXPECT_TRUE(ownLook) << "colour " << colour;
        y += 28;
    }
    int x = 4;
    for (TPicture picture : {TPicture::BarbarianTrack, TPicture::GameOver, TPicture::BarbariansDefeated,
                             TPicture::BarbariansWin, TPicture::ProgramIcon}) {
        const QImage image = art.Single(picture);
        EXPECT_TRUE(ShowsAnything(image)) << static_cast<int>(picture);
        painter.drawImage(QPointF(x, y), image);
        x += static_cast<int>(image.deviceIndependentSize().width()) + 6;
    }
    painter.end();
    EXPECT_FALSE(test::SavePicture(sheet, QStringLiteral("artwork")).isEmpty());
}

} // namespace
} // namespace kelvo::app
