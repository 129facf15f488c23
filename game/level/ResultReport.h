// The line a run of a level ends with:
//   result won=<0|1> stars=<n> coins=<levelCoins> chests=<goldChestCount> lives=<lives> frames=<n> hash=<16 hex>
// printed once when each level ends, or "result none frames=<n>" when the run stopped inside one.
#pragma once
#include <cstdint>
#include <string>

class GameLayer;

class ResultReport {
public:
    // FNV-1a over the hero's and every enemy's position and hit points.
    static uint64_t stateHash(GameLayer* layer);
    static std::string resultLine(GameLayer* layer);

    // The level ran another frame (frames counted from its first).
    void frameStarted(long framesInLevel) { lastFrames_ = framesInLevel + 1; }
    void levelStarted() {
        lastFrames_ = 0;
        printed_ = false;
    }
    // Prints the result line, once per level; false when it had been printed already.
    bool printResult(GameLayer* layer);
    bool printed() const { return printed_; }
    // At the end of the run: "result none" when the latest level (or one asked for) did not end.
    void finish(bool levelRequested);

private:
    long lastFrames_ = -1;  // frames of the latest level, -1: no level ran
    bool printed_ = false;
};
