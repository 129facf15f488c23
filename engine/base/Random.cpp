/*
 * Expands one 64-bit seed into the two words of generator state, then advances them on each draw;
 * both process-wide sources are built here on first use.
 */
#include "engine/base/Random.h"

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void RandomSource::seed_(uint64_t s) {
    state_[0] = splitmix(s);
    state_[1] = splitmix(s);
}

// xorshift128+: small, fast and identical on every platform (unlike std::rand).
uint32_t RandomSource::next32() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

RandomSource& gameRandom() {
    static RandomSource r(1);
    return r;
}
RandomSource& engineRandom() {
    static RandomSource r(2);
    return r;
}

// Doubling keeps the derived seeds distinct, one odd and one even, even on overflow: 5 gives 11
// and 12.
void seedRandomSources(uint64_t seed) {
    gameRandom().seed(seed * 2 + 1);
    engineRandom().seed(seed * 2 + 2);
}

}  // namespace engine
