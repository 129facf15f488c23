// The levels must not be one layout with its names changed. A sketch's lines are compared with the
// names of enemies, pickups, boxes and hazards stripped (an ogre swapped for a robot, or spikes for
// fire, on the same ground is the same level to a player), and no two level sketches may share more
// than 40 % of the lines of the longer one. Each sketch also opens with "# Idea: ...", the one thing
// that level is built around, and no two ideas are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sketch {
    std::string name;
    std::string idea;                  // the first line's "# Idea: ...", "" when it has none
    std::map<std::string, int> lines;  // normalised line -> how often it occurs
    int count = 0;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The line as layout: comments and the map's name dropped, the kind of an enemy (type and
// behaviour), pickup or box dropped, every hazard called "hazard", `kind X` options dropped.
std::string normalised(std::string line) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0] == "map") return "";
    static const std::set<std::string> hazards = {"spikes", "hthorns", "fire",    "newfire",
                                                  "laser",  "gas",     "rotator", "death"};
    if (w[0] == "+" && w.size() > 1) {
        if (w[1] == "enemy") w.erase(w.begin() + 2, w.begin() + std::min<size_t>(4, w.size()));
        else if (w[1] == "pickup" || w[1] == "box") w.erase(w.begin() + 2, w.begin() + std::min<size_t>(3, w.size()));
        else if (hazards.count(w[1])) w[1] = "hazard";
        auto kind = std::find(w.begin(), w.end(), "kind");
        if (kind != w.end()) w.erase(kind, std::min(kind + 2, w.end()));
    }
    std::string out;
    for (const auto& s : w) out += (out.empty() ? "" : " ") + s;
    return out;
}

std::vector<Sketch> levelSketches() {
    std::vector<Sketch> out;
    const std::regex levelName(R"(c\d+_level_\d+\.lvl)");
    for (const auto& e : std::filesystem::directory_iterator(std::string(IRONLEAP_CONTENT_DIR) + "/levels")) {
        const std::string file = e.path().filename().string();
        if (!std::regex_match(file, levelName)) continue;
        Sketch s;
        s.name = file;
        std::ifstream in(e.path());
        bool first = true;
        for (std::string line; std::getline(in, line);) {
            if (first) {
                static const std::regex ideaLine(R"(#\s*Idea:\s*(.*\S)\s*)");
                std::smatch m;
                if (std::regex_match(line, m, ideaLine)) s.idea = m[1];
                first = false;
            }
            const std::string n = normalised(line);
            if (n.empty()) continue;
            ++s.lines[n];
            ++s.count;
        }
        out.push_back(std::move(s));
    }
    std::sort(out.begin(), out.end(), [](const Sketch& a, const Sketch& b) { return a.name < b.name; });
    return out;
}

int shared(const Sketch& a, const Sketch& b) {
    int n = 0;
    for (const auto& [line, times] : a.lines) {
        auto it = b.lines.find(line);
        if (it != b.lines.end()) n += std::min(times, it->second);
    }
    return n;
}

}  // namespace

TEST(LevelSketchVariety, NoTwoLevelsShareMoreThanTwoFifthsOfTheirLines) {
    const std::vector<Sketch> sketches = levelSketches();
    ASSERT_EQ(sketches.size(), 50u);
    std::vector<std::pair<int, std::string>> faults;
    for (size_t i = 0; i < sketches.size(); ++i)
        for (size_t j = i + 1; j < sketches.size(); ++j) {
            const int longer = std::max(sketches[i].count, sketches[j].count);
            const int common = shared(sketches[i], sketches[j]);
            if (common * 5 > longer * 2) {
                const int percent = common * 100 / longer;
                faults.emplace_back(percent,
                                    std::to_string(percent) + " % " + sketches[i].name + " " + sketches[j].name);
            }
        }
    std::sort(faults.rbegin(), faults.rend());
    std::string list;
    for (const auto& f : faults) list += "\n  " + f.second;
    EXPECT_TRUE(faults.empty()) << faults.size() << " pairs of sketches share more than 40 % of their lines:" << list;
}

TEST(LevelSketchVariety, EachLevelOpensWithAnIdeaOfItsOwn) {
    std::map<std::string, std::string> seen;
    for (const Sketch& s : levelSketches()) {
        EXPECT_GE(s.idea.size(), 12u) << s.name
                                      << ": the first line should be \"# Idea: \" and what the level is built around";
        auto [it, fresh] = seen.emplace(s.idea, s.name);
        EXPECT_TRUE(fresh || s.idea.empty()) << s.name << " has the same idea as " << it->second;
    }
}

// The measure itself, on lines whose answer is plain.
TEST(LevelSketchVariety, NamesOfEnemiesAndHazardsDoNotMakeALayoutNew) {
    EXPECT_EQ(normalised("+ enemy Ogre patrol_near 3 to 13  # a guard"), "+ enemy 3 to 13");
    EXPECT_EQ(normalised("+ enemy Robot_Warrior idle_far 3 to 13"), "+ enemy 3 to 13");
    EXPECT_EQ(normalised("+ spikes 4 9 kind Ground_Thorns_2"), normalised("+ gas 4 9"));
    EXPECT_EQ(normalised("+ pickup FullHp 9"), "+ pickup 9");
    EXPECT_EQ(normalised("map c1_level_3"), "");
    EXPECT_EQ(normalised("   # only a comment"), "");
    EXPECT_EQ(normalised("flat   14"), "flat 14");
}
