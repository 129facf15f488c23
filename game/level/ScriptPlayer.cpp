#include "game/level/ScriptPlayer.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "game/core/NodeFinder.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"

namespace {
HudLayer::Control toHud(LevelScript::Control c) {
    switch (c) {
    case LevelScript::Control::Left: return HudLayer::Control::Left;
    case LevelScript::Control::Right: return HudLayer::Control::Right;
    case LevelScript::Control::Jump: return HudLayer::Control::Jump;
    case LevelScript::Control::Attack: return HudLayer::Control::Attack;
    case LevelScript::Control::Pause: break;
    }
    return HudLayer::Control::Pause;
}
}  // namespace

bool ScriptPlayer::load(const std::string& path, std::string& error) {
    loaded_ = script_.loadFile(path, error);
    return loaded_;
}

void ScriptPlayer::levelStarted(GameLayer* layer) {
    if (!done_ && !layer_) layer_ = layer;
}

void ScriptPlayer::playFrame(GameLayer* layer) {
    if (!loaded_ || done_ || layer != layer_) return;
    const auto& cmds = script_.commands();
    const long frame = layer->framesInLevel;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    bool queued = false;
    using Kind = LevelScript::Command::Kind;
    using Phase = engine::GLView::TouchPhase;
    while (cursor_ < cmds.size() && cmds[cursor_].frame <= frame) {
        const LevelScript::Command& c = cmds[cursor_++];
        if (c.frame < frame) continue;  // frames the level did not run (it started later)
        switch (c.kind) {
        case Kind::Press:
            if (layer->hud) layer->hud->pressControl(toHud(c.control));
            else if (c.control == LevelScript::Control::Pause) layer->showPauseDialog();
            break;
        case Kind::Release:
            if (layer->hud) layer->hud->releaseControl(toHud(c.control));
            break;
        case Kind::TouchDown:
            view->queueTouch(Phase::BEGAN, c.touchId, c.point);
            queued = true;
            break;
        case Kind::TouchMove:
            view->queueTouch(Phase::MOVED, c.touchId, c.point);
            queued = true;
            break;
        case Kind::TouchUp:
            view->queueTouch(Phase::ENDED, c.touchId, c.point);
            queued = true;
            break;
        case Kind::KeyDown:
            view->queueKey(c.key, true);
            queued = true;
            break;
        case Kind::KeyUp:
            view->queueKey(c.key, false);
            queued = true;
            break;
        case Kind::Tap: queued = NodeFinder::queueTap(c.target) || queued; break;
        }
    }
    // Delivered now, before this frame's steps, as a device's input of this frame would be.
    if (queued) view->dispatchQueuedInput(engine::Director::getInstance()->getEventDispatcher());
    if (cursor_ >= cmds.size()) done_ = true;
}

void ScriptPlayer::levelEnded(GameLayer* layer) {
    if (layer == layer_) done_ = true;
}

void ScriptPlayer::levelDestroyed(GameLayer* layer) {
    if (layer_ != layer) return;
    layer_ = nullptr;
    done_ = true;
}
