// Rectangle packers of the resource tree.
//
// pack(): skyline, bottom-left first, tallest pictures first, into the smallest power-of-two page
// that takes them all (skeleton atlas pages and font pages, whose readers want whole pictures
// upright).
//
// packSheet(): the sprite sheets. Maximal rectangles with best-short-side fit, pictures may be
// turned a quarter clockwise, into the smallest page (sides in steps of 8 pixels, not necessarily
// powers of two: the engine clamps and never mipmaps sheets) that takes them, so a phone's texture
// memory holds pictures rather than empty corners.
#pragma once
#include <vector>

namespace art {

struct PackItem {
  int w = 0, h = 0;
  int x = 0, y = 0;      // filled in: top-left on the page, y-down
  bool rotated = false;  // filled in by packSheet: stored turned 90 degrees clockwise (h wide, w high)
};

struct PackResult {
  int width = 0, height = 0;
  bool ok = false;
};

// Places every item with `padding` pixels of empty space between pictures and around the edge.
// Fails (ok = false) when they do not fit in maxSize x maxSize.
PackResult pack(std::vector<PackItem>& items, int padding = 2, int maxSize = 4096);

// Places every item with `padding` pixels between pictures (none along the page's edges: sheets
// are sampled clamped, so an edge needs no gutter). Fails when they do not fit maxSide x maxSide.
PackResult packSheet(std::vector<PackItem>& items, int padding, int maxSide, bool allowRotation);

}  // namespace art
