/*
 * Turns colour strings into Rgb values and paints shaded shapes and outlined text on a cairo
 * context. A colour name goes through palette() to hex(), and light() and dark() derive the
 * shading tones from the result. Shapes are handed over as functions, because toon() and flat()
 * run the same path more than once, under different clips and offsets. The fill and stroke
 * functions start from an empty path and restore the cairo state, while setColor() and
 * useGameFont() change the caller's context and leave it changed. Text shares a single font face,
 * loaded on first use.
 */
#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

// These constants are visible to other source files only because Draw.h declares them extern
// first; a plain namespace-level const would be private to this file.
const Rgb kOutline{0.16, 0.11, 0.15, 1};
const Rgb kDanger{0.95, 0.33, 0.12, 1};
const Rgb kDangerHot{1.0, 0.78, 0.25, 1};
const Rgb kGold{1.0, 0.78, 0.16, 1};
const Rgb kGoldDark{0.80, 0.50, 0.08, 1};
const Rgb kWhite{1, 1, 1, 1};

// Gives -1 for a non-hex character, so that hex() can report the whole string; 'b' gives 1 + 10 =
// 11.
static int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The leading # is optional here. In "#ff8000" the pair ff gives 15 * 16 + 15 = 255, so 1.0, and
// 80 gives 128 / 255, about 0.502.
Rgb hex(const std::string& text) {
  std::string s = text[0] == '#' ? text.substr(1) : text;
  if (s.size() != 6 && s.size() != 8) throw std::runtime_error("bad colour \"" + text + "\" (want #rrggbb)");
  // Alpha starts at 1 and is overwritten only when a fourth pair is present.
  double v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    int hi = hexDigit(s[i * 2]), lo = hexDigit(s[i * 2 + 1]);
    if (hi < 0 || lo < 0) throw std::runtime_error("bad colour \"" + text + "\" (want #rrggbb)");
    v[i] = (hi * 16 + lo) / 255.0;
  }
  return {v[0], v[1], v[2], v[3]};
}

// Blends all four channels, alpha included. t is not clamped, so a value outside 0..1 extrapolates
// past a or b.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// mix() would pull a translucent colour towards the opaque target, so the original alpha is put
// back afterwards.
Rgb light(Rgb c, double t) { return withAlpha(mix(c, Rgb{1.0, 0.98, 0.90, 1}, t), c.a); }
// The target is a constant of its own, slightly different from kOutline, so changing the outline
// colour leaves the shadows as they are.
Rgb dark(Rgb c, double t) { return withAlpha(mix(c, Rgb{0.12, 0.07, 0.16, 1}, t), c.a); }
Rgb withAlpha(Rgb c, double a) {
  c.a = a;
  return c;
}

// Palettes: chosen once, reused by tiles, backgrounds, clouds and decorations of a chapter.
static const std::map<std::string, std::string>& paletteTable() {
  // Built on the first lookup and kept, so callers can use it without caring about initialisation
  // order between source files.
  static const std::map<std::string, std::string> t = {
      // chapter 1: meadow greens, warm earth browns, sky blues, white clouds
      {"c1.sky", "#7cc8f0"},
      {"c1.skyhigh", "#4a9fe0"},
      {"c1.grass", "#6cc43c"},
      {"c1.leaf", "#3f9a3a"},
      {"c1.earth", "#b0703a"},
      {"c1.earthdeep", "#7c4a2a"},
      {"c1.stone", "#a8a49c"},
      {"c1.cloud", "#ffffff"},
      {"c1.wood", "#c98a4b"},
      {"c1.roof", "#d4583c"},
      {"c1.far", "#9fd4b8"},
      // chapter 2: sand and ochre, rust and steel greys of factories, hazy orange sky
      {"c2.sky", "#f6b26b"},
      {"c2.skyhigh", "#e9894f"},
      {"c2.sand", "#e8c27a"},
      {"c2.ochre", "#c8893a"},
      {"c2.rust", "#a24f2e"},
      {"c2.steel", "#8c949c"},
      {"c2.steeldeep", "#5c6470"},
      {"c2.haze", "#f8d9a8"},
      {"c2.cactus", "#7fa33c"},
      // chapter 3: deep navy and violet night, cyan and magenta lights, stars
      {"c3.night", "#141a3c"},
      {"c3.violet", "#3c2a6e"},
      {"c3.navy", "#243466"},
      {"c3.hull", "#5a6a9c"},
      {"c3.hulldeep", "#343e6a"},
      {"c3.cyan", "#3ce6f0"},
      {"c3.magenta", "#f04ad2"},
      {"c3.star", "#fff6c8"},
      // interface chrome: one neutral family for every screen
      {"ui.panel", "#3a4a6a"},
      {"ui.paneldeep", "#26324c"},
      {"ui.panellight", "#5c7096"},
      {"ui.paper", "#f4e6c4"},
      {"ui.button", "#4cb4e8"},
      {"ui.green", "#58c848"},
      {"ui.red", "#e8503c"},
      {"ui.grey", "#9aa0aa"},
      {"ui.blue", "#3c78d8"},
      {"ui.purple", "#9a5cd8"},
      // heroes: strong colours that appear nowhere in the backgrounds
      {"hero1.main", "#e83c6c"},
      {"hero2.main", "#ff8c1a"},
      {"hero3.main", "#2ec4a0"},
      {"hero4.main", "#ececf4"},
      {"skin.light", "#ffd2a8"},
      {"skin.tan", "#e0a070"},
      {"skin.dark", "#a0663c"},
      // pickups and gems
      {"gem.red", "#ff3c5a"},
      {"gem.blue", "#3ca0ff"},
      {"gem.yellow", "#ffe23c"},
      {"gem.diamond", "#bff4ff"},
      {"gold.main", "#ffc828"},
      {"gold.deep", "#cc800f"},
      // danger
      {"danger.main", "#f2541e"},
      {"danger.hot", "#ffc640"},
      {"danger.deep", "#b02a10"},
      // enemies: robots steel and teal, beasts purple and olive
      {"foe.steel", "#9aa4b4"},
      {"foe.teal", "#3c8c9c"},
      {"foe.purple", "#8a4cb4"},
      {"foe.olive", "#8a9a3c"},
      {"foe.eye", "#ff5a3c"},
      {"foe.brown", "#8c5a3c"},
      {"foe.green", "#5ca04c"},
  };
  return t;
}

// Knows table names only: a literal such as "#ff8c1a" gives false here although palette() accepts
// it.
bool hasPalette(const std::string& name) { return paletteTable().count(name) > 0; }

// A name starting with # skips the table and is parsed directly, so callers can pass either form.
// Here the # is required, since without it the text is looked up as a name.
Rgb palette(const std::string& name) {
  if (!name.empty() && name[0] == '#') return hex(name);
  auto it = paletteTable().find(name);
  if (it == paletteTable().end()) throw std::runtime_error("unknown colour \"" + name + "\"");
  return hex(it->second);
}

void setColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corners overlap. With w = 12, h = 22 and r
  // = 20 it becomes 6, which gives a pill shape.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the current point to the first
  // corner. The straight sides come from that same behaviour between the four arcs.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A zero scale makes the matrix singular and puts the cairo context into an error state, so tiny
  // or negative radii are raised to 0.01.
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // Restoring before the caller strokes keeps the line width even; the path itself is not part of
  // the saved state and survives.
  cairo_restore(cr);
}

void pathPolygon(cairo_t* cr, const std::vector<double>& xy) {
  // Takes x and y in turn. Fewer than two points add nothing, and the loop below ignores an odd
  // value at the end.
  if (xy.size() < 4) return;
  cairo_move_to(cr, xy[0], xy[1]);
  for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
  cairo_close_path(cr);
}

void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rot) {
  std::vector<double> xy;
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn puts the first outer tip at the top, as y grows downwards. Five
    // points give ten corners, 36 degrees apart, alternating between outer and inner radius.
    double a = rot - M_PI / 2 + i * M_PI / points;
    double r = i % 2 ? inner : outer;
    xy.push_back(cx + std::cos(a) * r);
    xy.push_back(cy + std::sin(a) * r);
  }
  pathPolygon(cr, xy);
}

void pathBlob(cairo_t* cr, const std::vector<double>& xy) {
  size_t n = xy.size() / 2;
  if (n < 3) return;
  // Indices wrap around the closed ring. The loop writes the previous point as i + n - 1 because i
  // - 1 would underflow at zero.
  auto P = [&](size_t i, int k) { return xy[((i + n) % n) * 2 + k]; };
  cairo_move_to(cr, P(0, 0), P(0, 1));
  for (size_t i = 0; i < n; ++i) {
    // Each handle is a sixth of the vector between the neighbours on both sides of its point. If
    // those lie at x = 0 and x = 60, the handle sits 10 beyond the point, so adjoining curves
    // share a tangent.
    double c1x = P(i, 0) + (P(i + 1, 0) - P(i + n - 1, 0)) / 6, c1y = P(i, 1) + (P(i + 1, 1) - P(i + n - 1, 1)) / 6;
    double c2x = P(i + 1, 0) - (P(i + 2, 0) - P(i, 0)) / 6, c2y = P(i + 1, 1) - (P(i + 2, 1) - P(i, 1)) / 6;
    cairo_curve_to(cr, c1x, c1y, c2x, c2y, P(i + 1, 0), P(i + 1, 1));
  }
  cairo_close_path(cr);
}

// Runs path up to four times (clip, lit body, base tone, outline), so it must build the same shape
// on each call.
void toon(cairo_t* cr, const PathFn& path, Rgb base, double outline, double shade) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  double x1, y1, x2, y2;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  double ext = std::min(x2 - x1, y2 - y1);
  // Shading depth is a tenth of the shorter side, held to 1..9 and then scaled by shade. A 40 by
  // 60 shape with shade 1 gets d = 4 and h = 2.2, so the lit body moves by -4 and the base tone by
  // -1.8.
  double d = std::clamp(ext * 0.10, 1.0, 9.0) * shade;
  double h = d * 0.55;
  Rgb sh = outline > 0 ? dark(base, 0.32) : dark(base, 0.14);
  Rgb hi = outline > 0 ? light(base, 0.45) : light(base, 0.2);
  sh.a = hi.a = base.a;
  // The shape becomes the clip, so the shifted copies below can't spill outside it.
  cairo_clip(cr);
  setColor(cr, sh);
  cairo_paint(cr);
  // the lit body: the shape moved up-left; what it leaves uncovered at the lower right is shadow
  cairo_save(cr);
  cairo_translate(cr, -d, -d);
  cairo_new_path(cr);
  path(cr);
  cairo_restore(cr);
  setColor(cr, hi);
  cairo_fill_preserve(cr);
  // Narrows the clip to the lit body as well, which keeps the base tone from painting over the
  // shadow.
  cairo_clip(cr);
  // the base tone, moved down-right, leaves a thin highlight crescent at the upper left
  cairo_save(cr);
  cairo_translate(cr, h - d, h - d);
  cairo_new_path(cr);
  path(cr);
  cairo_restore(cr);
  setColor(cr, base);
  cairo_fill(cr);
  cairo_restore(cr);
  // Drawn after the clip is restored, because half of the line lies outside the shape and would be
  // cut off.
  if (outline > 0) stroke(cr, path, kOutline, outline);
}

void flat(cairo_t* cr, const PathFn& path, Rgb base, double outline) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  setColor(cr, base);
  cairo_fill(cr);
  cairo_restore(cr);
  if (outline > 0) stroke(cr, path, kOutline, outline);
}

void stroke(cairo_t* cr, const PathFn& path, Rgb c, double width) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  setColor(cr, c);
  // The width is in user units, so it grows and shrinks with the caller's current scale.
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

const char* gameFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

static cairo_font_face_t* gameFace() {
  // Runs once. A throw leaves the static unset, so the next call tries again. The FreeType library
  // and face stay open because the cairo face keeps using them.
  static cairo_font_face_t* face = [] {
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("cannot start FreeType");
    FT_Face ft;
    if (FT_New_Face(lib, gameFontPath(), 0, &ft))
      throw std::runtime_error(std::string("cannot open font ") + gameFontPath());
    return cairo_ft_font_face_create_for_ft_face(ft, 0);
  }();
  return face;
}

void useGameFont(cairo_t* cr, double size) {
  cairo_set_font_face(cr, gameFace());
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  // With hinting off, letter shapes and advances scale evenly with size instead of snapping to
  // whole pixels.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

cairo_text_extents_t textExtents(cairo_t* cr, const std::string& s, double size) {
  cairo_save(cr);
  useGameFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_restore(cr);
  return e;
}

void text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb fill, Rgb outline,
          double outlineWidth) {
  cairo_save(cr);
  useGameFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_new_path(cr);
  // Bearings run from the pen position to the ink, so they are subtracted to centre the ink. With
  // x = 100, width 40 and x_bearing 2 the pen starts at 78 and the ink covers 80 to 120.
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, s.c_str());
  // A negative width means automatic: 16% of the size but at least 2, so size 44 gives 7.04 and
  // size 10 gives 2. Zero turns the outline off.
  if (outlineWidth < 0) outlineWidth = std::max(2.0, size * 0.16);
  if (outlineWidth > 0) {
    setColor(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes first and the fill then covers its inner half, so letters keep their full
    // weight. The preserved path is what the fill uses.
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace art
