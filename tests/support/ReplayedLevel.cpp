/*
 * Plays a stored replay into a real level: the script is loaded, a driver booted, and a per-frame
 * callback turns the script's commands into HUD presses. If the script does not load, there is no
 * driver and the level counts as not entered.
 */
#include "support/ReplayedLevel.h"

#include "engine/memory/LevelArena.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/level/ResultReport.h"
#include "game/ui/HudLayer.h"

namespace testsupport {

ReplayedLevel::ReplayedLevel(int chapter, int level) {
    const std::string path =
        std::string(IRONLEAP_REPLAY_DIR) + "/" + std::to_string(chapter) + "-" + std::to_string(level) + ".txt";
    std::string error;
    if (!script_.loadFile(path, error)) return;
    GameDriver::Options o;
    o.frame = {1136, 640};
    o.noRender = true;
    o.levelArena = true;
    driver_ = std::make_unique<GameDriver>(o);
    {
        engine::LevelArenaScope arena;
        LevelSession::reset();
        LevelSession::options().viewWidth = 1136;
        LevelSession::options().viewHeight = 640;
        const LevelScript* script = &script_;
        LevelSession::setFrameInput([script](GameLayer* layer) {
            if (!layer->hud) return;
            for (const LevelScript::Command* c : script->at(layer->framesInLevel)) {
                // The two enums are matched by number, so their values have to stay in step.
                const auto control = static_cast<HudLayer::Control>(static_cast<int>(c->control));
                if (c->kind == LevelScript::Command::Kind::Press) layer->hud->pressControl(control);
                else if (c->kind == LevelScript::Command::Kind::Release) layer->hud->releaseControl(control);
            }
        });
        LevelSession::startLevel(chapter, level);
    }
    driver_->stepUntil([] { return gameLayer && gameLayer->getMyHero() && gameLayer->hud; }, 600);
    layer_ = gameLayer;
}

ReplayedLevel::~ReplayedLevel() {
    if (!driver_) return;
    engine::LevelArenaScope arena;
    LevelSession::reset();
    driver_.reset();
}

// Needs a loaded replay, since driver_ is null otherwise.
void ReplayedLevel::step() { driver_->step(); }

long ReplayedLevel::frame() const { return gameLayer ? gameLayer->framesInLevel : -1; }

uint64_t ReplayedLevel::hash() const {
    if (!gameLayer) return 0;
    // The frame number is mixed into the top 16 bits, so equal states at different frames differ:
    // frame 3 flips the bits of 0x0003000000000000. It repeats after 65536 frames.
    return ResultReport::stateHash(gameLayer) ^ (static_cast<uint64_t>(gameLayer->framesInLevel) << 48);
}

}  // namespace testsupport
