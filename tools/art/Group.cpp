/*
 * Bakes a group file into sprite sheets and standalone pictures. bakeGroup draws each picture as
 * it reaches its line and writes standalone images at once, but gathers sheets in memory and
 * writes them only after the last line has passed. For each sheet, writeSheet packs the trimmed
 * frames, records their places in the Sheet, paints the texture, rounds it to the pixel format and
 * writes both files. plistText depends on those recorded places, so it has to run after packing.
 * checkSheet then reads both files back and compares them with the Sheet still in memory.
 */
#include "Group.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "Kinds.h"
#include "Packer.h"

namespace art {

// Whole values print without a decimal point, the rest with one decimal. The sizes and places are
// integers and the offsets multiples of one half, so nothing is lost: 3 gives "3", -1.5 gives
// "-1.5".
static std::string fmtNum(double v) {
  char buf[32];
  if (v == double(long(v))) std::snprintf(buf, sizeof buf, "%ld", long(v));
  else std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Takes raw text: a name that is already escaped would be escaped a second time. Quotes pass
// through, which XML permits in element text, the only place the result is used.
static std::string xmlEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '&') o += "&amp;";
    else if (c == '<') o += "&lt;";
    else if (c == '>') o += "&gt;";
    else o += c;
  }
  return o;
}

// An alias gets an entry under its own name, with all its numbers taken from the frame it stands
// for. That frame must be in the sheet, because the result of byName is dereferenced directly;
// bakeGroup checks this when it reads the alias line.
std::string plistText(const Sheet& sheet) {
  // The plist names the texture without its directory: game_ui/game_ui gives game_ui.pvr.ccz.
  std::string tex = std::filesystem::path(sheet.path).filename().string() + ".pvr.ccz";
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  // frames sorted by name, as sheet tools conventionally write them
  std::vector<const SheetFrame*> sorted;
  // Sorting pointers leaves sheet.frames in its own order and copies no pictures.
  for (auto& f : sheet.frames) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->name < b->name; });
  auto byName = [&](const std::string& n) -> const SheetFrame* {
    for (auto& f : sheet.frames)
      if (f.name == n) return &f;
    return nullptr;
  };
  for (auto* fp : sorted) {
    const SheetFrame& f = fp->aliasOf.empty() ? *fp : *byName(fp->aliasOf);
    const Trim& t = f.trim;
    double W = f.full.w, H = f.full.h;
    // The offset runs from the centre of the full picture to the centre of the trimmed box, with y
    // pointing up although Trim counts y down. For a 100 x 80 picture with trim {10, 20, 40, 30},
    // ox = 10 + 20 - 50 = -20 and oy = 40 - (20 + 15) = 5: the box sits 20 left of the centre and
    // 5 above it.
    double ox = t.x + t.w / 2.0 - W / 2, oy = H / 2 - (t.y + t.h / 2.0);
    std::string rect = "{{" + fmtNum(f.x) + "," + fmtNum(f.y) + "},{" + fmtNum(t.w) + "," + fmtNum(t.h) + "}}";
    std::string off = "{" + fmtNum(ox) + "," + fmtNum(oy) + "}";
    std::string color = "{{" + fmtNum(t.x) + "," + fmtNum(t.y) + "},{" + fmtNum(t.w) + "," + fmtNum(t.h) + "}}";
    std::string src = "{" + fmtNum(W) + "," + fmtNum(H) + "}";
    o << "    <key>" << xmlEscape(fp->name) << "</key>\n    <dict>\n";
    // Both formats carry the same numbers under different keys, except that sourceColorRect is
    // written for format 2 alone.
    if (sheet.format == 3) {
      o << "      <key>aliases</key>\n      <array/>\n"
        << "      <key>spriteOffset</key>\n      <string>" << off << "</string>\n"
        << "      <key>spriteSize</key>\n      <string>{" << t.w << "," << t.h << "}</string>\n"
        << "      <key>spriteSourceSize</key>\n      <string>" << src << "</string>\n"
        << "      <key>textureRect</key>\n      <string>" << rect << "</string>\n"
        << "      <key>textureRotated</key>\n      <" << (f.rotated ? "true" : "false") << "/>\n";
    } else {
      o << "      <key>frame</key>\n      <string>" << rect << "</string>\n"
        << "      <key>offset</key>\n      <string>" << off << "</string>\n"
        << "      <key>rotated</key>\n      <" << (f.rotated ? "true" : "false") << "/>\n"
        << "      <key>sourceColorRect</key>\n      <string>" << color << "</string>\n"
        << "      <key>sourceSize</key>\n      <string>" << src << "</string>\n";
    }
    o << "    </dict>\n";
  }
  o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
    << "    <key>format</key>\n    <integer>" << sheet.format << "</integer>\n"
    << "    <key>pixelFormat</key>\n    <string>" << pixelFormatName(sheet.pixels) << "</string>\n"
    << "    <key>premultiplyAlpha</key>\n    <false/>\n"
    << "    <key>realTextureFileName</key>\n    <string>" << tex << "</string>\n"
    << "    <key>size</key>\n    <string>{" << sheet.texture.w << "," << sheet.texture.h << "}</string>\n"
    << "    <key>textureFileName</key>\n    <string>" << tex << "</string>\n"
    << "  </dict>\n</dict>\n</plist>\n";
  return o.str();
}

// Reads the written plist back with an XML parser and checks every frame against the texture.
static void checkSheet(const Sheet& sheet, const std::string& plistPath, const std::string& texPath) {
  pugi::xml_document doc;
  if (!doc.load_file(plistPath.c_str())) throw std::runtime_error(plistPath + ": written plist does not parse");
  PixelFormat written;
  // The comparison can be exact because writeSheet has already rounded sheet.texture with
  // quantize, and narrowing such a value and widening it again gives the same byte.
  Image tex = readPvrCcz(texPath, &written);
  if (tex.w != sheet.texture.w || tex.h != sheet.texture.h || tex.px != sheet.texture.px || written != sheet.pixels)
    throw std::runtime_error(texPath + ": texture does not read back");
  // Every frame, turned back upright, is its picture (within one step of a 16-bit format).
  const int tolerance = sheet.pixels == PixelFormat::RGBA4444 ? 17 : sheet.pixels == PixelFormat::RGB565 ? 9 : 0;
  for (const SheetFrame& f : sheet.frames) {
    // An alias holds a copy of another frame's picture and place, so checking that frame covers
    // it.
    if (!f.aliasOf.empty()) continue;
    // A turned frame covers a region with its sides swapped: a 40 x 30 trim is cut out as 30 x 40,
    // then turned back before the comparison.
    Trim region{f.x, f.y, f.rotated ? f.trim.h : f.trim.w, f.rotated ? f.trim.w : f.trim.h};
    Image got = crop(tex, region);
    if (f.rotated) got = turnBack(got);
    Image want = crop(f.full, f.trim);
    // The tolerance is the widest gap between neighbouring 8-bit values of the format: 17 for 4
    // bits (255 / 15), and 9 for 5 bits, whose widened values lie 8 or 9 apart. RGBA8888 must
    // match exactly.
    for (size_t i = 0; i < want.px.size(); ++i)
      if (std::abs(int(got.px[i]) - int(want.px[i])) > tolerance)
        throw std::runtime_error(texPath + ": frame " + f.name + " does not read back as its picture");
  }
  std::set<std::string> names;
  pugi::xml_node top = doc.child("plist").child("dict");
  pugi::xml_node framesDict;
  // In a plist dict each key element is followed by its value as the next sibling. next_sibling()
  // therefore steps to the value, and next_sibling("key") to the following key.
  for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key"))
    if (std::string(k.text().get()) == "frames") framesDict = k.next_sibling();
  for (pugi::xml_node k = framesDict.child("key"); k; k = k.next_sibling("key")) {
    names.insert(k.text().get());
    pugi::xml_node d = k.next_sibling();
    // The rect and the flag are gathered over the whole dict before they are combined, because
    // plistText writes the flag after the rect.
    int x = 0, y = 0, w = 0, h = 0;
    bool rotated = false, haveRect = false;
    for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key")) {
      std::string key = fk.text().get();
      // A plist boolean is an empty element, so the answer is the name of the tag, not its text.
      if (key == "rotated" || key == "textureRotated") rotated = std::string(fk.next_sibling().name()) == "true";
      if (key != "frame" && key != "textureRect") continue;
      haveRect = std::sscanf(fk.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4;
    }
    // the rect gives the upright size; a rotated frame lies h wide and w high
    if (rotated) std::swap(w, h);
    if (!haveRect || x < 0 || y < 0 || x + w > tex.w || y + h > tex.h)
      throw std::runtime_error(plistPath + ": frame " + k.text().get() + " lies outside the texture");
  }
  // Aliases are tested here as well, since each needs an entry of its own.
  for (auto& f : sheet.frames)
    if (!names.count(f.name)) throw std::runtime_error(plistPath + ": frame " + f.name + " missing after writing");
}

void writeSheet(Sheet& sheet, const std::string& resDir) {
  std::vector<PackItem> items;
  // owners[k] is the index in sheet.frames of the frame behind items[k], needed because aliases
  // are not packed. With three frames of which the second is an alias, owners is {0, 2}. The
  // places are read back by the same k, so items has to keep its order through packing.
  std::vector<size_t> owners;
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    if (!sheet.frames[i].aliasOf.empty()) continue;
    items.push_back({sheet.frames[i].trim.w, sheet.frames[i].trim.h});
    owners.push_back(i);
  }
  PackResult r = packSheet(items, 2, kMaxSheetSide, sheet.rotation);
  if (!r.ok)
    throw std::runtime_error(sheet.path + ": frames do not fit in a " + std::to_string(kMaxSheetSide) + " x " +
                             std::to_string(kMaxSheetSide) + " texture; split the sheet");
  // A new Image is all zero, so whatever no frame covers starts as transparent black.
  sheet.texture = Image(r.width, r.height);
  for (size_t k = 0; k < items.size(); ++k) {
    SheetFrame& f = sheet.frames[owners[k]];
    f.x = items[k].x, f.y = items[k].y, f.rotated = items[k].rotated;
    Image picture = crop(f.full, f.trim);
    // Index 3 is the first alpha byte, and the others follow every 4 bytes. This has to be tested
    // before quantize, which sets alpha to 255 for this format and would turn soft edges solid. A
    // wholly transparent frame fails too, because its 1 x 1 box holds a clear pixel.
    if (sheet.pixels == PixelFormat::RGB565)
      for (size_t i = 3; i < picture.px.size(); i += 4)
        if (picture.px[i] != 255)
          throw std::runtime_error(sheet.path + ": frame " + f.name + " is not opaque, RGB565 cannot hold it");
    blit(sheet.texture, f.rotated ? turnClockwise(picture) : picture, f.x, f.y);
  }
  // aliases share their frame's place
  for (SheetFrame& f : sheet.frames)
    if (!f.aliasOf.empty())
      for (const SheetFrame& o : sheet.frames)
        if (o.name == f.aliasOf) f.x = o.x, f.y = o.y, f.rotated = o.rotated;
  // An opaque sheet has no transparent gutter to fade into: repeat each frame's edge one pixel out,
  // so smooth filtering at a frame's edge never pulls in black from the gutter (its neighbour's
  // extension takes the other gutter pixel).
  if (sheet.pixels == PixelFormat::RGB565)
    for (size_t k = 0; k < items.size(); ++k) {
      const SheetFrame& f = sheet.frames[owners[k]];
      // These are the sides as the frame lies on the texture, after any turn.
      int w = f.rotated ? f.trim.h : f.trim.w, h = f.rotated ? f.trim.w : f.trim.h;
      Image& t = sheet.texture;
      // Targets beyond the texture are skipped, so a frame that touches the border needs no
      // special case. The source pixel lies inside the frame.
      auto copy = [&](int dx, int dy, int sx, int sy) {
        if (dx >= 0 && dy >= 0 && dx < t.w && dy < t.h) std::memcpy(t.at(dx, dy), t.at(sx, sy), 4);
      };
      for (int y = f.y; y < f.y + h; ++y) copy(f.x - 1, y, f.x, y), copy(f.x + w, y, f.x + w - 1, y);
      // The run starts one pixel before the frame and ends one after it, so the corners are filled
      // too. With f.x = 10 and w = 4, x goes from 9 to 14 and sx is 10, 10, 11, 12, 13, 13.
      for (int x = f.x - 1; x <= f.x + w; ++x) {
        int sx = std::clamp(x, f.x, f.x + w - 1);
        copy(x, f.y - 1, sx, f.y), copy(x, f.y + h, sx, f.y + h - 1);
      }
    }
  // Rounding comes after the edge copies, so they are rounded as well, and before writing and
  // checking, which both rely on the rounded texture.
  quantize(sheet.texture, sheet.pixels, sheet.dither);
  std::string base = resDir + "/" + sheet.path;
  writeFile(base + ".plist", plistText(sheet));
  writePvrCcz(base + ".pvr.ccz", sheet.texture, sheet.pixels);
  checkSheet(sheet, base + ".plist", base + ".pvr.ccz");
}

static Image render(const Line& line, const std::string& kind) {
  int w = int(line.num("w")), h = int(line.num("h"));
  // The limit applies to the untrimmed picture and may exceed kMaxSheetSide, since only the
  // trimmed box goes on a sheet. Fractions are cut off first, so a width of 0.5 counts as 0 and is
  // refused.
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) line.fail("w and h must be 1..4096");
  Canvas c(w, h);
  drawKind(c.cr, kind, line, w, h);
  return c.image();
}

static std::string formatName(const Line& line, const std::string& pattern, int i) {
  if (pattern.find('%') == std::string::npos) line.fail("frames pattern needs a %d");
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern.c_str(), i);
  return buf;
}

std::string bakeGroup(const std::string& groupFile, const std::string& resDir) {
  std::vector<Line> lines = readSource(groupFile);
  std::vector<Sheet> sheets;
  std::set<std::string> seen;
  // frames leaves out aliases, which are added without addFrame.
  int images = 0, frames = 0;
  auto addFrame = [&](const Line& line, const std::string& name, const Image& img) {
    // The lines that follow a fail call count on it not returning: here sheets.back() needs at
    // least one sheet. Names have to differ within one sheet only, so another sheet may use the
    // same name.
    if (sheets.empty()) line.fail("frame before any sheet line");
    for (auto& f : sheets.back().frames)
      if (f.name == name) line.fail("frame " + name + " appears twice in the sheet");
    SheetFrame f;
    f.name = name;
    f.full = img;
    // The full picture is kept beside its trim, because the source size, the offset and the later
    // check need it.
    f.trim = opaqueBounds(img);
    sheets.back().frames.push_back(std::move(f));
    ++frames;
  };
  for (const Line& line : lines) {
    const std::string& what = line.words[0];
    if (what == "sheet") {
      Sheet s;
      s.path = line.word(1, "sheet path");
      s.format = line.integer("format", 2);
      if (s.format != 2 && s.format != 3) line.fail("format must be 2 or 3");
      if (!parsePixelFormat(line.str("pixels", "RGBA8888"), s.pixels))
        line.fail("pixels must be RGBA8888, RGBA4444 or RGB565");
      s.rotation = line.integer("rotate", 1) != 0;
      s.dither = line.integer("dither", 1) != 0;
      sheets.push_back(std::move(s));
    } else if (what == "frame") {
      addFrame(line, line.word(1, "frame name"), render(line, line.word(2, "picture kind")));
    } else if (what == "frames") {
      const std::string& pattern = line.word(1, "frame name pattern");
      int first = int(parseNumber(line, line.word(2, "first number"), "first number"));
      int last = int(parseNumber(line, line.word(3, "last number"), "last number"));
      if (last < first) line.fail("last number below first");
      for (int i = first; i <= last; ++i) {
        // Each picture gets its own copy of the line, so i and n can be set without touching the
        // original. For "hurt%d.png 1 4" the names run from hurt1.png to hurt4.png, while i runs
        // from 0 to 3 and n is 4.
        Line one = line;
        one.params["i"] = std::to_string(i - first);
        one.params["n"] = std::to_string(last - first + 1);
        addFrame(line, formatName(line, pattern, i), render(one, line.word(4, "picture kind")));
      }
    } else if (what == "alias") {
      if (sheets.empty()) line.fail("alias before any sheet line");
      const std::string& name = line.word(1, "alias name");
      const std::string& of = line.word(2, "frame it stands for");
      const SheetFrame* target = nullptr;
      for (auto& f : sheets.back().frames)
        if (f.name == of) target = &f;
      if (!target) line.fail("alias of unknown frame " + of);
      // The frame is copied before push_back, which may move the vector's storage and leave target
      // dangling.
      SheetFrame f = *target;
      f.name = name;
      // The target may itself be an alias: writeSheet copies places in sheet order, so the earlier
      // one already has its place when this one looks it up.
      f.aliasOf = of;
      sheets.back().frames.push_back(std::move(f));
    } else if (what == "image") {
      const std::string& path = line.word(1, "image path");
      Image img = render(line, line.word(2, "picture kind"));
      // The extension is compared as written, so .PNG and .jpeg are refused.
      std::string ext = std::filesystem::path(path).extension().string();
      if (ext == ".png") writePng(resDir + "/" + path, img);
      else if (ext == ".jpg") writeJpeg(resDir + "/" + path, img);
      else line.fail("image must end in .png or .jpg");
      ++images;
    } else {
      line.fail("unknown line \"" + what + "\" (want sheet, frame, frames, alias or image)");
    }
    // Sheets and images share one set of paths. Paths are compared as text, so two spellings of
    // the same path count as different.
    if (what == "sheet" || what == "image") {
      if (!seen.insert(line.words[1]).second) line.fail(line.words[1] + " written twice");
    }
  }
  for (auto& s : sheets) writeSheet(s, resDir);
  return std::to_string(sheets.size()) + " sheets, " + std::to_string(frames) + " frames, " + std::to_string(images) +
         " images";
}

}  // namespace art
