// Drawing kit of the art generator: colours, palettes and the one cartoon look every picture uses
// (flat fill, one shadow and one highlight tone, dark outline). Everything is vector (cairo) and
// anti-aliased; a picture is drawn at 1 pixel per design point.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <cairo.h>

namespace art {

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};

Rgb hex(const std::string& text);  // "#rrggbb" or "#rrggbbaa"; throws std::runtime_error if bad
Rgb mix(Rgb a, Rgb b, double t);
Rgb light(Rgb c, double t = 0.35);  // towards a warm white
Rgb dark(Rgb c, double t = 0.30);   // towards the outline colour
Rgb withAlpha(Rgb c, double a);

// The one outline colour of the game (a deep plum-brown, reads as "black" on every palette).
extern const Rgb kOutline;
// Danger is the same hot red-orange everywhere.
extern const Rgb kDanger, kDangerHot, kGold, kGoldDark, kWhite;

// Named colours of one chapter or family ("grass", "earth", ...). Looked up by "family.name".
Rgb palette(const std::string& name);  // throws std::runtime_error for an unknown name
bool hasPalette(const std::string& name);

using PathFn = std::function<void(cairo_t*)>;

void setColor(cairo_t* cr, Rgb c);

// Paths (they only build the path; callers fill or stroke).
void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void pathPolygon(cairo_t* cr, const std::vector<double>& xy);
void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rot = 0);
// A closed smooth blob through the points (Catmull-Rom turned into Bezier curves).
void pathBlob(cairo_t* cr, const std::vector<double>& xy);

// The cartoon look: base fill, a shadow crescent towards the lower right, a highlight crescent
// towards the upper left, then the outline. `outline` 0 draws a far-layer shape (no outline and
// softer shading).
void toon(cairo_t* cr, const PathFn& path, Rgb base, double outline = 2.5, double shade = 1.0);
// Flat fill plus outline only.
void flat(cairo_t* cr, const PathFn& path, Rgb base, double outline = 2.5);
void stroke(cairo_t* cr, const PathFn& path, Rgb c, double width);

// Bold rounded text (the game's TTF family), white with a dark outline unless told otherwise.
// (x, y) is the centre of the text's ink box.
void text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb fill = {1, 1, 1, 1},
          Rgb outline = kOutline, double outlineWidth = -1);
// Advance and ink extents of a string in the game font.
cairo_text_extents_t textExtents(cairo_t* cr, const std::string& s, double size);
void useGameFont(cairo_t* cr, double size);
const char* gameFontPath();

}  // namespace art
