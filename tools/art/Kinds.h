// The table of drawing kinds: a content line names a kind ("button", "cloud", "tile", ...) and
// its key=value parameters; the kind draws the picture into a w x h canvas (y down, 1 px/point).
#pragma once
#include <functional>
#include <map>
#include <string>

#include <cairo.h>

#include "Source.h"

namespace art {

using KindFn = std::function<void(cairo_t* cr, const Line& p, double w, double h)>;
using Kinds = std::map<std::string, KindFn>;

// One function per family of pictures, each adding its kinds; Kinds.cpp lists them all.
void addUiKinds(Kinds& k);
void addItemKinds(Kinds& k);
void addWorldKinds(Kinds& k);
void addEffectKinds(Kinds& k);
void addPartKinds(Kinds& k);
void addSceneryKinds(Kinds& k);  // pieces of skeleton rigs

const Kinds& kinds();
// Draws kind `name` of line `p`; fails on the line for an unknown kind or a bad parameter.
void drawKind(cairo_t* cr, const std::string& name, const Line& p, double w, double h);

}  // namespace art
