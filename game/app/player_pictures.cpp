/*
 * Draws the two pictures of a player's panel from the player's state. Each starts as a blank
 * framed picture, and for a player who is not connected the first carries a notice and the second
 * stays blank. Piles travel as strings with one letter per card: Letter turns a picture index into
 * a letter and DrawPile turns it back. Neighbouring piles are drawn from right to left, so that
 * the count printed beside a pile is not covered by the next one.
 */
#include "app/player_pictures.h"

#include <QPainter>

#include <algorithm>

namespace kelvo::app {

namespace {

// Indexes into the resource picture list, except KnightCard, which is a card number and means a
// knight only together with its deck.
constexpr int LongestRoutePicture = 8;
constexpr int KnightCardPicture = 9;
constexpr int TraderPicture = 10;
constexpr int VictoryPointPicture = 11;
constexpr int LargestArmyPicture = 12;
constexpr int HiddenCardPicture = 14;
constexpr int KnightCard = 5; // of the Development deck

QChar Letter(int picture) {
    return QChar(65 + picture);
}

// The back a card in hand shows, by its deck.
QChar BackOf(int deck) {
    // The default covers dkDevelopment and uses the same picture as the hidden resource cards.
    switch (deck) {
    case dkPolitics:
        return Letter(17);
    case dkTrade:
        return Letter(16);
    case dkScience:
        return Letter(15);
    default:
        return Letter(14);
    }
}

// A size in pixels keeps the text the same height within the picture whatever the screen's
// resolution.
QFont PanelFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    return font;
}

// White, with the panel's frame along the top and left edges.
QImage BlankPicture(const TArtwork& artwork) {
    // At scale 2 this is 466 by 100 device pixels; with the ratio set, all drawing still counts in
    // 233 by 50.
    QImage picture(PlayerPictureSize * artwork.Scale(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(artwork.Scale());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, PlayerPictureSize.width(), 1, Qt::black);
    painter.fillRect(0, 0, 1, PlayerPictureSize.height(), Qt::black);
    return picture;
}

void WriteText(QPainter& painter, QPoint at, const QString& text) {
    painter.setFont(PanelFont());
    // Only the size of the box is used, as its corner is relative to the text's baseline. The
    // white fill keeps the text readable over cards.
    const QRect box = painter.fontMetrics().boundingRect(text);
    painter.fillRect(QRect(at, box.size()), Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(QRect(at, box.size()), Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace

void DrawPile(QPainter& painter, const TArtwork& artwork, QPoint at, const QString& cards) {
    const int count = static_cast<int>(cards.size());
    // A closer step keeps large piles compact: the last card lies 16 pixels off with 5 cards (4
    // times 4) and with 9 (8 times 2), and 12 off with 13.
    const int step = count < 6 ? 4 : count < 10 ? 2 : 1;
    const int drawn = std::min(count, MostCardsInAPile);
    for (int i = 0; i < drawn; ++i)
        painter.drawImage(at + QPoint(i * step, i * step),
                          artwork.Picture(TPictureList::Resources, cards[i].unicode() - 65));
    // An empty pile leaves no trace, not even a "0".
    if (count == 0)
        return;
    // 5 cards put the count at 24 right and 38 down, 13 or more at 17 right and 35 down.
    const int below = 18 + (count >= 6 ? 2 : 0) + (count >= 10 ? 2 : 0);
    WriteText(painter, at + QPoint(drawn * step + 4, drawn * step + below), QString::number(count));
}

int HiddenCardSpacing(int count) {
    // Up to 11 cards keep the distance of 20. 12 would need 240 of the 233 pixels, so they get 233
    // / 13 = 17, and the last one starts at 189.
    return PlayerPictureSize.width() < 20 * count ? PlayerPictureSize.width() / (count + 1) : 20;
}

QImage ResourcesPicture(const TArtwork& artwork, const TPlayer& player, bool handShown) {
    QImage picture = BlankPicture(artwork);
    QPainter painter(&picture);
    if (!player.Connected) {
        WriteText(painter, {20, 30}, QStringLiteral("Connection lost"));
        return picture;
    }
    if (handShown) {
        // From right to left: the count of a pile of 5 lands 24 to the right, just where the
        // neighbouring pile begins, and must be drawn after it. A negative amount counts as none,
        // and kind 1 is picture 0.
        for (int kind = LastCommodity; kind >= FirstRawMaterial; --kind)
            DrawPile(painter, artwork, {170 - 24 * (LastCommodity - kind), 2},
                     QString(std::max(0, player.GetResource(kind)), Letter(kind - 1)));
        return picture;
    }
    const int count = player.ResourceCount();
    const int spacing = HiddenCardSpacing(count);
    for (int i = 0; i < count; ++i)
        painter.drawImage(QPoint(2 + i * spacing, 2),
                          artwork.Picture(TPictureList::Resources, HiddenCardPicture));
    WriteText(painter, {4, 26}, QStringLiteral("%1 resource cards").arg(count));
    return picture;
}

QImage CardsPicture(const TArtwork& artwork, const TPlayer& player, bool veldrane) {
    QImage picture = BlankPicture(artwork);
    if (!player.Connected)
        return picture;
    QPainter painter(&picture);
    const auto image = [&](TPictureList list, int index, QPoint at) {
        painter.drawImage(at, artwork.Picture(list, index));
    };
    if (player.HasLongestRoute)
        image(TPictureList::Resources, LongestRoutePicture, {90, 26});
    if (player.HasLargestArmy)
        image(TPictureList::Resources, LargestArmyPicture, {90, 3});
    if (player.OwnsTrader) {
        // Kinds count from 1 and pictures from 0, so a player who owns the trader must have a
        // TraderResource of at least 1.
        image(TPictureList::Resources, player.TraderResource - 1, {112, 4});
        image(TPictureList::Resources, TraderPicture, {112, 26});
        painter.setPen(Qt::black);
        painter.drawRect(QRect(110, 2, 19, 47)); // pixels 110..129 by 2..49
    }
    if (veldrane)
        for (int track = FirstCommodity; track <= LastCommodity; ++track) {
            // The first track stands at 136, the second at 168.
            const int x = 136 + 32 * (track - FirstCommodity);
            image(TPictureList::Metropolis, track - FirstCommodity, {x, 2});
            image(TPictureList::Levels, player.GetCityLevel(track), {x + 10, 28});
        }
    DrawPile(painter, artwork, {53, 2}, QString(player.VictoryCards, Letter(VictoryPointPicture)));
    QString knights;
    QString hand;
    // Unplayed cards show only the back of their deck. Of the played ones just the knights are
    // kept, as the open pile beside the hand; the others are not drawn here.
    for (int slot = 0; slot < player.CardCount; ++slot) {
        const THandCard& card = player.Cards[static_cast<std::size_t>(slot)];
        if (card.Played == 0)
            hand += BackOf(card.Deck);
        else if (card.Deck == dkDevelopment && card.Number == KnightCard)
            knights += Letter(KnightCardPicture);
    }
    DrawPile(painter, artwork, {26, 2}, knights);
    // Last, because the count of a hand of 5 is printed at x 26, where the knights begin.
    DrawPile(painter, artwork, {2, 2}, hand);
    return picture;
}

} // namespace kelvo::app
