// Short effects: hit sparks, the weapon flash, the water splash, shots, the shield bubble, glows and
// the sky showers. Bright cores, danger colours for anything that hurts.
#include <cmath>

#include "Kinds.h"

namespace art {

namespace {

// Position of frame i in an animation of n frames, from 0 at the first to 1 at the last: i = 2 of
// n = 5 gives 0.5. A single frame gives 0, which also avoids dividing by n - 1 = 0.
double frac(const Line& p) {
  int i = p.integer("i", 0), n = p.integer("n", 1);
  return n > 1 ? double(i) / (n - 1) : 0;
}

// The star grows from 45 % to 100 % of the half size while its opacity falls from 1 to 0.2. A
// smaller white star, turned 0.2 rad further, makes the bright core.
void spark(cairo_t* cr, const Line& p, double w, double h) {
  double t = frac(p);
  Rgb c = p.color("color", "danger.hot");
  double R = std::min(w, h) / 2 * (0.45 + 0.55 * t);
  double a = 1 - t * 0.8;
  flat(
      cr, [&](cairo_t* k) { pathStar(k, w / 2, h / 2, R, R * 0.35, 8, t * 0.6); }, withAlpha(c, a), t < 0.7 ? 2.5 : 0);
  flat(
      cr, [&](cairo_t* k) { pathStar(k, w / 2, h / 2, R * 0.55, R * 0.25, 8, t * 0.6 + 0.2); }, withAlpha(kWhite, a),
      0);
}

void slash(cairo_t* cr, const Line& p, double w, double h) {
  double t = frac(p);
  Rgb c = p.color("color", "#ffffff");
  // The sweep opens from a quarter turn at t = 0 to a half turn at t = 1, and its start moves on
  // by 0.5 rad.
  double a0 = -M_PI * 0.8 + t * 0.5, a1 = a0 + M_PI * (0.5 + 0.5 * t);
  double R = std::min(w, h) / 2 - 6;
  auto arc = [&](cairo_t* k) {
    cairo_arc(k, w / 2, h / 2, R, a0, a1);
    // The inner arc runs backwards on a smaller circle with a shifted centre, so the closed path
    // is a crescent. Run forwards, the path would cross itself.
    cairo_arc_negative(k, w / 2 + 8, h / 2 + 6, R * 0.72, a1 - 0.1, a0 + 0.3);
    cairo_close_path(k);
  };
  flat(cr, arc, withAlpha(palette("danger.hot"), 1 - t * 0.7), 2.5 * (1 - t));
  cairo_save(cr);
  // The same crescent again at 90 % about the frame's centre and moved 3 % right and down, so the
  // danger colour below it stays visible along the edge.
  cairo_translate(cr, w * 0.03, h * 0.03);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, 0.9, 0.9);
  cairo_translate(cr, -w / 2, -h / 2);
  flat(cr, arc, withAlpha(c, 1 - t * 0.7), 0);
  cairo_restore(cr);
}

void splash(cairo_t* cr, const Line& p, double w, double h) {
  double t = frac(p);
  Rgb c = palette("#8ad4ff");
  for (int k = 0; k < 7; ++k) {
    // y grows downwards, so negative angles point up: the seven drops fan from about 22 to 158
    // degrees above the water line.
    double a = -M_PI * (0.12 + 0.76 * k / 6.0);
    // The sine of k varies the reach from drop to drop but is the same in every frame, so a drop
    // keeps its path through the animation.
    double r = h * (0.25 + 0.6 * t) * (0.7 + 0.3 * std::sin(k * 1.7));
    double x = w / 2 + std::cos(a) * r * 0.9, y = h - 4 + std::sin(a) * r * (1 - t * 0.4);
    double s = (1 - t) * 6 + 2.5;
    flat(
        cr, [&](cairo_t* kk) { pathEllipse(kk, x, y, s, s * 1.3); }, withAlpha(c, 1 - t * 0.6), 2);
  }
  flat(
      cr, [&](cairo_t* kk) { pathEllipse(kk, w / 2, h - 5, w * 0.3 * (0.5 + t), 4); }, withAlpha(light(c, 0.3), 1 - t),
      2);
}

void orb(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0);
  Rgb c = p.color("color", "danger.main");
  // Odd frames are 8 % wider and even ones 8 % narrower. Heights are divided by the same factor,
  // so the area stays constant while the orb wobbles.
  double wob = 1 + 0.08 * ((i % 2) ? 1 : -1);
  for (int k = 3; k >= 1; --k) {
    setColor(cr, withAlpha(c, 0.2));
    pathEllipse(cr, w / 2, h / 2, (w / 2 - 2) * k / 3 * wob, (h / 2 - 2) * k / 3 / wob);
    cairo_fill(cr);
  }
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w * 0.26 * wob, h * 0.26 / wob); }, c, 2);
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.44, h * 0.42, w * 0.08, h * 0.07); }, withAlpha(kWhite, 0.9), 0);
}

// A plain shot pointing right: a hot slug with a fading streak behind it.
void bullet(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "danger.hot");
  // The three puffs get taller and denser towards the slug, with opacities 0.18, 0.32 and 0.46.
  for (int k = 0; k < 3; ++k) {
    double x = w * (0.12 + 0.14 * k);
    setColor(cr, withAlpha(c, 0.18 + 0.14 * k));
    pathEllipse(cr, x + w * 0.1, h / 2, w * 0.12, h * (0.18 + 0.05 * k));
    cairo_fill(cr);
  }
  toon(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.68, h / 2, w * 0.28, h / 2 - 1.5); }, c, 1.5);
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.74, h * 0.4, w * 0.1, h * 0.12); }, withAlpha(kWhite, 0.9), 0);
}

// Leaves the surface untouched, for entries that need a blank picture.
void nothing(cairo_t*, const Line&, double, double) {}

void bubbleShield(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0), n = p.integer("n", 1);
  // Frame i turns the glints by i/n of a full turn, so frame n would equal frame 0 and the loop
  // closes. n must not be 0.
  double ph = 2 * M_PI * i / n;
  Rgb c = palette("#6ad8ff");
  setColor(cr, withAlpha(c, 0.16));
  pathEllipse(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 4);
  cairo_fill(cr);
  stroke(
      cr, [&](cairo_t* k) { pathEllipse(k, w / 2, h / 2, w / 2 - 4, h / 2 - 4); }, withAlpha(c, 0.85), 3.5);
  for (int k = 0; k < 3; ++k) {
    double a = ph + k * 2 * M_PI / 3;
    flat(
        cr,
        [&](cairo_t* kk) {
      pathStar(kk, w / 2 + std::cos(a) * (w / 2 - 8), h / 2 + std::sin(a) * (h / 2 - 8), 6, 2, 4);
        },
        withAlpha(kWhite, 0.9), 0);
  }
  flat(
      cr, [&](cairo_t* k) { pathEllipse(k, w * 0.32, h * 0.26, w * 0.1, h * 0.06); }, withAlpha(kWhite, 0.6), 0);
}

void rays(cairo_t* cr, const Line& p, double w, double h) {
  Rgb c = p.color("color", "danger.hot");
  int n = p.integer("count", 12);
  for (int k = 0; k < n; ++k) {
    // With the default 12 rays one starts every 30 degrees, and each is 0.2 rad wide, about 11
    // degrees. From 32 rays on they overlap.
    double a = k * 2 * M_PI / n;
    setColor(cr, withAlpha(c, 0.55));
    cairo_move_to(cr, w / 2, h / 2);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, a - 0.1, a + 0.1);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  // The translucent discs lie on top of one another, so the middle comes out brightest.
  for (int k = 3; k >= 1; --k) {
    setColor(cr, withAlpha(palette("#fff6c8"), 0.3));
    pathEllipse(cr, w / 2, h / 2, w * 0.1 * k, h * 0.1 * k);
    cairo_fill(cr);
  }
}

void loadingFrame(cairo_t* cr, const Line& p, double w, double h) {
  int i = p.integer("i", 0);
  text(cr, "LOADING", w / 2, h * 0.3, h * 0.22);
  for (int k = 0; k < 3; ++k) {
    // Even frames light the two outer dots and odd frames the middle one, so two frames make a
    // full cycle.
    bool lit = (k + i) % 2 == 0;
    toon(
        cr,
        [&](cairo_t* kk) {
      pathEllipse(kk, w / 2 + (k - 1) * w * 0.18, h * 0.72, h * 0.1 * (lit ? 1.2 : 0.85), h * 0.1 * (lit ? 1.2 : 0.85));
        },
        lit ? kGold : palette("ui.grey"), 3);
  }
}

}  // namespace

// The drawing functions are local to this file and are reached through these names, some of which
// differ from the function's, as "loading" does.
void addEffectKinds(Kinds& k) {
  k["spark"] = spark;
  k["slash"] = slash;
  k["splash"] = splash;
  k["orb"] = orb;
  k["bullet"] = bullet;
  k["nothing"] = nothing;
  k["bubbleshield"] = bubbleShield;
  k["rays"] = rays;
  k["loading"] = loadingFrame;
}

}  // namespace art
