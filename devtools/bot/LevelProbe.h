// What the level bot reads of a running level: the few facts it scores a state by (where the hero
// is, its hit points, which gold chests are open, whether the level is over) and, once at the
// start, the level's layout (the solid tiles and where the chests, the record point and the exit
// are). Everything the bot knows of the game goes through this one file, so the search never
// depends on how the level scene keeps its lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GameLayer;

namespace bot {

struct LevelState {
    int32_t frame = 0;   // the level's frame counter (the script's frame numbers)
    float x = 0, y = 0;  // the hero's position (feet, map points)
    float vx = 0, vy = 0;
    int32_t hp = 0, maxHp = 1;
    int32_t chests = 0;      // gold chests opened in this play
    uint32_t chestMask = 0;  // which of the layout's chests (bit i = chests[i]) are open
    int32_t coins = 0;
    int32_t stars = 0;
    int32_t killed = 0;          // enemies killed in this play
    float dealt = 0;             // hit points the hero's blows took off enemies in this play
    int32_t hits = 0;            // blows the hero took in this play (frames his hit points dropped)
    int32_t bosses = 0;          // bosses alive in the level
    int32_t bossHp = 0;          // their hit points together
    float bossX = 0, bossY = 0;  // the living boss nearest the hero (feet, map points)
    uint8_t onGround = 0;
    uint8_t dead = 0;  // the hero has no hit points left
    uint8_t over = 0;  // the level has ended (won or lost)
    uint8_t won = 0;
    uint8_t locked = 0;  // the hero is spilling a chest and cannot move
    uint8_t pad[3]{};
};

struct Goal {
    float x = 0, y = 0;  // centre, map points
    std::string name;
};

struct LevelLayout {
    int columns = 0, rows = 0;
    float tileWidth = 32, tileHeight = 32;
    std::vector<uint8_t> solid;  // columns * rows, row 0 at the bottom of the map
    std::vector<Goal> chests;
    Goal exit, record, born;
    bool hasExit = false, hasRecord = false;

    bool isSolid(int column, int row) const {
        if (column < 0 || row < 0 || column >= columns || row >= rows) return true;
        return solid[static_cast<size_t>(row) * columns + column] != 0;
    }
};

// The state's chest bits follow the chests of the last readLayout of this process.
LevelState readState(GameLayer* layer);
// Counts the blows of the frame just stepped; called after every frame the bot plays, so that a
// state replayed in a fresh process counts the same.
void noteBlows(GameLayer* layer);
LevelLayout readLayout(GameLayer* layer);

}  // namespace bot
