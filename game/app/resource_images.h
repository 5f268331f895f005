#pragma once
// The small card pictures of the eight resource kinds, drawn by the program itself: image k - 1
// shows kind k.

#include <QPixmap>

namespace kelvo::app {

inline constexpr int ResourceImageWidth = 16;
inline constexpr int ResourceImageHeight = 22;

// Kinds 1..8; a null pixmap for any other.
QPixmap ResourceImage(int kind);

} // namespace kelvo::app
