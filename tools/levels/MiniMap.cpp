/*
 * Paints a level into an RGBA buffer, two pixels per tile each way, and encodes that buffer with
 * libpng. The tile grid goes down first and the objects follow in list order, so an object covers
 * the tiles under it and a later object covers an earlier one. The PNG writer takes both its
 * pixels and its dimensions from the drawing step.
 */
#include "MiniMap.h"

#include <cstdio>

#include <png.h>

namespace levels {

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

// One ground colour per chapter, matching the tile sets' mood; the rest is shared so that danger
// and loot read the same everywhere.
Rgba groundColour(int chapter) {
  if (chapter == 2) return {196, 150, 84, 255};
  if (chapter == 3) return {92, 120, 168, 255};
  return {126, 92, 58, 255};
}
constexpr Rgba kSky{18, 26, 44, 150};
constexpr Rgba kLedgeC{210, 200, 170, 255};
constexpr Rgba kWaterC{64, 150, 230, 230};
constexpr Rgba kDanger{236, 72, 40, 255};
constexpr Rgba kGold{250, 204, 40, 255};
constexpr Rgba kExit{90, 230, 110, 255};
constexpr Rgba kRecord{80, 220, 230, 255};
constexpr Rgba kPlatform{235, 235, 235, 255};

}  // namespace

std::vector<uint8_t> MiniMap::draw(const Level& l, int& width, int& height) {
  width = l.width * 2;
  height = l.height * 2;
  std::vector<uint8_t> px(size_t(width) * height * 4);
  // Takes tile units and overwrites pixels without blending, so the alpha of the last colour drawn
  // is what stays. Column 3, row 1, size 2 x 1 covers x 6..9 and y 2..3.
  auto fill = [&](int col, int row, int w, int h, Rgba c) {
    for (int y = row * 2; y < (row + h) * 2; ++y)
      for (int x = col * 2; x < (col + w) * 2; ++x) {
        // Clips per pixel, so an object that reaches past the map edge is cut off instead of
        // writing outside the buffer.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        uint8_t* p = &px[(size_t(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
  };
  const Rgba ground = groundColour(l.house ? 3 : l.chapter);
  for (int r = 0; r < l.height; ++r)
    for (int c = 0; c < l.width; ++c) {
      // Ledges and planks are tested before isSolid, so they keep the ledge colour whatever it
      // says of them.
      char k = l.grid[r][c];
      // Secret passages look like ground here too: the mini map does not give them away.
      Rgba col = k == kLedge || k == kPlank   ? kLedgeC
                 : isSolid(k) || k == kHidden ? ground
                 : k == kWater                ? kWaterC
                                              : kSky;
      fill(c, r, 1, 1, col);
    }
  for (auto& o : l.objects) {
    const std::string& id = o.id;
    // Hazards mark only the bottom tile row of their box: at row 4 with height 3, that is row 6.
    if (id == "Ground_Thorns" || id == "Ground_Thorns_2" || id == "H_Thorns" || id == "Fire" || id == "New_Fire" ||
        id == "Laser" || id == "Gas" || id == "Death" || id == "Rotator")
      fill(o.col, o.row + o.h - 1, o.w, 1, kDanger);
    else if (id == "GoldChest") fill(o.col, o.row, o.w, o.h, kGold);
    else if (id == "Pass") fill(o.col, o.row, o.w, o.h, kExit);
    else if (id == "Record_Point") fill(o.col, o.row, o.w, o.h, kRecord);
    else if (o.group == "platformGroup") fill(o.col, o.row, o.w, 1, kPlatform);
  }
  return px;
}

bool MiniMap::writePng(const std::string& path, const Level& level, std::string& error) {
  int w = 0, h = 0;
  std::vector<uint8_t> px = draw(level, w, h);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": cannot write";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in the calls below also
  // ends in this cleanup branch.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = path + ": PNG encoding failed";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are packed without padding, w * 4 bytes each, top row first.
  for (int y = 0; y < h; ++y) png_write_row(png, &px[size_t(y) * w * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace levels
