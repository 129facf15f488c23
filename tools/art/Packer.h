// Rectangle packer of the sprite sheets and skeleton atlas pages: skyline, bottom-left first,
// tallest pictures first, into the smallest power-of-two page that takes them all.
#pragma once
#include <vector>

namespace art {

struct PackItem {
  int w = 0, h = 0;
  int x = 0, y = 0;  // filled in: top-left on the page, y-down
};

struct PackResult {
  int width = 0, height = 0;
  bool ok = false;
};

// Places every item with `padding` pixels of empty space between pictures and around the edge.
// Fails (ok = false) when they do not fit in maxSize x maxSize.
PackResult pack(std::vector<PackItem>& items, int padding = 2, int maxSize = 4096);

}  // namespace art
