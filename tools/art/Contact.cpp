/*
 * Builds PNG overview pages by collecting named images into cells and passing them to one grid
 * painter. Sprite frames are cut out of each packed texture with the rectangles in its plist and
 * put back at their untrimmed size, while loose pictures and rig poses go in as they are. Paths
 * are sorted before use because directory iteration has no fixed order, so the layout stays the
 * same from run to run.
 */
#include "Contact.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Draw.h"
#include "Image.h"
#include "Rig.h"

namespace fs = std::filesystem;

namespace art {

namespace {

struct Cell {
  std::string name;
  Image img;
};

// Odd rows start 16 pixels further right, which staggers the squares. They all gather in one path,
// so a single fill paints them.
void checker(cairo_t* cr, double w, double h) {
  cairo_set_source_rgb(cr, 0.55, 0.57, 0.60);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.62, 0.64, 0.67);
  for (int y = 0; y < h; y += 16)
    for (int x = (y / 16) % 2 * 16; x < w; x += 32) cairo_rectangle(cr, x, y, 16, 16);
  cairo_fill(cr);
}

// The column count follows the square root of 1.4 times the cell count, held to 1..8. Ten cells
// give ceil(3.74) = 4 columns and 3 rows; with cellMax 160 the page is 704 x 622. No cells still
// gives one column and a page with just the title strip.
Image grid(const std::string& title, const std::vector<Cell>& cells, int cellMax) {
  int cols = std::max(1, std::min(8, int(std::ceil(std::sqrt(double(cells.size()) * 1.4)))));
  int rows = int((cells.size() + cols - 1) / cols);
  int cw = cellMax + 16, ch = cellMax + 34;
  int W = cols * cw, H = rows * ch + 40;
  Canvas c(W, H);
  checker(c.cr, W, H);
  text(c.cr, title, W / 2.0, 20, 20);
  for (size_t i = 0; i < cells.size(); ++i) {
    int cx = int(i % cols) * cw, cy = int(i / cols) * ch + 40;
    const Image& img = cells[i].img;
    // Pictures are shrunk to fit but never enlarged: 400 x 200 in a 160 cell gets 0.4, while a 20
    // pixel icon stays at 1.
    double s = std::min(1.0, double(cellMax) / std::max(img.w, img.h));
    cairo_save(c.cr);
    cairo_set_source_rgba(c.cr, 0, 0, 0, 0.12);
    cairo_rectangle(c.cr, cx + 4, cy + 2, cw - 8, ch - 6);
    cairo_fill(c.cr);
    cairo_translate(c.cr, cx + cw / 2.0 - img.w * s / 2, cy + 4 + cellMax / 2.0 - img.h * s / 2);
    cairo_scale(c.cr, s, s);
    paintImage(c.cr, img, 0, 0);
    // Drops this cell's translation and scale, so the label is placed in page coordinates and the
    // next cell starts clean.
    cairo_restore(c.cr);
    std::string label = cells[i].name;
    if (label.size() > 26) label = label.substr(0, 25) + "~";
    text(c.cr, label, cx + cw / 2.0, cy + ch - 16, 11, kWhite, kOutline, 2);
  }
  return c.image();
}

// A plist dict is a flat run of key and value siblings, so the value is the element right after
// the matching key. A missing key gives an empty string.
std::string plistValue(pugi::xml_node dict, const std::string& key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (key == k.text().get()) return k.next_sibling().text().get();
  return "";
}

pugi::xml_node plistNode(pugi::xml_node dict, const std::string& key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (key == k.text().get()) return k.next_sibling();
  return {};
}

}  // namespace

void writeContactSheets(const std::string& contentDir, const std::string& resDir, const std::string& outDir) {
  fs::create_directories(outDir);
  std::vector<fs::path> plists;
  for (auto& e : fs::recursive_directory_iterator(resDir))
    if (e.path().extension() == ".plist") plists.push_back(e.path());
  std::sort(plists.begin(), plists.end());
  for (auto& p : plists) {
    pugi::xml_document doc;
    if (!doc.load_file(p.c_str())) continue;
    pugi::xml_node top = doc.child("plist").child("dict");
    pugi::xml_node frames = plistNode(top, "frames"), meta = plistNode(top, "metadata");
    // Plists without both dicts are not sprite sheets and are passed over.
    if (!frames || !meta) continue;
    Image tex = readPvrCcz((p.parent_path() / plistValue(meta, "textureFileName")).string());
    std::vector<Cell> cells;
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
      pugi::xml_node d = k.next_sibling();
      int x, y, w, h, cx, cy, cw, chh, W, H;
      std::sscanf(plistValue(d, "frame").c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h);
      std::sscanf(plistValue(d, "sourceColorRect").c_str(), "{{%d,%d},{%d,%d}}", &cx, &cy, &cw, &chh);
      std::sscanf(plistValue(d, "sourceSize").c_str(), "{%d,%d}", &W, &H);
      // A plist boolean is an empty <true/> or <false/> element, so its tag name is tested rather
      // than its text.
      bool rotated = std::string(plistNode(d, "rotated").name()) == "true";
      Image full(W, H);
      // The frame stores the upright size, so a rotated sprite 30 wide and 50 high is cropped as
      // 50 x 30 before turnBack.
      blit(full, rotated ? turnBack(crop(tex, {x, y, h, w})) : crop(tex, {x, y, w, h}), cx, cy);
      cells.push_back({k.text().get(), std::move(full)});
    }
    std::string rel = fs::relative(p, resDir).replace_extension("").string();
    // Flattens subfolders into the file name, so animations/hero.plist becomes
    // sheet_animations_hero.png.
    std::replace(rel.begin(), rel.end(), '/', '_');
    writePng(outDir + "/sheet_" + rel + ".png",
             grid(fs::relative(p, resDir).string() + "  (" + std::to_string(tex.w) + "x" + std::to_string(tex.h) + ")",
                  cells, 160));
  }
  // the standalone pictures
  std::vector<Cell> pictures;
  for (auto& e : fs::recursive_directory_iterator(resDir)) {
    auto rel = fs::relative(e.path(), resDir).string();
    // rfind with position 0 matches only at the start, which makes it a prefix test.
    if (e.path().extension() != ".png" || rel.rfind("animations/", 0) == 0 || rel.rfind("fonts/", 0) == 0 ||
        rel.rfind("minmaps/", 0) == 0)
      continue;
    pictures.push_back({rel, readPng(e.path().string())});
  }
  std::sort(pictures.begin(), pictures.end(), [](auto& a, auto& b) { return a.name < b.name; });
  if (!pictures.empty()) writePng(outDir + "/pictures.png", grid("pictures", pictures, 256));
  // every skeleton in its idle pose
  std::vector<Cell> poses;
  std::vector<fs::path> rigs;
  if (fs::exists(contentDir + "/rigs"))
    for (auto& e : fs::directory_iterator(contentDir + "/rigs"))
      if (e.path().extension() == ".rig") rigs.push_back(e.path());
  std::sort(rigs.begin(), rigs.end());
  for (auto& r : rigs) poses.push_back({r.stem().string(), renderRigPose(r.string(), "", 0, 1.0)});
  if (!poses.empty()) writePng(outDir + "/skeletons_idle.png", grid("skeletons, idle pose", poses, 220));
}

}  // namespace art
