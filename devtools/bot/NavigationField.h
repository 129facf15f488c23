// How far, in tiles, every open spot of a level is from one goal, going round the solid tiles
// (through them only at a high price, for a goal walled in until a switch or a hidden passage
// opens it): the level bot's sense of direction. It knows nothing of gravity, so it points the way rather
// than plans it; the search finds the jumps.
#pragma once
#include <vector>

#include "devtools/bot/LevelProbe.h"

namespace bot {

class NavigationField {
public:
    static constexpr int kUnreachable = 1 << 28;
    static constexpr int kWallCost = 8;  // a tile's worth of wall costs eight open ones

    // Distances from the spot (x, y) in map points. `bodyTiles` is how many free tiles a spot
    // needs above it for the hero to stand there.
    NavigationField(const LevelLayout& layout, float x, float y, int bodyTiles = 2);

    // Distance of the point (x, y); the nearest open tile around a solid one counts.
    int distance(float x, float y) const;
    int at(int column, int row) const;

private:
    const LevelLayout* layout_;
    std::vector<int> dist_;
    int columns_ = 0, rows_ = 0;
    bool fits(int column, int row, int bodyTiles) const;
};

}  // namespace bot
