// TMX loading and tile-layer drawing on the representative level map that the shared generator
// writes (400 x 40 tiles, four layers, 250 objects). The map is generated into the build tree on
// first run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "engine/tilemap/TMXMapInfo.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The generator lives in shared/bench beside the checkout; look upwards from this file.
std::string findGenerator() {
    if (const char* env = std::getenv("IRONLEAP_SHARED_BENCH")) return std::string(env) + "/gen_bench_map.py";
    std::string compiled = std::string(IRONLEAP_SHARED_BENCH) + "/gen_bench_map.py";
    if (fs::exists(compiled)) return compiled;
    for (fs::path p = fs::path(__FILE__).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "shared/bench/gen_bench_map.py")) return (p / "shared/bench/gen_bench_map.py").string();
    return {};
}

const std::string& mapDir() {
    static const std::string dir = [] {
        std::string out = (fs::path(IRONLEAP_BINARY).parent_path() / "bench-maps").string();
        if (!fs::exists(out + "/level_b64zlib.tmx")) {
            std::string gen = findGenerator();
            std::string cmd = "python3 '" + gen + "' '" + out + "' >/dev/null";
            if (gen.empty() || std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot generate the bench map\n");
        }
        return out;
    }();
    return dir;
}

void loadMap(benchmark::State& state, const char* file) {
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

}  // namespace

BENCHMARK(BM_XmlParseOnlyCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlParseOnlyBase64Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMXLoadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMXLoadBase64Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMXLoadBase64)->Unit(benchmark::kMillisecond);
