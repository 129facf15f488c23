/*
 * Times applying one combined transform to a point, feeding each result back so every step depends
 * on the last.
 */
#include <benchmark/benchmark.h>

#include "engine/base/Types.h"

using namespace engine;

static void BM_TransformApply(benchmark::State& state) {
    AffineTransform t = AffineTransform::translation(5, 3) * AffineTransform::rotation(0.3f);
    Vec2 p(1, 2);
    for (auto _ : state) {
        p = t.apply(p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_TransformApply);
