// A player's panel drawn from the player's state: the hand or its hidden backs, the piles and
// their cap, the bonuses, a lost connection, folding and moving to the top of the column.

#include "app/player_panel.h"
#include "app/player_pictures.h"
#include "support/board_fixture.h"
#include "support/qt_app.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

// The card back of the Development deck, also an opponent's hidden resource card.
constexpr QColor HiddenBack(0x7a, 0x1f, 0x2b);

class PlayerPanelTest : public testing::Test {
protected:
    const bool AppReady = (test::QtApp(), true);
    const TArtwork Artwork{1};
    test::TBoardFixture F{3};
    // A reference into the game of F, so it has to be declared after F. Changes made through it
    // are what the pictures and panels of seat 1 show.
    TPlayer& Bert = F.Game.Player(1);

    static bool IsWhite(QColor c) { return c == QColor(Qt::white); }
    // Counts the cards whose back can be seen along one line of pixels: a card starts where a
    // pixel has the back's colour and its left neighbour does not. The loop begins at 1 because it
    // looks one pixel back.
    static int CardsAlongRow(const QImage& picture, int y) {
        int starts = 0;
        for (int x = 1; x < picture.width(); ++x)
            starts += picture.pixelColor(x, y) == HiddenBack && picture.pixelColor(x - 1, y) != HiddenBack;
        return starts;
    }
};

TEST_F(PlayerPanelTest, AnOpponentsHiddenCardsCloseUpWhenTheyNoLongerFit) {
    EXPECT_EQ(HiddenCardSpacing(11), 20);
    // Integer division gives 17, so the twelfth card makes the whole row move closer together,
    // from 20 pixels to 17.
    EXPECT_EQ(HiddenCardSpacing(12), 233 / 13);
    for (int count : {11, 12}) {
        // Clears the hand so that the ore set next is the complete number of cards.
        Bert.Resources = NoResources;
        Bert.Resources[rkOre] = static_cast<std::int8_t>(count);
        const QImage hidden = ResourcesPicture(Artwork, Bert, false);
        const int spacing = count == 11 ? 20 : 17;
        // The back's colour shows just inside the left edge of the last card and not beyond its right.
        EXPECT_EQ(hidden.pixelColor(2 + (count - 1) * spacing + 3, 12), HiddenBack) << count;
        EXPECT_TRUE(IsWhite(hidden.pixelColor(2 + (count - 1) * spacing + 17, 12))) << count;
    }
    const QImage shown = ResourcesPicture(Artwork, Bert, true);
    EXPECT_EQ(CardsAlongRow(shown, 12), 0) << "a hand shown is drawn face up";
}

TEST_F(PlayerPanelTest, APileShowsThirteenCardsAndTheTrueCount) {
    const auto pile = [&](int count) {
        QImage picture(120, 60, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is filled first; the tests for white and for
        // equal pictures depend on that.
        picture.fill(Qt::white);
        QPainter painter(&picture);
        // The pile is handed over as a string with one character for a card, so its length is the
        // number of cards.
        DrawPile(painter, Artwork, {2, 2}, QString(count, QChar(65 + 14)));
        return picture;
    };
    const QImage thirteen = pile(13);
    const QImage twenty = pile(20);
    // Thirteen cards one pixel apart: the last reaches (2 + 12 + 15, 2 + 12 + 21).
    EXPECT_FALSE(IsWhite(twenty.pixelColor(29, 35)));
    // A fourteenth card would lie one pixel further right and down and would colour this corner.
    EXPECT_TRUE(IsWhite(twenty.pixelColor(30, 36))) << "no fourteenth card";
    // The rows 0 to 36 hold the cards, and the count is drawn below them. That is why the cut
    // pictures are equal while the whole ones differ.
    EXPECT_EQ(twenty.copy(0, 0, 120, 37), thirteen.copy(0, 0, 120, 37)) << "the same pile";
    EXPECT_NE(twenty, thirteen) << "but another count under it";
    QImage empty(120, 60, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::white);
    EXPECT_EQ(pile(0), empty) << "an empty pile draws nothing";
}

TEST_F(PlayerPanelTest, TheCardsPictureShowsTheHandByDeckTheKnightsPlayedAndTheBonuses) {
    // The picture of an empty hand serves as the background to compare with: a pixel that differs
    // from it later shows that something was drawn there, and an equal one that nothing was.
    const QImage none = CardsPicture(Artwork, Bert, true);
    ASSERT_TRUE(Bert.AddCard({dkPolitics, 2, 1, 0}, false));
    ASSERT_TRUE(Bert.AddCard({dkDevelopment, 5, 1, 1}, false)); // a knight played
    ASSERT_TRUE(Bert.AddCard({dkDevelopment, 5, 0, 1}, false)); // a knight discarded counts too
    ASSERT_TRUE(Bert.AddCard({dkDevelopment, 1, 0, 1}, false)); // another card gone: no pile
    Bert.SetHasLargestArmy(true);
    const QImage cards = CardsPicture(Artwork, Bert, true);
    EXPECT_EQ(cards.pixelColor(5, 19), QColor(0x2f, 0x5f, 0xd0)) << "a Politics back in hand";
    EXPECT_NE(cards.pixelColor(30, 6), none.pixelColor(30, 6)) << "the knights pile";
    EXPECT_NE(cards.pixelColor(98, 14), none.pixelColor(98, 14)) << "largest army";
    EXPECT_EQ(cards.pixelColor(98, 36), none.pixelColor(98, 36)) << "no longest route";
    EXPECT_EQ(cards.pixelColor(57, 12), none.pixelColor(57, 12)) << "no point cards";

    // Losing the connection hides the cards and the bonus although the player still holds them,
    // and the resources picture carries the notice instead.
    Bert.SetConnected(false);
    const QImage lost = ResourcesPicture(Artwork, Bert, true);
    const QImage blank = CardsPicture(Artwork, Bert, true);
    EXPECT_EQ(blank.pixelColor(100, 25), QColor(Qt::white));
    EXPECT_EQ(blank.pixelColor(5, 19), QColor(Qt::white));
    // Counts dark pixels along one line through the text. A low threshold is enough to show that
    // letters are there without depending on the exact shape of the font.
    int ink = 0;
    for (int x = 20; x < 120; ++x)
        ink += lost.pixelColor(x, 36).lightness() < 128;
    EXPECT_GT(ink, 5) << "\"Connection lost\"";
}

TEST_F(PlayerPanelTest, ThePanelFoldsAndMovesToTheTop) {
    TPlayerColumn column;
    std::vector<TfraPlayer*> panels;
    for (int seat = 0; seat < 3; ++seat) {
        panels.push_back(new TfraPlayer(F.Game, seat, Artwork));
        column.Add(panels.back());
        panels.back()->Repaint();
    }
    EXPECT_EQ(panels[1]->lbPlayerName->text(), "2. Bert");
    EXPECT_EQ(panels[1]->lbScore->text(), "Score: 0");
    // The panels stand below one another from a top margin of 5, so the third starts after two
    // unfolded heights.
    EXPECT_EQ(panels[2]->y(), 5 + 2 * TfraPlayer::UnfoldedHeight);

    panels[0]->SpeedButton1->click();
    EXPECT_EQ(panels[0]->height(), TfraPlayer::FoldedHeight);
    EXPECT_EQ(panels[1]->y(), 5 + TfraPlayer::FoldedHeight) << "the others close up";
    // The order is now panel 2, panel 0, panel 1. Panel 0 is still folded, so panel 1 starts after
    // one unfolded and one folded height.
    panels[2]->Movetotop1->trigger();
    EXPECT_EQ(panels[2]->y(), 5);
    EXPECT_EQ(panels[0]->y(), 5 + TfraPlayer::UnfoldedHeight);
    EXPECT_EQ(panels[1]->y(), 5 + TfraPlayer::UnfoldedHeight + TfraPlayer::FoldedHeight);
    // The same button unfolds the panel again.
    panels[0]->SpeedButton1->click();
    EXPECT_EQ(panels[0]->height(), TfraPlayer::UnfoldedHeight);
}

TEST_F(PlayerPanelTest, Screenshot) {
    F.Game.GameRules.VeldraneRules = true;
    TPlayer& anna = F.Game.Player(0);
    // A hand with empty kinds, single cards and large counts, so the saved picture shows how the
    // panel copes with the different amounts.
    anna.Resources = {0, 3, 1, 0, 2, 7, 1, 0, 14};
    anna.SetHasLongestRoute(true);
    anna.SetOwnsTrader(true);
    anna.SetTraderResource(rkWool);
    anna.AddVictoryCard();
    anna.SetCityLevel(rkPaper, 3);
    anna.SetCityLevel(rkCoins, 1);
    for (std::uint8_t deck : {dkScience, dkTrade, dkPolitics, dkScience})
        anna.AddCard({deck, 1, 0, 0}, false);
    Bert.Resources[rkGrain] = 12;
    Bert.SetHasLargestArmy(true);
    // Seat 2 is drawn as a lost connection, which puts that state into the same picture as the two
    // hands.
    F.Game.Player(2).SetConnected(false);
    TPlayerColumn column;
    for (int seat = 0; seat < 3; ++seat) {
        auto* panel = new TfraPlayer(F.Game, seat, Artwork);
        column.Add(panel);
        panel->Repaint();
    }
    column.show();
    const QImage picture = column.grab().toImage();
    // SavePicture gives back a path, and an empty one means that nothing was saved.
    EXPECT_FALSE(test::SavePicture(picture, QStringLiteral("player_panels")).isEmpty());

    // Each panel's disc in its player's colour; Anna's own hand face up, Bert's face down.
    const std::vector<TfraPlayer*> panels = column.Panels();
    ASSERT_EQ(panels.size(), 3u);
    for (const TfraPlayer* panel : panels) {
        const TColor c = PlayerColors[static_cast<std::size_t>(F.Game.Player(panel->Seat).ColorIndex)];
        // The panel's position is added because the picture covers the whole column; the offset
        // (13, 11) then lies inside the coloured disc.
        EXPECT_EQ(picture.pixelColor(panel->pos() + QPoint(13, 11)), QColor(c.Red, c.Green, c.Blue))
            << "seat " << panel->Seat;
    }
    const auto backs = [&](int seat) {
        const QLabel* hand = panels[static_cast<std::size_t>(seat)]->imgGrondstof;
        // mapTo turns the label's corner into the column's coordinates, so just the hand is cut
        // out. Development backs drawn elsewhere in a panel have the same colour and must not be
        // counted.
        const QImage shown = picture.copy(QRect(hand->mapTo(&column, QPoint(0, 0)), hand->size()));
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixelColor(x, y) == HiddenBack;
        return count;
    };
    // Both players hold resources, so the difference in the counts comes from whose hand it is and
    // not from an empty one.
    EXPECT_EQ(backs(0), 0);
    EXPECT_GT(backs(1), 0);
}

} // namespace
} // namespace kelvo::app
