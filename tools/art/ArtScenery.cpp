// Bigger set pieces: the title lettering, the far castle, the space station's wall and hangings, the
// level box of the level panel, achievement medals and the house's pedestal and glass.
#include <cmath>

#include "Kinds.h"

namespace art {

// Declared outside the unnamed namespace so that medal calls the shared art::glyph. Moved inside,
// the line would name a separate function of this file that has no body.
void glyph(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c);

namespace {

// Takes its argument by value and edits that copy, so the caller's string keeps its underscores:
// "a_b" is drawn as "a b".
std::string spaced(std::string s) {
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

// Measures the text first, then draws the same outline three times around one centre: shadow, dark
// border, gradient face. The lower part of the picture gets either the subtitle or the arc, never
// both.
void title(cairo_t* cr, const Line& p, double w, double h) {
  std::string t = spaced(p.str("text"));
  // The border, shadow offset and stroke widths below are all fractions of this size, so they
  // follow the lettering. With h = 200 the default is 96 and the border stroke is about 15 wide.
  double size = p.num("textsize", h * 0.48);
  // chunky letters: thick dark outline, a drop shadow, then the two-tone face
  cairo_save(cr);
  useGameFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, t.c_str(), &e);
  // Shrinks long text and never enlarges short text: ink 500 wide in a picture of 430 gives 400 /
  // 500 = 0.8. Empty text has zero width, which divides to infinity in a picture wider than 30,
  // and min turns that into 1.
  double s = std::min(1.0, (w - 30) / e.width);
  // Moving before scaling puts the origin at the centre of the lettering, so the shrink pulls in
  // from both sides equally.
  cairo_translate(cr, w / 2, h * 0.45);
  cairo_scale(cr, s, s);
  auto path = [&](cairo_t* k) {
    // The pen position is not where the ink begins, so the bearings are taken off too. Ink 100
    // wide with a bearing of 4 starts the pen at -54 and the ink at -50, which centres it on the
    // origin.
    cairo_move_to(k, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
    cairo_text_path(k, t.c_str());
  };
  cairo_save(cr);
  // The shadow is the same text moved down by 8% of the size and given a wider stroke than the
  // border (0.2 against 0.16), so it shows below the letters.
  cairo_translate(cr, 0, size * 0.08);
  cairo_new_path(cr);
  path(cr);
  setColor(cr, kOutline);
  cairo_set_line_width(cr, size * 0.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Preserving keeps the path for the fill that follows. A plain stroke would clear it and leave
  // the fill nothing to paint.
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  path(cr);
  setColor(cr, kOutline);
  cairo_set_line_width(cr, size * 0.16);
  // The stroke is centred on the letter edge, and the face filled afterwards covers its inner
  // half. About 0.08 of the size stays visible as border.
  cairo_stroke_preserve(cr);
  // The gradient runs over the measured ink height in the same centred coordinates as the text.
  // The stops at 0.5 and 0.51 lie so close that the two tones meet in an almost hard line at mid
  // height.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -e.height / 2, 0, e.height / 2);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.92, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.78, 0.16);
  cairo_pattern_add_color_stop_rgb(g, 0.51, 0.98, 0.55, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.92, 0.36, 0.10);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to its source, so this only gives up the one made here.
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  std::string sub = spaced(p.str("sub", ""));
  // Drawn after the restore, so the subtitle has picture coordinates and is not shrunk along with
  // a long title.
  if (!sub.empty()) text(cr, sub, w / 2, h * 0.85, h * 0.12, palette("ui.paper"));
  else {
    // the hero's leap arc under the name
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w * 0.2, h * 0.88);
      cairo_curve_to(k, w * 0.4, h * 0.7, w * 0.6, h * 0.7, w * 0.8, h * 0.88);
        },
        kOutline, 10);
    // The same curve at half the width leaves 2.5 units of outline on each side. Both copies of
    // the points have to change together.
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w * 0.2, h * 0.88);
      cairo_curve_to(k, w * 0.4, h * 0.7, w * 0.6, h * 0.7, w * 0.8, h * 0.88);
        },
        palette("hero1.main"), 5);
  }
}

// Painted from back to front: body, towers with their roofs, windows, gate. It takes no
// parameters, so only the picture size changes the result.
void castle(cairo_t* cr, const Line&, double w, double h) {
  Rgb wall = palette("#e0e8f4"), roof = palette("#a8bcdc");
  // far landmark: no outline, soft tones
  flat(
      cr, [&](cairo_t* k) { cairo_rectangle(k, w * 0.15, h * 0.45, w * 0.7, h * 0.55); }, wall, 0);
  // x is a copy of one of these literals, so comparing it with 0.45 is exact. That entry is the
  // middle tower: wider, taller, and moved by 0.05 to stand at half the width.
  for (double x : {0.1, 0.45, 0.8}) {
    double tw = w * (x == 0.45 ? 0.2 : 0.14), top = h * (x == 0.45 ? 0.18 : 0.3);
    flat(
        cr, [&](cairo_t* k) { cairo_rectangle(k, w * x - tw / 2 + (x == 0.45 ? w * 0.05 : 0), top, tw, h - top); },
        light(wall, 0.1), 0);
    flat(
        cr,
        [&](cairo_t* k) {
      double cx = w * x + (x == 0.45 ? w * 0.05 : 0);
      // The roof reaches 0.65 of the tower width to each side of its centre, where the wall
      // reaches 0.5, so it overhangs. Its base lies 2 units below the tower top to hide the seam.
      pathPolygon(k, {cx - tw * 0.65, top + 2, cx, top - h * 0.14, cx + tw * 0.65, top + 2});
        },
        roof, 0);
  }
  setColor(cr, dark(wall, 0.15));
  // Windows have a fixed size and spacing, so a wider picture gets more of them: w = 400 runs from
  // 80 up to 320 and holds seven. They collect in one path and are filled once.
  for (double x = w * 0.2; x < w * 0.8; x += 36) cairo_rectangle(cr, x, h * 0.56, 12, 18);
  cairo_fill(cr);
  flat(
      cr,
      [&](cairo_t* k) {
    // With y pointing down, the angles from pi to 2 pi trace the upper half circle from left to
    // right. The two lines then drop from its ends, 0.58 and 0.42 of the width, to the bottom
    // edge.
    cairo_arc(k, w / 2, h * 0.9, w * 0.08, M_PI, 2 * M_PI);
    cairo_line_to(k, w * 0.58, h);
    cairo_line_to(k, w * 0.42, h);
    cairo_close_path(k);
      },
      dark(wall, 0.25), 0);
}

// The station's inner wall (one tile of the chapter 3 wall layer). Panels, pipes and light strips;
// `window` gives the plain tile a great window onto space instead.
void stationwall(cairo_t* cr, const Line& p, double w, double h) {
  Rgb base = palette("#2c3868"), panel = palette("#36457a");
  flat(
      cr, [&](cairo_t* k) { cairo_rectangle(k, 0, 0, w, h); }, base, 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // Each panel is inset by 6 in its cell, which leaves a gap of 12 between neighbours. With w
      // = 512 a cell is 128 wide and its panel 116.
      double x = c * w / 4 + 6, y = r * h / 4 + 6;
      flat(
          cr, [&](cairo_t* k) { pathRoundRect(k, x, y, w / 4 - 12, h / 4 - 12, 10); }, panel, 0);
      setColor(cr, light(panel, 0.06));
      cairo_rectangle(cr, x + 6, y + 6, w / 4 - 24, 6);
      cairo_fill(cr);
    }
  // light strips: the station's cyan and magenta
  setColor(cr, withAlpha(palette("c3.cyan"), 0.55));
  cairo_rectangle(cr, 0, h * 0.5 - 3, w, 6);
  cairo_fill(cr);
  setColor(cr, withAlpha(palette("c3.magenta"), 0.4));
  cairo_rectangle(cr, 0, h * 0.25 - 2, w, 4);
  cairo_fill(cr);
  if (p.integer("window", 0)) {
    auto win = [&](cairo_t* k) { pathRoundRect(k, w * 0.18, h * 0.12, w * 0.64, h * 0.5, 80); };
    flat(cr, win, palette("c3.night"), 0);
    // The clip keeps stars and planet inside the rounded window. It has to end before the frame is
    // stroked, or the outer half of the 18 wide frame would be cut away.
    cairo_save(cr);
    win(cr);
    cairo_clip(cr);
    // A fixed starting value gives the program the same star field on each run.
    unsigned seed = 3;
    auto rnd = [&] {
      // Unsigned arithmetic wraps on overflow, which this generator relies on; a signed type would
      // make the overflow undefined.
      seed = seed * 1103515245u + 12345u;
      // The low bits of such a generator repeat quickly, so they are shifted out. The result runs
      // from 0 to 0.9999.
      return (seed >> 8) % 10000 / 10000.0;
    };
    for (int i = 0; i < 60; ++i) {
      setColor(cr, withAlpha(palette("c3.star"), 0.5 + rnd() * 0.5));
      pathEllipse(cr, w * (0.18 + rnd() * 0.64), h * (0.12 + rnd() * 0.5), 1 + rnd() * 2, 1 + rnd() * 2);
      cairo_fill(cr);
    }
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.62, h * 0.3, 70, 70); }, palette("#3c9ac8"), 0);
    // A smaller, lighter disc moved up and to the left leaves a dark crescent of the first one at
    // the lower right, which reads as shading.
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.6, h * 0.28, 62, 62); }, palette("#5cc0e0"), 0);
    cairo_restore(cr);
    stroke(cr, win, palette("#5a6a9c"), 18);
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w * 0.5, h * 0.12);
      cairo_line_to(k, w * 0.5, h * 0.62);
        },
        palette("#5a6a9c"), 12);
  }
  flat(
      cr, [&](cairo_t* k) { cairo_rectangle(k, 0, h * 0.9, w, h * 0.1); }, dark(base, 0.2), 0);
}

void stationdeco(cairo_t* cr, const Line& p, double w, double h) {
  // A missing v means the screen, 2 is the vent, and any other number falls through to the pipes.
  int v = p.integer("v", 1);
  if (v == 1) {  // a control screen
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, 4, 4, w - 8, h - 8, 12); }, palette("#4a5a8c"), 0, 0.6);
    flat(
        cr, [&](cairo_t* k) { pathRoundRect(k, 16, 16, w - 32, h - 40, 8); }, palette("#10303c"), 0);
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, 24, h * 0.5);
      // Samples a sine every 8 units with a height of 18. Dividing x by 13 makes one wave about 82
      // units long, whatever the picture's width.
      for (double x = 24; x < w - 24; x += 8) cairo_line_to(k, x, h * 0.5 - 18 * std::sin(x / 13.0));
        },
        palette("c3.cyan"), 3);
  } else if (v == 2) {  // a round vent
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w / 2 - 4, h / 2 - 4); }, palette("#4a5a8c"), 0);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w / 2 - 16, h / 2 - 16); }, palette("#1c2448"), 0);
    for (int i = 0; i < 4; ++i)
      stroke(
          cr,
          [&](cairo_t* k) {
        // Each line crosses the whole vent, so four angles 45 degrees apart are enough to give
        // eight spokes.
        double a = i * M_PI / 4;
        cairo_move_to(k, w / 2 + std::cos(a) * (w / 2 - 16), h / 2 + std::sin(a) * (h / 2 - 16));
        cairo_line_to(k, w / 2 - std::cos(a) * (w / 2 - 16), h / 2 - std::sin(a) * (h / 2 - 16));
          },
          palette("#4a5a8c"), 5);
  } else {  // pipe bundle with a magenta light
    // The pitch is a third of the height less 16, and each pipe is 6 thinner than that. With h =
    // 112 the pipes start at 8, 40 and 72 and are 26 thick.
    for (int i = 0; i < 3; ++i)
      flat(
          cr, [&](cairo_t* k) { pathRoundRect(k, 4, 8 + i * (h - 16) / 3, w - 8, (h - 16) / 3 - 6, 8); },
          palette(i == 1 ? "#5a6a9c" : "#46568a"), 0);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.7, h / 2, 8, 8); }, palette("c3.magenta"), 0);
  }
}

// Things hanging from the top (behind and in front of the map in chapter 3): cables, lamps, cranes.
void hanging(cairo_t* cr, const Line& p, double w, double h) {
  // Two choices share one number: 1 and 3 are lamps and the rest cables, while 3 and up are the
  // near, outlined versions. So 2 is a far cable set and 4 a near one.
  int v = p.integer("v", 1);
  double outline = v >= 3 ? 3 : 0;  // front pieces are near: outlined and dark
  Rgb metal = v >= 3 ? palette("#1c2448") : palette("#46568a");
  if (v == 1 || v == 3) {
    // Starting at -4 pushes the rounded upper corners out of the picture, so the rod seems to come
    // from further up.
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.42, -4, w * 0.16, h * 0.75, 4); }, metal, outline, 0.5);
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.1, h * 0.72, w * 0.9, h * 0.72, w * 0.7, h * 0.9, w * 0.3, h * 0.9});
        },
        light(metal, 0.1), outline, 0.5);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.92, w * 0.22, h * 0.05); },
        palette(v == 1 ? "c3.cyan" : "c3.magenta"), 0);
  } else {
    for (int i = 0; i < 3; ++i) {
      double x = w * (0.25 + 0.25 * i);
      // A near cable first gets a stroke of 8 + 2 * 3 = 14 in the outline colour. The 8 wide
      // stroke after it leaves 3 on each side. A far cable needs only this one pass.
      stroke(
          cr,
          [&](cairo_t* k) {
        cairo_move_to(k, x, -2);
        cairo_curve_to(k, x - 10, h * 0.4, x + 14, h * 0.6, x, h * (0.7 + 0.1 * i));
          },
          outline > 0 ? kOutline : metal, 8 + outline * 2);
      if (outline > 0)
        stroke(
            cr,
            [&](cairo_t* k) {
          cairo_move_to(k, x, -2);
          cairo_curve_to(k, x - 10, h * 0.4, x + 14, h * 0.6, x, h * (0.7 + 0.1 * i));
            },
            palette("#3c2a6e"), 8);
      // The light repeats the end point of the curve, 0.7, 0.8 or 0.9 of the height. Change the
      // cable length in both strokes and here.
      flat(
          cr, [&](cairo_t* k) { pathEllipse(k, x, h * (0.7 + 0.1 * i), 7, 7); },
          palette(i == 1 ? "c3.magenta" : "c3.cyan"), outline);
    }
  }
}

// Star slots have fixed places counted from the bottom edge, hence h - y: with h = 150 a y of 126
// lands 24 below the top. They do not move when the box gets wider.
void levelbox(cairo_t* cr, const Line&, double w, double h) {
  // a wooden sign block; stars sit on its top edge, the number in its middle
  cairo_save(cr);
  // The dark copy is moved down by 4 and is 0.02 of the height taller, so at h = 150 it shows 7
  // units below the face.
  cairo_translate(cr, 0, 4);
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, 6, h * 0.18, w - 12, h * 0.8, 18); }, dark(palette("ui.panel"), 0.5), 0);
  cairo_restore(cr);
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 6, h * 0.18, w - 12, h * 0.78, 18); }, palette("ui.button"), 3);
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, 18, h * 0.3, w - 36, h * 0.5, 12); }, dark(palette("ui.button"), 0.3),
      2.5);
  // three star slots along the top
  for (auto [x, y] : {std::pair{31.0, 126.0}, {67.0, 133.0}, {103.0, 127.0}})
    flat(
        cr, [&](cairo_t* k) { pathStar(k, x, h - y, 15, 7.5, 5); }, withAlpha(dark(palette("ui.panel"), 0.2), 0.9), 2);
}

void medal(cairo_t* cr, const Line& p, double w, double h) {
  // Grey overrules the colour parameter and also switches the rim and the icon, so no part of the
  // medal keeps its colour.
  bool grey = p.integer("grey", 0) != 0;
  Rgb c = grey ? palette("ui.grey") : p.color("color", "gold.main");
  Rgb rim = grey ? dark(palette("ui.grey"), 0.2) : kGold;
  // Sixteen shallow points, 6 units deep, make a notched rim. Its radius comes from the width
  // alone, while the inner disc follows both sides.
  toon(
      cr, [&](cairo_t* k) { pathStar(k, w / 2, h / 2, w / 2 - 3, w / 2 - 9, 16); }, rim, 2.5, 0.5);
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w * 0.34, h * 0.34); }, c, 2.5);
  glyph(cr, p.str("icon"), w / 2, h / 2, w * 0.42, grey ? palette("#d8d8dc") : kWhite);
}

void pedestal(cairo_t* cr, const Line&, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 4, h * 0.4, w - 8, h * 0.6 - 3, 6); }, palette("#9a7ab8"), 2.5, 0.5);
  // The top slab is drawn after the base and overlaps its upper edge, which hides the joint.
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 0 + 2, 3, w - 4, h * 0.42, 8); }, palette("#b898d0"), 2.5, 0.5);
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.2, h * 0.62, w * 0.6, h * 0.16, 3); }, kGold, 1.5);
}

void glassdome(cairo_t* cr, const Line&, double w, double h) {
  auto dome = [&](cairo_t* k) {
    cairo_move_to(k, 4, h - 3);
    cairo_line_to(k, 4, h * 0.45);
    // The arc meets both side walls because its radius is w / 2 - 4. Its top is at 0.45 of the
    // height less that radius: w = 100 and h = 120 give 54 - 46 = 8.
    cairo_arc(k, w / 2, h * 0.45, w / 2 - 4, M_PI, 2 * M_PI);
    cairo_line_to(k, w - 4, h - 3);
    cairo_close_path(k);
  };
  flat(cr, dome, withAlpha(palette("#bfefff"), 0.22), 0);
  stroke(cr, dome, withAlpha(palette("#e8fbff"), 0.8), 3);
  // A short arc 10 units inside the glass, from 198 to 252 degrees, which is the upper left with y
  // pointing down.
  stroke(
      cr, [&](cairo_t* k) { cairo_arc(k, w / 2, h * 0.45, w / 2 - 14, M_PI * 1.1, M_PI * 1.4); },
      withAlpha(kWhite, 0.85), 5);
}

void stamp(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "ui.green");
  cairo_save(cr);
  // Moving to the centre and back makes the tilt turn about the middle of the stamp. The angle of
  // -0.08 is about 4.6 degrees counterclockwise, and the text is drawn inside it so that it tilts
  // too.
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, -0.08);
  cairo_translate(cr, -w / 2, -h / 2);
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 6, 6, w - 12, h - 12, 12); }, c, 3, 0.5);
  text(cr, spaced(p.str("text")), w / 2, h / 2, h * 0.4);
  cairo_restore(cr);
}

void streakDir(cairo_t* cr, const Line& p, double w, double h) {
  // head of the streak where it travels: "left" (horizontal) or "downleft" (diagonal)
  std::string dir = p.str("dir", "left");
  Rgb c = p.color("color", "c3.star");
  double hx, hy, tx, ty, r;
  // h is the head, t the tail and r the head's size. A 100 by 100 picture puts the head at (14,
  // 86) and the tail at (96, 4) with r = 11.
  if (dir == "downleft") hx = h * 0.14, hy = h * 0.86, tx = w - 4, ty = 4, r = std::min(w, h) * 0.08 + 3;
  else hx = h * 0.5, hy = h / 2, tx = w - 2, ty = h / 2, r = h * 0.42;
  // The gradient follows the line from tail to head, so the same stops serve both directions:
  // clear at the tail, 0.95 at the head. The colour's own alpha is not used.
  cairo_pattern_t* g = cairo_pattern_create_linear(tx, ty, hx, hy);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.95);
  cairo_set_source(cr, g);
  // (nx, ny) stands at right angles to the direction of travel and is 0.7 r long. Added and
  // subtracted at the head, it gives a triangle 1.4 r wide there that narrows to a point at the
  // tail.
  double ang = std::atan2(hy - ty, hx - tx), nx = -std::sin(ang) * r * 0.7, ny = std::cos(ang) * r * 0.7;
  cairo_move_to(cr, tx, ty);
  cairo_line_to(cr, hx + nx, hy + ny);
  cairo_line_to(cr, hx - nx, hy - ny);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  flat(
      cr, [&](cairo_t* k) { pathStar(k, hx, hy, r, r * 0.4, 4); }, kWhite, 0);
  if (p.integer("dust", 0))
    for (int k = 1; k < 6; ++k) {
      // t goes from 1/6 near the head to 5/6 near the tail. The sine and cosine of k scatter the
      // specks by up to 6 units, the same way each time, and they fade towards the tail.
      double t = k / 6.0;
      flat(
          cr,
          [&](cairo_t* kk) {
        pathEllipse(kk, hx + (tx - hx) * t + 6 * std::sin(k * 2.3), hy + (ty - hy) * t + 6 * std::cos(k * 1.7), 2, 2);
          },
          withAlpha(c, 0.9 - t * 0.5), 0);
    }
}

}  // namespace

// The drawing functions are private to this file, so a kind can be used by name only once it is
// entered here.
void addSceneryKinds(Kinds& k) {
  k["title"] = title;
  k["castle"] = castle;
  k["stationwall"] = stationwall;
  k["stationdeco"] = stationdeco;
  k["hanging"] = hanging;
  k["levelbox"] = levelbox;
  k["medal"] = medal;
  k["pedestal"] = pedestal;
  k["glassdome"] = glassdome;
  k["stamp"] = stamp;
  // Assignment overwrites an entry of the same name, so this has to run after the effects have
  // added theirs.
  k["streak"] = streakDir;  // replaces the plain streak of the effects
}

}  // namespace art
