// The bench level map: a generated side-scrolling level in TMX, 400 x 40 tiles of 32 px, four tile
// layers (ground and platforms ~35% full, then ~15%, ~8% and a hidden ~3%, some tiles flipped),
// one embedded 256-tile tileset with its picture, and four object groups of 250 objects with 3 to
// 8 custom properties each - written in csv, base64 + zlib and plain base64, with the same content.
// Deterministic; written once into the build tree.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/base/Base64.h"
#include "engine/resource/Image.h"

namespace benchmap {

// Builds one random level in memory and writes it out as three TMX maps that differ only in how
// their tile data is encoded. makeLevel draws the tile grids and the finished object XML from a
// single generator. For each encoding, write wraps the same Level in a header and passes every
// grid through encode. It then paints the tileset picture pixel by pixel, so tile ids in the maps
// and squares in the picture share one numbering. The sizes here steer the generation, while the
// XML and the picture repeat them as literals, so both must change together.
constexpr int W = 400, H = 40, TS = 32, NTILES = 256, COLS = 16;
// TMX keeps flips in the top bits of a tile's gid. The gids here stay at or below 256, so OR-ing a
// flag in leaves the gid readable underneath.
constexpr uint32_t FLIP_H = 0x80000000u, FLIP_V = 0x40000000u;

struct Level {
    // Each grid is row-major with W * H cells, indexed y * W + x, and 0 means empty. The order
    // must match the layer names in write.
    std::vector<std::vector<uint32_t>> layers;  // map, midView, forward, hidden
    std::string objects;                        // the object groups' XML
};

inline Level makeLevel() {
    // Everything random comes from this one generator, so adding, removing or reordering a draw
    // changes all that follows. The standard fixes the engine's output but not that of the
    // distributions, so another standard library may give another level.
    std::mt19937 rng(20240601);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };  // inclusive
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const size_t n = static_cast<size_t>(W) * H;
    Level L;
    std::vector<uint32_t> m(n, 0);
    int h = 8;
    for (int x = 0; x < W; ++x) {
        // The ground height walks by at most one tile per column: down with chance 1/5, up with
        // 4/5 * 1/4 = 1/5, else level. The clamp keeps it between 5 and 12 tiles.
        h = std::max(5, std::min(12, h + (pick(0, 4) == 0 ? -1 : pick(0, 3) == 0 ? 1 : 0)));
        // With h = 8 the column fills rows 32 to 39. Row 32 gets a surface tile (gid 1 to 8), the
        // rows below a filling tile (17 to 48).
        for (int y = H - h; y < H; ++y)
            m[static_cast<size_t>(y) * W + x] = y == H - h ? 1 + pick(0, 7) : 17 + pick(0, 31);
    }
    size_t filled = 0;
    for (uint32_t v : m) filled += v != 0;
    // 35% of 16000 cells is 5600. The ground takes at most 12 * 400 = 4800, so there is always
    // room left for platforms.
    const size_t target = static_cast<size_t>(0.35 * n);
    while (filled < target) {
        // The ranges keep a platform inside the map without clipping: the largest x0 is 387 and
        // the greatest length 10, so the last column is 396. A quarter are 3 tiles thick, the rest
        // 1 or 2.
        int y = pick(4, H - 11), x0 = pick(0, W - 13), len = pick(3, 10), thick = pick(0, 3) == 3 ? 3 : pick(1, 2);
        for (int yy = y; yy < std::min(H, y + thick); ++yy)
            for (int xx = x0; xx < x0 + len; ++xx) {
                uint32_t& c = m[static_cast<size_t>(yy) * W + xx];
                // Cells already taken keep their tile and are not counted twice. The second test
                // cuts a platform short as soon as the target is met, so the fill is exact.
                if (!c && filled < target) {
                    c = 49 + pick(0, 15);
                    ++filled;
                }
            }
    }
    // About 5% of the filled cells are flipped, 70% of those horizontally and the rest vertically,
    // never both. Empty cells must stay 0, since a flag alone would make them look occupied.
    for (uint32_t& v : m)
        if (v && chance(0.05)) v |= chance(0.7) ? FLIP_H : FLIP_V;
    L.layers.push_back(std::move(m));
    // Fills a grid of its own with loose clusters until exactly frac * n cells are taken, for
    // example 0.15 * 16000 = 2400. Small fractions matter: the loop retries on occupied cells, so
    // a nearly full grid would take long.
    auto scatter = [&](double frac, int lo, int hi, int cluster) {
        std::vector<uint32_t> a(n, 0);
        size_t c = 0, want = static_cast<size_t>(frac * n);
        while (c < want) {
            int x0 = pick(0, W - 1), y0 = pick(0, H - 1);
            for (int k = 0; k < cluster; ++k) {
                // Each cell lands up to 3 columns and 2 rows from the cluster's centre. Clamping
                // pulls those past the border back onto it instead of dropping them.
                int x = std::min(W - 1, std::max(0, x0 + pick(-3, 3))),
                    y = std::min(H - 1, std::max(0, y0 + pick(-2, 2)));
                uint32_t& v = a[static_cast<size_t>(y) * W + x];
                if (!v && c < want) {
                    v = static_cast<uint32_t>(pick(lo, hi));
                    if (chance(0.05)) v |= FLIP_H;
                    ++c;
                }
            }
        }
        return a;
    };
    // The gid ranges do not overlap each other or the 1 to 64 of the first layer, so a gid tells
    // which layer it came from.
    L.layers.push_back(scatter(0.15, 65, 160, 12));
    L.layers.push_back(scatter(0.08, 161, 224, 6));
    L.layers.push_back(scatter(0.03, 225, 256, 4));

    static const char* behaviours[] = {"patrol", "guard", "chase", "idle", "fly"};
    static const char* drops[] = {"coin", "gem", "heart", "none", "key"};
    struct Group {
        const char* name;
        int count;
        const char* type;
    } groups[] = {
        {"collision", 100, "solid"}, {"enemies", 60, "enemy"}, {"items", 50, "item"}, {"triggers", 40, "trigger"}};
    // Tile layers take ids 1 to 4, so the groups get 5 to 8. Object ids run on across groups up to
    // 250, which is why the map header says nextlayerid 9 and nextobjectid 251.
    int oid = 1, lid = 5;
    char buf[512];
    for (const Group& g : groups) {
        std::snprintf(buf, sizeof buf, " <objectgroup id=\"%d\" name=\"%s\">\n", lid++, g.name);
        L.objects += buf;
        for (int k = 0; k < g.count; ++k, ++oid) {
            const double x = std::uniform_real_distribution<double>(0, W * TS)(rng),
                         y = std::uniform_real_distribution<double>(0, H * TS)(rng);
            const std::string gname = g.name;
            const std::string kind = gname == "collision" ? (pick(0, 3) == 3 ? "poly" : "rect")
                                     : gname == "enemies" ? (pick(0, 1) ? "tile" : "point")
                                     : gname == "items"   ? "tile"
                                                          : (pick(0, 2) == 2 ? "ellipse" : "rect");
            std::snprintf(buf, sizeof buf, "  <object id=\"%d\" name=\"%s_%d\" type=\"%s\"", oid, g.name, k, g.type);
            L.objects += buf;
            // Each branch closes the opening tag that was started above. Sizes and gids derive
            // from oid without a draw: object 101 as a tile gets gid 161 + 37 = 198, and object 1
            // as a rectangle is 39 by 45.
            if (kind == "tile")
                std::snprintf(buf, sizeof buf, " gid=\"%d\" x=\"%.2f\" y=\"%.2f\" width=\"32\" height=\"32\">\n",
                              161 + oid % 64, x, y);
            else if (kind == "point") std::snprintf(buf, sizeof buf, " x=\"%.2f\" y=\"%.2f\">\n", x, y);
            else
                std::snprintf(buf, sizeof buf, " x=\"%.2f\" y=\"%.2f\" width=\"%d\" height=\"%d\">\n", x, y,
                              32 + (oid * 7) % 200, 32 + (oid * 13) % 96);
            L.objects += buf;
            L.objects += "   <properties>\n";
            // 3 to 8 distinct properties of ten kinds.
            int order[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
            // Shuffling all ten kinds and taking the first few gives distinct properties without
            // having to check for repeats.
            std::shuffle(order, order + 10, rng);
            const int props = pick(3, 8);
            for (int p = 0; p < props; ++p) {
                switch (order[p]) {
                case 0:
                    std::snprintf(buf, sizeof buf, "    <property name=\"behaviour\" value=\"%s\"/>\n",
                                  behaviours[pick(0, 4)]);
                    break;
                case 1:
                    std::snprintf(buf, sizeof buf, "    <property name=\"hp\" type=\"int\" value=\"%d\"/>\n",
                                  pick(1, 499));
                    break;
                case 2:
                    std::snprintf(buf, sizeof buf, "    <property name=\"speed\" type=\"float\" value=\"%.3f\"/>\n",
                                  std::uniform_real_distribution<double>(0.1, 12)(rng));
                    break;
                case 3:
                    std::snprintf(buf, sizeof buf, "    <property name=\"respawn\" type=\"bool\" value=\"%s\"/>\n",
                                  pick(0, 1) ? "true" : "false");
                    break;
                case 4:
                    // The engine's result type may be wider than 32 bits, so the cast makes it fit
                    // %x. The padding keeps all eight digits.
                    std::snprintf(buf, sizeof buf, "    <property name=\"tint\" type=\"color\" value=\"#%08x\"/>\n",
                                  static_cast<unsigned>(rng()));
                    break;
                case 5:
                    std::snprintf(buf, sizeof buf, "    <property name=\"script\" value=\"on_%s_%d\"/>\n",
                                  pick(0, 2) == 0 ? "enter"
                                  : pick(0, 1)    ? "exit"
                                                  : "hit",
                                  pick(0, 999));
                    break;
                case 6:
                    std::snprintf(buf, sizeof buf, "    <property name=\"group\" type=\"int\" value=\"%d\"/>\n",
                                  pick(0, 15));
                    break;
                case 7:
                    std::snprintf(buf, sizeof buf, "    <property name=\"delay\" type=\"float\" value=\"%.2f\"/>\n",
                                  std::uniform_real_distribution<double>(0, 5)(rng));
                    break;
                case 8:
                    std::snprintf(buf, sizeof buf, "    <property name=\"drop\" value=\"%s\"/>\n", drops[pick(0, 4)]);
                    break;
                default:
                    std::snprintf(buf, sizeof buf, "    <property name=\"score\" type=\"int\" value=\"%d\"/>\n",
                                  pick(0, 9999));
                    break;
                }
                L.objects += buf;
            }
            L.objects += "   </properties>\n";
            // Rectangles and tiles get no child element: TMX reads an object without a shape as a
            // rectangle, and a gid marks a tile.
            if (kind == "point") L.objects += "   <point/>\n";
            else if (kind == "ellipse") L.objects += "   <ellipse/>\n";
            else if (kind == "poly") {
                // A hexagon of radius 40 around the object's own position, truncated to whole
                // pixels: a = 1 gives "20,34".
                std::string pts;
                for (int a = 0; a < 6; ++a) {
                    if (a) pts += " ";
                    pts += std::to_string(static_cast<int>(40 * std::cos(a * 2 * M_PI / 6))) + "," +
                           std::to_string(static_cast<int>(40 * std::sin(a * 2 * M_PI / 6)));
                }
                L.objects += "   <polygon points=\"" + pts + "\"/>\n";
            }
            L.objects += "  </object>\n";
        }
        L.objects += " </objectgroup>\n";
    }
    return L;
}

// Returns a whole data element. Any enc other than "csv" and "b64zlib" falls through to plain
// base64. The csv branch reads W * H cells whatever the size of data.
inline std::string encode(const std::vector<uint32_t>& data, const std::string& enc) {
    if (enc == "csv") {
        std::string s = "<data encoding=\"csv\">\n";
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                s += std::to_string(data[static_cast<size_t>(y) * W + x]);
                // The comma also follows the last value of a row; only the very last cell goes
                // without.
                if (x < W - 1 || y < H - 1) s += ",";
            }
            s += "\n";
        }
        return s + "</data>";
    }
    // TMX wants each gid as four little-endian bytes. Shifting them out gives that on any host:
    // 0x80000011 becomes 11 00 00 80.
    std::vector<uint8_t> raw(data.size() * 4);
    for (size_t i = 0; i < data.size(); ++i)
        for (int b = 0; b < 4; ++b) raw[i * 4 + b] = static_cast<uint8_t>(data[i] >> (8 * b));
    if (enc == "b64zlib") {
        // len goes in as the buffer's capacity, sized for the worst case, and comes back as the
        // compressed length, to which z is then cut.
        uLongf len = compressBound(static_cast<uLong>(raw.size()));
        std::vector<uint8_t> z(len);
        compress(z.data(), &len, raw.data(), static_cast<uLong>(raw.size()));
        z.resize(len);
        return "<data encoding=\"base64\" compression=\"zlib\">\n   " + engine::Base64::encode(z.data(), z.size()) +
               "\n  </data>";
    }
    return "<data encoding=\"base64\">\n   " + engine::Base64::encode(raw.data(), raw.size()) + "\n  </data>";
}

// Writes dir/level_{csv,b64zlib,b64}.tmx and dir/tiles.png unless they are there already.
inline bool write(const std::string& dir) {
    namespace fs = std::filesystem;
    // These are the last map and the last file written below. After a change to the generator,
    // delete them, or the old level stays in use.
    if (fs::exists(dir + "/level_b64.tmx") && fs::exists(dir + "/tiles.png")) return true;
    fs::create_directories(dir);
    const Level level = makeLevel();
    // enc picks both the branch in encode and the file name's suffix. The level is made once,
    // before the loop, so all three share it.
    for (const char* enc : {"csv", "b64zlib", "b64"}) {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        s +=
            "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
            "width=\"400\" "
            "height=\"40\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"9\" nextobjectid=\"251\">\n";
        s += " <properties>\n  <property name=\"music\" value=\"level1.ogg\"/>\n  <property name=\"gravity\" "
             "type=\"float\" value=\"9.81\"/>\n </properties>\n";
        s += " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"256\" "
             "columns=\"16\">\n";
        s += "  <image source=\"tiles.png\" width=\"512\" height=\"512\"/>\n </tileset>\n";
        const char* names[] = {"map", "midView", "forward", "hidden"};
        for (int l = 0; l < 4; ++l) {
            s += " <layer id=\"" + std::to_string(l + 1) + "\" name=\"" + names[l] + "\" width=\"400\" height=\"40\"" +
                 (l == 3 ? " visible=\"0\"" : "") + ">\n  " + encode(level.layers[static_cast<size_t>(l)], enc) +
                 "\n </layer>\n";
        }
        s += level.objects + "</map>\n";
        // The temporary stream closes at the end of the statement. Binary mode keeps the line ends
        // the same on every platform.
        std::ofstream(dir + "/level_" + enc + ".tmx", std::ios::binary) << s;
    }
    // The tileset picture: a coloured square per tile with a dark edge.
    std::vector<uint8_t> px(512 * 512 * 4);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Pixel x = 70, y = 40 lies in tile 1 * 16 + 2 = 18, which the maps call gid 19
            // because firstgid is 1.
            const int t = (y / TS) * COLS + x / TS;
            const bool edge = x % TS == 0 || x % TS == TS - 1 || y % TS == 0 || y % TS == TS - 1;
            uint8_t* p = &px[(static_cast<size_t>(y) * 512 + x) * 4];
            // The products wrap modulo 256: tile 18 gets red 666 - 512 = 154. An odd factor never
            // repeats within 256 tiles, so every tile has its own red.
            p[0] = edge ? 0 : static_cast<uint8_t>(t * 37);
            p[1] = edge ? 0 : static_cast<uint8_t>(t * 91);
            p[2] = edge ? 0 : static_cast<uint8_t>(t * 53 + 64);
            p[3] = 255;
        }
    engine::Image img;
    return img.initWithRawData(px.data(), 512, 512, false) && img.saveToFile(dir + "/tiles.png");
}

}  // namespace benchmap
