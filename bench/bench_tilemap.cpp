// TMX loading and tile-layer drawing on the representative level map of BenchMap.h (400 x 40
// tiles, four layers, 250 objects), generated into the build tree on first run.
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchMap.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The maps are written once, on the first call, into a folder beside the game binary. A failed
// write is only printed; the benchmarks then notice it when their own file does not load.
const std::string& mapDir() {
    static const std::string dir = [] {
        std::string out = (fs::path(IRONLEAP_BINARY).parent_path() / "bench-maps-own").string();
        if (!benchmap::write(out)) std::fprintf(stderr, "cannot write the bench map\n");
        return out;
    }();
    return dir;
}

void loadMap(benchmark::State& state, const char* file) {
    // Calling mapDir() before the loop keeps the writing of the maps out of the timing. Each pass
    // then reads and parses the file into a fresh TMXMapInfo.
    std::string path = mapDir() + "/" + file;
    for (auto _ : state) {
        TMXMapInfo info;
        if (!info.initWithTMXFile(path)) {
            state.SkipWithError(info.getError().c_str());
            return;
        }
        benchmark::DoNotOptimize(info.getLayers().data());
    }
}

void BM_TMXLoadCsv(benchmark::State& state) { loadMap(state, "level_csv.tmx"); }
void BM_TMXLoadBase64Zlib(benchmark::State& state) { loadMap(state, "level_b64zlib.tmx"); }
void BM_TMXLoadBase64(benchmark::State& state) { loadMap(state, "level_b64.tmx"); }

// Reference: the bare XML DOM parse of the same file, which any TMX reader pays.
void xmlOnly(benchmark::State& state, const char* file) {
    // The file is read before the loop, so only the parse is timed, while loadMap() also pays for
    // reading the file. load_buffer() works on its own copy of the text, so the same string serves
    // every pass.
    std::ifstream in(mapDir() + "/" + file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
}
void BM_XmlParseOnlyCsv(benchmark::State& state) { xmlOnly(state, "level_csv.tmx"); }
void BM_XmlParseOnlyBase64Zlib(benchmark::State& state) { xmlOnly(state, "level_b64zlib.tmx"); }

// Command generation for the four tile layers in a 1136 x 640 view in the middle of the map.
void BM_TileLayersDraw(benchmark::State& state) {
    RefPtr<TMXTiledMap> map = TMXTiledMap::create(mapDir() + "/level_b64zlib.tmx");
    if (!map) {
        state.SkipWithError("cannot load the bench map");
        return;
    }
    // Plain pointers to layers that belong to the map; `map` has to stay alive as long as they are
    // used. A name the map lacks is left out, and the "layers" counter shows how many were found.
    std::vector<TMXLayer*> layers;
    for (const char* name : {"map", "midView", "forward", "hidden"})
        if (TMXLayer* l = map->getLayer(name)) layers.push_back(l);
    Renderer renderer;  // null backend: counts commands and draw calls
    const Rect view(5000, 300, 1136, 640);
    renderer.setViewport(Size(1136, 640), Rect(0, 0, 1136, 640), view);
    size_t quads = 0;
    for (auto _ : state) {
        for (TMXLayer* l : layers) {
            l->draw(&renderer, l->getNodeToParentTransform(), 0);
            quads += l->getLastQuadCount();
        }
        // Only the draw() calls above are timed. render() still runs in every pass, with the clock
        // stopped, to process what they queued.
        state.PauseTiming();
        renderer.render();
        state.ResumeTiming();
    }
    state.counters["layers"] = static_cast<double>(layers.size());
    // Quads are averaged over the passes, while the draw calls are those the renderer reports
    // after the last one.
    state.counters["quads"] = static_cast<double>(quads) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(renderer.getDrawCalls());
}

}  // namespace

// Microseconds for drawing and milliseconds for the loads. The XML-only cases use the same files
// as the CSV and zlib loads, so the difference shows what comes on top of the bare parse.
BENCHMARK(BM_TileLayersDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XmlParseOnlyCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlParseOnlyBase64Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMXLoadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMXLoadBase64Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMXLoadBase64)->Unit(benchmark::kMillisecond);
