/*
 * Mixes voices into one buffer of float samples, scales it, and writes it out as a WAV file. Each
 * add() sums onto what is already there, so normalise() has to follow the last add() to set the
 * final peak, and writeWav() clips what still lies beyond -1..1. The noise state carries over
 * between voices, so changing their order changes the noise samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sounds {

// At least one sample, so the modulo in add() never divides by zero.
Synth::Synth(int sampleRate, double seconds, bool wrap)
    : rate_(sampleRate), wrap_(wrap), buf_(size_t(std::max(1.0, seconds * sampleRate)), 0.0f) {}

void Synth::add(const Voice& v) {
  const size_t n = size_t(v.length * rate_);
  const long first = long(v.start * rate_);
  const double ratio = v.freqFrom > 0 ? v.freqTo / v.freqFrom : 1;
  double phase = 0, lp = 0;
  const double lpA = v.lowpass > 0 ? 1 - std::exp(-2 * M_PI * v.lowpass / rate_) : 1;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate_;
    double u = n > 1 ? double(i) / double(n - 1) : 0;
    // A geometric glide: from 200 to 800 Hz the ratio is 4, and halfway (u = 0.5) gives 400 Hz.
    double f = v.freqFrom * std::pow(ratio, u);
    if (v.vibrato > 0) f *= std::pow(2.0, v.vibrato * std::sin(2 * M_PI * 6 * t) / 12);
    // Phase is summed in cycles, not computed from t, so the wave does not jump while the
    // frequency moves.
    phase += f / rate_;
    phase -= std::floor(phase);
    double s = 0;
    switch (v.wave) {
    case Wave::Sine: s = std::sin(2 * M_PI * phase); break;
    case Wave::Square: s = phase < v.duty ? 0.8 : -0.8; break;
    case Wave::Saw: s = 2 * phase - 1; break;
    case Wave::Triangle: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
    case Wave::Noise:
      noise_ ^= noise_ << 13;
      noise_ ^= noise_ >> 17;
      noise_ ^= noise_ << 5;
      s = double(noise_) / 2147483648.0 - 1;
      break;
    }
    lp += lpA * (s - lp);
    s = lp;
    double env = 1;
    if (t < v.attack) env = t / v.attack;
    if (v.decay > 0) env *= std::exp(-std::max(0.0, t - v.attack) / v.decay);
    double left = v.length - t;
    if (left < v.release) env *= std::max(0.0, left / v.release);
    long at = first + long(i);
    if (wrap_) {
      // % keeps the sign: in a buffer of 1000, -3 stays -3 and becomes 997 below.
      at %= long(buf_.size());
      if (at < 0) at += long(buf_.size());
    } else if (at < 0 || at >= long(buf_.size())) {
      continue;
    }
    buf_[size_t(at)] += float(s * env * v.gain);
  }
}

void Synth::normalise(double peak) {
  float top = 0;
  for (float s : buf_) top = std::max(top, std::fabs(s));
  if (top <= 0) return;
  float k = float(peak / top);
  for (float& s : buf_) s *= k;
}

bool Synth::writeWav(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };  // the build hosts are little-endian
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t bytes = uint32_t(buf_.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // 36 = "WAVE" (4) + the format chunk (8 + 16) + the data chunk's header (8).
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(rate_));
  u32(uint32_t(rate_ * 2));
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  std::vector<int16_t> pcm(buf_.size());
  for (size_t i = 0; i < buf_.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(buf_[i], -1.0f, 1.0f) * 32767));
  std::fwrite(pcm.data(), 2, pcm.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace sounds
