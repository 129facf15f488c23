/*
 * Turns the bot's results into two pictures and a text table: a level's map with the path and the
 * deaths drawn on it, and a bar chart with one row of bars per figure. Both pictures are drawn
 * into a Canvas, an RGBA buffer in memory whose row 0 is the top, and saved as the last step. The
 * table holds the chart's numbers between runs, so a run over a few levels can be merged with
 * earlier results.
 */
#include "devtools/bot/LevelReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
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
    // Pixels outside the picture are dropped here, so boxes, lines and crosses may run over an
    // edge without checks of their own.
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
        // Stepping along the longer axis leaves no gaps: from (0, 0) to (8, 3) n is 8 and y runs
        // 0, 0, 1, 1, 2 and on to 3. When both ends are the same point n is 0, and t is set to 0
        // instead of dividing by it.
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
    // Layout rows count up from the bottom and picture rows down from the top. In a map of 20
    // rows, layout row 0 is painted from pixel row 19 * 4 = 76.
    for (int r = 0; r < l.rows; ++r)
        for (int col = 0; col < l.columns; ++col)
            if (l.isSolid(col, r))
                c.box(col * kPixelsPerTile, (l.rows - 1 - r) * kPixelsPerTile, kPixelsPerTile, kPixelsPerTile, kSolid);
    // Map points to picture pixels (the picture's rows run down).
    auto px = [&](float x) { return static_cast<int>(x / l.tileWidth * kPixelsPerTile); };
    // With 20 rows h is 80, so y = 0 lands on the last pixel row, 79, and y = 32 with tiles 32
    // high lands on 75, one tile higher.
    auto py = [&](float y) { return h - 1 - static_cast<int>(y / l.tileHeight * kPixelsPerTile); };
    for (const auto& d : deaths) c.cross(px(d.x), py(d.y + 20), kDeath);
    // Joins each state to the one before it, so a path of fewer than two states draws nothing. A
    // state's position is the hero's feet; the 20 points lift the line off the floor.
    for (size_t i = 1; i < path.size(); ++i)
        c.line(px(path[i - 1].x), py(path[i - 1].y + 20), px(path[i].x), py(path[i].y + 20), kPath);
    // Nine pixels starting four before the goal put its centre in the middle of the square. The
    // marks come after the path and so cover it, with the start on top of all.
    auto mark = [&](const Goal& g, Rgba colour) { c.box(px(g.x) - 4, py(g.y) - 4, 9, 9, colour); };
    for (const Goal& g : l.chests) mark(g, kChest);
    if (l.hasRecord) mark(l.record, kRecord);
    if (l.hasExit) mark(l.exit, kExit);
    mark(l.born, kStart);
    return c.save(file);
}

namespace {

// A 3 x 5 pixel font of the letters and digits the chart writes.
const char* glyph(char ch) {
    // Each string is 15 pixels, three to a row from the top: L is 100, 100, 100, 100, 111. A new
    // chart label may use only the characters listed here, as others come out blank.
    switch (ch) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001010010010";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case 'A': return "010101111101101";
    case 'C': return "111100100100111";
    case 'D': return "110101101101110";
    case 'E': return "111100111100111";
    case 'F': return "111100110100100";
    case 'H': return "101101111101101";
    case 'I': return "111010010010111";
    case 'K': return "101101110101101";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'O': return "111101101101111";
    case 'P': return "111101111100100";
    case 'R': return "110101110101101";
    case 'S': return "111100111001111";
    case 'T': return "111010010010010";
    case 'V': return "101101101101010";
    case 'X': return "101101010101101";
    case 'N': return "110101101101101";
    case 'U': return "101101101101111";
    case 'W': return "101101111111101";
    default: return nullptr;
    }
}

// Writes `text` with its top left corner at (x, y), `scale` pixels a font pixel; returns its width.
int write(Canvas& c, int x, int y, const std::string& text, int scale, Rgba colour) {
    int at = x;
    for (char ch : text) {
        if (const char* g = glyph(ch))
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 3; ++k)
                    if (g[r * 3 + k] == '1') c.box(at + k * scale, y + r * scale, scale, scale, colour);
        // Three columns and one of space. Characters without a glyph advance too, which is what
        // gives a space its width.
        at += 4 * scale;
    }
    return at - x;
}

int textWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 4 * scale; }

}  // namespace

bool drawDifficultyChart(const std::vector<ChartEntry>& entries, const std::string& file) {
    if (entries.empty()) return false;
    // A row is a title and a getter. The getters must capture nothing, or they would not convert
    // to a plain function pointer.
    struct Row {
        const char* name;
        long (*value)(const ChartEntry&);
    };
    const Row rows[] = {
        {"FRAMES TO WIN", [](const ChartEntry& e) { return static_cast<long>(e.frames); }},
        {"HITS TAKEN", [](const ChartEntry& e) { return static_cast<long>(e.hits); }},
        {"KILLS", [](const ChartEntry& e) { return static_cast<long>(e.kills); }},
        {"MOVES TRIED", [](const ChartEntry& e) { return e.moves; }},
        {"MOVES THAT DIED", [](const ChartEntry& e) { return e.died; }},
    };
    const int bar = 16, gap = 6, chapterGap = 24, margin = 14, barHeight = 90, title = 22, numbers = 18;
    const int rowHeight = title + barHeight + numbers + 10;
    int width = margin * 2;
    // Adds the same steps as x in the drawing loop below, so the two must change together. A gap
    // opens wherever the chapter differs from the entry before, so the entries should come grouped
    // by chapter.
    for (size_t i = 0; i < entries.size(); ++i) {
        width += bar + gap;
        if (i > 0 && entries[i].chapter != entries[i - 1].chapter) width += chapterGap;
    }
    // Leaves room for the row titles when there are few levels: a single one would give only 28 +
    // 22 = 50 pixels.
    width = std::max(width, margin * 2 + 300);
    const int height = margin * 2 + rowHeight * static_cast<int>(std::size(rows));
    Canvas c(width, height, {250, 250, 250, 255});
    const Rgba ink{40, 40, 40, 255}, grey{120, 120, 120, 255}, unproved{220, 40, 40, 255};
    const Rgba chapterColour[4] = {{0, 0, 0, 255}, {70, 150, 70, 255}, {60, 110, 200, 255}, {200, 120, 40, 255}};
    int top = margin;
    for (size_t r = 0; r < std::size(rows); ++r) {
        const Row& row = rows[r];
        // Each row is scaled to its own largest value, so bars compare within a row but not
        // between rows.
        long most = 1;
        for (const ChartEntry& e : entries) most = std::max(most, row.value(e));
        const int w = write(c, margin, top + 4, row.name, 2, ink);
        write(c, margin + w + 12, top + 4, "MAX " + std::to_string(most), 2, grey);
        const int base = top + title + barHeight;
        c.box(margin, base, width - 2 * margin, 1, grey);
        int x = margin;
        for (size_t i = 0; i < entries.size(); ++i) {
            const ChartEntry& e = entries[i];
            if (i > 0 && e.chapter != entries[i - 1].chapter) x += chapterGap;
            const long v = row.value(e);
            // An entry with no frames gets a full-height red bar, in the first row only; the other
            // rows still show its counts.
            if (e.frames <= 0 && r == 0) {
                c.box(x, base - barHeight, bar, barHeight, unproved);
            } else if (v > 0) {
                // Multiplies before dividing, since whole numbers would otherwise round to zero:
                // 30 of at most 120 gives 30 * 90 / 120 = 22 pixels. The minimum of 2 keeps small
                // values visible.
                const int hb = std::max(2, static_cast<int>(v * barHeight / most));
                c.box(x, base - hb, bar, hb, chapterColour[std::clamp(e.chapter, 1, 3)]);
            }
            const std::string number = std::to_string(e.level);
            // textWidth counts the space after the last character, and the + 2 takes it off again.
            // "12" is 16 wide by that count, so it starts 1 pixel into the 16 pixel bar.
            write(c, x + (bar - textWidth(number, 2) + 2) / 2, base + 4, number, 2, ink);
            x += bar + gap;
        }
        top += rowHeight;
    }
    return c.save(file);
}

std::vector<ChartEntry> mergeChartData(const std::string& file, const std::vector<ChartEntry>& fresh) {
    // The map sorts by chapter, then level, which gives the grouping the chart relies on, and
    // holds one entry for each level.
    std::map<std::pair<int, int>, ChartEntry> all;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        ChartEntry e;
        char dash = 0;
        std::istringstream row(line);
        // Reads lines such as "1-3 900 410": chapter, level, frames, moves. A line that does not
        // fit is skipped and is gone once the file is rewritten; a file that cannot be opened
        // gives no lines.
        if (row >> e.chapter >> dash >> e.level >> e.frames >> e.moves && dash == '-') {
            row >> e.hits >> e.kills >> e.died;  // not in lines written before they were counted
            all[{e.chapter, e.level}] = e;
        }
    }
    // Comes after the file's lines, so a fresh result replaces the stored one for the same level.
    for (const ChartEntry& e : fresh) all[{e.chapter, e.level}] = e;
    std::vector<ChartEntry> out;
    // Opening empties the file, so this has to stay below the loop that reads it.
    std::ofstream save(file, std::ios::trunc);
    for (const auto& [key, e] : all) {
        out.push_back(e);
        save << e.chapter << "-" << e.level << " " << e.frames << " " << e.moves << " " << e.hits << " " << e.kills
             << " " << e.died << "\n";
    }
    return out;
}

}  // namespace bot
