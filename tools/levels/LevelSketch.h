// Reads a level sketch (content/levels/*.lvl) and builds the level: the course is written left to
// right as segments of ground (flat runs, steps, pits, pools, walls, drawn blocks), and each segment
// carries "+" lines that place things relative to where it starts. See tools/README.md.
#pragma once

#include <stdexcept>
#include <string>

#include "Level.h"

namespace levels {

// A sketch error names the line and what is wrong with it; the baker prints it as file:line: text.
struct SketchError : std::runtime_error {
  int line;
  SketchError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

class LevelSketch {
 public:
  // Builds the level from the sketch text; throws SketchError.
  static Level build(const std::string& text);
};

}  // namespace levels
