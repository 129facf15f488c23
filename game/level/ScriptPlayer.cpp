#include "game/level/ScriptPlayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Scene.h"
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
    // Pause leaves the switch by its break and ends here, which also gives the function a return
    // after the switch.
    return HudLayer::Control::Pause;
}
}  // namespace

bool ScriptPlayer::load(const std::string& path, std::string& error) {
    loaded_ = script_.loadFile(path, error);
    section_ = cursor_ = 0;
    bound_ = false;
    // Without lines of its own the first section waits for nothing.
    if (loaded_ && script_.sections()[0].begin == script_.sections()[0].end) advance();
    return loaded_;
}

void ScriptPlayer::advance() {
    const auto& sections = script_.sections();
    if (bound_ && section_ < sections.size() && cursor_ < sections[section_].end) {
        const std::string& name = sections[section_].scene;
        engine::log("script: %zu line(s) of %s were not played: %s went away first", sections[section_].end - cursor_,
                    name.empty() ? "the first level" : ("@scene " + name).c_str(),
                    name.empty() ? "the level" : "the screen");
    }
    ++section_;
    cursor_ = section_ < sections.size() ? sections[section_].begin : script_.commands().size();
    bound_ = false;
    level_ = nullptr;
    scene_ = nullptr;
    idle_ = 0;
}

bool ScriptPlayer::hasLinesLeft() const {
    const auto& sections = script_.sections();
    if (!loaded_ || section_ >= sections.size()) return false;
    return cursor_ < sections[section_].end || section_ + 1 < sections.size();
}

std::string ScriptPlayer::waitingFor() const {
    const auto& sections = script_.sections();
    if (!loaded_ || bound_ || section_ >= sections.size()) return "";
    return sections[section_].scene.empty() ? "a level" : sections[section_].scene;
}

void ScriptPlayer::bindLevel(GameLayer* layer) {
    bound_ = true;
    level_ = layer;
    idle_ = 0;
}

void ScriptPlayer::levelStarted(GameLayer* layer) {
    if (loaded_ && section_ == 0 && !bound_) bindLevel(layer);
}

void ScriptPlayer::frameStarted(engine::Scene* running, uint64_t scenesStarted, long sceneFrame, GameLayer* level) {
    if (!loaded_ || !running) return;
    const auto& sections = script_.sections();
    const auto& cmds = script_.commands();
    // The first level's lines: its scene counts as the one they were played in, so that a marker
    // after them waits for a scene of its own.
    if (bound_ && section_ == 0 && level_ && level_ == level) boundStart_ = scenesStarted;
    bool queued = false;
    for (int guard = 0; section_ < sections.size() && guard < 1000; ++guard) {
        const LevelScript::Section& sec = sections[section_];
        if (!bound_) {
            if (section_ == 0) break;  // waits for the first level
            const bool sceneShown = running->getSceneName() == sec.scene && scenesStarted != boundStart_;
            if (!sceneShown && (running->getSceneName() == sec.scene || !NodeFinder::frontMost(sec.scene))) break;
            bound_ = true;
            scene_ = running;
            boundStart_ = scenesStarted;
            startFrame_ = sceneFrame;
            idle_ = 0;
            if (sceneShown && level) level_ = level;  // a level scene: its lines count level frames
            if (sec.begin == sec.end) {
                advance();
                continue;
            }
        }
        if (scene_ && running != scene_) {
            advance();  // its scene went: the rest of its lines cannot be played
            continue;
        }
        if (level_) break;  // played by playFrame, in level frames
        const long frame = sceneFrame - startFrame_;
        while (cursor_ < sec.end && cmds[cursor_].frame <= frame) deliver(cmds[cursor_++], level, queued);
        if (cursor_ < sec.end) break;
        advance();
    }
    // What is queued now is dispatched by this frame's own input step, as a device's would be.
    const bool due = bound_ && section_ < sections.size() && cursor_ < sections[section_].end;
    idle_ = due ? 0 : idle_ + 1;
}

void ScriptPlayer::playFrame(GameLayer* layer) {
    const auto& sections = script_.sections();
    if (!loaded_ || !bound_ || layer != level_ || section_ >= sections.size()) return;
    const auto& cmds = script_.commands();
    const size_t end = sections[section_].end;
    const long frame = layer->framesInLevel;
    bool queued = false;
    while (cursor_ < end && cmds[cursor_].frame <= frame) {
        const LevelScript::Command& c = cmds[cursor_++];
        if (c.frame < frame) continue;  // frames the level did not run (it started later)
        deliver(c, layer, queued);
    }
    // Delivered now, before this frame's steps, as a device's input of this frame would be.
    if (queued) {
        engine::Director* director = engine::Director::getInstance();
        director->getOpenGLView()->dispatchQueuedInput(director->getEventDispatcher());
    }
    if (cursor_ >= end) {
        // The first level's lines are through; a section of a level scene goes on to its next
        // section at once (which may wait for a dialog of this level).
        advance();
    }
}

void ScriptPlayer::deliver(const LevelScript::Command& c, GameLayer* level, bool& queued) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    using Kind = LevelScript::Command::Kind;
    using Phase = engine::GLView::TouchPhase;
    switch (c.kind) {
    case Kind::Press:
    case Kind::Release:
        if (!level) {
            engine::log("script: %s %s needs a level on screen", c.kind == Kind::Press ? "press" : "release",
                        LevelScript::controlName(c.control));
        } else if (level->hud) {
            if (c.kind == Kind::Press) level->hud->pressControl(toHud(c.control));
            else level->hud->releaseControl(toHud(c.control));
        } else if (c.kind == Kind::Press && c.control == LevelScript::Control::Pause) {
            level->showPauseDialog();
        }
        break;
    case Kind::TouchDown: view->queueTouch(Phase::BEGAN, c.touchId, c.point), queued = true; break;
    case Kind::TouchMove: view->queueTouch(Phase::MOVED, c.touchId, c.point), queued = true; break;
    case Kind::TouchUp: view->queueTouch(Phase::ENDED, c.touchId, c.point), queued = true; break;
    case Kind::TouchCancel: view->queueTouch(Phase::CANCELLED, c.touchId, c.point), queued = true; break;
    case Kind::KeyDown: view->queueKey(c.key, true), queued = true; break;
    case Kind::KeyUp: view->queueKey(c.key, false), queued = true; break;
    case Kind::Tap: queued = NodeFinder::queueTap(c.target) || queued; break;
    case Kind::ListTaps: NodeFinder::printTaps(); break;
    }
}

void ScriptPlayer::levelEnded(GameLayer* layer) {
    // The lines before the first marker end with their level, as they always did.
    if (bound_ && section_ == 0 && layer == level_) {
        cursor_ = script_.sections()[0].end;
        advance();
    }
}

void ScriptPlayer::levelDestroyed(GameLayer* layer) {
    if (bound_ && layer == level_) advance();
}
