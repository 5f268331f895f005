#pragma once
// A map file of open sea for tests that need a map to host but no board to play on.

#include "model/map_file.h"

#include <functional>
#include <string>

namespace kelvo::test {

// Saves it at `path` under `description`, its rules first changed by `change`; false when it
// could not be written.
inline bool SaveSeaMap(const std::string& path, const std::string& description,
                       const std::function<void(TGameRules&)>& change = {}) {
    TMap map;
    NewMap(map);
    map.GameRules.Description = description;
    if (change)
        change(map.GameRules);
    return SaveMap(map, path).Accepted();
}

} // namespace kelvo::test
