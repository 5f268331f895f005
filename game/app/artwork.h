#pragma once
// The game's pictures, rendered from the compiled-in artwork at one device scale, so that they are
// sharp at any size of the board and on high-density screens. Lists are rendered on first use.

#include <QImage>

#include <array>
#include <map>
#include <vector>

namespace kelvo::app {

// The picture lists and their cell sizes in logical pixels; indexes are the game's.
enum class TPictureList {
    Tiles,      // 56 x 68: 0..8 the tile kinds (0 also face down), 9 the face-down mark
    Harbors,    // 24 x 24: harbour kind - 1
    Pawns,      // 24 x 24: the pieces; use Pawn() for a player's colour
    Dice,       // 32 x 32: 0..5 white, 6..11 red, 12..17 the event die, 18 the barbarian ship
    Resources,  // 16 x 22: 0..7 the resource cards, 8.. the symbols and card backs
    Metropolis, // 32 x 32: the Science, Trade and Politics improvement icons
    Levels,     // 12 x 12: the improvement level digits 0..5
    // 64 x 88: the card pictures of a deck, card number - 1
    DevelopmentCards,
    PoliticsCards,
    TradeCards,
    ScienceCards,
};

// The card pictures of deck 1..4.
constexpr TPictureList CardPictures(int deck) {
    return static_cast<TPictureList>(static_cast<int>(TPictureList::DevelopmentCards) + deck - 1);
}

inline constexpr int PawnShip = 0;
inline constexpr int PawnCity = 3;
inline constexpr int PawnPirate = 15;
inline constexpr int PawnRobber = 16;
inline constexpr int PawnWalls = 17;
inline constexpr int PawnSabotage = 18;
inline constexpr int PawnCount = 19;
inline constexpr int BarbarianShipPicture = 18;

// Pictures of their own, at their sizes in logical pixels.
enum class TPicture { BarbarianTrack, GameOver, BarbariansDefeated, BarbariansWin, ProgramIcon };

class TArtwork {
public:
    // `scale`: device pixels per logical pixel.
    explicit TArtwork(qreal scale);

    qreal Scale() const { return DeviceScale; }

    // A null image for an index the list holds no picture for.
    const QImage& Picture(TPictureList list, int index) const;
    // A piece in the colour of PlayerColors[colorIndex], black for -1: its colour region, grey
    // shading multiplied by the colour, under its outlines and details. Null as Picture is.
    const QImage& Pawn(int index, int colorIndex) const;
    QImage Single(TPicture picture) const;

private:
    const std::vector<QImage>& List(TPictureList list) const;

    qreal DeviceScale;
    mutable std::map<TPictureList, std::vector<QImage>> Lists;
    mutable std::array<std::array<QImage, 9>, PawnCount> Pawns;
};

// Makes the compiled-in artwork readable under ":/"; any number of calls register it once.
void RegisterArtwork();

// Multiplies every pixel of `shading` by `colour`, keeping its alpha: the mask and its light.
QImage Recoloured(const QImage& shading, QColor colour);

} // namespace kelvo::app
