// The texture memory of the real game's scenes, from the line the engine logs as each scene starts
// ("textures <n> resident: <bytes> bytes (<bytes> as RGBA8888)", the texture cache's sum). A phone
// gives a game about 48 MB of textures: each chapter's level scene starts within that even counted
// as RGBA8888, and chapter 3's 16-bit backdrop sheet is counted at 2 bytes a texel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/RunBinary.h"

namespace fs = std::filesystem;

namespace {

struct SceneTextures {
    std::string scene;
    size_t count = 0, bytes = 0, rgba8888 = 0;
};

// Every "scene X" line with the textures line that must follow it.
std::vector<SceneTextures> scenesOf(const std::string& log) {
    std::vector<SceneTextures> out;
    std::istringstream in(log);
    std::string line;
    bool expectTextures = false;
    while (std::getline(in, line)) {
        size_t at = line.find("scene ");
        if (at != std::string::npos && line.find(' ', at + 6) == std::string::npos) {
            EXPECT_FALSE(expectTextures) << "no textures line after scene " << out.back().scene;
            out.push_back({line.substr(at + 6)});
            expectTextures = true;
            continue;
        }
        at = line.find("textures ");
        if (at == std::string::npos || !expectTextures) continue;
        SceneTextures& s = out.back();
        EXPECT_EQ(std::sscanf(line.c_str() + at, "textures %zu resident: %zu bytes (%zu as RGBA8888)", &s.count,
                              &s.bytes, &s.rgba8888),
                  3)
            << line;
        expectTextures = false;
    }
    EXPECT_FALSE(expectTextures) << "no textures line after the last scene";
    return out;
}

}  // namespace

TEST(TextureBudget, EveryChaptersLevelSceneStartsWithinAPhonesTextureMemory) {
    struct Case {
        const char* level;
        bool sixteenBit;
    } cases[] = {{"1-1", false}, {"2-9", false}, {"3-16", true}};
    const size_t kBudget = 48'000'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fs::path save = fs::temp_directory_path() / ("ironleap-texbudget-" + std::to_string(::getpid()));
        auto r =
            testsupport::runIronleap({"--no-render", "--save", save.string(), "--level", c.level, "--frames", "90"});
        fs::remove_all(save);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<SceneTextures> scenes = scenesOf(r.err);
        const SceneTextures* level = nullptr;
        for (const SceneTextures& s : scenes)
            if (s.scene == "GameLayer") level = &s;
        ASSERT_TRUE(level) << r.err;
        EXPECT_GT(level->count, 5u);  // the HUD, backdrop and projectile sheets, the tiles, the actors
        EXPECT_LE(level->rgba8888, kBudget);
        if (c.sixteenBit) EXPECT_LT(level->bytes, level->rgba8888);
        else EXPECT_EQ(level->bytes, level->rgba8888);
    }
}
