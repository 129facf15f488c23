/*
 * Turns a built level into map text in two stages: it fills flat, row-by-row arrays of tile ids,
 * one for each tile layer, then prints them followed by the objects. solidTile names the picture
 * for a solid cell from its neighbours, and the tile table turns the name into an id, with 0 for
 * an empty cell. Hashed plants or the house furnishing come next and the level's own decorations
 * last, so the later step wins where two meet in one layer. The tile table is held by reference
 * and must outlive the writer.
 */
#include "TmxWriter.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <vector>

namespace levels {

namespace {

// Chapters other than 2 and 3 share the first picture. write cuts the last four characters off to
// name the tile set, so each name here must end in a three-letter extension.
const char* imageFor(int chapter) { return chapter == 2 ? "sence_2.png" : chapter == 3 ? "sence_3.png" : "sence.png"; }

// A small stable hash so that decoration choices depend only on the cell and the level's name.
uint32_t hash(const std::string& s, int a, int b) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
  h = (h ^ uint32_t(a)) * 16777619u;
  h = (h ^ uint32_t(b)) * 16777619u;
  // The callers take small remainders such as h % 5, so the high bits are folded down into the low
  // ones before the value is used.
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

// Meant for text between double quotes, where > and the apostrophe may stand as they are.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

// The shape tests run from the most exposed cell to the least, and each relies on the earlier ones
// having returned: past the !up block the cell above is solid, past the !down block the one below
// is too.
std::string TmxWriter::solidTile(const Level& l, int c, int r) const {
  char k = l.at(c, r);
  auto solid = [&](int cc, int rr) {
    // Beyond the map counts as solid so that the frame has no outlines on its outer side.
    if (cc < 0 || cc >= l.width || rr < 0 || rr >= l.height) return true;
    return isSolid(l.grid[rr][cc]);
  };
  bool up = solid(c, r - 1), down = solid(c, r + 1), left = solid(c - 1, r), right = solid(c + 1, r);
  switch (k) {
  case kBrick: return up ? "stone_brick" : "stone_brick_top";
  case kWood: return "wood_block";
  case kMetal: return "metal_block";
  case kCracked: return "cracked_block";
  case kBars: return "gate_bars";
  case kGate: return "boss_gate";
  case kPlank: return "bridge_plank";
  case kLedge: {
    // Ends are named by the side they close: a run of three gives ledge_left, ledge_mid,
    // ledge_right.
    bool l2 = l.at(c - 1, r) == kLedge, r2 = l.at(c + 1, r) == kLedge;
    return l2 && r2 ? "ledge_mid" : l2 ? "ledge_right" : r2 ? "ledge_left" : "ledge_single";
  }
  default: break;
  }
  // An open top outranks an open bottom, so a floor one tile thick gets the top pictures; only a
  // cell open on all four sides becomes ground_block.
  if (!up) {
    if (!down && !left && !right) return "ground_block";
    if (!left && !right) return "ground_top_single";
    if (!left) return "ground_top_left";
    if (!right) return "ground_top_right";
    return "ground_top";
  }
  if (!down) {
    if (!left && !right) return "ground_bottom_single";
    if (!left) return "ground_bottom_left";
    if (!right) return "ground_bottom_right";
    return (hash(l.name, c, r) % 5 == 0) ? "ceiling_drips" : "ground_bottom";
  }
  if (!left && !right) return "ground_single";
  if (!left) return "ground_left";
  if (!right) return "ground_right";
  // All four sides are solid here, so an open diagonal means an inner corner. When both diagonals
  // are open the left one wins.
  if (!solid(c - 1, r - 1)) return "ground_inner_left";
  if (!solid(c + 1, r - 1)) return "ground_inner_right";
  // Deep under the surface the earth darkens.
  bool deep = solid(c, r - 3) && solid(c, r - 2) && r > 0;
  uint32_t h = hash(l.name, c, r);
  // The cell above is known to be solid, so deep means three solid cells overhead. Rows beyond the
  // top count as solid: row 1 under a solid row 0 is deep already, and r > 0 keeps only row 0 out.
  if (deep) return h % 7 == 0 ? "deep_fill_var" : "deep_fill";
  if (h % 11 == 0) return "ground_fill_stones";
  if (h % 13 == 0) return "ground_fill_roots";
  return "ground_fill";
}

std::string TmxWriter::write(const Level& l) const {
  const int W = l.width, H = l.height;
  std::vector<int> mapLayer(W * H, 0), hidden(W * H, 0), mid(W * H, 0), fwd(W * H, 0);
  const int deco = l.house ? 65 : 1;  // the house's decorations come from its second tile set
  bool anyHidden = false;

  // Cells that objects occupy stay free of decorations so that nothing hides a trap or a chest.
  std::vector<bool> busy(W * H, false);
  // Each footprint is widened by one cell to the left, the right and above, but not below. A 1 x 1
  // object at column 5, row 3 blocks columns 4 to 6 in rows 2 and 3.
  for (auto& o : l.objects)
    for (int r = o.row - 1; r < o.row + o.h; ++r)
      for (int c = o.col - 1; c <= o.col + o.w; ++c)
        if (r >= 0 && r < H && c >= 0 && c < W) busy[r * W + c] = true;

  for (int r = 0; r < H; ++r) {
    for (int c = 0; c < W; ++c) {
      char k = l.grid[r][c];
      if (isSolid(k)) mapLayer[r * W + c] = tiles_.gid(solidTile(l, c, r));
      // Tested apart from isSolid, so the cover lands in its own layer whatever the map layer
      // holds in this cell.
      if (k == kHidden) {
        hidden[r * W + c] = tiles_.gid("hidden_cover");
        anyHidden = true;
      }
    }
  }

  // Decorations: a few plants and stones along open ground, vines under ceilings. They follow a
  // hash of the cell, so a level bakes the same every time.
  if (!l.house) {
    // The margins keep the neighbour reads at r - 1, r + 1, c - 1 and c + 1 inside the grid.
    for (int r = 2; r < H - 1; ++r) {
      for (int c = 2; c < W - 2; ++c) {
        if (l.grid[r][c] != kEmpty || busy[r * W + c]) continue;
        uint32_t h = hash(l.name, c, r);
        char below = l.grid[r + 1][c], above = l.grid[r - 1][c];
        if (below == kGround && l.grid[r - 1][c] == kEmpty) {
          // Only picks 0 to 5 of 23 place something, so most open ground stays bare.
          int pick = h % 23;
          if (pick == 0) fwd[r * W + c] = tiles_.gid("grass_tuft");
          else if (pick == 1 || pick == 2) mid[r * W + c] = tiles_.gid("flowers");
          else if (pick == 3) mid[r * W + c] = tiles_.gid("rock_small");
          else if (pick == 4) mid[r * W + c] = tiles_.gid("mushroom");
          else if (pick == 5 && l.grid[r][c + 1] == kEmpty && l.grid[r + 1][c + 1] == kGround && !busy[r * W + c + 1] &&
                   mid[r * W + c - 1] == 0) {
            mid[r * W + c] = tiles_.gid("bush_left");
            mid[r * W + c + 1] = tiles_.gid("bush_right");
            // Steps over the right half; visited on its own, that cell could replace bush_right
            // with its own pick.
            ++c;
          }
        } else if (isSolid(above) && above != kLedge && h % 9 == 0 && r + 3 < H) {
          // A vine hanging from a ceiling, two or three tiles long.
          int len = 2 + int(h % 2);
          bool room = true;
          // Asks for four open cells beneath the vine as well: one of two tiles needs six empty
          // cells in a row, counted from r.
          for (int i = 0; i < len + 4; ++i)
            if (r + i >= H || l.grid[r + i][c] != kEmpty) room = false;
          if (!room) continue;
          fwd[r * W + c] = tiles_.gid("vine_top");
          // Runs only for a length of three; a vine of two is just top and end.
          for (int i = 1; i < len - 1; ++i) fwd[(r + i) * W + c] = tiles_.gid("vine_mid");
          fwd[(r + len - 1) * W + c] = tiles_.gid("vine_end");
        }
      }
    }
  }
  // The house: wallpaper over the whole hall, a trim along the floor, windows and lamps at even
  // spacing. Its pictures are the second tile set (house decorations, same grid).
  if (l.house) {
    static const std::map<std::string, int> house = {
        {"wallpaper", 0},     {"wallpaper_trim", 1}, {"window", 2},        {"curtain_left", 3},
        {"curtain_right", 4}, {"shelf", 5},          {"picture_frame", 6}, {"lamp", 7},
        {"carpet_left", 8},   {"carpet_mid", 9},     {"carpet_right", 10}, {"plant", 11},
        {"clock", 12},        {"banner", 13},        {"pedestal", 14},     {"door", 15}};
    // Ids count from 65 here, so wallpaper is 65 and door is 80. A later put replaces an earlier
    // one in the same cell, which is why the wallpaper goes first.
    auto put = [&](int c, int r, const char* name) { mid[r * W + c] = deco + house.at(name); };
    // Column 1 stands for the whole hall. With 20 rows and rows 18 and 19 solid there, floor
    // becomes 18.
    int floor = H - 1;
    while (floor > 0 && isSolid(l.grid[floor - 1][1])) --floor;  // first solid row of the floor
    for (int r = 1; r < floor; ++r)
      for (int c = 1; c < W - 1; ++c)
        if (l.grid[r][c] == kEmpty) put(c, r, r == floor - 1 ? "wallpaper_trim" : "wallpaper");
    // Groups start at columns 6, 20, 34 and so on, so c % 28 alternates between 6 and 20 and the
    // picture frame and the clock take turns.
    for (int c = 6; c + 2 < W - 1; c += 14) {
      int r = floor - 8;
      // r is the same in every pass, so a low hall gets no windows at all: with floor at 9, r is
      // 1.
      if (r < 2) break;
      put(c, r, "curtain_left");
      put(c + 1, r, "window");
      put(c + 2, r, "curtain_right");
      put(c + 1, r - 3, "lamp");
      put(c + 7, r + 1, c % 28 == 6 ? "picture_frame" : "clock");
      put(c + 7, r - 2, "banner");
    }
    put(1, floor - 1, "door");
    put(1, floor - 2, "door");
  }
  for (auto& d : l.decorations) {
    // An unknown name gives 0, which clears the cell. Any layer name but "forward" means the
    // middle layer, and positions off the map are dropped.
    int gid = tiles_.gid(d.tile, deco);
    if (d.col >= 0 && d.col < W && d.row >= 0 && d.row < H) (d.layer == "forward" ? fwd : mid)[d.row * W + d.col] = gid;
  }

  std::ostringstream x;
  int layerId = 0, objectId = 0;
  auto csv = [&](const std::vector<int>& cells) {
    x << "  <data encoding=\"csv\">\n";
    for (int r = 0; r < H; ++r) {
      for (int c = 0; c < W; ++c) {
        x << cells[r * W + c];
        // Commas separate cells across row ends too; only the very last cell of the layer has
        // none.
        if (r != H - 1 || c != W - 1) x << ',';
      }
      x << '\n';
    }
    x << "</data>\n";
  };
  auto layer = [&](const char* name, const std::vector<int>& cells) {
    x << " <layer id=\"" << ++layerId << "\" name=\"" << name << "\" width=\"" << W << "\" height=\"" << H << "\">\n";
    csv(cells);
    x << " </layer>\n";
  };

  std::vector<std::string> groups =
      l.house ? std::vector<std::string>{"objectsGroupInHomeMap"}
              : std::vector<std::string>{"enemyGroup", "platformGroup", "coinGroup", "objectsGroup"};
  // Must match the number of layer ids handed out below, since nextlayerid is one more. A level
  // with a hidden layer has 3 + 1 + 4 = 8, so the next id is 9.
  int layers = 3 + (anyHidden ? 1 : 0) + int(groups.size());
  int objects = int(l.objects.size());

  x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
    << W << "\" height=\"" << H << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"" << layers + 1
    << "\" nextobjectid=\"" << objects + 1 << "\">\n";
  const char* image = l.house ? "sence_3.png" : imageFor(l.chapter);
  std::string setName = std::string(image).substr(0, std::string(image).size() - 4);
  // 8 columns of 32 pixels fill the 256-pixel picture, giving ids 1 to 64; this is why the second
  // set starts at 65.
  x << " <tileset firstgid=\"1\" name=\"" << setName
    << "\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"64\" columns=\"8\">\n";
  // imageDir is joined as it stands, so a directory must already end in a slash.
  x << "  <image source=\"" << imageDir << image << "\" width=\"256\" height=\"256\"/>\n";
  x << " </tileset>\n";
  if (l.house) {
    x << " <tileset firstgid=\"65\" name=\"zhuangshi\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"64\" "
         "columns=\"8\">\n";
    x << "  <image source=\"" << imageDir << "zhuangshi.png\" width=\"256\" height=\"256\"/>\n";
    x << " </tileset>\n";
  }
  // Layers are drawn in the order written: decorations behind the ground, then the ground, then
  // what hangs in front.
  layer("midView", mid);
  layer("map", mapLayer);
  layer("forward", fwd);
  if (anyHidden) layer("hidden", hidden);

  for (auto& g : groups) {
    x << " <objectgroup id=\"" << ++layerId << "\" name=\"" << g << "\">\n";
    for (auto& o : l.objects) {
      // Ids follow the written order, group by group, not the order in l.objects. An object whose
      // group is not listed is left out.
      if (o.group != g) continue;
      // Cells become pixels at 32 each, so column 3 gives x 96.
      x << "  <object id=\"" << ++objectId << "\" name=\"" << escape(o.id) << "\" type=\"" << escape(o.id) << "\" x=\""
        << o.col * 32 << "\" y=\"" << o.row * 32 << "\" width=\"" << o.w * 32 << "\" height=\"" << o.h * 32 << "\">\n";
      x << "   <properties>\n";
      x << "    <property name=\"ID\" value=\"" << escape(o.id) << "\"/>\n";
      for (auto& [k, v] : o.props) x << "    <property name=\"" << k << "\" value=\"" << escape(v) << "\"/>\n";
      x << "   </properties>\n";
      x << "  </object>\n";
    }
    x << " </objectgroup>\n";
  }
  x << "</map>\n";
  return x.str();
}

}  // namespace levels
