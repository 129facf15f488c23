// The include graph of the source tree, read from the #include lines:
// - engine/ includes nothing from game/ or host/, and host/ nothing from game/;
// - the rooms of game/ include each other one way only (no circle between folders), which keeps
//   app -> level -> actors / hazards / world / ui -> data / audio;
// - the menus sit beside the level: neither includes the other, a menu reaches the level only by
//   starting its scene through a route.
// A few headers are the contracts every room may lean on (the type codes and the table of kinds,
// the level's services, the trap and platform bases, the visible rectangle and the scene-flow
// values, the routes to the scenes and the table of named screens, the finder of shown nodes);
// they count as a room of their own below the others and may include nothing of game/ but other
// contracts.
//
// Run it alone with: ctest --test-dir build/release -R Layering
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(IRONLEAP_TEST_DATA).parent_path().parent_path();

const std::set<std::string> kContracts = {
    "game/level/GameTypes.h",
    "game/level/KindList.h",
    "game/level/KindTable.h",
    "game/level/LevelServices.h",
    "game/level/LevelServices.cpp",
    "game/level/StringToEnumUtil.h",
    "game/level/StringToEnumUtil.cpp",
    "game/hazards/Pitfall.h",
    "game/hazards/platforms/PlatformBase.h",
    "game/app/VisibleRect.h",
    "game/app/VisibleRect.cpp",
    "game/app/SceneFlow.h",
    "game/app/SceneFlow.cpp",
    "game/app/SceneRoutes.h",
    "game/app/SceneTable.h",
    "game/app/NodeFinder.h",
    "game/app/NodeFinder.cpp",
};
const char* kContractRoom = "contracts";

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

// game/<room>/..., or the contracts' room.
std::string roomOf(const std::string& file) {
    if (kContracts.count(file)) return kContractRoom;
    const size_t a = file.find('/'), b = file.find('/', a + 1);
    return b == std::string::npos ? "game" : file.substr(a + 1, b - a - 1);
}

}  // namespace

TEST(Layering, EngineAndHostIncludeNothingAboveThem) {
    struct Case {
        const char* dir;
        std::vector<const char*> forbidden;
    } cases[] = {{"engine", {"game/", "host/"}}, {"host", {"game/"}}};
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

RoomEdges roomEdges() {
    RoomEdges edges;
    for (const Include& i : includesUnder("game")) {
        if (!startsWith(i.to, "game/")) continue;
        const std::string from = roomOf(i.from), to = roomOf(i.to);
        if (from == kContractRoom && to != kContractRoom)
            ADD_FAILURE() << i.from << ":" << i.line << ": a contract includes \"" << i.to
                          << "\"; contracts include only the engine and other contracts";
        if (from != to) edges[from].emplace(to, i.from + ":" + std::to_string(i.line) + " includes " + i.to);
    }
    return edges;
}

}  // namespace

TEST(Layering, GameRoomsIncludeEachOtherOneWayOnly) {
    RoomEdges edges = roomEdges();
    ASSERT_TRUE(edges.count("level")) << "no includes read under " << kRoot / "game";

    // Depth-first search; a grey room met again closes a circle.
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
                ADD_FAILURE() << "the rooms of game/ include each other in a circle:" << circle;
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

TEST(Layering, MenusAndLevelIncludeNeitherTheOther) {
    RoomEdges edges = roomEdges();
    ASSERT_TRUE(edges.count("menus")) << "no includes read under " << kRoot / "game/menus";
    for (auto [from, to] : {std::pair{"menus", "level"}, std::pair{"level", "menus"}})
        EXPECT_FALSE(edges[from].count(to))
            << edges[from][to] << "; the menus and the level start each other's scenes through game/app/SceneRoutes.h";
}
