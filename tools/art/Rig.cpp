/*
 * Turns a text description of a jointed figure into a texture page, an atlas and a skeleton JSON
 * file, or renders one of its poses to an image. Both jobs start with readRig, which checks the
 * lines, draws the pieces and converts placements from skeleton space to bone space. pose() then
 * chains the bone matrices from parent to child, for the placements, the header's bounding box and
 * the preview. Items refer to each other by name, bones also by index, and this works because a
 * bone's parent must be declared before it. Baking goes on to pack the trimmed pieces and write
 * the files, while the preview works from the untrimmed pictures.
 */
#include "Rig.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "Draw.h"
#include "Kinds.h"
#include "Packer.h"
#include "Source.h"

// A rig file, line by line (variables and includes as in every art source):
//
//   skeleton animations/zhujiao1/zhujiao1     output base path: .json, .atlas, .png
//   piece NAME KIND w= h= ...                 a picture drawn by an art kind (one atlas region)
//   bone NAME [parent=P] [x= y= rot= len= sx= sy=]   setup pose, parent space, degrees ccw, y up
//   slot NAME bone=B [attach=KEY] [color=rrggbbaa]   draw order = file order, back to front
//   attach KEY slot=S piece=P [at=x,y] [rot=r] [skin=NAME] [size=w,h]
//        places piece P as attachment KEY of slot S; at/rot are in skeleton space of the setup pose
//        (the tool turns them into the bone's space), so pieces are placed where they are seen
//   skin NAME                                 declares a skin (attachments join it with skin=)
//   event NAME [string=s] [int=i] [float=f]
//   anim NAME                                 then timeline lines until the next anim:
//     rot BONE t:deg ...   move BONE t:x,y ...   scale BONE t:x,y ...
//     show SLOT t:KEY|none ...   color SLOT t:rrggbbaa ...   ev t NAME [string=s]
//     length t                                the animation's length when no key reaches it
namespace art {

namespace {

// Maps (px, py) to (a*px + b*py + x, c*px + d*py + y). In a product the right-hand matrix acts
// first, so parent * local takes a point from the child's space to the parent's outer space.
struct Mat {
  double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;  // [a b; c d] + (x, y), y up
  Mat operator*(const Mat& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,     c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.x + b * o.y + x, c * o.x + d * o.y + y};
  }
  Mat inverse() const {
    // Needs a determinant other than zero. The callers invert unscaled setup matrices, made of
    // rotations and offsets only, whose determinant is 1.
    double det = a * d - b * c;
    Mat m{d / det, -b / det, -c / det, a / det, 0, 0};
    m.x = -(m.a * x + m.b * y);
    m.y = -(m.c * x + m.d * y);
    return m;
  }
  // Scales first, then turns counter-clockwise, then moves. With rot = 90 and scale 1, the point
  // (1,0) goes to (0,1) before x and y are added.
  static Mat local(double x, double y, double rotDeg, double sx, double sy) {
    double r = rotDeg * M_PI / 180;
    return {std::cos(r) * sx, -std::sin(r) * sy, std::sin(r) * sx, std::cos(r) * sy, x, y};
  }
};

// img keeps the whole picture because sizes and centres refer to it; trim is the part of it that
// goes on the page. px and py are set only when baking.
struct Piece {
  std::string name;
  Image img;
  Trim trim;
  int px = 0, py = 0;  // on the page
};

// parentIndex is -1 for the root and otherwise smaller than the bone's own index, which lets
// pose() work in one pass.
struct Bone {
  std::string name, parent;
  int parentIndex = -1;
  double x = 0, y = 0, rot = 0, len = 0, sx = 1, sy = 1;
};

struct Slot {
  std::string name, bone, attach, color = "ffffffff";
  int boneIndex = 0;
};

// x, y is the centre of the untrimmed piece. While readRig still holds the attachment as pending,
// x, y and rot are in skeleton space.
struct Attachment {
  std::string key, slot, piece, skin = "default";
  double x = 0, y = 0, rot = 0, w = 0, h = 0;  // bone space, as written to the file
};

// Bone timelines fill v, with one number for rot and two for move and scale; slot timelines fill
// s.
struct Key {
  double t = 0;
  std::vector<double> v;
  std::string s;
};

// readRig guarantees at least one key and times that never decrease; sampling and baking rely on
// both.
struct Timeline {
  std::string kind, target;  // rot / move / scale on bones; show / color on slots
  std::vector<Key> keys;
};

struct EventKey {
  double t = 0;
  std::string name, str;
};

struct Anim {
  std::string name;
  std::vector<Timeline> lines;
  std::vector<EventKey> events;
  // The largest of the key times, event times and length lines read so far.
  double length = 0;
};

struct EventDef {
  std::string name, str;
  int i = 0;
  double f = 0;
};

// Everything is appended and never reordered while reading, so stored indices stay valid.
struct Rig {
  std::string file, out;
  std::vector<Piece> pieces;
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<Attachment> attachments;
  std::vector<std::string> skins{"default"};
  std::vector<EventDef> events;
  std::vector<Anim> anims;

  int boneIndex(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
      if (bones[i].name == n) return int(i);
    return -1;
  }
  int slotIndex(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].name == n) return int(i);
    return -1;
  }
  // The pointer goes into the pieces vector, so it must not be kept across a later piece being
  // added.
  const Piece* piece(const std::string& n) const {
    for (auto& p : pieces)
      if (p.name == n) return &p;
    return nullptr;
  }
};

// World matrices of every bone for the pose of `anim` at time t (null: the setup pose).
std::vector<Mat> pose(const Rig& rig, const Anim* anim, double t) {
  // Works on a copy, because keys change the setup values rather than replace them.
  std::vector<Bone> b = rig.bones;
  // Holds the first value before the first key and the last value after the last one, with
  // straight lines between. Keys 0:0 and 0.5:30 give 15 at t = 0.25. Two keys at the same time
  // make a jump; the strict comparison never picks that pair, so f does not divide by zero.
  auto sample = [&](const Timeline& tl, size_t n) {
    const auto& k = tl.keys;
    if (t <= k.front().t) return k.front().v[n];
    for (size_t i = 0; i + 1 < k.size(); ++i)
      if (t < k[i + 1].t) {
        double f = (t - k[i].t) / (k[i + 1].t - k[i].t);
        return k[i].v[n] + (k[i + 1].v[n] - k[i].v[n]) * f;
      }
    return k.back().v[n];
  };
  if (anim)
    for (const Timeline& tl : anim->lines) {
      int bi = rig.boneIndex(tl.target);
      if (bi < 0 || tl.keys.empty()) continue;
      // Rotation and movement add to the setup pose and scale multiplies it: a setup scale of 2
      // with a key of 1.5 gives 3.
      if (tl.kind == "rot") b[bi].rot += sample(tl, 0);
      else if (tl.kind == "move") b[bi].x += sample(tl, 0), b[bi].y += sample(tl, 1);
      else if (tl.kind == "scale") b[bi].sx *= sample(tl, 0), b[bi].sy *= sample(tl, 1);
    }
  std::vector<Mat> world(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    Mat l = Mat::local(b[i].x, b[i].y, b[i].rot, b[i].sx, b[i].sy);
    // world[parentIndex] is already filled in, since parents come first.
    world[i] = b[i].parentIndex < 0 ? l : world[b[i].parentIndex] * l;
  }
  return world;
}

// Places written with at= are in the setup pose as if no bone were scaled, so scaling a bone
// scales everything under it around that bone.
std::vector<Mat> unscaledSetup(const Rig& rig) {
  // The scales still act when the figure is posed. On a root at the origin with sx=2, a piece
  // written at=10,0 is stored as 10 and shows up at 20.
  Rig plain = rig;
  for (auto& b : plain.bones) b.sx = b.sy = 1;
  return pose(plain, nullptr, 0);
}

// Splits at the first colon: "0.5:10,20" gives 0.5 and leaves "10,20" in rest for the caller to
// read.
double keyTime(const Line& line, const std::string& tok, std::string& rest) {
  size_t colon = tok.find(':');
  if (colon == std::string::npos) line.fail("key \"" + tok + "\" wants time:value");
  rest = tok.substr(colon + 1);
  return parseNumber(line, tok.substr(0, colon), "key time");
}

// Names must be declared before a line uses them: a parent before its child, bones before slots,
// slots, pieces and skins before attach lines, event lines before ev. The one forward reference is
// a slot's attach=, which is checked at the end.
Rig readRig(const std::string& path) {
  Rig rig;
  rig.file = path;
  // Points into rig.anims, which may move when it grows, so the anim branch sets it anew each
  // time.
  Anim* cur = nullptr;
  std::map<std::string, const Line*> attachLines;
  std::vector<Line> lines = readSource(path);
  // Keeps a copy of each attachment's line so that a duplicate found after the loop can still be
  // reported on it.
  std::vector<std::pair<Attachment, Line>> pending;
  for (const Line& line : lines) {
    // Counts on readSource returning no line without words.
    const std::string& w = line.words[0];
    if (w == "skeleton") {
      rig.out = line.word(1, "output path");
    } else if (w == "piece") {
      Piece p;
      p.name = line.word(1, "piece name");
      if (rig.piece(p.name)) line.fail("piece " + p.name + " defined twice");
      // Fractions are cut off before the range check, so w=0.5 becomes 0 and is refused.
      int pw = int(line.num("w")), ph = int(line.num("h"));
      if (pw <= 0 || ph <= 0 || pw > 2048 || ph > 2048) line.fail("w and h must be 1..2048");
      Canvas c(pw, ph);
      drawKind(c.cr, line.word(2, "picture kind"), line, pw, ph);
      p.img = c.image();
      p.trim = opaqueBounds(p.img);
      // An invisible piece (the hit-box regions) is packed whole: trimmed to a single pixel, its
      // region would shrink the attachment's corners, and the game reads boxes from those corners.
      if (!hasOpaquePixel(p.img)) p.trim = {0, 0, p.img.w, p.img.h};
      rig.pieces.push_back(std::move(p));
    } else if (w == "bone") {
      Bone b;
      b.name = line.word(1, "bone name");
      if (rig.boneIndex(b.name) >= 0) line.fail("bone " + b.name + " defined twice");
      b.parent = line.str("parent", "");
      // Only the first bone may lack a parent, so there is exactly one root, at index 0; bakeRig
      // uses that index for its hold key.
      if (rig.bones.empty() && !b.parent.empty()) line.fail("the first bone is the root and has no parent");
      if (!rig.bones.empty()) {
        if (b.parent.empty()) line.fail("bone " + b.name + " needs parent=");
        b.parentIndex = rig.boneIndex(b.parent);
        if (b.parentIndex < 0) line.fail("parent " + b.parent + " is not an earlier bone");
      }
      b.x = line.num("x", 0), b.y = line.num("y", 0), b.rot = line.num("rot", 0), b.len = line.num("len", 0);
      b.sx = line.num("sx", 1), b.sy = line.num("sy", 1);
      rig.bones.push_back(b);
      // at= replaces x= and y= only; rot= stays relative to the parent.
      if (line.has("at")) {  // placed where it is seen in the setup pose; turned into parent space
        auto at = line.nums("at");
        if (at.size() != 2) line.fail("at= wants x,y");
        // With the parent at (100,0) turned by 90 degrees, at=100,50 is an offset of (0,50) in
        // skeleton space and becomes x = 50, y = 0 in the parent's space.
        Mat parent = b.parentIndex < 0 ? Mat{} : unscaledSetup(rig)[b.parentIndex];
        Mat m = parent.inverse() * Mat::local(at[0], at[1], 0, 1, 1);
        // b was already copied into the list, so the result has to go to the stored bone.
        rig.bones.back().x = m.x, rig.bones.back().y = m.y;
      }
    } else if (w == "slot") {
      Slot s;
      s.name = line.word(1, "slot name");
      if (rig.slotIndex(s.name) >= 0) line.fail("slot " + s.name + " defined twice");
      s.bone = line.str("bone");
      s.boneIndex = rig.boneIndex(s.bone);
      if (s.boneIndex < 0) line.fail("unknown bone " + s.bone);
      // The key cannot be checked yet, because attach lines need the slot to exist first.
      s.attach = line.str("attach", "");
      s.color = line.str("color", "ffffffff");
      rig.slots.push_back(s);
    } else if (w == "attach") {
      Attachment a;
      a.key = line.word(1, "attachment key");
      a.slot = line.str("slot");
      a.piece = line.str("piece");
      a.skin = line.str("skin", "default");
      if (rig.slotIndex(a.slot) < 0) line.fail("unknown slot " + a.slot);
      const Piece* p = rig.piece(a.piece);
      // The lines below use p without another test and count on fail not returning.
      if (!p) line.fail("unknown piece " + a.piece);
      if (std::find(rig.skins.begin(), rig.skins.end(), a.skin) == rig.skins.end()) line.fail("unknown skin " + a.skin);
      // Without at= the piece sits at the skeleton's origin, not at its bone.
      auto at = line.nums("at", {0, 0});
      if (at.size() != 2) line.fail("at= wants x,y");
      // The default is the untrimmed picture size, so one pixel is one skeleton unit.
      auto size = line.nums("size", {double(p->img.w), double(p->img.h)});
      if (size.size() != 2) line.fail("size= wants w,h");
      a.x = at[0], a.y = at[1], a.rot = line.num("rot", 0), a.w = size[0], a.h = size[1];
      pending.push_back({a, line});
    } else if (w == "skin") {
      rig.skins.push_back(line.word(1, "skin name"));
    } else if (w == "event") {
      rig.events.push_back(
          {line.word(1, "event name"), line.str("string", ""), line.integer("int", 0), line.num("float", 0)});
    } else if (w == "anim") {
      // naming an animation again goes on adding to it (a rig can add events to a template's)
      const std::string& name = line.word(1, "animation name");
      cur = nullptr;
      for (auto& a : rig.anims)
        if (a.name == name) cur = &a;
      if (!cur) {
        // cur is taken only after the push, as growing the vector may move the earlier animations.
        rig.anims.push_back({});
        cur = &rig.anims.back();
        cur->name = name;
      }
    } else if (w == "rot" || w == "move" || w == "scale" || w == "show" || w == "color") {
      if (!cur) line.fail(w + " before any anim line");
      Timeline tl;
      tl.kind = w;
      tl.target = line.word(1, w == "show" || w == "color" ? "slot" : "bone");
      bool onSlot = w == "show" || w == "color";
      if (onSlot ? rig.slotIndex(tl.target) < 0 : rig.boneIndex(tl.target) < 0)
        line.fail("unknown " + std::string(onSlot ? "slot " : "bone ") + tl.target);
      // Words 0 and 1 are the timeline kind and its target; the keys start at word 2.
      for (size_t i = 2; i < line.words.size(); ++i) {
        std::string rest;
        Key k;
        k.t = keyTime(line, line.words[i], rest);
        // Equal times are allowed and give a sudden change between two values.
        if (!tl.keys.empty() && k.t < tl.keys.back().t) line.fail("key times must not go back");
        // Kept as text: the JSON writer copies it out, and the preview reads colours from it when
        // drawing.
        if (w == "show" || w == "color") k.s = rest;
        else {
          k.v = parseNumbers(line, rest, "key value");
          if (k.v.size() != (w == "rot" ? 1u : 2u))
            line.fail(w == "rot" ? "rot keys want t:deg" : w + " keys want t:x,y");
        }
        cur->length = std::max(cur->length, k.t);
        tl.keys.push_back(k);
      }
      // Sampling and baking read the first or last key without asking whether there is one.
      if (tl.keys.empty()) line.fail("timeline without keys");
      cur->lines.push_back(tl);
    } else if (w == "ev") {
      if (!cur) line.fail("ev before any anim line");
      EventKey e;
      e.t = parseNumber(line, line.word(1, "event time"), "event time");
      e.name = line.word(2, "event name");
      bool known = false;
      for (auto& d : rig.events) known |= d.name == e.name;
      if (!known) line.fail("event " + e.name + " is not declared with an event line");
      e.str = line.str("string", "");
      // Stored in file order, which need not be time order; the JSON writer sorts them.
      cur->events.push_back(e);
      cur->length = std::max(cur->length, e.t);
    } else if (w == "length") {
      if (!cur) line.fail("length before any anim line");
      // A length line can only extend the animation, never cut it below its last key or event.
      cur->length = std::max(cur->length, parseNumber(line, line.word(1, "length"), "length"));
    } else {
      line.fail("unknown line \"" + w + "\"");
    }
  }
  if (rig.out.empty()) throw SourceError(path + ": no skeleton line");
  if (rig.bones.empty()) throw SourceError(path + ": no bones");
  // place the attachments in their bones' space from where they were put in the setup pose
  std::vector<Mat> setup = unscaledSetup(rig);
  for (auto& [a, line] : pending) {
    const Slot& s = rig.slots[rig.slotIndex(a.slot)];
    Mat inv = setup[s.boneIndex].inverse();
    // Takes the bone's own turn and offset out of the skeleton-space placement. On a bone whose
    // summed rotation is 30, rot=90 is stored as 60, and the angle read back from the matrix lies
    // within -180..180.
    Mat m = inv * Mat::local(a.x, a.y, a.rot, 1, 1);
    a.x = m.x, a.y = m.y;
    a.rot = std::atan2(m.c, m.a) * 180 / M_PI;
    // The same key may appear again in another slot or another skin; only the full triple has to
    // be unique.
    for (auto& other : rig.attachments)
      if (other.key == a.key && other.slot == a.slot && other.skin == a.skin)
        line.fail("attachment " + a.key + " of slot " + a.slot + " placed twice in skin " + a.skin);
    rig.attachments.push_back(a);
  }
  // A placement in any skin is enough, so a slot may start with a key that the default skin lacks.
  for (const Slot& s : rig.slots)
    if (!s.attach.empty()) {
      bool found = false;
      for (auto& a : rig.attachments) found |= a.slot == s.name && a.key == s.attach;
      if (!found) throw SourceError(path + ": slot " + s.name + " shows " + s.attach + ", which no attach line places");
    }
  return rig;
}

// Prints up to four decimals without trailing zeros: 1.5 gives "1.5" and 100 gives "100". The
// decimal point stops the stripping loop, so zeros of the whole part survive. Values that would
// round to nothing are set to 0 first, which avoids "-0.0000".
std::string num(double v) {
  if (std::fabs(v) < 5e-5) v = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Escapes quotes and backslashes only, so the text must not contain control characters.
std::string quoted(const std::string& s) {
  std::string o = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') o += '\\';
    o += c;
  }
  return o + "\"";
}

// The setup pose's bounding box of every visible attachment (for the skeleton header).
void bounds(const Rig& rig, double& x0, double& y0, double& x1, double& y1) {
  // Unlike the placement step this uses the real bone scales, so the box matches what is seen.
  std::vector<Mat> world = pose(rig, nullptr, 0);
  // Starts inside out, so the first corner sets all four sides. If no corner comes, x0 stays above
  // x1 and the box collapses to zeros at the end.
  x0 = y0 = 1e9, x1 = y1 = -1e9;
  for (const Slot& s : rig.slots)
    for (const Attachment& a : rig.attachments) {
      // Only what the slots show at rest counts, and only from the default skin.
      if (a.slot != s.name || a.key != s.attach || a.skin != "default") continue;
      Mat m = world[s.boneIndex] * Mat::local(a.x, a.y, a.rot, 1, 1);
      // Attachments are centred on their position, so their corners lie half a size away. All four
      // are needed because a turned box can reach furthest with any of them.
      for (double cx : {-a.w / 2, a.w / 2})
        for (double cy : {-a.h / 2, a.h / 2}) {
          double wx = m.a * cx + m.b * cy + m.x, wy = m.c * cx + m.d * cy + m.y;
          x0 = std::min(x0, wx), x1 = std::max(x1, wx), y0 = std::min(y0, wy), y1 = std::max(y1, wy);
        }
    }
  if (x0 > x1) x0 = y0 = x1 = y1 = 0;
}

// Builds the text by hand, so each loop has to place its own commas. Most values equal to their
// default are left out.
std::string json(const Rig& rig, const std::string& pageName) {
  std::ostringstream o;
  double x0, y0, x1, y1;
  bounds(rig, x0, y0, x1, y1);
  // Made from the output path and the numbers of bones and attachments, nothing else. The value of
  // std::hash is up to the standard library, so it may differ between toolchains.
  size_t hash =
      std::hash<std::string>{}(rig.out + std::to_string(rig.bones.size()) + std::to_string(rig.attachments.size()));
  o << "{\n\"skeleton\": { \"hash\": \"" << std::hex << hash << std::dec
    << "\", \"spine\": \"4.1.24\", \"x\": " << num(x0) << ", \"y\": " << num(y0) << ", \"width\": " << num(x1 - x0)
    << ", \"height\": " << num(y1 - y0) << ", \"images\": \"./\", \"audio\": \"\" },\n";
  o << "\"bones\": [\n";
  for (size_t i = 0; i < rig.bones.size(); ++i) {
    const Bone& b = rig.bones[i];
    o << "\t{ \"name\": " << quoted(b.name);
    // Zero offsets and scales of 1 are skipped here; the Bone defaults are the same values.
    if (!b.parent.empty()) o << ", \"parent\": " << quoted(b.parent);
    if (b.len) o << ", \"length\": " << num(b.len);
    if (b.rot) o << ", \"rotation\": " << num(b.rot);
    if (b.x) o << ", \"x\": " << num(b.x);
    if (b.y) o << ", \"y\": " << num(b.y);
    if (b.sx != 1) o << ", \"scaleX\": " << num(b.sx);
    if (b.sy != 1) o << ", \"scaleY\": " << num(b.sy);
    o << " }" << (i + 1 < rig.bones.size() ? "," : "") << "\n";
  }
  o << "],\n\"slots\": [\n";
  for (size_t i = 0; i < rig.slots.size(); ++i) {
    const Slot& s = rig.slots[i];
    o << "\t{ \"name\": " << quoted(s.name) << ", \"bone\": " << quoted(s.bone);
    if (s.color != "ffffffff") o << ", \"color\": " << quoted(s.color);
    if (!s.attach.empty()) o << ", \"attachment\": " << quoted(s.attach);
    o << " }" << (i + 1 < rig.slots.size() ? "," : "") << "\n";
  }
  o << "],\n\"skins\": [\n";
  // The output nests skin, slot and key, whereas attachments are one flat list, so each pair of
  // skin and slot gathers its own.
  for (size_t k = 0; k < rig.skins.size(); ++k) {
    o << "\t{\n\t\t\"name\": " << quoted(rig.skins[k]) << ",\n\t\t\"attachments\": {\n";
    bool firstSlot = true;
    for (const Slot& s : rig.slots) {
      std::vector<const Attachment*> here;
      for (auto& a : rig.attachments)
        if (a.skin == rig.skins[k] && a.slot == s.name) here.push_back(&a);
      if (here.empty()) continue;
      // The comma goes before an entry, since slots without attachments are skipped and it is not
      // known in advance which one is last.
      o << (firstSlot ? "" : ",\n") << "\t\t\t" << quoted(s.name) << ": {\n";
      firstSlot = false;
      for (size_t i = 0; i < here.size(); ++i) {
        const Attachment& a = *here[i];
        o << "\t\t\t\t" << quoted(a.key) << ": { ";
        // The key is what slots and show keys refer to, and the piece is the atlas region. They
        // are written separately only when they differ.
        if (a.piece != a.key) o << "\"name\": " << quoted(a.piece) << ", ";
        o << "\"x\": " << num(a.x) << ", \"y\": " << num(a.y);
        if (std::fabs(a.rot) > 1e-4) o << ", \"rotation\": " << num(a.rot);
        o << ", \"width\": " << num(a.w) << ", \"height\": " << num(a.h) << " }" << (i + 1 < here.size() ? "," : "")
          << "\n";
      }
      o << "\t\t\t}";
    }
    o << "\n\t\t}\n\t}" << (k + 1 < rig.skins.size() ? "," : "") << "\n";
  }
  o << "],\n\"events\": {";
  for (size_t i = 0; i < rig.events.size(); ++i) {
    const EventDef& e = rig.events[i];
    o << (i ? ", " : " ") << quoted(e.name) << ": {";
    // Collected first, so the commas come out right whichever of the three fields are present.
    std::vector<std::string> f;
    if (e.i) f.push_back("\"int\": " + std::to_string(e.i));
    if (e.f) f.push_back("\"float\": " + num(e.f));
    if (!e.str.empty()) f.push_back("\"string\": " + quoted(e.str));
    for (size_t j = 0; j < f.size(); ++j) o << (j ? ", " : " ") << f[j];
    o << (f.empty() ? "}" : " }");
  }
  o << " },\n\"animations\": {\n";
  for (size_t ai = 0; ai < rig.anims.size(); ++ai) {
    const Anim& an = rig.anims[ai];
    o << "\t" << quoted(an.name) << ": {\n";
    // Holds only the blocks that have content; they are joined with commas at the end, so an
    // animation without bone keys gets no empty bones block.
    std::vector<std::string> sections;
    // slots
    {
      std::ostringstream s;
      bool first = true;
      // Goes slot by slot because a target's timelines may be scattered through the animation but
      // belong under one name in the output.
      for (const Slot& sl : rig.slots) {
        std::vector<const Timeline*> tls;
        for (auto& tl : an.lines)
          if ((tl.kind == "show" || tl.kind == "color") && tl.target == sl.name) tls.push_back(&tl);
        if (tls.empty()) continue;
        s << (first ? "" : ",\n") << "\t\t\t" << quoted(sl.name) << ": {";
        first = false;
        for (size_t i = 0; i < tls.size(); ++i) {
          s << (i ? ", " : " ") << (tls[i]->kind == "show" ? "\"attachment\"" : "\"rgba\"") << ": [";
          for (size_t k = 0; k < tls[i]->keys.size(); ++k) {
            const Key& key = tls[i]->keys[k];
            s << (k ? ", " : " ") << "{ \"time\": " << num(key.t) << ", ";
            // The word none is reserved: it becomes null and hides the slot, so no attachment key
            // shown this way may have that name.
            if (tls[i]->kind == "show") s << "\"name\": " << (key.s == "none" ? "null" : quoted(key.s));
            else s << "\"color\": " << quoted(key.s);
            s << " }";
          }
          s << " ]";
        }
        s << " }";
      }
      if (!first) sections.push_back("\t\t\"slots\": {\n" + s.str() + "\n\t\t}");
    }
    // bones
    {
      std::ostringstream s;
      bool first = true;
      for (const Bone& b : rig.bones) {
        std::vector<const Timeline*> tls;
        for (auto& tl : an.lines)
          if ((tl.kind == "rot" || tl.kind == "move" || tl.kind == "scale") && tl.target == b.name) tls.push_back(&tl);
        if (tls.empty()) continue;
        s << (first ? "" : ",\n") << "\t\t\t" << quoted(b.name) << ": {";
        first = false;
        for (size_t i = 0; i < tls.size(); ++i) {
          const Timeline& tl = *tls[i];
          s << (i ? ", " : " ")
            << (tl.kind == "rot"    ? "\"rotate\""
                : tl.kind == "move" ? "\"translate\""
                                    : "\"scale\"")
            << ": [";
          for (size_t k = 0; k < tl.keys.size(); ++k) {
            const Key& key = tl.keys[k];
            s << (k ? ", " : " ") << "{ \"time\": " << num(key.t);
            // readRig has checked the number of values per kind, so v[1] exists for move and
            // scale.
            if (tl.kind == "rot") s << ", \"value\": " << num(key.v[0]);
            else s << ", \"x\": " << num(key.v[0]) << ", \"y\": " << num(key.v[1]);
            s << " }";
          }
          s << " ]";
        }
        s << " }";
      }
      if (!first) sections.push_back("\t\t\"bones\": {\n" + s.str() + "\n\t\t}");
    }
    // events; an animation with no keys at its end gets its length from a last key
    std::vector<EventKey> evs = an.events;
    // An animation can be opened again later in the file, so events may be out of order. The
    // stable sort keeps file order for events at the same time.
    std::stable_sort(evs.begin(), evs.end(), [](auto& a, auto& b) { return a.t < b.t; });
    if (!evs.empty()) {
      std::ostringstream s;
      s << "\t\t\"events\": [";
      for (size_t i = 0; i < evs.size(); ++i) {
        s << (i ? ", " : " ") << "{ \"time\": " << num(evs[i].t) << ", \"name\": " << quoted(evs[i].name);
        if (!evs[i].str.empty()) s << ", \"string\": " << quoted(evs[i].str);
        s << " }";
      }
      s << " ]";
      sections.push_back(s.str());
    }
    for (size_t i = 0; i < sections.size(); ++i) o << sections[i] << (i + 1 < sections.size() ? ",\n" : "\n");
    o << "\t}" << (ai + 1 < rig.anims.size() ? "," : "") << "\n";
  }
  o << "}\n}\n";
  (void)pageName;
  return o.str();
}

}  // namespace

// Reading and packing come first and throw on failure, so a bad rig or a page that overflows stops
// the bake before any output is written.
void bakeRig(const std::string& rigFile, const std::string& resDir) {
  Rig rig = readRig(rigFile);
  // an animation must reach its length: add a hold key on the root when nothing else does
  for (Anim& an : rig.anims) {
    // The last time that is really written out; a length line raises an.length without leaving a
    // key there.
    double last = 0;
    for (auto& tl : an.lines) last = std::max(last, tl.keys.back().t);
    for (auto& e : an.events) last = std::max(last, e.t);
    if (an.length > last + 1e-6) an.lines.push_back({"rot", rig.bones[0].name, {{0, {0}, ""}, {an.length, {0}, ""}}});
  }
  std::vector<PackItem> items;
  // Only the trimmed part takes up room on the page; the atlas offsets below restore the full
  // size.
  for (auto& p : rig.pieces) items.push_back({p.trim.w, p.trim.h});
  // The 2 pixel gutter keeps linear filtering from mixing in a neighbouring picture.
  PackResult r = pack(items, 2, 4096);
  if (!r.ok) throw SourceError(rigFile + ": pieces do not fit a 4096 x 4096 page");
  Image page(r.width, r.height);
  // pack leaves the order of the items alone, so item i still belongs to piece i.
  for (size_t i = 0; i < rig.pieces.size(); ++i) {
    rig.pieces[i].px = items[i].x, rig.pieces[i].py = items[i].y;
    blit(page, crop(rig.pieces[i].img, rig.pieces[i].trim), items[i].x, items[i].y);
  }
  std::string base = resDir + "/" + rig.out;
  // The atlas names its page without a directory, since both files are written to the same place.
  std::string pageName = std::filesystem::path(rig.out).filename().string() + ".png";
  writePng(base + ".png", page);
  std::ostringstream atlas;
  atlas << pageName << "\n\tsize: " << r.width << ", " << r.height << "\n\tfilter: Linear, Linear\n\tpma: false\n";
  for (auto& p : rig.pieces) {
    // offsets: the packed picture's place in the untrimmed one, x from the left, y from the bottom
    int oy = p.img.h - p.trim.y - p.trim.h;
    atlas << p.name << "\n\tbounds: " << p.px << ", " << p.py << ", " << p.trim.w << ", " << p.trim.h << "\n";
    if (p.trim.w != p.img.w || p.trim.h != p.img.h)
      atlas << "\toffsets: " << p.trim.x << ", " << oy << ", " << p.img.w << ", " << p.img.h << "\n";
  }
  writeFile(base + ".atlas", atlas.str());
  writeFile(base + ".json", json(rig, pageName));
}

// Reads the rig afresh and applies the same bone transforms as baking, but draws straight from the
// piece pictures without packing or writing anything.
Image renderRigPose(const std::string& rigFile, const std::string& animName, double t, double scale,
                    const std::string& skin) {
  Rig rig = readRig(rigFile);
  const Anim* anim = nullptr;
  for (const char* pref : {"", "idle", "idle1", "Idle", "fly", "Left"}) {
    std::string want = *pref ? pref : animName;
    if (want.empty()) continue;
    for (auto& a : rig.anims)
      if (a.name == want) anim = &a;
    if (anim) break;
  }
  // An animName that does not exist falls back to the names listed above. If those are missing
  // too, anim stays null and the setup pose is drawn.
  if (!anim && !rig.anims.empty() && animName.empty()) anim = &rig.anims[0];
  std::vector<Mat> world = pose(rig, anim, t);
  // which attachment each slot shows at time t
  std::vector<std::string> shown;
  std::vector<double> alpha;
  // Starts from the slot's setup values and lets each key at or before t override them, so
  // attachment and alpha change in steps and are not blended here. Only the alpha of the slot
  // colour reaches the drawing; its tint is not applied.
  for (const Slot& s : rig.slots) {
    std::string a = s.attach;
    double al = hex("#" + s.color).a;
    if (anim)
      for (auto& tl : anim->lines) {
        if (tl.target != s.name || (tl.kind != "show" && tl.kind != "color")) continue;
        for (auto& k : tl.keys)
          if (k.t <= t + 1e-9) {
            if (tl.kind == "show") a = k.s == "none" ? "" : k.s;
            else al = hex("#" + k.s).a;
          }
      }
    shown.push_back(a);
    alpha.push_back(al);
  }
  // The requested skin wins at once. Otherwise the default skin is used, and the "weapon" skin
  // stands in only when no skin was asked for and the default has no such key. A null result
  // leaves the slot undrawn.
  auto find = [&](const Slot& s, const std::string& key) -> const Attachment* {
    const Attachment* fallback = nullptr;
    for (auto& a : rig.attachments)
      if (a.slot == s.name && a.key == key) {
        if (!skin.empty() && a.skin == skin) return &a;
        if (a.skin == "default") fallback = &a;
        if (!fallback && skin.empty() && a.skin == "weapon") fallback = &a;
      }
    return fallback;
  };
  // bounds first, then draw
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  struct Draw {
    const Piece* piece;
    Mat m;
    double alpha;
    const Attachment* a;
  };
  std::vector<Draw> draws;
  for (size_t i = 0; i < rig.slots.size(); ++i) {
    const Slot& s = rig.slots[i];
    // Slots left out here by name affect neither the picture nor its bounds.
    if (shown[i].empty() || s.name.find("_Box") != std::string::npos || s.name == "Body_Skill" || s.name == "money")
      continue;
    const Attachment* a = find(s, shown[i]);
    if (!a) continue;
    // Maps picture pixels to skeleton space. With size=50,50 on a 100 x 100 picture the scale is
    // 0.5 each way; max(1, ...) guards the division against an empty picture.
    Mat m = world[s.boneIndex] * Mat::local(a->x, a->y, a->rot, a->w / std::max(1, rig.piece(a->piece)->img.w),
                                            a->h / std::max(1, rig.piece(a->piece)->img.h));
    const Piece* p = rig.piece(a->piece);
    // Uses the corners of the whole picture, transparent margins included.
    for (double cx : {-p->img.w / 2.0, p->img.w / 2.0})
      for (double cy : {-p->img.h / 2.0, p->img.h / 2.0}) {
        double wx = m.a * cx + m.b * cy + m.x, wy = m.c * cx + m.d * cy + m.y;
        x0 = std::min(x0, wx), x1 = std::max(x1, wx), y0 = std::min(y0, wy), y1 = std::max(y1, wy);
      }
    // The piece and attachment pointers stay valid because rig no longer changes after readRig.
    draws.push_back({p, m, alpha[i], a});
  }
  // With nothing to draw the bounds are still inside out and could not give a canvas size.
  if (draws.empty()) return Image(1, 1);
  // The extra 4 pixels leave a 2 pixel margin on each side.
  int W = int(std::ceil((x1 - x0) * scale)) + 4, H = int(std::ceil((y1 - y0) * scale)) + 4;
  Canvas c(W, H);
  // The list is in slot order, so later slots cover earlier ones.
  for (const Draw& d : draws) {
    cairo_save(c.cr);
    // skeleton space is y up; the canvas is y down
    cairo_translate(c.cr, 2 - x0 * scale, H - 2 + y0 * scale);
    cairo_scale(c.cr, scale, -scale);
    // Cairo stores the matrix by columns, xx, yx, xy, yy, so c comes before b.
    cairo_matrix_t m = {d.m.a, d.m.c, d.m.b, d.m.d, d.m.x, d.m.y};
    cairo_transform(c.cr, &m);
    cairo_scale(c.cr, 1, -1);  // pictures are y down
    // Offsets by half the size, because the matrix places the picture's centre and not its corner.
    paintImage(c.cr, d.piece->img, -d.piece->img.w / 2.0, -d.piece->img.h / 2.0, d.alpha);
    cairo_restore(c.cr);
  }
  return c.image();
}

}  // namespace art
