#include "devtools/bot/NavigationField.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>

namespace bot {

NavigationField::NavigationField(const LevelLayout& layout, float x, float y, int bodyTiles)
    : layout_(&layout), columns_(layout.columns), rows_(layout.rows) {
    dist_.assign(static_cast<size_t>(columns_) * rows_, kUnreachable);
    if (columns_ <= 0 || rows_ <= 0) return;
    using Entry = std::pair<int, int>;  // (distance, cell)
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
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
            queue.push({dist_[i], i});
        }
    if (queue.empty() && gc >= 0 && gr >= 0 && gc < columns_ && gr < rows_) {
        dist_[static_cast<size_t>(gr) * columns_ + gc] = 0;
        queue.push({0, gr * columns_ + gc});
    }
    static const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
    // First the open way round. Then, from everything it reached, through the tiles at a high
    // price, into only what it did not reach: a chest shut in a vault of bricks that a switch or
    // a hidden passage opens is still somewhere to head for instead of nowhere (which made
    // opening the chest before it look like going backwards), while a thin wall with a way over
    // it keeps pointing over it.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint8_t> settled;
        if (pass == 1) {
            settled.assign(dist_.size(), 0);
            for (size_t i = 0; i < dist_.size(); ++i)
                if (dist_[i] < kUnreachable) {
                    settled[i] = 1;
                    queue.push({dist_[i], static_cast<int>(i)});
                }
        }
        while (!queue.empty()) {
            const auto [d, i] = queue.top();
            queue.pop();
            if (d > dist_[i]) continue;
            const int c = i % columns_, r = i / columns_;
            for (int k = 0; k < 4; ++k) {
                const int nc = c + dc[k], nr = r + dr[k];
                if (nc < 0 || nr < 0 || nc >= columns_ || nr >= rows_) continue;
                const int j = nr * columns_ + nc;
                const bool open = fits(nc, nr, bodyTiles);
                if (pass == 0 ? !open : settled[j] != 0) continue;
                const int step = open ? 1 : kWallCost;
                if (dist_[j] <= d + step) continue;
                dist_[j] = d + step;
                queue.push({dist_[j], j});
            }
        }
    }
}

bool NavigationField::fits(int column, int row, int bodyTiles) const {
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
    const int r = static_cast<int>(std::floor((y + 4) / layout_->tileHeight));
    int best = at(c, r);
    if (best < kUnreachable) return best;
    for (int radius = 1; radius <= 2; ++radius)
        for (int dr = -radius; dr <= radius; ++dr)
            for (int dc = -radius; dc <= radius; ++dc) best = std::min(best, at(c + dc, r + dr) + radius);
    return best;
}

}  // namespace bot
