/*
 * Builds a Level from the text of a sketch. The Builder reads it top to bottom: header lines
 * first, then segments that lay the course column by column from left to right, each followed by
 * "+" items placed relative to it. A shared cursor (next column, ground height, ceiling) carries
 * the state from segment to segment, so the order of lines matters. When the text ends, finish
 * closes the frame and check tests pits and walking enemies against the final grid. The first
 * mistake throws a SketchError, so no partly built level is returned.
 */
#include "LevelSketch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "game/actors/HeroTuning.h"
#include "game/core/KindList.h"

namespace levels {

namespace {

// Jump limits from the hero's movement (HeroTuning.h).
constexpr int kMaxPlainGap = HeroTuning::maxPlainGap();
// These limits are computed at compile time, so a change to the hero's tuning also changes which
// sketches are accepted here.
constexpr int kMaxDoubleGap = HeroTuning::maxDoubleGap();
constexpr int kMaxStep = HeroTuning::maxStep();
constexpr int kHeadroom = 4;  // the hero's body needs 4 free tiles over any path

// The sketch's behaviour words and the behaviours they name, from the game's table of kinds.
#define SKETCH_WORD(value, name, word, Class, traits) \
  if (const char* w = (word)) m.emplace(w, name);
// Maps a sketch word to the behaviour name written into the "AI" property. A kind whose word is
// null gets no entry and so cannot be named in a sketch.
const std::map<std::string, std::string> kEnemyAi = [] {
  std::map<std::string, std::string> m;
  IRONLEAP_BEHAVIOUR_KINDS(SKETCH_WORD)
  return m;
}();
#undef SKETCH_WORD

// AIs that walk their path on the ground (they ignore tiles, so the ground under the path must be
// there or they would walk on air): the patrolling kinds of the game's table of kinds.
#define WALKING_AI(value, name, word, Class, traits) \
  if (Kind_Patrols & (traits)) v.push_back(name);
// Holds behaviour names, not sketch words, so item() looks up the name it got from kEnemyAi rather
// than the word in the line.
const std::vector<std::string> kWalkingAi = [] {
  std::vector<std::string> v;
  IRONLEAP_BEHAVIOUR_KINDS(WALKING_AI)
  return v;
}();
#undef WALKING_AI

// The sketch word itself carries meaning in item(): one that begins with "control" demands a
// switch, and every word but "normal" and "break" demands a travel and a speed.
const std::map<std::string, std::string> kPlatformAi = {
    {"normal", "Platform_Ai_Normal"},
    {"left_right", "Platform_Ai_Left_And_Right"},
    {"up_down", "Platform_Ai_Up_And_Down"},
    {"break", "Platform_Ai_Normal_And_Break"},
    {"round", "Platform_Ai_Round_Move"},
    {"control_left_right", "Platform_Ai_Control_Left_And_Right"},
    {"control_up_down", "Platform_Ai_Control_Up_And_Down"},
};

// The enemy kinds (armature codes from 0), the pickups and the boxes a swing breaks, from the
// game's table of kinds.
#define ENEMY_TYPE(value, name, ...) \
  if (static_cast<int>(value) >= 0) v.push_back(name);
// Kinds with a negative value are left out, so a sketch that names one is refused as an unknown
// enemy type.
const std::vector<std::string> kEnemyTypes = [] {
  std::vector<std::string> v;
  IRONLEAP_ARMATURE_KINDS(ENEMY_TYPE)
  return v;
}();
#undef ENEMY_TYPE
#define PICKUP(value, name) v.push_back(name);
const std::vector<std::string> kPickups = [] {
  std::vector<std::string> v;
  IRONLEAP_PROPERS_KINDS(PICKUP)
  return v;
}();
#undef PICKUP
#define BOX(value, name, Class, traits, ...) \
  if (Kind_SwingBreaks & (traits)) v.push_back(name);
const std::vector<std::string> kBoxes = [] {
  std::vector<std::string> v;
  IRONLEAP_TRAP_KINDS(BOX)
  return v;
}();
#undef BOX

bool oneOf(const std::string& s, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Writes whole values without a decimal point, so 2.0 becomes "2" while 1.5 stays "1.5"; %g keeps
// six significant digits.
std::string num(double v) {
  char buf[32];
  if (v == std::floor(v)) std::snprintf(buf, sizeof buf, "%d", int(v));
  else std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

struct Gap {           // a pit that kills: crossing it needs a jump or a platform
  int line, from, to;  // columns, inclusive
};

// Reads the words of one line with typed accessors that throw the line's error.
class Words {
 public:
  // Splits on white space only, so the spacing of a sketch line carries no meaning and no word can
  // contain a space.
  Words(int line, const std::string& text) : line_(line) {
    std::istringstream s(text);
    std::string w;
    while (s >> w) words_.push_back(w);
  }
  int line() const { return line_; }
  bool empty() const { return pos_ >= words_.size(); }
  // At the end of the line this returns an empty string instead of failing, so callers can compare
  // the next word without testing empty() first.
  const std::string& peek() const {
    static const std::string none;
    return empty() ? none : words_[pos_];
  }
  std::string word(const char* what) {
    if (empty()) fail(std::string("missing ") + what);
    return words_[pos_++];
  }
  // The whole word must be a decimal integer: strtol stops at the point in "3.5" and at the x in
  // "4x", and both are refused. A minus sign is accepted, so range checks are left to the caller.
  int integer(const char* what) {
    std::string w = word(what);
    char* end = nullptr;
    long v = std::strtol(w.c_str(), &end, 10);
    if (*end != '\0') fail(std::string(what) + " must be a whole number, got \"" + w + "\"");
    return int(v);
  }
  // strtod also accepts words such as "inf" and "nan", so the finite test keeps those out of the
  // times and speeds.
  double real(const char* what) {
    std::string w = word(what);
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) fail(std::string(what) + " must be a number, got \"" + w + "\"");
    return v;
  }
  // Optional "key value..." modifiers after the fixed words.
  bool take(const char* key) {
    // Consumes the word only on a match; otherwise the position stays, so callers can try one
    // modifier after another.
    if (!empty() && words_[pos_] == key) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Called once a line has been read in full, so a misspelt or surplus modifier becomes an error
  // instead of being dropped.
  void done() {
    if (!empty()) fail("unexpected \"" + words_[pos_] + "\"");
  }
  [[noreturn]] void fail(const std::string& what) const { throw SketchError(line_, what); }

 private:
  int line_;
  std::vector<std::string> words_;
  size_t pos_ = 0;
};

// Holds everything that one sketch builds up. col_, ground_ and ceiling_ describe where and how
// the next segment is laid, while the seg fields remember the latest segment for the items that
// follow it. gaps_ and walkChecks_ collect what can only be judged when the whole course stands.
class Builder {
 public:
  Level build(const std::string& text);

 private:
  // --- the course -------------------------------------------------------------------------
  void header(Words& w);
  void segment(Words& w, std::vector<std::pair<int, std::string>>& blockLines);
  void item(Words& w);
  void ensureWidth(int cols);
  void column(int c, int groundHeight);
  // Rows count down from the top while ground height counts up from the bottom. In a map 30 high
  // with ground 4 the first solid row is 26, and rowAt(0) is row 25 just above it.
  int surfaceRow(int groundHeight) const { return level_.height - groundHeight; }
  // Row of height y above the current segment's ground (0 = the row the hero stands in).
  int rowAt(int y) const { return surfaceRow(segGround_) - 1 - y; }
  // Turns an offset within the segment into a map column. Up to 15 columns past the segment's end
  // are allowed: a flat 10 wide takes offsets 0 to 25. Cells an item lays out there are replaced
  // when a later segment writes those columns, since column() rewrites them from top to bottom;
  // objects stay.
  int colAt(int a, const Words& w) const {
    if (a < 0 || a >= segWidth_ + 16) w.fail("offset " + std::to_string(a) + " lies outside its segment");
    return segStart_ + a;
  }
  MapObject& add(const Words& w, const std::string& group, const std::string& id, int col, int row, int wTiles = 1,
                 int hTiles = 1);
  // The "col row" form is also read back by check() through sscanf, so both must change together.
  std::string tilePoint(int col, int row) const { return std::to_string(col) + " " + std::to_string(row); }
  void computerArena(Words& w);
  void finish(int line);
  void check(int line);

  Level level_;
  bool started_ = false;
  int col_ = 1;      // next column the course writes (column 0 is the frame)
  int ground_ = 4;   // solid rows at the current column, the bottom frame included
  int ceiling_ = 0;  // free rows under a ceiling, 0 = open sky
  // An "up" or "down" segment lays no columns and leaves the width at 0, so its items refer to the
  // columns that the next segment will write.
  int segStart_ = 1, segWidth_ = 0, segGround_ = 4;
  int chests_ = 0;
  int maxHeight_ = 40;
  // Filled only by death pits; ditches and spike pits can be climbed out of and need no bridge.
  std::vector<Gap> gaps_;
  std::vector<std::pair<int, int>> walkChecks_;  // (object index, line) of walking enemies
};

// Only widens. Objects may stretch the map ahead of the course this way, and finish() later cuts
// it back to the course's real end.
void Builder::ensureWidth(int cols) {
  if (cols > 400) throw SketchError(0, "course is wider than 400 tiles");
  for (auto& row : level_.grid)
    if (int(row.size()) < cols) row.resize(cols, kEmpty);
  level_.width = std::max(level_.width, cols);
}

// Writes one column from scratch: clears it, then fills the ground and the ceiling. With height
// 30, ground 4 and ceiling 6, rows 26 to 29 are ground, rows 0 to 19 are ceiling and the 6 rows 20
// to 25 stay free.
void Builder::column(int c, int groundHeight) {
  ensureWidth(c + 1);
  for (int r = 0; r < level_.height; ++r) level_.grid[r][c] = kEmpty;
  for (int r = surfaceRow(groundHeight); r < level_.height; ++r) level_.grid[r][c] = kGround;
  if (ceiling_ > 0)
    for (int r = 0; r < surfaceRow(groundHeight) - ceiling_; ++r) level_.grid[r][c] = kGround;
}

// col and row name the top-left cell, so callers subtract the extra height of tall objects first.
// The returned reference points into level_.objects and may dangle after the next add, so set the
// properties before adding another object.
MapObject& Builder::add(const Words& w, const std::string& group, const std::string& id, int col, int row, int wTiles,
                        int hTiles) {
  // The lowest row of an object may be height - 2, the row above the bottom frame. The right edge
  // cannot be tested yet, because the course is still growing; finish() does that.
  if (col < 1 || row < 1 || row + hTiles > level_.height - 1) w.fail(id + " would sit in the frame or outside the map");
  ensureWidth(col + wTiles);
  MapObject o;
  o.group = group;
  o.id = id;
  o.col = col;
  o.row = row;
  o.w = wTiles;
  o.h = hTiles;
  o.line = w.line();
  level_.objects.push_back(o);
  return level_.objects.back();
}

void Builder::header(Words& w) {
  std::string key = w.word("keyword");
  if (key == "map") {
    level_.name = w.word("map name");
    if (level_.name == "chengjiufangjian") level_.house = true;
    int c = 0, l = 0;
    // A name such as c2_level_3 sets chapter 2. Both numbers must match, and a "chapter" line
    // placed after the "map" line overrides the result.
    if (std::sscanf(level_.name.c_str(), "c%d_level_%d", &c, &l) == 2) level_.chapter = c;
  } else if (key == "chapter") {
    level_.chapter = w.integer("chapter");
    if (level_.chapter < 1 || level_.chapter > 3) w.fail("chapter must be 1, 2 or 3");
  } else if (key == "height") {
    level_.height = w.integer("height");
    if (level_.height < 20 || level_.height > 60) w.fail("height must be 20 to 40 tiles");
  } else if (key == "ground") {
    // Not checked here, because the limit depends on the height, which may follow on a later line;
    // segment() tests it.
    ground_ = w.integer("ground");
  } else {
    w.fail("unknown header \"" + key + "\" (expected map, chapter, height, ground)");
  }
  w.done();
}

void Builder::segment(Words& w, std::vector<std::pair<int, std::string>>& blockLines) {
  std::string kind = w.word("segment");
  if (level_.height == 0) w.fail("\"height\" must come before the course");
  // The first segment ends the header: the grid gets its fixed number of rows here, and build() no
  // longer treats words such as "height" or "ground" as header lines.
  if (!started_) {
    started_ = true;
    level_.grid.assign(level_.height, std::string());
    ensureWidth(1);
  }
  // At least one solid row must lie above the bottom frame row, and four free rows must fit below
  // the top one. In a map 20 high the ground may therefore be 2 to 15.
  if (ground_ < 2 || surfaceRow(ground_) - kHeadroom < 1)
    w.fail("ground height " + std::to_string(ground_) + " leaves no room in a map " + std::to_string(level_.height) +
           " high");
  // Taken before any column is laid, so that segStart_ names the first column of this segment
  // while run() moves col_ past its end.
  segStart_ = col_;
  segGround_ = ground_;
  segWidth_ = 0;
  auto run = [&](int n, int groundHeight) {
    for (int i = 0; i < n; ++i) column(col_ + i, groundHeight);
    segWidth_ = n;
    col_ += n;
  };
  if (kind == "flat" || kind == "start") {
    int n = w.integer("width");
    if (n < 1) w.fail("width must be at least 1");
    run(n, ground_);
  } else if (kind == "up" || kind == "down") {
    int k = w.integer("height");
    if (k < 1) w.fail("a step is at least 1 tile");
    if (kind == "up" && k > kMaxStep)
      w.fail("a step up of " + std::to_string(k) + " is out of reach (at most " + std::to_string(kMaxStep) + ")");
    // Changes only the height for what comes next. A step down has no limit of its own except the
    // bottom frame, while a step up must be within the hero's reach.
    ground_ += kind == "up" ? k : -k;
    if (ground_ < 2) w.fail("the ground would sink into the bottom frame");
    // A ceiling leaves at least 5 free rows, so under one the surface may be no higher than row 6,
    // against row 5 under open sky.
    if (surfaceRow(ground_) - kHeadroom - std::max(ceiling_ > 0 ? 1 : 0, 0) < 1)
      w.fail("the ground would leave less than 4 tiles of headroom");
    segGround_ = ground_;
  } else if (kind == "gap") {
    int n = w.integer("width");
    std::string how = w.empty() ? "death" : w.word("pit kind");
    if (how == "death") {
      if (n > kMaxDoubleGap)
        w.fail("a pit " + std::to_string(n) + " wide cannot be jumped (at most " + std::to_string(kMaxDoubleGap) + ")");
      // The ceiling is lifted over the pit so that the columns are open to the sky for the jump,
      // and is put back for the next segment.
      int keep = ceiling_;
      ceiling_ = 0;
      // Ground height 1 leaves only the bottom frame row solid. segGround_ keeps the rim's height,
      // so items placed over the pit still count their height from the ground beside it.
      run(n, 1);
      ceiling_ = keep;
      MapObject& d = add(w, "objectsGroup", "Death", segStart_, level_.height - 2, n, 1);
      d.props = {{"LEFT_TOP", tilePoint(segStart_, level_.height - 2)},
                 {"RIGHT_BOTTOM", tilePoint(segStart_ + n - 1, level_.height - 2)}};
      gaps_.push_back({w.line(), segStart_, segStart_ + n - 1});
    } else if (how == "ditch") {
      // A shallow ditch teaches the jump without punishing a miss: two tiles deep, climbable.
      if (n > 6) w.fail("a ditch is at most 6 wide");
      // ground_ itself stays unchanged, so the course continues at the old height behind the
      // ditch.
      run(n, ground_ - 2);
    } else if (how == "spikes") {
      if (n > 6) w.fail("a spike pit is at most 6 wide");
      run(n, ground_ - 2);
      // One object per tile, standing in the row above the pit's floor: with height 30 and ground
      // 4 the floor is row 28 and the spikes sit in row 27.
      for (int i = 0; i < n; ++i) {
        MapObject& s = add(w, "objectsGroup", "Ground_Thorns", segStart_ + i, surfaceRow(ground_ - 2) - 1);
        (void)s;
      }
    } else {
      w.fail("pit kind must be death, ditch or spikes, got \"" + how + "\"");
    }
  } else if (kind == "pool") {
    int n = w.integer("width");
    int depth = 2;
    if (w.take("depth")) depth = w.integer("depth");
    if (depth < 1 || depth > 3) w.fail("a pool is 1 to 3 deep: jumps out of water are short");
    if (ground_ - depth < 2) w.fail("the pool would reach the bottom frame");
    run(n, ground_ - depth);
    for (int d = 0; d < depth; ++d) {
      // Water starts in the row where the ground's surface would be, so it lies level with the
      // banks. With height 30, ground 5 and depth 2, rows 25 and 26 are water and the ground
      // begins at row 27. Each row gets its own Water object across the full width.
      int row = surfaceRow(ground_) + d;
      for (int i = 0; i < n; ++i) level_.grid[row][segStart_ + i] = kWater;
      add(w, "objectsGroup", "Water", segStart_, row, n, 1);
    }
  } else if (kind == "wall") {
    int n = w.integer("width");
    if (!w.take("height")) w.fail("a wall needs \"height K\"");
    int k = w.integer("height");
    if (k < 1 || k > kMaxStep) w.fail("a wall is 1 to " + std::to_string(kMaxStep) + " tiles high");
    // The wall is a short stretch of higher ground. ground_ and segGround_ do not move, so an item
    // meant for the top of a wall 3 high needs height 3.
    run(n, ground_ + k);
  } else if (kind == "ceiling") {
    if (w.take("off")) {
      ceiling_ = 0;
    } else {
      // Lays nothing by itself: column() applies the value to the segments after it until "ceiling
      // off" or another ceiling line.
      ceiling_ = w.integer("free rows");
      if (ceiling_ < kHeadroom + 1) w.fail("a ceiling leaves at least 5 free rows (4 for the body, 1 to jump)");
    }
  } else if (kind == "block") {
    if (blockLines.empty()) w.fail("empty block");
    int n = 0;
    for (auto& [ln, s] : blockLines) n = std::max<int>(n, s.size());
    int rows = int(blockLines.size());
    // The last row of the block takes the place of the ground's surface row, so the drawing
    // includes its own floor. With height 30, ground 4 and 6 rows, the block covers rows 21 to 26
    // and plain ground starts at row 27.
    int top = surfaceRow(ground_) - rows + 1;
    if (top < 1) w.fail("the block is taller than the space above the ground");
    // The block draws its own surroundings, so an active ceiling is not laid above it and
    // everything over its top row stays empty.
    int keep = ceiling_;
    ceiling_ = 0;
    run(n, ground_ - 1);
    ceiling_ = keep;
    for (int r = 0; r < rows; ++r) {
      const std::string& s = blockLines[r].second;
      for (int i = 0; i < n; ++i) {
        // Rows shorter than the longest one are filled with empty cells on the right, and a space
        // counts as empty too.
        char c = i < int(s.size()) ? s[i] : kEmpty;
        if (c == ' ') c = kEmpty;
        // Water is refused here because each water cell needs a matching Water object, which only
        // a pool segment places. The error carries the line of the row, not that of the block.
        if (!(isSolid(c) || c == kEmpty || c == kHidden))
          throw SketchError(blockLines[r].first, std::string("unknown cell '") + c + "' in block");
        level_.grid[top + r][segStart_ + i] = c;
      }
    }
    for (int r = 0; r < top; ++r)
      for (int i = 0; i < n; ++i) level_.grid[r][segStart_ + i] = kEmpty;
  } else if (kind == "computer_arena") {
    computerArena(w);
  } else {
    w.fail("unknown segment \"" + kind + "\"");
  }
  if (kind != "block" && kind != "computer_arena") w.done();
}

// The computer boss works in fixed tile coordinates: three floors along rows 52, 35 and 17 with
// spawn columns 3 to 57 and its lift at column 26. This segment lays that hall at the very left of
// the map; the rest of the course continues to its right on floor 1.
void Builder::computerArena(Words& w) {
  if (col_ != 1) w.fail("computer_arena must be the first segment (its floors are at fixed columns)");
  if (level_.height != 56) w.fail("computer_arena needs \"height 56\" (floors at rows 52, 35 and 17)");
  const int width = 60;
  ground_ = 3;  // floor 1 surface at row 53
  for (int c = 0; c < width; ++c) column(c, ground_);
  // Offsets start at column 1, so columns 1 to 59 are the segment and an item's offset here is its
  // column minus 1.
  segWidth_ = width - 1;
  auto slab = [&](int row, int from, int to) {
    for (int c = from; c <= to; ++c) level_.grid[row][c] = kMetal;
  };
  // Floors 2 and 3 with a shaft for the lift (columns 24 to 32) and a climbing gap at the right.
  for (int row : {36, 18}) {
    // The slabs lie one row below the floors they carry: a body on the slab at row 36 stands in
    // row 35. Columns 24 to 32 and 55 to 58 stay open.
    slab(row, 1, 23);
    slab(row, 33, 54);
  }
  // Ledges to climb from floor to floor on the right (4 rows apart, a full jump each).
  for (int base : {53, 36}) {
    for (int k = 1; k <= 4; ++k) {
      int row = base - 4 * k;
      if (row == 36 || row == 18) continue;
      // Odd steps cover columns 55 to 57 and even ones 57 and 58, cut short by the wall column 59,
      // so the climb swings from side to side. From row 53 the ledges lie at rows 49, 45, 41 and
      // 37.
      int from = (k % 2) ? 55 : 57;
      for (int c = from; c <= from + 2 && c < width - 1; ++c) level_.grid[row][c] = kLedge;
    }
  }
  // A wall closes the hall on the right above floor 1, with the door at floor 1.
  for (int r = 1; r <= 53 - 7; ++r) level_.grid[r][width - 1] = kMetal;
  // The wall ends at row 46, so rows 47 to 52 of column 59 remain open and lead into the next
  // segment, which starts at column 60.
  col_ = width;
  segStart_ = 1;
  segGround_ = ground_;
}

// Each branch reads its fixed words in order, then its optional modifiers, and places objects or
// cells relative to the latest segment. Heights count up from that segment's ground, 0 being the
// row where the hero stands.
void Builder::item(Words& w) {
  if (!started_) w.fail("\"+\" lines belong to a segment");
  std::string kind = w.word("item");
  // Reads "at H" only if it comes next and otherwise gives the default, so the place of the call
  // fixes where the modifier may stand in the line.
  auto at = [&](int def) { return w.take("at") ? w.integer("height") : def; };
  if (kind == "born" || kind == "exit" || kind == "record") {
    int c = colAt(w.integer("offset"), w);
    int y = at(0);
    if (kind == "born") add(w, "objectsGroup", "Born", c, rowAt(y));
    // The exit is 3 tiles high and must end in row rowAt(y), so its top lies 2 rows higher: on
    // ground at row 26 it fills rows 23 to 25.
    if (kind == "exit") add(w, "objectsGroup", "Pass", c, rowAt(y) - 2, 2, 3);
    if (kind == "record") add(w, "objectsGroup", "Record_Point", c, rowAt(y) - 2, 2, 3);
  } else if (kind == "chest") {
    int c = colAt(w.integer("offset"), w);
    int y = at(0);
    MapObject& o = add(w, "objectsGroup", "GoldChest", c, rowAt(y) - 1, 2, 2);
    // Numbers follow the order of chests in the sketch, which keeps the names distinct; moving a
    // chest line renames the chests.
    o.props = {{"NAME", level_.name + "_chest" + std::to_string(++chests_)}};
  } else if (kind == "coins" || kind == "arc") {
    int a = w.integer("from"), b = w.integer("to");
    if (b < a) w.fail("coins run from a lower to a higher offset");
    int y = 0, peak = 3, step = 1;
    if (kind == "coins") y = at(0);
    if (kind == "arc") {
      y = at(0);
      if (w.take("peak")) peak = w.integer("peak");
    }
    // A step of 0 or less is raised to 1, since the loop below would otherwise not end.
    if (w.take("step")) step = std::max(1, w.integer("step"));
    for (int i = a; i <= b; i += step) {
      int h = y;
      if (kind == "arc" && b > a) {
        double t = double(i - a) / (b - a);
        // A parabola that is 0 at both ends and reaches the peak in the middle. From 0 to 4 with
        // peak 3, the heights above y are 0, 2, 3, 2, 0.
        h = y + int(std::lround(peak * 4 * t * (1 - t)));
      }
      add(w, "coinGroup", "Gold", colAt(i, w), rowAt(h));
    }
  } else if (kind == "pickup") {
    std::string id = w.word("pickup");
    if (!oneOf(id, kPickups)) w.fail("unknown pickup \"" + id + "\"");
    int c = colAt(w.integer("offset"), w);
    add(w, "coinGroup", id, c, rowAt(at(0)));
  } else if (kind == "enemy") {
    std::string id = w.word("enemy type");
    if (!oneOf(id, kEnemyTypes)) w.fail("unknown enemy type \"" + id + "\"");
    std::string ai = w.word("behaviour");
    auto it = kEnemyAi.find(ai);
    if (it == kEnemyAi.end()) w.fail("unknown behaviour \"" + ai + "\"");
    int a = w.integer("offset");
    int c = colAt(a, w);
    int endCol = c;
    std::string face = "L";
    int y = 0;
    // The modifiers may come in any order, and a repeated one overrides the earlier value. Without
    // "to" the end point stays at the start cell.
    for (;;) {
      if (w.take("to")) endCol = colAt(w.integer("end offset"), w);
      else if (w.take("face")) face = w.word("facing");
      else if (w.take("at")) y = w.integer("height");
      else break;
    }
    if (face != "L" && face != "R") w.fail("face is L or R");
    int row = rowAt(y);
    MapObject& o = add(w, "enemyGroup", id, c, row);
    o.props = {{"AI", it->second}, {"RT", face}, {"EP", tilePoint(endCol, row)}};
    if (oneOf(it->second, kWalkingAi)) {
      if (endCol == c) w.fail("a walking enemy needs \"to\" with a different end");
      // Stores an index rather than a pointer, because the object list can move in memory as it
      // grows. It must be taken before the Hidden_Enemy below is added, while the enemy is still
      // the last object.
      walkChecks_.push_back({int(level_.objects.size()) - 1, w.line()});
    }
    // Hidden near attackers reveal a marker trap placed where they stand.
    if ((id == "Sneak_Attack" || id == "Cirrus") && it->second == "Enemy_Ai_Idle_Near_Attack") {
      // This add may move the list, so the enemy's properties are set before it and o must not be
      // used after it.
      MapObject& m = add(w, "objectsGroup", "Hidden_Enemy", c, row);
      m.props = {{"TYPE", id == "Sneak_Attack" ? "1" : "2"}};
    }
  } else if (kind == "ledge" || kind == "solid" || kind == "clear") {
    int c = colAt(w.integer("offset"), w);
    int y = w.integer("height");
    int n = w.integer("width");
    int h = kind == "ledge" ? 1 : w.integer("rows");
    char cell = kind == "ledge" ? kLedge : kind == "solid" ? kGround : kEmpty;
    if (w.take("kind")) {
      std::string k = w.word("cell kind");
      if (k.size() != 1 || !isSolid(k[0])) w.fail("kind is one of # B W M = X G -");
      // The named cell replaces the default for all three items, so even "clear" lays solid cells
      // when a kind is given.
      cell = k[0];
    }
    if (n < 1 || h < 1) w.fail("size must be positive");
    ensureWidth(c + n);
    for (int r = 0; r < h; ++r)
      for (int i = 0; i < n; ++i) {
        // Rows are filled upward from y. A height of -1 is the surface row of the ground, which
        // lets "clear" dig into it, down to the row above the bottom frame.
        int row = rowAt(y + r);
        if (row < 1 || row >= level_.height - 1) w.fail("reaches into the frame");
        level_.set(c + i, row, cell);
      }
  } else if (kind == "spikes" || kind == "hthorns") {
    int a = w.integer("from"), b = w.integer("to");
    std::string id = kind == "spikes" ? "Ground_Thorns" : "H_Thorns";
    double idle = 2, attack = 1.5;
    int y = 0;
    for (;;) {
      if (w.take("idle")) idle = w.real("idle time");
      else if (w.take("attack")) attack = w.real("attack time");
      else if (w.take("kind")) id = w.word("spike kind");
      else if (w.take("at")) y = w.integer("height");
      else break;
    }
    if (id != "Ground_Thorns" && id != "Ground_Thorns_2" && id != "H_Thorns") w.fail("unknown spike kind");
    for (int i = a; i <= b; ++i) {
      MapObject& o = add(w, "objectsGroup", id, colAt(i, w), rowAt(y));
      // Only H_Thorns objects carry a direction and times; the two ground kinds are placed without
      // properties.
      if (id == "H_Thorns") o.props = {{"RT", "U"}, {"IDLE_TIME", num(idle)}, {"AT_TIME", num(attack)}};
    }
  } else if (kind == "fire" || kind == "newfire") {
    int c = colAt(w.integer("offset"), w);
    std::string dir = "U";
    double idle = 2, attack = 1.5, point = 0, loop = 3;
    int y = 0;
    for (;;) {
      if (w.take("dir")) dir = w.word("direction");
      else if (w.take("idle")) idle = w.real("idle time");
      else if (w.take("attack")) attack = w.real("attack time");
      else if (w.take("point")) point = w.real("start moment");
      else if (w.take("loop")) loop = w.real("cycle length");
      else if (w.take("at")) y = w.integer("height");
      else break;
    }
    if (dir != "L" && dir != "R" && dir != "U" && dir != "D") w.fail("dir is L, R, U or D");
    MapObject& o = add(w, "objectsGroup", kind == "fire" ? "Fire" : "New_Fire", c, rowAt(y));
    // The two fires are timed differently: Fire gets an idle and an attack time, New_Fire a start
    // moment and an attack time within a cycle.
    if (kind == "fire") o.props = {{"RT", dir}, {"IDLE_TIME", num(idle)}, {"AT_TIME", num(attack)}};
    else o.props = {{"RT", dir}, {"AT_POINT", num(point)}, {"AT_TIME", num(attack)}, {"LOOP_TIME", num(loop)}};
  } else if (kind == "laser") {
    int c = colAt(w.integer("offset"), w);
    int y = w.integer("height");
    int row = rowAt(y);
    int dx = 0, dy = 0, bx = 0, by = 0;
    double idle = 2;
    bool haveEnd = false, haveBeam = false;
    for (;;) {
      if (w.take("to")) {
        dx = w.integer("dx");
        dy = w.integer("dy");
        haveEnd = true;
      } else if (w.take("beam")) {
        bx = w.integer("dx");
        by = w.integer("dy");
        haveBeam = true;
      } else if (w.take("idle")) idle = w.real("wait time");
      else break;
    }
    if (!haveEnd || !haveBeam) w.fail("a laser needs \"to DX DY\" (its sweep) and \"beam DX DY\" (its second emitter)");
    // The two tests agree when both are zero or both are non-zero, so this refuses a laser that
    // stands still as well as one that moves diagonally.
    if ((dx == 0) == (dy == 0)) w.fail("a laser sweeps along one row or one column: exactly one of DX, DY is non-zero");
    if (dx != 0 && (bx != 0 || by == 0)) w.fail("a laser sweeping sideways stands upright: beam is 0 and a height");
    if (dy != 0 && (by != 0 || bx == 0)) w.fail("a laser sweeping up and down lies flat: beam is a width and 0");
    MapObject& o = add(w, "objectsGroup", "Laser", c, row);
    // DY counts upward but rows count downward, hence the subtraction: from row 20, "to 0 5" ends
    // at row 15.
    o.props = {{"EP", tilePoint(c + dx, row - dy)}, {"AP", tilePoint(c + bx, row - by)}, {"IDLE_TIME", num(idle)}};
  } else if (kind == "box") {
    std::string id = w.word("box kind");
    if (!oneOf(id, kBoxes)) w.fail("unknown box \"" + id + "\"");
    int c = colAt(w.integer("offset"), w);
    add(w, "objectsGroup", id, c, rowAt(at(0)) - 1, 2, 2);
  } else if (kind == "bounce") {
    int c = colAt(w.integer("offset"), w);
    add(w, "objectsGroup", "Bounce", c, rowAt(at(0)), 2, 1);
  } else if (kind == "gas") {
    int a = w.integer("from"), b = w.integer("to");
    int h = 1;
    if (w.take("rows")) h = w.integer("rows");
    int y = at(0);
    // Both offsets belong to the cloud, so from 2 to 5 is 4 tiles wide, and its top row is h - 1
    // rows above the height given.
    add(w, "objectsGroup", "Gas", colAt(a, w), rowAt(y + h - 1), b - a + 1, h);
  } else if (kind == "rotator") {
    int c = colAt(w.integer("offset"), w);
    int y = w.integer("height");
    int len = 4;
    if (w.take("len")) len = w.integer("length");
    if (len < 3 || len > 6) w.fail("a rotating bar is 3 to 6 tiles long");
    if (y < len) w.fail("the bar would sweep through the ground: its height must be at least its length");
    add(w, "objectsGroup", "Rotator", c, rowAt(y), len, 1);
  } else if (kind == "light") {
    int c = colAt(w.integer("offset"), w);
    add(w, "objectsGroup", "Light", c, rowAt(w.integer("height")));
  } else if (kind == "sign" || kind == "deathsign") {
    int c = colAt(w.integer("offset"), w);
    std::string dir = kind == "sign" ? w.word("direction") : "U";
    int type = 1;
    if (w.take("type")) type = w.integer("type");
    if (dir != "L" && dir != "R" && dir != "U" && dir != "D") w.fail("direction is L, R, U or D");
    MapObject& o = add(w, "objectsGroup", kind == "sign" ? "Indicator" : "Indicator_Death", c, rowAt(at(0)) - 1, 1, 2);
    o.props = {{"RT", dir}, {"TYPE", std::to_string(type)}};
  } else if (kind == "hidden" || kind == "twokey" || kind == "death") {
    int c = colAt(w.integer("offset"), w);
    int y = w.integer("height");
    int n = w.integer("width");
    int h = w.integer("rows");
    if (n < 1 || h < 1) w.fail("size must be positive");
    // y names the lowest row of the area. With the ground at row 26, height 0 and 3 rows give top
    // row 23 and bottom row 25.
    int top = rowAt(y + h - 1);
    if (top < 1 || rowAt(y) >= level_.height - 1) w.fail("reaches into the frame");
    ensureWidth(c + n);
    const char* id = kind == "hidden" ? "HiddenArea" : kind == "twokey" ? "TwoKey" : "Death";
    MapObject& o = add(w, "objectsGroup", id, c, top, n, h);
    if (kind != "twokey")
      o.props = {{"LEFT_TOP", tilePoint(c, top)}, {"RIGHT_BOTTOM", tilePoint(c + n - 1, top + h - 1)}};
    for (int r = top; r < top + h; ++r)
      for (int i = 0; i < n; ++i) {
        // Hidden cells count as free and cracked ones as solid, so only "twokey" blocks the way. A
        // "death" area leaves the grid as it is.
        if (kind == "hidden") level_.set(c + i, r, kHidden);
        if (kind == "twokey") level_.set(c + i, r, kCracked);
      }
  } else if (kind == "gate") {
    // A boss gate: a column of bars from the ground up, to the roof (or the frame) unless a height
    // is given; the game opens it when the level's boss dies.
    int c = colAt(w.integer("offset"), w);
    int h = 0, y = 0;
    for (;;) {
      if (w.take("height")) {
        h = w.integer("height");
        if (h < 1) w.fail("a gate is at least 1 tile high");
      } else if (w.take("at")) {
        y = w.integer("height above the ground");
      } else break;
    }
    // Must come before the cell tests below: at() reports ground outside the map, so a gate just
    // past the current width would look blocked.
    ensureWidth(c + 1);
    int bottom = rowAt(y), top = bottom;
    if (isSolid(level_.at(c, bottom))) w.fail("a gate stands on the ground, in a free cell");
    // Without a height the bars grow upward until the next cell is solid or row 1 is reached. With
    // a height they cover exactly that many rows and replace whatever cells are there.
    if (h > 0) {
      top = bottom - h + 1;
      if (top < 1) w.fail("reaches into the frame");
    } else {
      while (top - 1 >= 1 && !isSolid(level_.at(c, top - 1))) --top;
    }
    for (int r = top; r <= bottom; ++r) level_.set(c, r, kGate);
    add(w, "objectsGroup", "Boss_Gate", c, top, 1, bottom - top + 1);
  } else if (kind == "platform") {
    std::string ai = w.word("platform behaviour");
    auto it = kPlatformAi.find(ai);
    if (it == kPlatformAi.end()) w.fail("unknown platform behaviour \"" + ai + "\"");
    int c = colAt(w.integer("offset"), w);
    int y = w.integer("height");
    int n = w.integer("width");
    if (n < 3) w.fail("a platform is at least 3 tiles wide");
    int dx = 0, dy = 0, type = 0, sa = 0, sy = 0;
    double vx = 0, vy = 0;
    bool haveSwitch = false;
    for (;;) {
      if (w.take("to")) {
        dx = w.integer("dx");
        dy = w.integer("dy");
      } else if (w.take("speed")) {
        vx = w.real("vx");
        vy = w.real("vy");
      } else if (w.take("type")) type = w.integer("platform type");
      else if (w.take("switch")) {
        sa = w.integer("switch offset");
        sy = w.integer("switch height");
        haveSwitch = true;
      } else break;
    }
    if (type < 0 || type > 2) w.fail("platform type is 0, 1 or 2");
    bool control = ai.rfind("control", 0) == 0;
    // Refuses both mismatches: a control_ platform without a switch and any other platform with
    // one.
    if (control != haveSwitch)
      w.fail(control ? "a switch-controlled platform needs \"switch A Y\"" : "only control_ platforms have a switch");
    bool moves = ai != "normal" && ai != "break";
    if (moves && dx == 0 && dy == 0) w.fail("a moving platform needs \"to DX DY\"");
    if (moves && (vx == 0 && vy == 0)) w.fail("a moving platform needs \"speed VX VY\"");
    if ((ai == "left_right" || ai == "control_left_right") && (dy != 0 || dx == 0 || vx <= 0))
      w.fail("a left_right platform moves along its row with a positive x speed");
    if ((ai == "up_down" || ai == "control_up_down") && (dx != 0 || dy == 0 || vy <= 0))
      w.fail("an up_down platform moves along its column with a positive y speed");
    if (ai == "round" && (dx <= 0 || dy <= 0 || vx <= 0 || vy <= 0))
      w.fail("a round platform circles up and right from its start: positive DX, DY and speeds");
    int row = rowAt(y);
    MapObject& o = add(w, "platformGroup", "Platform_Type_" + std::to_string(type), c, row, n, 1);
    // EP is where the platform's left cell arrives at the end of its travel; as with the laser, a
    // positive DY means upward and so a smaller row.
    o.props = {{"AI", it->second}, {"EP", tilePoint(c + dx, row - dy)}, {"V", num(vx) + " " + num(vy)}};
    // The switch offset and height are measured from the segment, not from the platform.
    if (haveSwitch) o.props.push_back({"CP", tilePoint(colAt(sa, w), rowAt(sy))});
  } else if (kind == "deco") {
    std::string layer = w.word("layer");
    if (layer != "midView" && layer != "forward") w.fail("layer is midView or forward");
    int c = colAt(w.integer("offset"), w);
    int y = w.integer("height");
    std::string tile = w.word("tile name");
    level_.decorations.push_back({layer, c, rowAt(y), tile});
  } else if (kind == "house") {
    // The achievement house: "+ house ID offset" puts a trophy or a decoration on the floor.
    std::string id = w.word("house object");
    int c = colAt(w.integer("offset"), w);
    add(w, "objectsGroupInHomeMap", id, c, rowAt(at(0)));
  } else {
    w.fail("unknown item \"" + kind + "\"");
  }
  w.done();
}

// Closes the map once its final length is known. It must run before check(), which reads the
// finished grid.
void Builder::finish(int line) {
  if (!started_) throw SketchError(line, "no course");
  // The right frame column, and the frame all round: bodies never reach these cells.
  ensureWidth(col_ + 1);
  // Unlike ensureWidth() this can make the map narrower, cutting off columns that items opened
  // beyond the last segment. col_ becomes the right frame column.
  level_.width = col_ + 1;
  for (auto& row : level_.grid) row.resize(level_.width, kEmpty);
  int keep = ceiling_;
  ceiling_ = 0;
  column(level_.width - 1, level_.height);
  ceiling_ = keep;
  for (int c = 0; c < level_.width; ++c) {
    // Solid cells such as metal keep their look in the frame; empty, water and hidden cells become
    // ground.
    if (!isSolid(level_.grid[0][c])) level_.grid[0][c] = kGround;
    if (!isSolid(level_.grid[level_.height - 1][c])) level_.grid[level_.height - 1][c] = kGround;
  }
  for (int r = 0; r < level_.height; ++r) {
    if (!isSolid(level_.grid[r][0])) level_.grid[r][0] = kGround;
  }
  // The last column of the course is width - 2, so an object may touch the frame column but not
  // enter it.
  for (const MapObject& o : level_.objects)
    if (o.col + o.w > level_.width - 1) throw SketchError(o.line, o.id + " lies beyond the end of the course");
}

void Builder::check(int line) {
  // Pits wider than a plain jump must be bridged by a platform whose travel overlaps them.
  for (const Gap& g : gaps_) {
    if (g.to - g.from + 1 <= kMaxPlainGap) continue;
    // The test uses a platform's start and width plus 16 columns to the right. For a pit from
    // column 40 on, a platform 3 wide may start at column 21 (21 + 3 + 16 = 40) but not at 20.
    bool bridged = std::any_of(level_.objects.begin(), level_.objects.end(), [&](const MapObject& o) {
      return o.group == "platformGroup" && o.col <= g.to && o.col + o.w + 16 >= g.from;
    });
    // Other chapters accept such a pit without a platform, because segment() has already limited
    // it to the reach of a double jump.
    if (!bridged && level_.chapter == 1)
      throw SketchError(g.line, "a pit " + std::to_string(g.to - g.from + 1) +
                                    " wide needs a double jump; chapter 1 keeps pits to " +
                                    std::to_string(kMaxPlainGap) + " or bridges them");
  }
  // Walking enemies need ground along their whole path.
  for (auto [index, ln] : walkChecks_) {
    const MapObject& o = level_.objects[index];
    int endCol = 0, endRow = 0;
    std::sscanf(o.prop("EP").c_str(), "%d %d", &endCol, &endRow);
    // The path may run either way, so min and max put its ends in order. Each column needs a free
    // cell in the enemy's row and a solid one below it, judged after all later items have changed
    // the grid.
    for (int c = std::min(o.col, endCol); c <= std::max(o.col, endCol); ++c)
      if (!isSolid(level_.at(c, o.row + 1)) || isSolid(level_.at(c, o.row)))
        throw SketchError(ln, o.id + " would walk on air or through a wall at column " + std::to_string(c));
  }
  (void)line;
}

// Reads line by line and hands each to header, segment or item by its first word. Rows inside a
// block are collected first and reach segment() together when "end" is found.
Level Builder::build(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  std::vector<std::pair<int, std::string>> block;
  int blockLine = 0;
  bool inBlock = false;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (inBlock) {
      std::string t = raw;
      t.erase(0, t.find_first_not_of(" \t"));
      // Only a line holding nothing but "end" closes the block; anything else must be a row
      // between bars.
      if (t.rfind("end", 0) == 0 && t.find_first_not_of(" \t", 3) == std::string::npos) {
        inBlock = false;
        Words w(blockLine, "block");
        segment(w, block);
        block.clear();
        continue;
      }
      // Block rows are written between bars so that leading and trailing empty cells stay visible.
      auto a = raw.find('|'), b = raw.rfind('|');
      if (a == std::string::npos || b == a) throw SketchError(lineNo, "a block row is written as |cells|");
      // The text between the first and last bar is kept with its line number, so an unknown cell
      // can be reported at its own row.
      block.push_back({lineNo, raw.substr(a + 1, b - a - 1)});
      continue;
    }
    // Comments are cut only outside blocks, which were handled above, because there # is the
    // ground cell.
    auto hash = raw.find('#');
    std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
    Words w(lineNo, line);
    if (w.empty()) continue;
    if (w.peek() == "+") {
      w.word("+");
      item(w);
    } else if (w.peek() == "block") {
      inBlock = true;
      blockLine = lineNo;
      w.word("block");
      w.done();
    } else if (!started_ &&
               (w.peek() == "map" || w.peek() == "chapter" || w.peek() == "height" || w.peek() == "ground")) {
      header(w);
    } else {
      // No drawn rows belong to an ordinary segment; a line starting with "block" has already been
      // caught by the branch before.
      std::vector<std::pair<int, std::string>> none;
      segment(w, none);
    }
  }
  if (inBlock) throw SketchError(blockLine, "block without \"end\"");
  if (level_.name.empty()) throw SketchError(1, "missing \"map NAME\"");
  finish(lineNo);
  check(lineNo);
  return level_;
}

}  // namespace

Level LevelSketch::build(const std::string& text) {
  // A new Builder for each sketch, so cursor, chest numbers and recorded pits start afresh.
  Builder b;
  return b.build(text);
}

}  // namespace levels
