/*
 * Parses a text of sound and music blocks and renders each into samples. render cuts the text into
 * lines of words and gathers a block's body; effect or music then reads those lines through a
 * Reader, turns them into Voices, adds them to a Synth and masters the sum. Faults are thrown as
 * RecipeError with the source line, so the first one ends the whole render. Music is read
 * completely before any note is made, since notes depend on tempo, root, scale and progression
 * wherever these stand in the block.
 */
#include "Recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include "Mastering.h"

namespace sounds {

namespace {

// Synthesis and mastering must use the same rate, or the limiter's times would be off.
constexpr int kRate = 44100;

// One source line with its comment cut off, split at white space; no counts from 1 and serves the
// error messages.
struct Line {
  int no;
  std::vector<std::string> words;
};

// A cursor over one line's words: each read moves on by one, and reading past the end throws. It
// keeps a reference, so the Line must outlive it.
class Reader {
 public:
  Reader(const Line& l) : l_(l) {}
  bool empty() const { return pos_ >= l_.words.size(); }
  std::string word(const char* what) {
    if (empty()) fail(std::string("missing ") + what);
    return l_.words[pos_++];
  }
  double real(const char* what) {
    std::string w = word(what);
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // A leftover character refuses "12x"; the finite test refuses "nan", "inf" and numbers too
    // large for a double.
    if (*end || !std::isfinite(v)) fail(std::string(what) + " must be a number, got \"" + w + "\"");
    return v;
  }
  [[noreturn]] void fail(const std::string& what) const { throw RecipeError(l_.no, what); }

 private:
  const Line& l_;
  size_t pos_ = 0;
};

// The reader is passed only so that an unknown name is reported with its line.
Wave waveNamed(const std::string& w, Reader& r) {
  static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                    {"square", Wave::Square},
                                                    {"saw", Wave::Saw},
                                                    {"tri", Wave::Triangle},
                                                    {"noise", Wave::Noise}};
  auto it = waves.find(w);
  if (it == waves.end()) r.fail("unknown wave \"" + w + "\" (sine, square, saw, tri, noise)");
  return it->second;
}

// Voice options shared by effect lines and music tracks.
bool voiceOption(const std::string& key, Reader& r, Voice& v) {
  // The value is read only once the key is known. On false nothing more has been consumed, and the
  // caller words the error for its own kind of line.
  if (key == "at") v.start = r.real("start");
  else if (key == "from") v.freqFrom = r.real("frequency");
  else if (key == "to") v.freqTo = r.real("frequency");
  else if (key == "freq") v.freqFrom = v.freqTo = r.real("frequency");
  else if (key == "attack") v.attack = r.real("attack");
  else if (key == "decay") v.decay = r.real("decay");
  else if (key == "release") v.release = r.real("release");
  else if (key == "gain") v.gain = r.real("gain");
  else if (key == "duty") v.duty = r.real("duty");
  else if (key == "lowpass") v.lowpass = r.real("cut-off");
  else if (key == "vibrato") v.vibrato = r.real("depth");
  else return false;
  return true;
}

// Wave and length come first in that order; the options may follow in any order.
Voice voiceLine(const Line& l) {
  Reader r(l);
  Voice v;
  v.wave = waveNamed(r.word("wave"), r);
  v.length = r.real("length");
  if (v.length <= 0 || v.length > 10) r.fail("length must be 0 to 10 seconds");
  bool toGiven = false;
  while (!r.empty()) {
    std::string k = r.word("option");
    double before = v.freqTo;
    if (!voiceOption(k, r, v)) r.fail("unknown option \"" + k + "\"");
    if (k == "to") toGiven = true;
    // A lone "from" means a steady pitch: "from 440" ends at 440 too. A "to" on the line is kept
    // whichever comes first, so "to 200 from 440" still glides to 200.
    if (k == "from" && !toGiven) v.freqTo = v.freqFrom;
    (void)before;
  }
  return v;
}

Rendered effect(const std::string& name, const std::vector<Line>& body, int line) {
  if (body.empty()) throw RecipeError(line, "sound " + name + " has no voices");
  std::vector<Voice> voices;
  double end = 0;
  for (auto& l : body) {
    voices.push_back(voiceLine(l));
    // The Synth needs its length up front, so the latest voice end is found before any voice is
    // added. A voice at 0.2 lasting 0.5 gives 0.7, and 0.71 seconds with the tail.
    end = std::max(end, voices.back().start + voices.back().length);
  }
  Rendered out{name, Synth(kRate, end + 0.01, false)};
  for (auto& v : voices) out.synth.add(v);
  // Runs after the last voice is in, because loudness is measured on the mix.
  master(out.synth.samples(), kRate, Levels::kEffectRmsDb, Levels::kCeilingDb);
  return out;
}

// --- music ---------------------------------------------------------------------------------

const std::map<std::string, std::vector<int>> kScales = {
    {"major", {0, 2, 4, 5, 7, 9, 11}},    {"minor", {0, 2, 3, 5, 7, 8, 10}},      {"dorian", {0, 2, 3, 5, 7, 9, 10}},
    {"phrygian", {0, 1, 3, 5, 7, 8, 10}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}}, {"harmonic", {0, 2, 3, 5, 7, 8, 11}}};

// Either a drum or a pitched track. The voice is a template copied for each pitched note; drums
// take only its gain. When both a pattern and a melody are given, a pitched track follows the
// pattern.
struct Track {
  int line = 0;
  std::string name;
  bool drum = false;
  std::string drumKind;
  Voice voice;
  int octave = 0;
  std::string pattern;  // one bar of steps
  int melodySteps = 0;  // > 0: a generated melody with this many steps a bar
  // The chance that a melody step after the first of its bar starts a new note.
  double density = 0.5;
  uint32_t seed = 1;
  std::vector<std::pair<int, int>> play;  // bar ranges, 1-based inclusive; empty = all
  double hold = 0.9;                      // share of a step a note sounds
};

// With "1-8,17-32" bars 8 and 17 play and bar 9 does not; a range written backwards matches no
// bar.
bool plays(const Track& t, int bar) {
  if (t.play.empty()) return true;
  for (auto [a, b] : t.play)
    if (bar >= a && bar <= b) return true;
  return false;
}

// Twelve steps double the frequency: 69 gives 440 Hz and 57 gives 220 Hz.
double midiHz(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12); }

Rendered music(const std::string& name, const std::vector<Line>& body, int line) {
  double tempo = 110;
  // 0 bars means the line has not been seen, and is refused after the loop.
  int bars = 0, root = 60;
  std::vector<int> scale = kScales.at("major");
  std::vector<int> progression;
  std::vector<Track> tracks;
  for (auto& l : body) {
    Reader r(l);
    std::string key = r.word("keyword");
    if (key == "tempo") {
      tempo = r.real("tempo");
      if (tempo < 40 || tempo > 240) r.fail("tempo must be 40 to 240");
    } else if (key == "bars") {
      bars = int(r.real("bars"));
    } else if (key == "root") {
      root = int(r.real("root note"));
    } else if (key == "scale") {
      std::string s = r.word("scale");
      auto it = kScales.find(s);
      if (it == kScales.end()) r.fail("unknown scale \"" + s + "\"");
      scale = it->second;
    } else if (key == "progression") {
      while (!r.empty()) {
        int d = int(r.real("degree"));
        if (d < 1 || d > 7) r.fail("chord degrees are 1 to 7");
        // Degrees stay 1-based here, and a second progression line adds to the first.
        progression.push_back(d);
      }
    } else if (key == "track") {
      Track t;
      t.line = l.no;
      t.name = r.word("track name");
      std::string w = r.word("wave or drum");
      if (w == "drum") {
        t.drum = true;
        t.drumKind = r.word("drum kind");
        if (t.drumKind != "kick" && t.drumKind != "snare" && t.drumKind != "hat") r.fail("drums are kick, snare, hat");
      } else {
        t.voice.wave = waveNamed(w, r);
        // Set before the options are read, so a release on the track line replaces it.
        t.voice.release = 0.03;
      }
      // Track options are tried before the shared voice options. Start, length and pitch are
      // computed for each note, so "at", "from", "to" and "freq" have no effect on a track.
      while (!r.empty()) {
        std::string k = r.word("option");
        if (k == "octave") t.octave = int(r.real("octave"));
        else if (k == "pattern") t.pattern = r.word("pattern");
        else if (k == "melody") t.melodySteps = int(r.real("steps"));
        else if (k == "density") t.density = r.real("density");
        else if (k == "seed") t.seed = uint32_t(r.real("seed"));
        else if (k == "hold") t.hold = r.real("hold");
        else if (k == "play") {
          std::string ranges = r.word("bar ranges");
          std::istringstream s(ranges);
          std::string part;
          while (std::getline(s, part, ',')) {
            int a = 0, b = 0;
            // The range form is tried first; a single bar "5" fills only a, fails the count of 2
            // and becomes the range 5 to 5.
            if (std::sscanf(part.c_str(), "%d-%d", &a, &b) == 2) t.play.push_back({a, b});
            else if (std::sscanf(part.c_str(), "%d", &a) == 1) t.play.push_back({a, a});
            else r.fail("bar ranges are written like 1-8,17-32");
          }
        } else if (!voiceOption(k, r, t.voice)) r.fail("unknown track option \"" + k + "\"");
      }
      if (t.pattern.empty() && t.melodySteps <= 0) r.fail("a track needs a pattern or a melody");
      tracks.push_back(t);
    } else {
      r.fail("unknown music keyword \"" + key + "\"");
    }
  }
  if (bars < 1) throw RecipeError(line, "music " + name + " needs \"bars N\"");
  if (progression.empty()) progression = {1};
  // Four beats a bar: at tempo 120 a bar lasts 2 seconds, so 30 to 60 bars pass the length check
  // below.
  const double bar = 4 * 60.0 / tempo;
  const double seconds = bars * bar;
  if (seconds < 60 || seconds > 120)
    throw RecipeError(line, "music " + name + " lasts " + std::to_string(int(seconds)) + " s; loops are 60 to 120 s");

  auto note = [&](int degree, int octave) {  // degree 0 = the scale's root; may exceed 7
    // Rounds down for negative degrees, where plain division would round towards zero and leave a
    // negative index. Degree -1 gives oct -1 and idx 6: with root 60 in major that is 60 - 12 + 11
    // = 59.
    int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int idx = degree - oct * 7;
    return root + 12 * (octave + oct) + scale[size_t(idx)];
  };

  Rendered out{name, Synth(kRate, seconds, true), true};
  for (const Track& t : tracks) {
    // Each track has its own generator, so editing one track leaves the melodies of the others
    // alone. Bars skipped by "play" draw no numbers, so changing the ranges can change the tune in
    // later bars.
    uint32_t rng = t.seed * 2654435761u + 1;
    auto rand01 = [&]() {
      rng ^= rng << 13;
      rng ^= rng >> 17;
      rng ^= rng << 5;
      return double(rng) / 4294967296.0;
    };
    int walk = 0;  // the generated melody's position, in scale steps above the chord root
    for (int b = 0; b < bars; ++b) {
      if (!plays(t, b + 1)) continue;
      // Counts all bars, not just those this track plays, which keeps the tracks on the same
      // chord. With progression 1 5 6 4, bar 6 has b = 5, takes entry 1 and gives chord 4, counted
      // from 0.
      int chord = progression[size_t(b) % progression.size()] - 1;
      const double barStart = b * bar;
      if (t.drum) {
        // The pattern is stretched over one bar whatever its length: 16 characters at tempo 120
        // make steps of 0.125 seconds.
        const double step = bar / double(t.pattern.size());
        for (size_t i = 0; i < t.pattern.size(); ++i) {
          char c = t.pattern[i];
          if (c != 'x' && c != 'X') continue;
          // A capital X is an accent; a small x sounds at 0.7 of it.
          double g = (c == 'X' ? 1.0 : 0.7) * t.voice.gain;
          double at = barStart + i * step;
          if (t.drumKind == "kick") {
            Voice v;
            v.wave = Wave::Sine, v.start = at, v.length = 0.28, v.freqFrom = 150, v.freqTo = 42, v.decay = 0.09,
            v.gain = g;
            out.synth.add(v);
          } else if (t.drumKind == "snare") {
            // Two voices at once: filtered noise for the rattle and a short falling tone for the
            // body.
            Voice n;
            n.wave = Wave::Noise, n.start = at, n.length = 0.2, n.decay = 0.05, n.lowpass = 6000, n.gain = 0.8 * g;
            Voice body2;
            body2.wave = Wave::Triangle, body2.start = at, body2.length = 0.1, body2.freqFrom = 220, body2.freqTo = 170,
            body2.decay = 0.03, body2.gain = 0.5 * g;
            out.synth.add(n);
            out.synth.add(body2);
          } else {
            // Only "hat" can get here, since the kind was checked when the track was read.
            Voice h;
            h.wave = Wave::Noise, h.start = at, h.length = 0.05, h.decay = 0.012, h.gain = 0.35 * g;
            out.synth.add(h);
          }
        }
        continue;
      }
      // Pitched tracks: a pattern of chord-relative steps, or a melody walked from a seed.
      std::vector<int> steps;  // scale steps above the chord root, or -1000 for a rest, -2000 to hold
      // Digits count from the chord root, so "1-3." becomes 0, hold, 2, rest. Any character other
      // than 1 to 9 and the hyphen is a rest.
      if (!t.pattern.empty()) {
        for (char c : t.pattern)
          steps.push_back(c == '.' ? -1000 : c == '-' ? -2000 : (c >= '1' && c <= '9') ? c - '1' : -1000);
      } else {
        for (int i = 0; i < t.melodySteps; ++i) {
          // The first step is exempt, so every melody bar opens with a note, and on a chord tone.
          // A step that starts no note is a hold or a rest with even odds.
          if (i > 0 && rand01() > t.density) {
            steps.push_back(rand01() < 0.5 ? -2000 : -1000);
            continue;
          }
          // Strong steps land on chord tones; others move by a step or two.
          if (i % 4 == 0) {
            static const int tones[] = {0, 2, 4, 7};
            walk = tones[int(rand01() * 4) % 4];
          } else {
            // Moves by -2 to 2, so a note may also repeat; the clamp keeps the line near the
            // chord.
            walk += int(rand01() * 5) - 2;
            walk = std::clamp(walk, -2, 9);
          }
          steps.push_back(walk);
        }
      }
      const double step = bar / double(steps.size());
      for (size_t i = 0; i < steps.size(); ++i) {
        // Catches both markers; real steps go no lower than -2.
        if (steps[i] < -100) continue;
        // Each directly following hold adds a step. Steps are built bar by bar, so a note never
        // extends over the bar line, and a hold after a rest stays silent.
        size_t len = 1;
        while (i + len < steps.size() && steps[i + len] == -2000) ++len;
        Voice v = t.voice;
        v.start = barStart + i * step;
        // With steps of 0.5 seconds, "1--." gives len 3 and, at the default hold of 0.9, a note of
        // 1.35 seconds.
        v.length = step * len * t.hold;
        // Chord 4 with step 2 is degree 6: in major on root 60 that is note 71, about 494 Hz.
        v.freqFrom = v.freqTo = midiHz(note(chord + steps[i], t.octave));
        out.synth.add(v);
      }
    }
  }
  master(out.synth.samples(), kRate, Levels::musicRmsDb(), Levels::kCeilingDb);
  return out;
}

}  // namespace

std::vector<Rendered> Recipe::render(const std::string& text) {
  std::vector<Rendered> out;
  std::istringstream in(text);
  std::string raw;
  int no = 0;
  std::string kind, name;
  int headLine = 0;
  std::vector<Line> body;
  // Renders the block gathered so far and resets for the next. Before the first heading kind is
  // empty, so nothing is rendered.
  auto flush = [&]() {
    if (kind == "sound") out.push_back(effect(name, body, headLine));
    if (kind == "music") out.push_back(music(name, body, headLine));
    body.clear();
    kind.clear();
  };
  while (std::getline(in, raw)) {
    ++no;
    auto hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    std::istringstream s(raw);
    Line l{no, {}};
    std::string w;
    while (s >> w) l.words.push_back(w);
    if (l.words.empty()) continue;
    if (l.words[0] == "sound" || l.words[0] == "music") {
      // Must come before kind and name are replaced, as the previous block still needs them. Its
      // faults therefore surface before those of the new heading.
      flush();
      if (l.words.size() != 2) throw RecipeError(no, l.words[0] + " takes one file name");
      kind = l.words[0];
      name = l.words[1];
      headLine = no;
      // The last dot decides and case matters. A name without a dot gets an empty extension and is
      // refused.
      auto dot = name.rfind('.');
      std::string ext = dot == std::string::npos ? "" : name.substr(dot);
      if (ext != ".wav" && ext != ".mp3") throw RecipeError(no, "sound files are .wav or .mp3, got \"" + name + "\"");
      // Applies to music too, and the extension counts towards the 25.
      if (name.size() > 25) throw RecipeError(no, "effect names are at most 25 characters");
      continue;
    }
    if (kind.empty()) throw RecipeError(no, "a line outside any \"sound\" or \"music\" block");
    body.push_back(l);
  }
  // The last block has no heading after it to trigger its rendering.
  flush();
  return out;
}

}  // namespace sounds
