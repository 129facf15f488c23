// The menus' scene changes as a player makes them: title -> chapter menu, chapter menu -> level
// panel, and back to the title. Each is timed from the press to the end of the frame that shows
// the new screen (building it, the frame's update and drawing with the null backend), with the
// sheets the new screen uses already in the caches, as they are on a second visit. The budget is
// one frame at 60 Hz (16.7 ms) each. The untimed part of each round (going back, decoding the
// sheets into the caches) dwarfs the timed one, so the rounds are a fixed number.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/core/SceneFlow.h"
#include "game/data/UserData.h"
#include "game/menus/GameLevelMenu.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameWorldMenu.h"
#include "support/GameDriver.h"
#include "support/MenuEntry.h"

using testsupport::enterWorldMenu;
using testsupport::GameDriver;
using testsupport::menuScreen;

namespace {

void cacheSheets(std::initializer_list<const char*> sheets) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* s : sheets) {
        std::string plist = std::string(s) + ".plist", texture = std::string(s) + ".pvr.ccz";
        frames->addSpriteFramesWithFile(plist, texture);
    }
}
void cacheWorldMenuSheets() { cacheSheets({"shop/shop", "selectLevel/selectLevel2", "selectLevel/selectLevel1"}); }

GameWorldMenu* runningWorldMenu(GameDriver& d) {
    for (engine::Node* n : d.scene()->getChildren())
        if (auto* m = dynamic_cast<GameWorldMenu*>(n)) return m;
    return nullptr;
}

void BM_TitleToChapterMenu(benchmark::State& state) {
    GameDriver d(menuScreen());
    UserData::getInstance()->setPassLevel("c1_level1");
    GameMainMenu::loadSharedSheets();
    d.run(GameMainMenu::createScene());
    d.step(2);
    for (auto _ : state) {
        state.PauseTiming();
        cacheWorldMenuSheets();
        state.ResumeTiming();
        d.director()->replaceScene(GameWorldMenu::createScene());
        d.step(2);  // the swap comes at the end of a frame; the next one is the first it draws
        state.PauseTiming();
        d.director()->replaceScene(GameMainMenu::createScene());
        d.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TitleToChapterMenu)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ChapterMenuToLevelPanel(benchmark::State& state) {
    GameDriver d(menuScreen());
    UserData::getInstance()->setPassLevel("c1_level1");
    enterWorldMenu(d);
    GameWorldMenu* menu = runningWorldMenu(d);
    if (!menu) {
        state.SkipWithError("no chapter menu");
        return;
    }
    for (auto _ : state) {
        menu->onPressLevel1Btn(nullptr);
        d.step();
        state.PauseTiming();
        for (engine::Node* n : std::vector<engine::Node*>(menu->getChildren()))
            if (dynamic_cast<GameLevelMenu*>(n)) n->removeFromParent();
        menu->resetUIs();
        d.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChapterMenuToLevelPanel)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ChapterMenuToTitle(benchmark::State& state) {
    GameDriver d(menuScreen());
    enterWorldMenu(d);
    for (auto _ : state) {
        state.PauseTiming();
        cacheSheets({"startRes/startRes"});
        state.ResumeTiming();
        d.director()->replaceScene(GameMainMenu::createScene());
        d.step(2);
        state.PauseTiming();
        cacheWorldMenuSheets();
        d.director()->replaceScene(GameWorldMenu::createScene());
        d.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChapterMenuToTitle)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
