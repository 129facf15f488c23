// A script of HUD commands for headless or replayed play: one command per line,
// "<frame> <command> [args]", '#' starts a comment, blank lines are skipped. Frames count from the
// level scene's first frame (0). Commands:
//   press left|right|jump|attack|pause      release left|right|jump|attack
//   touch down|move|up <x> <y> [id]        (design points; id defaults to 0)
//   key down|up <name>                      (see keyName / keyFromName)
//   tap <name>                              a tap on the front-most shown node of that name
//                                           (a dialog's or menu's button: "continue", "next", ...)
// --record writes press/release lines in this format, so a recorded play replays exactly.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/KeyCode.h"

class LevelScript {
public:
    enum class Control { Left, Right, Jump, Attack, Pause };
    struct Command {
        enum class Kind { Press, Release, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Tap };
        long frame = 0;
        Kind kind = Kind::Press;
        Control control = Control::Left;
        engine::Vec2 point;
        int touchId = 0;
        engine::KeyCode key = engine::KeyCode::KEY_NONE;
        std::string target;  // tap
    };

    // Parses a whole script. On a malformed line: false, and `error` = "<source>:<line>: <what>".
    bool parse(const std::string& text, const std::string& source, std::string& error);
    bool loadFile(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }
    // The commands of `frame`, in file order (commands must be in non-decreasing frame order).
    std::vector<const Command*> at(long frame) const;

    static const char* controlName(Control c);
    static bool controlFromName(const std::string& name, Control& out);
    static const char* keyName(engine::KeyCode k);   // "" for a key without a script name
    static bool keyFromName(const std::string& name, engine::KeyCode& out);
    // One recorded line: "<frame> press|release <control>".
    static std::string formatControl(long frame, Control c, bool pressed);

private:
    std::vector<Command> commands_;
};
