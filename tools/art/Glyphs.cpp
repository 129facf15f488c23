// The icon glyphs of buttons and HUD icons: bold white shapes with the game outline, or filled with
// their own colours (coin, heart, chest).
#include <cmath>

#include "Draw.h"
#include "Source.h"

namespace art {

// Draws one named icon in a square of side s centred on (cx, cy). Every branch works in a 100 by
// 100 space that is scaled to s, outlines included: at s = 50 the 6-unit outline comes out 3 wide.
// Parts are painted back to front, so the order of calls inside a branch decides what covers what.
// c colours the parts that name no colour of their own, and some icons ignore it altogether.
void glyph(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, cx - s / 2, cy - s / 2);
  cairo_scale(cr, s / 100, s / 100);
  const double o = 6;  // outline in glyph units (100 = glyph size)
  // A negative red can't be a real colour, so it marks "not given" and selects c. Shading runs at
  // half strength: the play triangle, 60 units on its shorter side, gets a shadow offset of 3.
  auto shape = [&](const PathFn& f, Rgb col = Rgb{-1, 0, 0, 1}) { toon(cr, f, col.r < 0 ? c : col, o, 0.5); };
  auto line = [&](const PathFn& f, double wdt, Rgb col = Rgb{-1, 0, 0, 1}) {
    // An outlined line is two strokes, the wide dark one first. A width of 14 is laid over one of
    // 26, which leaves 6 units of outline on each side.
    stroke(cr, f, kOutline, wdt + o * 2);
    stroke(cr, f, col.r < 0 ? c : col, wdt);
  };
  if (name == "arrow_left" || name == "arrow_right" || name == "arrow_up" || name == "back") {
    // Only a left arrow is drawn; the others are that arrow mirrored or turned about the centre
    // (50, 50). With y pointing down, a positive quarter turn takes left to up.
    cairo_translate(cr, 50, 50);
    if (name == "arrow_right") cairo_scale(cr, -1, 1);
    if (name == "arrow_up") cairo_rotate(cr, M_PI / 2);
    cairo_translate(cr, -50, -50);
    if (name == "back") {
      // The hooked shaft comes before the head so that the triangle covers its blunt start. The
      // arc runs clockwise from (64, 36) round the right side to (64, 80), and the last line leads
      // back to the left.
      line(
          [](cairo_t* k) {
        cairo_move_to(k, 34, 36);
        cairo_line_to(k, 64, 36);
        cairo_arc(k, 64, 58, 22, -M_PI / 2, M_PI / 2);
        cairo_line_to(k, 40, 80);
          },
          14);
      shape([](cairo_t* k) { pathPolygon(k, {8, 36, 38, 12, 38, 60}); });
    } else {
      shape([](cairo_t* k) { pathPolygon(k, {10, 50, 52, 12, 52, 34, 90, 34, 90, 66, 52, 66, 52, 88}); });
    }
  } else if (name == "sword" || name == "weapon") {
    cairo_translate(cr, 50, 50);
    // The sword is laid out upright and then turned an eighth anticlockwise, so its tip at (50, 2)
    // lands near (16, 16) and the pommel near (82, 82).
    cairo_rotate(cr, -M_PI / 4);
    cairo_translate(cr, -50, -50);
    shape([](cairo_t* k) { pathPolygon(k, {44, 62, 44, 14, 50, 2, 56, 14, 56, 62}); }, palette("#e8f0f8"));
    shape([](cairo_t* k) { pathRoundRect(k, 26, 60, 48, 12, 5); }, kGold);
    shape([](cairo_t* k) { pathRoundRect(k, 44, 70, 12, 22, 4); }, palette("c1.wood"));
    shape([](cairo_t* k) { pathEllipse(k, 50, 95, 7, 7); }, kGold);
  } else if (name == "jump") {
    shape([](cairo_t* k) { pathPolygon(k, {50, 6, 88, 46, 64, 46, 64, 70, 36, 70, 36, 46, 12, 46}); });
    shape([](cairo_t* k) { pathRoundRect(k, 30, 78, 40, 12, 6); });
  } else if (name == "pause") {
    // Both bars share one path, so toon() measures them together: the 56-unit span gives an offset
    // of 2.8, where a single 20-unit bar would give 1.
    shape([](cairo_t* k) {
      pathRoundRect(k, 22, 14, 20, 72, 6);
      pathRoundRect(k, 58, 14, 20, 72, 6);
    });
  } else if (name == "reset") {
    // The arc sweeps from -36 to 261 degrees, which leaves a gap of 63 degrees at the upper right
    // for the arrowhead drawn next.
    line([](cairo_t* k) { cairo_arc(k, 50, 52, 32, -M_PI * 0.2, M_PI * 1.45); }, 14);
    shape([](cairo_t* k) { pathPolygon(k, {70, 6, 92, 40, 58, 38}); });
  } else if (name == "home") {
    shape([](cairo_t* k) { pathPolygon(k, {20, 48, 20, 90, 80, 90, 80, 48}); });
    // The roof reaches down to y = 52 and the walls start at 48, so painting it second hides their
    // top edge.
    shape([](cairo_t* k) { pathPolygon(k, {6, 52, 50, 10, 94, 52}); }, palette("ui.red"));
    shape([](cairo_t* k) { pathRoundRect(k, 40, 62, 20, 28, 6); }, palette("c1.wood"));
  } else if (name == "play") {
    shape([](cairo_t* k) { pathPolygon(k, {26, 10, 86, 50, 26, 90}); });
  } else if (name == "next") {
    shape([](cairo_t* k) {
      pathPolygon(k, {8, 14, 50, 50, 8, 86});
      pathPolygon(k, {48, 14, 90, 50, 48, 86});
    });
  } else if (name == "more") {
    // Each dot is a shape of its own, shaded by its own size, unlike the bars of "pause".
    for (double x : {18.0, 50.0, 82.0}) shape([x](cairo_t* k) { pathEllipse(k, x, 50, 13, 13); });
  } else if (name == "rate" || name == "star") {
    // "star" is gold whatever c is, while "rate" passes the negative marker and so takes c.
    shape([](cairo_t* k) { pathStar(k, 50, 54, 46, 22, 5); }, name == "star" ? kGold : Rgb{-1, 0, 0, 1});
  } else if (name == "share") {
    // The links go first so that the three discs hide their ends. The second move_to starts a
    // separate stroke from the same left-hand point.
    line(
        [](cairo_t* k) {
      cairo_move_to(k, 26, 50);
      cairo_line_to(k, 74, 22);
      cairo_move_to(k, 26, 50);
      cairo_line_to(k, 74, 78);
        },
        10);
    for (auto [x, y] : {std::pair{26.0, 50.0}, {74.0, 22.0}, {74.0, 78.0}})
      shape([x, y](cairo_t* k) { pathEllipse(k, x, y, 16, 16); });
  } else if (name == "camera") {
    shape([](cairo_t* k) {
      pathRoundRect(k, 8, 26, 84, 60, 12);
      pathRoundRect(k, 34, 14, 32, 18, 5);
    });
    shape([](cairo_t* k) { pathEllipse(k, 50, 56, 20, 20); }, palette("c3.navy"));
  } else if (name == "shop" || name == "bag") {
    // The handle arc ends at y = 38, just inside the body that starts at 36, so the body must be
    // painted after it.
    line([](cairo_t* k) { cairo_arc(k, 50, 38, 18, M_PI, 2 * M_PI); }, 8);
    shape([](cairo_t* k) { pathRoundRect(k, 14, 36, 72, 56, 10); }, palette("ui.red"));
    shape([](cairo_t* k) { pathEllipse(k, 50, 64, 12, 12); }, kGold);
  } else if (name == "close") {
    // The ends are inset to 20 and 80 because the round caps add 9 units and the outline another
    // 6, which brings the cross to 5 and 95 within the box.
    line(
        [](cairo_t* k) {
      cairo_move_to(k, 20, 20);
      cairo_line_to(k, 80, 80);
      cairo_move_to(k, 80, 20);
      cairo_line_to(k, 20, 80);
        },
        18);
  } else if (name == "check") {
    // A single unbroken line, so the corner at (40, 78) gets a round join rather than two caps.
    line(
        [](cairo_t* k) {
      cairo_move_to(k, 14, 52);
      cairo_line_to(k, 40, 78);
      cairo_line_to(k, 86, 24);
        },
        18);
  } else if (name == "info") {
    shape([](cairo_t* k) {
      pathEllipse(k, 50, 20, 11, 11);
      pathRoundRect(k, 40, 38, 20, 52, 6);
    });
  } else if (name == "switch") {
    shape([](cairo_t* k) { pathPolygon(k, {8, 34, 36, 10, 36, 24, 80, 24, 80, 44, 36, 44, 36, 58}); });
    // This is the first arrow turned half round (50, 50): each point is 100 minus the matching
    // one, such as (8, 34) and (92, 66). A change to one needs the same change to the other.
    shape([](cairo_t* k) { pathPolygon(k, {92, 66, 64, 42, 64, 56, 20, 56, 20, 76, 64, 76, 64, 90}); });
  } else if (name == "role" || name == "life") {
    // c reaches only the cap, and only for "role"; "life" has a fixed cap colour.
    Rgb main = name == "life" ? palette("hero1.main") : c;
    shape([&](cairo_t* k) { pathEllipse(k, 50, 54, 36, 36); }, palette("skin.light"));
    // The cap's radius of 38 is a little more than the face's 36, so it covers the whole forehead
    // down to the brim at y = 48.
    shape(
        [&](cairo_t* k) {
      cairo_arc(k, 50, 50, 38, M_PI * 1.05, M_PI * 1.95);
      cairo_line_to(k, 88, 48);
      cairo_line_to(k, 12, 48);
      cairo_close_path(k);
        },
        main);
    // Fill and outline are the same colour, so the eyes come out 3 units larger all round than the
    // radii given.
    shape(
        [](cairo_t* k) {
      pathEllipse(k, 38, 60, 5, 7);
      pathEllipse(k, 62, 60, 5, 7);
        },
        kOutline);
  } else if (name == "honor" || name == "trophy") {
    shape([](cairo_t* k) { pathRoundRect(k, 30, 78, 40, 16, 4); }, palette("c1.wood"));
    shape([](cairo_t* k) { pathRoundRect(k, 44, 60, 12, 20, 3); }, kGold);
    // The handles come before the cup, which covers their inner ends.
    line(
        [](cairo_t* k) {
      cairo_arc(k, 22, 34, 12, M_PI * 0.5, M_PI * 1.5);
      // Without this move, cairo_arc would join the end of the left handle to the start of the
      // right one with a line across the cup.
      cairo_move_to(k, 78, 22);
      cairo_arc(k, 78, 34, 12, -M_PI * 0.5, M_PI * 0.5);
        },
        6, kGold);
    shape(
        [](cairo_t* k) {
      cairo_move_to(k, 22, 14);
      cairo_line_to(k, 78, 14);
      cairo_curve_to(k, 78, 50, 66, 64, 50, 64);
      cairo_curve_to(k, 34, 64, 22, 50, 22, 14);
      cairo_close_path(k);
        },
        kGold);
    shape([](cairo_t* k) { pathStar(k, 50, 36, 12, 5, 5); }, palette("ui.paper"));
  } else if (name == "gift") {
    shape([](cairo_t* k) { pathRoundRect(k, 12, 40, 76, 52, 6); }, palette("ui.red"));
    shape([](cairo_t* k) { pathRoundRect(k, 6, 28, 88, 18, 5); }, palette("ui.red"));
    // The ribbon is 64 high from y = 28, so it runs over the lid and down to the box's bottom edge
    // at 92. It has to follow both.
    shape([](cairo_t* k) { pathRoundRect(k, 42, 28, 16, 64, 3); }, kGold);
    line(
        [](cairo_t* k) {
      // Both loops of the bow leave the knot at (50, 28) and return to it, so one line draws the
      // pair.
      cairo_move_to(k, 50, 28);
      cairo_curve_to(k, 30, 2, 18, 20, 50, 28);
      cairo_curve_to(k, 82, 20, 70, 2, 50, 28);
        },
        6, kGold);
  } else if (name == "coin") {
    shape([](cairo_t* k) { pathEllipse(k, 50, 50, 44, 44); }, kGold);
    // The dark disc sits under a lighter one that is 2 smaller and moved 2 up and left. On the
    // left both end at x = 20, on the right at 80 and 76, so a dark crescent shows at the lower
    // right.
    flat(
        cr, [](cairo_t* k) { pathEllipse(k, 50, 50, 30, 30); }, kGoldDark, 0);
    flat(
        cr, [](cairo_t* k) { pathEllipse(k, 48, 48, 28, 28); }, light(kGold, 0.2), 0);
    shape([](cairo_t* k) { pathStar(k, 48, 49, 18, 8, 5); }, palette("#fff4b0"));
  } else if (name == "heart") {
    // Starts at the bottom tip and goes up the left side, meets the notch at (50, 26) and returns
    // down the right.
    shape(
        [](cairo_t* k) {
      cairo_move_to(k, 50, 90);
      cairo_curve_to(k, 10, 62, 2, 40, 10, 24);
      cairo_curve_to(k, 20, 4, 44, 6, 50, 26);
      cairo_curve_to(k, 56, 6, 80, 4, 90, 24);
      cairo_curve_to(k, 98, 40, 90, 62, 50, 90);
      cairo_close_path(k);
        },
        palette("ui.red"));
    flat(
        cr, [](cairo_t* k) { pathEllipse(k, 28, 30, 8, 6); }, withAlpha(kWhite, 0.8), 0);
  } else if (name == "cross") {
    shape(
        [](cairo_t* k) {
      pathRoundRect(k, 36, 8, 28, 84, 8);
      pathRoundRect(k, 8, 36, 84, 28, 8);
        },
        c);
  } else if (name == "chest" || name == "chestgray") {
    // The grey version swaps every colour but keeps the geometry, so both chests line up exactly.
    bool g = name == "chestgray";
    Rgb wood = g ? palette("ui.grey") : palette("c1.wood"), band = g ? dark(palette("ui.grey"), 0.2) : kGold;
    shape([&](cairo_t* k) { pathRoundRect(k, 8, 44, 84, 48, 6); }, wood);
    shape(
        [&](cairo_t* k) {
      cairo_move_to(k, 8, 46);
      cairo_curve_to(k, 8, 10, 92, 10, 92, 46);
      cairo_close_path(k);
        },
        light(wood, 0.1));
    // The bands go over both body and lid, and the lock is painted last because it overlaps the
    // horizontal band.
    shape(
        [&](cairo_t* k) {
      pathRoundRect(k, 8, 42, 84, 10, 3);
      pathRoundRect(k, 22, 14, 10, 78, 3);
      pathRoundRect(k, 68, 14, 10, 78, 3);
        },
        band);
    // In grey, the lock is darkened a second time from the band colour so that it still stands
    // out.
    shape([&](cairo_t* k) { pathRoundRect(k, 42, 44, 16, 18, 4); }, g ? dark(band, 0.2) : palette("ui.red"));
  } else if (name == "dot") {
    shape([](cairo_t* k) { pathEllipse(k, 50, 50, 40, 40); });
  } else if (name == "plus") {
    shape([](cairo_t* k) {
      pathRoundRect(k, 38, 10, 24, 80, 6);
      pathRoundRect(k, 10, 38, 80, 24, 6);
    });
  } else {
    // The state is restored before throwing, so a caller that catches the error gets its context
    // back with saves and restores balanced.
    cairo_restore(cr);
    throw std::runtime_error("unknown icon \"" + name + "\"");
  }
  cairo_restore(cr);
}

}  // namespace art
