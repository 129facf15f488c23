// The sound of coins pouring in: a chest spills up to a hundred at once, and a hundred copies of
// one chime at once are a roar. Requests closer together than kGap seconds are dropped, and each
// chime that does play is the next note up a rising run (gold.wav, gold_2.wav ... gold_6.wav), so
// a spill rings up the scale; after a pause of kRestart seconds the run starts again at the bottom.
#pragma once
#include <string>

class CoinCascade {
public:
    static constexpr double kGap = 0.05;     // seconds between two chimes at most twenty a second
    static constexpr double kRestart = 0.4;  // a pause this long starts the run again
    static constexpr int kNotes = 6;

    // The chime to play for a coin picked up at `now` seconds, or empty when it is dropped.
    std::string next(double now);
    static std::string noteName(int i);  // 0 -> "gold.wav", 1 -> "gold_2.wav", ...

private:
    double last_ = -1e9;
    int note_ = 0;
};
