// Body pieces of the rigs, each drawn upright in its own box (the rig turns and places them).
// Characters are chunky: big heads, clear silhouettes, dark outlines.
#include <cmath>

#include "Kinds.h"

namespace art {

void glyph(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c);

namespace {

// The whites are mirrored around cx by s, but the iris and glint offsets are not, so both eyes
// look to the right. With r = 10 each iris sits 2.5 right of its white's centre. The glint goes
// last to stay on top of the iris.
void eyes(cairo_t* cr, double cx, double cy, double gap, double r, Rgb iris = kOutline) {
  for (double s : {-1.0, 1.0}) {
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, cx + s * gap, cy, r * 0.8, r); }, kWhite, 2);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, cx + s * gap + r * 0.25, cy + r * 0.1, r * 0.45, r * 0.6); }, iris, 0);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, cx + s * gap + r * 0.4, cy - r * 0.3, r * 0.18, r * 0.18); }, kWhite, 0);
  }
}

// Heads face right (the rig mirrors them for left-facing actors).
void head(cairo_t* cr, const Line& p, double w, double h) {
  std::string style = p.str("style", "cap");
  Rgb main = p.color("color", "hero1.main"), skin = p.color("skin", "skin.light"), hair = p.color("hair", "#6c3c24");
  // The face centre lies below the middle to leave room for hair, caps and antennas. A 100 x 100
  // box gives r = 42 and cy = 55, with the top of the face near y = 15. Offsets below are mostly
  // shares of r, so a head keeps its proportions at other sizes.
  double cx = w / 2, cy = h * 0.55, r = std::min(w, h) * 0.42;
  auto face = [&](Rgb c) {
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, cx, cy, r, r * 0.95); }, c, 3);
  };
  if (style == "cap" || style == "ponytail" || style == "spiky") {
    // The tail is drawn before the face so that the face hides its root.
    if (style == "ponytail")
      toon(
          cr,
          [&](cairo_t* k) {
        pathBlob(k, {cx - r * 0.7, cy - r * 0.5, cx - r * 1.2, cy - r * 0.1, cx - r * 1.15, cy + r * 0.7, cx - r * 0.75,
                     cy + r * 0.2});
          },
          hair, 3);
    face(skin);
    // The hair goes over the face first, then a headband in the main colour goes over the hair's
    // lower edge.
    if (style == "spiky") {
      toon(
          cr,
          [&](cairo_t* k) {
        pathPolygon(
            k, {cx - r,       cy - r * 0.1, cx - r * 0.95, cy - r * 0.95, cx - r * 0.55, cy - r * 0.8,  cx - r * 0.35,
                cy - r * 1.3, cx,           cy - r * 0.9,  cx + r * 0.3,  cy - r * 1.35, cx + r * 0.5,  cy - r * 0.85,
                cx + r * 1.0, cy - r * 0.9, cx + r * 0.95, cy - r * 0.2,  cx + r * 0.3,  cy - r * 0.45, cx - r * 0.4,
                cy - r * 0.35});
          },
          hair, 3);
      toon(
          cr, [&](cairo_t* k) { pathRoundRect(k, cx - r * 0.98, cy - r * 0.45, r * 1.96, r * 0.3, r * 0.12); }, main,
          2.5, 0.5);
    } else {
      // cap / hood in the hero colour with a brim pointing forward
      toon(
          cr,
          [&](cairo_t* k) {
        // Angles grow clockwise on screen because y points down, so 1.02 pi to 1.98 pi passes over
        // the top of the head. Closing the path adds the straight lower rim. The radius is
        // slightly larger than the face so the cap covers its edge.
        cairo_arc(k, cx, cy - r * 0.05, r * 1.02, M_PI * 1.02, M_PI * 1.98);
        cairo_close_path(k);
          },
          main, 3);
      // The brim starts just right of the centre and ends at 1.15 r, past the edge of the face,
      // which shows where the head is pointing.
      toon(
          cr, [&](cairo_t* k) { pathRoundRect(k, cx + r * 0.1, cy - r * 0.2, r * 1.05, r * 0.24, r * 0.12); },
          dark(main, 0.12), 2.5, 0.4);
      // This lock of hair lies over the face and cap, while the tail itself was already drawn
      // behind them.
      if (style == "ponytail")
        toon(
            cr, [&](cairo_t* k) { pathEllipse(k, cx - r * 0.55, cy + r * 0.05, r * 0.28, r * 0.36); }, hair, 2.5, 0.4);
    }
    // These features are shared by the three styles. The eyes and mouth are shifted to the right
    // of cx and the cheek to the left, which turns the face to the right.
    eyes(cr, cx + r * 0.28, cy + r * 0.2, r * 0.3, r * 0.2);
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, cx - r * 0.55, cy + r * 0.5, r * 0.13, r * 0.1); }, palette("#ff9a9a"), 0,
        0.3);
    // The arc runs through pi / 2, which is downward on screen, so the mouth is a smile.
    stroke(
        cr, [&](cairo_t* k) { cairo_arc(k, cx + r * 0.35, cy + r * 0.5, r * 0.16, 0.2, M_PI - 0.2); }, kOutline, 2.2);
  } else if (style == "robot" || style == "visor") {
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - r, cy - r * 0.9, r * 2, r * 1.85, r * 0.5); }, main, 3);
    // The panel runs from -0.55 r to 0.95 r around cx, off centre toward the front.
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, cx - r * 0.55, cy - r * 0.35, r * 1.5, r * 0.7, r * 0.3); },
        p.color("visor", "#2a3a6c"), 2.5, 0.4);
    if (style == "visor") {
      // Without an "eye" parameter the visor's two lights are cyan, while the antenna ball below
      // falls back to the foe eye colour. Setting "eye" recolours both.
      flat(
          cr,
          [&](cairo_t* k) {
        pathRoundRect(k, cx + r * 0.05, cy - r * 0.15, r * 0.3, r * 0.28, 3);
        pathRoundRect(k, cx + r * 0.5, cy - r * 0.15, r * 0.3, r * 0.28, 3);
          },
          p.color("eye", "c3.cyan"), 0);
    } else {
      flat(
          cr, [&](cairo_t* k) { pathEllipse(k, cx + r * 0.35, cy, r * 0.22, r * 0.22); }, p.color("eye", "foe.eye"), 2);
    }
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, cx, cy - r * 0.9);
      cairo_line_to(k, cx, cy - r * 1.25);
        },
        kOutline, 3);
    // Drawn after the antenna line to cover its end: the line stops at 1.25 r above the centre,
    // and the ball is centred at 1.3 r.
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, cx, cy - r * 1.3, r * 0.14, r * 0.14); }, p.color("eye", "foe.eye"), 2,
        0.4);
  } else if (style == "orc" || style == "beast") {
    // Both styles run the same drawing, so a beast differs from an orc just by the colours its
    // line gives.
    toon(
        cr,
        [&](cairo_t* k) {
      pathBlob(k, {cx - r, cy - r * 0.4, cx - r * 0.3, cy - r * 0.95, cx + r * 0.6, cy - r * 0.85, cx + r, cy,
                   cx + r * 0.85, cy + r * 0.8, cx - r * 0.2, cy + r * 0.95, cx - r * 0.95, cy + r * 0.5});
        },
        main, 3);
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {cx - r * 0.85, cy - r * 0.55, cx - r * 1.25, cy - r * 1.05, cx - r * 0.45, cy - r * 0.85});
        },
        dark(main, 0.1), 2.5, 0.4);
    // The brow slopes down toward the front, which gives the scowl. The eye is drawn afterwards
    // and overlaps its lower edge.
    flat(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {cx - r * 0.1, cy - r * 0.35, cx + r * 0.75, cy - r * 0.15, cx + r * 0.7, cy - r * 0.35, cx,
                      cy - r * 0.5});
        },
        dark(main, 0.45), 0);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, cx + r * 0.45, cy - r * 0.05, r * 0.16, r * 0.14); },
        p.color("eye", "foe.eye"), 2);
    toon(
        cr,
        [&](cairo_t* k) {
      // Two tusks in one path, each a triangle with its tip pointing up from the lower jaw.
      pathPolygon(k, {cx + r * 0.3, cy + r * 0.55, cx + r * 0.42, cy + r * 0.15, cx + r * 0.55, cy + r * 0.55});
      pathPolygon(k, {cx + r * 0.65, cy + r * 0.5, cx + r * 0.76, cy + r * 0.15, cx + r * 0.88, cy + r * 0.45});
        },
        palette("ui.paper"), 2, 0.3);
  } else if (style == "helmet" || style == "ninja" || style == "goggles") {
    face(skin);
    if (style == "ninja") {
      // The mask is slightly larger than the face and hides it completely, so the strip of skin
      // has to be painted again on top before the eyes. The strip spans -0.22 r to 0.2 r around
      // cy, and the eyes, 0.15 r tall each way, fit inside it.
      toon(
          cr, [&](cairo_t* k) { pathEllipse(k, cx, cy, r * 1.02, r * 0.97); }, main, 3);
      flat(
          cr, [&](cairo_t* k) { pathRoundRect(k, cx - r * 0.1, cy - r * 0.22, r * 1.05, r * 0.42, r * 0.2); }, skin, 2);
      eyes(cr, cx + r * 0.42, cy, r * 0.22, r * 0.15, palette("foe.eye"));
      toon(
          cr,
          [&](cairo_t* k) {
        // The loose end of the mask sticks out on the left, behind a head that faces right.
        pathBlob(k, {cx - r * 0.9, cy - r * 0.3, cx - r * 1.5, cy - r * 0.5, cx - r * 1.45, cy - r * 0.1});
          },
          dark(main, 0.1), 2, 0.3);
    } else {
      toon(
          cr,
          [&](cairo_t* k) {
        // Slightly more than a half circle, so the shell comes down past the middle of the face:
        // its flat lower edge lies about 0.22 r below cy.
        cairo_arc(k, cx, cy + r * 0.05, r * 1.08, M_PI * 0.95, M_PI * 2.05);
        cairo_close_path(k);
          },
          main, 3);
      if (style == "goggles") {
        flat(
            cr,
            [&](cairo_t* k) {
          // The front lens is narrower than the near one, as on a head turned partly to the side.
          // The lenses take the place of the eyes.
          pathEllipse(k, cx + r * 0.2, cy + r * 0.05, r * 0.3, r * 0.3);
          pathEllipse(k, cx + r * 0.75, cy + r * 0.05, r * 0.22, r * 0.28);
            },
            palette("#ffd84a"), 2.5);
      } else {
        eyes(cr, cx + r * 0.4, cy + r * 0.3, r * 0.25, r * 0.16, palette("foe.eye"));
        // The rim has to follow the eyes. It reaches down to 0.22 r below cy while the eyes start
        // at 0.14 r, so it cuts off their tops and makes them glare.
        toon(
            cr, [&](cairo_t* k) { pathRoundRect(k, cx - r * 1.1, cy + r * 0.02, r * 2.2, r * 0.2, 3); },
            dark(main, 0.15), 2.2, 0.4);
      }
      stroke(
          cr,
          [&](cairo_t* k) {
        cairo_move_to(k, cx + r * 0.3, cy + r * 0.7);
        cairo_line_to(k, cx + r * 0.7, cy + r * 0.65);
          },
          kOutline, 2.2);
    }
  } else if (style == "mouse") {
    // The ears are centred at -0.75 r and 0.35 r from cx, a pair pushed toward the back. They come
    // before the skull so that it covers their bases.
    for (double s : {-1.0, 1.0})
      toon(
          cr, [&](cairo_t* k) { pathEllipse(k, cx + s * r * 0.55 - r * 0.2, cy - r * 0.75, r * 0.42, r * 0.42); }, main,
          3, 0.5);
    toon(
        cr,
        [&](cairo_t* k) {
      // The outline stretches to 1.15 r on the right to form the snout. The nose is placed at 1.1
      // r, on its tip, and so must be drawn later.
      pathBlob(k, {cx - r * 0.9, cy - r * 0.3, cx - r * 0.2, cy - r * 0.7, cx + r * 0.6, cy - r * 0.2, cx + r * 1.15,
                   cy + r * 0.25, cx + r * 0.5, cy + r * 0.75, cx - r * 0.7, cy + r * 0.6});
        },
        main, 3);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, cx + r * 1.1, cy + r * 0.22, r * 0.14, r * 0.14); }, palette("#ff7a9a"),
        2);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, cx + r * 0.35, cy - r * 0.05, r * 0.14, r * 0.17); },
        p.color("eye", "foe.eye"), 2);
  } else {
    p.fail("unknown head style \"" + style + "\"");
  }
}

void torso(cairo_t* cr, const Line& p, double w, double h) {
  // The main colour is requested without a fallback here, whereas the belt has one.
  Rgb main = p.color("color"), belt = p.color("belt", "#4a3424");
  std::string style = p.str("style", "tunic");
  // One shape serves as fill, clip and final outline. Keeping it in a single place makes the three
  // match when the size or rounding changes.
  auto body = [&](cairo_t* k) { pathRoundRect(k, 3, 3, w - 6, h - 6, std::min(w, h) * 0.3); };
  toon(cr, body, main, 3);
  // The clip trims the belts and stripes, which are plain rectangles across the full width, to the
  // rounded body. The save and restore pair is needed because a cairo clip can otherwise only
  // shrink, and it would cut later drawing too.
  cairo_save(cr);
  body(cr);
  cairo_clip(cr);
  // A style that matches none of these branches leaves a plain body and raises no error, unlike an
  // unknown head style.
  if (style == "tunic") {
    flat(
        cr, [&](cairo_t* k) { cairo_rectangle(k, 0, h * 0.62, w, h * 0.14); }, belt, 0);
    flat(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.42, h * 0.6, w * 0.16, h * 0.18, 2); }, kGold, 1.5);
  } else if (style == "armor") {
    flat(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.2, h * 0.15, w * 0.6, h * 0.45, 6); }, light(main, 0.2), 2);
    flat(
        cr, [&](cairo_t* k) { cairo_rectangle(k, 0, h * 0.68, w, h * 0.1); }, belt, 0);
  } else if (style == "robot") {
    flat(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.25, h * 0.25, w * 0.5, h * 0.35, 5); }, palette("#2a3a6c"), 2);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.5, h * 0.42, w * 0.1, w * 0.1); }, p.color("light", "c3.cyan"), 0);
  } else if (style == "bomb") {
    flat(
        cr, [&](cairo_t* k) { cairo_rectangle(k, 0, h * 0.4, w, h * 0.2); }, palette("danger.main"), 0);
  }
  cairo_restore(cr);
  // The bands painted inside the clip cover the inner half of the first outline, so it is stroked
  // again without the clip.
  stroke(cr, body, kOutline, 3);
}

// An arm or a leg: a rounded limb with a hand or boot at the bottom end.
void limb(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color"), end = p.color("end", "skin.light");
  std::string kind = p.str("end_shape", "hand");
  // The end piece is sized by the width, so hands stay round on long and short limbs alike. For 20
  // x 50, ew is 19: the limb ends at y = 40.6 and the hand spans 31 to 48, overlapping it so that
  // no gap shows at the wrist.
  double ew = w * 0.95;
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.18, 2, w * 0.64, h - ew * 0.6, w * 0.3); }, c, 2.5, 0.5);
  // An end_shape other than boot or claw falls through to the round hand without an error.
  if (kind == "boot")
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.05, h - ew * 0.75, w * 0.95 - 1, ew * 0.72, ew * 0.3); }, end, 2.5,
        0.5);
  else if (kind == "claw")
    toon(
        cr,
        [&](cairo_t* k) {
      // Three points reach down to h - 2, at 0.95, 0.5 and 0.05 of the width, with notches between
      // them at h - 0.3 ew.
      pathPolygon(k, {w * 0.1, h - ew * 0.8, w * 0.9, h - ew * 0.8, w * 0.95, h - 2, w * 0.6, h - ew * 0.3, w * 0.5,
                      h - 2, w * 0.4, h - ew * 0.3, w * 0.05, h - 2});
        },
        end, 2.5, 0.5);
  else
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h - ew / 2 - 1, ew / 2 - 1, ew / 2 - 1); }, end, 2.5, 0.5);
}

// A round machine body (drones, the flying robot, bombs, the station core).
void pod(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color");
  // Each named style below draws itself and returns. Anything else, including a misspelt name,
  // reaches the drone at the end.
  std::string style = p.str("style", "drone");
  if (style == "bomb") {
    toon(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.58, w * 0.42, h * 0.4); }, c, 3);
    // The cap overlaps the top of the ball, and the fuse begins inside the cap, so the three parts
    // join without gaps.
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.38, h * 0.1, w * 0.24, h * 0.14, 3); }, palette("ui.grey"), 2.5,
        0.4);
    stroke(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w / 2, h * 0.12);
      cairo_curve_to(k, w * 0.55, h * 0.02, w * 0.7, h * 0.06, w * 0.72, 3);
        },
        kOutline, 2.5);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w * 0.36, h * 0.45, w * 0.1, h * 0.07); }, withAlpha(kWhite, 0.7), 0);
    return;
  }
  if (style == "missile") {
    // Drawn from back to front: the fins, the hull over them, then the nose. The nose starts at
    // 0.78 w, just before the hull ends at 0.8 w, and so hides its rounded end. The missile points
    // right.
    toon(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {3, h * 0.2, 3, h * 0.8, w * 0.18, h / 2});
        },
        palette("danger.main"), 2.5, 0.4);
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.1, h * 0.28, w * 0.7, h * 0.44, h * 0.2); }, c, 3);
    toon(
        cr,
        [&](cairo_t* k) {
      cairo_move_to(k, w * 0.78, h * 0.28);
      cairo_curve_to(k, w - 2, h * 0.35, w - 2, h * 0.65, w * 0.78, h * 0.72);
      cairo_close_path(k);
        },
        palette("danger.main"), 3, 0.4);
    return;
  }
  if (style == "shuriken") {
    toon(
        cr, [&](cairo_t* k) { pathStar(k, w / 2, h / 2, std::min(w, h) / 2 - 3, std::min(w, h) * 0.16, 4, 0.3); }, c,
        2.5, 0.5);
    flat(
        cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w * 0.1, w * 0.1); }, kOutline, 0);
    return;
  }
  if (style == "mine") {
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, 3, h * 0.45, w - 6, h * 0.5, h * 0.2); }, c, 3);
    toon(
        cr,
        [&](cairo_t* k) {
      // From pi to 2 pi the arc goes over the top, giving a dome whose flat side rests in the body
      // drawn before it.
      cairo_arc(k, w / 2, h * 0.5, w * 0.3, M_PI, 2 * M_PI);
      cairo_close_path(k);
        },
        dark(c, 0.15), 3, 0.5);
    // Spike positions are shares of the width, but each spike is 8 units wide at its base whatever
    // the box size.
    for (double x : {0.2, 0.5, 0.8})
      flat(
          cr,
          [&](cairo_t* k) {
        pathPolygon(k, {w * x - 4, h * 0.47, w * x, h * 0.3, w * x + 4, h * 0.47});
          },
          palette("#cfd6e0"), 2);
    return;
  }
  // drone / flyer: a rounded shell with an eye, mounts for rotors
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.5, w * 0.46, h * 0.42); }, c, 3);
  flat(
      cr,
      [&](cairo_t* k) {
    cairo_arc(k, w / 2, h * 0.5, w * 0.46, 0.1, M_PI - 0.1);
    cairo_close_path(k);
      },
      dark(c, 0.2), 0);
  // The dark underside has painted over part of the shell's outline, so the outline is drawn a
  // second time.
  stroke(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h * 0.5, w * 0.46, h * 0.42); }, kOutline, 3);
  // The lens sits left of the centre and its light slightly further left, so this body looks left,
  // whereas the heads look right.
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.3, h * 0.48, w * 0.16, h * 0.18); }, palette("#2a3a6c"), 2.5, 0.4);
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.28, h * 0.48, w * 0.08, h * 0.09); }, p.color("eye", "foe.eye"), 0);
}

void rotor(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "#cfd6e0");
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w / 2 - 2, h / 2 - 2); }, withAlpha(c, 0.9), 2.5, 0.4);
  // The hub has a fixed radius of 4, while the disc follows the box; a low, wide box gives a rotor
  // seen nearly edge on.
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, 4, 4); }, kOutline, 0);
}

// The boom: a puff cloud with a hot core (explosions of bombs, missiles, mines).
void boom(cairo_t* cr, const Line& p, double w, double h) {
  Rgb outer = p.color("color", "danger.main");
  double R = std::min(w, h) / 2 - 4;
  std::vector<double> xy;
  // Ten points, 36 degrees apart, alternate between the full radius and 0.78 of it to make the
  // lobes. In an 80 x 80 box R is 36, so the points lie at 36 and 28.08 from the centre. The hot
  // discs below reach 0.58 R at most, which keeps them inside the dents.
  for (int i = 0; i < 10; ++i) {
    double a = i * M_PI / 5, r = R * (i % 2 ? 0.78 : 1.0);
    xy.push_back(w / 2 + std::cos(a) * r), xy.push_back(h / 2 + std::sin(a) * r);
  }
  toon(
      cr, [&](cairo_t* k) { pathBlob(k, xy); }, outer, 3, 0.6);
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, R * 0.58, R * 0.58); }, palette("#ff9a2a"), 0);
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, R * 0.3, R * 0.3); }, palette("danger.hot"), 0);
}

// A smoke/dust puff of the death burst.
void puff(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "#ffffff");
  toon(
      cr,
      [&](cairo_t* k) {
    // The points stay between 0.12 and 0.88 of the box, leaving a margin for the curve and its
    // outline.
    pathBlob(k, {w * 0.15, h * 0.6, w * 0.3, h * 0.2, w * 0.6, h * 0.12, w * 0.88, h * 0.4, w * 0.8, h * 0.82, w * 0.4,
                 h * 0.88});
      },
      c, 2.5, 0.6);
}

void star(cairo_t* cr, const Line& p, double w, double h) {
  toon(
      cr,
      [&](cairo_t* k) {
    pathStar(k, w / 2, h / 2, std::min(w, h) / 2 - 3, std::min(w, h) * 0.22, p.integer("points", 5));
      },
      p.color("color", "gold.main"), 2.5);
}

void flag(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "ui.green");
  toon(
      cr,
      [&](cairo_t* k) {
    // The path starts at the pole side on the left and cuts a notch to 0.8 w on the right. The -2
    // is a control point: it pulls the top edge upward, but the curve does not reach it.
    cairo_move_to(k, 3, 3);
    cairo_curve_to(k, w * 0.4, -2, w * 0.6, h * 0.25, w - 3, h * 0.15);
    cairo_line_to(k, w * 0.8, h * 0.5);
    cairo_line_to(k, w - 3, h * 0.85);
    cairo_curve_to(k, w * 0.6, h * 0.95, w * 0.4, h * 0.7, 3, h - 3);
    cairo_close_path(k);
      },
      c, 3);
  // The icon is optional and sits left of the middle, because the notch takes space on the right.
  if (p.has("icon")) glyph(cr, p.str("icon"), w * 0.42, h / 2, std::min(w, h) * 0.5, kWhite);
}

void pole(cairo_t* cr, const Line& p, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.3, 6, w * 0.4, h - 8, w * 0.2); }, p.color("color", "#cfd6e0"), 2.5,
      0.5);
  // The knob is drawn last and centred near the pole's top edge, so it covers the end of the pole.
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, 7, w * 0.45, w * 0.45); }, kGold, 2.5, 0.5);
}

void portal(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "c3.cyan");
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 3, 3, w - 6, h - 6, w / 2 - 3); }, palette("c2.steeldeep"), 3);
  // The gradient goes from white at the centre to the portal colour at a distance of w / 2. Cairo
  // extends the last colour beyond that, so the far ends of a tall portal are filled evenly.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.55, 2, w / 2, h * 0.55, w / 2);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
  cairo_set_source(cr, g);
  // The opening leaves 8 units of frame at the top and sides but none at the bottom, where both
  // shapes end at h - 3, so the portal stands open to the ground. Its width is w - 22, so w has to
  // be greater than 22.
  pathRoundRect(cr, 11, 11, w - 22, h - 14, w / 2 - 11);
  cairo_fill(cr);
  // Cairo holds its own reference to the source, so this releases just the one created above.
  cairo_pattern_destroy(g);
}

void sign(cairo_t* cr, const Line& p, double w, double h) {
  std::string icon = p.str("icon", "arrow_right");
  Rgb board = p.color("color", "c1.wood");
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 3, 3, w - 6, h - 6, 10); }, board, 3);
  flat(
      cr, [&](cairo_t* k) { pathRoundRect(k, 9, 9, w - 18, h - 18, 6); }, light(board, 0.15), 0);
  // The skull is built from shapes here; other icon names are passed on to glyph. The "iconcolor"
  // parameter has no effect on the skull.
  if (icon == "skull") {
    toon(
        cr,
        [&](cairo_t* k) {
      pathEllipse(k, w / 2, h * 0.44, w * 0.28, h * 0.26);
      pathRoundRect(k, w * 0.34, h * 0.55, w * 0.32, h * 0.22, 4);
        },
        palette("ui.paper"), 2.5, 0.4);
    flat(
        cr,
        [&](cairo_t* k) {
      pathEllipse(k, w * 0.4, h * 0.44, w * 0.07, h * 0.08);
      pathEllipse(k, w * 0.6, h * 0.44, w * 0.07, h * 0.08);
        },
        kOutline, 0);
  } else {
    glyph(cr, icon, w / 2, h / 2, std::min(w, h) * 0.6, p.color("iconcolor", "danger.main"));
  }
}

void post(cairo_t* cr, const Line& p, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.3, 2, w * 0.4, h - 4, 3); }, p.color("color", "c1.wood"), 2.5, 0.5);
}

void bushEyes(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "c1.leaf");
  toon(
      cr,
      [&](cairo_t* k) {
    pathBlob(k, {4, h - 3, 8, h * 0.45, w * 0.3, h * 0.15, w * 0.6, h * 0.1, w * 0.85, h * 0.35, w - 4, h - 3});
      },
      c, 3);
  // The eyes show unless the line sets "eyes" to 0, which leaves an ordinary bush.
  if (p.integer("eyes", 1)) eyes(cr, w / 2, h * 0.5, w * 0.12, h * 0.1, palette("foe.eye"));
}

void trophy(cairo_t* cr, const Line& p, double w, double h) {
  bool lit = p.integer("lit", 1) != 0;
  // A trophy that is not lit uses the same glyph and size with grey in place of white, so the two
  // states line up when swapped.
  glyph(cr, "trophy", w / 2, h / 2, std::min(w, h) - 4, lit ? kWhite : palette("ui.grey"));
}

// Spider parts.
void spiderBody(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "foe.purple");
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.35, h * 0.5, w * 0.33, h * 0.45); }, c, 3.5);
  flat(
      cr, [&](cairo_t* k) { pathStar(k, w * 0.32, h * 0.45, h * 0.2, h * 0.1, 4); }, palette("danger.main"), 2);
  // The head overlaps the abdomen, from 0.58 w against the abdomen's edge at 0.68 w, and is
  // painted over it. The spider faces right.
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.78, h * 0.58, w * 0.2, h * 0.3); }, dark(c, 0.1), 3.5);
  // Lays out two columns and two rows: i % 2 picks the column and the integer division i / 2 the
  // row. For i = 3 the eye lands at 0.84 w, 0.58 h.
  for (int i = 0; i < 4; ++i)
    flat(
        cr,
        [&](cairo_t* k) {
      pathEllipse(k, w * (0.78 + 0.06 * (i % 2)), h * (0.48 + 0.1 * (i / 2)), w * 0.03, w * 0.03);
        },
        palette("foe.eye"), 1.5);
  toon(
      cr,
      [&](cairo_t* k) {
    pathPolygon(k, {w * 0.9, h * 0.78, w * 0.97, h * 0.95, w * 0.85, h * 0.86});
      },
      palette("ui.paper"), 2, 0.3);
}

void segment(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "foe.purple");
  // The corner radius is half the thickness, so the ends are fully round. The piece lies along x,
  // and the optional tip goes on its right end.
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 2, h * 0.2, w - 4, h * 0.6, h * 0.3); }, c, 2.5, 0.5);
  if (p.integer("tip", 0))
    flat(
        cr,
        [&](cairo_t* k) {
      pathPolygon(k, {w - 8, h * 0.25, w - 1, h / 2, w - 8, h * 0.75});
        },
        palette("ui.paper"), 2);
}

// The computer boss: a station core with a big screen face.
void core(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "c3.hull");
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 4, h * 0.1, w - 8, h * 0.8, 30); }, c, 3.5);
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, w * 0.15, h * 0.22, w * 0.7, h * 0.46, 18); }, palette("#10303c"), 3, 0.4);
  flat(
      cr,
      [&](cairo_t* k) {
    pathEllipse(k, w * 0.36, h * 0.42, w * 0.08, h * 0.1);
    pathEllipse(k, w * 0.64, h * 0.42, w * 0.08, h * 0.1);
      },
      p.color("eye", "c3.magenta"), 0);
  // The mouth reads the same parameter as the eyes, so the screen face keeps a single colour.
  stroke(
      cr,
      [&](cairo_t* k) {
    cairo_move_to(k, w * 0.35, h * 0.58);
    cairo_line_to(k, w * 0.65, h * 0.58);
      },
      p.color("eye", "c3.magenta"), 4);
  // The feet keep a width of 24 at other box sizes; with w = 200 the left one spans 28 to 52. They
  // start above the hull's lower edge, so they look attached to it.
  for (double x : {0.2, 0.8})
    toon(
        cr, [&](cairo_t* k) { pathRoundRect(k, w * x - 12, h * 0.78, 24, h * 0.2, 6); }, palette("danger.main"), 3,
        0.4);
}

void cannon(cairo_t* cr, const Line& p, double w, double h) {
  toon(
      cr, [&](cairo_t* k) { pathRoundRect(k, 3, h * 0.25, w - 6, h * 0.5, h * 0.2); }, p.color("color", "c2.steeldeep"),
      3, 0.5);
  // The red mark has a fixed x and width, so it stays at the left end however long the barrel is.
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, 8, h / 2, 4, h * 0.18); }, palette("danger.main"), 2);
}

void tail(cairo_t* cr, const Line& p, double w, double h) {
  // The same curve is stroked twice: 7 wide in the outline colour, then 3 wide in the tail colour,
  // which leaves a border of 2 on each side. Change both curves together or the border becomes
  // uneven.
  stroke(
      cr,
      [&](cairo_t* k) {
    cairo_move_to(k, w - 3, h / 2);
    cairo_curve_to(k, w * 0.6, h * 0.1, w * 0.3, h * 0.9, 3, h * 0.4);
      },
      kOutline, 7);
  stroke(
      cr,
      [&](cairo_t* k) {
    cairo_move_to(k, w - 3, h / 2);
    cairo_curve_to(k, w * 0.6, h * 0.1, w * 0.3, h * 0.9, 3, h * 0.4);
      },
      p.color("color", "#ff9ab0"), 3);
}

// Draws nothing, yet gives "box" an entry in the table below, so a rig can use such a part without
// triggering the unknown piece error.
void invisible(cairo_t*, const Line&, double, double) {}

void eyePair(cairo_t* cr, const Line& p, double w, double h) {
  eyes(cr, w / 2, h * 0.45, w * 0.22, h * 0.3, p.color("color", "foe.eye"));
  stroke(
      cr,
      [&](cairo_t* k) {
    // The brows are higher at the outer ends (0.08 h) than at the inner ones (0.22 h), which makes
    // the pair look angry.
    cairo_move_to(k, w * 0.1, h * 0.08);
    cairo_line_to(k, w * 0.4, h * 0.22);
    cairo_move_to(k, w * 0.9, h * 0.08);
    cairo_line_to(k, w * 0.6, h * 0.22);
      },
      kOutline, 3);
}

}  // namespace

void drawPiece(cairo_t* cr, const Line& p, double w, double h) {
  // Built once, on the first call. The keys are the names used in rig lines and may differ from
  // the function names, as with "bush" and "eyes". There is no "weapon" entry, since part()
  // handles that name before it calls this function.
  static const std::map<std::string, KindFn> pieces = {
      {"head", head},       {"torso", torso},   {"limb", limb},     {"pod", pod},
      {"rotor", rotor},     {"boom", boom},     {"puff", puff},     {"star", star},
      {"flag", flag},       {"pole", pole},     {"portal", portal}, {"sign", sign},
      {"post", post},       {"bush", bushEyes}, {"trophy", trophy}, {"spiderbody", spiderBody},
      {"segment", segment}, {"core", core},     {"cannon", cannon}, {"tail", tail},
      {"box", invisible},   {"eyes", eyePair},
  };
  std::string name = p.str("part");
  auto it = pieces.find(name);
  // The call below uses the iterator without another check, so this relies on p.fail not
  // returning.
  if (it == pieces.end()) p.fail("unknown rig piece \"" + name + "\"");
  it->second(cr, p, w, h);
}

}  // namespace art
