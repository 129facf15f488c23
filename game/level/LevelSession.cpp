#include "game/level/LevelSession.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resource/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "game/actors/Hero.h"
#include "game/app/SceneFlow.h"
#include "game/app/SceneRoutes.h"
#include "game/data/GameSettings.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelTrace.h"
#include "game/level/MapWatcher.h"
#include "game/level/PlayRecorder.h"
#include "game/level/ResultReport.h"
#include "game/level/ScriptPlayer.h"
#include "game/ui/HudLayer.h"

namespace {
// The run's parts: what the command line asked for, the script player, the recorder and the
// result report.
struct State {
    LevelSession::Options options;
    ScriptPlayer player;
    PlayRecorder recorder;
    ResultReport report;
    MapWatcher watcher;
    bool choicesApplied = false;
    bool chestWarned = false;         // the script's save already held chests of its level
    GameLayer* current = nullptr;
    bool levelRequested = false;      // --level was given
    std::function<void(GameLayer*)> frameInput;
};
State& st() {
    static State s;
    return s;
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

// The assists reach the hero as its windows and the game speed as the scheduler's time scale (so
// the hero, the enemies and every animation slow down together); null puts the game back.
void applyAssists(GameLayer* layer, bool on) {
    const GameSettings& g = GameSettings::current();
    GameSettings::assistedPlay() = on;
    if (Hero* hero = layer ? layer->getMyHero() : nullptr) {
        hero->coyoteWindow = on && g.coyoteTime ? GameSettings::kCoyoteMs / 1000.0f : 0;
        hero->jumpBufferWindow = on && g.jumpBuffer ? GameSettings::kJumpBufferMs / 1000.0f : 0;
    }
    if (engine::Director* d = engine::Director::getInstance())
        if (engine::Scheduler* sched = d->getScheduler()) sched->setTimeScale(on ? g.gameSpeed / 100.0f : 1.0f);
}
}  // namespace

LevelSession::Options& LevelSession::options() { return st().options; }
const LevelScript& LevelSession::script() { return st().player.script(); }
bool LevelSession::resultPrinted() { return st().report.printed(); }

void LevelSession::reset() {
    State& s = st();
    s.options = Options();
    s.player = ScriptPlayer();
    s.recorder.reset();
    s.report = ResultReport();
    s.watcher = MapWatcher();
    s.choicesApplied = s.levelRequested = s.chestWarned = false;
    s.frameInput = nullptr;
    s.current = nullptr;
    LevelTrace::close();
}

bool LevelSession::parseLevel(const std::string& text, int& chapter, int& level, std::string& error) {
    // Digits only, and few of them: sscanf's %d would wrap 4294967297 round to 1.
    size_t dash = text.find('-');
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return true;
    };
    int c = 0, l = 0;
    if (dash == std::string::npos || !number(text.substr(0, dash), c) || !number(text.substr(dash + 1), l)) {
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

bool LevelSession::requestMap(const std::string& path, std::string& error) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        error = "expects a map file (.tmx) that exists";
        return false;
    }
    State& s = st();
    s.options.mapFile = std::filesystem::absolute(path, ec).lexically_normal().string();
    int c = 0, l = 0;
    const std::string base = std::filesystem::path(path).filename().string();
    if (std::sscanf(base.c_str(), "c%d_level_%d", &c, &l) != 2 || c < 1 || c > 3 || l < 1 || l > levelsInChapter(c))
        c = l = 0;
    s.options.chapter = c ? c : 1;
    s.options.level = l ? l : 1;
    s.levelRequested = true;
    return true;
}

bool LevelSession::checkDesignerFlags(std::string& error) {
    Options& o = st().options;
    if (o.mapChapter && o.mapFile.empty()) {
        error = "--chapter goes with --map";
        return false;
    }
    if (o.watch && !st().levelRequested) {
        error = "--watch goes with --level or --map";
        return false;
    }
    if (o.mapChapter) o.chapter = o.mapChapter;
    return true;
}

bool LevelSession::loadScript(const std::string& path, std::string& error) {
    State& s = st();
    const bool loaded = s.player.load(path, error);
    s.options.scriptPath = loaded ? path : "";
    return loaded;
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
    char map[64];
    std::snprintf(map, sizeof map, "maps/c%d_level_%d.tmx", chapter, level);
    startMap(chapter, level, map);
}

void LevelSession::startMap(int chapter, int level, const std::string& mapFile) {
    BigLevel = chapter;
    SmallLevel = level;
    currentMapName = mapFile;
    isGointoGame = true;
    isStartFromRecord = false;
    engine::Director::getInstance()->replaceScene(createLoadingScene());
}

bool LevelSession::assistsOn() {
    const Options& o = st().options;
    // The level bot's plays are scripts in the making.
    return o.scriptPath.empty() && o.recordPath.empty() && !st().frameInput && GameSettings::current().anyAssist();
}

void LevelSession::levelStarted(GameLayer* layer) {
    State& s = st();
    s.current = layer;
    applyAssists(layer, assistsOn());
    s.report.levelStarted();
    s.player.levelStarted(layer);
    const engine::Size view = layer->visibleSize;  // what the level shows and wakes
    s.recorder.levelStarted(layer, s.options.recordPath, currentMapName, static_cast<int>(std::lround(view.width)),
                            static_cast<int>(std::lround(view.height)));
    // Chests taken in an earlier won play are not in the level again (and count as opened), so a
    // script plays out as it was made only on a save that holds none of them.
    if (!s.options.scriptPath.empty() && !s.chestWarned && layer->goldChestCount > 0) {
        s.chestWarned = true;
        std::fprintf(stderr,
                     "ironleap: warning: the save already holds %d of this level's gold chests, which are not in the "
                     "level again; %s may play out differently than on a fresh save\n",
                     layer->goldChestCount, s.options.scriptPath.c_str());
    }
    if (s.options.watch) {
        std::error_code ec;
        const std::string path = std::filesystem::exists(currentMapName, ec)
                                     ? currentMapName
                                     : engine::FileUtils::getInstance()->fullPathForFilename(currentMapName);
        s.watcher.start(layer, path, s.options.headless);
    }
}

MapWatcher& LevelSession::watcher() { return st().watcher; }

void LevelSession::hudCreated(HudLayer* hud) {
    // Every input that presses or releases a control, whatever its source, is recorded at the
    // frame the level is about to run.
    hud->onControl = [](HudLayer::Control c, bool pressed) {
        State& s = st();
        if (!s.current || !s.recorder.isRecording(s.current)) return;
        if (!pressed && c == HudLayer::Control::Pause) return;
        s.recorder.record(s.current->framesInLevel, fromHud(c), pressed);
    };
}

void LevelSession::beforeFrame(GameLayer* layer) {
    State& s = st();
    s.report.frameStarted(layer->framesInLevel);
    s.player.playFrame(layer);
    if (s.frameInput) s.frameInput(layer);
}

void LevelSession::setFrameInput(std::function<void(GameLayer*)> input) { st().frameInput = std::move(input); }

void LevelSession::afterFrame(GameLayer* layer) {
    LevelTrace::write(layer);
    st().watcher.frame(layer);
}

uint64_t LevelSession::stateHash(GameLayer* layer) { return ResultReport::stateHash(layer); }

std::string LevelSession::resultLine(GameLayer* layer) { return ResultReport::resultLine(layer); }

void LevelSession::levelEnded(GameLayer* layer) {
    State& s = st();
    if (!s.report.printResult(layer)) return;
    s.player.levelEnded(layer);
    if (s.options.headless) engine::Director::getInstance()->end();
}

void LevelSession::levelDestroyed(GameLayer* layer) {
    State& s = st();
    if (s.current == layer) {
        applyAssists(nullptr, false);
        s.current = nullptr;
        s.watcher.stop();
    }
    s.player.levelDestroyed(layer);
    s.recorder.levelDestroyed(layer);
}

void LevelSession::finishRun() {
    State& s = st();
    s.recorder.close();
    LevelTrace::close();
    s.report.finish(s.levelRequested);
}
