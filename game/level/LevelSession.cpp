#include "game/level/LevelSession.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Scene.h"
#include "game/actors/Hero.h"
#include "game/app/LoadingLayer.h"
#include "game/app/NodeFinder.h"
#include "game/app/SceneFlow.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"

namespace {
struct State {
    LevelSession::Options options;
    LevelScript script;
    bool scriptLoaded = false;
    size_t scriptCursor = 0;
    bool scriptDone = false;          // the script drives the first level of the run only
    GameLayer* scriptLayer = nullptr;
    bool choicesApplied = false;
    std::ofstream record;
    bool recordOpen = false;
    GameLayer* current = nullptr;
    long lastFrames = -1;             // frames of the latest level, -1: no level ran
    bool resultPrinted = false;
    bool levelRequested = false;      // --level was given
};
State& st() {
    static State s;
    return s;
}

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
LevelScript::Control fromHud(HudLayer::Control c) {
    switch (c) {
    case HudLayer::Control::Left: return LevelScript::Control::Left;
    case HudLayer::Control::Right: return LevelScript::Control::Right;
    case HudLayer::Control::Jump: return LevelScript::Control::Jump;
    case HudLayer::Control::Attack: return LevelScript::Control::Attack;
    case HudLayer::Control::Pause: break;
    }
    return LevelScript::Control::Pause;
}

void fnv(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
void fnvActor(uint64_t& h, const BaseArmature* a) {
    engine::Vec2 p = a->getPosition();
    fnv(h, &p.x, sizeof p.x);
    fnv(h, &p.y, sizeof p.y);
    fnv(h, &a->hp, sizeof a->hp);
}
}  // namespace

LevelSession::Options& LevelSession::options() { return st().options; }
const LevelScript& LevelSession::script() { return st().script; }
bool LevelSession::resultPrinted() { return st().resultPrinted; }

void LevelSession::reset() {
    State& s = st();
    s.options = Options();
    s.script = LevelScript();
    s.scriptLoaded = s.scriptDone = s.choicesApplied = s.resultPrinted = s.levelRequested = false;
    s.scriptCursor = 0;
    s.scriptLayer = s.current = nullptr;
    if (s.recordOpen) s.record.close();
    s.recordOpen = false;
    s.lastFrames = -1;
}

bool LevelSession::parseLevel(const std::string& text, int& chapter, int& level, std::string& error) {
    int c = 0, l = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d-%d%c", &c, &l, &tail) != 2) {
        error = "expects a level as C-L, e.g. 1-1";
        return false;
    }
    if (c < 1 || c > 3) {
        error = "chapter " + std::to_string(c) + " does not exist (1 to 3)";
        return false;
    }
    if (l < 1 || l > levelsInChapter(c)) {
        error = "chapter " + std::to_string(c) + " has levels 1 to " + std::to_string(levelsInChapter(c));
        return false;
    }
    chapter = c;
    level = l;
    return true;
}

void LevelSession::requestLevel(int chapter, int level) {
    st().options.chapter = chapter;
    st().options.level = level;
    st().levelRequested = true;
}

bool LevelSession::loadScript(const std::string& path, std::string& error) {
    State& s = st();
    s.scriptLoaded = s.script.loadFile(path, error);
    s.options.scriptPath = s.scriptLoaded ? path : "";
    return s.scriptLoaded;
}

void LevelSession::applySaveChoices() {
    State& s = st();
    if (s.choicesApplied) return;
    s.choicesApplied = true;
    UserData* data = UserData::getInstance();
    UserData::Transaction save;
    if (s.options.hero >= 0) {
        data->buyRoleIndex(s.options.hero);
        data->setUseRoleIndex(s.options.hero);
    }
    if (s.options.weapon >= 0) {
        data->buyWeaponIndex(s.options.weapon);
        data->setEquipedWeaponIndex(s.options.weapon);
    }
}

void LevelSession::startLevel(int chapter, int level) {
    BigLevel = chapter;
    SmallLevel = level;
    char map[64];
    std::snprintf(map, sizeof map, "maps/c%d_level_%d.tmx", chapter, level);
    currentMapName = map;
    isGointoGame = true;
    isStartFromRecord = false;
    engine::Director::getInstance()->replaceScene(LoadingLayer::createScene());
}

void LevelSession::levelStarted(GameLayer* layer) {
    State& s = st();
    s.current = layer;
    s.lastFrames = 0;
    if (!s.scriptDone && !s.scriptLayer) s.scriptLayer = layer;
    if (!s.options.recordPath.empty() && !s.recordOpen) {
        s.record.open(s.options.recordPath, std::ios::trunc);
        s.recordOpen = static_cast<bool>(s.record);
        if (!s.recordOpen) engine::logError("record", "\"%s\" cannot be written", s.options.recordPath.c_str());
        else s.record << "# " << currentMapName << "\n";
    }
}

void LevelSession::hudCreated(HudLayer* hud) {
    // Every input that presses or releases a control, whatever its source, is recorded at the
    // frame the level is about to run.
    hud->onControl = [](HudLayer::Control c, bool pressed) {
        State& s = st();
        if (!s.recordOpen || !s.current) return;
        if (!pressed && c == HudLayer::Control::Pause) return;
        s.record << LevelScript::formatControl(s.current->framesInLevel, fromHud(c), pressed) << "\n";
        s.record.flush();
    };
}

void LevelSession::beforeFrame(GameLayer* layer) {
    State& s = st();
    s.lastFrames = layer->framesInLevel + 1;
    if (!s.scriptLoaded || s.scriptDone || layer != s.scriptLayer) return;
    const auto& cmds = s.script.commands();
    const long frame = layer->framesInLevel;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    bool queued = false;
    using Kind = LevelScript::Command::Kind;
    using Phase = engine::GLView::TouchPhase;
    while (s.scriptCursor < cmds.size() && cmds[s.scriptCursor].frame <= frame) {
        const LevelScript::Command& c = cmds[s.scriptCursor++];
        if (c.frame < frame) continue;  // frames the level did not run (it started later)
        switch (c.kind) {
        case Kind::Press:
            if (layer->hud) layer->hud->pressControl(toHud(c.control));
            else if (c.control == LevelScript::Control::Pause) layer->showPauseDialog();
            break;
        case Kind::Release:
            if (layer->hud) layer->hud->releaseControl(toHud(c.control));
            break;
        case Kind::TouchDown: view->queueTouch(Phase::BEGAN, c.touchId, c.point); queued = true; break;
        case Kind::TouchMove: view->queueTouch(Phase::MOVED, c.touchId, c.point); queued = true; break;
        case Kind::TouchUp: view->queueTouch(Phase::ENDED, c.touchId, c.point); queued = true; break;
        case Kind::KeyDown: view->queueKey(c.key, true); queued = true; break;
        case Kind::KeyUp: view->queueKey(c.key, false); queued = true; break;
        case Kind::Tap: queued = NodeFinder::queueTap(c.target) || queued; break;
        }
    }
    // Delivered now, before this frame's steps, as a device's input of this frame would be.
    if (queued) view->dispatchQueuedInput(engine::Director::getInstance()->getEventDispatcher());
    if (s.scriptCursor >= cmds.size()) s.scriptDone = true;
}

uint64_t LevelSession::stateHash(GameLayer* layer) {
    uint64_t h = 14695981039346656037ull;
    if (layer->myHero) fnvActor(h, layer->myHero);
    for (auto& e : layer->enemies) fnvActor(h, e.get());
    return h;
}

std::string LevelSession::resultLine(GameLayer* layer) {
    char line[256];
    std::snprintf(line, sizeof line, "result won=%d stars=%d coins=%d chests=%d lives=%d frames=%ld hash=%016" PRIx64,
                  layer->isWin ? 1 : 0, layer->getStarCount(), layer->levelCoins, layer->goldChestCount,
                  UserData::getInstance()->getCurrentLife(), layer->framesInLevel, stateHash(layer));
    return line;
}

void LevelSession::levelEnded(GameLayer* layer) {
    State& s = st();
    if (s.resultPrinted) return;
    std::printf("%s\n", resultLine(layer).c_str());
    std::fflush(stdout);
    s.resultPrinted = true;
    if (layer == s.scriptLayer) s.scriptDone = true;
    if (s.options.headless) engine::Director::getInstance()->end();
}

void LevelSession::levelDestroyed(GameLayer* layer) {
    State& s = st();
    if (s.current == layer) s.current = nullptr;
    if (s.scriptLayer == layer) {
        s.scriptLayer = nullptr;
        s.scriptDone = true;
    }
}

void LevelSession::finishRun() {
    State& s = st();
    if (s.recordOpen) s.record.close();
    s.recordOpen = false;
    if (s.resultPrinted || (s.lastFrames < 0 && !s.levelRequested)) return;
    std::printf("result none frames=%ld\n", s.lastFrames < 0 ? 0 : s.lastFrames);
    std::fflush(stdout);
}
