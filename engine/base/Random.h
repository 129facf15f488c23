// Seedable random sources. The game names two: a uniform non-negative 31-bit integer (`rand31`,
// taken modulo n or scaled by 2^-31) and a uniform fraction in [0, 1) (`random01`). Both come from
// one generator per source so a run is reproducible from its seed.
#pragma once
#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { seed_(seed); }
    void seed(uint64_t s) { seed_(s); }
    uint32_t next32();                                                   // full 32 bits
    int rand31() { return static_cast<int>(next32() >> 1); }             // 0 .. 2^31-1
    float random01() { return (next32() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * random01(); }

private:
    void seed_(uint64_t s);
    uint64_t state_[2]{};
};

// The process-wide sources, seeded by --seed (default 1).
RandomSource& gameRandom();    // the 31-bit integer source
RandomSource& engineRandom();  // the engine's fraction source
void seedRandomSources(uint64_t seed);

}  // namespace engine
