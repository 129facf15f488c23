/*
 * Translates between script text and lists of commands. parse reads line by line, appends each
 * command to commands_ and marks the sections as index ranges into that one list; loadFile fetches
 * the text and hands it to parse, and at looks commands up by frame. The format functions go the
 * other way and write lines in the syntax parse reads, with control and key names from the same
 * tables. A failed parse leaves an empty script, never half of one.
 */
#include "game/level/LevelScript.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {
using engine::KeyCode;

struct KeyEntry {
    const char* name;
    KeyCode code;
};
// Script names of the keys and pad buttons the game reacts to (and a few more).
const KeyEntry kKeys[] = {
    {"left", KeyCode::KEY_LEFT_ARROW},
    {"right", KeyCode::KEY_RIGHT_ARROW},
    {"up", KeyCode::KEY_UP_ARROW},
    {"down", KeyCode::KEY_DOWN_ARROW},
    {"space", KeyCode::KEY_SPACE},
    {"ctrl", KeyCode::KEY_CTRL},
    {"escape", KeyCode::KEY_ESCAPE},
    {"enter", KeyCode::KEY_ENTER},
    {"a", KeyCode::KEY_A},
    {"d", KeyCode::KEY_D},
    {"w", KeyCode::KEY_W},
    {"s", KeyCode::KEY_S},
    {"k", KeyCode::KEY_K},
    {"j", KeyCode::KEY_J},
    {"x", KeyCode::KEY_X},
    {"p", KeyCode::KEY_P},
    {"dpad_left", KeyCode::KEY_DPAD_LEFT},
    {"dpad_right", KeyCode::KEY_DPAD_RIGHT},
    {"dpad_up", KeyCode::KEY_DPAD_UP},
    {"dpad_down", KeyCode::KEY_DPAD_DOWN},
    {"pad_a", KeyCode::KEY_GAMEPAD_A},
    {"pad_b", KeyCode::KEY_GAMEPAD_B},
    {"pad_x", KeyCode::KEY_GAMEPAD_X},
    {"pad_y", KeyCode::KEY_GAMEPAD_Y},
    {"pad_start", KeyCode::KEY_GAMEPAD_START},
    {"tab", KeyCode::KEY_TAB},
    {"backspace", KeyCode::KEY_BACKSPACE},
    {"shift", KeyCode::KEY_SHIFT},
    {"alt", KeyCode::KEY_ALT},
    {"pause", KeyCode::KEY_PAUSE},
    {"menu", KeyCode::KEY_MENU},
    {"back", KeyCode::KEY_BACK},
    {"pad_select", KeyCode::KEY_GAMEPAD_SELECT},
    {"pad_l1", KeyCode::KEY_GAMEPAD_L1},
    {"pad_r1", KeyCode::KEY_GAMEPAD_R1},
};

// The keys a window can send that the table leaves out, named by rule: the other letters, the
// digits and the function keys.
bool ruledKeyName(KeyCode k, std::string& name) {
    // Counts from the first code of each run, so it needs the letters, the digits and F1 to F12 to
    // have consecutive codes: KEY_A + 2 gives "c", KEY_F1 + 11 gives "f12". For another key `name`
    // stays as it was.
    const int c = static_cast<int>(k);
    if (c >= static_cast<int>(KeyCode::KEY_A) && c <= static_cast<int>(KeyCode::KEY_Z))
        name = std::string(1, static_cast<char>('a' + (c - static_cast<int>(KeyCode::KEY_A))));
    else if (c >= static_cast<int>(KeyCode::KEY_0) && c <= static_cast<int>(KeyCode::KEY_9))
        name = std::string(1, static_cast<char>('0' + (c - static_cast<int>(KeyCode::KEY_0))));
    else if (c >= static_cast<int>(KeyCode::KEY_F1) && c <= static_cast<int>(KeyCode::KEY_F12))
        name = "f" + std::to_string(1 + c - static_cast<int>(KeyCode::KEY_F1));
    else return false;
    return true;
}

// In the order of LevelScript::Control, whose values index this array; a new control needs its
// name at the same place and a larger bound in controlFromName.
const char* const kControls[] = {"left", "right", "jump", "attack", "pause"};

// Takes the whole string or nothing: strtol stops at the x of "12x", so *end is not the end mark,
// and errno reports a number too large for long. `out` changes only on success.
bool parseLong(const std::string& s, long lo, long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < lo) return false;
    out = v;
    return true;
}

// Like parseLong, but isfinite also refuses "inf", "nan" and numbers too large for a float, which
// strtof turns into infinity.
bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // ERANGE also flags an underflow (1e-45 gives the nearest tiny float, or 0): a fine point.
    if (*end || !std::isfinite(v) || (errno && errno != ERANGE)) return false;
    out = v;
    return true;
}

// The names made by rule, once: (key, name) for every letter, digit and function key.
const std::vector<std::pair<KeyCode, std::string>>& ruledKeys() {
    // Built on the first call and never changed after, so the c_str() that keyName returns stays
    // valid.
    static const std::vector<std::pair<KeyCode, std::string>> keys = [] {
        std::vector<std::pair<KeyCode, std::string>> out;
        // The scan ends at KEY_Z, so it relies on no digit or function key having a higher code.
        for (int c = 0; c <= static_cast<int>(KeyCode::KEY_Z); ++c) {
            std::string name;
            if (ruledKeyName(static_cast<KeyCode>(c), name)) out.emplace_back(static_cast<KeyCode>(c), name);
        }
        return out;
    }();
    return keys;
}

}  // namespace

const char* LevelScript::controlName(Control c) { return kControls[static_cast<int>(c)]; }

bool LevelScript::controlFromName(const std::string& name, Control& out) {
    for (int i = 0; i < 5; ++i)
        if (name == kControls[i]) {
            out = static_cast<Control>(i);
            return true;
        }
    return false;
}

const char* LevelScript::keyName(KeyCode k) {
    // The table goes before the rule here and in keyFromName; letters found in both, such as "a",
    // have the same name either way.
    for (const KeyEntry& e : kKeys)
        if (e.code == k) return e.name;
    for (const auto& [code, name] : ruledKeys())
        if (code == k) return name.c_str();
    return "";
}

bool LevelScript::keyFromName(const std::string& name, KeyCode& out) {
    for (const KeyEntry& e : kKeys)
        if (name == e.name) {
            out = e.code;
            return true;
        }
    for (const auto& [code, made] : ruledKeys())
        if (made == name) {
            out = code;
            return true;
        }
    return false;
}

std::string LevelScript::formatControl(long frame, Control c, bool pressed) {
    // Gives lines such as "120 press jump". A released pause would make one that parse refuses.
    return std::to_string(frame) + (pressed ? " press " : " release ") + controlName(c);
}

std::string LevelScript::formatView(int width, int height) {
    return "# view: " + std::to_string(width) + "x" + std::to_string(height);
}

std::string LevelScript::formatTouch(long frame, Command::Kind kind, const engine::Vec2& point, int id) {
    // A kind other than the first three is written as cancel, so callers must pass touch kinds
    // only.
    const char* phase = kind == Command::Kind::TouchDown   ? "down"
                        : kind == Command::Kind::TouchMove ? "move"
                        : kind == Command::Kind::TouchUp   ? "up"
                                                           : "cancel";
    char line[128];
    // Nine significant digits are enough for a float to read back as the same value: 0.1f is
    // written 0.100000001.
    std::snprintf(line, sizeof line, "%ld touch %s %.9g %.9g %d", frame, phase, static_cast<double>(point.x),
                  static_cast<double>(point.y), id);
    return line;
}

std::string LevelScript::formatKey(long frame, KeyCode key, bool down) {
    const std::string name = keyName(key);
    if (name.empty()) return "";
    return std::to_string(frame) + (down ? " key down " : " key up ") + name;
}

const char* LevelScript::commandSummary() {
    return "press left|right|jump|attack|pause, release left|right|jump|attack, touch down|move|up|cancel X Y [ID], "
           "key down|up NAME, tap NAME, list-taps; '@scene NAME' waits for a screen";
}

bool LevelScript::parse(const std::string& text, const std::string& source, std::string& error) {
    commands_.clear();
    viewWidth_ = viewHeight_ = 0;
    // One unnamed section exists from the start, so sections_.back() is valid before a marker has
    // been read.
    sections_.assign(1, Section());
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    long lastFrame = 0;
    // Undoes all that was read so far and returns false, so each error can leave parse with
    // `return fail(...)`.
    auto fail = [&](const std::string& what) {
        error = source + ":" + std::to_string(lineNo) + ": " + what;
        commands_.clear();
        viewWidth_ = viewHeight_ = 0;
        sections_.assign(1, Section());
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Has to come before comments are cut, which would erase this line. The match is exact and
        // at the line's start: "#view:" or an indented one is an ordinary comment.
        if (line.rfind("# view:", 0) == 0) {
            // The level's view in design points: both sides whole numbers, as the game's views are.
            std::istringstream words(line.substr(7));
            std::string size, extra;
            words >> size >> extra;
            const size_t x = size.find('x');
            long w = 0, h = 0;
            // Splits at the first x: "1136x640" gives 1136 and 640, while "1136x640x2" fails since
            // "640x2" is no number. 16384 itself is still allowed.
            if (x == std::string::npos || !parseLong(size.substr(0, x), 1, w) || !parseLong(size.substr(x + 1), 1, h) ||
                w > 16384 || h > 16384 || !extra.empty())
                return fail("view expects a size in design points like 1136x640");
            if (viewWidth_ > 0) return fail("a second view line (a script is made in one view)");
            viewWidth_ = static_cast<int>(w);
            viewHeight_ = static_cast<int>(h);
            continue;
        }
        // Cuts from the # on, so a comment can follow a command, and no name in a script can
        // contain #.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        // The words are split at white space, which covers the carriage return that loadFile's
        // binary read leaves at the end of CRLF lines.
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;

        if (w[0][0] == '@') {
            if (w[0] != "@scene") return fail("unknown marker \"" + w[0] + "\" (@scene NAME)");
            if (w.size() != 2) return fail("@scene expects the name of one screen, e.g. @scene GameLevelMenu");
            // Closes the open section where the next one begins: after two commands the first is
            // [0, 2) and the next starts at 2. Two markers in a row leave an empty section between
            // them.
            sections_.back().end = commands_.size();
            Section next;
            next.scene = w[1];
            next.begin = commands_.size();
            sections_.push_back(next);
            lastFrame = 0;  // each section counts its own frames
            continue;
        }
        Command c;
        if (!parseLong(w[0], 0, c.frame)) return fail("\"" + w[0] + "\" is not a frame number (0 or more)");
        // An equal frame is fine, so several commands can share one.
        if (c.frame < lastFrame) return fail("frame " + w[0] + " comes before the previous line's frame");
        if (w.size() < 2) return fail("a command is missing after the frame");
        const std::string& cmd = w[1];
        if (cmd == "press" || cmd == "release") {
            c.kind = cmd == "press" ? Command::Kind::Press : Command::Kind::Release;
            if (w.size() != 3 || !controlFromName(w[2], c.control))
                return fail(cmd + " expects one of left, right, jump, attack" + (cmd == "press" ? ", pause" : ""));
            if (c.kind == Command::Kind::Release && c.control == Control::Pause)
                return fail("pause can be pressed, not released");
        } else if (cmd == "touch") {
            if (w.size() < 5 || w.size() > 6) return fail("touch expects down|move|up|cancel <x> <y> [id]");
            if (w[2] == "down") c.kind = Command::Kind::TouchDown;
            else if (w[2] == "move") c.kind = Command::Kind::TouchMove;
            else if (w[2] == "up") c.kind = Command::Kind::TouchUp;
            else if (w[2] == "cancel") c.kind = Command::Kind::TouchCancel;
            else return fail("touch expects down, move, up or cancel, not \"" + w[2] + "\"");
            if (!parseFloat(w[3], c.point.x) || !parseFloat(w[4], c.point.y))
                return fail("touch expects two numbers for x and y");
            long id = 0;
            if (w.size() == 6 && !parseLong(w[5], 0, id)) return fail("touch id must be a whole number of 0 or more");
            c.touchId = static_cast<int>(id);
        } else if (cmd == "key") {
            if (w.size() != 4) return fail("key expects down|up <name>");
            if (w[2] == "down") c.kind = Command::Kind::KeyDown;
            else if (w[2] == "up") c.kind = Command::Kind::KeyUp;
            else return fail("key expects down or up, not \"" + w[2] + "\"");
            if (!keyFromName(w[3], c.key)) return fail("unknown key \"" + w[3] + "\"");
        } else if (cmd == "tap") {
            if (w.size() != 3) return fail("tap expects the name of a button");
            c.kind = Command::Kind::Tap;
            c.target = w[2];
        } else if (cmd == "list-taps") {
            if (w.size() != 2) return fail("list-taps takes no argument");
            c.kind = Command::Kind::ListTaps;
        } else {
            return fail("unknown command \"" + cmd + "\" (press, release, touch, key, tap or list-taps)");
        }
        lastFrame = c.frame;
        commands_.push_back(c);
    }
    // No marker follows the last section, so it is closed here; an empty text leaves one section
    // [0, 0).
    sections_.back().end = commands_.size();
    return true;
}

bool LevelScript::loadFile(const std::string& path, std::string& error) {
    // A pipe is welcome (a script from <(...)); a directory or a device is no script.
    struct stat st;
    // A path that stat cannot find passes this test and gets its error from the open below. Both
    // failures return before parse, so a script loaded earlier stays.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        error = path + ": cannot be read: " + (S_ISDIR(st.st_mode) ? "is a directory" : "is not a file");
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    // An empty file sets the fail bit of ss, but ss.str() is still "" and parses as a script
    // without commands.
    ss << f.rdbuf();
    return parse(ss.str(), path, error);
}

std::vector<const LevelScript::Command*> LevelScript::at(long frame) const {
    std::vector<const Command*> out;
    // Walks the whole list, and frames start again at each marker, so with markers the result can
    // hold commands of several sections. The pointers lead into commands_ and hold only until the
    // next parse.
    for (const Command& c : commands_)
        if (c.frame == frame) out.push_back(&c);
    return out;
}
