// The rules every baked level keeps, checked before anything is written: one start, one exit, one
// record point about halfway, three gold chests with their own names, standing room for each of
// them, and the map sizes the camera and the movement were tuned for.
#pragma once

#include <string>
#include <vector>

#include "Level.h"

namespace levels {

struct CheckProblem {
  int line;  // sketch line of the object at fault, 0 for the level as a whole
  std::string what;
};

class LevelCheck {
 public:
  static std::vector<CheckProblem> run(const Level& level);
};

}  // namespace levels
