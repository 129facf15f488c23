// Skeleton loading and the per-frame work of an animated skeleton: animation update, apply, world
// transforms and region vertices, for a generated 30-bone, 25-slot region-only rig.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace engine;
using namespace engine::skel;

namespace {

constexpr int kBones = 30, kSlots = 25;

// A rig shaped like the game's actors: a tree of bones, one region per slot, and a looping "run"
// keyed on every bone (rotation with Bézier curves, translation and scale on some) plus "idle".
std::string makeSkeletonJson() {
    std::string s = "{\"skeleton\":{\"hash\":\"bench\",\"spine\":\"4.1.24\",\"width\":120,\"height\":200},\n\"bones\":[";
    for (int i = 0; i < kBones; ++i) {
        if (i) s += ",";
        s += "{\"name\":\"b" + std::to_string(i) + "\"";
        if (i) s += ",\"parent\":\"b" + std::to_string((i - 1) / 2) + "\",\"x\":" + std::to_string(5 + i % 7) +
                    ",\"y\":" + std::to_string(i % 3) + ",\"rotation\":" + std::to_string((i * 37) % 90) + ",\"length\":20";
        s += "}";
    }
    s += "],\n\"slots\":[";
    for (int i = 0; i < kSlots; ++i) {
        if (i) s += ",";
        s += "{\"name\":\"s" + std::to_string(i) + "\",\"bone\":\"b" + std::to_string(i + 5) + "\",\"attachment\":\"r" +
             std::to_string(i) + "\"}";
    }
    s += "],\n\"skins\":[{\"name\":\"default\",\"attachments\":{";
    for (int i = 0; i < kSlots; ++i) {
        if (i) s += ",";
        s += "\"s" + std::to_string(i) + "\":{\"r" + std::to_string(i) + "\":{\"x\":" + std::to_string(i % 5) +
             ",\"y\":3,\"rotation\":" + std::to_string(i * 10 % 360) + ",\"width\":24,\"height\":32}}";
    }
    s += "}}],\n\"events\":{\"step\":{}},\n\"animations\":{";
    for (const char* anim : {"run", "idle"}) {
        bool run = anim[0] == 'r';
        if (!run) s += ",";
        s += std::string("\"") + anim + "\":{\"bones\":{";
        for (int i = 0; i < kBones; ++i) {
            if (i) s += ",";
            s += "\"b" + std::to_string(i) + "\":{\"rotate\":[";
            for (int k = 0; k < 5; ++k) {
                float t = k * 0.25f, v = static_cast<float>(((i + k) * 13) % 40 - 20) * (run ? 1.0f : 0.3f);
                if (k) s += ",";
                s += "{\"time\":" + std::to_string(t) + ",\"value\":" + std::to_string(v);
                if (k < 4) s += ",\"curve\":[" + std::to_string(t + 0.08f) + "," + std::to_string(v) + "," +
                                std::to_string(t + 0.17f) + "," + std::to_string(v + 3) + "]";
                s += "}";
            }
            s += "]";
            if (run && i % 3 == 0) s += ",\"translate\":[{\"x\":0,\"y\":0},{\"time\":0.5,\"x\":2,\"y\":4},{\"time\":1,\"x\":0,\"y\":0}]";
            if (run && i % 6 == 1) s += ",\"scale\":[{\"x\":1,\"y\":1},{\"time\":0.5,\"x\":1.1,\"y\":0.9},{\"time\":1}]";
            s += "}";
        }
        s += "}";
        if (run) s += ",\"events\":[{\"time\":0.25,\"name\":\"step\"},{\"time\":0.75,\"name\":\"step\"}]";
        s += "}";
    }
    s += "}}";
    return s;
}

std::string makeAtlas() {
    std::string s = "rig.png\n\tsize: 512, 512\n\tfilter: Linear, Linear\n\tpma: true\n";
    for (int i = 0; i < kSlots; ++i) {
        s += "r" + std::to_string(i) + "\n";
        if (i % 4 == 0) s += "\trotate: 90\n";
        s += "\tbounds: " + std::to_string((i % 8) * 60) + ", " + std::to_string((i / 8) * 60) + ", 22, 30\n";
        s += "\toffsets: 1, 1, 24, 32\n";
    }
    return s;
}

struct Rig {
    std::shared_ptr<SkeletonData> data;
    std::shared_ptr<AnimationStateData> stateData;
};

const Rig& rig() {
    static const Rig r = [] {
        auto atlas = std::make_shared<Atlas>();
        atlas->parse(makeAtlas(), "", "rig.atlas");
        SkeletonJson json(atlas);
        Rig out;
        out.data = json.readSkeletonData(makeSkeletonJson(), "rig.json");
        out.stateData = std::make_shared<AnimationStateData>(out.data);
        out.stateData->setDefaultMix(0.2f);
        return out;
    }();
    return r;
}

void BM_SkeletonLoad(benchmark::State& state) {
    const std::string json = makeSkeletonJson(), atlasText = makeAtlas();
    state.counters["json_bytes"] = static_cast<double>(json.size());
    for (auto _ : state) {
        auto atlas = std::make_shared<Atlas>();
        atlas->parse(atlasText, "", "rig.atlas");
        SkeletonJson reader(atlas);
        auto data = reader.readSkeletonData(json, "rig.json");
        if (!data) {
            state.SkipWithError(reader.getError().c_str());
            return;
        }
        benchmark::DoNotOptimize(data.get());
    }
}

// update + apply + world transforms + region vertices, for N skeletons each frame.
void BM_SkeletonFrame(benchmark::State& state) {
    const Rig& r = rig();
    if (!r.data) {
        state.SkipWithError("the bench rig did not load");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    struct Actor {
        std::unique_ptr<Skeleton> skeleton;
        std::unique_ptr<AnimationState> anim;
        SkeletonDrawList draw;
    };
    std::vector<Actor> actors(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        actors[i].skeleton = std::make_unique<Skeleton>(r.data);
        actors[i].anim = std::make_unique<AnimationState>(r.stateData);
        actors[i].anim->setAnimation(0, "run", true);
        actors[i].anim->update(i * 0.013f);  // not all in step
    }
    size_t quads = 0;
    for (auto _ : state) {
        for (auto& a : actors) {
            a.anim->update(1 / 60.0f);
            a.anim->apply(*a.skeleton);
            a.skeleton->updateWorldTransform();
            a.draw.build(*a.skeleton, Color4F());
            quads += a.draw.getQuadCount();
        }
    }
    benchmark::DoNotOptimize(quads);
    state.counters["per_skeleton"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_SkeletonLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkeletonFrame)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
