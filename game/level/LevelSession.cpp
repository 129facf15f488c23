#include "game/level/LevelSession.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "game/actors/Hero.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneRoutes.h"
#include "game/data/GameSettings.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelTrace.h"
#include "game/level/LevelWatch.h"
#include "game/level/PlayRecorder.h"
#include "game/level/PracticeRewind.h"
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
    LevelWatch* watch = nullptr;  // not owned
    bool choicesApplied = false;
    bool chestWarned = false;   // the script's save already held chests of its level
    bool viewRecorded = false;  // the recording names the first level's view
    GameLayer* current = nullptr;
    bool levelRequested = false;  // --level or --map was given
    bool levelGiven = false, mapGiven = false;
    std::function<void(GameLayer*)> frameInput;
    uint64_t scenesSeen = 0;  // scenes started when last looked
    long sceneFrame = 0;      // the running scene's frame, from 0
    bool sceneFresh = false;  // the scene started since the last frame start
};
State& st() {
    // Built on the first call, so the options can be filled at any point of startup; every method
    // shares this one object.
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
    // Pause leaves the switch and lands here, as would any value the switch does not list.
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

// The level whose scene is running, if any.
GameLayer* runningLevel(engine::Scene* running) {
    GameLayer* level = st().current;
    if (!level || !running) return nullptr;
    const engine::Node* root = level;
    while (root->getParent()) root = root->getParent();
    return root == running ? level : nullptr;
}

// A scene that started since the last look: its marker goes into the recording before anything
// done in it, and its frames count from 0 again.
void noteScene() {
    State& s = st();
    engine::Director* d = engine::Director::getInstance();
    const uint64_t started = d->getScenesStarted();
    if (started == s.scenesSeen) return;
    s.scenesSeen = started;
    s.sceneFrame = 0;
    s.sceneFresh = true;
    if (engine::Scene* running = d->getRunningScene()) s.recorder.sceneStarted(running->getSceneName());
}

// The frame a recorded input belongs to: a level scene's own frame, else the scene's.
long recordFrame() {
    noteScene();
    engine::Director* d = engine::Director::getInstance();
    if (GameLayer* level = runningLevel(d->getRunningScene())) return level->framesInLevel;
    return st().sceneFrame;
}

void frameStart() {
    State& s = st();
    engine::Director* d = engine::Director::getInstance();
    engine::Scene* running = d->getRunningScene();
    const uint64_t started = d->getScenesStarted();
    noteScene();
    if (!s.sceneFresh) ++s.sceneFrame;
    s.sceneFresh = false;
    s.player.frameStarted(running, started, s.sceneFrame, runningLevel(running));
    // A headless script run that --frames does not bound ends a while after the script's last
    // line, instead of playing on unwatched for ever.
    if (s.options.headless && !s.options.framesGiven && s.player.isLoaded() &&
        s.player.idleFrames() >= LevelSession::kScriptTailFrames) {
        const std::string waiting = s.player.waitingFor();
        if (waiting.empty())
            engine::log("script: the run ends %ld frames after the script's last line",
                        LevelSession::kScriptTailFrames);
        else
            engine::log("script: the run ends: %s did not show within %ld frames", waiting.c_str(),
                        LevelSession::kScriptTailFrames);
        d->end();
    }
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
    s.watch = nullptr;
    s.choicesApplied = s.levelRequested = s.levelGiven = s.mapGiven = s.chestWarned = s.viewRecorded = false;
    s.frameInput = nullptr;
    s.current = nullptr;
    s.scenesSeen = 0;
    s.sceneFrame = 0;
    s.sceneFresh = false;
    LevelTrace::close();
}

bool LevelSession::parseLevel(const std::string& text, int& chapter, int& level, std::string& error) {
    // Digits only, and few of them: sscanf's %d would wrap 4294967297 round to 1.
    size_t dash = text.find('-');
    auto number = [](const std::string& s, int& out) {
        // Four digits at most keep std::stoi from overflowing and throwing. An empty part fails
        // too, so "1-" is refused.
        if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return true;
    };
    int c = 0, l = 0;
    // Splits at the first dash: "2-3" gives 2 and 3, while "1-2-3" leaves "2-3" as the level and
    // fails on its dash.
    if (dash == std::string::npos || !number(text.substr(0, dash), c) || !number(text.substr(dash + 1), l)) {
        error = "expects a level as C-L, e.g. 1-1";
        return false;
    }
    if (c < 1 || c > 3) {
        error = "chapter " + std::to_string(c) + " does not exist (1 to 3)";
        return false;
    }
    // The chapter has been checked by now, so levelsInChapter is asked only about 1 to 3.
    if (l < 1 || l > levelsInChapter(c)) {
        error = "chapter " + std::to_string(c) + " has levels 1 to " + std::to_string(levelsInChapter(c));
        return false;
    }
    // The outputs are written only after every check has passed; on failure the caller's values
    // stay as they were.
    chapter = c;
    level = l;
    return true;
}

void LevelSession::requestLevel(int chapter, int level) {
    st().options.chapter = chapter;
    st().options.level = level;
    st().levelRequested = st().levelGiven = true;
}

bool LevelSession::requestMap(const std::string& path, std::string& error) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        error = "expects a map file (.tmx, or Tiled's JSON .tmj/.json) that exists";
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
    s.levelRequested = s.mapGiven = true;
    return true;
}

bool LevelSession::checkDesignerFlags(std::string& error) {
    Options& o = st().options;
    // The map and what it names may draw on its Tiled project's folder (or --root's).
    if (!o.mapFile.empty()) engine::FileUtils::getInstance()->useProjectRootFor(o.mapFile);
    if (o.mapChapter && o.mapFile.empty()) {
        error = "--chapter goes with --map";
        return false;
    }
    if (o.watch && !st().levelRequested) {
        error = "--watch goes with --level or --map";
        return false;
    }
    if (o.trace && !st().levelRequested) {
        error = "--trace goes with --level or --map";
        return false;
    }
    if (st().levelGiven && st().mapGiven) {
        error = "--map and --level cannot go together (--map plays its own file)";
        return false;
    }
    if (o.mapChapter) o.chapter = o.mapChapter;
    return true;
}

bool LevelSession::loadScript(const std::string& path, std::string& error) {
    State& s = st();
    const bool loaded = s.player.load(path, error);
    // The path is kept only for a script that loaded, because assistsOn takes a non-empty path to
    // mean a scripted play.
    s.options.scriptPath = loaded ? path : "";
    return loaded;
}

void LevelSession::applySaveChoices() {
    State& s = st();
    if (s.choicesApplied) return;
    // Set before the work, so later calls in the same run leave alone whatever the player has
    // chosen since.
    s.choicesApplied = true;
    UserData* data = UserData::getInstance();
    UserData::Transaction save;
    // -1 means the option was not given; 0 is a valid index. The item is bought before it is
    // selected, so the save does not select one that is not owned.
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
    // Chapter 2, level 5 becomes "maps/c2_level_5.tmx", the same name pattern requestMap reads.
    std::snprintf(map, sizeof map, "maps/c%d_level_%d.tmx", chapter, level);
    startMap(chapter, level, map);
}

void LevelSession::startMap(int chapter, int level, const std::string& mapFile) {
    BigLevel = chapter;
    SmallLevel = level;
    // levelStarted reads this again for the recording's header and the watcher's path, so it must
    // name the map before the scene changes.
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
    PracticeRewind::levelStarted(layer);
    s.report.levelStarted();
    s.player.levelStarted(layer);
    // The first level's view goes into the recording as it starts: what the level shows is what
    // wakes its traps and enemies, so a replay must be played in it.
    if (s.recorder.isOpen() && !s.viewRecorded) {
        s.viewRecorded = true;
        s.recorder.view(static_cast<int>(std::lround(layer->visibleSize.width)),
                        static_cast<int>(std::lround(layer->visibleSize.height)));
    }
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
        if (s.watch) s.watch->start(layer, path, s.options.headless);
    }
}

void LevelSession::setWatch(LevelWatch* watch) { st().watch = watch; }

void LevelSession::hudCreated(HudLayer* hud) {
    if (PracticeRewind::offered()) hud->showRewindButton();
    // Every press and release of a control that no touch or key made is recorded at the the level is about to run.
    // frame the level is about to run; a press a touch or key made is in the recording as that
    // touch or key already.
    hud->onControl = [](HudLayer::Control c, bool pressed) {
        State& s = st();
        if (!s.current || !s.recorder.isOpen()) return;
        if (!pressed && c == HudLayer::Control::Pause) return;
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        if (view && view->isDispatching()) return;
        noteScene();
        s.recorder.record(s.current->framesInLevel, fromHud(c), pressed);
    };
}

void LevelSession::beforeFrame(GameLayer* layer) {
    State& s = st();
    // Counted before any input runs, so the report includes this frame even if the level ends
    // during it.
    s.report.frameStarted(layer->framesInLevel);
    s.player.playFrame(layer);
    if (s.frameInput) s.frameInput(layer);
}

void LevelSession::setFrameInput(std::function<void(GameLayer*)> input) { st().frameInput = std::move(input); }

void LevelSession::afterFrame(GameLayer* layer) {
    LevelTrace::write(layer);
    if (LevelWatch* w = st().watch) w->frame(layer);
}

uint64_t LevelSession::stateHash(GameLayer* layer) { return ResultReport::stateHash(layer); }

std::string LevelSession::resultLine(GameLayer* layer) { return ResultReport::resultLine(layer); }

void LevelSession::levelEnded(GameLayer* layer) {
    State& s = st();
    if (!s.report.printResult(layer)) return;
    s.player.levelEnded(layer);
    // A script with lines left plays on (the result dialog, the next level); else a headless run
    // ends with its level.
    if (s.options.headless && !s.player.hasLinesLeft()) engine::Director::getInstance()->end();
}

void LevelSession::attach() {
    State& s = st();
    engine::Director* d = engine::Director::getInstance();
    s.scenesSeen = d->getScenesStarted();
    s.sceneFrame = 0;
    d->setFrameStartHook(frameStart);
    if (!s.options.recordPath.empty()) s.recorder.open(s.options.recordPath);
    if (engine::GLView* view = d->getOpenGLView())
        view->setInputObserver([](const engine::GLView::QueuedInput& in) {
            if (st().recorder.isOpen()) st().recorder.input(recordFrame(), in);
        });
}

void LevelSession::levelDestroyed(GameLayer* layer) {
    State& s = st();
    if (s.current == layer) {
        applyAssists(nullptr, false);
        s.current = nullptr;
        if (s.watch) s.watch->stop();
    }
    s.player.levelDestroyed(layer);
    PracticeRewind::levelDestroyed(layer);
}

void LevelSession::finishRun() {
    State& s = st();
    s.recorder.close();
    LevelTrace::close();
    // Prints "result none" only if no result line came before and a level ran or was asked for.
    s.report.finish(s.levelRequested);
}
