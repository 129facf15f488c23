// The world: tile sets of the three chapters and the parallax backdrops (sky, far town, scenery,
// ground bands, clouds), plus the house backdrop. Far layers are lighter, less saturated and
// unoutlined; the solid tiles carry the strongest contrast.
#include <cmath>

#include "Kinds.h"

namespace art {

namespace {

// Colours for one chapter, filled by position in chapterStyle. All twelve fields share one type,
// so a changed field order still compiles and silently swaps colours; change the struct and the
// three initialisers together.
struct Style {
  Rgb surface, surfaceLight, body, bodyDeep, speck, brick, wood, metal, wall, accent, leaf, flower;
};

// Maps a chapter number to its colours. Besides the cases 2 and 3, any number lands in the default
// and gets the chapter 1 set. palette() takes both named entries such as c1.grass and plain hex
// strings.
Style chapterStyle(int chapter) {
  switch (chapter) {
  case 2:
    return {palette("c2.sand"),
            light(palette("c2.sand"), 0.4),
            palette("c2.ochre"),
            dark(palette("c2.ochre"), 0.3),
            dark(palette("c2.ochre"), 0.2),
            palette("c2.steel"),
            palette("c2.rust"),
            palette("c2.steel"),
            dark(palette("c2.ochre"), 0.45),
            palette("danger.hot"),
            palette("c2.cactus"),
            palette("#e85a8a")};
  case 3:
    return {palette("c3.cyan"),
            light(palette("c3.cyan"), 0.5),
            palette("c3.hull"),
            palette("c3.hulldeep"),
            dark(palette("c3.hull"), 0.2),
            palette("c3.navy"),
            palette("#7a5cc0"),
            palette("#8aa0d0"),
            dark(palette("c3.navy"), 0.3),
            palette("c3.magenta"),
            palette("c3.magenta"),
            palette("c3.cyan")};
  default:
    return {palette("c1.grass"),
            light(palette("c1.grass"), 0.45),
            palette("c1.earth"),
            palette("c1.earthdeep"),
            dark(palette("c1.earth"), 0.2),
            palette("c1.stone"),
            palette("c1.wood"),
            palette("#9aa8b4"),
            dark(palette("c1.earth"), 0.45),
            palette("#ffd84a"),
            palette("c1.leaf"),
            palette("#ff6aa0")};
  }
}

// Edge length of one tile in drawing units. Many shapes below spell out 32, or margins derived
// from it such as 1.5 and 29, so changing this constant alone does not rescale the set.
const double T = 32;

// A ground body whose outlined sides are the given edges; open sides run past the tile so that
// neighbours join without a seam.
void groundBody(cairo_t* cr, const Style& s, bool top, bool left, bool right, bool bottom, Rgb base) {
  // An outlined side sits 1.5 inside the tile, so the 2.5 wide line centred on it covers 0.25 to
  // 2.75 and is not cut. An open side lies 12 outside: its 7 unit corner rounding ends at -5 and
  // its outline stays beyond the tile clip, leaving straight fill at the seam.
  double x0 = left ? 1.5 : -12, x1 = right ? T - 1.5 : T + 12, y0 = top ? 1.5 : -12, y1 = bottom ? T - 1.5 : T + 12;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, T, T);
  cairo_clip(cr);
  auto path = [&](cairo_t* c) { pathRoundRect(c, x0, y0, x1 - x0, y1 - y0, 7); };
  // Fills without an outline; the outline is stroked at the end so that shading and specks cannot
  // paint over it.
  flat(cr, path, base, 0);
  // shadow inside the right and bottom outlines, light inside the left one
  cairo_save(cr);
  // Clips the shading to the rounded body as well as to the tile. The inner save and restore pair
  // drops this second clip again before the specks and the outline are drawn.
  path(cr);
  cairo_clip(cr);
  setColor(cr, dark(base, 0.25));
  // With a right outline x1 is 30.5, so the shade starts at 25.5 and runs on past the body, where
  // the clip trims it. An open side adds no rectangle, and with neither side outlined the path is
  // empty and the fill paints nothing.
  if (right) cairo_rectangle(cr, x1 - 5, -20, 20, 80);
  if (bottom) cairo_rectangle(cr, -20, y1 - 5, 80, 20);
  cairo_fill(cr);
  setColor(cr, light(base, 0.18));
  // Runs from -8.5 to 4.5, which leaves a light band 3 wide next to the outline. It is filled
  // after the shadow, so it wins where the two meet in the bottom left corner.
  if (left) cairo_rectangle(cr, x0 - 10, -20, 13, 80);
  cairo_fill(cr);
  cairo_restore(cr);
  // specks: the earth's texture, kept off the edges so tiles repeat cleanly
  setColor(cr, s.speck);
  pathEllipse(cr, 10, 20, 2.2, 1.5);
  pathEllipse(cr, 23, 10, 1.6, 1.2);
  pathEllipse(cr, 20, 26, 1.2, 1.0);
  cairo_fill(cr);
  stroke(cr, path, kOutline, 2.5);
  cairo_restore(cr);
}

// The surface strip (grass, sand, lit rim) along the top of a tile, with a periodic wavy lower edge.
void surfaceStrip(cairo_t* cr, const Style& s, int chapter, bool left, bool right, double y0 = 1.5) {
  double x0 = left ? 1.5 : -12, x1 = right ? T - 1.5 : T + 12;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, T, T);
  cairo_clip(cr);
  auto path = [&](cairo_t* c) {
    // Chapter 3 gets a straight lower edge 8 below y0. The others get 11 plus or minus 2.5, so
    // with y0 at 1.5 the wave moves between 10 and 15.
    double depth = chapter == 3 ? 8 : 11;
    cairo_move_to(c, x0 + 5, y0);
    cairo_line_to(c, x1 - 5, y0);
    // Both control points sit on the corner itself, which gives a rounding 5 units in size. The
    // curve that closes the left side mirrors it.
    cairo_curve_to(c, x1, y0, x1, y0, x1, y0 + 5);
    cairo_line_to(c, x1, y0 + depth - 2);
    // the wave repeats every 16 points of the tile grid
    for (double x = x1; x > x0; x -= 4) {
      // The outline is traced clockwise, so the wave is sampled from right to left. The clamp ends
      // it exactly at x0: with x0 at 1.5 the samples go 8, 4, 1.5 instead of overshooting to 0.
      // The sine is taken from the tile coordinate and not from the distance to x1, so open ends
      // of neighbouring tiles meet in the same phase: it is 0 at both x = 0 and x = 32.
      double xx = std::max(x - 4, x0);
      double yy = y0 + depth + (chapter == 3 ? 0 : 2.5 * std::sin(xx / 16 * 2 * M_PI));
      cairo_line_to(c, xx, yy);
    }
    cairo_line_to(c, x0, y0 + 5);
    cairo_curve_to(c, x0, y0, x0, y0, x0 + 5, y0);
    cairo_close_path(c);
  };
  flat(cr, path, s.surface, 0);
  setColor(cr, s.surfaceLight);
  cairo_rectangle(cr, x0 + 2, y0 + 1.5, x1 - x0 - 4, 2.5);
  cairo_fill(cr);
  if (chapter == 3) {  // lit rim: a row of lights
    setColor(cr, kWhite);
    // Gives lights at 6, 16 and 26. They are collected in one path and filled together after the
    // loop.
    for (double x = 6; x < T; x += 10) pathEllipse(cr, x, y0 + 5.5, 1.4, 1.4);
    cairo_fill(cr);
  } else {  // blades poking up / sand ripples
    setColor(cr, dark(s.surface, 0.22));
    // Gives three short slanted strokes, at 5, 14 and 23; the next would be 32, which the loop
    // excludes.
    for (double x = 5; x < T; x += 9) {
      cairo_move_to(cr, x, y0 + 8);
      cairo_line_to(cr, x + 2, y0 + 5);
    }
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  stroke(cr, path, kOutline, 2.2);
  cairo_restore(cr);
}

// Two rows of 13 unit bricks on a 16 unit grid, the second row shifted by 8. The gaps are left
// unpainted. With cap, the upper row is replaced by one lighter slab. No clip is set here: bricks
// reach over the tile edge and rely on the clip of tilesetKind.
void bricks(cairo_t* cr, Rgb c, bool cap) {
  for (int row = 0; row < 2; ++row)
    for (int col = -1; col < 2; ++col) {
      // Column -1 supplies the left part of a brick cut by the seam. In the second row the bricks
      // start at -6.5, 9.5 and 25.5; the last one runs to 38.5, and what is lost past 32 reappears
      // in the next tile as the brick from -6.5 to 6.5.
      double x = col * 16 + (row % 2) * 8 + 1.5, y = row * 16 + 1.5;
      if (cap && row == 0) continue;
      toon(
          cr, [=](cairo_t* k) { pathRoundRect(k, x, y, 13, 13, 3); }, c, 2, 0.5);
    }
  if (cap)
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 0.5, 1.5, 31, 13, 3); }, light(c, 0.15), 2.2, 0.5);
}

// Draws one tile into the square from 0 to 32 at the current origin. The id is also the cell
// number in the sheet, so renumbering a case moves its picture. The caller must have clipped to
// the tile, because many shapes overrun it on purpose to join their neighbours.
void drawTile(cairo_t* cr, int id, int chapter) {
  const Style s = chapterStyle(chapter);
  // The strip goes on after the body, covering the body's top outline, and just on tiles that have
  // a top edge.
  auto ground = [&](bool top, bool l, bool r, bool b, Rgb base) {
    groundBody(cr, s, top, l, r, b, base);
    if (top) surfaceStrip(cr, s, chapter, l, r);
  };
  // The flags passed to ground are top, left, right, bottom. The ids come in groups of four with
  // the same side pattern: left end, middle, right end, both ends. 0 to 3 have a top edge, 8 to 11
  // neither top nor bottom, 16 to 19 a bottom edge; 20 is closed on all four sides.
  switch (id) {
  case 0: ground(true, true, false, false, s.body); break;
  case 1: ground(true, false, false, false, s.body); break;
  case 2: ground(true, false, true, false, s.body); break;
  case 3: ground(true, true, true, false, s.body); break;
  case 4:
  case 5:
  case 6:
  case 7: {  // thin ledge: 14 high, surface on top
    // 4 is the left end, 5 the middle, 6 the right end and 7 a piece closed at both ends.
    bool l = id == 4 || id == 7, r = id == 6 || id == 7;
    double x0 = l ? 1.5 : -12, x1 = r ? T - 1.5 : T + 12;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, T, T);
    cairo_clip(cr);
    Rgb c = chapter == 1 ? s.wood : s.metal;
    toon(
        cr, [=](cairo_t* k) { pathRoundRect(k, x0, 4, x1 - x0, 16, 5); }, c, 2.5, 0.6);
    setColor(cr, dark(c, 0.3));
    // Studs at 8 and 24 keep their 16 unit spacing across a seam, since the next tile's first one
    // falls at 40.
    for (double x = 8; x < T; x += 16) pathEllipse(cr, x, 14, 1.6, 1.6);
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn last so that it covers the upper edge of the plank, which starts at y = 4. It sets its
    // own clip, so the one above can already be released.
    surfaceStrip(cr, s, chapter, l, r, 1.5);
    break;
  }
  case 8: ground(false, true, false, false, s.body); break;
  case 9:
  case 31: ground(false, false, false, false, s.body); break;
  case 10: ground(false, false, true, false, s.body); break;
  case 11: ground(false, true, true, false, s.body); break;
  case 12:
    ground(false, false, false, false, s.body);
    toon(
        cr, [](cairo_t* k) { pathEllipse(k, 9, 9, 5, 4); }, s.brick, 1.8, 0.6);
    toon(
        cr, [](cairo_t* k) { pathEllipse(k, 22, 22, 6, 4.5); }, light(s.brick, 0.1), 1.8, 0.6);
    break;
  case 13:
    ground(false, false, false, false, s.body);
    stroke(
        cr,
        [](cairo_t* k) {
      cairo_move_to(k, 4, 0);
      cairo_curve_to(k, 10, 10, 6, 18, 14, 26);
      cairo_move_to(k, 24, 0);
      cairo_curve_to(k, 20, 8, 28, 14, 24, 22);
        },
        chapter == 1 ? palette("#e0b07a") : s.accent, 2);
    break;
  case 14:
  case 15: {  // inner corners: fill with a bit of surface curling down at one corner
    ground(false, false, false, false, s.body);
    bool leftSide = id == 14;
    // The circle is centred on the tile's top corner, so the tile clip leaves just a quarter of
    // it, with the radius of 11 that is also the strip's mean depth in chapters 1 and 2.
    double cx = leftSide ? 0 : T;
    toon(
        cr, [=](cairo_t* k) { cairo_arc(k, cx, 0, 11, 0, 2 * M_PI); }, s.surface, 2.2, 0.5);
    break;
  }
  case 16: ground(false, true, false, true, s.body); break;
  case 17: ground(false, false, false, true, s.body); break;
  case 18: ground(false, false, true, true, s.body); break;
  case 19: ground(false, true, true, true, s.body); break;
  case 20: ground(true, true, true, true, s.body); break;
  case 21: groundBody(cr, s, false, false, false, false, s.bodyDeep); break;
  case 22:
    groundBody(cr, s, false, false, false, false, s.bodyDeep);
    toon(
        cr, [](cairo_t* k) { pathEllipse(k, 16, 16, 6, 4); }, dark(s.bodyDeep, -0.3), 1.6, 0.5);
    break;
  case 23:
    ground(false, false, false, true, s.body);
    // The two teeth go on after the ground, so their tops at y = 27 and points at 32 interrupt the
    // bottom outline at 30.5.
    for (double x : {7.0, 19.0})
      toon(
          cr,
          [=](cairo_t* k) {
        pathPolygon(k, {x, 27, x + 8, 27, x + 4, 32});
          },
          s.bodyDeep, 1.5, 0.4);
    break;
  case 24: bricks(cr, s.brick, false); break;
  case 25: bricks(cr, s.brick, true); break;
  case 26:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 1.5, 1.5, 29, 29, 4); }, s.wood, 2.5, 0.6);
    stroke(
        cr,
        [](cairo_t* k) {
      cairo_move_to(k, 3, 11);
      cairo_line_to(k, 29, 11);
      cairo_move_to(k, 3, 21);
      cairo_line_to(k, 29, 21);
        },
        dark(s.wood, 0.4), 1.6);
    break;
  case 27:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 1.5, 1.5, 29, 29, 3); }, s.metal, 2.5, 0.6);
    setColor(cr, dark(s.metal, 0.4));
    for (double x : {6.5, 25.5})
      for (double y : {6.5, 25.5}) pathEllipse(cr, x, y, 1.8, 1.8);
    cairo_fill(cr);
    break;
  case 28:
    bricks(cr, s.brick, false);
    stroke(
        cr,
        [](cairo_t* k) {
      cairo_move_to(k, 6, 2);
      cairo_line_to(k, 13, 12);
      cairo_line_to(k, 10, 19);
      cairo_line_to(k, 19, 29);
      cairo_move_to(k, 13, 12);
      cairo_line_to(k, 24, 9);
        },
        kOutline, 2);
    break;
  case 29:
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, T, T); }, dark(s.wall, 0.3), 0);
    // The bars run from -4 to 36. Their rounded ends fall outside the tile, so stacked tiles show
    // unbroken bars; the cross bar does the same sideways.
    for (double x : {5.0, 16.0, 27.0})
      toon(
          cr, [=](cairo_t* k) { pathRoundRect(k, x - 3, -4, 6, 40, 3); }, s.metal, 2, 0.5);
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, -4, 12, 40, 7, 2); }, dark(s.metal, 0.1), 2, 0.5);
    break;
  case 30:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, -4, 4, 40, 12, 3); }, s.wood, 2.2, 0.5);
    stroke(
        cr,
        [](cairo_t* k) {
      for (double x = 8; x < 32; x += 16) {
        cairo_move_to(k, x, 5);
        cairo_line_to(k, x, 15);
      }
        },
        dark(s.wood, 0.4), 1.5);
    break;
  case 56: {  // a boss gate: heavy bars in the chapter's wood or steel, a warning band across
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, T, T); }, dark(s.wall, 0.5), 0);
    const Rgb bar = chapter == 1 ? s.wood : s.metal;
    for (double x : {7.0, 16.0, 25.0})
      toon(
          cr, [=](cairo_t* k) { pathRoundRect(k, x - 3.5, -4, 7, 40, 2); }, bar, 2, 0.5);
    // The band: danger stripes between two rivetted straps, so it reads as "not yet" at a glance.
    cairo_save(cr);
    // Confines the slanted stripes to y 11 to 21. The clip is released before the two border lines
    // are stroked, as it would otherwise cut off half of their width.
    cairo_rectangle(cr, 0, 11, T, 10);
    cairo_clip(cr);
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 11, T, 10); }, palette("danger.hot"), 0);
    setColor(cr, palette("danger.deep"));
    // Each stripe shifts 10 to the right over its height of 10, a 45 degree slant. The step of 8
    // divides the tile width of 32, so stripes continue in the neighbour: the last one, at x = 30,
    // covers 30 to 34 at the bottom, and the one at x = -2 covers -2 to 2. Starting at -10 fills
    // the upper left corner.
    for (double x = -10; x < T; x += 8) {
      cairo_move_to(cr, x, 21);
      cairo_line_to(cr, x + 4, 21);
      cairo_line_to(cr, x + 14, 11);
      cairo_line_to(cr, x + 10, 11);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    stroke(
        cr,
        [](cairo_t* k) {
      cairo_move_to(k, 0, 11);
      cairo_line_to(k, T, 11);
      cairo_move_to(k, 0, 21);
      cairo_line_to(k, T, 21);
        },
        kOutline, 2);
    setColor(cr, s.accent);
    for (double x : {7.0, 25.0}) pathEllipse(cr, x, 16, 1.6, 1.6);
    cairo_fill(cr);
    break;
  }
  case 32:  // grass tuft
    for (int i = 0; i < 5; ++i) {
      double x = 6 + i * 5;
      toon(
          cr,
          [=](cairo_t* k) {
        cairo_move_to(k, x - 3, 32);
        // The remainders of i vary the blades without random numbers, so the sheet comes out the
        // same on each run. Even blades lean to x + 3 and odd ones to x - 2, and the tips lie at y
        // = 14, 17, 20, 14 and 17.
        cairo_curve_to(k, x - 2, 24, x + 1, 20, x + 3 - (i % 2) * 5, 14 + (i % 3) * 3);
        cairo_curve_to(k, x + 1, 22, x + 2, 27, x + 3, 32);
        cairo_close_path(k);
          },
          i % 2 ? s.leaf : s.surface, 1.5, 0.3);
    }
    break;
  case 33:  // flowers
    for (int i = 0; i < 3; ++i) {
      // Gives heads at (7, 18), (16, 23) and (25, 18). The stem is drawn first so that the star
      // covers its upper end.
      double x = 7 + i * 9, y = 18 + (i % 2) * 5;
      stroke(
          cr,
          [=](cairo_t* k) {
        cairo_move_to(k, x, 32);
        cairo_line_to(k, x, y);
          },
          s.leaf, 2);
      toon(
          cr, [=](cairo_t* k) { pathStar(k, x, y, 4.5, 2.5, 5); }, i == 1 ? s.accent : s.flower, 1.4, 0.4);
    }
    break;
  case 34:
  case 35: {  // bush over two tiles
    // The bush is one shape about 64 wide. Tile 34 shows its left half; tile 35 moves the whole
    // shape 32 to the left so that the right half falls in the cell. Both halves must come from
    // the same points to meet. The shift is undone by the cairo_restore in tilesetKind.
    cairo_translate(cr, id == 35 ? -32 : 0, 0);
    toon(
        cr,
        [](cairo_t* k) {
      pathBlob(k, {4, 31, 6, 18, 16, 9, 30, 6, 44, 9, 56, 16, 60, 31});
        },
        s.leaf, 2.5, 0.7);
    break;
  }
  case 36:
    toon(
        cr,
        [](cairo_t* k) {
      pathBlob(k, {4, 31, 8, 22, 16, 18, 25, 21, 29, 31});
        },
        s.brick, 2.2, 0.6);
    break;
  case 37:
    if (chapter == 1) {
      toon(
          cr, [](cairo_t* k) { pathRoundRect(k, 13, 18, 7, 14, 3); }, palette("ui.paper"), 2, 0.4);
      toon(
          cr,
          [](cairo_t* k) {
        // Angles grow clockwise on screen because y points down, so pi to 2 pi is the upper half
        // of the circle. Closing the path adds the flat underside.
        cairo_arc(k, 16.5, 20, 10, M_PI, 2 * M_PI);
        cairo_close_path(k);
          },
          palette("c1.roof"), 2.2, 0.5);
    } else if (chapter == 2) {
      toon(
          cr,
          [](cairo_t* k) {
        pathRoundRect(k, 12, 8, 9, 24, 4.5);
        pathRoundRect(k, 4, 14, 6, 11, 3);
        pathRoundRect(k, 23, 11, 6, 10, 3);
          },
          palette("c2.cactus"), 2, 0.5);
    } else {
      stroke(
          cr,
          [](cairo_t* k) {
        cairo_move_to(k, 16, 32);
        cairo_line_to(k, 16, 10);
          },
          s.metal, 3);
      toon(
          cr, [](cairo_t* k) { pathEllipse(k, 16, 9, 5, 5); }, s.accent, 2, 0.5);
    }
    break;
  case 38:
    for (double x : {5.0, 16.0, 27.0})
      toon(
          cr,
          [=](cairo_t* k) {
        pathPolygon(k, {x - 3, 32, x - 3, 12, x, 8, x + 3, 12, x + 3, 32});
          },
          chapter == 1 ? s.wood : s.metal, 1.8, 0.4);
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, -2, 17, 36, 5, 1.5); }, chapter == 1 ? s.wood : s.metal, 1.8, 0.4);
    break;
  case 39:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 14, 14, 5, 18, 2); }, s.wood, 1.8, 0.4);
    toon(
        cr,
        [](cairo_t* k) {
      pathPolygon(k, {3, 6, 23, 6, 30, 12, 23, 18, 3, 18});
        },
        light(s.wood, 0.15), 2, 0.4);
    break;
  case 40:
  case 41:
  case 42: {
    Rgb v = chapter == 1 ? s.leaf : s.metal;
    // 40 and 41 run past the bottom edge to 33, while 42 stops at 22 to leave room for its tip.
    // The strand enters at x = 16 above the tile and also ends at x = 16, so stacked pieces
    // connect.
    double y1 = id == 42 ? 22 : 33;
    // The outline is the same curve stroked wider beneath the coloured one: 5.5 against 3 leaves
    // 1.25 showing on either side. Keep the two curves identical.
    stroke(
        cr,
        [=](cairo_t* k) {
      cairo_move_to(k, 16, -1);
      cairo_curve_to(k, 10, 10, 22, 20, 16, y1);
        },
        kOutline, 5.5);
    stroke(
        cr,
        [=](cairo_t* k) {
      cairo_move_to(k, 16, -1);
      cairo_curve_to(k, 10, 10, 22, 20, 16, y1);
        },
        v, 3);
    if (id == 42)
      toon(
          cr,
          [](cairo_t* k) {
        pathBlob(k, {16, 20, 22, 24, 18, 31, 12, 26});
          },
          chapter == 1 ? s.surface : s.accent, 1.8, 0.4);
    else
      toon(
          cr, [](cairo_t* k) { pathEllipse(k, 20, 12, 4, 2.5); }, chapter == 1 ? s.surface : s.metal, 1.5, 0.4);
    break;
  }
  case 43:
    stroke(
        cr,
        [](cairo_t* k) {
      cairo_move_to(k, 16, 0);
      cairo_line_to(k, 16, 9);
        },
        kOutline, 2);
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 10, 9, 12, 16, 4); }, s.accent, 2.2, 0.5);
    break;
  case 44:
  case 45:
  case 46: {
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, T, T); }, s.wall, 0);
    setColor(cr, dark(s.wall, 0.15));
    cairo_rectangle(cr, 0, 15, T, 2);
    // The upright joint covers just the upper half, down to the level joint at y = 15, so one tile
    // shows two blocks above a single wide one.
    cairo_rectangle(cr, 15, 0, 2, 15);
    cairo_fill(cr);
    if (id == 45)
      toon(
          cr, [](cairo_t* k) { pathRoundRect(k, 8, 6, 16, 20, 7); },
          chapter == 3 ? palette("c3.night") : palette("c1.sky"), 2, 0.3);
    if (id == 46)
      flat(
          cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, T, 6); }, light(s.wall, 0.15), 0);
    break;
  }
  case 47:
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, T, T); }, s.wall, 0);
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 13, 16, 6, 12, 2); }, s.wood, 1.8, 0.4);
    toon(
        cr,
        [](cairo_t* k) {
      pathBlob(k, {16, 3, 21, 11, 19, 16, 13, 16, 11, 11});
        },
        chapter == 3 ? s.accent : palette("danger.hot"), 1.6, 0.5);
    break;
  case 48:
  case 49:
  case 50: {
    Rgb c = light(s.wall, 0.25);
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 8, 0, 16, 32); }, c, 0);
    setColor(cr, dark(c, 0.15));
    cairo_rectangle(cr, 19, 0, 5, 32);
    cairo_fill(cr);
    if (id != 49)
      flat(
          cr, [id](cairo_t* k) { cairo_rectangle(k, 4, id == 48 ? 0 : 24, 24, 8); }, light(c, 0.1), 0);
    break;
  }
  case 51:
    toon(
        cr,
        [](cairo_t* k) {
      pathPolygon(k, {16, 4, 28, 16, 21, 16, 21, 28, 11, 28, 11, 16, 4, 16});
        },
        s.accent, 2.2, 0.5);
    break;
  case 52:
  case 53:
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, T, T); }, dark(s.bodyDeep, 0.35), 0);
    setColor(cr, dark(s.bodyDeep, 0.2));
    pathEllipse(cr, 10, 20, 5, 3);
    pathEllipse(cr, 24, 8, 4, 2.5);
    cairo_fill(cr);
    if (id == 53)
      flat(
          cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, T, 5); }, dark(s.bodyDeep, 0.1), 0);
    break;
  case 54: {
    Rgb c = chapter == 1 ? s.wood : s.metal;
    // Starts at -4 and is 40 long, so both end outlines fall outside the tile and a row of these
    // reads as one beam. Tile 55 is the same turned upright.
    toon(
        cr, [](cairo_t* k) { cairo_rectangle(k, -4, 9, 40, 14); }, c, 2.2, 0.5);
    break;
  }
  case 55: {
    Rgb c = chapter == 1 ? s.wood : s.metal;
    toon(
        cr, [](cairo_t* k) { cairo_rectangle(k, 9, -4, 14, 40); }, c, 2.2, 0.5);
    break;
  }
  // Ids without a case, 57 to 63, leave their cell empty.
  default: break;
  }
}

// The house has its own numbering, unrelated to drawTile. Ids above 15 draw nothing, not even
// wallpaper.
void drawHouseTile(cairo_t* cr, int id) {
  Rgb wall = palette("#c8a0d8"), trim = palette("#7a4c9c"), wood = palette("c1.wood"), gold = kGold;
  // Every picture of the set hangs on the wall, so each is drawn over the wallpaper: a cell it
  // takes shows the wall around it, not the dark behind the map.
  if (id >= 2 && id <= 15) drawHouseTile(cr, 0);
  switch (id) {
  case 0:
  case 1:
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, T, T); }, wall, 0);
    setColor(cr, light(wall, 0.2));
    // Stripes start at 4, 12, 20 and 28. The spacing of 8 divides the tile width, so the pattern
    // runs on across neighbouring tiles.
    for (double x = 4; x < T; x += 8) cairo_rectangle(cr, x, 0, 3, T);
    cairo_fill(cr);
    if (id == 1)
      toon(
          cr, [](cairo_t* k) { cairo_rectangle(k, -4, 22, 40, 10); }, trim, 2, 0.4);
    break;
  // The window looks out on a day sky with a cloud, in a wooden frame with a cross bar: a bright
  // opening in the wall, never a dark box.
  case 2:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 3, 3, 26, 26, 5); }, palette("c1.sky"), 2.5, 0.3);
    setColor(cr, withAlpha(kWhite, 0.9));
    pathEllipse(cr, 12, 20, 6, 3.5);
    pathEllipse(cr, 18, 19, 5, 4);
    cairo_fill(cr);
    stroke(
        cr,
        [](cairo_t* k) {
      cairo_move_to(k, 16, 4);
      cairo_line_to(k, 16, 28);
      cairo_move_to(k, 4, 16);
      cairo_line_to(k, 28, 16);
        },
        wood, 2.5);
    break;
  case 3:
  case 4:
    toon(
        cr,
        [id](cairo_t* k) {
      double x = id == 3 ? 2 : 14;
      // Starting at y = -3 puts the rounded upper corners mostly above the tile, where the clip
      // hides them. Id 3 covers x 2 to 18 and id 4 covers 14 to 30.
      pathRoundRect(k, x, -3, 16, 35, 6);
        },
        palette("ui.red"), 2.2, 0.5);
    break;
  case 5:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 1, 18, 30, 6, 2); }, wood, 2.2, 0.5);
    break;
  case 6:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 4, 4, 24, 24, 3); }, gold, 2.2, 0.5);
    flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 9, 9, 14, 14); }, palette("c1.sky"), 0);
    break;
  case 7:
    toon(
        cr,
        [](cairo_t* k) {
      pathPolygon(k, {8, 14, 24, 14, 28, 24, 4, 24});
        },
        palette("danger.hot"), 2, 0.5);
    break;
  case 8:
  case 9:
  case 10:
    toon(
        cr, [id](cairo_t* k) { pathRoundRect(k, id == 8 ? 2 : -6, 22, id == 9 ? 44 : 36, 9, 3); }, palette("ui.red"), 2,
        0.4);
    break;
  case 11:
    toon(
        cr,
        [](cairo_t* k) {
      pathBlob(k, {16, 4, 26, 12, 22, 22, 10, 22, 6, 12});
        },
        palette("c1.leaf"), 2, 0.5);
    toon(
        cr,
        [](cairo_t* k) {
      pathPolygon(k, {9, 22, 23, 22, 21, 31, 11, 31});
        },
        palette("c1.roof"), 2, 0.5);
    break;
  case 12:
    toon(
        cr, [](cairo_t* k) { pathEllipse(k, 16, 16, 12, 12); }, palette("ui.paper"), 2.5, 0.4);
    stroke(
        cr,
        [](cairo_t* k) {
      cairo_move_to(k, 16, 16);
      cairo_line_to(k, 16, 8);
      cairo_move_to(k, 16, 16);
      cairo_line_to(k, 22, 16);
        },
        kOutline, 2);
    break;
  case 13:
    toon(
        cr,
        [](cairo_t* k) {
      pathPolygon(k, {6, 0, 26, 0, 26, 28, 16, 22, 6, 28});
        },
        palette("ui.blue"), 2, 0.5);
    break;
  case 14:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 4, 10, 24, 22, 3); }, palette("c1.stone"), 2.2, 0.5);
    break;
  case 15:
    toon(
        cr, [](cairo_t* k) { pathRoundRect(k, 4, 2, 24, 30, 10); }, wood, 2.5, 0.5);
    setColor(cr, gold);
    pathEllipse(cr, 23, 18, 2, 2);
    cairo_fill(cr);
    break;
  default: break;
  }
}

// Draws a sheet of 8 by 8 cells, 256 units square. The size passed in is ignored, so the canvas
// has to be at least that large to hold all cells. The chapter value is either the word house or a
// number.
void tilesetKind(cairo_t* cr, const Line& p, double, double) {
  std::string which = p.str("chapter");
  for (int id = 0; id < 64; ++id) {
    cairo_save(cr);
    // Cells are filled row by row: id 56 has column 0 and row 7, so its origin is (0, 224). The
    // save and restore around each cell also keep its clip, and shifts such as the one for tile
    // 35, from leaking into the next.
    cairo_translate(cr, (id % 8) * T, (id / 8) * T);
    cairo_rectangle(cr, 0, 0, T, T);
    cairo_clip(cr);
    if (which == "house") drawHouseTile(cr, id);
    else drawTile(cr, id, int(parseNumber(p, which, "chapter")));
    cairo_restore(cr);
  }
}

// --- backdrops ---------------------------------------------------------------------------------

void sky(cairo_t* cr, const Line& p, double w, double h) {
  Rgb top = p.color("top"), bottom = p.color("bottom");
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  // The context holds its own reference to the source pattern, so releasing ours here leaks
  // nothing and leaves the context valid.
  cairo_pattern_destroy(g);
  std::string extra = p.str("extra", "");
  if (extra == "sun") {
    Rgb sun = p.color("sun", "#fff2b0");
    // Four faint discs with radii 154, 128, 102 and 76 lie on top of each other, so the glow
    // builds up towards the middle: 0.12 in the outer ring, and about 0.4 where all four overlap
    // (1 - 0.88^4).
    for (int i = 4; i >= 1; --i) {
      setColor(cr, withAlpha(sun, 0.12));
      pathEllipse(cr, w * 0.8, h * 0.2, 50 + i * 26, 50 + i * 26);
      cairo_fill(cr);
    }
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.8, h * 0.2, 52, 52); }, sun, 0);
  } else if (extra == "stars") {
    // The fixed seed makes the star field identical on each run. Unsigned arithmetic wraps by
    // definition, which the generator depends on.
    unsigned seed = 7;
    auto rnd = [&] {
      seed = seed * 1103515245u + 12345u;
      // Drops the low eight bits, which repeat in short cycles in this kind of generator. The
      // result lies between 0 and 0.9999.
      return (seed >> 8) % 10000 / 10000.0;
    };
    for (int i = 0; i < 140; ++i) {
      // A star takes four numbers in a fixed order: x, y, radius, then opacity. Adding or removing
      // a call to rnd moves all the stars after it. Radii range from 0.8 to just under 3; those
      // above 2.4 become four pointed sparkles.
      double x = rnd() * w, y = rnd() * h * 0.85, r = 0.8 + rnd() * 2.2;
      setColor(cr, withAlpha(palette("c3.star"), 0.5 + rnd() * 0.5));
      if (r > 2.4) pathStar(cr, x, y, r * 1.8, r * 0.5, 4);
      else pathEllipse(cr, x, y, r, r);
      cairo_fill(cr);
    }
    // a ringed planet and a moon
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.78, h * 0.26, 70, 70); }, palette("#8a5cc8"), 0);
    // A smaller, lighter disc shifted up and to the left leaves a darker crescent at the lower
    // right as the shaded side.
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.76, h * 0.24, 60, 60); }, palette("#a47ade"), 0);
    stroke(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.78, h * 0.26, 120, 22); }, withAlpha(palette("c3.cyan"), 0.7), 5);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.2, h * 0.18, 26, 26); }, palette("#d8dcf0"), 0);
  } else if (extra == "haze") {
    for (int i = 0; i < 4; ++i) {
      setColor(cr, withAlpha(palette("c2.haze"), 0.18));
      pathEllipse(cr, w * 0.3, h * 0.35, 120 + i * 70, 60 + i * 30);
      cairo_fill(cr);
    }
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.3, h * 0.35, 70, 70); }, palette("#fff0c8"), 0);
  }
  // far hills / dunes along the bottom
  std::string hills = p.str("hills", "");
  // The hills value is itself the colour, and an empty one means no hills.
  if (!hills.empty()) {
    Rgb hc = palette(hills);
    for (int layer = 0; layer < 2; ++layer) {
      // Layer 0 is the paler, farther ridge around 0.78 of the height. Layer 1 is drawn over it,
      // lower at 0.86, with longer waves and a shifted phase so the two do not run parallel.
      Rgb c = layer == 0 ? light(hc, 0.35) : light(hc, 0.15);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, h);
      // Running to w + 10 guarantees a sample at or beyond the right edge even if w is no multiple
      // of 10. The wave lengths are not tied to w, so unlike band this picture does not repeat
      // sideways.
      for (double x = 0; x <= w + 10; x += 10)
        cairo_line_to(
            cr, x,
            h * (0.78 + layer * 0.08) - 30 * std::sin(x / (160 + layer * 60) + layer * 2) - 14 * std::sin(x / 47.0));
      cairo_line_to(cr, w, h);
      cairo_close_path(cr);
      setColor(cr, c);
      cairo_fill(cr);
    }
  }
}

void cloud(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "c1.cloud");
  int variant = p.integer("v", 0);
  double outline = p.num("outline", 0);
  std::vector<double> bumps;
  // Variants 0, 1 and 2 give 3, 4 and 5 bumps; from 3 on the count repeats, but the sizes still
  // change because variant also shifts the sine.
  int n = 3 + variant % 3;
  auto path = [&](cairo_t* k) {
    for (int i = 0; i < n; ++i) {
      double t = (i + 0.5) / n;
      // The radius lies between 0.14 and 0.42 of h. A bump's lower end is at 0.62 h + 0.6 r, so
      // between about 0.70 h and 0.87 h, inside the base that spans 0.5 h to 0.92 h. That keeps
      // bumps and base in one piece. The cap on the horizontal radius ties the width of a bump to
      // its share of the cloud.
      double r = h * (0.28 + 0.14 * std::sin(i * 2.1 + variant));
      pathEllipse(k, w * (0.12 + 0.76 * t), h * 0.62 - r * 0.4, std::min(r * 1.25, w / n * 0.8), r);
    }
    pathRoundRect(k, w * 0.06, h * 0.5, w * 0.88, h * 0.42, h * 0.2);
  };
  // one silhouette: union of bumps, drawn flat with a lighter top
  cairo_save(cr);
  path(cr);
  // The bumps overlap each other and the base. Under the even-odd rule the overlaps would turn
  // into holes; the winding rule fills them as one shape.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setColor(cr, dark(c, 0.12));
  cairo_fill(cr);
  // Moves the second copy up and to the left, leaving the darker first one visible as a rim at the
  // lower right. cairo_fill has used up the path, so it must be built again, and after the shift.
  cairo_translate(cr, -3, -5);
  path(cr);
  setColor(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
  (void)outline;
}

// Buildings: a house/tower silhouette; far ones get tinted by the game.
void building(cairo_t* cr, const Line& p, double w, double h) {
  Rgb wall = p.color("wall"), roof = p.color("roof", "c1.roof");
  double outline = p.num("outline", 2.5);
  std::string style = p.str("style", "house");
  // Margin that keeps outlines off the canvas border: half of the default 2.5 line needs 1.25.
  double m = 3;
  if (style == "house") {
    double roofH = h * 0.32;
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, m + w * 0.08, roofH, w * 0.84 - 2 * m, h - roofH - m, 3); }, wall,
        outline);
    toon(
        cr,
        [&](cairo_t* k) {
      // The eaves reach 6 below the top of the wall and are drawn after it, so the roof hides the
      // wall's upper edge.
      pathPolygon(k, {m, roofH + 6, w / 2, m, w - m, roofH + 6});
        },
        roof, outline);
    // One window per full 40 units of width, but at least one. For w = 120 that is 3, centred at
    // 32.8, 60 and 87.2; the 7 subtracted below is half the window's width. The door comes later
    // and covers anything it overlaps.
    int cols = std::max(1, int(w / 40));
    for (int i = 0; i < cols; ++i) {
      double x = w * 0.16 + (w * 0.68) * (i + 0.5) / cols - 7;
      toon(
          cr, [&](cairo_t* k) { pathRoundRect(k, x, roofH + (h - roofH) * 0.2, 14, 16, 3); },
          p.color("window", "#ffe89a"), outline * 0.8, 0.3);
    }
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w / 2 - 9, h - m - 26, 18, 26, 6); }, dark(roof, 0.2), outline * 0.8,
        0.3);
  } else if (style == "tower") {
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.2, h * 0.18, w * 0.6, h * 0.82 - m, 4); }, wall, outline);
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.12, h * 0.2, w / 2, m, w * 0.88, h * 0.2});
        },
        roof, outline);
    // The number of windows follows the height: for h = 200 they start at 60, 94, 128 and 162, and
    // 196 is past the limit of 170.
    for (double y = h * 0.3; y < h * 0.85; y += 34)
      toon(
          cr, [&](cairo_t* k) { pathRoundRect(k, w / 2 - 6, y, 12, 18, 6); }, p.color("window", "#ffe89a"),
          outline * 0.8, 0.3);
  } else if (style == "windmill") {
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.3, h - m, w * 0.38, h * 0.3, w * 0.62, h * 0.3, w * 0.7, h - m});
        },
        wall, outline);
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.34, h * 0.32, w / 2, h * 0.18, w * 0.66, h * 0.32});
        },
        roof, outline);
    for (int i = 0; i < 4; ++i) {
      cairo_save(cr);
      cairo_translate(cr, w / 2, h * 0.3);
      // The sails form an X, starting at 45 degrees with a quarter turn between them. The context
      // is saved for each so that the turns do not add up. The hub is painted afterwards, over the
      // inner ends.
      cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
      toon(
          cr, [&](cairo_t* k) { pathRoundRect(k, 4, -7, w * 0.4, 14, 2); }, palette("ui.paper"), outline, 0.3);
      cairo_restore(cr);
    }
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.3, 6, 6); }, roof, outline);
  } else if (style == "factory") {
    // The chimney goes first so that the hall, whose roof lies above the chimney's foot at this
    // spot, covers its lower end. Its cap is added last.
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.62, m, w * 0.14, h * 0.6, 2); }, dark(wall, 0.1), outline);
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {m, h - m, m, h * 0.45, w * 0.25, h * 0.32, w * 0.25, h * 0.45, w * 0.5, h * 0.32, w * 0.5,
                      h * 0.45, w * 0.75, h * 0.32, w - m, h * 0.45, w - m, h - m});
        },
        wall, outline);
    setColor(cr, dark(wall, 0.3));
    for (double x = w * 0.1; x < w * 0.9; x += w * 0.2) cairo_rectangle(cr, x, h * 0.62, w * 0.1, h * 0.12);
    cairo_fill(cr);
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.6, m, w * 0.18, 10, 2); }, roof, outline);
  } else if (style == "tank") {
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.1, h * 0.25, w * 0.8, h * 0.75 - m, w * 0.2); }, wall, outline);
    stroke(
        cr,
        [&](cairo_t* k) {
      for (double y = h * 0.4; y < h * 0.95; y += 22) {
        cairo_move_to(k, w * 0.12, y);
        cairo_line_to(k, w * 0.88, y);
      }
        },
        dark(wall, 0.3), 2);
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.35, h * 0.12, w * 0.3, h * 0.16, 4); }, roof, outline);
  } else {  // "spire": station tower
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.25, h - m, w * 0.38, h * 0.2, w * 0.62, h * 0.2, w * 0.75, h - m});
        },
        wall, outline);
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.18, w * 0.3, h * 0.08); }, roof, outline);
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w / 2, h * 0.1);
      cairo_line_to(k, w / 2, m);
        },
        kOutline, 3);
    for (double y = h * 0.3; y < h * 0.9; y += 40) {
      setColor(cr, p.color("window", "c3.cyan"));
      cairo_rectangle(cr, w * 0.42, y, w * 0.16, 8);
      cairo_fill(cr);
    }
  }
}

// Palm, cactus and dead are complete in themselves and return early. Pine and the default share
// the trunk drawn in between, so without those returns a second trunk would be painted on top. An
// unknown style ends up as the round tree.
void tree(cairo_t* cr, const Line& p, double w, double h) {
  Rgb leaf = p.color("leaf", "c1.leaf"), trunk = p.color("trunk", "c1.wood");
  std::string style = p.str("style", "round");
  double outline = p.num("outline", 2.5);
  if (style == "palm") {
    toon(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w * 0.45, h - 2);
      cairo_curve_to(k, w * 0.5, h * 0.6, w * 0.6, h * 0.4, w * 0.56, h * 0.22);
      cairo_line_to(k, w * 0.64, h * 0.24);
      cairo_curve_to(k, w * 0.68, h * 0.45, w * 0.6, h * 0.7, w * 0.58, h - 2);
      cairo_close_path(k);
        },
        trunk, outline);
    for (int i = 0; i < 5; ++i) {
      // Angles from -18 to -162 degrees in steps of 36; negative points up because y grows
      // downwards. The fronds rise in a fan, and since the end point adds 20 and at most takes off
      // 10, their tips hang 10 to 17 below the crown.
      double a = -M_PI * (0.1 + 0.2 * i);
      toon(
          cr,
          [&](cairo_t* k) {
        double cx = w * 0.6, cy = h * 0.22;
        cairo_move_to(k, cx, cy);
        cairo_curve_to(k, cx + std::cos(a) * w * 0.3, cy + std::sin(a) * h * 0.2 - 10, cx + std::cos(a) * w * 0.45,
                       cy + std::sin(a) * h * 0.1, cx + std::cos(a) * w * 0.48, cy + 20 + std::sin(a) * 10);
        cairo_curve_to(k, cx + std::cos(a) * w * 0.3, cy + 4, cx, cy + 6, cx, cy);
          },
          leaf, outline, 0.5);
    }
    return;
  }
  if (style == "cactus") {
    toon(
        cr,
        [&](cairo_t* k) {
      pathRoundRect(k, w * 0.38, h * 0.1, w * 0.24, h * 0.9 - 2, w * 0.12);
      pathRoundRect(k, w * 0.1, h * 0.3, w * 0.18, h * 0.35, w * 0.09);
      pathRoundRect(k, w * 0.72, h * 0.22, w * 0.18, h * 0.3, w * 0.09);
      // Bridges between arm and trunk: this one spans 0.15 w to 0.45 w, reaching from the left
      // arm, 0.10 to 0.28, into the trunk, which begins at 0.38. Without the two bridges the arms
      // would float.
      pathRoundRect(k, w * 0.15, h * 0.55, w * 0.3, h * 0.1, 5);
      pathRoundRect(k, w * 0.55, h * 0.45, w * 0.3, h * 0.1, 5);
        },
        leaf, outline);
    return;
  }
  if (style == "dead") {
    // Drawn twice, first wider in the outline colour and then in the trunk colour, which leaves a
    // rim of 1.25. Both passes must list the same branches.
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w / 2, h);
      cairo_line_to(k, w / 2, h * 0.3);
      cairo_move_to(k, w / 2, h * 0.55);
      cairo_line_to(k, w * 0.2, h * 0.3);
      cairo_move_to(k, w / 2, h * 0.45);
      cairo_line_to(k, w * 0.8, h * 0.2);
        },
        kOutline, w * 0.12 + 2.5);
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w / 2, h);
      cairo_line_to(k, w / 2, h * 0.3);
      cairo_move_to(k, w / 2, h * 0.55);
      cairo_line_to(k, w * 0.2, h * 0.3);
      cairo_move_to(k, w / 2, h * 0.45);
      cairo_line_to(k, w * 0.8, h * 0.2);
        },
        trunk, w * 0.12);
    return;
  }
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.42, h * 0.5, w * 0.16, h * 0.5 - 2, 4); }, trunk, outline);
  if (style == "pine") {
    for (int i = 0; i < 3; ++i) {
      // The tiers span 0.05 to 0.40, 0.25 to 0.60 and 0.45 to 0.80 of the height and widen
      // downwards from 0.70 w to 0.90 w. Each lower tier is painted over the foot of the one
      // above, and the trunk stays visible below 0.80 h.
      double y = h * (0.05 + i * 0.2), yb = y + h * 0.35;
      toon(
          cr,
          [&](cairo_t* k) {
        pathPolygon(k, {w / 2, y, w * (0.85 + i * 0.05), yb, w * (0.15 - i * 0.05), yb});
          },
          i % 2 ? leaf : light(leaf, 0.1), outline, 0.7);
    }
  } else {
    toon(
        cr,
        [&](cairo_t* k) {
      pathBlob(k, {w * 0.5, 3, w * 0.8, h * 0.1, w - 3, h * 0.35, w * 0.85, h * 0.6, w * 0.5, h * 0.66, w * 0.15,
                   h * 0.6, 3, h * 0.35, w * 0.2, h * 0.1});
        },
        leaf, outline);
    setColor(cr, light(leaf, 0.3));
    pathEllipse(cr, w * 0.35, h * 0.22, w * 0.08, h * 0.05);
    cairo_fill(cr);
  }
}

void stone(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "c1.stone");
  int v = p.integer("v", 0);
  double outline = p.num("outline", 2.5);
  toon(
      cr,
      [&](cairo_t* k) {
    // v alters the outline in two ways: its parity moves the left shoulder between 0.45 h and 0.35
    // h, and its size pushes the right shoulder outwards by 0.05 w per step. At 6 that point
    // reaches the full width, so v is meant for small values.
    pathBlob(k, {3, h - 2, w * 0.1, h * (0.45 - 0.1 * (v % 2)), w * 0.4, h * 0.12, w * (0.7 + 0.05 * v), h * 0.25,
                 w - 3, h * 0.6, w - 4, h - 2});
      },
      c, outline);
  // The moss colour has no fallback, so it is read just when the key is there.
  if (p.has("moss"))
    toon(
        cr,
        [&](cairo_t* k) {
      pathBlob(k, {w * 0.3, h * 0.2, w * 0.55, h * 0.12, w * 0.7, h * 0.26, w * 0.5, h * 0.32});
        },
        p.color("moss"), outline * 0.8, 0.4);
}

// A horizontally seamless ground band: hills (type 2) or the near ground with bushes (type 0).
void band(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color"), top = p.color("top", "c1.grass");
  double outline = p.num("outline", 2.5);
  double amp = p.num("amp", 12);
  int waves = p.integer("waves", 2);
  std::string style = p.str("style", "hills");
  // Seamless because waves is an integer: from x = 0 to x = w both sines complete whole turns, the
  // second three times as many, so the heights at the two ends agree. The ridge stays within 1.35
  // amp of its level; with h = 200 and the defaults that is 80 plus or minus 16.2.
  auto ridge = [&](double x) {
    return h * p.num("level", 0.4) + amp * std::sin(x / w * 2 * M_PI * waves) +
           amp * 0.35 * std::sin(x / w * 2 * M_PI * waves * 3 + 1);
  };
  auto body = [&](cairo_t* k) {
    cairo_move_to(k, -4, h + 4);
    for (double x = -4; x <= w + 4; x += 4)
      cairo_line_to(k, x, style == "steps" ? std::round(ridge(x) / 24) * 24 : ridge(x));
    cairo_line_to(k, w + 4, h + 4);
    cairo_close_path(k);
  };
  flat(cr, body, c, 0);
  // top lip in the surface colour
  cairo_save(cr);
  body(cr);
  // Limits what follows to the ground shape. The next fill covers everything above the ridge moved
  // down by 10, so inside the clip just a lip of 10 remains in the surface colour. It also keeps
  // the stripes from showing above the ridge.
  cairo_clip(cr);
  cairo_new_path(cr);
  for (double x = -4; x <= w + 4; x += 4)
    cairo_line_to(cr, x, (style == "steps" ? std::round(ridge(x) / 24) * 24 : ridge(x)) + 10);
  cairo_line_to(cr, w + 4, -10);
  cairo_line_to(cr, -4, -10);
  cairo_close_path(cr);
  setColor(cr, top);
  cairo_fill(cr);
  // gentle stripes below for depth
  setColor(cr, dark(c, 0.1));
  for (double y = h * 0.65; y < h; y += 18) cairo_rectangle(cr, -4, y, w + 8, 6);
  cairo_fill(cr);
  cairo_restore(cr);
  if (outline > 0) {
    cairo_save(cr);
    // A separate open path along the ridge. Stroking body instead would also trace its sides and
    // bottom; here there is just the ridge line, which continues into the next copy of the band.
    cairo_new_path(cr);
    for (double x = -4; x <= w + 4; x += 4)
      cairo_line_to(cr, x, style == "steps" ? std::round(ridge(x) / 24) * 24 : ridge(x));
    setColor(cr, kOutline);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// The house backdrop: a cosy room wall with wainscot.
void houseWall(cairo_t* cr, const Line&, double w, double h) {
  // The same hex value as the wallpaper in drawHouseTile; change both to keep the tiles matched to
  // this backdrop.
  Rgb wall = palette("#c8a0d8");
  flat(
      cr, [&](cairo_t* k) { cairo_rectangle(k, 0, 0, w, h); }, wall, 0);
  setColor(cr, light(wall, 0.15));
  for (double x = 0; x < w; x += 48) cairo_rectangle(cr, x, 0, 20, h * 0.7);
  cairo_fill(cr);
  flat(
      cr, [&](cairo_t* k) { cairo_rectangle(k, 0, h * 0.7, w, h * 0.3); }, palette("c1.wood"), 0);
  setColor(cr, dark(palette("c1.wood"), 0.2));
  for (double x = 0; x < w; x += 96) cairo_rectangle(cr, x, h * 0.7, 6, h * 0.3);
  cairo_rectangle(cr, 0, h * 0.7, w, 8);
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    // Left edges at 0.12, 0.37, 0.62 and 0.87 of the width, while the windows are a fixed 120 by
    // 150. The last one therefore fits whole from a width of about 924, and the windows end above
    // the panelling from a height of about 273.
    double x = w * (0.12 + i * 0.25);
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, x, h * 0.15, 120, 150, 50); }, palette("c3.night"), 4);
    setColor(cr, palette("c3.star"));
    pathStar(cr, x + 40, h * 0.15 + 50, 8, 3, 4);
    pathStar(cr, x + 80, h * 0.15 + 95, 5, 2, 4);
    cairo_fill(cr);
    stroke(
        cr,
        [&](cairo_t* k) {
      // The cross bars sit at 60 and 75, half of the window's fixed size, so they have to change
      // along with it.
      cairo_move_to(k, x + 60, h * 0.15);
      cairo_line_to(k, x + 60, h * 0.15 + 150);
      cairo_move_to(k, x, h * 0.15 + 75);
      cairo_line_to(k, x + 120, h * 0.15 + 75);
        },
        kOutline, 4);
  }
}

}  // namespace

// The sole way into this code from outside, as everything above sits in the unnamed namespace. A
// new kind needs the same four parameters (context, line, width, height) and an entry here to be
// found by name.
void addWorldKinds(Kinds& k) {
  k["tileset"] = tilesetKind;
  k["sky"] = sky;
  k["cloud"] = cloud;
  k["building"] = building;
  k["tree"] = tree;
  k["stone"] = stone;
  k["band"] = band;
  k["housewall"] = houseWall;
}

}  // namespace art
