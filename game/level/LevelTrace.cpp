/*
 * Appends one row per level frame to a single stream shared by the whole process. LevelSession's
 * afterFrame calls write every frame, and with no stream open that call returns at once.
 */
#include "game/level/LevelTrace.h"

#include <cstdio>

#include "game/actors/Hero.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/core/KindTable.h"
#include "game/level/GameLayer.h"

namespace {
// A plain stdio stream: its buffer is allocated once, so a traced frame costs no allocation.
std::FILE* traceFile = nullptr;
}  // namespace

const char* LevelTrace::header() {
    return "frame\thero_x\thero_y\thero_hp\thero_state\tenemies\tprojectiles\tplatforms\tkilled\tcoins\tbosses";
}

bool LevelTrace::open(const std::string& path, std::string& error) {
    // Closing first keeps a second open from leaking the earlier stream, and tracing stays off if
    // the new path fails.
    close();
    traceFile = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    if (!traceFile) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    std::fprintf(traceFile, "%s\n", header());
    return true;
}

bool LevelTrace::isOpen() { return traceFile != nullptr; }

void LevelTrace::write(GameLayer* layer) {
    if (!traceFile || !layer) return;
    int enemies = 0, shots = 0, bosses = 0;
    for (auto& e : layer->enemies) {
        enemies += e->hp > 0;
        // A living gate holder adds to both counts, so bosses is a part of enemies, not an
        // addition to it.
        bosses += e->hp > 0 && KindTable::behaviourHas(e->getMyGameObjectAIType(), Kind_HoldsGate);
    }
    for (auto& p : layer->projectiles) shots += !p->isDead;
    const Hero* h = layer->myHero;
    // framesInLevel has already advanced by now: a count of 1 is written as frame 0.
    std::fprintf(traceFile, "%ld\t%.2f\t%.2f\t%d\t%d\t%d\t%d\t%zu\t%d\t%d\t%d\n", layer->framesInLevel - 1,
                 h ? h->getPositionX() : 0.0f, h ? h->getPositionY() : 0.0f, h ? h->hp : 0,
                 h ? static_cast<int>(h->actionState) : -1, enemies, shots, layer->platforms.size(),
                 layer->killedEnemies, layer->levelCoins, bosses);
}

// Clearing the pointer makes a repeated close harmless.
void LevelTrace::close() {
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
}
