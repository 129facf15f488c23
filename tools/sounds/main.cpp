// Sound baker: renders the recipes of one content/sounds/*.txt file into audio/ of the resource
// tree; .wav files are written directly, .mp3 files through the lame encoder. Every file is read
// back as it will be heard and its peak and loudness checked (Mastering.h): a file outside the
// limits fails the bake, naming it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Mastering.h"
#include "Recipe.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: ironleap_sounds RECIPE OUT_DIR LAME [STAMP]\n");
    return 2;
  }
  fs::path recipe = argv[1], out = argv[2];
  std::string lame = argv[3];
  std::ifstream in(recipe, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", recipe.string().c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<sounds::Rendered> rendered;
  try {
    rendered = sounds::Recipe::render(text.str());
  } catch (const sounds::RecipeError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", recipe.string().c_str(), e.line, e.what());
    return 1;
  }
  fs::create_directories(out);
  double seconds = 0;
  for (auto& r : rendered) {
    fs::path target = out / r.name;
    seconds += double(r.synth.samples().size()) / r.synth.sampleRate();
    bool mp3 = target.extension() == ".mp3";
    fs::path wav = mp3 ? fs::path(target.string() + ".tmp.wav") : target;
    fs::path back = target.string() + ".check.wav";
    // The figures that count are those of the file as it will be decoded: an mp3's peaks come out
    // a little above the samples it was made from, so when they break the ceiling the sound is
    // mastered again under a lower one.
    const double wanted = r.music ? sounds::Levels::musicRmsDb() : sounds::Levels::kEffectRmsDb;
    double ceiling = sounds::Levels::kCeilingDb, aim = wanted, peak = 0, rms = 0;
    for (int attempt = 0;; ++attempt) {
      if (!r.synth.writeWav(wav.string())) {
        std::fprintf(stderr, "%s: cannot write %s\n", recipe.string().c_str(), wav.string().c_str());
        return 1;
      }
      std::vector<float> finished;
      if (mp3) {
        // Mono, constant bit rate; the encoder's own header carries the gapless-playback padding.
        std::string cmd =
            "\"" + lame + "\" --quiet --noreplaygain -m m -b 96 \"" + wav.string() + "\" \"" + target.string() + "\"";
        int rc = std::system(cmd.c_str());
        fs::remove(wav);
        std::string decode = "\"" + lame + "\" --quiet --decode \"" + target.string() + "\" \"" + back.string() + "\"";
        if (rc != 0 || std::system(decode.c_str()) != 0) {
          std::fprintf(stderr, "%s: lame failed on %s\n", recipe.string().c_str(), r.name.c_str());
          return 1;
        }
        finished = sounds::readWav(back.string());
        fs::remove(back);
      } else {
        finished = sounds::readWav(wav.string());
      }
      if (finished.empty()) {
        std::fprintf(stderr, "%s: cannot read back %s\n", recipe.string().c_str(), r.name.c_str());
        return 1;
      }
      peak = sounds::peakDb(finished);
      rms = mp3 ? sounds::paddedMp3RmsDb(finished) : sounds::rmsDb(finished);
      const double over = peak - (sounds::Levels::kMaxPeakDb - 0.1);
      const double off = wanted - rms;
      if ((over <= 0 && std::fabs(off) < 0.3) || attempt == 5) break;
      if (over > 0) ceiling -= over + 0.1;
      aim += off;
      sounds::master(r.synth.samples(), r.synth.sampleRate(), aim, ceiling);
    }
    std::string wrong = sounds::checkLevels(r.music, peak, rms);
    if (!wrong.empty()) {
      std::fprintf(stderr, "%s: %s: %s\n", recipe.string().c_str(), r.name.c_str(), wrong.c_str());
      fs::remove(target);
      return 1;
    }
  }
  std::printf("sounds: %s -> %zu files (%.1f s of audio)\n", recipe.filename().string().c_str(), rendered.size(),
              seconds);
  if (argc > 4) std::ofstream(argv[4]) << rendered.size() << "\n";
  return 0;
}
