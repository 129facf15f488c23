// Mastering of the baked sounds: every effect is brought to one loudness and every music loop to a
// loudness a fixed step under it, with a look-ahead peak limiter keeping the loudest sample under a
// ceiling. The levels are what a player hears side by side: a sound much louder than the rest
// startles, one much quieter is lost under the music. checkLevels says whether a finished file (as
// decoded again, after any mp3 encoding) keeps to the limits the baker enforces.
#pragma once
#include <string>
#include <vector>

namespace sounds {

struct Levels {
  static constexpr double kMaxPeakDb = -1.0;         // no sample of a shipped file above this
  static constexpr double kEffectRmsDb = -16.0;      // every effect's loudness (RMS of the whole file)...
  static constexpr double kEffectToleranceDb = 1.5;  // ...within this either way: all within 3 dB
  static constexpr double kMusicUnderDb = 9.0;       // music loops this far under the effects...
  static constexpr double kMusicToleranceDb = 1.0;   // ...give or take this
  static constexpr double kCeilingDb = -1.5;         // the limiter's ceiling before encoding

  static double musicRmsDb() { return kEffectRmsDb - kMusicUnderDb; }
};

double peakDb(const std::vector<float>& samples);
double rmsDb(const std::vector<float>& samples);
// The loudness of an mp3's decoded samples as a plain decoder reports it, one that keeps the
// encoder's delay and the last frame's padding as silence (short effects read quieter so).
double paddedMp3RmsDb(const std::vector<float>& samples);

// Scales the sound towards `targetRmsDb` and limits its peaks to `ceilingDb`; a few rounds, since
// limiting takes off some of the loudness the gain gave.
void master(std::vector<float>& samples, int sampleRate, double targetRmsDb, double ceilingDb);

// Empty when a finished file's figures keep to the limits, else what is wrong, e.g.
// "peak -0.4 dBFS above -1.0".
std::string checkLevels(bool music, double peak, double rms);

// The samples of a 16-bit PCM WAV file (the first channel), empty when it cannot be read.
std::vector<float> readWav(const std::string& path);

}  // namespace sounds
