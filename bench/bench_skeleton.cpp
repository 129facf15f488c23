// Skeleton loading and the per-frame work of an animated skeleton: animation update, apply, world
// transforms (constraints included) and the draw list, for a generated 30-bone, 25-slot
// region-only rig, for a generated 60-bone rig of weighted meshes with two IK chains and a clipping
// slot, and for two of the game's own rigs. Heap allocations are counted (the global operator new
// is replaced here) to show that frames - animation switches with crossfades included - allocate
// nothing once warmed up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace engine;
using namespace engine::skel;

namespace {
// Relaxed order is enough because the counter orders no other data; it is read as a plain total
// before and after a run.
std::atomic<size_t> gAllocations{0};
}  // namespace

// Counts the request before allocating. malloc(0) may return null, which would look like a
// failure, so a zero size asks for one byte; a real failure must throw, since callers of this form
// don't test for null.
void* operator new(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array allocation is counted once and comes from malloc as
// well.
void* operator new[](size_t n) { return operator new(n); }
// Replaced together with operator new: memory from malloc must go back through free. The sized
// forms below ignore the size, which free does not need.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// Slot i hangs on bone i + 5, so kBones must stay at least kSlots + 5; with 30 and 25 the last
// slot, s24, sits on the last bone, b29.
constexpr int kBones = 30, kSlots = 25;

// A rig shaped like the game's actors: a tree of bones, one region per slot, and a looping "run"
// keyed on every bone (rotation with Bézier curves, translation and scale on some) plus "idle".
std::string makeSkeletonJson() {
    std::string s = "{\"skeleton\":{\"hash\":\"bench\",\"spine\":\"4.1.24\",\"width\":120,\"height\":200},\n\"bones\":[";
    for (int i = 0; i < kBones; ++i) {
        if (i) s += ",";
        s += "{\"name\":\"b" + std::to_string(i) + "\"";
        // The parent index (i - 1) / 2 makes a binary tree: b1 and b2 hang on b0, b29 on b14. It
        // is smaller than i, so a parent is listed before its children. The root gets no parent
        // and no offset.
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
        // The attachment names r0 to r24 must match the region names written by makeAtlas(), and
        // the 24 x 32 size matches the original size in its offsets lines.
        s += "\"s" + std::to_string(i) + "\":{\"r" + std::to_string(i) + "\":{\"x\":" + std::to_string(i % 5) +
             ",\"y\":3,\"rotation\":" + std::to_string(i * 10 % 360) + ",\"width\":24,\"height\":32}}";
    }
    s += "}}],\n\"events\":{\"step\":{}},\n\"animations\":{";
    for (const char* anim : {"run", "idle"}) {
        // The first letter tells the two animations apart. "run" comes first, so the separating
        // comma is written before "idle".
        bool run = anim[0] == 'r';
        if (!run) s += ",";
        s += std::string("\"") + anim + "\":{\"bones\":{";
        for (int i = 0; i < kBones; ++i) {
            if (i) s += ",";
            s += "\"b" + std::to_string(i) + "\":{\"rotate\":[";
            for (int k = 0; k < 5; ++k) {
                // Five keys, 0.25 s apart, span one second. The value runs from -20 to 19: bone 0
                // at k = 1 gives 13 % 40 - 20 = -7. "idle" uses 0.3 of that, so -2.1.
                float t = k * 0.25f, v = static_cast<float>(((i + k) * 13) % 40 - 20) * (run ? 1.0f : 0.3f);
                if (k) s += ",";
                s += "{\"time\":" + std::to_string(t) + ",\"value\":" + std::to_string(v);
                // A curve describes the way to the next key, so the last key has none. The control
                // times t + 0.08 and t + 0.17 stay inside the 0.25 s gap.
                if (k < 4) s += ",\"curve\":[" + std::to_string(t + 0.08f) + "," + std::to_string(v) + "," +
                                std::to_string(t + 0.17f) + "," + std::to_string(v + 3) + "]";
                s += "}";
            }
            s += "]";
            // Every third bone also moves, ten of the 30.
            if (run && i % 3 == 0) s += ",\"translate\":[{\"x\":0,\"y\":0},{\"time\":0.5,\"x\":2,\"y\":4},{\"time\":1,\"x\":0,\"y\":0}]";
            // Bones 1, 7, 13, 19 and 25 also scale; none of them is a multiple of three, so no
            // bone has both translate and scale. The last key leaves out x and y and relies on the
            // format's default of 1.
            if (run && i % 6 == 1) s += ",\"scale\":[{\"x\":1,\"y\":1},{\"time\":0.5,\"x\":1.1,\"y\":0.9},{\"time\":1}]";
            s += "}";
        }
        s += "}";
        // The event name must be the one declared in the "events" block above.
        if (run) s += ",\"events\":[{\"time\":0.25,\"name\":\"step\"},{\"time\":0.75,\"name\":\"step\"}]";
        s += "}";
    }
    s += "}}";
    return s;
}

// Builds the atlas text for the region rig: 25 regions in rows of eight, 60 pixels apart, on one
// 512 x 512 page. r24 lands at column 0, row 3, so at 0, 180.
std::string makeAtlas() {
    std::string s = "rig.png\n\tsize: 512, 512\n\tfilter: Linear, Linear\n\tpma: true\n";
    for (int i = 0; i < kSlots; ++i) {
        s += "r" + std::to_string(i) + "\n";
        // Every fourth region is stored turned, so the rotated case of the region lookup is part
        // of the work too.
        if (i % 4 == 0) s += "\trotate: 90\n";
        s += "\tbounds: " + std::to_string((i % 8) * 60) + ", " + std::to_string((i / 8) * 60) + ", 22, 30\n";
        // One pixel is trimmed on each side of a 24 x 32 image, which leaves the 22 x 30 of the
        // bounds line.
        s += "\toffsets: 1, 1, 24, 32\n";
    }
    return s;
}

// The parsed rig and its mixing table, shared by the skeletons and animation states built from
// them. Test data for null before use, as a failed load leaves it empty.
struct Rig {
    std::shared_ptr<SkeletonData> data;
    std::shared_ptr<AnimationStateData> stateData;
};

// Builds the region rig on the first call and hands out the same object afterwards, so its load
// stays out of the frame timings.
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

// Times a complete load: each iteration parses the atlas text and then the JSON with a new reader,
// and also pays for freeing the results. The texts are generated once, before the loop, and are
// not part of the time.
void BM_SkeletonLoad(benchmark::State& state) {
    const std::string json = makeSkeletonJson(), atlasText = makeAtlas();
    state.counters["json_bytes"] = static_cast<double>(json.size());
    for (auto _ : state) {
        auto atlas = std::make_shared<Atlas>();
        atlas->parse(atlasText, "", "rig.atlas");
        SkeletonJson reader(atlas);
        auto data = reader.readSkeletonData(json, "rig.json");
        // A failed load reports the reader's own message, and the return leaves the timing loop at
        // once.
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
    // Must come before the actors are made, because they are built on this data.
    if (!r.data) {
        state.SkipWithError("the bench rig did not load");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    // What one skeleton needs for itself. The draw list lives here rather than in the loop, so its
    // storage can be kept from frame to frame.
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
        // Gives each actor its own start time: actor 10 begins 0.13 s into the run. Without it all
        // skeletons would evaluate the same keys in the same frame.
        actors[i].anim->update(i * 0.013f);  // not all in step
    }
    size_t quads = 0;
    for (auto _ : state) {
        for (auto& a : actors) {
            // The order matters: update() moves the clock, apply() poses the bones from it,
            // updateWorldTransform() turns that pose into world transforms, and build() makes the
            // vertices from those.
            a.anim->update(1 / 60.0f);
            a.anim->apply(*a.skeleton);
            a.skeleton->updateWorldTransform();
            a.draw.build(*a.skeleton, Color4F());
            quads += a.draw.getQuadCount();
        }
    }
    benchmark::DoNotOptimize(quads);
    // The rate n * iterations / time, inverted, gives the time per skeleton and frame: 20
    // skeletons over 1000 iterations in 0.1 s come to 5 microseconds.
    state.counters["per_skeleton"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- a 60-bone rig of weighted meshes with two IK chains and a clipping slot ----------------------

constexpr int kMeshBones = 60, kMeshes = 12, kMeshVerts = 16;

// Assembles the mesh rig as text in the order bones, IK, slots, skin, animations. Later sections
// refer to bones, slots and attachments by name or index, so a change to the bone numbering must
// be carried through all of them.
std::string makeMeshRigJson() {
    std::string s = "{\"skeleton\":{\"hash\":\"bench-mesh\",\"spine\":\"4.1.24\",\"width\":200,\"height\":300},\n\"bones\":[";
    // 0 root, 1..2 hips/torso, 3..6 two legs (thigh, shin), 7..8 IK targets, the rest a tree.
    auto bone = [&](int i, const std::string& name, int parent, float x, float y, float rot, float len) {
        if (i) s += ",";
        s += "{\"name\":\"" + name + "\"";
        // A parent of -1 marks the root, for which the key is left out.
        if (parent >= 0) s += ",\"parent\":\"b" + std::to_string(parent) + "\"";
        s += ",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"rotation\":" + std::to_string(rot) +
             ",\"length\":" + std::to_string(len) + "}";
    };
    bone(0, "b0", -1, 0, 0, 0, 0);
    bone(1, "b1", 0, 0, 80, 90, 30);
    bone(2, "b2", 1, 30, 0, 0, 40);
    bone(3, "b3", 1, 0, -10, 180, 40);
    bone(4, "b4", 3, 40, 0, 10, 40);
    bone(5, "b5", 1, 0, 10, 180, 40);
    bone(6, "b6", 5, 40, 0, 10, 40);
    bone(7, "b7", 0, -20, 5, 0, 0);
    bone(8, "b8", 0, 20, 5, 0, 0);
    // Bones 9 to 19 hang directly on the torso b2; from 20 on the parent is (i - 9) / 2 + 9, so
    // b20 hangs on b14 and b59 on b34. Parents again come before their children.
    for (int i = 9; i < kMeshBones; ++i) bone(i, "b" + std::to_string(i), i < 20 ? 2 : (i - 9) / 2 + 9, 12, i % 3 - 1, (i * 23) % 40 - 20, 12);
    // Each chain names a parent bone and its child, with a target outside the chain. The second
    // bends the other way and has softness, so the two constraints do not take identical settings.
    s += "],\n\"ik\":[{\"name\":\"legL\",\"bones\":[\"b3\",\"b4\"],\"target\":\"b7\"},"
         "{\"name\":\"legR\",\"order\":1,\"bones\":[\"b5\",\"b6\"],\"target\":\"b8\",\"bendPositive\":false,\"softness\":4}],\n\"slots\":[";
    // The clip slot is listed first, so it comes ahead of the meshes in the draw order and can act
    // on them. All slots sit on the root; the meshes get their motion through their weights.
    s += "{\"name\":\"clip\",\"bone\":\"b0\",\"attachment\":\"clip\"}";
    for (int m = 0; m < kMeshes; ++m) s += ",{\"name\":\"s" + std::to_string(m) + "\",\"bone\":\"b0\",\"attachment\":\"m" + std::to_string(m) + "\"}";
    s += "],\n\"skins\":[{\"name\":\"default\",\"attachments\":{";
    // The clip covers the first three meshes.
    s += "\"clip\":{\"clip\":{\"type\":\"clipping\",\"end\":\"s2\",\"vertexCount\":4,\"vertices\":[-60,0,60,0,60,200,-60,200]}}";
    for (int m = 0; m < kMeshes; ++m) {
        // Twelve meshes share four atlas regions: m5 uses r1.
        s += ",\"s" + std::to_string(m) + "\":{\"m" + std::to_string(m) + "\":{\"type\":\"mesh\",\"path\":\"r" + std::to_string(m % 4) + "\",\"uvs\":[";
        // A 4 x 4 grid of vertices, each weighted over two neighbouring bones of the tree.
        for (int v = 0; v < kMeshVerts; ++v) s += (v ? "," : "") + std::to_string((v % 4) / 3.0f) + "," + std::to_string((v / 4) / 3.0f);
        s += "],\"triangles\":[";
        bool first = true;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // a, b, c and d are the corners of one grid cell, split into the triangles a b c
                // and c b d. The first cell gives 0, 1, 4 and 4, 1, 5; nine cells give 18
                // triangles per mesh.
                int a = y * 4 + x, b = a + 1, c = a + 4, d = c + 1;
                for (int t : {a, b, c, c, b, d}) {
                    s += (first ? "" : ",") + std::to_string(t);
                    first = false;
                }
            }
        // Twelve of the 16 grid vertices lie on the outline.
        s += "],\"hull\":12,\"vertices\":[";
        // The remainder is at most 55, so b0 is at most 58 and its neighbour b1 never passes the
        // last bone, 59. Mesh 0 uses bones 3 and 4, mesh 11 uses 58 and 59.
        const int b0 = 3 + (m * 5) % (kMeshBones - 4), b1 = b0 + 1;
        for (int v = 0; v < kMeshVerts; ++v) {
            // The weight w goes from 0 in the left column to 1 in the right one, so the influence
            // passes from b0 to b1. The two weights of a vertex add up to 1.
            const float x = (v % 4) * 8.0f - 12, y = (v / 4) * 8.0f - 12, w = (v % 4) / 3.0f;
            // Nine numbers per vertex: the bone count 2, then bone index, x, y and weight for each
            // bone. The position is local to its bone, hence the x - 8 for the second.
            s += (v ? "," : "") + std::string("2,") + std::to_string(b0) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
                 std::to_string(1 - w) + "," + std::to_string(b1) + "," + std::to_string(x - 8) + "," + std::to_string(y) + "," + std::to_string(w);
        }
        s += "]}}";
    }
    s += "}}],\n\"animations\":{";
    for (const char* anim : {"run", "idle"}) {
        bool run = anim[0] == 'r';
        if (!run) s += ",";
        s += std::string("\"") + anim + "\":{\"bones\":{";
        for (int i = 1; i < kMeshBones; ++i) {
            // The IK targets get their translate timelines after this loop; keying them here as
            // well would write the same bone name twice into one JSON object.
            if (i == 7 || i == 8) continue;
            if (i > 1) s += ",";
            s += "\"b" + std::to_string(i) + "\":{\"rotate\":[";
            for (int k = 0; k < 5; ++k) {
                float t = k * 0.25f, v = static_cast<float>(((i + k) * 13) % 40 - 20) * (run ? 1.0f : 0.3f);
                s += (k ? "," : "") + std::string("{\"time\":") + std::to_string(t) + ",\"value\":" + std::to_string(v);
                if (k < 4) s += ",\"curve\":[" + std::to_string(t + 0.08f) + "," + std::to_string(v) + "," + std::to_string(t + 0.17f) + "," + std::to_string(v + 3) + "]";
                s += "}";
            }
            s += "]}";
        }
        // The feet's targets walk back and forth.
        for (int t : {7, 8})
            s += ",\"b" + std::to_string(t) + "\":{\"translate\":[{\"x\":" + std::to_string(t == 7 ? -15 : 15) + "},{\"time\":0.5,\"x\":" +
                 std::to_string(t == 7 ? 15 : -15) + ",\"y\":" + (run ? "10" : "2") + "},{\"time\":1,\"x\":" + std::to_string(t == 7 ? -15 : 15) + "}]}";
        s += "}";
        // A weighted mesh has one x, y pair per bone influence in its deform array, so a vertex
        // here takes four numbers. Offset 4 therefore skips vertex 0 and moves both influences of
        // vertex 1 by 3, 2. Slot s4 lies after the clip's end slot s2.
        if (run) s += ",\"attachments\":{\"default\":{\"s4\":{\"m4\":{\"deform\":[{\"vertices\":[0,0]},{\"time\":0.5,\"offset\":4,\"vertices\":[3,2,3,2]},{\"time\":1,\"vertices\":[0,0]}]}}}}";
        s += "}";
    }
    s += "}}";
    return s;
}

// Four 60 x 60 regions, 64 pixels apart, fit the 256 pixel page: r3 ends at 252.
std::string makeMeshAtlas() {
    std::string s = "mesh.png\n\tsize: 256, 256\n\tfilter: Linear, Linear\n";
    for (int i = 0; i < 4; ++i) s += "r" + std::to_string(i) + "\n\tbounds: " + std::to_string(i * 64) + ", 0, 60, 60\n";
    return s;
}

// Reads the whole file unchanged into a string. A file that cannot be opened gives an empty string
// and no error here.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Returns null when either the atlas or the skeleton cannot be read; callers pass the result on to
// a null check. The name serves as a label for the two texts, not as a path to open.
std::shared_ptr<SkeletonData> loadRig(const std::string& json, const std::string& atlasText, const char* name) {
    auto atlas = std::make_shared<Atlas>();
    if (!atlas->parse(atlasText, "", std::string(name) + ".atlas")) return nullptr;
    SkeletonJson reader(atlas);
    return reader.readSkeletonData(json, name);
}

// One skeleton playing `animation`, a frame at a time: update, apply, world transforms, draw list.
void frames(benchmark::State& state, const std::shared_ptr<SkeletonData>& data, const char* animation) {
    // The animation is looked up by name here so that a misspelt one ends in an error instead of a
    // timing of nothing.
    if (!data || !data->findAnimation(animation)) {
        state.SkipWithError("the rig did not load");
        return;
    }
    // No mix time is set, since a single animation plays throughout and nothing is crossfaded.
    auto stateData = std::make_shared<AnimationStateData>(data);
    Skeleton skeleton(data);
    AnimationState anim(stateData);
    anim.setAnimation(0, animation, true);
    SkeletonDrawList draw;
    size_t triangles = 0;
    for (auto _ : state) {
        anim.update(1 / 60.0f);
        anim.apply(skeleton);
        skeleton.updateWorldTransform();
        draw.build(skeleton, Color4F());
        // A region quad counts as two triangles, so region and mesh rigs can be compared by the
        // same counter.
        triangles += draw.getTriangleCount() + draw.getQuadCount() * 2;
    }
    benchmark::DoNotOptimize(triangles);
    // The mean per frame; the max keeps the division defined if no iteration ran.
    state.counters["triangles"] = static_cast<double>(triangles) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

// The library may call this function several times while it looks for an iteration count; the
// static keeps the rig from being loaded again.
void BM_MeshRigFrame(benchmark::State& state) {
    static const auto data = loadRig(makeMeshRigJson(), makeMeshAtlas(), "mesh-rig.json");
    frames(state, data, "run");
}

// The game's own region rigs, from the baked resources.
void BM_GameRigFrame(benchmark::State& state, const char* rig, const char* animation) {
    // The JSON and the atlas share one base path and differ in their extension.
    const std::string base = std::string(IRONLEAP_DEFAULT_RES_DIR) + "/animations/" + rig;
    frames(state, loadRig(readText(base + ".json"), readText(base + ".atlas"), rig), animation);
}

// Frames with a crossfade to another animation every 10 frames (interrupting half of them), on the
// mesh rig and the region rig: heap allocations per frame once warmed up.
void BM_SwitchesAllocate(benchmark::State& state) {
    static const auto meshes = loadRig(makeMeshRigJson(), makeMeshAtlas(), "mesh-rig.json");
    // Argument 0 selects the region rig, any other value the mesh rig.
    const std::shared_ptr<SkeletonData> data = state.range(0) ? meshes : rig().data;
    if (!data) {
        state.SkipWithError("the rig did not load");
        return;
    }
    auto stateData = std::make_shared<AnimationStateData>(data);
    // 0.2 s is 12 frames of 1/60 s, while switches come 4 and 6 frames apart, so a new animation
    // arrives while an earlier mix is still running.
    stateData->setDefaultMix(0.2f);
    Skeleton skeleton(data);
    AnimationState anim(stateData);
    SkeletonDrawList draw;
    int frame = 0;
    auto step = [&] {
        // Switches fall on frames 0, 4, 10, 14 and so on. The name follows (frame / 4) % 2: frame
        // 4 gives "run", frame 10 "idle". Frames 14 and 20 both give "run", so restarting the same
        // animation is covered too.
        if (frame % 10 == 0 || frame % 10 == 4) anim.setAnimation(0, (frame / 4) % 2 ? "run" : "idle", true);
        anim.update(1 / 60.0f);
        anim.apply(skeleton);
        skeleton.updateWorldTransform();
        draw.build(skeleton, Color4F());
        ++frame;
    };
    for (int i = 0; i < 600; ++i) step();  // warm up: pools and buffers reach their size
    // Taken after the warm-up, so the allocations of those 600 frames are left out. The frame
    // number runs on, which keeps the switching pattern unbroken.
    const size_t before = gAllocations.load();
    for (auto _ : state) step();
    // A mean, so even rare allocations show: one in 1000 frames reads 0.001.
    state.counters["allocations_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_SkeletonLoad)->Unit(benchmark::kMillisecond);
// The argument is the number of skeletons per frame.
BENCHMARK(BM_SkeletonFrame)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshRigFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameRigFrame, zhujiao1_walk, "zhujiao1/zhujiao1", "walk")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameRigFrame, Spiders_boss_walk, "Spiders_boss/Spiders_boss", "walk")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchesAllocate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
