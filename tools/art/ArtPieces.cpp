// Body pieces of the rigs. Filled in with the skeletons.
#include "Kinds.h"

namespace art {

void drawPiece(cairo_t*, const Line& p, double, double) { p.fail("unknown rig piece \"" + p.str("part") + "\""); }

}  // namespace art
