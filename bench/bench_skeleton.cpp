// Skeleton loading and the per-frame work of an animated skeleton: animation update, apply, world
// transforms (constraints included) and the draw list, for a generated 30-bone, 25-slot
// region-only rig, for a generated 60-bone rig of weighted meshes with two IK chains and a clipping
// slot, for a generated 67-bone rig held by IK, transform and path constraints, and for two of the
// game's own rigs. Heap allocations are counted (the program's operator new
// counts them) to show that frames - animation switches with crossfades included - allocate
// nothing once warmed up.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/memory/LevelArena.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace engine;
using namespace engine::skel;

namespace {
// Heap allocations this thread has made so far (the program's operator new counts them).
size_t allocationCount() {
    // Counting is switched on by the same call that reads the total, so a reading means something
    // only as a difference: take one before the measured code and one after it, on the same
    // thread.
    engine::LevelArena::countAllocations(true);
    return static_cast<size_t>(engine::LevelArena::allocationsOnThisThread());
}
}  // namespace

namespace {

// Slot i hangs on bone i + 5, so kSlots + 5 must not exceed kBones. 25 slots use bones 5 to 29,
// exactly up to the last one.
constexpr int kBones = 30, kSlots = 25;

// A rig shaped like the game's actors: a tree of bones, one region per slot, and a looping "run"
// keyed on every bone (rotation with Bézier curves, translation and scale on some) plus "idle".
std::string makeSkeletonJson() {
    std::string s =
        "{\"skeleton\":{\"hash\":\"bench\",\"spine\":\"4.1.24\",\"width\":120,\"height\":200},\n\"bones\":[";
    for (int i = 0; i < kBones; ++i) {
        if (i) s += ",";
        s += "{\"name\":\"b" + std::to_string(i) + "\"";
        // Bone 0 is the root and gets only a name. The others form a binary tree with parent (i -
        // 1) / 2, so bone 29 hangs on 14. A parent's index is always lower than its child's, which
        // puts it earlier in the array, as the format needs.
        if (i)
            s += ",\"parent\":\"b" + std::to_string((i - 1) / 2) + "\",\"x\":" + std::to_string(5 + i % 7) +
                 ",\"y\":" + std::to_string(i % 3) + ",\"rotation\":" + std::to_string((i * 37) % 90) +
                 ",\"length\":20";
        s += "}";
    }
    s += "],\n\"slots\":[";
    for (int i = 0; i < kSlots; ++i) {
        if (i) s += ",";
        // The name r<i> ties three places together: this slot's setup attachment, the entry in the
        // default skin below and the region in makeAtlas(). Rename it in all three or the slot
        // finds no image.
        s += "{\"name\":\"s" + std::to_string(i) + "\",\"bone\":\"b" + std::to_string(i + 5) + "\",\"attachment\":\"r" +
             std::to_string(i) + "\"}";
    }
    s += "],\n\"skins\":[{\"name\":\"default\",\"attachments\":{";
    for (int i = 0; i < kSlots; ++i) {
        if (i) s += ",";
        // 24 x 32 is the untrimmed image size, the same as the last two numbers of the atlas
        // offsets. The packed bounds are 22 x 30, with one pixel trimmed on each side.
        s += "\"s" + std::to_string(i) + "\":{\"r" + std::to_string(i) + "\":{\"x\":" + std::to_string(i % 5) +
             ",\"y\":3,\"rotation\":" + std::to_string(i * 10 % 360) + ",\"width\":24,\"height\":32}}";
    }
    // The event has to be declared here because the "run" timeline refers to it by name.
    s += "}}],\n\"events\":{\"step\":{}},\n\"animations\":{";
    for (const char* anim : {"run", "idle"}) {
        bool run = anim[0] == 'r';
        if (!run) s += ",";
        s += std::string("\"") + anim + "\":{\"bones\":{";
        for (int i = 0; i < kBones; ++i) {
            if (i) s += ",";
            s += "\"b" + std::to_string(i) + "\":{\"rotate\":[";
            for (int k = 0; k < 5; ++k) {
                // Five keys from 0 to 1 s, with values from -20 to 19 degrees and 0.3 of that for
                // "idle". Bone 3 at key 2 gives 5 * 13 = 65, 65 % 40 = 25, less 20 is 5 degrees,
                // or 1.5 in "idle".
                float t = k * 0.25f, v = static_cast<float>(((i + k) * 13) % 40 - 20) * (run ? 1.0f : 0.3f);
                if (k) s += ",";
                s += "{\"time\":" + std::to_string(t) + ",\"value\":" + std::to_string(v);
                // The four numbers are two Bézier handles in absolute time and value. For the key
                // at 0.25 they lie at 0.33 and 0.42, inside the span that ends at 0.5. The last
                // key has no span after it and so no curve.
                if (k < 4)
                    s += ",\"curve\":[" + std::to_string(t + 0.08f) + "," + std::to_string(v) + "," +
                         std::to_string(t + 0.17f) + "," + std::to_string(v + 3) + "]";
                s += "}";
            }
            s += "]";
            // Bones 0, 3, ... 27 also move and bones 1, 7, 13, 19 and 25 also scale. No bone does
            // both, since i % 6 == 1 implies i % 3 == 1. Both timelines end on their starting
            // value, so they loop without a jump.
            if (run && i % 3 == 0)
                s += ",\"translate\":[{\"x\":0,\"y\":0},{\"time\":0.5,\"x\":2,\"y\":4},{\"time\":1,\"x\":0,\"y\":0}]";
            if (run && i % 6 == 1)
                s += ",\"scale\":[{\"x\":1,\"y\":1},{\"time\":0.5,\"x\":1.1,\"y\":0.9},{\"time\":1}]";
            s += "}";
        }
        s += "}";
        // Events belong to the animation, not to a bone, so they come after the "bones" object is
        // closed. The keys stand in time order.
        if (run) s += ",\"events\":[{\"time\":0.25,\"name\":\"step\"},{\"time\":0.75,\"name\":\"step\"}]";
        s += "}";
    }
    s += "}}";
    return s;
}

// Regions sit in 60-pixel cells, eight to a row: region 10 goes to (120, 60). The last row starts
// at y = 180, so all 25 fit in the 512 x 512 page, and a cell has room for a 22 x 30 region either
// way round.
std::string makeAtlas() {
    std::string s = "rig.png\n\tsize: 512, 512\n\tfilter: Linear, Linear\n\tpma: true\n";
    for (int i = 0; i < kSlots; ++i) {
        s += "r" + std::to_string(i) + "\n";
        // Every fourth region is stored turned, so the draw list has to handle both upright and
        // rotated texture coordinates.
        if (i % 4 == 0) s += "\trotate: 90\n";
        s += "\tbounds: " + std::to_string((i % 8) * 60) + ", " + std::to_string((i / 8) * 60) + ", 22, 30\n";
        s += "\toffsets: 1, 1, 24, 32\n";
    }
    return s;
}

// The parts that skeletons can share: one loaded skeleton and the mix times made for it. The poses
// and playback positions live in each actor's own Skeleton and AnimationState.
struct Rig {
    std::shared_ptr<SkeletonData> data;
    std::shared_ptr<AnimationStateData> stateData;
};

// Built on the first call and kept for the whole run, so the benchmarks that use it share one
// load. Callers test data for null before they make skeletons from it.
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
    // Both texts are made before the loop, so the timing covers parsing the atlas, reading the
    // JSON and freeing the results, but not string building.
    const std::string json = makeSkeletonJson(), atlasText = makeAtlas();
    state.counters["json_bytes"] = static_cast<double>(json.size());
    for (auto _ : state) {
        auto atlas = std::make_shared<Atlas>();
        atlas->parse(atlasText, "", "rig.atlas");
        SkeletonJson reader(atlas);
        auto data = reader.readSkeletonData(json, "rig.json");
        // SkipWithError only marks the run as failed; the return is what leaves the loop.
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
    // Sized once, before the loop, so the timed frames never grow it. Each actor keeps its own
    // draw list from frame to frame, which lets the list's buffers be reused.
    std::vector<Actor> actors(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        actors[i].skeleton = std::make_unique<Skeleton>(r.data);
        actors[i].anim = std::make_unique<AnimationState>(r.stateData);
        actors[i].anim->setAnimation(0, "run", true);
        // Actor 10 starts at 0.13 s and actor 199 at 2.587 s, more than two rounds of the
        // one-second "run", so the frames mix many different key positions and event times.
        actors[i].anim->update(i * 0.013f);  // not all in step
    }
    size_t quads = 0;
    for (auto _ : state) {
        for (auto& a : actors) {
            // The order matters: update() moves the time on, apply() writes the local pose for
            // that time, updateWorldTransform() turns it into world positions and build() reads
            // those. Swapping steps would draw an older pose. The fixed 1/60 s step keeps the work
            // independent of the machine's speed.
            a.anim->update(1 / 60.0f);
            a.anim->apply(*a.skeleton);
            a.skeleton->updateWorldTransform();
            a.draw.build(*a.skeleton, Color4F());
            quads += a.draw.getQuadCount();
        }
    }
    benchmark::DoNotOptimize(quads);
    // The flags multiply n by the iteration count, divide by the time and invert the result, which
    // gives time per skeleton. With 20 skeletons and a frame of 100 µs it shows 5 µs.
    state.counters["per_skeleton"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- a 60-bone rig of weighted meshes with two IK chains and a clipping slot ----------------------

constexpr int kMeshBones = 60, kMeshes = 12, kMeshVerts = 16;

// The mesh vertices below name their bones by position in the "bones" array, so that array has to
// be written in index order, with b<i> at position i.
std::string makeMeshRigJson() {
    std::string s =
        "{\"skeleton\":{\"hash\":\"bench-mesh\",\"spine\":\"4.1.24\",\"width\":200,\"height\":300},\n\"bones\":[";
    // 0 root, 1..2 hips/torso, 3..6 two legs (thigh, shin), 7..8 IK targets, the rest a tree.
    auto bone = [&](int i, const std::string& name, int parent, float x, float y, float rot, float len) {
        // The comma depends on the index, so bone 0 must be the first call. A parent of -1 marks
        // the root and leaves the key out.
        if (i) s += ",";
        s += "{\"name\":\"" + name + "\"";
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
    // Bones 9 to 19 all hang on the torso, b2; from 20 on the parent is (i - 9) / 2 + 9, so bone
    // 20 hangs on 14 and bone 59 on 34. The parent is always an earlier bone.
    for (int i = 9; i < kMeshBones; ++i)
        bone(i, "b" + std::to_string(i), i < 20 ? 2 : (i - 9) / 2 + 9, 12, i % 3 - 1, (i * 23) % 40 - 20, 12);
    // Each chain lists a parent bone and its direct child, as two-bone IK needs. "legL" gives no
    // order and so takes 0, before "legR". The second leg bends the other way and has a softness,
    // so both variants of the solver are run.
    s += "],\n\"ik\":[{\"name\":\"legL\",\"bones\":[\"b3\",\"b4\"],\"target\":\"b7\"},"
         "{\"name\":\"legR\",\"order\":1,\"bones\":[\"b5\",\"b6\"],\"target\":\"b8\",\"bendPositive\":false,"
         "\"softness\":4}],\n\"slots\":[";
    // The clipping slot comes first in the draw order, because a clip acts from its own slot up to
    // its end slot: here s0, s1 and s2.
    s += "{\"name\":\"clip\",\"bone\":\"b0\",\"attachment\":\"clip\"}";
    for (int m = 0; m < kMeshes; ++m)
        s += ",{\"name\":\"s" + std::to_string(m) + "\",\"bone\":\"b0\",\"attachment\":\"m" + std::to_string(m) + "\"}";
    s += "],\n\"skins\":[{\"name\":\"default\",\"attachments\":{";
    // The clip covers the first three meshes.
    s += "\"clip\":{\"clip\":{\"type\":\"clipping\",\"end\":\"s2\",\"vertexCount\":4,\"vertices\":[-60,0,60,0,60,200,-"
         "60,200]}}";
    // Twelve meshes share the four atlas regions through "path": m5 uses r1. Without it the region
    // would be looked up by the attachment's own name, and the atlas has no m<i>.
    for (int m = 0; m < kMeshes; ++m) {
        s += ",\"s" + std::to_string(m) + "\":{\"m" + std::to_string(m) + "\":{\"type\":\"mesh\",\"path\":\"r" +
             std::to_string(m % 4) + "\",\"uvs\":[";
        // A 4 x 4 grid of vertices, each weighted over two neighbouring bones of the tree.
        for (int v = 0; v < kMeshVerts; ++v)
            s += (v ? "," : "") + std::to_string((v % 4) / 3.0f) + "," + std::to_string((v / 4) / 3.0f);
        s += "],\"triangles\":[";
        bool first = true;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // The corners of one grid cell, split into two triangles. Cell x = 1, y = 1 has a
                // = 5, b = 6, c = 9, d = 10 and gives 5, 6, 9 and 9, 6, 10. Nine cells make 18
                // triangles a mesh.
                int a = y * 4 + x, b = a + 1, c = a + 4, d = c + 1;
                for (int t : {a, b, c, c, b, d}) {
                    s += (first ? "" : ",") + std::to_string(t);
                    first = false;
                }
            }
        s += "],\"hull\":12,\"vertices\":[";
        // The modulo keeps b0 between 3 and 58, so b1 is at most 59, the last bone. Mesh 11 gets 3
        // + 55 = 58 and reaches exactly that limit.
        const int b0 = 3 + (m * 5) % (kMeshBones - 4), b1 = b0 + 1;
        for (int v = 0; v < kMeshVerts; ++v) {
            const float x = (v % 4) * 8.0f - 12, y = (v / 4) * 8.0f - 12, w = (v % 4) / 3.0f;
            // A weighted vertex is a bone count, then index, x, y and weight for each bone. In
            // column 1 the weights are 0.667 and 0.333; they add up to 1 in every column. Columns
            // 0 and 3 still write the bone with weight 0, so every vertex has two influences.
            s += (v ? "," : "") + std::string("2,") + std::to_string(b0) + "," + std::to_string(x) + "," +
                 std::to_string(y) + "," + std::to_string(1 - w) + "," + std::to_string(b1) + "," +
                 std::to_string(x - 8) + "," + std::to_string(y) + "," + std::to_string(w);
        }
        s += "]}}";
    }
    s += "}}],\n\"animations\":{";
    for (const char* anim : {"run", "idle"}) {
        bool run = anim[0] == 'r';
        if (!run) s += ",";
        s += std::string("\"") + anim + "\":{\"bones\":{";
        for (int i = 1; i < kMeshBones; ++i) {
            // The IK targets get translate keys after this loop; an entry here as well would put
            // the same name into the object twice.
            if (i == 7 || i == 8) continue;
            if (i > 1) s += ",";
            s += "\"b" + std::to_string(i) + "\":{\"rotate\":[";
            for (int k = 0; k < 5; ++k) {
                float t = k * 0.25f, v = static_cast<float>(((i + k) * 13) % 40 - 20) * (run ? 1.0f : 0.3f);
                s += (k ? "," : "") + std::string("{\"time\":") + std::to_string(t) + ",\"value\":" + std::to_string(v);
                if (k < 4)
                    s += ",\"curve\":[" + std::to_string(t + 0.08f) + "," + std::to_string(v) + "," +
                         std::to_string(t + 0.17f) + "," + std::to_string(v + 3) + "]";
                s += "}";
            }
            s += "]}";
        }
        // The feet's targets walk back and forth.
        for (int t : {7, 8})
            s += ",\"b" + std::to_string(t) + "\":{\"translate\":[{\"x\":" + std::to_string(t == 7 ? -15 : 15) +
                 "},{\"time\":0.5,\"x\":" + std::to_string(t == 7 ? 15 : -15) + ",\"y\":" + (run ? "10" : "2") +
                 "},{\"time\":1,\"x\":" + std::to_string(t == 7 ? -15 : 15) + "}]}";
        s += "}";
        // Deform values count x and y for each influence, so a vertex of these meshes takes four.
        // Offset 4 therefore starts at vertex 1, and the values 3, 2, 3, 2 shift both its
        // influences by (3, 2) at 0.5 s. The zero keys at either end bring the mesh back to its
        // setup shape.
        if (run)
            s += ",\"attachments\":{\"default\":{\"s4\":{\"m4\":{\"deform\":[{\"vertices\":[0,0]},{\"time\":0.5,"
                 "\"offset\":4,\"vertices\":[3,2,3,2]},{\"time\":1,\"vertices\":[0,0]}]}}}}";
        s += "}";
    }
    s += "}}";
    return s;
}

// Four regions of 60 x 60 at x = 0, 64, 128 and 192; the last ends at 252, inside the 256-pixel
// page. The constraint rig uses this atlas too, so r0 to r3 have to stay.
std::string makeMeshAtlas() {
    std::string s = "mesh.png\n\tsize: 256, 256\n\tfilter: Linear, Linear\n";
    for (int i = 0; i < 4; ++i)
        s += "r" + std::to_string(i) + "\n\tbounds: " + std::to_string(i * 64) + ", 0, 60, 60\n";
    return s;
}

std::string readText(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file; nothing is
    // reported here.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Null means that the atlas or the skeleton did not load. Callers have to test for it, as frames()
// does.
std::shared_ptr<SkeletonData> loadRig(const std::string& json, const std::string& atlasText, const char* name) {
    auto atlas = std::make_shared<Atlas>();
    if (!atlas->parse(atlasText, "", std::string(name) + ".atlas")) return nullptr;
    SkeletonJson reader(atlas);
    return reader.readSkeletonData(json, name);
}

// One skeleton playing `animation`, a frame at a time: update, apply, world transforms, draw list.
void frames(benchmark::State& state, const std::shared_ptr<SkeletonData>& data, const char* animation) {
    // The animation is looked up by name before anything is built, so a rig without it skips the
    // benchmark in the same way as a rig that failed to load.
    if (!data || !data->findAnimation(animation)) {
        state.SkipWithError("the rig did not load");
        return;
    }
    // No mix time is set, as one looping animation never crossfades. All this setup runs before
    // the loop and stays out of the timing.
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
        // A quad counts as two triangles, so region rigs and mesh rigs can be compared. The mesh
        // rig has 12 * 18 = 216 before clipping changes the first three meshes.
        triangles += draw.getTriangleCount() + draw.getQuadCount() * 2;
    }
    benchmark::DoNotOptimize(triangles);
    // The average per frame; the max() avoids a division by zero.
    state.counters["triangles"] =
        static_cast<double>(triangles) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_MeshRigFrame(benchmark::State& state) {
    // The library may call this function several times while it looks for an iteration count; the
    // static keeps the rig from being generated and parsed again each time.
    static const auto data = loadRig(makeMeshRigJson(), makeMeshAtlas(), "mesh-rig.json");
    frames(state, data, "run");
}

// The game's own region rigs, from the baked resources.
void BM_GameRigFrame(benchmark::State& state, const char* rig, const char* animation) {
    // `rig` is a folder and a file name without extension, such as "zhujiao1/zhujiao1", since both
    // files take their name from it. Loading happens before the timed loop in frames().
    const std::string base = std::string(IRONLEAP_DEFAULT_RES_DIR) + "/animations/" + rig;
    frames(state, loadRig(readText(base + ".json"), readText(base + ".atlas"), rig), animation);
}

// --- a 67-bone rig of regions held by constraints: the hips swayed by a transform constraint
// (so nearly every bone hangs below a constraint), four two-bone IK chains, a head turned by
// another transform constraint and a tail laid along a path -------------------------------------------------------

std::string makeConstraintRigJson() {
    std::string s =
        "{\"skeleton\":{\"hash\":\"bench-constraints\",\"spine\":\"4.1.24\",\"width\":200,\"height\":300},\n\"bones\":"
        "[";
    // Bone names in the order they are written. The slots, skin entries and rotation keys below
    // are all generated from this list, so a bone added here gets them by its position.
    std::vector<std::string> names;
    auto bone = [&](const std::string& name, const std::string& parent, float x, float y, float rot, float len) {
        if (!names.empty()) s += ",";
        names.push_back(name);
        s += "{\"name\":\"" + name + "\"";
        if (!parent.empty()) s += ",\"parent\":\"" + parent + "\"";
        s += ",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"rotation\":" + std::to_string(rot) +
             ",\"length\":" + std::to_string(len) + "}";
    };
    bone("root", "", 0, 0, 0, 0);
    bone("hip", "root", 0, 80, 90, 20);
    std::string prev = "hip";
    // A single chain, each bone on the one before it, turned by -3 and 3 degrees in turn so that
    // the spine stays nearly straight. `prev` ends as sp7, which carries the head.
    for (int i = 0; i < 8; ++i) {  // spine and neck
        bone("sp" + std::to_string(i), prev, 12, 0, i % 2 ? 3 : -3, 12);
        prev = "sp" + std::to_string(i);
    }
    bone("head", prev, 12, 0, 0, 20);
    bone("headTarget", "root", 0, 200, 0, 0);
    bone("hipTarget", "root", 0, 80, 0, 0);
    // Two legs and two arms: upper, lower (the IK pair), then four bones below each end.
    const char* limbs[4] = {"legL", "legR", "armL", "armR"};
    // Legs hang on the hip and arms on sp5, part way up the spine. Odd limbs are the right-hand
    // ones, placed on the other side.
    for (int l = 0; l < 4; ++l) {
        const std::string base = limbs[l], parent = l < 2 ? "hip" : "sp5";
        bone(base + "0", parent, 0, l % 2 ? 8.0f : -8.0f, l < 2 ? 180.0f : 150.0f, 40);
        bone(base + "1", base + "0", 40, 0, 10, 40);
        std::string end = base + "1";
        for (int k = 0; k < 4; ++k) {
            // The first bone sits at 40, the tip of the lower limb bone; the next three sit at 40
            // - 30 = 10, the tip of the one before.
            bone(base + "e" + std::to_string(k), end, 40 - (k ? 30 : 0), 0, k * 8.0f, 10);
            end = base + "e" + std::to_string(k);
        }
        // Targets hang on the root, not on the limb, so that solving the chain does not move its
        // own goal. The key loop below recognises them by the capital T in the name.
        bone(base + "T", "root", l % 2 ? 20.0f : -20.0f, l < 2 ? 5.0f : 120.0f, 0, 0);
    }
    // These 24 follow 41 earlier bones and make 65; the loop after them pads the rig to 67 with
    // x65 and x66 under the head.
    for (int i = 0; i < 24; ++i)
        bone("tail" + std::to_string(i), i ? "tail" + std::to_string(i - 1) : "hip", 8, 0, 0, 8);
    while (names.size() < 67) bone("x" + std::to_string(names.size()), "head", 5, 0, 10, 5);
    s += "],\n\"ik\":[";
    // Orders 1 to 4 put the legs and arms after the sway of the hips, which has order 0 and moves
    // everything the limbs hang on.
    for (int l = 0; l < 4; ++l) {
        const std::string base = limbs[l];
        s += std::string(l ? "," : "") + "{\"name\":\"" + base + "\",\"order\":" + std::to_string(l + 1) +
             ",\"bones\":[\"" + base + "0\",\"" + base + "1\"],\"target\":\"" + base + "T\"" +
             (l % 2 ? ",\"bendPositive\":false,\"softness\":4" : "") + "}";
    }
    // Mixes that are left out count as 1, so the unwanted ones are set to 0 explicitly. "sway"
    // pulls the hip halfway to its target's position, and "look" turns the head halfway to its
    // target's rotation.
    s += "],\n\"transform\":[{\"name\":\"sway\",\"bones\":[\"hip\"],\"target\":\"hipTarget\",\"mixRotate\":0,"
         "\"mixX\":0.5,\"mixY\":0.5,\"mixScaleX\":0,\"mixScaleY\":0,\"mixShearY\":0},"
         "{\"name\":\"look\",\"order\":5,\"bones\":[\"head\"],\"target\":\"headTarget\",\"mixRotate\":0.5,"
         "\"mixX\":0,\"mixY\":0,\"mixScaleX\":0,\"mixScaleY\":0,\"mixShearY\":0}],\n";
    // Solved last, once the hip has its final place. The target of a path constraint is a slot,
    // not a bone, and that slot must show a path attachment.
    s += "\"path\":[{\"name\":\"tail\",\"order\":6,\"bones\":[";
    for (int i = 0; i < 24; ++i) s += std::string(i ? "," : "") + "\"tail" + std::to_string(i) + "\"";
    s += "],\"target\":\"tailPath\",\"rotateMode\":\"chain\",\"spacingMode\":\"length\"}],\n\"slots\":[";
    s += "{\"name\":\"tailPath\",\"bone\":\"root\",\"attachment\":\"tailPath\"}";
    // Every second bone carries a region: indices 1, 3, ... 65, which is 33 slots. The skin loop
    // below must step the same way so that each slot finds its "r".
    for (size_t i = 1; i < names.size(); i += 2)
        s += ",{\"name\":\"s" + std::to_string(i) + "\",\"bone\":\"" + names[i] + "\",\"attachment\":\"r\"}";
    s += "],\n\"skins\":[{\"name\":\"default\",\"attachments\":{";
    // Nine points are three knots with a handle on either side, so two curves, from (0, 80)
    // through (120, 60) to (240, 20). They have no weights and so follow the slot's bone, the
    // root.
    s += "\"tailPath\":{\"tailPath\":{\"type\":\"path\",\"lengths\":[120,240],\"vertexCount\":9,\"vertices\":"
         "[-10,70,0,80,40,90,80,100,120,60,160,20,200,20,240,20,260,20]}}";
    for (size_t i = 1; i < names.size(); i += 2)
        s += ",\"s" + std::to_string(i) + "\":{\"r\":{\"path\":\"r" + std::to_string(i % 4) +
             "\",\"x\":4,\"width\":12,\"height\":12}}";
    s += "}}],\n\"animations\":{\"run\":{\"bones\":{";
    bool first = true;
    for (size_t i = 1; i < names.size(); ++i) {
        // Targets are skipped because they get translate keys below and must not appear twice. The
        // tail bones are skipped because the path constraint lays them out.
        if (names[i].find('T') != std::string::npos || names[i] == "headTarget" || names[i] == "hipTarget" ||
            names[i].rfind("tail", 0) == 0)
            continue;
        s += std::string(first ? "" : ",") + "\"" + names[i] + "\":{\"rotate\":[";
        first = false;
        for (int k = 0; k < 5; ++k) {
            const float t = k * 0.25f, v = static_cast<float>((static_cast<int>(i) + k) * 13 % 40 - 20);
            s += (k ? "," : "") + std::string("{\"time\":") + std::to_string(t) + ",\"value\":" + std::to_string(v) +
                 "}";
        }
        s += "]}";
    }
    // Translate keys are offsets from the setup position, so legL's target, set up at x = -20,
    // swings between -35 and -5.
    for (int l = 0; l < 4; ++l)
        s += ",\"" + std::string(limbs[l]) +
             "T\":{\"translate\":[{\"x\":-15},{\"time\":0.5,\"x\":15,\"y\":10},{\"time\":1,\"x\":-15}]}";
    s += ",\"headTarget\":{\"translate\":[{\"x\":-40},{\"time\":0.5,\"x\":40},{\"time\":1,\"x\":-40}]}";
    s += ",\"hipTarget\":{\"translate\":[{\"y\":-6},{\"time\":0.5,\"y\":6},{\"time\":1,\"y\":-6}]}";
    s += "}}}}";
    return s;
}

void BM_ConstraintRigFrame(benchmark::State& state) {
    static const auto data = loadRig(makeConstraintRigJson(), makeMeshAtlas(), "constraint-rig.json");
    frames(state, data, "run");
}

// Frames with a crossfade to another animation every 10 frames (interrupting half of them), on the
// mesh rig and the region rig: heap allocations per frame once warmed up.
void BM_SwitchesAllocate(benchmark::State& state) {
    static const auto meshes = loadRig(makeMeshRigJson(), makeMeshAtlas(), "mesh-rig.json");
    // Argument 1 picks the mesh rig and 0 the region rig.
    const std::shared_ptr<SkeletonData> data = state.range(0) ? meshes : rig().data;
    if (!data) {
        state.SkipWithError("the rig did not load");
        return;
    }
    // A state data of its own, so the mix time set here does not touch the one shared through
    // rig().
    auto stateData = std::make_shared<AnimationStateData>(data);
    stateData->setDefaultMix(0.2f);
    Skeleton skeleton(data);
    AnimationState anim(stateData);
    SkeletonDrawList draw;
    int frame = 0;
    auto step = [&] {
        // Switches come after 4 and 6 frames in turn, while a 0.2 s mix lasts 12, so a new one
        // starts before the last has ended. Frames 0, 4, 10, 14, 20, 24, 30 and 34 pick idle, run,
        // idle, run, run, idle, run, idle, and the pattern repeats every 40 frames.
        if (frame % 10 == 0 || frame % 10 == 4) anim.setAnimation(0, (frame / 4) % 2 ? "run" : "idle", true);
        anim.update(1 / 60.0f);
        anim.apply(skeleton);
        skeleton.updateWorldTransform();
        draw.build(skeleton, Color4F());
        ++frame;
    };
    // 600 frames are 15 whole rounds of the 40-frame switching pattern. `frame` runs on into the
    // timed loop, so the same pattern goes on there.
    for (int i = 0; i < 600; ++i) step();  // warm up: pools and buffers reach their size
    // Read after the warm-up, so that the buffers' first growth is not counted.
    const size_t before = allocationCount();
    for (auto _ : state) step();
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocationCount() - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_SkeletonLoad)->Unit(benchmark::kMillisecond);
// The argument is the number of skeletons in a frame.
BENCHMARK(BM_SkeletonFrame)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshRigFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConstraintRigFrame)->Unit(benchmark::kMicrosecond);
// The strings after the case name are passed on as `rig` and `animation`.
BENCHMARK_CAPTURE(BM_GameRigFrame, zhujiao1_walk, "zhujiao1/zhujiao1", "walk")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameRigFrame, Spiders_boss_walk, "Spiders_boss/Spiders_boss", "walk")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchesAllocate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
