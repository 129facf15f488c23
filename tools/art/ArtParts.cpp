// Pieces of the skeleton rigs (heads, bodies, limbs, weapons, robot parts), each drawn upright in its
// own box; the rig places and turns them. The same pieces appear in the shop (weapons) so what the
// player buys is what the hero swings.
#include <cmath>

#include "Kinds.h"
#include "Rig.h"

namespace art {

void glyph(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c);

// Weapon n (1-8), blade up, grip at the bottom centre of a w x h box.
void drawWeapon(cairo_t* cr, int n, double w, double h) {
  // Coordinates start at the top left with y growing down, so guardY is the seam between blade and
  // grip. In a 44 x 120 box cx is 22, grip is 26.4 and guardY is 93.6.
  double cx = w / 2, grip = h * 0.22, guardY = h - grip;
  Rgb steel = palette("#dfe8f2"), gold = kGold, wood = palette("c1.wood");
  auto handle = [&](Rgb c) {
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - w * 0.08, guardY, w * 0.16, grip - 3, 3); }, c, 2.2, 0.4);
  };
  // The bar runs from guardY - 5 to guardY + 4, so it hides the seam. The sword cases therefore
  // call it last, after the blade and the handle.
  auto guard = [&](Rgb c, double gw) {
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - gw / 2, guardY - 5, gw, 9, 4); }, c, 2.2, 0.4);
  };
  // Later shapes cover earlier ones, so the order inside a case matters. Cases 4 to 7 draw their
  // own long shaft instead of using handle and guard. A number outside 1 to 7, such as 0 or 12,
  // lands in the default and gets the crystal blade rather than an error.
  switch (n) {
  case 1:  // Hood: a stout wooden practice sword
    toon(
        cr,
        [&](cairo_t* k) {
      // Points are a flat list of x, y pairs: left base, left shoulder, tip at y = 3, then the
      // same down the right side.
      pathPolygon(
          k, {cx - w * 0.16, guardY, cx - w * 0.16, h * 0.14, cx, 3, cx + w * 0.16, h * 0.14, cx + w * 0.16, guardY});
        },
        palette("#d8a868"), 2.5);
    handle(palette("#8c5a30"));
    guard(palette("#8c5a30"), w * 0.6);
    break;
  case 2:  // Blademail: broad steel blade with a gold guard
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(
          k, {cx - w * 0.2, guardY, cx - w * 0.22, h * 0.18, cx, 3, cx + w * 0.22, h * 0.18, cx + w * 0.2, guardY});
        },
        steel, 2.5);
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, cx, h * 0.12);
      cairo_line_to(k, cx, guardY - 6);
        },
        palette("#9aa8b8"), 2);
    handle(palette("#5c3c8c"));
    guard(gold, w * 0.8);
    break;
  case 3:  // Orchid: a curved violet saber
    toon(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, cx - w * 0.12, guardY);
      cairo_curve_to(k, cx - w * 0.2, h * 0.5, cx + w * 0.1, h * 0.2, cx + w * 0.32, 3);
      cairo_curve_to(k, cx + w * 0.3, h * 0.3, cx + w * 0.18, h * 0.6, cx + w * 0.12, guardY);
      cairo_close_path(k);
        },
        palette("#c890f0"), 2.5);
    handle(palette("#3c2a6e"));
    guard(palette("#f04ad2"), w * 0.55);
    break;
  case 4:  // Armlet: a battle axe
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - w * 0.06, h * 0.08, w * 0.12, h * 0.9, 3); }, wood, 2.2, 0.4);
    // Both axe blades share one path; closing the first and moving again starts the second. The
    // right blade bulges further than the left, and both cover the shaft drawn before them.
    toon(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, cx, h * 0.12);
      cairo_curve_to(k, cx + w * 0.5, h * 0.02, cx + w * 0.5, h * 0.42, cx, h * 0.36);
      cairo_close_path(k);
      cairo_move_to(k, cx, h * 0.12);
      cairo_curve_to(k, cx - w * 0.38, h * 0.08, cx - w * 0.38, h * 0.36, cx, h * 0.32);
      cairo_close_path(k);
        },
        steel, 2.5);
    break;
  case 5:  // Basher: a spiked mace
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - w * 0.07, h * 0.3, w * 0.14, h * 0.68, 3); }, wood, 2.2, 0.4);
    // The ball is sized by the box width alone, so it stays round in a tall box. The disc that
    // follows has radius 0.24 w, less than the star's inner 0.28 w, so the spikes stay visible
    // around it.
    toon(
        cr, [&](cairo_t* k) { pathStar(k, cx, h * 0.2, w * 0.42, w * 0.28, 8); }, palette("#9aa4b4"), 2.5);
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, cx, h * 0.2, w * 0.24, w * 0.24); }, palette("#b8c0cc"), 2.2, 0.5);
    break;
  case 6:  // Mjollnir: the storm hammer
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - w * 0.07, h * 0.25, w * 0.14, h * 0.73, 3); }, palette("#8c5a30"),
        2.2, 0.4);
    // The head covers the top of the shaft: at h = 120 the shaft starts at y = 30 and the head
    // ends at y = 39.
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - w * 0.45, 3, w * 0.9, h * 0.3, 6); }, palette("#a8b4c8"), 2.5);
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {cx + 2, h * 0.05, cx - w * 0.12, h * 0.17, cx, h * 0.17, cx - 3, h * 0.29, cx + w * 0.14,
                      h * 0.13, cx + 2, h * 0.13});
        },
        palette("#ffe23c"), 1.5, 0.4);
    break;
  case 7:  // Atos: a long halberd
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - w * 0.05, h * 0.15, w * 0.1, h * 0.83, 3); }, palette("#6c4c8c"),
        2.2, 0.4);
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {cx, 3, cx + w * 0.14, h * 0.2, cx, h * 0.26, cx - w * 0.14, h * 0.2});
        },
        steel, 2.5);
    toon(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, cx + w * 0.04, h * 0.2);
      cairo_curve_to(k, cx + w * 0.45, h * 0.15, cx + w * 0.45, h * 0.38, cx + w * 0.04, h * 0.36);
      cairo_close_path(k);
        },
        steel, 2.5);
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - w * 0.12, h * 0.36, w * 0.24, 6, 2); }, gold, 2, 0.4);
    break;
  default:  // Veil: a glowing crystal blade
    // The glow is three stacked ellipses at 0.15 opacity. The middle lies under all three and
    // reaches about 0.39 (1 - 0.85 cubed), while the rim gets one layer, which gives a stepped
    // falloff.
    for (int i = 3; i >= 1; --i) {
      setColor(cr, withAlpha(palette("c3.cyan"), 0.15));
      pathEllipse(cr, cx, h * 0.4, w * 0.18 * i, h * 0.14 * i);
      cairo_fill(cr);
    }
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k,
                  {cx - w * 0.17, guardY, cx - w * 0.1, h * 0.2, cx, 3, cx + w * 0.1, h * 0.2, cx + w * 0.17, guardY});
        },
        palette("#9af4ff"), 2.5);
    flat(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {cx - w * 0.04, guardY - 8, cx, h * 0.12, cx + w * 0.04, guardY - 8});
        },
        withAlpha(kWhite, 0.8), 0);
    handle(palette("#243466"));
    guard(palette("c3.magenta"), w * 0.7);
    break;
  }
}

void drawPiece(cairo_t* cr, const Line& p, double w, double h);  // ArtPieces.cpp

namespace {

// Weapons are handled here because they can be tilted inside their box. Other names go to
// drawPiece, which ignores the angle and fails on a name it does not know.
void part(cairo_t* cr, const Line& p, double w, double h) {
  std::string which = p.str("part");
  double angle = p.num("angle", 0) * M_PI / 180;
  if (which == "weapon") {
    // An upright weapon fills the box. A tilted one keeps a 44 x 120 size unless ww and wh say
    // otherwise, since its corners swing outward: at 45 degrees it spans about 116 x 116.
    double ww = p.num("ww", angle != 0 ? 44 : w), wh = p.num("wh", angle != 0 ? 120 : h);
    // Cairo applies the last transform first, so read these upward: the weapon's centre moves to
    // the origin, turns there, then goes to the middle of the box.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -ww / 2, -wh / 2);
    drawWeapon(cr, p.integer("weapon", 1), ww, wh);
    return;
  }
  drawPiece(cr, p, w, h);
}

// A picture of an actor drawn from its rig, placed at the bottom centre of the frame.
void rigpose(cairo_t* cr, const Line& p, double w, double h) {
  std::string rig = p.str("rig");
  std::string file = std::string(IRONLEAP_CONTENT_DIR) + "/rigs/" + rig + ".rig";
  Image img = renderRigPose(file, p.str("anim", ""), p.num("t", 0), p.num("scale", 1), p.str("skin", ""));
  // Recolours the first three bytes of each pixel and leaves the fourth alone, so the figure
  // becomes a one-colour silhouette with its shape intact.
  if (p.integer("shadow", 0))
    for (size_t i = 0; i < img.px.size(); i += 4) img.px[i] = 40, img.px[i + 1] = 36, img.px[i + 2] = 60;
  // The picture is shrunk to fit but not enlarged. A 192 x 128 image in a 100 x 100 box gives
  // min(1, 0.5, 0.75) = 0.5, so it is drawn 96 x 64 with its corner at (2, 34).
  double s = std::min({1.0, (w - 4) / img.w, (h - 4) / img.h});
  cairo_save(cr);
  // Maps x to w - x. It must come before the placement below, so that the mirrored picture stays
  // centred in the box.
  if (p.integer("flip", 0)) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_translate(cr, w / 2 - img.w * s / 2, h - 2 - img.h * s);
  cairo_scale(cr, s, s);
  paintImage(cr, img, 0, 0);
  cairo_restore(cr);
}

// An enemy figurine on a little plinth (the house decorations).
void figurine(cairo_t* cr, const Line& p, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.12, h * 0.8, w * 0.76, h * 0.18, 6); }, palette("c1.wood"), 2.5,
      0.5);
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.2, h * 0.84, w * 0.6, h * 0.06, 3); }, kGold, 1.5, 0.4);
  Line q = p;
  q.params["scale"] = p.str("scale", "1");
  cairo_save(cr);
  // The shorter height sets the feet on the plinth: for h = 100 they land at y = 82, just below
  // the plinth's top edge at 80 and above the gold strip at 84.
  rigpose(cr, q, w, h * 0.84);
  cairo_restore(cr);
}

}  // namespace

// Makes the drawing functions above reachable by kind name; they are local to this file, so a new
// one needs an entry here.
void addPartKinds(Kinds& k) {
  k["part"] = part;
  k["rigpose"] = rigpose;
  k["figurine"] = figurine;
}

}  // namespace art
