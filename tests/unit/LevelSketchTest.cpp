// The level baker refuses a broken sketch with the line and the reason, and keeps the movement
// limits the levels are designed around.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelCheck.h"
#include "LevelSketch.h"

namespace {

using levels::LevelSketch;
using levels::SketchError;

const std::string kHead = "map c1_level_9\nheight 24\nground 5\n";  // lines 1 to 3

TEST(LevelSketch, BrokenSketchesNameTheLineAndTheFault) {
    struct Case {
        std::string body;  // from line 4 on
        int line;
        std::string says;
    } cases[] = {
        {"flat 10\nhop 3\n", 5, "unknown segment \"hop\""},
        {"flat ten\n", 4, "width must be a whole number"},
        {"flat 10\n+ enemy Goblin patrol 1 to 5\n", 5, "unknown enemy type \"Goblin\""},
        {"flat 10\n+ enemy Mouse patrol 2\n", 5, "needs \"to\""},
        {"flat 10\n+ ledge 4 0 1\n+ enemy Mouse patrol 0 to 8\n", 6, "through a wall"},
        {"flat 10\nup 10\n", 5, "out of reach"},
        {"flat 10\ngap 13\n", 5, "cannot be jumped"},
        {"flat 10\n+ laser 2 3 to 4 2 beam 0 3\n", 5, "one row or one column"},
        {"flat 10\n+ platform left_right 2 1 2 to 4 0 speed 80 0\n", 5, "at least 3 tiles"},
        {"+ born 2\n", 4, "belong to a segment"},
        {"flat 10\nblock\n|##..|\n", 5, "without \"end\""},
        {"flat 10\nblock\n|#?.|\nend\n", 6, "unknown cell '?'"},
        {"flat 10\n+ ledge 4 0 1\n+ gate 4\n", 6, "in a free cell"},
        {"flat 10\n+ gate 4 height 30\n", 5, "into the frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            LevelSketch::build(kHead + c.body);
            ADD_FAILURE() << "accepted";
        } catch (const SketchError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(LevelSketch, CheckFindsMissingMarkersAndHalfwayRecord) {
    // A course with no chests, and its record point right at the start.
    levels::Level l = LevelSketch::build(kHead + "start 10\n+ born 2\n+ record 5\nflat 150\n+ exit 140\n");
    auto problems = levels::LevelCheck::run(l);
    std::string all;
    for (auto& p : problems) all += p.what + "\n";
    EXPECT_NE(all.find("three gold chests, found 0"), std::string::npos) << all;
    EXPECT_NE(all.find("about halfway"), std::string::npos) << all;
    EXPECT_EQ(all.find("\"Born\""), std::string::npos) << all;
}

TEST(LevelSketch, CourseIsFramedAndObjectsSitOnTheGround) {
    levels::Level l = LevelSketch::build(kHead + "start 20\n+ born 2\n+ chest 8\nflat 10\n");
    ASSERT_EQ(l.height, 24);
    for (int r = 0; r < l.height; ++r) {
        EXPECT_TRUE(levels::isSolid(l.at(0, r)));
        EXPECT_TRUE(levels::isSolid(l.at(l.width - 1, r)));
    }
    for (int c = 0; c < l.width; ++c) {
        EXPECT_TRUE(levels::isSolid(l.at(c, 0)));
        EXPECT_TRUE(levels::isSolid(l.at(c, l.height - 1)));
    }
    // Ground 5 high: its surface is row 19, so the born marker stands in row 18 and the 2 x 2 chest
    // covers rows 17 and 18.
    const levels::MapObject& born = l.objects[0];
    const levels::MapObject& chest = l.objects[1];
    EXPECT_EQ(born.id, "Born");
    EXPECT_EQ(born.row, 18);
    EXPECT_EQ(chest.row, 17);
    EXPECT_EQ(chest.h, 2);
    EXPECT_EQ(chest.prop("NAME"), "c1_level_9_chest1");
}

}  // namespace

TEST(LevelSketch, AGateRisesToTheRoofAndNeedsABossToOpenIt) {
    // Under a cave roof the gate fills the column from the ground to the roof; the baker knows
    // that only a boss's death opens it.
    levels::Level l = LevelSketch::build(kHead + "start 10\n+ born 2\nceiling 6\nflat 30\n+ gate 12\n");
    const auto gate = std::find_if(l.objects.begin(), l.objects.end(), [](auto& o) { return o.id == "Boss_Gate"; });
    ASSERT_NE(gate, l.objects.end());
    EXPECT_EQ(gate->h, 6);
    for (int r = gate->row; r < gate->row + gate->h; ++r) EXPECT_EQ(l.at(gate->col, r), levels::kGate);
    EXPECT_TRUE(levels::isSolid(l.at(gate->col, gate->row - 1)));  // the roof
    auto says = [](const levels::Level& level) {
        std::string all;
        for (auto& p : levels::LevelCheck::run(level)) all += p.what + "\n";
        return all;
    };
    EXPECT_NE(says(l).find("the level has no boss"), std::string::npos) << says(l);
    l = LevelSketch::build(kHead + "start 10\n+ born 2\nflat 30\n+ enemy Orc_Boss boss_orc 2 to 8\n+ gate 12\n");
    EXPECT_EQ(says(l).find("no boss"), std::string::npos) << says(l);
}
