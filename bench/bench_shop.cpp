// The shop and the house as a player meets them: the house built and shown (its first frame),
// the shop opened with its three lists, and a list scrolled back and forth. The budgets: the
// house within 30 ms with its pictures already in the caches (a second visit), the shop within one
// frame at 60 Hz (16 ms), and no allocation at all while a list scrolls (reported as the counters
// allocs_per_frame, for the scroll steps, and frame_allocs_per_frame, for whole frames).
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/memory/LevelArena.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"
#include "game/data/UserData.h"
#include "game/house/HouseLayer.h"
#include "game/menus/GameMainMenu.h"
#include "game/shop/ShopLayer.h"
#include "game/shop/TableViewLayer.h"
#include "support/GameDriver.h"
#include "support/MenuEntry.h"

using testsupport::enterWorldMenu;
using testsupport::GameDriver;
using testsupport::menuScreen;

namespace {
// Heap allocations this thread has made so far (the program's operator new counts them).
long allocationCount() {
    engine::LevelArena::countAllocations(true);
    return static_cast<long>(engine::LevelArena::allocationsOnThisThread());
}
}  // namespace

namespace {

void BM_HouseSetUp(benchmark::State& state) {
    GameDriver d(menuScreen());
    GameMainMenu::loadSharedSheets();
    d.run(engine::Scene::create());
    d.step();
    for (auto _ : state) {
        state.PauseTiming();
        // A house built and kept aside holds its pictures in the caches, as a second visit finds them.
        engine::RefPtr<HouseLayer> warm(HouseLayer::create());
        state.ResumeTiming();
        d.director()->replaceScene(HouseLayer::createScene());
        d.step(2);  // the swap comes at the end of a frame; the next one is the first it draws
        state.PauseTiming();
        d.director()->replaceScene(engine::Scene::create());
        d.step();
        warm = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HouseSetUp)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShopOpen(benchmark::State& state) {
    GameDriver d(menuScreen());
    UserData::getInstance()->setGuideShop(true);
    enterWorldMenu(d);
    engine::Node* menu = d.scene()->getChildren().empty() ? nullptr : d.scene()->getChildren()[0];
    for (auto _ : state) {
        ShopLayer* shop = ShopLayer::create();
        menu->addChild(shop, 1000);
        d.step();
        state.PauseTiming();
        shop->removeFromParent();
        d.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopOpen)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ShopListScroll(benchmark::State& state) {
    GameDriver d(menuScreen());
    UserData::getInstance()->setGuideShop(true);
    enterWorldMenu(d);
    ShopLayer* shop = ShopLayer::create();
    d.scene()->getChildren()[0]->addChild(shop, 1000);
    shop->setVisibleBuyLayer(3);  // the longest list
    engine::TableView* table = shop->list(3)->tableView;
    const float minX = table->minContainerOffset().x;
    // One pass over the whole list first: every card has been shown once, as after a first look.
    for (float x = 0; x >= minX; x -= 8) table->setContentOffset(engine::Vec2(x, 0));
    d.step(30);
    long frames = 0, scrollAllocs = 0, frameAllocs = 0;
    float x = 0, dx = -8;
    for (auto _ : state) {
        if (x + dx < minX || x + dx > 0) dx = -dx;
        x += dx;
        long before = allocationCount();
        table->setContentOffset(engine::Vec2(x, 0));
        long afterScroll = allocationCount();
        d.step();
        scrollAllocs += afterScroll - before;
        frameAllocs += allocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(scrollAllocs) / static_cast<double>(frames);
    state.counters["frame_allocs_per_frame"] = static_cast<double>(frameAllocs) / static_cast<double>(frames);
}
BENCHMARK(BM_ShopListScroll)->Iterations(600);

}  // namespace
