// The baked skeletons: every skeleton the game loads exists with its atlas and page, and carries the
// slots, animations, events and skins the actors look up by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/TestFiles.h"

namespace {

const std::string kRes = IRONLEAP_DEFAULT_RES_DIR;

// A file that cannot be opened reads as an empty string, which the tests take as missing.
std::string readAll(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// One skeleton and the names that must be found in it. The path is under the resource root and
// serves for both the .json and the .atlas file. An empty list means that nothing of that kind is
// required.
struct Skel {
    const char* path;  // without extension
    std::vector<std::string> slots, anims, events;
};

const std::vector<std::string> kFoeAnims = {"idle", "walk", "attack"};
const std::vector<std::string> kBossAnims = {"idle", "walk", "attack", "skill"};
const std::vector<std::string> kShot = {"idle", "attack"};

std::vector<Skel> skeletons() {
    std::vector<Skel> s;
    // The four heroes need the same names, so they are added without a path, and the loop below
    // fills it in by index. That relies on them being the first four entries: anything added
    // before them would get a hero's path.
    for (int i = 1; i <= 4; ++i)
        s.push_back({nullptr,
                     {"Body_Box", "weapon", "money"},
                     {"idle", "walk", "attack", "jump", "fall", "idle2"},
                     {"event_attack", "event_speed", "event_sound"}});
    static const char* heroes[] = {"animations/zhujiao1/zhujiao1", "animations/zhujiao2/zhujiao2",
                                   "animations/zhujiao3/zhujiao3", "animations/zhujiao4/zhujiao4"};
    for (int i = 0; i < 4; ++i) s[i].path = heroes[i];
    for (const char* p : {"animations/Explosiveman/Explosiveman_enemy", "animations/Mouse_enemy/Mouse_enemy",
                          "animations/Soldiers_enemy/Soldiers_enemy", "animations/Air_Robot/Air_Robot",
                          "animations/Bomberman_enemy/Bomberman_enemy", "animations/Uav_enemy/Uav_enemy",
                          "animations/Orc_enemy/Orc_enemy", "animations/Cirrus_enemy/Cirrus_enemy",
                          "animations/Explosivetrap_enemy/Explosivetrap_enemy"})
        s.push_back({p, {"Body_Box", "Attack_Box"}, kFoeAnims, {"event_attack", "event_sound"}});
    // Kept out of the loop above because this one must also have event_exist.
    s.push_back({"animations/Sneakman_enemy/Sneakman_enemy",
                 {"Body_Box", "Attack_Box"},
                 kFoeAnims,
                 {"event_attack", "event_sound", "event_exist"}});
    for (const char* p : {"animations/Monster_boss2/Monster_boss2", "animations/Spiders_boss/Spiders_boss",
                          "animations/Spaceship_boss3/Spaceship_boss3", "animations/Orc_enemy_boss/Orc_enemy_boss"})
        s.push_back(
            {p, {"Body_Box", "Attack_Box", "Body_Skill"}, kBossAnims, {"event_attack", "event_skill", "event_sound"}});
    for (const char* p : {"animations/Uav_enemy_effect/Uav_enemy_effect", "animations/Boss3_effect/Boss3_effect",
                          "animations/Sneakman_enemy/attack_fly"})
        s.push_back({p, {"Body_Box"}, kShot, {"event_attack"}});
    s.push_back({"animations/Bomberman_enemy_effect/Bomberman_enemy_effect",
                 {"Body_Box", "Attack_Box"},
                 kShot,
                 {"event_attack"}});
    s.push_back({"animations/dead_effect/dead_effect", {}, {"dead_effect"}, {}});
    s.push_back({"animations/pass/pass", {}, {"idle"}, {}});
    s.push_back({"animations/Record/Record", {}, {"idle", "walk", "attack"}, {}});
    for (const char* p : {"animations/Indicator/Indicator_1", "animations/Indicator/Indicator_2"})
        s.push_back({p, {}, {"Left", "Right", "Up", "Down"}, {}});
    for (const char* p : {"animations/Indicator/Indicator_Dead1", "animations/Indicator/Indicator_dead2",
                          "animations/Hidden_Enemy/Hidden_Enemy1", "animations/Hidden_Enemy/Hidden_Enemy2"})
        s.push_back({p, {}, {"Idle"}, {}});
    s.push_back({"animations/jiangbei/jiangbei", {}, {"idle1", "idle2"}, {}});
    return s;
}

// Looks for pieces of text instead of parsing the JSON, so the patterns depend on the exact spaces
// and tabs in the baked files. A change in how the generator lays out its output means changing
// them too.
TEST(ContentSkeletons, EverySkeletonHasItsSlotsAnimationsAndEvents) {
    for (const Skel& s : skeletons()) {
        SCOPED_TRACE(s.path);
        std::string json = readAll(kRes + "/" + s.path + ".json");
        // Ends the whole test, so skeletons later in the list are not checked after a missing
        // file.
        ASSERT_FALSE(json.empty());
        // Accepts any Spine 4 release, as the pattern stops after the first dot.
        EXPECT_NE(json.find("\"spine\": \"4."), std::string::npos);
        // Later searches start from these positions, so a name that occurs only earlier in the
        // file does not count. If a section is missing the position is npos, and every search from
        // there fails.
        size_t anims = json.find("\"animations\"");
        size_t events = json.find("\"events\": {");
        // The name must be followed directly by "bone", so another kind of entry with the same
        // name is not taken for the slot.
        for (auto& slot : s.slots)
            EXPECT_NE(json.find("{ \"name\": \"" + slot + "\", \"bone\""), std::string::npos) << slot;
        for (auto& a : s.anims) EXPECT_NE(json.find("\t\"" + a + "\": {", anims), std::string::npos) << a;
        // An event needs two things: a declaration in the events section, and a use by name from
        // the animations section on. Declared but unused, it would never reach the game code
        // waiting for it.
        for (auto& e : s.events) {
            EXPECT_NE(json.find("\"" + e + "\": {", events), std::string::npos) << e;
            EXPECT_NE(json.find("\"name\": \"" + e + "\"", anims), std::string::npos) << e << " never fires";
        }
        // the atlas names its page, which exists at the size the atlas says
        std::string atlas = readAll(kRes + "/" + s.path + ".atlas");
        // The first line of the atlas is the file name of its picture, which lies in the same
        // folder as the atlas.
        std::string page = atlas.substr(0, atlas.find('\n'));
        std::string png = readAll((std::filesystem::path(kRes + "/" + s.path).parent_path() / page).string());
        // Stops before the reads below, which go up to byte 23.
        ASSERT_GT(png.size(), 24u) << page;
        // PNG stores numbers big-endian, with the width at byte 16 and the height at byte 20.
        auto be32 = [&](size_t o) {
            return int(uint8_t(png[o])) << 24 | int(uint8_t(png[o + 1])) << 16 | int(uint8_t(png[o + 2])) << 8 |
                   int(uint8_t(png[o + 3]));
        };
        int w = 0, h = 0;
        // Reads the first size entry in the atlas, written like "size: 512, 256", width first.
        EXPECT_EQ(std::sscanf(atlas.c_str() + atlas.find("size:"), "size: %d, %d", &w, &h), 2);
        EXPECT_EQ(be32(16), w);
        EXPECT_EQ(be32(20), h);
    }
}

TEST(ContentSkeletons, HeroesCarryTheWeaponSkinsAndTheCoinSkin) {
    for (int i = 1; i <= 4; ++i) {
        std::string json =
            readAll(kRes + "/animations/zhujiao" + std::to_string(i) + "/zhujiao" + std::to_string(i) + ".json");
        // A skin counts only if its name is followed on the next line by "attachments", so the
        // same name used elsewhere, as by the weapon slot, does not match.
        for (const char* skin :
             {"weapon", "skin01", "skin02", "skin03", "skin04", "skin05", "skin06", "skin07", "skin08", "skin09"})
            EXPECT_NE(json.find(std::string("\"name\": \"") + skin + "\",\n\t\t\"attachments\""), std::string::npos)
                << i << " " << skin;
        // each weapon skin shows its own picture in the weapon slot
        for (int w = 2; w <= 8; ++w)
            EXPECT_NE(json.find("\"name\": \"weapon" + std::to_string(w) + "\""), std::string::npos);
    }
}

// A malformed rig stops the generator with file and line.
TEST(ContentSkeletons, MalformedRigReportsFileAndLine) {
    // Each rig has one mistake, and the line in the message counts from 1: in the first case the
    // bone with the unknown parent is on the third line, so case.rig:3 is expected.
    struct Case {
        const char* rig;
        const char* message;
    } cases[] = {
        {"skeleton a/a\nbone root\nbone arm parent=leg\n", "case.rig:3: parent leg is not an earlier bone"},
        {"skeleton a/a\nbone root\nslot s bone=root\nanim idle\n  rot nose 0:1\n", "case.rig:5: unknown bone nose"},
        {"skeleton a/a\nbone root\nanim idle\n  ev 0.1 event_boom\n", "case.rig:4: event event_boom is not declared"},
        {"skeleton a/a\nbone root\nanim idle\n  rot root 0.5:1 0.2:3\n", "case.rig:4: key times must not go back"},
    };
    testsupport::TempDir tmp;
    const std::filesystem::path dir = tmp.path();
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the rig is complete on disk
        // before the tool reads it. Each case overwrites the last.
        std::ofstream((dir / "case.rig").string()) << c.rig;
        // Error output is joined to standard output because popen reads only the latter. The
        // relative path means the test must run from the folder that contains tools/art.
        std::string cmd = "tools/art/ironleap_art rig " + (dir / "case.rig").string() + " " + (dir / "res").string() +
                          " " + (dir / "stamp").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[512];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        // All output has been read by now, and pclose waits for the tool to end. If popen failed,
        // -1 passes this check, but the empty output then fails the next one.
        EXPECT_NE(p ? pclose(p) : -1, 0);
        EXPECT_NE(out.find(c.message), std::string::npos) << "got: " << out;
    }
}

}  // namespace
