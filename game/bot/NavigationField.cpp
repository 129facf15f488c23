/*
 * Floods the level's tiles outwards from a goal once, at construction, and then answers how many
 * tile steps away a point is by looking it up. Steps go in four directions, through spots where
 * the whole body fits. The layout is kept by pointer and read again by distance(), so it must
 * outlive the field.
 */
#include "game/bot/NavigationField.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace bot {

NavigationField::NavigationField(const LevelLayout& layout, float x, float y, int bodyTiles)
    : layout_(&layout), columns_(layout.columns), rows_(layout.rows) {
    dist_.assign(static_cast<size_t>(columns_) * rows_, kUnreachable);
    if (columns_ <= 0 || rows_ <= 0) return;
    std::deque<int> queue;
    const int gc = static_cast<int>(std::floor(x / layout.tileWidth));
    const int gr = static_cast<int>(std::floor(y / layout.tileHeight));
    // Seeds: the open spots within two tiles of the goal (a chest's centre may sit in its own
    // tile row, an exit's above the floor).
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            const int c = gc + dc, r = gr + dr;
            if (c < 0 || r < 0 || c >= columns_ || r >= rows_ || !fits(c, r, bodyTiles)) continue;
            const int i = r * columns_ + c;
            dist_[i] = std::abs(dc) + std::abs(dr);
            queue.push_back(i);
        }
    // Seeds start at 0 to 4 steps, so the nearest go first and the flood spreads in order of
    // distance.
    std::sort(queue.begin(), queue.end(), [&](int a, int b) { return dist_[a] < dist_[b]; });
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        const int c = i % columns_, r = i / columns_;
        static const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nc = c + dc[k], nr = r + dr[k];
            if (nc < 0 || nr < 0 || nc >= columns_ || nr >= rows_ || !fits(nc, nr, bodyTiles)) continue;
            const int j = nr * columns_ + nc;
            // Only a strictly shorter way is taken, which is also what ends the loop.
            if (dist_[j] <= dist_[i] + 1) continue;
            dist_[j] = dist_[i] + 1;
            queue.push_back(j);
        }
    }
}

bool NavigationField::fits(int column, int row, int bodyTiles) const {
    // The body covers `row` and the rows numbered above it: with bodyTiles 2 at row 5, rows 5 and
    // 6 must be open.
    for (int k = 0; k < bodyTiles; ++k)
        if (layout_->isSolid(column, row + k)) return false;
    return true;
}

int NavigationField::at(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return kUnreachable;
    return dist_[static_cast<size_t>(row) * columns_ + column];
}

int NavigationField::distance(float x, float y) const {
    const int c = static_cast<int>(std::floor(x / layout_->tileWidth));
    // The 4 keeps a point just under a tile edge in the next row: with tiles 32 high, y = 62 gives
    // row 2, not 1.
    const int r = static_cast<int>(std::floor((y + 4) / layout_->tileHeight));
    int best = at(c, r);
    if (best < kUnreachable) return best;
    // A point on a tile the flood did not reach borrows from its neighbours, paying the radius as
    // a detour: a tile two columns off at distance 7 counts as 9.
    for (int radius = 1; radius <= 2; ++radius)
        for (int dr = -radius; dr <= radius; ++dr)
            for (int dc = -radius; dc <= radius; ++dc) best = std::min(best, at(c + dc, r + dr) + radius);
    return best;
}

}  // namespace bot
