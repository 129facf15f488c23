// The HUD's mini-map picture of a level: the map at 1/16 of its size in points (a 32-point tile is
// 2 x 2 pixels), ground, water, hazards, chests and the exit in plain readable colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Level.h"

namespace levels {

class MiniMap {
 public:
  // RGBA pixels, row 0 at the top; size (width * 2) x (height * 2).
  static std::vector<uint8_t> draw(const Level& level, int& width, int& height);
  // Writes the picture as a PNG; false with a message on failure.
  static bool writePng(const std::string& path, const Level& level, std::string& error);
};

}  // namespace levels
