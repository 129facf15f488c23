// Interface pictures: buttons with glyphs, panels, bars, banners, stars, the HUD's icons. One neutral
// chrome family (slate panels, warm paper, gold trim) shared by every screen.
#include <cmath>

#include "Kinds.h"

namespace art {

// Glyphs are drawn white with an outline, centred on (cx, cy), about `s` points across.
void glyph(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c);

namespace {

// Keeps the centre of a w by h box in place while scaling. It changes the context without saving
// it, so a caller that needs the old transform back must save and restore around it.
void scaledAbout(cairo_t* cr, double w, double h, double s) {
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -w / 2, -h / 2);
}

// Draws base, face, gloss, then icon and label, in a design space that is mapped onto the picture.
// Fixed measures such as the margin and the outline therefore shrink with a pressed button as
// well.
void button(cairo_t* cr, const Line& p, double w, double h) {
  double s = p.num("scale", 1.0);
  // the art of a pressed button is the normal one at scale s, so both share one design size
  double bw = w / s, bh = h / s;
  // Together the shift and the scale fit the design box to the picture. With s = 0.9 and w = 90
  // the box is 100 wide: the scale maps it to 5..95 and the shift of -5 makes that 0..90.
  cairo_translate(cr, (w - bw) / 2, (h - bh) / 2);
  scaledAbout(cr, bw, bh, s);
  // From here on w and h mean the design size. The path functions below read them by reference, so
  // this must come before any drawing.
  w = bw, h = bh;
  Rgb c = p.color("color", "ui.button");
  std::string shape = p.str("shape", "circle");
  double m = 4;
  double alpha = p.num("alpha", 1);
  // The alpha parameter replaces the colour's own alpha. Base, face and gloss follow it, but icon
  // and label keep the opacity of their own colours.
  c.a = alpha;
  PathFn path;
  if (shape == "circle") path = [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w / 2 - m, h / 2 - m); };
  else
    path = [&](cairo_t* k) {
      // Any shape other than circle and pill ends up here as a rectangle with corners of 22% of
      // the shorter side.
      pathRoundRect(k, m, m, w - 2 * m, h - 2 * m, shape == "pill" ? h / 2 : std::min(w, h) * 0.22);
    };
  // a darker base under the face gives the button its thickness
  cairo_save(cr);
  cairo_translate(cr, 0, 3);
  flat(cr, path, withAlpha(dark(c, 0.45), alpha), 0);
  cairo_restore(cr);
  cairo_save(cr);
  // The face is drawn at 97% so that a thin rim of the base shows around it as well as below.
  scaledAbout(cr, w, h, 0.97);
  toon(cr, path, c, 3);
  cairo_restore(cr);
  // glossy cap
  cairo_save(cr);
  // The gloss is clipped to the button's shape so that it cannot spill over the edge. The restore
  // then lifts the clip before icon and label are drawn.
  path(cr);
  cairo_clip(cr);
  setColor(cr, withAlpha(kWhite, 0.22 * alpha));
  pathEllipse(cr, w * 0.45, h * 0.22, w * 0.38, h * 0.16);
  cairo_fill(cr);
  cairo_restore(cr);
  std::string icon = p.str("icon", "");
  std::string label = p.str("label", "");
  for (char& ch : label)
    if (ch == '_') ch = ' ';
  double isz = p.num("iconsize", std::min(w, h) * 0.5);
  // Icon and label both default to the centre. A button that has both needs ix, iy or ly to move
  // them apart.
  if (!icon.empty())
    glyph(cr, icon, w / 2 + p.num("ix", 0), h / 2 + p.num("iy", 0), isz, p.color("iconcolor", "#ffffff"));
  if (!label.empty()) text(cr, label, w / 2, h / 2 + p.num("ly", 0), p.num("textsize", h * 0.38));
}

// "board" and "paper" add an inner plate with bolts, "none" is a single flat plate, and any other
// style gives the frame alone. infoboard draws its background through this function too.
void panel(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "ui.panel");
  std::string style = p.str("style", "board");
  double m = p.num("margin", 6), r = p.num("radius", 26);
  auto outer = [&](cairo_t* k) { pathRoundRect(k, m, m, w - 2 * m, h - 2 * m, r); };
  if (style == "none") {  // a plain translucent plate
    flat(cr, outer, c, 0);
    // Leaving here also skips the title, so a plate of style "none" shows no text even when a
    // title is given.
    return;
  }
  cairo_save(cr);
  // The darker copy 4 units lower shows under the panel as its thickness.
  cairo_translate(cr, 0, 4);
  flat(cr, outer, dark(c, 0.5), 0);
  cairo_restore(cr);
  toon(cr, outer, c, 3.5, 0.6);
  if (style == "board" || style == "paper") {
    double in = p.num("inset", 18);
    Rgb inner = style == "paper" ? palette("ui.paper") : dark(c, 0.25);
    // The inset counts from the panel's edge, not the picture's. With the defaults the plate
    // starts at 6 + 18 = 24, and in a picture 300 wide it is 252 wide.
    flat(
        cr, [&](cairo_t* k) { pathRoundRect(k, m + in, m + in, w - 2 * (m + in), h - 2 * (m + in), r * 0.6); }, inner,
        2.5);
    // bolts in the corners
    for (double x : {m + in * 0.5, w - m - in * 0.5})
      for (double y : {m + in * 0.5, h - m - in * 0.5})
        toon(
            cr, [&](cairo_t* k) { pathEllipse(k, x, y, 4, 4); }, kGold, 1.5, 0.4);
  }
  std::string title = p.str("title", "");
  if (!title.empty()) {
    for (char& ch : title)
      if (ch == '_') ch = ' ';
    // ty counts from the top of the picture and by default follows the margin: 6 + 28 = 34.
    text(cr, title, w / 2, p.num("ty", m + 28), p.num("textsize", 30));
  }
}

void gear(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "#c0a060");
  int teeth = p.integer("teeth", 10);
  double R = std::min(w, h) / 2 - 4, r = R * 0.78;
  auto path = [&](cairo_t* k) {
    // Each tooth takes four points: two on the outer radius, two on the inner. Ten teeth give 40
    // points 9 degrees apart, so tip, slope, gap and slope are equally wide in angle.
    for (int i = 0; i < teeth * 4; ++i) {
      double a = i * M_PI * 2 / (teeth * 4);
      double rr = (i % 4 == 0 || i % 4 == 1) ? R : r;
      double x = w / 2 + std::cos(a) * rr, y = h / 2 + std::sin(a) * rr;
      if (i == 0) cairo_move_to(k, x, y);
      else cairo_line_to(k, x, y);
    }
    cairo_close_path(k);
  };
  toon(cr, path, c, 3, 0.5);
  // The hub is a darker disc painted on top, not a hole, so nothing behind the gear shows through.
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, R * 0.45, R * 0.45); }, dark(c, 0.3), 2.5);
}

void icon(cairo_t* cr, const Line& p, double w, double h) {
  // The default size leaves 4 units free on each side for the glyph's outline.
  glyph(cr, p.str("icon"), w / 2, h / 2, p.num("size", std::min(w, h) - 8), p.color("color", "#ffffff"));
}

// A HUD counter: the icon at the left end of a dark rounded plate. The HUD centres its "x N" label
// at about 0.6 of the picture's width, so the plate gives the number its own place beside the icon.
void hudplate(cairo_t* cr, const Line& p, double w, double h) {
  // The plate starts under the middle of the icon and ends 3 units before the right edge. With h =
  // 60 and w = 200 it runs from 30 to 197, and the icon, drawn later, covers its left end.
  double is = p.num("iconsize", h);
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, is * 0.5, h * 0.16, w - is * 0.5 - 3, h * 0.68, h * 0.34); },
      withAlpha(palette("ui.paneldeep"), 0.78), 2.5, 0.5);
  glyph(cr, p.str("icon"), is / 2, h / 2, is - 8, p.color("color", "#ffffff"));
}

void solid(cairo_t* cr, const Line& p, double, double) {
  setColor(cr, p.color("color", "#000000"));
  // Paint fills the whole clip area, so the size is not needed.
  cairo_paint(cr);
}

void softdot(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "#ffffff");
  double edge = p.num("edge", 0.25);
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
  // The colour stays full up to here and fades only over the outer part. With edge 0.25 and a
  // radius of 50 it is solid to 37.5. Beyond 50 the last stop continues, so the corners stay
  // clear.
  cairo_pattern_add_color_stop_rgba(g, 1 - edge, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

void ribbon(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "ui.red");
  double m = 4;
  // tails, then the band, then the text
  for (int side : {0, 1}) {
    // x0 is the outer end of the tail and x1 the inner one, mirrored for the right side. The inner
    // end reaches 0.16 of the width while the band starts at 0.1, so the band covers the join.
    double x0 = side ? w - m : m, x1 = side ? w - w * 0.16 : w * 0.16;
    toon(
        cr,
        [&](cairo_t* k) {
      // The last point lies inside the outer edge by 5% of the width and cuts the swallowtail
      // notch: 10 units deep at w = 200.
      pathPolygon(k,
                  {x0, h * 0.38, x1, h * 0.38, x1, h - m, x0, h - m, side ? x0 - w * 0.05 : x0 + w * 0.05, h * 0.68});
        },
        dark(c, 0.25), 3, 0.5);
  }
  toon(
      cr,
      [&](cairo_t* k) {
    cairo_move_to(k, w * 0.1, h * 0.2);
    // Both long edges bow upwards by the same amount, so the band keeps its height of 0.6 h. At
    // mid width it runs from about 0.09 to 0.69 of the height, which is why the text sits at 0.43
    // and not at half.
    cairo_curve_to(k, w * 0.35, h * 0.05, w * 0.65, h * 0.05, w * 0.9, h * 0.2);
    cairo_line_to(k, w * 0.9, h * 0.8);
    cairo_curve_to(k, w * 0.65, h * 0.65, w * 0.35, h * 0.65, w * 0.1, h * 0.8);
    cairo_close_path(k);
      },
      c, 3, 0.6);
  std::string t = p.str("text", "");
  for (char& ch : t)
    if (ch == '_') ch = ' ';
  if (!t.empty()) text(cr, t, w / 2, h * 0.43, p.num("textsize", h * 0.36), p.color("textcolor", "#ffffff"));
}

void label(cairo_t* cr, const Line& p, double w, double h) {
  std::string t = p.str("text");
  for (char& ch : t)
    if (ch == '_') ch = ' ';
  text(cr, t, w / 2, h / 2, p.num("textsize", h * 0.6), p.color("color", "#ffffff"));
}

// The slot bar behind the three chest icons of the HUD.
void slotbar(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "ui.blue");
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 3, 3, w - 6, h - 6, h / 2 - 3); }, withAlpha(c, 0.85), 3, 0.5);
  int slots = p.integer("slots", 3);
  // Five units stay free at each end and the rest is shared equally. With w = 160 and three slots
  // each gets 50, so the centres are at 30, 80 and 130.
  double sw = (w - 10) / slots;
  for (int i = 0; i < slots; ++i)
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, 5 + sw * (i + 0.5), h / 2, sw * 0.36, h * 0.3); },
        withAlpha(dark(c, 0.35), 0.9), 0);
}

// A star popping into its holder: grows with overshoot, then a flash ring, then settles.
void starpop(cairo_t* cr, const Line& p, double w, double h) {
  // i is the frame and n the number of frames; one call draws one picture of the animation.
  int i = p.integer("i", 0), n = p.integer("n", 1);
  // Runs from 0 on the first frame to 1 on the last. A single frame counts as the end, which shows
  // the settled star and avoids dividing by zero.
  double t = n > 1 ? double(i) / (n - 1) : 1;
  // Grows to 1.25 at t = 0.55, then shrinks back to 1. With five frames the sizes are 0, 0.57,
  // 1.14, 1.14 and 1. At the peak the star's radius is half the shorter side, so it still fits the
  // picture.
  double grow = t < 0.55 ? t / 0.55 * 1.25 : 1.25 - (t - 0.55) / 0.45 * 0.25;
  double R = std::min(w, h) * 0.4 * grow;
  if (t > 0.35 && t < 0.9) {
    // ring runs from 0 to 1 while the flash lasts: the radius grows from 0.3 to 0.48 of the
    // shorter side as the opacity falls to nothing.
    double ring = (t - 0.35) / 0.55;
    stroke(
        cr,
        [&](cairo_t* k) {
      pathEllipse(k, w / 2, h / 2, std::min(w, h) * 0.3 + ring * std::min(w, h) * 0.18,
                  std::min(w, h) * 0.3 + ring * std::min(w, h) * 0.18);
        },
        withAlpha(kDangerHot, 1 - ring), 4);
  }
  // The first frame of a sequence has radius 0, so the picture stays empty instead of showing a
  // speck of outline.
  if (R > 1)
    toon(
        cr, [&](cairo_t* k) { pathStar(k, w / 2, h / 2, R, R * 0.5, 5); }, kGold, 3);
}

void starholder(cairo_t* cr, const Line& p, double w, double h) {
  // Slightly larger than the 0.4 of a settled starpop, so in pictures of the same size a rim of
  // the holder stays visible around the star.
  double R = std::min(w, h) * 0.44;
  flat(
      cr, [&](cairo_t* k) { pathStar(k, w / 2, h / 2 + 2, R, R * 0.5, 5); },
      withAlpha(dark(palette("ui.panel"), 0.3), 0.9), 3);
  (void)p;
}

void redwarning(cairo_t* cr, const Line& p, double w, double h) {
  // a strip that fades from danger red at the screen edge to nothing (the edge is the top)
  Rgb c = p.color("color", "danger.main");
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  // Both stops share one colour and differ only in alpha, so the strip fades without changing hue.
  // The colour's own alpha is ignored.
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void hand(cairo_t* cr, const Line&, double w, double h) {
  // a pointing glove, fingertip at the top-left corner
  cairo_scale(cr, w / 100, h / 100);
  toon(
      cr,
      [](cairo_t* k) {
    pathBlob(k, {6, 4, 20, 10, 30, 34, 50, 30, 70, 36, 90, 50, 92, 80, 70, 96, 40, 92, 26, 70, 12, 44, 4, 16});
      },
      palette("#ffffff"), 3.5);
  // Two open curves drawn over the filled hand mark the folds between the fingers.
  stroke(
      cr,
      [](cairo_t* k) {
    cairo_move_to(k, 50, 31);
    cairo_curve_to(k, 52, 42, 50, 50, 48, 54);
    cairo_move_to(k, 70, 37);
    cairo_curve_to(k, 72, 48, 70, 54, 68, 58);
      },
      kOutline, 2.5);
  toon(
      cr, [](cairo_t* k) { pathRoundRect(k, 62, 80, 34, 18, 6); }, palette("ui.red"), 3);
}

void lock(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "#ffc828");
  double bw = w * 0.7, bh = h * 0.5;
  // The shackle is stroked twice, first 4 units wider in the outline colour, which leaves a border
  // of 2 on each side. Both passes must keep the same points.
  stroke(
      cr,
      [&](cairo_t* k) {
    cairo_arc(k, w / 2, h * 0.45, w * 0.22, M_PI, 2 * M_PI);
    cairo_line_to(k, w / 2 + w * 0.22, h * 0.5);
    // The arc ends on the right, so the left leg needs a new starting point. Without the move, a
    // line would run across the shackle.
    cairo_move_to(k, w / 2 - w * 0.22, h * 0.45);
    cairo_line_to(k, w / 2 - w * 0.22, h * 0.5);
      },
      kOutline, w * 0.12 + 4);
  stroke(
      cr,
      [&](cairo_t* k) {
    cairo_arc(k, w / 2, h * 0.45, w * 0.22, M_PI, 2 * M_PI);
    cairo_line_to(k, w / 2 + w * 0.22, h * 0.5);
    cairo_move_to(k, w / 2 - w * 0.22, h * 0.45);
    cairo_line_to(k, w / 2 - w * 0.22, h * 0.5);
      },
      palette("c1.stone"), w * 0.12);
  // Drawn after the shackle, the body covers the ends of its legs: they reach 0.5 of the height
  // and the body starts at 0.42.
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, (w - bw) / 2, h * 0.42, bw, bh, 8); }, c, 3);
  flat(
      cr,
      [&](cairo_t* k) {
    // The disc and the slot below it overlap and are filled as one path in one colour, so they
    // read as a single keyhole.
    pathEllipse(k, w / 2, h * 0.62, w * 0.06, w * 0.06);
    pathRoundRect(k, w / 2 - w * 0.03, h * 0.62, w * 0.06, h * 0.14, 2);
      },
      kOutline, 0);
}

// The mini-map frame and window.
void mapframe(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "ui.panel");
  double b = p.num("border", 10);
  // With the even-odd rule the inner rectangle becomes an opening. Both rectangles must be in one
  // path for that; under the default rule, two shapes running the same way round would fill solid.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  toon(
      cr,
      [&](cairo_t* k) {
    pathRoundRect(k, 3, 3, w - 6, h - 6, 18);
    // The border is measured from the outer rectangle, so with the default of 10 the opening
    // starts at 13.
    pathRoundRect(k, 3 + b, 3 + b, w - 6 - 2 * b, h - 6 - 2 * b, 10);
      },
      c, 3, 0.6);
  // The bolts sit at a fixed 12 units from the edges and do not follow the border parameter.
  for (double x : {12.0, w - 12})
    for (double y : {12.0, h - 12})
      toon(
          cr, [&](cairo_t* k) { pathEllipse(k, x, y, 4, 4); }, kGold, 1.5, 0.4);
}

void roundwindow(cairo_t* cr, const Line& p, double w, double h) {
  // Fills the picture to its edges without an outline. The default radius of 10 equals the corner
  // of the opening in mapframe.
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, 0, 0, w, h, p.num("radius", 10)); }, p.color("color", "#20283c"), 0);
}

// The world map of the chapter selection: an island, a desert and a space station on cards.
void chaptercard(cairo_t* cr, const Line& p, double w, double h) {
  // Chapters 1 to 3 have their own landmarks. Any other number gets the question mark, and 4 also
  // gets grey ground.
  int ch = p.integer("chapter", 1);
  bool open = p.integer("open", 1) != 0;
  Rgb ground = ch == 1 ? palette("c1.grass") : ch == 2 ? palette("c2.sand") : palette("c3.hull");
  Rgb under = ch == 1 ? palette("c1.earth") : ch == 2 ? palette("c2.ochre") : palette("c3.hulldeep");
  if (ch == 4) ground = palette("ui.grey"), under = dark(palette("ui.grey"), 0.3);
  // Runs after the chapter's colours are chosen, so it dulls whichever pair was picked. The
  // landmarks do not use this mix; they test open themselves and turn plain grey.
  if (!open) ground = mix(ground, palette("ui.grey"), 0.7), under = mix(under, palette("ui.grey"), 0.7);
  // floating island: rock underside and a top surface
  toon(
      cr,
      [&](cairo_t* k) {
    pathBlob(k, {w * 0.08, h * 0.5, w * 0.5, h * 0.44, w * 0.92, h * 0.5, w * 0.7, h * 0.75, w * 0.52, h * 0.95,
                 w * 0.32, h * 0.76});
      },
      under, 3.5);
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.5, w * 0.44, h * 0.14); }, ground, 3.5);
  // (x, y) is the foot of the trunk and s sets the scale. The trunk is 0.4 s tall and the crown
  // spans 0.25 s to 0.85 s above the foot, so it hides the trunk's top.
  auto treeAt = [&](double x, double y, double s, Rgb leaf) {
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, x - s * 0.08, y - s * 0.4, s * 0.16, s * 0.4, 3); }, palette("c1.wood"),
        2.5);
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, x, y - s * 0.55, s * 0.3, s * 0.3); }, leaf, 2.5);
  };
  Rgb leaf = open ? palette("c1.leaf") : palette("ui.grey");
  if (ch == 1) {
    treeAt(w * 0.3, h * 0.5, h * 0.35, leaf);
    treeAt(w * 0.68, h * 0.48, h * 0.28, leaf);
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.43, h * 0.3, w * 0.16, h * 0.18, 4); },
        open ? palette("ui.paper") : palette("ui.grey"), 2.5);
    // The roof is 0.03 of the width wider than the walls on each side and starts a little below
    // their top, so no gap shows.
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.4, h * 0.32, w * 0.51, h * 0.18, w * 0.62, h * 0.32});
        },
        open ? palette("c1.roof") : palette("ui.grey"), 2.5);
  } else if (ch == 2) {
    // The chimney comes before the hall so that the hall's front covers its lower end.
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.55, h * 0.16, w * 0.07, h * 0.3, 2); },
        open ? palette("c2.rust") : palette("ui.grey"), 2.5);
    toon(
        cr,
        [&](cairo_t* k) {
      // Each pair of points at 0.26 and 0.32 of the height is a slope with a straight drop behind
      // it, which gives the saw-tooth roof.
      pathPolygon(k, {w * 0.3, h * 0.5, w * 0.3, h * 0.32, w * 0.42, h * 0.26, w * 0.42, h * 0.32, w * 0.54, h * 0.26,
                      w * 0.54, h * 0.32, w * 0.68, h * 0.32, w * 0.68, h * 0.5});
        },
        open ? palette("c2.steel") : palette("ui.grey"), 2.5);
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.2, h * 0.34, w * 0.05, h * 0.16, 6); },
        open ? palette("c2.cactus") : palette("ui.grey"), 2.5);
  } else if (ch == 3) {
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w * 0.42, h * 0.5, w * 0.45, h * 0.18, w * 0.55, h * 0.18, w * 0.58, h * 0.5});
        },
        open ? palette("c3.navy") : palette("ui.grey"), 2.5);
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.5, h * 0.17, w * 0.12, h * 0.05); },
        open ? palette("c3.cyan") : palette("ui.grey"), 2.5);
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.27, h * 0.44, w * 0.08, h * 0.08); },
        open ? palette("c3.magenta") : palette("ui.grey"), 2.5);
  } else {
    text(cr, "?", w / 2, h * 0.32, h * 0.3, palette("ui.paper"));
  }
  std::string t = p.str("text", "");
  for (char& c : t)
    if (c == '_') c = ' ';
  if (!t.empty()) text(cr, t, w / 2, h * 0.86, h * 0.11);
}

// The result dialog's info board: a dark plate with the icons of its four counts (gold chests,
// enemies beaten, score, coins); the counts are labels the dialog puts beside them. Icon places are
// given in points from the board's bottom-left, as the dialog places its labels.
void infoboard(cairo_t* cr, const Line& p, double w, double h) {
  // The panel gets the same parameters, so style, title and margin work here as well. It has to
  // come first because it would cover the icons.
  panel(cr, p, w, h);
  struct Mark {
    const char* glyph;
    double x, y;
  } marks[] = {{"chest", p.num("chestx", 52), p.num("chesty", 115)},
               {"sword", p.num("killx", 44), p.num("killy", 28)},
               {"star", p.num("scorex", 246), p.num("scorey", 115)},
               {"coin", p.num("coinx", 204), p.num("coiny", 27)}};
  const double s = p.num("iconsize", 42);
  // The places count upwards from the bottom while the drawing counts down from the top, hence h -
  // y: on a board 160 high the chest's 115 lands at 45.
  for (const Mark& m : marks) glyph(cr, m.glyph, m.x, h - m.y, s, kWhite);
}

}  // namespace

// Links the kind names to the drawing functions, which are private to this file. A new picture
// needs its line here; helpers such as scaledAbout stay out because they draw nothing themselves.
void addUiKinds(Kinds& k) {
  k["infoboard"] = infoboard;
  k["button"] = button;
  k["panel"] = panel;
  k["gear"] = gear;
  k["icon"] = icon;
  k["solid"] = solid;
  k["softdot"] = softdot;
  k["ribbon"] = ribbon;
  k["label"] = label;
  k["slotbar"] = slotbar;
  k["hudplate"] = hudplate;
  k["starpop"] = starpop;
  k["starholder"] = starholder;
  k["redwarning"] = redwarning;
  k["hand"] = hand;
  k["lock"] = lock;
  k["mapframe"] = mapframe;
  k["roundwindow"] = roundwindow;
  k["chaptercard"] = chaptercard;
}

}  // namespace art
