/*
 * Brings the game up, ties it to the window and the platform's events, and keeps the player's
 * window settings. The platform may ask for the preferred window first, which already loads the
 * settings; launching then applies them without a second read. Launching prepares the view and its
 * design resolution, loads the tables, applies the volumes and gives a new save its grants before
 * it runs the first scene. Afterwards the background and focus handlers stop and restart animation
 * and music, and windowClosed saves how the window was left.
 */
#include "game/app/AppDelegate.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/resource/FileUtils.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/LevelServices.h"
#include "game/core/NodeFinder.h"
#include "game/core/SceneRoutes.h"
#include "game/data/CSVReader.h"
#include "game/data/GameSettings.h"
#include "game/data/UserData.h"
#include "game/level/LevelSession.h"
#include "host/Analytics.h"
#include "host/HostActivity.h"

using engine::Director;
using engine::ResolutionPolicy;
using engine::Size;

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() { host::Analytics::getInstance()->end(); }

void AppDelegate::onHostEnd() {
    engine::log("over end");
    host::Analytics::getInstance()->end();
}

Size AppDelegate::designResolutionFor(const Size& frame, std::string* branch) {
    int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    // The low ten bits are zero just for multiples of 1024: 2048 passes, 1136 leaves 112. This
    // test comes first, so a 2048 x 1500 frame is treated as a tablet although 1500 is also a
    // multiple of 750.
    if ((w & 1023) == 0) {
        if (branch) *branch = "ipad";
        return Size(1024, 768);
    }
    if (h % 750 == 0) {
        if (branch) *branch = "iphone6";
        return Size(1334, 750);
    }
    if (branch) branch->clear();
    return Size(kDesignWidth, kDesignHeight);
}

bool AppDelegate::applicationDidFinishLaunching() {
    host::Analytics::getInstance()->start(host::Analytics::applicationKey(), kAnalyticsChannel);
    host::HostActivity::setEndHandler(&AppDelegate::onHostEnd);

    Director* director = Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view that the platform has already made is kept with its size; only without one is a small
    // window created here.
    if (!view) {
        view = engine::GLView::create("next one");
        view->setFrameSize(568, 320);
    }
    director->setOpenGLView(view);

    // This default stays in force for a frame with no branch word; the other two sizes replace it
    // below.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::FIXED_HEIGHT);
    Size frame = view->getFrameSize();
    engine::log("frameszie %f %f", frame.width, frame.height);
    std::string branch;
    Size design = designResolutionFor(frame, &branch);
    if (!branch.empty()) {
        view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FIXED_HEIGHT);
        engine::log("%s", branch.c_str());
    }

    engine::FileUtils::getInstance()->setSearchPaths({"iphone5"});
    // One resource set, made for 1136 × 640, so the factor is 1 whatever the branch above chose.
    const Size resource(1136, 640);
    director->setContentScaleFactor(std::min(resource.height / kDesignHeight, resource.width / kDesignWidth));

    director->setAnimationInterval(1.0 / 60);
    director->setProjection2D();

    loadWeaponsTable();
    applySettings(!settingsRead_);
    UserData::getInstance()->setInGameWorldMenu(1);
    giveFirstRunGrants();

    LevelSession::attach();
    director->runWithScene(createFirstScene());
    return true;
}

void AppDelegate::applicationWillTerminate() {
    if (LevelSession::options().listTaps) NodeFinder::printTaps();
}

// Each later call stands to the left of "&& all", so a failed table does not keep the next ones
// from being loaded. With the operands swapped, the first failure would skip the rest. The
// "weapons" table is logged by itself and has no say in the combined result.
void AppDelegate::loadWeaponsTable() {
    CSVReader* reader = CSVReader::Instance();
    if (reader->LoadCSV("weapons", "tables/weapons.csv")) engine::log("Load weapons.csv succed!");
    bool all = reader->LoadCSV("WeaponTable", "tables/WeaponTable.csv");
    all = reader->LoadCSV("HeroTable", "tables/HeroTable.csv") && all;
    all = reader->LoadCSV("DecorationTable", "tables/DecorationTable.csv") && all;
    all = reader->LoadCSV("LifeTable", "tables/LifeTable.csv") && all;
    if (all) engine::log("Load WeaponTable.csv HeroTable.csv DecorationTable.csv LifeTable.csv succed!");
    else engine::log("Load Table failed!");
}

bool AppDelegate::giveFirstRunGrants() {
    UserData* data = UserData::getInstance();
    if (data->isPassTheLevel("c1_level1")) return false;
    // All four or none: the open first level is the marker, so a grant cut short by a kill would
    // never be given again.
    UserData::Transaction grants;
    // The Transaction object lives until the return, so all four writes fall within its scope;
    // keep any new grant between its declaration and the return.
    data->setPassLevel("c1_level1");
    data->buyWeaponIndex(0);
    data->setLastTimeSecond(UserData::now());
    data->addCurrentCoins(1000);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    host::Analytics::getInstance()->applicationDidEnterBackground();
    Director::getInstance()->stopAnimation();
    engine::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    host::Analytics::getInstance()->applicationWillEnterForeground();
    Director::getInstance()->startAnimation();
    engine::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}

void AppDelegate::applySettings(bool read) {
    GameSettings& settings = GameSettings::current();
    if (read) settings.load();
    MyAudioManager* audio = MyAudioManager::getInstance();
    if (settings.musicVolume != 100) audio->setMusicVolume(settings.musicVolume);
    audio->setEffectsVolume(settings.effectsVolume);
}

// A level that is already paused gets no second dialog; like the menus, it only has its music
// paused.
void AppDelegate::focusLost() {
    LevelServices* level = LevelServices::running();
    if (level && !level->isPaused()) level->showPauseDialog();
    else MyAudioManager::getInstance()->pauseMusic();
}

void AppDelegate::focusGained() {
    if (!LevelServices::running()) MyAudioManager::getInstance()->resumeMusic();
}

bool AppDelegate::preferredWindow(WindowPlace& out) {
    GameSettings& s = GameSettings::current();
    s.load();
    settingsRead_ = true;
    out.width = s.windowWidth;
    out.height = s.windowHeight;
    // Both coordinates must differ from the marker for the place to count. The marker is still
    // copied into x and y, so a caller has to look at placed before using them. A stored size of
    // 1280 x 720 without a place returns true with placed false.
    out.placed = s.windowX != GameSettings::kUnplaced && s.windowY != GameSettings::kUnplaced;
    out.x = s.windowX;
    out.y = s.windowY;
    out.fullscreen = s.fullscreen;
    return out.width > 0 || out.placed || out.fullscreen;
}

void AppDelegate::windowClosed(const WindowPlace& place) {
    GameSettings& s = GameSettings::current();
    s.fullscreen = place.fullscreen;
    // A size or place that the window could not report leaves the stored one alone: closing with
    // width 0 in fullscreen keeps an earlier 1280 x 720 for the return to a window.
    if (place.width > 0 && place.height > 0) {
        s.windowWidth = place.width;
        s.windowHeight = place.height;
    }
    if (place.placed) {
        s.windowX = place.x;
        s.windowY = place.y;
    }
    s.save();
}
