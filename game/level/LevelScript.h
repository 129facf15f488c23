// A script of input for headless or replayed play: one command per line,
// "<frame> <command> [args]", '#' starts a comment, blank lines are skipped. Commands:
//   press left|right|jump|attack|pause      release left|right|jump|attack
//   touch down|move|up|cancel <x> <y> [id]  (design points; id defaults to 0)
//   key down|up <name>                      (see keyName / keyFromName)
//   tap <name>                              a tap on the front-most shown node of that name
//                                           (a dialog's or menu's button: "continue", "next", ...)
//   list-taps                               print the names a tap can reach now
// The lines are cut into sections by marker lines "@scene <name>": a section waits until that
// screen shows (a scene starting, or a layer of that class appearing) and its frames count from
// the first frame it is shown (in a level scene, the level's own frames). Lines before the first
// marker drive the run's first level, frames counted from its first frame, and end with it.
// --record writes a whole session in this format, so a recorded play replays exactly.
// A header comment "# view: WxH" names the level's view in design points the script was made in
// (a wider view wakes traps and enemies farther away, so a script's play holds for its view only).
#pragma once
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/KeyCode.h"

class LevelScript {
public:
    enum class Control { Left, Right, Jump, Attack, Pause };
    struct Command {
        enum class Kind { Press, Release, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Tap, ListTaps };
        long frame = 0;
        Kind kind = Kind::Press;
        Control control = Control::Left;
        engine::Vec2 point;
        int touchId = 0;
        engine::KeyCode key = engine::KeyCode::KEY_NONE;
        std::string target;  // tap
    };

    // The lines from one marker to the next: commands()[begin, end). The first section, scene "",
    // holds the lines before any marker (it may be empty).
    struct Section {
        std::string scene;
        size_t begin = 0, end = 0;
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
    const std::vector<Section>& sections() const { return sections_; }
    // Whether any "@scene" marker is in the script.
    bool hasMarkers() const { return sections_.size() > 1; }
    // The commands of `frame`, in file order (commands must be in non-decreasing frame order).
    std::vector<const Command*> at(long frame) const;

    static const char* controlName(Control c);
    static bool controlFromName(const std::string& name, Control& out);
    static const char* keyName(engine::KeyCode k);  // "" for a key without a script name
    static bool keyFromName(const std::string& name, engine::KeyCode& out);
    // One recorded line: "<frame> press|release <control>".
    static std::string formatControl(long frame, Control c, bool pressed);
    // "<frame> touch down|move|up|cancel <x> <y> <id>", the point written so it reads back exactly.
    static std::string formatTouch(long frame, Command::Kind kind, const engine::Vec2& point, int id);
    // "<frame> key down|up <name>"; "" for a key without a script name.
    static std::string formatKey(long frame, engine::KeyCode key, bool down);
    // Every script command, for --help.
    static const char* commandSummary();

private:
    std::vector<Command> commands_;
    int viewWidth_ = 0, viewHeight_ = 0;
    std::vector<Section> sections_;
};
