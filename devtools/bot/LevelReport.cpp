#include "devtools/bot/LevelReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/resource/Image.h"

namespace bot {

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, fill);
    }
    void set(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    void box(int x, int y, int w, int h, Rgba c) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) set(x + i, y + j, c);
    }
    void line(int x0, int y0, int x1, int y1, Rgba c) {
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) {
            const float t = n ? static_cast<float>(i) / n : 0;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            box(x, y, 2, 2, c);
        }
    }
    void cross(int x, int y, Rgba c) {
        for (int k = -3; k <= 3; ++k) {
            set(x + k, y + k, c);
            set(x + k, y - k, c);
        }
    }
    bool save(const std::string& file) const {
        engine::Image image;
        return image.initWithRawData(px_.data(), w_, h_, false) && image.saveToFile(file);
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

constexpr int kPixelsPerTile = 4;
const Rgba kSky{224, 236, 245, 255}, kSolid{92, 84, 76, 255}, kPath{214, 40, 40, 255}, kChest{240, 190, 20, 255},
    kExit{30, 160, 60, 255}, kRecord{40, 90, 220, 255}, kDeath{20, 20, 20, 255}, kStart{150, 60, 200, 255};

}  // namespace

bool drawLevelPicture(const LevelLayout& l, const std::vector<LevelState>& path,
                      const std::vector<SolveResult::Spot>& deaths, const std::string& file) {
    if (l.columns <= 0 || l.rows <= 0) return false;
    const int w = l.columns * kPixelsPerTile, h = l.rows * kPixelsPerTile;
    Canvas c(w, h, kSky);
    for (int r = 0; r < l.rows; ++r)
        for (int col = 0; col < l.columns; ++col)
            if (l.isSolid(col, r))
                c.box(col * kPixelsPerTile, (l.rows - 1 - r) * kPixelsPerTile, kPixelsPerTile, kPixelsPerTile, kSolid);
    // Map points to picture pixels (the picture's rows run down).
    auto px = [&](float x) { return static_cast<int>(x / l.tileWidth * kPixelsPerTile); };
    auto py = [&](float y) { return h - 1 - static_cast<int>(y / l.tileHeight * kPixelsPerTile); };
    for (const auto& d : deaths) c.cross(px(d.x), py(d.y + 20), kDeath);
    for (size_t i = 1; i < path.size(); ++i)
        c.line(px(path[i - 1].x), py(path[i - 1].y + 20), px(path[i].x), py(path[i].y + 20), kPath);
    auto mark = [&](const Goal& g, Rgba colour) { c.box(px(g.x) - 4, py(g.y) - 4, 9, 9, colour); };
    for (const Goal& g : l.chests) mark(g, kChest);
    if (l.hasRecord) mark(l.record, kRecord);
    if (l.hasExit) mark(l.exit, kExit);
    mark(l.born, kStart);
    return c.save(file);
}

bool drawDifficultyChart(const std::vector<ChartEntry>& entries, const std::string& file) {
    if (entries.empty()) return false;
    const int bar = 12, gap = 4, chapterGap = 16, height = 240, effortHeight = 60, margin = 10;
    int width = margin * 2;
    for (size_t i = 0; i < entries.size(); ++i) {
        width += bar + gap;
        if (i > 0 && entries[i].chapter != entries[i - 1].chapter) width += chapterGap;
    }
    int maxFrames = 1;
    long maxMoves = 1;
    for (const ChartEntry& e : entries) {
        maxFrames = std::max(maxFrames, e.frames);
        maxMoves = std::max(maxMoves, e.moves);
    }
    const int total = margin + height + 8 + effortHeight + margin;
    Canvas c(width, total, {250, 250, 250, 255});
    const Rgba chapterColour[4] = {{0, 0, 0, 255}, {70, 150, 70, 255}, {60, 110, 200, 255}, {200, 120, 40, 255}};
    const int base = margin + height;
    c.box(margin, base, width - 2 * margin, 1, {120, 120, 120, 255});
    int x = margin;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ChartEntry& e = entries[i];
        if (i > 0 && e.chapter != entries[i - 1].chapter) x += chapterGap;
        if (e.frames > 0) {
            const int hb = std::max(2, e.frames * height / maxFrames);
            c.box(x, base - hb, bar, hb, chapterColour[std::clamp(e.chapter, 1, 3)]);
        } else {
            c.box(x, base - height, bar, height, {220, 40, 40, 255});  // not proved
        }
        const int he = std::max(1, static_cast<int>(e.moves * effortHeight / maxMoves));
        c.box(x, base + 8, bar, he, {150, 150, 150, 255});
        x += bar + gap;
    }
    return c.save(file);
}

std::vector<ChartEntry> mergeChartData(const std::string& file, const std::vector<ChartEntry>& fresh) {
    std::map<std::pair<int, int>, ChartEntry> all;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        ChartEntry e;
        char dash = 0;
        std::istringstream row(line);
        if (row >> e.chapter >> dash >> e.level >> e.frames >> e.moves && dash == '-') all[{e.chapter, e.level}] = e;
    }
    for (const ChartEntry& e : fresh) all[{e.chapter, e.level}] = e;
    std::vector<ChartEntry> out;
    std::ofstream save(file, std::ios::trunc);
    for (const auto& [key, e] : all) {
        out.push_back(e);
        save << e.chapter << "-" << e.level << " " << e.frames << " " << e.moves << "\n";
    }
    return out;
}

}  // namespace bot
