// Reads the sound recipes of content/sounds/: "sound NAME" blocks of voice lines for effects, and a
// "music NAME" block of tempo, scale, chord progression and tracks for a chapter's loop. Renders
// them with Synth; errors name the recipe line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "Synth.h"

namespace sounds {

struct RecipeError : std::runtime_error {
  int line;
  RecipeError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

struct Rendered {
  std::string name;  // file name in audio/, e.g. "zhujiao_jump.wav"
  Synth synth;
  bool music = false;  // a music loop, mastered under the effects
};

class Recipe {
 public:
  // Every sound the recipe text describes, rendered and mastered (Mastering.h).
  static std::vector<Rendered> render(const std::string& text);
};

}  // namespace sounds
