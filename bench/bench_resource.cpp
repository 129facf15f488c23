// Resource loading: the plist parse of a sprite sheet (XML -> Value tree -> frame list) and the
// decode of a .pvr.ccz texture (inflate + PVR header checks + pixel conversion/premultiply).
// Generated inputs are always there; the *_Baked cases use the game's own baked sheet when the
// resource tree has been built.
#include <pugixml.hpp>

#include <string>

#include <benchmark/benchmark.h>

#include "../tests/unit/PvrFixtures.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/resource/PlistReader.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/resource/UserDefault.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// A format-2 sheet of n frames laid out like a packer's output.
std::string generatedSheet(int n) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "  <key>frames</key>\n  <dict>\n";
    // Frames sit on a grid of 64-pixel cells, 16 to a row: frame 17 lands at x = 64, y = 64, and
    // the 500-frame case ends at y = 1984. Each 60 by 58 frame is smaller than its cell, so no two
    // overlap.
    for (int i = 0; i < n; ++i) {
        int x = (i % 16) * 64, y = (i / 16) * 64;
        // Frames whose index divides by 3 (0, 3, 6 and so on) are marked rotated, so the parser
        // meets both values of the flag within one sheet.
        s += "    <key>frame_" + std::to_string(i) +
             ".png</key>\n    <dict>\n"
             "      <key>frame</key>\n      <string>{{" +
             std::to_string(x) + "," + std::to_string(y) +
             "},{60,58}}</string>\n      <key>offset</key>\n      <string>{0.5,-1}</string>\n"
             "      <key>rotated</key>\n      <" +
             (i % 3 ? "false" : "true") +
             "/>\n"
             "      <key>sourceColorRect</key>\n      <string>{{2,3},{60,58}}</string>\n"
             "      <key>sourceSize</key>\n      <string>{64,64}</string>\n    </dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key>\n    <integer>2</integer>\n"
         "    <key>textureFileName</key>\n    <string>sheet.pvr.ccz</string>\n  </dict>\n</dict>\n</plist>\n";
    return s;
}

// Sprite-like content: flat areas, soft edges and transparent gaps, so zlib works as on real art.
fixtures::Bytes generatedCcz(int w, int h) {
    // The size is widened to size_t before multiplying, so the product is not computed in int; the
    // 2048-pixel case needs 16,777,216 bytes, four per pixel.
    fixtures::Bytes px(size_t(w) * h * 4);
    // The fixed seed gives the same pixels on each run, so timings of one size stay comparable.
    RandomSource rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            // The picture is cut into 48-pixel blocks, and a block is a gap when its column plus
            // its row divides by 3. Along the top row x = 0 to 47 is a gap, 48 to 143 is filled,
            // and 144 starts the next gap.
            bool inside = ((x / 48) + (y / 48)) % 3 != 0;
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            // Filled blocks get a blue of 180 to 187; this small noise stops them from compressing
            // as perfectly smooth colour.
            p[2] = uint8_t(inside ? 180 + int(rng.next32() % 8) : 0);
            // The first two columns of a gap block are half transparent and the rest fully so. Red
            // and green keep their gradient there, which gives the premultiply non-zero colours to
            // scale at alpha 0, 128 and 255.
            p[3] = inside ? 255 : (x % 48 < 2 ? 128 : 0);
        }
    return fixtures::ccz(fixtures::pvr3(uint32_t(w), uint32_t(h), px));
}

// Shared timed loop for the generated and baked sheets. The caller prepares the text and the
// expected count beforehand, so neither is timed; a parse that succeeds with another number of
// frames still counts as an error.
void parseSheet(benchmark::State& state, const std::string& xml, size_t expectFrames) {
    for (auto _ : state) {
        SpriteSheetData d;
        std::string error;
        bool ok = SpriteSheetParser::parseData(xml.data(), xml.size(), d, error);
        if (!ok || d.frames.size() != expectFrames) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(d.frames.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
    state.counters["frames"] = double(expectFrames);
}

// A new Image per round keeps buffer allocation and release inside the measured time. The reported
// throughput counts compressed file bytes, not decoded pixels, so it also depends on how well the
// picture compresses.
void decodeImage(benchmark::State& state, const fixtures::Bytes& file) {
    setLogToStderr(true);
    for (auto _ : state) {
        Image img;
        if (!img.initWithImageData(file.data(), file.size(), "bench")) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(img.getData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void BM_SpriteSheetPlist_Generated(benchmark::State& state) {
    int n = int(state.range(0));
    parseSheet(state, generatedSheet(n), size_t(n));
}
BENCHMARK(BM_SpriteSheetPlist_Generated)->Arg(80)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_SpriteSheetPlist_Baked(benchmark::State& state) {
    // The first parse, outside the timing, proves the sheet usable and supplies the frame count
    // that each timed parse must match.
    std::string xml = FileUtils::getInstance()->getStringFromFile("game_ui/game_ui.plist");
    SpriteSheetData probe;
    std::string error;
    if (xml.empty() || !SpriteSheetParser::parseData(xml.data(), xml.size(), probe, error)) {
        state.SkipWithError("game_ui/game_ui.plist not built");
        return;
    }
    parseSheet(state, xml, probe.frames.size());
}
BENCHMARK(BM_SpriteSheetPlist_Baked)->Unit(benchmark::kMicrosecond);

// Uses the same 80-frame text as the smallest full sheet case, so the difference between the two
// is roughly the cost of turning the Value tree into frames.
void BM_PlistParseOnly_Generated(benchmark::State& state) {
    std::string xml = generatedSheet(80);
    for (auto _ : state) {
        Value v;
        std::string error;
        PlistReader::parse(xml.data(), xml.size(), v, error);
        benchmark::DoNotOptimize(v.getType());
    }
}
BENCHMARK(BM_PlistParseOnly_Generated)->Unit(benchmark::kMicrosecond);

void BM_CczDecode_Generated(benchmark::State& state) {
    int side = int(state.range(0));
    decodeImage(state, generatedCcz(side, side));
}
BENCHMARK(BM_CczDecode_Generated)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_CczDecode_Baked(benchmark::State& state) {
    std::vector<uint8_t> file = FileUtils::getInstance()->getDataFromFile("game_ui/game_ui.pvr.ccz");
    if (file.empty()) {
        state.SkipWithError("game_ui/game_ui.pvr.ccz not built");
        return;
    }
    // Decoded once outside the timing just to report the picture's dimensions; decodeImage does
    // its own check of each decode.
    Image probe;
    probe.initWithImageData(file.data(), file.size(), "game_ui.pvr.ccz");
    state.counters["w"] = probe.getWidth();
    state.counters["h"] = probe.getHeight();
    decodeImage(state, file);
}
BENCHMARK(BM_CczDecode_Baked)->Unit(benchmark::kMillisecond);

// The floor: pugixml's DOM of the same bytes, without building Values.
void BM_XmlDomOnly_Generated(benchmark::State& state) {
    std::string xml = generatedSheet(80);
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(xml.data(), xml.size());
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_XmlDomOnly_Generated)->Unit(benchmark::kMicrosecond);

// One durable set: a committed WAL transaction with synchronous FULL (an fsync) per call.
// The save store in a fresh temporary directory while alive; the store and the directory go with it.
struct ScratchStore {
    testsupport::TempDir dir;
    ScratchStore() {
        if (ok()) UserDefault::setStoreDirectory(dir.path());
    }
    // The instance is destroyed first, while its directory still exists: the dir member is
    // destroyed only after this body has run. Setting another path then keeps later benchmarks in
    // the process from inheriting the deleted one.
    ~ScratchStore() {
        UserDefault::destroyInstance();
        UserDefault::setStoreDirectory("");
    }
    bool ok() const { return !dir.path().empty(); }
};

void BM_UserDefaultSet(benchmark::State& state) {
    // Must come before getInstance(), so that the store is opened in the temporary directory.
    ScratchStore store;
    if (!store.ok()) {
        state.SkipWithError("no temp dir");
        return;
    }
    UserDefault* ud = UserDefault::getInstance();
    int i = 0;
    // The counter makes each call store a different value under the same key, so no round repeats
    // the previous write.
    for (auto _ : state) ud->setStringForKey("abcdefg", std::to_string(i++));
}
BENCHMARK(BM_UserDefaultSet)->Unit(benchmark::kMicrosecond);

void BM_UserDefaultGet(benchmark::State& state) {
    ScratchStore store;
    if (!store.ok()) {
        state.SkipWithError("no temp dir");
        return;
    }
    UserDefault* ud = UserDefault::getInstance();
    // Written once before the loop, so the timed reads look up a key that exists and the cost of
    // the write stays out of the result.
    ud->setStringForKey("abcdefg", "QUJDRA==");
    for (auto _ : state) benchmark::DoNotOptimize(ud->getStringForKey("abcdefg"));
}
BENCHMARK(BM_UserDefaultGet)->Unit(benchmark::kMicrosecond);

}  // namespace
