// The frame-by-frame trace of the levels a run plays (--trace FILE): a header line, then one
// tab-separated line per level frame, written after the frame's update. Tests, the level bot and
// designers read it. Columns, in this order (more may be added at the end):
//   frame        the level frame, counted from 0 as level scripts count them
//   hero_x       the hero's position in map points (feet, centred), two decimals
//   hero_y
//   hero_hp      the hero's hit points
//   hero_state   the hero's action state (-1 none, 0 idle, 1 walk, 2 attack, 3 dead, 4 jump,
//                5 fall, 7 shaking a chest)
//   enemies      enemies and bosses alive (hit points above 0)
//   projectiles  shots in flight (not yet finished)
//   platforms    platforms of the level
//   killed       enemies cleared so far
//   coins        coins counted in this play
#pragma once
#include <string>

class GameLayer;

class LevelTrace {
public:
    // Opens (truncates) the trace file and writes the header; false + why when it cannot be
    // written.
    static bool open(const std::string& path, std::string& error);
    static bool isOpen();
    // One line for the frame the level has just run.
    static void write(GameLayer* layer);
    static void close();
    static const char* header();
};
