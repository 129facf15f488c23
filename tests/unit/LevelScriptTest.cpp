// The level script format: what parses into which command, and what a malformed line reports.
#include <gtest/gtest.h>

#include "game/level/LevelScript.h"

using Kind = LevelScript::Command::Kind;
using Control = LevelScript::Control;

// Eleven lines go in and nine commands come out, since the comment line and the blank line yield
// none. The indices below count commands, not lines: c[3] is the touch at frame 30.
TEST(LevelScript, ParsesEveryCommandKind) {
    LevelScript s;
    std::string error;
    ASSERT_TRUE(
        s.parse("# a comment line\n"
                "\n"
                "0 press right   # trailing comment\n"
                "0 press pause\n"
                "12 release right\n"
                "30 touch down 100.5 40 2\n"
                "31 touch move 120 40 2\n"
                "32 touch up 120 40\n"
                "40 key down space\n"
                "41 key up pad_a\n"
                "42 touch up 1e-45 0\n",  // the smallest float: a point, not an error
                "t.script", error))
        << error;
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 9u);
    // 1e-45 is a denormal float. It must arrive as a value above zero, neither refused as out of
    // range nor flushed to 0.
    EXPECT_GT(c[8].point.x, 0);
    EXPECT_EQ(c[0].kind, Kind::Press);
    EXPECT_EQ(c[0].control, Control::Right);
    EXPECT_EQ(c[1].control, Control::Pause);
    EXPECT_EQ(c[2].kind, Kind::Release);
    EXPECT_EQ(c[2].frame, 12);
    EXPECT_EQ(c[3].kind, Kind::TouchDown);
    EXPECT_FLOAT_EQ(c[3].point.x, 100.5f);
    EXPECT_EQ(c[3].touchId, 2);
    EXPECT_EQ(c[5].kind, Kind::TouchUp);
    // The line for frame 32 names no touch id, and 0 is the default.
    EXPECT_EQ(c[5].touchId, 0);
    EXPECT_EQ(c[6].key, engine::KeyCode::KEY_SPACE);
    EXPECT_EQ(c[7].kind, Kind::KeyUp);
    EXPECT_EQ(c[7].key, engine::KeyCode::KEY_GAMEPAD_A);
    // at() gives all commands of one frame; frame 0 has the two presses, right and pause.
    EXPECT_EQ(s.at(0).size(), 2u);
}

// Each expected text is only the start of the message, so the rest of its wording may change
// freely. Blank lines count towards the line number: the late frame 3 after an empty line is
// reported at s:3.
TEST(LevelScript, MalformedLineNamesFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 press right\nx press left\n", "s:2: \"x\" is not a frame number"},
        {"-1 press left\n", "s:1: \"-1\" is not a frame number"},
        {"5\n", "s:1: a command is missing"},
        {"1 press up\n", "s:1: press expects one of left"},
        {"1 release pause\n", "s:1: pause can be pressed, not released"},
        {"1 touch down 10\n", "s:1: touch expects down|move|up|cancel"},
        {"1 touch tap 10 10\n", "s:1: touch expects down, move, up or cancel"},
        {"1 touch up 1x 10\n", "s:1: touch expects two numbers"},
        {"1 touch up 1e99 10\n", "s:1: touch expects two numbers"},
        {"1 key down hyper\n", "s:1: unknown key \"hyper\""},
        {"1 jump\n", "s:1: unknown command \"jump\""},
        {"9 press left\n\n3 release left\n", "s:3: frame 3 comes before"},
        {"@scene\n", "s:1: @scene expects the name of one screen"},
        {"@screen GameMainMenu\n", "s:1: unknown marker \"@screen\""},
        {"@scene GameMainMenu\n9 tap start\n3 tap start\n", "s:3: frame 3 comes before"},
        {"1 list-taps now\n", "s:1: list-taps takes no argument"},
        {"# view: 1136\n", "s:1: view expects a size in design points"},
        {"# view: 0x640\n", "s:1: view expects a size in design points"},
        {"# view: 1136x640 wide\n", "s:1: view expects a size in design points"},
        {"# view: 1136x640\n0 press left\n# view: 1404x648\n", "s:3: a second view line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelScript s;
        std::string error;
        EXPECT_FALSE(s.parse(c.text, "s", error));
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // A failed parse keeps nothing, not even the good lines before the bad one, such as "0
        // press right" in the first case.
        EXPECT_TRUE(s.commands().empty());
    }
}

// Writes a press and a release for each control with formatControl and reads them back.
TEST(LevelScript, RecordedLinesParseBackToTheSameCommands) {
    std::string text;
    const Control controls[] = {Control::Left, Control::Right, Control::Jump, Control::Attack};
    long frame = 0;
    for (Control c : controls) {
        text += LevelScript::formatControl(frame, c, true) + "\n";
        text += LevelScript::formatControl(frame + 3, c, false) + "\n";
        // The next press comes 5 frames on and the release 3 after its press, giving frames 0, 3,
        // 5, 8, 10 and so on. They must not go down, or the parser refuses the text.
        frame += 5;
    }
    LevelScript s;
    std::string error;
    ASSERT_TRUE(s.parse(text, "rec", error)) << error;
    ASSERT_EQ(s.commands().size(), 8u);
    // Commands come in pairs: i / 2 picks the control, and an odd i is its release. Command 5, for
    // example, is the release of Jump.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(s.commands()[i].control, controls[i / 2]);
        EXPECT_EQ(s.commands()[i].kind, i % 2 ? Kind::Release : Kind::Press);
    }
}

TEST(LevelScript, ViewHeaderGivesTheViewItWasMadeIn) {
    LevelScript s;
    std::string error;
    // The view line is accepted below another comment; it need not be the first line, though here
    // it comes before the commands.
    ASSERT_TRUE(s.parse("# Level 1-1\n" + LevelScript::formatView(1404, 648) + "\n0 press right\n", "v", error))
        << error;
    EXPECT_TRUE(s.hasView());
    EXPECT_EQ(s.viewWidth(), 1404);
    EXPECT_EQ(s.viewHeight(), 648);
    EXPECT_EQ(s.commands().size(), 1u);
    // An ordinary comment that mentions a view is no header.
    ASSERT_TRUE(s.parse("0 press right  # view: 10x10\n", "v", error)) << error;
    EXPECT_FALSE(s.hasView());
}

// What --record writes of a window's input reads back exactly: the points to the last bit, every
// key a window can send, and the markers that cut the session into its screens.
TEST(LevelScript, RecordedTouchesKeysAndMarkersParseBackExactly) {
    // These values have no short decimal form, so a format that prints too few digits loses bits.
    // The comparisons below use EXPECT_EQ, not EXPECT_FLOAT_EQ, to catch that.
    const engine::Vec2 point(123.456789f, 0.1f + 0.2f);
    const engine::KeyCode keys[] = {engine::KeyCode::KEY_Q, engine::KeyCode::KEY_7, engine::KeyCode::KEY_F11,
                                    engine::KeyCode::KEY_SHIFT, engine::KeyCode::KEY_GAMEPAD_L1};
    std::string text = "@scene GameMainMenu\n" + LevelScript::formatTouch(4, Kind::TouchDown, point, 0) + "\n" +
                       LevelScript::formatTouch(6, Kind::TouchCancel, point, 3) + "\n@scene GameLayer\n";
    // The keys are at frame 2 although the touch before the marker was at frame 6: frames are
    // counted afresh in each section, so this is no step back.
    for (engine::KeyCode k : keys) text += LevelScript::formatKey(2, k, true) + "\n";
    LevelScript s;
    std::string error;
    ASSERT_TRUE(s.parse(text, "rec", error)) << error;
    // Two markers make three sections, because the commands before the first marker form a section
    // of their own even when there are none.
    ASSERT_EQ(s.sections().size(), 3u);
    EXPECT_EQ(s.sections()[0].begin, s.sections()[0].end);  // nothing before the first marker
    EXPECT_EQ(s.sections()[1].scene, "GameMainMenu");
    EXPECT_EQ(s.sections()[2].scene, "GameLayer");
    // begin and end are positions in the list of commands, with end one past the last, so their
    // difference is the number of commands in the section.
    EXPECT_EQ(s.sections()[2].end - s.sections()[2].begin, std::size(keys));
    const auto& c = s.commands();
    EXPECT_EQ(c[0].point.x, point.x);
    EXPECT_EQ(c[0].point.y, point.y);
    EXPECT_EQ(c[1].kind, Kind::TouchCancel);
    EXPECT_EQ(c[1].touchId, 3);
    // The two touches take places 0 and 1, so the keys start at 2.
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(c[2 + i].key, keys[i]) << LevelScript::keyName(keys[i]);
}

TEST(LevelScript, MissingFileIsOneClearError) {
    LevelScript s;
    std::string error;
    // The failure comes back as false and a message with the path and no line number, as no line
    // was read.
    EXPECT_FALSE(s.loadFile("/nonexistent/dir/play.script", error));
    EXPECT_EQ(error, "/nonexistent/dir/play.script: cannot be read");
}
