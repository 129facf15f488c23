// The resource audit: everything the game's code names must be in the baked resource tree.
//
// 1. Every string literal in game/**.cpp|.h that looks like a resource name (a file name with one of
//    the extensions below, or a printf pattern of one) is expanded and looked up: as a file under
//    the resource root (the "iphone5" search path first, as the game sets it up), for bare sound
//    names also under "audio/" (the sound service puts it in front), and for pictures as a frame of
//    one of the sprite sheets. A failure names the source file and line and what is missing.
// 2. Every skeleton has the slots, animations and events its actor relies on, read with the engine's
//    skeleton loader; the requirements grow with the enemy kinds and behaviours the maps place.
// 3. Every map, read with the engine's TMX reader, has the layers and object groups the map reader
//    looks up, only type names that "names.plist" knows, well-formed vector properties, and an enemy
//    table row for every enemy it places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Timeline.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "game/audio/CoinCascade.h"
#include "game/core/KindTable.h"
#include "game/data/CSVReader.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

const fs::path kRes = IRONLEAP_DEFAULT_RES_DIR;
const fs::path kRoot = fs::path(IRONLEAP_TEST_DATA).parent_path().parent_path();
const char* kThisFile = "tests/game/ResourceAuditTest.cpp";

// ---------------------------------------------------------------------------------------------
// Literals in the game's sources

struct Literal {
    std::string file;  // relative to the repository root
    int line = 0;
    std::string text;  // escapes resolved
};

// The string literals of C++ source text, skipping comments and character literals.
std::vector<Literal> stringLiterals(const std::string& src, const std::string& file) {
    std::vector<Literal> out;
    int line = 1;
    size_t i = 0, n = src.size();
    auto advance = [&](size_t to) {
        for (; i < to && i < n; ++i)
            if (src[i] == '\n') ++line;
    };
    while (i < n) {
        char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            advance(src.find('\n', i) == std::string::npos ? n : src.find('\n', i));
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            advance(end == std::string::npos ? n : end + 2);
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' && (i == 0 || !std::isalnum((unsigned char)src[i - 1]))) {
            size_t open = src.find('(', i + 2);
            std::string delim = ")" + src.substr(i + 2, open - (i + 2)) + "\"";
            size_t end = src.find(delim, open);
            int at = line;
            std::string body = src.substr(open + 1, end - open - 1);
            advance(end + delim.size());
            out.push_back({file, at, body});
        } else if (c == '\'') {
            size_t j = i + 1;
            while (j < n && src[j] != '\'') j += src[j] == '\\' ? 2 : 1;
            advance(j + 1);
        } else if (c == '"') {
            int at = line;
            std::string text;
            size_t j = i + 1;
            for (; j < n && src[j] != '"'; ++j) {
                if (src[j] == '\\' && j + 1 < n) {
                    ++j;
                    text += src[j] == 'n' ? '\n' : src[j] == 't' ? '\t' : src[j];
                } else {
                    text += src[j];
                }
            }
            advance(j + 1);
            out.push_back({file, at, text});
        } else {
            advance(i + 1);
        }
    }
    return out;
}

std::vector<Literal> gameLiterals() {
    std::vector<Literal> all;
    std::vector<fs::path> files;
    // The game, the desktop program and the developers' tools but the level bot, which loads
    // nothing by name (the names in it are of the pictures and scripts it writes).
    for (const char* dir : {"game", "desktop", "devtools"})
        for (auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
            if (fs::relative(e.path(), kRoot).generic_string().rfind("devtools/bot/", 0) == 0) continue;
            if (e.path().extension() == ".cpp" || e.path().extension() == ".h") files.push_back(e.path());
        }
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string src((std::istreambuf_iterator<char>(in)), {});
        auto lits = stringLiterals(src, fs::relative(f, kRoot).generic_string());
        all.insert(all.end(), lits.begin(), lits.end());
    }
    return all;
}

// A resource name: no spaces, ends in one of the extensions. Printf conversions allowed.
const std::regex kResourceName(
    R"(^[A-Za-z0-9_./%+-]*\.(png|PNG|jpg|plist|json|atlas|tmx|csv|wav|mp3|ogg|fnt|ttf|fsh|pvr\.ccz)$)");

std::vector<std::string> numbered(const char* pattern, int first, int last) {
    std::vector<std::string> out;
    char buf[256];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buf, sizeof buf, pattern, i);
        out.push_back(buf);
    }
    return out;
}

std::vector<std::string> perLevel(const char* pattern) {
    std::vector<std::string> out;
    char buf[256];
    const int levels[] = {17, 17, 16};
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 1; level <= levels[chapter - 1]; ++level) {
            std::snprintf(buf, sizeof buf, pattern, chapter, level);
            out.push_back(buf);
        }
    return out;
}

// Printf patterns the game formats resource names with, and the values it formats them with.
// A new pattern in the game needs a row here.
const std::map<std::string, std::function<std::vector<std::string>()>>& knownPatterns() {
    static const std::map<std::string, std::function<std::vector<std::string>()>> table = {
        {"maps/c%d_level_%d.tmx", [] { return perLevel("maps/c%d_level_%d.tmx"); }},
        {"minmaps/c%d_level_%d.png", [] { return perLevel("minmaps/c%d_level_%d.png"); }},
        {"loading%d.png", [] { return numbered("loading%d.png", 1, 2); }},
        {"dy%d.png", [] { return numbered("dy%d.png", 1, 3); }},
        {"protect%d.png", [] { return numbered("protect%d.png", 1, 4); }},
        {"turntable00%d.png", [] { return numbered("turntable00%d.png", 0, 7); }},
        {"bounce%d.png", [] { return numbered("bounce%d.png", 1, 3); }},
        {"gas_bubble%d.png", [] { return numbered("gas_bubble%d.png", 1, 4); }},
        {"boom_woodbox_000%d.png", [] { return numbered("boom_woodbox_000%d.png", 2, 8); }},
        {"huoyan%d.png", [] { return numbered("huoyan%d.png", 1, 5); }},
        {"laser%d.png", [] { return numbered("laser%d.png", 1, 5); }},
        {"hurt%d.png", [] { return numbered("hurt%d.png", 1, 4); }},
        {"attack_hurt%d.png", [] { return numbered("attack_hurt%d.png", 1, 4); }},
        {"water_flower%d.png", [] { return numbered("water_flower%d.png", 1, 5); }},
        {"star_%d.png", [] { return numbered("star_%d.png", 1, 11); }},
        {"projectiles/water%d.jpg", [] { return numbered("projectiles/water%d.jpg", 1, 5); }},
        {"smalllevel%d_bg.png", [] { return numbered("smalllevel%d_bg.png", 1, 3); }},
        {"selectLevel/selectLevel%d.plist", [] { return numbered("selectLevel/selectLevel%d.plist", 1, 2); }},
        {"%s_gray.png", [] { return numbered("CJ%d_gray.png", 1, 19); }},
        // the level backgrounds and their scenery
        {"l%d_bg.jpg", [] { return numbered("l%d_bg.jpg", 1, 3); }},
        {"cloud_%d.png", [] { return numbered("cloud_%d.png", 1, 5); }},
        {"l2_cloud_%d.png", [] { return numbered("l2_cloud_%d.png", 1, 5); }},
        {"l1_tree_%d.png", [] { return numbered("l1_tree_%d.png", 1, 6); }},
        {"l2_tree_%d.png", [] { return numbered("l2_tree_%d.png", 1, 4); }},
        {"l1_stone_%d.png", [] { return numbered("l1_stone_%d.png", 1, 2); }},
        {"l2_stone_%d.png", [] { return numbered("l2_stone_%d.png", 1, 5); }},
        {"l1_building_%d.png", [] { return numbered("l1_building_%d.png", 1, 8); }},
        {"l2_building_%d.png", [] { return numbered("l2_building_%d.png", 1, 4); }},
        // the sky showers of chapters 1 and 2
        {"shazi%d.png", [] { return numbered("shazi%d.png", 1, 3); }},
        {"liuxing%d.png", [] { return numbered("liuxing%d.png", 1, 3); }},
        // the level panel's shooting stars
        {"sl_lx_%d.png", [] { return numbered("sl_lx_%d.png", 1, 3); }},
    };
    return table;
}

std::vector<std::string> demoRigs(const char* ext) {
    std::vector<std::string> out;
    for (const char* r : {"zhujiao1/zhujiao1", "zhujiao2/zhujiao2", "Soldiers_enemy/Soldiers_enemy",
                          "Orc_enemy/Orc_enemy", "Mouse_enemy/Mouse_enemy", "Spiders_boss/Spiders_boss"})
        out.push_back(std::string("animations/") + r + ext);
    return out;
}

// The files named "<skeleton base><ext>" for every skeleton base of the table of kinds that the
// picked columns give.
std::vector<std::string> kindFiles(const char* ext, bool armatures, bool art) {
    std::vector<std::string> out;
    auto add = [&](const char* base) {
        if (base) out.push_back(std::string(base) + ext);
    };
    if (armatures)
        for (const ArmatureKind& k : KindTable::armatures()) add(k.skeleton);
    if (art) {
        for (const TrapKind& k : KindTable::traps())
            for (const char* a : k.art) add(a);
        for (const ProjectileKind& k : KindTable::projectiles()) add(k.art);
    }
    return out;
}

// Literals that are only the end of a name the code builds around them ("tables/" + name + ".csv"),
// by file: the names they end up in.
const std::map<std::pair<std::string, std::string>, std::function<std::vector<std::string>()>>& knownFragments() {
    static const std::map<std::pair<std::string, std::string>, std::function<std::vector<std::string>()>>
        table =
            {
                {{"game/data/DbManager.cpp", ".csv"}, [] { return numbered("tables/enemy_config%d.csv", 1, 3); }},
                // skeletons and their pictures named by the table of kinds
                {{"game/actors/BaseArmature.cpp", ".json"}, [] { return kindFiles(".json", true, false); }},
                {{"game/actors/BaseArmature.cpp", ".atlas"}, [] { return kindFiles(".atlas", true, false); }},
                {{"game/level/GameLayer.cpp", ".png"}, [] { return kindFiles(".png", true, true); }},
                {{"game/audio/MyAudioManager.cpp", ".mp3"}, [] { return numbered("audio/sence_m_%d.mp3", 1, 3); }},
                // a coin spill's run of chimes, up the scale
                {{"game/audio/CoinCascade.cpp", ".wav"},
                 [] {
        std::vector<std::string> out = numbered("audio/gold_%d.wav", 2, CoinCascade::kNotes);
        out.insert(out.begin(), "audio/gold.wav");
        return out;
                 }},
                {{"game/hazards/CommonPitfall.cpp", ".jpg"}, [] { return numbered("projectiles/water%d.jpg", 1, 5); }},
                {{"devtools/demo/FormatsDemo.cpp", ".json"}, [] { return demoRigs(".json"); }},
                {{"devtools/demo/FormatsDemo.cpp", ".atlas"}, [] { return demoRigs(".atlas"); }},
                // the gameplay linter tells level maps by their ending among the files it is given
                {{"devtools/lint/LevelLint.cpp", ".tmx"}, [] { return std::vector<std::string>(); }},
                // the linter pairs a skeleton named on its command line with the atlas after it
                {{"devtools/lint/LevelLint.cpp", ".json"}, [] { return std::vector<std::string>(); }},
                {{"devtools/lint/LevelLint.cpp", ".atlas"}, [] { return std::vector<std::string>(); }},
                // the contact sheet walks the tree for what exists: nothing to look up
                {{"devtools/demo/ContactSheet.cpp", ".png"}, [] { return std::vector<std::string>(); }},
                {{"devtools/demo/ContactSheet.cpp", ".plist"}, [] { return std::vector<std::string>(); }},
                {{"devtools/demo/ContactSheet.cpp", ".json"}, [] { return std::vector<std::string>(); }},
                {{"devtools/demo/ContactSheet.cpp", ".atlas"}, [] { return std::vector<std::string>(); }},
                // the share button's screenshot is written, not read: no resource
                {{"game/level/GameLayer.cpp", ".jpg"}, [] { return std::vector<std::string>(); }},
                {{"game/menus/GameMainMenu.cpp", ".jpg"}, [] { return std::vector<std::string>(); }},
                // the pop-ups' item pictures: "hero" or "heroShadow", and "weapon", joined with the number
                {{"game/menus/HeroSelectLayer.cpp", ".png"},
                 [] {
        std::vector<std::string> out = numbered("hero_%d.png", 1, 4), shadows = numbered("heroShadow_%d.png", 1, 4);
        out.insert(out.end(), shadows.begin(), shadows.end());
        return out;
                 }},
        {{"game/menus/WeaponSelectLayer.cpp", ".png"}, [] { return numbered("weapon_%d.png", 1, 8); }},
        // the shop's cards: weapons, heroes (coloured or shadowed), the life and the decorations
        {{"game/shop/TableViewLayer.cpp", ".png"},
         [] {
        std::vector<std::string> out = numbered("weapon_%d.png", 1, 8);
        for (auto more :
             {numbered("hero_%d.png", 1, 4), numbered("heroShadow_%d.png", 1, 4), numbered("decoration_%d.png", 0, 9)})
            out.insert(out.end(), more.begin(), more.end());
        return out;
         }},
        // the house's decorations and trophies (colour and grey icons); its share screenshot is written
        {{"game/house/HouseLayer.cpp", ".png"}, [] { return numbered("decoration_%d.png", 1, 9); }},
        {{"game/house/HouseLayer.cpp", ".jpg"}, [] { return std::vector<std::string>(); }},
        {{"game/house/MyAchievement.cpp", ".png"},
         [] {
        std::vector<std::string> out = numbered("CJ%d.png", 1, 19), grey = numbered("CJ%d_gray.png", 1, 19);
        out.insert(out.end(), grey.begin(), grey.end());
        return out;
         }},
        // the runner's check of the --screenshot file name: no resource
        {{"desktop/main.cpp", ".png"}, [] { return std::vector<std::string>(); }},
        {{"desktop/main.cpp", ".jpg"}, [] { return std::vector<std::string>(); }},
        };
    return table;
}

bool hasExt(const std::string& s, const char* ext) {
    size_t e = std::strlen(ext);
    return s.size() >= e && s.compare(s.size() - e, e, ext) == 0;
}
bool isSound(const std::string& s) { return hasExt(s, ".wav") || hasExt(s, ".mp3") || hasExt(s, ".ogg"); }
bool isPicture(const std::string& s) { return hasExt(s, ".png") || hasExt(s, ".PNG") || hasExt(s, ".jpg"); }

// Every frame name of every sprite sheet in the tree, with the sheet it is in.
std::map<std::string, std::string> allSheetFrames() {
    std::map<std::string, std::string> frames;
    for (auto& e : fs::recursive_directory_iterator(kRes)) {
        if (e.path().extension() != ".plist") continue;
        std::string rel = fs::relative(e.path(), kRes).string();
        engine::ValueMap plist = FileUtils::getInstance()->getValueMapFromFile(rel);
        if (!plist.count("frames")) continue;
        engine::SpriteSheetData data;
        std::string error;
        EXPECT_TRUE(engine::SpriteSheetParser::parse(plist, data, error)) << rel << ": " << error;
        for (auto& f : data.frames) {
            frames[f.name] = rel;
            for (auto& a : f.aliases) frames[a] = rel;
        }
    }
    return frames;
}

class ResourceAudit : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setDefaultResourceRootPath(kRes.string() + "/");
        FileUtils::getInstance()->setSearchPaths({"iphone5"});
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Empty when the name resolves; else what was tried.
    std::string lookUp(const std::string& name, const std::map<std::string, std::string>& frames) {
        FileUtils* fu = FileUtils::getInstance();
        if (!fu->fullPathForFilename(name).empty()) return {};
        bool bare = name.find('/') == std::string::npos;
        if (isSound(name) && bare && !fu->fullPathForFilename("audio/" + name).empty()) return {};
        if (isPicture(name) && frames.count(name)) return {};
        std::string tried = "no file \"" + name + "\" under " + kRes.string() + " (iphone5/ or the root)";
        if (isSound(name) && bare) tried += " nor under audio/";
        if (isPicture(name)) tried += ", and no sprite sheet has a frame of that name";
        return tried;
    }
};

TEST_F(ResourceAudit, EveryResourceTheGameNamesIsInTheBakedTree) {
    const auto frames = allSheetFrames();
    ASSERT_FALSE(frames.empty()) << "no sprite sheets under " << kRes;
    const auto literals = gameLiterals();
    ASSERT_FALSE(literals.empty()) << "no game sources under " << kRoot / "game";
    int checked = 0;
    for (const Literal& lit : literals) {
        if (!std::regex_match(lit.text, kResourceName)) continue;
        std::string where = lit.file + ":" + std::to_string(lit.line) + ": ";
        std::vector<std::string> names;
        if (lit.text.find('%') != std::string::npos) {
            auto p = knownPatterns().find(lit.text);
            if (p == knownPatterns().end()) {
                ADD_FAILURE() << where << "the pattern \"" << lit.text
                              << "\" has no range in the audit; add the values the code formats it with to "
                                 "knownPatterns() in "
                              << kThisFile;
                continue;
            }
            names = p->second();
        } else if (lit.text.front() == '.') {
            auto f = knownFragments().find({lit.file, lit.text});
            if (f == knownFragments().end()) {
                ADD_FAILURE() << where << "\"" << lit.text
                              << "\" is the end of a name built at run time; add the names it makes to "
                                 "knownFragments() in "
                              << kThisFile;
                continue;
            }
            names = f->second();
        } else {
            names = {lit.text};
        }
        for (const std::string& name : names) {
            ++checked;
            std::string missing = lookUp(name, frames);
            if (!missing.empty()) ADD_FAILURE() << where << missing;
        }
    }
    EXPECT_GT(checked, 50);
}

// The audit's own reader: what it takes for a name, a pattern, a fragment, and what it skips.
TEST(ResourceAuditScanner, FindsNamesOutsideCommentsWithTheirLines) {
    const std::string src =
        "// \"commented.png\"\n"
        "auto a = \"logo/logo.png\"; /* \"also.png\"\n \"commented.png\" */ char q = '\"';\n"
        "play(\"audio/\" + n + \".mp3\"); log(\"Load weapons.csv succed!\");\n"
        "auto r = R\"x(raw \"x.png\")x\"; auto f = \"loading%d.png\";\n";
    std::vector<std::pair<int, std::string>> names;
    for (auto& l : stringLiterals(src, "t.cpp"))
        if (std::regex_match(l.text, kResourceName)) names.push_back({l.line, l.text});
    const std::vector<std::pair<int, std::string>> expected = {{2, "logo/logo.png"}, {4, ".mp3"}, {5, "loading%d.png"}};
    EXPECT_EQ(names, expected);
}

// ---------------------------------------------------------------------------------------------
// Skeletons

struct SkeletonNeeds {
    std::set<std::string> slots;  // each must show a region attachment in the setup pose
    std::set<std::string> anims;
    std::set<std::pair<std::string, std::string>> events;  // (animation, event it must fire)
    std::set<std::string> regionSkins;                     // skins under which every slot shows a region
};

// Enemy kind name -> skeleton base, from the table of kinds.
const std::map<std::string, std::string>& enemySkeletons() {
    static const std::map<std::string, std::string> m = [] {
        std::map<std::string, std::string> m;
        for (const ArmatureKind& k : KindTable::armatures())
            if (k.type >= 0 && k.skeleton) m[k.name] = k.skeleton;
        return m;
    }();
    return m;
}

// What every skeleton needs whatever the maps place.
std::map<std::string, SkeletonNeeds> fixedNeeds() {
    std::map<std::string, SkeletonNeeds> n;
    for (const ArmatureKind& k : KindTable::armatures()) {
        if (k.type >= 0) continue;
        auto& h = n[k.skeleton];
        h.slots = {"Body_Box", "weapon", "money"};
        h.anims = {"idle", "walk", "attack", "jump", "fall", "idle2"};
        h.events = {{"attack", "event_attack"}, {"attack", "event_speed"}, {"attack", "event_sound"}};
        h.regionSkins = {"weapon", "skin01", "skin02", "skin03", "skin04",
                         "skin05", "skin06", "skin07", "skin08", "skin09"};
    }
    for (auto& [type, path] : enemySkeletons()) {
        n[path].slots.insert("Body_Box");
        n[path].anims.insert({"idle", "walk", "attack"});
    }
    // Skeletal missiles: "idle" in flight, "attack" the explosion; the bomb's blast box.
    for (const ProjectileKind& k : KindTable::projectiles()) {
        if (!k.art) continue;
        const char* p = k.art;
        n[p].slots = {"Body_Box"};
        n[p].anims = {"idle", "attack"};
    }
    n["animations/Bomberman_enemy_effect/Bomberman_enemy_effect"].slots.insert("Attack_Box");
    n["animations/Bomberman_enemy_effect/Bomberman_enemy_effect"].events = {{"attack", "event_attack"}};
    n["animations/dead_effect/dead_effect"].anims = {"dead_effect"};
    n["animations/pass/pass"].anims = {"idle"};
    n["animations/Record/Record"].anims = {"idle", "walk", "attack"};
    for (const char* p : {"animations/Indicator/Indicator_1", "animations/Indicator/Indicator_2"})
        n[p].anims = {"Left", "Right", "Up", "Down"};
    for (const char* p : {"animations/Indicator/Indicator_Dead1", "animations/Indicator/Indicator_dead2",
                          "animations/Hidden_Enemy/Hidden_Enemy1", "animations/Hidden_Enemy/Hidden_Enemy2"})
        n[p].anims = {"Idle"};
    return n;
}

// What an enemy kind needs for the behaviour a map gives it.
void addBehaviourNeeds(const std::string& type, const std::string& ai, SkeletonNeeds& s) {
    static const std::set<std::string> attackers = {"Enemy_Ai_Idle_Far_Attack", "Enemy_Ai_Patrol_And_Far_Attack",
                                                    "Enemy_Ai_Idle_Near_Attack", "Enemy_Ai_Patrol_And_Near_Attack",
                                                    "Enemy_Ai_Fly_And_Follow_Far_Attack"};
    bool boss = ai.rfind("Enemy_Ai_Boss", 0) == 0;
    if (attackers.count(ai) || boss) {
        s.slots.insert("Attack_Box");
        s.events.insert({"attack", "event_attack"});
    }
    if (ai == "Enemy_Ai_Idle_Near_Attack" && (type == "Sneak_Attack" || type == "Cirrus"))
        s.events.insert({"walk", "event_exist"});         // a hidden one shows itself on this event
    if (ai == "Enemy_Ai_Boss1") s.anims.insert("skill");  // any event of "skill" fires the laser
    if (ai == "Enemy_Ai_Boss_Orc" || ai == "Enemy_Ai_Boss_Spider") s.events.insert({"skill", "event_skill"});
    if (ai == "Enemy_Ai_Boss_Spider" || ai == "Enemy_Ai_Boss_Computer") s.slots.insert("Body_Skill");
}

// Every (ID, AI) pair the maps' enemy groups place.
std::set<std::pair<std::string, std::string>> placedEnemies() {
    std::set<std::pair<std::string, std::string>> placed;
    for (auto& e : fs::directory_iterator(kRes / "maps")) {
        if (e.path().extension() != ".tmx") continue;
        engine::TMXMapInfo info;
        if (!info.initWithTMXFile(e.path().string())) continue;  // the map test reports it
        for (auto& g : info.getObjectGroups()) {
            if (g.getGroupName() != "enemyGroup") continue;
            for (auto& o : g.getObjects()) {
                const auto& m = o.asValueMap();
                auto get = [&](const char* k) { return m.count(k) ? m.at(k).asString() : std::string("0"); };
                placed.insert({get("ID"), get("AI")});
            }
        }
    }
    return placed;
}

// Names of the events an animation fires, and the sound names its "event_sound" keys carry.
void firedEvents(const engine::skel::Animation& a, std::set<std::string>& names, std::set<std::string>& sounds) {
    for (auto& t : a.getTimelines()) {
        if (t->getKind() != engine::skel::Timeline::Kind::Event) continue;
        for (auto& e : static_cast<const engine::skel::EventTimeline&>(*t).getEvents()) {
            if (!e.data) continue;
            names.insert(e.data->name);
            if (e.data->name == "event_sound")
                sounds.insert(e.stringValue.empty() ? e.data->stringValue : e.stringValue);
        }
    }
}

bool showsRegion(engine::skel::Skeleton& sk, const std::string& slot) {
    engine::skel::Slot* s = sk.findSlot(slot);
    return s && s->attachment && s->attachment->getType() == engine::skel::Attachment::Type::Region;
}

TEST_F(ResourceAudit, EverySkeletonHasTheSlotsAnimationsAndEventsItsActorUses) {
    auto needs = fixedNeeds();
    const auto placed = placedEnemies();
    ASSERT_FALSE(placed.empty()) << "no enemies in any map under " << kRes / "maps";
    for (auto& [type, ai] : placed) {
        auto path = enemySkeletons().find(type);
        if (path == enemySkeletons().end()) continue;  // an unknown type: the map test reports it
        addBehaviourNeeds(type, ai, needs[path->second]);
    }
    engine::setLogToStderr(false);
    for (auto& [path, need] : needs) {
        SCOPED_TRACE(path);
        std::string error;
        auto data = engine::SkeletonAnimation::loadData(path + ".json", path + ".atlas", 1.0f, &error);
        ASSERT_TRUE(data) << path << ": " << error;
        engine::skel::Skeleton sk(data);
        sk.setToSetupPose();
        for (auto& slot : need.slots) {
            if (data->findSlot(slot) < 0) ADD_FAILURE() << path << ".json: no slot \"" << slot << "\"";
            else if (need.regionSkins.empty() && !showsRegion(sk, slot))
                ADD_FAILURE() << path << ".json: slot \"" << slot << "\" shows no region attachment in the setup pose";
        }
        for (auto& skin : need.regionSkins) {
            if (!data->findSkin(skin)) {
                ADD_FAILURE() << path << ".json: no skin \"" << skin << "\"";
                continue;
            }
            sk.setSkin(skin);
            sk.setSlotsToSetupPose();
            for (auto& slot : need.slots)
                if (!showsRegion(sk, slot))
                    ADD_FAILURE() << path << ".json: slot \"" << slot << "\" shows no region attachment with skin \""
                                  << skin << "\"";
        }
        for (auto& a : need.anims)
            if (!data->findAnimation(a)) ADD_FAILURE() << path << ".json: no animation \"" << a << "\"";
        for (auto& [anim, ev] : need.events) {
            const engine::skel::Animation* a = data->findAnimation(anim);
            if (!a) {
                ADD_FAILURE() << path << ".json: no animation \"" << anim << "\" to fire \"" << ev << "\"";
                continue;
            }
            std::set<std::string> names, sounds;
            firedEvents(*a, names, sounds);
            if (!names.count(ev))
                ADD_FAILURE() << path << ".json: animation \"" << anim << "\" never fires \"" << ev << "\"";
        }
        // Whatever an "event_sound" names is played from audio/.
        for (auto& a : data->animations) {
            std::set<std::string> names, sounds;
            firedEvents(*a, names, sounds);
            for (auto& s : sounds)
                if (FileUtils::getInstance()->fullPathForFilename("audio/" + s).empty())
                    ADD_FAILURE() << path << ".json: animation \"" << a->getName() << "\" plays \"" << s
                                  << "\", which is not under audio/";
        }
    }
    engine::setLogToStderr(true);
}

// ---------------------------------------------------------------------------------------------
// Maps

TEST_F(ResourceAudit, EveryMapHasItsLayersGroupsKnownTypeNamesAndEnemyRows) {
    engine::ValueMap names = FileUtils::getInstance()->getValueMapFromFile("names.plist");
    ASSERT_FALSE(names.empty()) << "names.plist is missing or empty";
    auto known = [&](const char* catalogue, const std::string& name) {
        auto c = names.find(catalogue);
        return c != names.end() && c->second.asValueMap().count(name) > 0;
    };
    // The catalogue each group's "ID" and "AI" are resolved in.
    const std::map<std::string, std::pair<const char*, const char*>> catalogues = {
        {"enemyGroup", {"BaseArmatureType", "GameObjectAIType"}},
        {"platformGroup", {"PlatformType", "PlatformAIType"}},
        {"coinGroup", {"PropersType", nullptr}},
        {"objectsGroup", {"PitfallType", nullptr}},
    };
    // Vector properties: two numbers and one space between them.
    const std::regex vec(R"(^-?[0-9]+(\.[0-9]+)? -?[0-9]+(\.[0-9]+)?$)");
    const char* vectorKeys[] = {"EP", "CP", "V", "AP", "LEFT_TOP", "RIGHT_BOTTOM"};
    const char* tileKeys[] = {"EP", "CP", "AP"};  // tile coordinates inside the map

    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(kRes / "maps"))
        if (e.path().extension() == ".tmx") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 51u);
    size_t objects = 0;
    engine::setLogToStderr(false);
    for (auto& f : files) {
        std::string map = "maps/" + f.filename().string();
        engine::TMXMapInfo info;
        if (!info.initWithTMXFile(map)) {
            ADD_FAILURE() << map << ": " << info.getError();
            continue;
        }
        bool house = map == "maps/chengjiufangjian.tmx";
        std::set<std::string> layers, groups;
        for (auto& l : info.getLayers()) layers.insert(l.name);
        for (auto& g : info.getObjectGroups()) groups.insert(g.getGroupName());
        for (const char* l : {"map", "midView", "forward"})
            if (!layers.count(l)) ADD_FAILURE() << map << ": no tile layer \"" << l << "\"";
        std::vector<std::string> wanted =
            house ? std::vector<std::string>{"objectsGroupInHomeMap"}
                  : std::vector<std::string>{"enemyGroup", "platformGroup", "coinGroup", "objectsGroup"};
        for (auto& g : wanted)
            if (!groups.count(g)) ADD_FAILURE() << map << ": no object group \"" << g << "\"";
        if (info.getTileSize().width != 32 || info.getTileSize().height != 32)
            ADD_FAILURE() << map << ": tiles are not 32 x 32";

        std::unique_ptr<Table> enemies;
        if (!house) {
            int chapter = map[6] - '0';
            std::string csv = "tables/enemy_config" + std::to_string(chapter) + ".csv";
            enemies.reset(CSVReader::Instance()->GenerateTable("audit_enemies",
                                                               FileUtils::getInstance()->getStringFromFile(csv)));
        }
        for (auto& g : info.getObjectGroups()) {
            auto cat = catalogues.find(g.getGroupName());
            for (auto& o : g.getObjects()) {
                const auto& m = o.asValueMap();
                ++objects;
                auto get = [&](const char* k) { return m.count(k) ? m.at(k).asString() : std::string("0"); };
                std::string what = map + ": " + g.getGroupName() + " object " + get("id") + " (" + get("ID") + ")";
                if (g.getGroupName() == "objectsGroupInHomeMap") {
                    std::string id = get("ID");
                    if (id != "Born" && id.find("CJ") == std::string::npos &&
                        id.find("decoration") == std::string::npos)
                        ADD_FAILURE() << what << ": the house reads only \"Born\", \"CJ…\" and \"…decoration…\"";
                    continue;
                }
                if (cat == catalogues.end()) continue;
                if (!known(cat->second.first, get("ID")))
                    ADD_FAILURE() << what << ": \"ID\" is not a " << cat->second.first << " in names.plist";
                if (cat->second.second && !known(cat->second.second, get("AI")))
                    ADD_FAILURE() << what << ": \"AI\" " << get("AI") << " is not a " << cat->second.second
                                  << " in names.plist";
                for (const char* k : vectorKeys)
                    if (m.count(k) && !std::regex_match(get(k), vec))
                        ADD_FAILURE() << what << ": \"" << k << "\" is \"" << get(k)
                                      << "\", not two numbers and a space";
                for (const char* k : tileKeys) {
                    float x = 0, y = 0;
                    if (m.count(k) && std::sscanf(get(k).c_str(), "%f %f", &x, &y) == 2 &&
                        (x < 0 || y < 0 || x >= info.getMapWidth() || y >= info.getMapHeight()))
                        ADD_FAILURE() << what << ": \"" << k << "\" " << get(k) << " is outside the map's tiles";
                }
                if (g.getGroupName() == "objectsGroup" && get("ID") == "GoldChest" && get("NAME") == "0")
                    ADD_FAILURE() << what << ": a gold chest without \"NAME\"";
                if (g.getGroupName() == "enemyGroup" && enemies) {
                    for (const char* col : {"HP", "Speed", "AttackRange", "Interval"})
                        if (enemies->GetDataAsString(get("ID"), col).empty())
                            ADD_FAILURE() << what << ": no \"" << col << "\" in its chapter's enemy table row";
                }
            }
        }
    }
    engine::setLogToStderr(true);
    EXPECT_GT(objects, 51u * 20);
}

}  // namespace
