// Pickups (gold, gems of their own colours), boxes, chests, and the traps' pieces. Anything that
// hurts wears the danger red-orange.
#include <cmath>

#include "Kinds.h"

namespace art {

// Defined elsewhere. The declaration must stay outside the unnamed namespace below, or it would
// name a different, local function and linking would fail.
void glyph(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c);

namespace {

// The spinning coin: frame i of n shows the coin turned by i/n of a half turn.
void coin(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0), n = p.integer("n", 1);
  // Half a turn is enough for a loop because the coin looks the same from behind. With n = 4 the
  // width factors are 1, 0.71, 0.12 and 0.71.
  double a = M_PI * i / n;
  // The floor keeps the coin visible as a thin bar when it is edge-on and the cosine reaches 0.
  double sx = std::max(0.12, std::fabs(std::cos(a)));
  double R = std::min(w, h) / 2 - 3;
  // the rim (edge) shows as a darker slab behind the face when turned
  double edge = (1 - sx) * R * 0.25 + 1.5;
  // The slab is wider than the face by edge, and the face sits edge / 2 to the left, so the rim
  // shows on the right side alone. The corner radius is half the slab's width, which rounds it
  // fully.
  flat(
      cr,
      [&](cairo_t* k) {
    pathRoundRect(k, w / 2 - R * sx - edge / 2, h / 2 - R, 2 * R * sx + edge, 2 * R, R * sx + edge / 2);
      },
      kGoldDark, 2.5);
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2 - edge / 2, h / 2, R * sx, R); }, kGold, 2.5, 0.6);
  // On a narrow face the star would be an unreadable sliver, so it is left out.
  if (sx > 0.45) {
    cairo_save(cr);
    cairo_translate(cr, w / 2 - edge / 2, h / 2);
    // Scaling after the move to the face's centre squeezes the star about that centre, in step
    // with the coin's width.
    cairo_scale(cr, sx, 1);
    flat(
        cr, [&](cairo_t* k) { pathStar(k, 0, 0, R * 0.5, R * 0.22, 5); }, palette("#fff2a0"), 1.5);
    cairo_restore(cr);
  }
}

// The cut chooses the outline; a name other than diamond, square or drop gives the six-sided
// stone. The outlines keep a margin of m = 3 from the frame.
void gem(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color");
  std::string cut = p.str("cut", "round");
  double m = 3;
  if (cut == "diamond") {
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.22, m + h * 0.1, w * 0.78, m + h * 0.1, w - m, h * 0.38, w / 2, h - m, m, h * 0.38});
        },
        c, 2.5);
    // The facet lines: one across the widest part, a V down to the bottom point and an inverted V
    // up to the flat top. Each cairo_move_to starts a new piece, so the pieces are not joined. The
    // heights 0.38 and 0.1 repeat those of the outline and must change with it.
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, m, h * 0.38);
      cairo_line_to(k, w - m, h * 0.38);
      cairo_move_to(k, w * 0.35, h * 0.38);
      cairo_line_to(k, w / 2, h - m);
      cairo_line_to(k, w * 0.65, h * 0.38);
      cairo_move_to(k, w * 0.35, h * 0.38);
      cairo_line_to(k, w / 2, m + h * 0.1);
      cairo_line_to(k, w * 0.65, h * 0.38);
        },
        dark(c, 0.35), 1.5);
  } else if (cut == "square") {
    // The square stands on one corner, with its corners at the middles of the four sides.
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w / 2, m, w - m, h / 2, w / 2, h - m, m, h / 2});
        },
        c, 2.5);
    flat(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w / 2, h * 0.28, w * 0.72, h / 2, w / 2, h * 0.72, w * 0.28, h / 2});
        },
        light(c, 0.3), 0);
  } else if (cut == "drop") {
    toon(
        cr,
        [&](cairo_t* k) {
      // Two mirrored curves run from the tip at the top down the right side to the bottom middle
      // and back up the left.
      cairo_move_to(k, w / 2, m);
      cairo_curve_to(k, w * 0.9, h * 0.45, w - m, h - m, w / 2, h - m);
      cairo_curve_to(k, m, h - m, w * 0.1, h * 0.45, w / 2, m);
      cairo_close_path(k);
        },
        c, 2.5);
  } else {
    std::vector<double> xy;
    // Corners lie 60 degrees apart starting at the right, so the stone has a flat top and bottom
    // and fills about 87 % of the available height. The vector holds x and y in turn, as
    // pathPolygon takes them.
    for (int i = 0; i < 6; ++i)
      xy.push_back(w / 2 + std::cos(i * M_PI / 3) * (w / 2 - m)),
          xy.push_back(h / 2 + std::sin(i * M_PI / 3) * (h / 2 - m));
    toon(
        cr, [&](cairo_t* k) { pathPolygon(k, xy); }, c, 2.5);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w * 0.2, h * 0.2); }, light(c, 0.35), 0);
  }
  // Drawn after the branches so that the glint lies on top of whichever cut was chosen.
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.36, h * 0.3, w * 0.07, h * 0.05); }, withAlpha(kWhite, 0.9), 0);
}

void potion(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "ui.red");
  // The cork comes first because the neck, which starts at 0.16 of the height, covers its lower
  // end.
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.36, 3, w * 0.28, h * 0.18, 3); }, palette("c1.wood"), 2.5);
  toon(
      cr,
      [&](cairo_t* k) {
    // Belly and neck go into one path so that they are drawn as a single piece of glass.
    pathEllipse(k, w / 2, h * 0.6, w * 0.42, h * 0.37);
    pathRoundRect(k, w * 0.32, h * 0.16, w * 0.36, h * 0.2, 3);
      },
      palette("#dff4ff"), 2.5, 0.4);
  flat(
      cr,
      [&](cairo_t* k) {
    // Angles grow clockwise on screen, so this arc passes through the bottom. Closing it draws a
    // straight chord just below the belly's middle, which is the liquid's level surface.
    cairo_arc(k, w / 2, h * 0.6, w * 0.34, 0.15, M_PI - 0.15);
    cairo_close_path(k);
      },
      c, 0);
  glyph(cr, "cross", w / 2, h * 0.62, w * 0.3, kWhite);
}

void heartItem(cairo_t* cr, const Line& p, double w, double h) {
  glyph(cr, "heart", w / 2, h / 2, std::min(w, h) - 4, kWhite);
  // A nonzero plus adds a smaller sign over the lower right of the heart.
  if (p.integer("plus", 0)) glyph(cr, "plus", w * 0.72, h * 0.72, std::min(w, h) * 0.42, palette("ui.green"));
}

void energy(cairo_t* cr, const Line&, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.18, h * 0.12, w * 0.64, h * 0.84, 6); }, palette("ui.green"), 2.5);
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.38, 2, w * 0.24, h * 0.12, 2); }, palette("ui.grey"), 2);
  toon(
      cr,
      [&](cairo_t* k) {
    // The zigzag bolt is one closed outline, its points listed as x, y pairs in order round the
    // edge.
    pathPolygon(k, {w * 0.56, h * 0.2, w * 0.3, h * 0.58, w * 0.48, h * 0.58, w * 0.42, h * 0.88, w * 0.7, h * 0.46,
                    w * 0.52, h * 0.46});
      },
      palette("gem.yellow"), 2);
}

void shield(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "ui.blue");
  toon(
      cr,
      [&](cairo_t* k) {
    // The outline goes clockwise from the top middle to the right corner, the bottom point, the
    // left corner and back. The left half mirrors the right, so a change to one side needs the
    // same change on the other.
    cairo_move_to(k, w / 2, 3);
    cairo_curve_to(k, w * 0.75, h * 0.14, w - 3, h * 0.12, w - 3, h * 0.12);
    cairo_curve_to(k, w - 3, h * 0.6, w * 0.75, h * 0.85, w / 2, h - 3);
    cairo_curve_to(k, w * 0.25, h * 0.85, 3, h * 0.6, 3, h * 0.12);
    cairo_curve_to(k, 3, h * 0.12, w * 0.25, h * 0.14, w / 2, 3);
    cairo_close_path(k);
      },
      c, 2.5);
  glyph(cr, "star", w / 2, h * 0.45, w * 0.48, kWhite);
}

// Draws back to front: lid, then body, bands and lock. Open and closed chests share the body, so
// switching between them moves nothing below the seam.
void chestbig(cairo_t* cr, const Line& p, double w, double h) {
  bool open = p.integer("open", 0) != 0;
  Rgb wood = palette("#b0602c"), band = kGold;
  // The seam between lid and body, at 40 % of the height; the other parts are placed from it.
  double lidH = h * 0.4;
  if (open) {
    // lid thrown back, coins glinting inside
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.1, 3, w * 0.8, lidH * 0.6, 8); }, dark(wood, 0.1), 3);
    // The pile is centred just below the seam, and the body drawn afterwards hides its lower part,
    // so the coins seem to lie inside.
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, lidH + 4, w * 0.38, h * 0.1); }, kGold, 2.5);
    for (double x : {0.35, 0.5, 0.65})
      flat(
          cr, [&](cairo_t* k) { pathEllipse(k, w * x, lidH, w * 0.06, w * 0.06); }, light(kGold, 0.3), 2);
  } else {
    toon(
        cr,
        [&](cairo_t* k) {
      // The closed lid is an arch that starts and ends 4 below the seam; the body then covers
      // those ends.
      cairo_move_to(k, 4, lidH + 4);
      cairo_curve_to(k, 4, 2, w - 4, 2, w - 4, lidH + 4);
      cairo_close_path(k);
        },
        light(wood, 0.12), 3);
  }
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 4, lidH, w - 8, h - lidH - 4, 6); }, wood, 3);
  toon(
      cr,
      [&](cairo_t* k) {
    pathRoundRect(k, 4, lidH - 3, w - 8, 9, 3);
    // The upright bands start at the seam when the chest is open and up on the lid when it is
    // closed. Both end at h - 4: lidH + (h - lidH - 4) and 0.12h + (0.88h - 4) give the same
    // bottom.
    pathRoundRect(k, w * 0.2, open ? lidH : h * 0.12, w * 0.1, open ? h - lidH - 4 : h * 0.88 - 4, 3);
    pathRoundRect(k, w * 0.7, open ? lidH : h * 0.12, w * 0.1, open ? h - lidH - 4 : h * 0.88 - 4, 3);
      },
      band, 2.5, 0.5);
  // The lock bridges the seam, so it is drawn just for the closed chest.
  if (!open)
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.42, lidH - 4, w * 0.16, h * 0.22, 4); }, palette("ui.red"), 2.5,
        0.5);
}

// Breakable crates; v picks the look (plank, iron-banded, marked, pale).
void crate(cairo_t* cr, const Line& p, double w, double h) {
  int v = p.integer("v", 1);
  // Values outside 1 to 3 take the last colour, but the corner dots below need v to be exactly 4.
  Rgb c = v == 1 ? palette("c1.wood") : v == 2 ? palette("#a86a3c") : v == 3 ? palette("#d8a860") : palette("#8c8478");
  double m = 2;
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, m, m, w - 2 * m, h - 2 * m, 4); }, c, 2.5, 0.6);
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, m + 6, m + 6, w - 2 * m - 12, h - 2 * m - 12, 2); }, dark(c, 0.15), 2);
  stroke(
      cr,
      [&](cairo_t* k) {
    cairo_move_to(k, m + 7, m + 7);
    cairo_line_to(k, w - m - 7, h - m - 7);
      },
      kOutline, 5.5);
  // The same diagonal is drawn over itself: 3 wide in wood on 5.5 in the outline colour leaves a
  // dark border of 1.25 on either side.
  stroke(
      cr,
      [&](cairo_t* k) {
    cairo_move_to(k, m + 7, m + 7);
    cairo_line_to(k, w - m - 7, h - m - 7);
      },
      light(c, 0.1), 3);
  if (v == 2) {
    // The bands are 6 high and centred on 30 % and 70 % of the height, hence the y - 3.
    for (double y : {h * 0.3, h * 0.7})
      toon(
          cr, [&](cairo_t* k) { pathRoundRect(k, m, y - 3, w - 2 * m, 6, 2); }, palette("c2.steel"), 2, 0.4);
  } else if (v == 3) {
    glyph(cr, "star", w / 2, h / 2, w * 0.4, kGold);
  } else if (v == 4) {
    setColor(cr, dark(c, 0.4));
    // The four corner dots are gathered in one path and filled by the single cairo_fill after the
    // loops.
    for (double x : {m + 3.5, w - m - 3.5})
      for (double y : {m + 3.5, h - m - 3.5}) pathEllipse(cr, x, y, 1.6, 1.6);
    cairo_fill(cr);
  }
}

void bombbox(cairo_t* cr, const Line&, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 2, 2, w - 4, h - 4, 4); }, palette("danger.main"), 2.5, 0.6);
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, 2, h * 0.38, w - 4, h * 0.24, 0); }, palette("gem.yellow"), 0);
  // The yellow stripe reaches both sides of the box and paints over its outline there, so the
  // outline is drawn again on top.
  stroke(
      cr, [&](cairo_t* k) { pathRoundRect(k, 2, 2, w - 4, h - 4, 4); }, kOutline, 2.5);
  // Both radii come from the width, so the bomb stays round in a box that is not square.
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.52, w * 0.2, w * 0.2); }, kOutline, 0);
  stroke(
      cr,
      [&](cairo_t* k) {
    // The fuse rises from the bomb to the upper right and ends at 0.8 of the width, where the
    // spark is drawn over its end.
    cairo_move_to(k, w * 0.6, h * 0.38);
    cairo_curve_to(k, w * 0.7, h * 0.25, w * 0.8, h * 0.3, w * 0.8, h * 0.18);
      },
      kOutline, 2.5);
  toon(
      cr, [&](cairo_t* k) { pathStar(k, w * 0.8, h * 0.16, 6, 2.5, 6); }, kDangerHot, 1.2, 0.3);
}

// Box burst: planks flying outwards; i of n.
void boxburst(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0), n = p.integer("n", 1);
  // Starts at 1/n instead of 0, so the planks have already moved in the first frame. With n = 4, t
  // runs 0.25, 0.5, 0.75, 1 and the opacity about 0.94, 0.75, 0.44, 0, so the last frame has faded
  // out.
  double t = (i + 1.0) / n;
  double a = 1 - t * t;
  for (int k = 0; k < 7; ++k) {
    double ang = k * 2 * M_PI / 7 + 0.3;
    double r = t * std::min(w, h) * 0.42;
    // The last term lifts the whole burst by up to 10 as it spreads.
    double x = w / 2 + std::cos(ang) * r, y = h / 2 + std::sin(ang) * r - t * 10;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A plank starts out pointing away from the centre and tumbles 4 rad over the burst. It is
    // drawn around the origin, so it turns about its own middle.
    cairo_rotate(cr, ang + t * 4);
    toon(
        cr, [&](cairo_t* c) { pathRoundRect(c, -9, -3.5, 18, 7, 2); }, withAlpha(palette("c1.wood"), a), 2 * a + 0.5,
        0.4);
    cairo_restore(cr);
  }
  // The flash lives for the first 60 % of the burst; its opacity, 1 - t / 0.6, reaches 0 at that
  // moment, so it does not vanish with a jump.
  if (t < 0.6) {
    double r = std::min(w, h) * (0.2 + t * 0.3);
    flat(
        cr, [&](cairo_t* k) { pathStar(k, w / 2, h / 2, r, r * 0.55, 8, t); },
        withAlpha(palette("#fff2c0"), 1 - t / 0.6), 0);
  }
}

void spikes(cairo_t* cr, const Line& p, double w, double h) {
  bool blood = p.integer("blood", 0) != 0;
  // Without a count there is one spike per 16 of width: 64 wide gives 4. Below 16 the count is 0
  // and the loop draws nothing.
  int n = p.integer("count", int(w / 16));
  // The spikes share the full width evenly, so a given count stretches or narrows them.
  double sw = w / n;
  for (int i = 0; i < n; ++i) {
    double x = i * sw;
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {x + 2, h - 2, x + sw / 2, 3, x + sw - 2, h - 2});
        },
        palette("#cfd6e0"), 2.2, 0.5);
    flat(
        cr,
        [&](cairo_t* k) {
      // The coloured tip is always 6 wide and 10 high, whatever the size of the spike, and shares
      // its point at y = 3.
      pathPolygon(k, {x + sw / 2 - 3, 3 + 10, x + sw / 2, 3, x + sw / 2 + 3, 3 + 10});
        },
        blood ? palette("danger.deep") : palette("danger.main"), 1.5);
  }
}

void spikebase(cairo_t* cr, const Line&, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 1.5, 1.5, w - 3, h - 3, 3); }, palette("#6c6478"), 2.5, 0.5);
  setColor(cr, palette("danger.main"));
  // Marks 7 wide start every 14, so mark and gap are equal: at w = 32 they begin at 6 and 20.
  for (double x = 6; x < w - 4; x += 14) cairo_rectangle(cr, x, h / 2 - 2, 7, 4);
  cairo_fill(cr);
}

void spring(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0);
  // Height factors for rest, pressed and stretched. Later frames wrap round through i % 3, so i
  // must not be negative.
  double squash[] = {1.0, 0.55, 1.25};
  double s = squash[i % 3];
  double baseH = 8, topH = 9;
  // The 0.8 leaves room for the stretched frame, since 1.25 * 0.8 = 1. At h = 40 the coils take
  // 15.2 at rest and 19 stretched, which puts the top plate at 9.8 and then at 4, still inside the
  // frame.
  double coilH = (h - baseH - topH - 4) * s * 0.8;
  double top = h - baseH - coilH - topH;
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 2, h - baseH - 1, w - 4, baseH, 3); }, palette("c2.steel"), 2.2, 0.5);
  for (int c = 0; c < 3; ++c) {
    // The rings sit at 1/6, 1/2 and 5/6 of the coil height, so they close up and spread with it.
    double y = h - baseH - coilH * (c + 0.5) / 3;
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, y, w * 0.3, coilH / 7 + 2); }, palette("#c0c8d0"), 2, 0.4);
  }
  // The plate follows the top of the coils and is drawn last, over the upper ring.
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 2, top, w - 4, topH, 4); }, palette("ui.green"), 2.5, 0.5);
}

// Pieces of one bar: "center" is the middle section, "left" the hub with the start of the arm, and
// any other part the pointed end. The bar runs from 0.3 to 0.7 of the height in each of them, so a
// change to those numbers must be made in all three.
void rotpiece(cairo_t* cr, const Line& p, double w, double h) {
  std::string part = p.str("part");
  Rgb c = palette("#cfd6e0");
  if (part == "center") {
    // The bar overshoots the frame by 4 on both sides, which keeps its rounded ends out of the
    // picture so that neighbouring pieces join.
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, -4, h * 0.3, w + 8, h * 0.4, h * 0.2); }, c, 2.2, 0.5);
    flat(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {0, h * 0.3, w * 0.5, h * 0.18, w, h * 0.3});
      pathPolygon(k, {0, h * 0.7, w * 0.5, h * 0.82, w, h * 0.7});
        },
        palette("danger.main"), 1.5);
  } else if (part == "left") {
    // The arm starts under the hub and leaves through the right edge; the hub is drawn over it to
    // hide its rounded start.
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.5, h * 0.3, w * 0.5 + 4, h * 0.4, h * 0.2); }, c, 2.2, 0.5);
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w * 0.45, h * 0.45); }, palette("c2.steeldeep"), 2.5, 0.5);
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w * 0.18, h * 0.18); }, palette("danger.main"), 2, 0.5);
  } else {
    toon(
        cr,
        [&](cairo_t* k) {
      // The left edge lies at -4, outside the frame, so no end line shows where this piece meets
      // the bar.
      pathPolygon(k, {-4, h * 0.3, w * 0.5, h * 0.3, w - 2, h / 2, w * 0.5, h * 0.7, -4, h * 0.7});
        },
        c, 2.2, 0.5);
    flat(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.45, h * 0.34, w - 6, h / 2, w * 0.45, h * 0.66});
        },
        palette("danger.main"), 1.5);
  }
}

void keyswitch(cairo_t* cr, const Line&, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 3, h * 0.55, w - 6, h * 0.42, 5); }, palette("c2.steeldeep"), 2.5, 0.5);
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.3, w * 0.22, w * 0.22); }, kGold, 2.5);
  // A disc in the base's colour stands in for the hole in the key's ring.
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.3, w * 0.08, w * 0.08); }, palette("c2.steeldeep"), 2);
  toon(
      cr,
      [&](cairo_t* k) {
    // Shaft and bit share one path. The shaft overlaps both the ring and the base, so the key
    // looks stuck into it.
    pathRoundRect(k, w / 2 - 3.5, h * 0.4, 7, h * 0.3, 2);
    pathRoundRect(k, w / 2, h * 0.58, 10, 5, 1.5);
      },
      kGold, 2);
}

void plate(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color");
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 2, h * 0.55, w - 4, h * 0.42, 4); }, palette("c2.steeldeep"), 2.5, 0.5);
  // The button reaches down to 0.62 of the height, past the base's top at 0.55, so no gap shows
  // between them.
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.18, h * 0.2, w * 0.64, h * 0.42, h * 0.18); }, c, 2.5);
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.38, h * 0.32, w * 0.1, h * 0.06); }, withAlpha(kWhite, 0.7), 0);
}

void lamp(cairo_t* cr, const Line&, double w, double h) {
  for (int i = 3; i >= 1; --i) {
    setColor(cr, withAlpha(palette("#fff0a0"), 0.12));
    // The discs grow by 0.16 of the frame plus a fixed 6. The largest has a radius of 0.48w + 6,
    // which passes the frame's edge when w is below 300 and is cut off there.
    pathEllipse(cr, w / 2, h / 2, w * 0.16 * i + 6, h * 0.16 * i + 6);
    cairo_fill(cr);
  }
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w * 0.2, h * 0.2); }, palette("#fff6c0"), 2.5, 0.5);
}

void firebase(cairo_t* cr, const Line&, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 2, h * 0.25, w - 4, h * 0.75 - 2, 4); }, palette("#6c6478"), 2.5, 0.5);
  // The nozzle overlaps the top of the body and is drawn over it.
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.25, 2, w * 0.5, h * 0.3, 3); }, palette("#4c4658"), 2.5, 0.5);
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.32, 4, w * 0.36, h * 0.12, 2); }, palette("danger.main"), 0);
}

// Flame of a fire jet, base at the bottom centre. i of n grows, then flickers.
void flame(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0), n = p.integer("n", 1);
  // The flame reaches a third, two thirds and then its full height in frames 0 to 2, and stays
  // there.
  double grow = std::min(1.0, (i + 1.0) / 3);
  // The tip leans to alternate sides by 6 % of the width from frame to frame, which makes the
  // flicker.
  double flick = (i % 2) ? 0.06 : -0.06;
  double fh = h * grow, fw = w * (0.7 + 0.3 * grow);
  auto tongue = [&](double sx, double sy, double lean) {
    // The inner lambda copies what it uses: sx, sy and lean are parameters that are gone once
    // tongue returns, so capturing them by reference would leave it reading dead variables.
    return [=](cairo_t* k) {
      double cx = w / 2, by = h - 2, top = h - fh * sy;
      cairo_move_to(k, cx - fw * sx / 2, by - fw * sx * 0.2);
      cairo_curve_to(k, cx - fw * sx / 2, top + fh * 0.4, cx + lean * w, top + fh * 0.2, cx + lean * w, top);
      cairo_curve_to(k, cx + lean * w + fw * sx * 0.1, top + fh * 0.3, cx + fw * sx / 2, top + fh * 0.45,
                     cx + fw * sx / 2, by - fw * sx * 0.2);
      cairo_curve_to(k, cx + fw * sx / 2, by + 2, cx - fw * sx / 2, by + 2, cx - fw * sx / 2, by - fw * sx * 0.2);
      cairo_close_path(k);
    };
  };
  // Larger to smaller, so each hotter tongue lies on the one before. The middle one leans the
  // other way, which keeps the layers from moving as one.
  flat(cr, tongue(0.95, 0.98, flick), palette("danger.main"), 2.5);
  flat(cr, tongue(0.62, 0.7, -flick), palette("#ff8a2a"), 0);
  flat(cr, tongue(0.34, 0.42, flick), palette("danger.hot"), 0);
  (void)n;
}

void beam(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "danger.main");
  // The colours change along x only, so the beam stands upright and looks the same at any height;
  // copies stacked above each other join without a seam.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, 0.85);
  // Between 0.42 and 0.58 the pale core is fully opaque; on both sides the colour fades to nothing
  // at the edges.
  cairo_pattern_add_color_stop_rgba(g, 0.42, 1, 0.95, 0.7, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.58, 1, 0.95, 0.7, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this gives up just the one from
  // creation; without it the pattern would leak.
  cairo_pattern_destroy(g);
}

void emitter(cairo_t* cr, const Line&, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 3, h * 0.4, w - 6, h * 0.58, 6); }, palette("c2.steeldeep"), 2.5, 0.5);
  // The dome is centred just above the base's top edge and drawn over it, with the coloured eye on
  // top.
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.38, w * 0.3, h * 0.3); }, palette("#8c94a4"), 2.5, 0.5);
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.38, w * 0.14, h * 0.14); }, palette("danger.main"), 2, 0.5);
}

void glow(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0), n = p.integer("n", 1);
  // The half step makes the pulse symmetric: with n = 4 the sizes are about 0.75, 0.97, 0.97 and
  // 0.75, so the last frame leads back into the first.
  double pulse = 0.6 + 0.4 * std::sin(M_PI * (i + 0.5) / n);
  Rgb c = p.color("color", "danger.main");
  // From the outside in, so the small bright core at k = 1 lands on top of the three faint discs.
  for (int k = 4; k >= 1; --k) {
    setColor(cr, withAlpha(k == 1 ? palette("#fff2c0") : c, k == 1 ? 0.9 : 0.22));
    double r = std::min(w, h) / 2 * pulse * k / 4;
    pathEllipse(cr, w / 2, h / 2, r, r);
    cairo_fill(cr);
  }
}

void platform(cairo_t* cr, const Line& p, double w, double h) {
  bool end = p.str("part", "center") == "left";
  Rgb c = palette("#8a7ac8"), top = palette("ui.paper");
  // The left end begins inside the frame and shows its rounded corners; other parts begin at -6,
  // beyond the edge. Either way the width w - x0 + 6 ends at w + 6, so the right side runs on into
  // the next piece.
  double x0 = end ? 2 : -6;
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, x0, 3, w - x0 + 6, h - 6, 7); }, c, 2.5, 0.6);
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, x0 + 2, 5, w - x0 + 2, 7, 3); }, top, 0);
  stroke(
      cr, [&](cairo_t* k) { pathRoundRect(k, x0, 3, w - x0 + 6, h - 6, 7); }, kOutline, 2.5);
  setColor(cr, dark(c, 0.35));
  pathEllipse(cr, w * 0.5, h * 0.6, 2.2, 2.2);
  cairo_fill(cr);
}

void water(cairo_t* cr, const Line& p, double w, double h) {
  // At least 1, because n divides the phase below.
  int i = p.integer("i", 0), n = std::max(1, p.integer("n", 1));
  double ph = 2 * M_PI * i / n;
  Rgb c = palette("#3ca0e0");
  flat(
      cr, [&](cairo_t* k) { cairo_rectangle(k, 0, 0, w, h); }, c, 0);
  // the surface wave repeats exactly across the frame so columns join
  cairo_new_path(cr);
  // This path encloses the area between the top edge and the wave, whose height moves between y =
  // 5 and y = 11.
  cairo_move_to(cr, 0, 0);
  for (double x = 0; x <= w; x += 2) cairo_line_to(cr, x, 8 + 3 * std::sin(x / w * 2 * M_PI + ph));
  cairo_line_to(cr, w, 0);
  cairo_close_path(cr);
  setColor(cr, light(c, 0.3));  // the surface band: JPEG has no alpha, so no sky shows through
  cairo_fill(cr);
  cairo_new_path(cr);
  // The same formula as the band's lower edge, so the crest line lies exactly on it; change both
  // together. On an empty path the first cairo_line_to acts as a move, so no stray line leads in.
  for (double x = 0; x <= w; x += 2) cairo_line_to(cr, x, 8 + 3 * std::sin(x / w * 2 * M_PI + ph));
  setColor(cr, light(c, 0.6));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  setColor(cr, light(c, 0.25));
  for (int k = 0; k < 3; ++k) {
    // The glints drift 3 to the right per frame, and fmod brings one that passes the right edge
    // back in at the left.
    double x = std::fmod(w * (0.2 + 0.3 * k) + i * 3, w);
    cairo_rectangle(cr, x, 20 + k * 12, 10, 2.5);
  }
  cairo_fill(cr);
}

void gascloud(cairo_t* cr, const Line& p, double w, double h) {
  bool top = p.integer("top", 0) != 0;
  Rgb c = withAlpha(palette("#8ad03c"), 0.5);
  // The top piece leaves the upper 35 % clear for the bumps; other pieces fill the whole frame, so
  // they can be stacked below it.
  flat(
      cr, [&](cairo_t* k) { cairo_rectangle(k, 0, top ? h * 0.35 : 0, w, top ? h * 0.65 : h); }, c, 0);
  if (top)
    for (int i = 0; i < 3; ++i)
      flat(
          cr, [&](cairo_t* k) { pathEllipse(k, w * (i + 0.5) / 3, h * 0.38, w / 6 + 1, h * 0.14); }, c, 0);
  setColor(cr, withAlpha(palette("#c8f070"), 0.5));
  pathEllipse(cr, w * 0.3, h * 0.6, w * 0.1, h * 0.08);
  pathEllipse(cr, w * 0.7, h * 0.8, w * 0.07, h * 0.06);
  cairo_fill(cr);
}

void bubble(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0), n = p.integer("n", 1);
  Rgb c = palette("#9ae040");
  // Frame 0 is the whole bubble; the frames after it show it bursting.
  if (i == 0) {
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w / 2 - 3, h / 2 - 3); }, withAlpha(c, 0.8), 2);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.35, h * 0.35, w * 0.1, h * 0.08); }, withAlpha(kWhite, 0.8), 0);
    return;
  }
  // Reached from i = 1 on, so n must be at least 2 here. With n = 4 the burst frames get t = 1/3,
  // 2/3 and 1.
  double t = double(i) / (n - 1);
  for (int k = 0; k < 6; ++k) {
    // Six droplets, 60 degrees apart, move out from half to the full radius while shrinking from 4
    // towards 1. The radius comes from the width, so the ring is a circle in a frame that is not
    // square too.
    double a = k * M_PI / 3, r = (w / 2 - 4) * (0.5 + t * 0.5);
    flat(
        cr,
        [&](cairo_t* kk) {
      pathEllipse(kk, w / 2 + std::cos(a) * r, h / 2 + std::sin(a) * r, 3 * (1 - t) + 1, 3 * (1 - t) + 1);
        },
        withAlpha(c, 1 - t * 0.7), 1.5);
  }
}

}  // namespace

// Makes the file-local drawing functions available by name. The key is what counts for a lookup:
// "heart" draws with heartItem and "chest" with chestbig.
void addItemKinds(Kinds& k) {
  k["coin"] = coin;
  k["gem"] = gem;
  k["potion"] = potion;
  k["heart"] = heartItem;
  k["energy"] = energy;
  k["shield"] = shield;
  k["chest"] = chestbig;
  k["crate"] = crate;
  k["bombbox"] = bombbox;
  k["boxburst"] = boxburst;
  k["spikes"] = spikes;
  k["spikebase"] = spikebase;
  k["spring"] = spring;
  k["rotpiece"] = rotpiece;
  k["keyswitch"] = keyswitch;
  k["plate"] = plate;
  k["lamp"] = lamp;
  k["firebase"] = firebase;
  k["flame"] = flame;
  k["beam"] = beam;
  k["emitter"] = emitter;
  k["glow"] = glow;
  k["platform"] = platform;
  k["water"] = water;
  k["gascloud"] = gascloud;
  k["bubble"] = bubble;
}

}  // namespace art
