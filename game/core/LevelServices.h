// What the objects of a level may ask of it, in four faces by who needs what: the level as it
// stands (LevelStage: the hero, the map, the live lists), what may be added to it (LevelSpawning),
// its counters, score and outcome (LevelCounters), and its feedback effects and sounds
// (LevelFeedback). Actors, traps, platforms, projectiles, pickups, the map reader, the HUD and the
// dialogs see the level only through these, so they never include the level scene itself;
// GameLayer implements them all, and a test can hand an object a small fake level instead.
//
// Objects never remove themselves from the lists: they mark themselves and the level's clearing
// pass removes them.
#pragma once
#include "game/core/LevelCounters.h"
#include "game/core/LevelFeedback.h"
#include "game/core/LevelSpawning.h"
#include "game/core/LevelStage.h"

class LevelServices : public LevelStage, public LevelSpawning, public LevelCounters, public LevelFeedback {
public:
    ~LevelServices() override;

    // The level that is running now, or null (an object outliving its level tells nobody).
    static LevelServices* running();
    static void setRunning(LevelServices* level);

private:
    static LevelServices* running_;
};
