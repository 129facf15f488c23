#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>

namespace sounds {

namespace {
double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }
double fromDb(double db) { return std::pow(10.0, db / 20); }

// Look-ahead limiter. need[n] is the gain that keeps sample n under the ceiling; each point of the
// gain curve is the least need over the next `ahead` samples, recovers at most as fast as the
// release allows, and is then averaged over `ahead` samples, so it never exceeds any sample's need
// yet has no steps in it (a step would click).
void limit(std::vector<float>& x, int sampleRate, double ceiling) {
  const size_t n = x.size();
  const size_t ahead = size_t(std::max(1, sampleRate / 667));  // 1.5 ms
  std::vector<double> need(n);
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    const double a = std::fabs(x[i]);
    need[i] = a > ceiling ? ceiling / a : 1.0;
    any = any || need[i] < 1.0;
  }
  if (!any) return;
  std::vector<double> h(n);
  std::deque<size_t> window;  // indices of a rising run of need over [i, i + ahead)
  for (size_t i = n; i-- > 0;) {
    while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
    window.push_back(i);
    while (window.front() >= i + ahead) window.pop_front();
    h[i] = need[window.front()];
  }
  const double release = std::exp(-1.0 / (0.06 * sampleRate));  // 60 ms back to full gain
  for (size_t i = 1; i < n; ++i) h[i] = std::min(h[i], 1 - (1 - h[i - 1]) * release);
  double sum = 0;
  std::vector<double> g(n);
  for (size_t i = 0; i < n; ++i) {
    sum += h[i];
    if (i >= ahead) sum -= h[i - ahead];
    const size_t count = std::min(i + 1, ahead);
    // Before the first full window the missing points count as full gain would not be safe, so
    // they count as the first point's.
    g[i] = (sum + double(ahead - count) * h[0]) / double(ahead);
  }
  for (size_t i = 0; i < n; ++i) x[i] = float(x[i] * std::min(g[i], need[i]));
}
}  // namespace

double peakDb(const std::vector<float>& s) {
  float top = 0;
  for (float v : s) top = std::max(top, std::fabs(v));
  return toDb(top);
}

double rmsDb(const std::vector<float>& s) {
  if (s.empty()) return -200;
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return toDb(std::sqrt(sum / double(s.size())));
}

double paddedMp3RmsDb(const std::vector<float>& s) {
  constexpr size_t kDelay = 1105, kFrame = 1152;  // encoder and decoder delay; samples a frame
  const size_t padded = (s.size() + kDelay + kFrame - 1) / kFrame * kFrame;
  return rmsDb(s) + 10 * std::log10(double(s.size()) / double(std::max(padded, s.size())));
}

void master(std::vector<float>& samples, int sampleRate, double targetRmsDb, double ceilingDb) {
  if (rmsDb(samples) <= -199) return;
  const std::vector<float> dry = samples;
  double gainDb = targetRmsDb - rmsDb(dry);
  for (int round = 0; round < 8; ++round) {
    const float k = float(fromDb(gainDb));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = dry[i] * k;
    limit(samples, sampleRate, fromDb(ceilingDb));
    const double off = targetRmsDb - rmsDb(samples);
    if (std::fabs(off) < 0.05) break;
    gainDb += off;
  }
}

std::string checkLevels(bool music, double peak, double rms) {
  char text[160];
  if (peak > Levels::kMaxPeakDb) {
    std::snprintf(text, sizeof text, "peak %.2f dBFS above %.1f", peak, Levels::kMaxPeakDb);
    return text;
  }
  const double target = music ? Levels::musicRmsDb() : Levels::kEffectRmsDb;
  const double tolerance = music ? Levels::kMusicToleranceDb : Levels::kEffectToleranceDb;
  if (std::fabs(rms - target) > tolerance) {
    std::snprintf(text, sizeof text, "loudness %.2f dBFS RMS, outside %.1f +- %.1f for %s", rms, target, tolerance,
                  music ? "music" : "effects");
    return text;
  }
  return {};
}

std::vector<float> readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return {};
  uint16_t channels = 0, bits = 0;
  for (;;) {
    char head[8];
    if (!in.read(head, 8)) return {};
    uint32_t size = 0;
    std::memcpy(&size, head + 4, 4);  // the build hosts are little-endian
    if (std::memcmp(head, "fmt ", 4) == 0) {
      std::vector<char> fmt(size);
      if (size < 16 || !in.read(fmt.data(), size)) return {};
      std::memcpy(&channels, fmt.data() + 2, 2);
      std::memcpy(&bits, fmt.data() + 14, 2);
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (bits != 16 || channels < 1) return {};
      std::vector<int16_t> pcm(size / 2);
      in.read(reinterpret_cast<char*>(pcm.data()), std::streamsize(pcm.size() * 2));
      pcm.resize(size_t(in.gcount()) / 2);
      std::vector<float> out;
      for (size_t i = 0; i + channels <= pcm.size(); i += channels) out.push_back(float(pcm[i]) / 32768.0f);
      return out;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
}

}  // namespace sounds
