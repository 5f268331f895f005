#pragma once
// Where a test points the mouse: on one corner, on the side between two corners, over a tile.

#include "engine/build_items.h"

namespace kelvo::test {

inline THover OnCorner(TPoint corner) {
    return {NoPoint, {corner, NoPoint}};
}
inline THover OnSide(TPoint a, TPoint b) {
    return {NoPoint, {a, b}};
}
inline THover OnTile(TPoint tile) {
    return {tile, {NoPoint, NoPoint}};
}

} // namespace kelvo::test
