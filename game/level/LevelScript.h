// A script of HUD commands for headless or replayed play: one command per line,
// "<frame> <command> [args]", '#' starts a comment, blank lines are skipped. Frames count from the
// level scene's first frame (0). Commands:
//   press left|right|jump|attack|pause      release left|right|jump|attack
//   touch down|move|up <x> <y> [id]        (design points; id defaults to 0)
//   key down|up <name>                      (see keyName / keyFromName)
//   tap <name>                              a tap on the front-most shown node of that name
//                                           (a dialog's or menu's button: "continue", "next", ...)
// --record writes press/release lines in this format, so a recorded play replays exactly.
// A header comment "# view: WxH" names the level's view in design points the script was made in
// (a wider view wakes traps and enemies farther away, so a script's play holds for its view only).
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
    // The "# view: WxH" header's size in design points; 0 x 0 when the script names none.
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }
    bool hasView() const { return viewWidth_ > 0; }
    // The header line for a view: "# view: 1136x640".
    static std::string formatView(int width, int height);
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
    int viewWidth_ = 0, viewHeight_ = 0;
};
