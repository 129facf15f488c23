/*
 * Builds and prints the final line of a run, including a hash by which two plays can be compared.
 * printed_ lets only one result through, and finish covers the run in which no level ended.
 */
#include "game/level/ResultReport.h"

#include <cinttypes>
#include <cstdio>

#include "game/actors/Hero.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"

namespace {
void fnv(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        // FNV-1a: xor the byte first, then multiply; swapping the two gives different hashes.
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
void fnvActor(uint64_t& h, const BaseArmature* a) {
    engine::Vec2 p = a->getPosition();
    // Hashes the raw bytes of each value, so even a difference too small to show in the trace's
    // two decimals changes the result.
    fnv(h, &p.x, sizeof p.x);
    fnv(h, &p.y, sizeof p.y);
    fnv(h, &a->hp, sizeof a->hp);
}
}  // namespace

uint64_t ResultReport::stateHash(GameLayer* layer) {
    uint64_t h = 14695981039346656037ull;
    if (layer->myHero) fnvActor(h, layer->myHero);
    // List order counts: the same enemies in another order hash differently.
    for (auto& e : layer->enemies) fnvActor(h, e.get());
    return h;
}

std::string ResultReport::resultLine(GameLayer* layer) {
    char line[256];
    std::snprintf(line, sizeof line, "result won=%d stars=%d coins=%d chests=%d lives=%d frames=%ld hash=%016" PRIx64,
                  layer->isWin ? 1 : 0, layer->getStarCount(), layer->levelCoins, layer->goldChestCount,
                  UserData::getInstance()->getCurrentLife(), layer->framesInLevel, stateHash(layer));
    return line;
}

bool ResultReport::printResult(GameLayer* layer) {
    if (printed_) return false;
    std::printf("%s\n", resultLine(layer).c_str());
    std::fflush(stdout);
    printed_ = true;
    return true;
}

void ResultReport::finish(bool levelRequested) {
    // Silent when a result was printed, or when no level ran and none was requested.
    if (printed_ || (lastFrames_ < 0 && !levelRequested)) return;
    // A requested level that did not start has -1 here and is reported as 0 frames.
    std::printf("result none frames=%ld\n", lastFrames_ < 0 ? 0 : lastFrames_);
    std::fflush(stdout);
}
