// The sound baker masters effects to one loudness under a peak ceiling and music loops under
// them, renders loops at their exact length, and refuses a broken recipe with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Mastering.h"
#include "Recipe.h"

namespace {

using sounds::Recipe;
using sounds::RecipeError;

TEST(SoundRecipe, EffectsAreMasteredToOneLoudnessUnderTheCeilingAndLastAsLongAsTheirVoices) {
    using sounds::Levels;
    auto out = Recipe::render(
        "sound hit.wav\n  noise 0.2 decay 0.05 gain 0.1\n  sine 0.1 at 0.25 freq 440\n"
        "sound hum.wav\n  square 0.3 freq 110 gain 1\n"
        "sound tick.wav\n  sine 0.01 freq 2000 gain 0.01\n");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].name, "hit.wav");
    for (const auto& r : out) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.music);
        EXPECT_LE(sounds::peakDb(r.synth.samples()), Levels::kCeilingDb + 0.01);
        EXPECT_NEAR(sounds::rmsDb(r.synth.samples()), Levels::kEffectRmsDb, 0.1);
        EXPECT_EQ(sounds::checkLevels(false, sounds::peakDb(r.synth.samples()), sounds::rmsDb(r.synth.samples())), "");
    }
    EXPECT_NEAR(double(out[0].synth.samples().size()) / out[0].synth.sampleRate(), 0.36, 0.002);
}

TEST(SoundRecipe, MusicLoopsExactlyAndItsTailsWrapToTheStart) {
    // 30 bars at 60 beats a minute: 120 s. A long note in the last bar rings on into the first.
    auto out = Recipe::render(
        "music loop.mp3\ntempo 60\nbars 30\ntrack pad sine gain 1 pattern 1--- play 30\n"
        "track late sine gain 1 hold 3 pattern ...1 play 30\n");
    ASSERT_EQ(out.size(), 1u);
    const auto& s = out[0].synth.samples();
    EXPECT_EQ(s.size(), size_t(120 * 44100));
    EXPECT_TRUE(out[0].music);
    EXPECT_NEAR(sounds::rmsDb(s), sounds::Levels::musicRmsDb(), 0.1);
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

// What fails the bake: a clipped peak, an effect off the common loudness, music not far enough under.
TEST(SoundRecipe, TheLevelCheckNamesWhatIsWrong) {
    EXPECT_NE(sounds::checkLevels(false, 0.0, -16).find("peak 0.00 dBFS above -1.0"), std::string::npos);
    EXPECT_NE(sounds::checkLevels(false, -3, -12).find("loudness -12.00"), std::string::npos);
    EXPECT_NE(sounds::checkLevels(true, -8, -18).find("music"), std::string::npos);
    EXPECT_EQ(sounds::checkLevels(true, -8, -25), "");
}

}  // namespace
