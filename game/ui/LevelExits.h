// The ways out of a level that the in-level dialogs share: home to the chapter menu, the same
// level again, and on to the next level through the loading scene.
#pragma once

class LevelServices;

class LevelExits {
public:
    // Drops the level's pictures on the way out, stops the music, puts the menus' design
    // resolution back and shows the chapter menu.
    static void goHome(LevelServices* level);
    // A fresh level scene (at the record point when isStartFromRecord is set).
    static void restartLevel();
    // The chosen level after the current one (the next chapter after a chapter's last level).
    static void advanceLevel();
    static void nextLevel(LevelServices* level);
};
