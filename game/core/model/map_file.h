#pragma once
// Map files: the rules, tile, corner and deck blocks, 5285 bytes.

#include "model/map.h"
#include "model/verdict.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelvo {

inline constexpr int MapFileSize = 5285;
using TMapImage = std::array<std::uint8_t, MapFileSize>;

// A file operation's answer: a refusal of kind File carries the error shown to the user.
using TFileResult = TVerdict;

inline constexpr char InvalidMapMessage[] = "Not a valid map-file.";

// Stamps the signature and, for a blank description, the file's name into the rules, then writes.
TFileResult SaveMap(TMap& map, const std::string& fileName);
// Reads the whole file first and changes nothing unless it is a valid map.
TFileResult LoadMap(TMap& map, const std::string& fileName);
// The same for a game rather than the editor: the decks its rules deal cards from must hold cards.
TFileResult LoadMapForPlay(TMap& map, const std::string& fileName);
void NewMap(TMap& map);
// The board of a new map: all sea, no routes, the default rules.
void NewBoard(TBoard& map);

TMapImage EncodeMap(const TMap& map);
// Fills `map` from a valid image; on an error returns its message and leaves `map` untouched.
TFileResult DecodeMap(const TMapImage& image, TMap& map);

// Corners as a map or board message carries them: harbour links kept, every piece cleared.
TCorner CornerFromMap(const TCorner& stored);

} // namespace kelvo
