// The include graph of the source tree, read from the #include lines and judged by folders alone:
// - engine/ includes nothing from game/ or host/, host/ nothing from game/, and none of the three
//   anything of the developers' tools (devtools/) or the desktop program (desktop/), which the
//   player's phone and browser builds leave out;
// - the rooms of game/ include each other one way only (no circle between folders), which keeps
//   app -> house (the achievement house, a level scene of its own) -> menus / shop / level ->
//   actors / hazards / world / ui -> data / audio -> core; and so do the rooms of engine/
//   (platform -> lint -> tilemap / skeleton -> core -> action -> scene -> render -> resource ->
//   event / base: the scene graph reaches the Director only as its NodeServices);
// - game/core/ holds the contracts every room leans on (the type codes and the table of kinds, the
//   level's services, the trap and platform bases, the hero as traps touch him, the visible
//   rectangle and the scene-flow values, the routes to the scenes and the table of named screens,
//   the finder of shown nodes) and includes nothing of game/ but itself;
// - the menus, the shop and the level sit beside each other: none includes another, a screen
//   reaches another only by starting its scene through a route.
//
// Run it alone with: ctest --test-dir build/release -R Layering
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(IRONLEAP_TEST_DATA).parent_path().parent_path();

struct Include {
    std::string from;  // repository-relative file
    int line;
    std::string to;  // as written: "engine/base/Log.h"
};

std::vector<Include> includesUnder(const std::string& dir) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
        const auto ext = e.path().extension();
        if (ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".inl") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f);
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (std::regex_search(text, m, quoted))
                out.push_back({fs::relative(f, kRoot).generic_string(), line, m[1].str()});
        }
    }
    return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The room of a file under `base`: the first folder below it ("game/level/GameLayer.cpp" ->
// "level"); a file right in `base` is a room of its own named after `base`.
std::string roomOf(const std::string& file) {
    const size_t a = file.find('/'), b = file.find('/', a + 1);
    return b == std::string::npos ? file.substr(0, a) : file.substr(a + 1, b - a - 1);
}

}  // namespace

TEST(Layering, EngineHostAndGameIncludeNothingAboveThem) {
    struct Case {
        const char* dir;
        std::vector<const char*> forbidden;
    } cases[] = {{"engine", {"game/", "host/", "devtools/", "desktop/"}},
                 {"host", {"game/", "devtools/", "desktop/"}},
                 {"game", {"devtools/", "desktop/"}}};
    for (const Case& c : cases) {
        const auto includes = includesUnder(c.dir);
        EXPECT_GT(includes.size(), 10u) << c.dir;
        for (const Include& i : includes)
            for (const char* f : c.forbidden)
                EXPECT_FALSE(startsWith(i.to, f)) << i.from << ":" << i.line << " includes \"" << i.to << "\"";
    }
}

namespace {

// room -> room it includes -> one include line that makes the edge
using RoomEdges = std::map<std::string, std::map<std::string, std::string>>;

RoomEdges roomEdges(const std::string& base) {
    RoomEdges edges;
    for (const Include& i : includesUnder(base)) {
        if (!startsWith(i.to, (base + "/").c_str())) continue;
        const std::string from = roomOf(i.from), to = roomOf(i.to);
        if (from != to) edges[from].emplace(to, i.from + ":" + std::to_string(i.line) + " includes " + i.to);
    }
    return edges;
}

// Depth-first search; a room met again while still on the path closes a circle.
void expectNoCircle(RoomEdges edges, const std::string& base) {
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& room) {
        state[room] = 1;
        path.push_back(room);
        for (const auto& [next, why] : edges[room]) {
            if (state[next] == 1) {
                std::string circle;
                auto at = std::find(path.begin(), path.end(), next);
                for (auto it = at; it != path.end(); ++it) {
                    const std::string& to = it + 1 == path.end() ? next : *(it + 1);
                    circle += "\n  " + *it + " -> " + to + " (" + edges[*it][to] + ")";
                }
                ADD_FAILURE() << "the rooms of " << base << "/ include each other in a circle:" << circle;
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[room] = 2;
    };
    std::vector<std::string> rooms;
    for (const auto& [room, out] : edges) rooms.push_back(room);
    for (const std::string& room : rooms)
        if (state[room] == 0) visit(room);
}

}  // namespace

TEST(Layering, GameRoomsIncludeEachOtherOneWayOnly) {
    RoomEdges edges = roomEdges("game");
    ASSERT_TRUE(edges.count("level")) << "no includes read under " << kRoot / "game";
    expectNoCircle(edges, "game");
}

TEST(Layering, EngineRoomsIncludeEachOtherOneWayOnly) {
    RoomEdges edges = roomEdges("engine");
    ASSERT_TRUE(edges.count("scene")) << "no includes read under " << kRoot / "engine";
    expectNoCircle(edges, "engine");
}

TEST(Layering, GameCoreIncludesNothingOfTheGameButItself) {
    int read = 0;
    for (const Include& i : includesUnder("game/core")) {
        ++read;
        EXPECT_TRUE(!startsWith(i.to, "game/") || startsWith(i.to, "game/core/"))
            << i.from << ":" << i.line << " includes \"" << i.to
            << "\"; the contracts include only the engine and other contracts";
    }
    EXPECT_GT(read, 10) << "no includes read under " << kRoot / "game/core";
}

TEST(Layering, MenusShopAndLevelIncludeNoneOfTheOthers) {
    RoomEdges edges = roomEdges("game");
    ASSERT_TRUE(edges.count("menus") && edges.count("shop")) << "no includes read under " << kRoot / "game";
    const char* beside[] = {"menus", "shop", "level"};
    for (const char* from : beside)
        for (const char* to : beside)
            EXPECT_FALSE(edges[from].count(to))
                << edges[from][to] << "; the menus, the shop and the level start each other's scenes through "
                << "game/core/SceneRoutes.h";
}
