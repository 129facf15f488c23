// The sound baker renders effects peak-normalised, music loops at their exact length, and refuses
// a broken recipe with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Recipe.h"

namespace {

using sounds::Recipe;
using sounds::RecipeError;

// Takes absolute values so that a negative swing counts as much as a positive one; a synth with no
// samples gives 0.
float peak(const sounds::Synth& s) {
  float p = 0;
  for (float x : s.samples()) p = std::max(p, std::fabs(x));
  return p;
}

TEST(SoundRecipe, EffectsArePeakNormalisedAndLastAsLongAsTheirVoices) {
  auto out = Recipe::render("sound hit.wav\n  noise 0.2 decay 0.05 gain 0.1\n  sine 0.1 at 0.25 freq 440\n");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].name, "hit.wav");
  // The voices ask for a gain as low as 0.1, yet the peak must come out at 0.9, so the level is
  // set on the finished mix.
  EXPECT_NEAR(peak(out[0].synth), 0.9f, 1e-3);
  // The sine starts at 0.25 s and lasts 0.1 s, so the last voice ends at 0.35 s; 0.36 s leaves
  // about 10 ms after it.
  EXPECT_NEAR(double(out[0].synth.samples().size()) / out[0].synth.sampleRate(), 0.36, 0.002);
}

TEST(SoundRecipe, MusicLoopsExactlyAndItsTailsWrapToTheStart) {
  // 30 bars at 60 beats a minute: 120 s. A long note in the last bar rings on into the first.
  auto out = Recipe::render(
      "music loop.mp3\ntempo 60\nbars 30\ntrack pad sine gain 1 pattern 1--- play 30\n"
      "track late sine gain 1 hold 3 pattern ...1 play 30\n");
  ASSERT_EQ(out.size(), 1u);
  const auto& s = out[0].synth.samples();
  // 30 bars of 4 one-second beats make 120 s, 5292000 samples, and no tail may be added to them.
  EXPECT_EQ(s.size(), size_t(120 * 44100));
  EXPECT_NEAR(peak(out[0].synth), 0.5f, 1e-3);
  float head = 0;
  for (size_t i = 0; i < 44100; ++i) head = std::max(head, std::fabs(s[i]));
  EXPECT_GT(head, 0.05f) << "the note held over the end should sound at the start of the loop";
}

TEST(SoundRecipe, BrokenRecipesNameTheLine) {
  struct Case {
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {"sound a.wav\n  hum 0.1\n", 2, "unknown wave"},
      {"sound a.ogg\n  sine 0.1\n", 1, ".wav or .mp3"},
      {"  sine 0.1\n", 1, "outside any"},
      {"sound a.wav\n  sine 0.1 loud 3\n", 2, "unknown option"},
      {"music m.mp3\ntempo 120\nbars 10\ntrack t sine pattern 1\n", 1, "loops are 60 to 120 s"},
      {"music m.mp3\ntempo 120\nbars 60\ntrack t sine\n", 4, "pattern or a melody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Recipe::render(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const RecipeError& e) {
      EXPECT_EQ(e.line, c.line);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
