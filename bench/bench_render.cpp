// Rendering costs for a scene of 5,000 sprites cut from one sheet:
//   BM_VisitAndSort      the visit (world quads, culling, command copies) plus sorting and
//                        batching on the null backend: the CPU side of a frame (target <= 1 ms)
//   BM_NullBackendFrame  Renderer::render() alone on the null backend (target <= 0.5 ms)
//   BM_GLFrame           a whole frame through GLES2 on the offscreen context; reports the draw
//                        calls (target: 1)
// Arg 1 gives every sprite a global z of its own, so the sort has real work.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles2/GLES2Backend.h"
#include "engine/render/gles2/GLSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 5000;
constexpr float kW = 1136, kH = 640;

struct SpriteScene {
    RefPtr<Texture2D> sheet;
    RefPtr<Node> root;
    explicit SpriteScene(bool mixedZ) {
        std::vector<uint8_t> px(256 * 256 * 4, 255);
        sheet = Texture2D::createWithData(px.data(), 256, 256, true);
        root = Node::create();
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < kSprites; ++i) {
            int cell = i % 64;
            Sprite* s = Sprite::createWithTexture(sheet, Rect(float(cell % 8) * 32, float(cell / 8) * 32, 32, 32));
            s->setPosition(next() * kW, next() * kH);
            s->setRotation(next() * 360);
            if (mixedZ) s->setGlobalZOrder(float(int(next() * 100)));
            root->addChild(s);
        }
    }
};

void setViewport(Renderer& r) { r.setViewport(Size(kW, kH), Rect(0, 0, kW, kH), Rect(0, 0, kW, kH)); }

}  // namespace

static void BM_VisitAndSort(benchmark::State& state) {
    SpriteScene scene(state.range(0) != 0);
    Renderer renderer;
    setViewport(renderer);
    for (auto _ : state) {
        scene.root->visit(&renderer, AffineTransform::IDENTITY, 0);
        renderer.render();
    }
    state.counters["commands"] = double(renderer.getCommandCount());
    state.counters["draw_calls"] = double(renderer.getDrawCalls());
}
BENCHMARK(BM_VisitAndSort)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_NullBackendFrame(benchmark::State& state) {
    SpriteScene scene(state.range(0) != 0);
    Renderer renderer;
    setViewport(renderer);
    for (auto _ : state) {
        scene.root->visit(&renderer, AffineTransform::IDENTITY, 0);
        auto t0 = std::chrono::steady_clock::now();
        renderer.render();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["draw_calls"] = double(renderer.getDrawCalls());
}
BENCHMARK(BM_NullBackendFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void BM_GLFrame(benchmark::State& state) {
    GLSurface::Options o;
    o.width = int(kW);
    o.height = int(kH);
    o.offscreen = true;
    std::unique_ptr<GLSurface> surface = GLSurface::create(o);
    if (!surface) {
        state.SkipWithError("no offscreen GLES2 context");
        return;
    }
    {
        SpriteScene scene(false);  // textures made after the context exist in GL
        Renderer renderer;
        auto backend = std::make_unique<GLES2Backend>(surface.get());
        GLES2Backend* gl = backend.get();
        renderer.setBackend(std::move(backend));
        setViewport(renderer);
        for (auto _ : state) {
            scene.root->visit(&renderer, AffineTransform::IDENTITY, 0);
            renderer.render();
            surface->readPixel(0, 0);  // wait for the frame to finish
        }
        state.counters["gl_draw_calls"] = double(gl->getDrawCalls());
    }
}
BENCHMARK(BM_GLFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
