#pragma once
// The two pictures of a player's panel, drawn from the player's state: the resource cards (or, for
// an opponent whose hand is hidden, their backs) and the cards, bonuses and improvement levels.

#include "app/artwork.h"
#include "model/player.h"

#include <QImage>
#include <QString>

class QPainter;

namespace kelvo::app {

inline constexpr QSize PlayerPictureSize{233, 50};

// Piles of 13 or more cards show 13 and print the true count.
inline constexpr int MostCardsInAPile = 13;

// A pile of resource-list pictures at (x, y), one per letter of `cards` (letter code - 65 is the
// picture), each step further down and right; the count printed under it when not empty.
void DrawPile(QPainter& painter, const TArtwork& artwork, QPoint at, const QString& cards);

// `handShown`: the player's own panel, or the rules let everybody see every hand.
QImage ResourcesPicture(const TArtwork& artwork, const TPlayer& player, bool handShown);
QImage CardsPicture(const TArtwork& artwork, const TPlayer& player, bool veldrane);

// The distance between the hidden cards of an opponent's hand of `count` cards.
int HiddenCardSpacing(int count);

} // namespace kelvo::app
