// A small synthesiser for the game's effects and music: oscillators with pitch sweeps, short
// envelopes, a one-pole low-pass, and a mix buffer that can wrap around so a music loop joins
// itself without a click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Voice {
  Wave wave = Wave::Sine;
  double start = 0;       // seconds into the buffer
  double length = 0.2;    // seconds
  double freqFrom = 440;  // Hz at the start...
  double freqTo = 440;    // ...and at the end (exponential glide)
  double attack = 0.004;  // seconds of linear rise
  double decay = 0;       // exponential decay time constant in seconds, 0 = hold until the end
  double release = 0.01;  // linear fade at the end, so nothing clicks
  double gain = 1;
  double duty = 0.5;   // square waves
  double lowpass = 0;  // Hz, 0 = off
  double vibrato = 0;  // semitones of vibrato depth at 6 Hz
  double pan = 0;      // unused in mono; kept for the recipes' sake
};

class Synth {
 public:
  Synth(int sampleRate, double seconds, bool wrap);
  void add(const Voice& v);
  // Scales the buffer so its loudest sample is at peak (0..1).
  void normalise(double peak);
  int sampleRate() const { return rate_; }
  const std::vector<float>& samples() const { return buf_; }
  std::vector<float>& samples() { return buf_; }
  // 16-bit mono PCM WAV; false on a write error.
  bool writeWav(const std::string& path) const;

 private:
  int rate_;
  bool wrap_;
  std::vector<float> buf_;
  uint32_t noise_ = 0x2545F491u;  // fixed seed: every bake is the same
};

}  // namespace sounds
