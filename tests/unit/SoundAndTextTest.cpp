// The sound service's lists and paths on the recording backend, and the text list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/SceneFlow.h"
#include "game/data/TextFactory.h"
#include "support/TestFiles.h"

using engine::SimpleAudioEngine;

namespace {
// The fixture ends the audio engine and selects the silent backend before a test, so the log
// starts empty and the counts and indices below hold. The tests then compare the backend's log,
// one string for each call, with the expected text.
class MyAudioManagerTest : public testing::Test {
protected:
    void SetUp() override {
        SimpleAudioEngine::end();
        SimpleAudioEngine::useSilentBackend(true);
        engine::setLogToStderr(false);  // the recipes may not all be baked: missing files log
    }
    void TearDown() override {
        SimpleAudioEngine::end();
        engine::setLogToStderr(true);
    }
    const std::vector<std::string>& calls() { return SimpleAudioEngine::getInstance()->getLog(); }
};
}  // namespace

TEST_F(MyAudioManagerTest, PreloadListsInOrder) {
    MyAudioManager* a = MyAudioManager::getInstance();
    EXPECT_EQ(a, MyAudioManager::getInstance());
    a->loadUiSounds();
    a->loadGameSounds2();
    // The game's list with the landing thud, the boss gate and the coin run's five higher chimes.
    ASSERT_EQ(calls().size(), 5u + 44u + 6u);
    // The 5 interface sounds fill indices 0 to 4, so the game list begins at index 5 and ends at
    // index 54.
    EXPECT_EQ(calls().front(), "preloadEffect audio/click_01.wav");
    EXPECT_EQ(calls()[4], "preloadEffect audio/click_05.wav");
    EXPECT_EQ(calls()[5], "preloadEffect audio/zhujue1_hurt.wav");
    EXPECT_EQ(calls().back(), "preloadEffect audio/failure.mp3");
    for (const char* extra : {"zhujiao_land.wav", "gate_open.wav", "gold_2.wav", "gold_6.wav"})
        EXPECT_NE(std::find(calls().begin(), calls().end(), std::string("preloadEffect audio/") + extra), calls().end())
            << extra;
}

TEST_F(MyAudioManagerTest, ChapterMusicAndEffects) {
    struct Case {
        int chapter;
        std::vector<std::string> calls;
    } cases[] = {
        {1, {"preloadBackgroundMusic audio/sence_m_1.mp3"}},
        {3, {"preloadBackgroundMusic audio/sence_m_3.mp3"}},
        {0, {}},
        {4, {}},
    };
    // BigLevel is a global that selects the chapter, so it is saved here and put back after the
    // loop for the tests that follow.
    int saved = BigLevel;
    for (const Case& c : cases) {
        // Clearing the log for each case leaves just this chapter's calls in it; for chapters 0
        // and 4 it must stay empty.
        SimpleAudioEngine::getInstance()->clearLog();
        BigLevel = c.chapter;
        MyAudioManager::getInstance()->loadGameSounds();
        EXPECT_EQ(calls(), c.calls) << c.chapter;
    }
    BigLevel = saved;

    SimpleAudioEngine::getInstance()->clearLog();
    std::string name25(21, 'n');
    name25 += ".wav";  // 25 characters: the longest the old fixed buffer held
    // 36 letters and the extension make 40 characters, which must reach the log uncut.
    std::string name40(36, 'l');
    name40 += ".mp3";
    MyAudioManager* a = MyAudioManager::getInstance();
    a->playEffect("click_02.wav");
    a->playEffect(name25);
    a->playEffect(name40);
    // Music is given with its folder and logged unchanged, whereas playEffect puts "audio/" in
    // front of a bare file name.
    a->playMusic("audio/sence_m_2.mp3", true);
    a->pauseMusic();
    a->resumeMusic();
    a->stopMusic();
    std::string tail = " loop=0 pitch=1 pan=0 gain=1";
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "playEffect audio/click_02.wav" + tail, "playEffect audio/" + name25 + tail,
                           "playEffect audio/" + name40 + tail, "playBackgroundMusic audio/sence_m_2.mp3 loop=1",
                           "pauseBackgroundMusic", "resumeBackgroundMusic", "stopBackgroundMusic release=0"}));
}

TEST(TextFactory, BakedTextsAndAMalformedFile) {
    // Destroying the instance makes the next getInstance() read the table again, here from the
    // default root.
    TextFactory::destroy();
    EXPECT_FALSE(TextFactory::getInstance()->getText("ensure").empty());
    EXPECT_FALSE(TextFactory::getInstance()->getText("t7").empty());
    EXPECT_EQ(TextFactory::getInstance()->getText("no such key"), "");

    auto* files = engine::FileUtils::getInstance();
    std::string savedRoot = files->getDefaultResourceRootPath();
    testsupport::TempDir dir;
    // Neither the string nor the elements around it are closed, so the key is present but the
    // document is malformed.
    testsupport::writeFile(dir / "tables/text.plist", "<plist><dict><key>ensure</key><string>unclosed");
    files->setDefaultResourceRootPath(dir.path());
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it has to be removed before this test
    // returns.
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    engine::setLogToStderr(false);
    // The new root takes effect only once the instance that holds the good texts is gone.
    TextFactory::destroy();
    EXPECT_EQ(TextFactory::getInstance()->getText("ensure"), "");
    // The shared state is restored before the ASSERT below, because a failing ASSERT returns at
    // once and would skip it.
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
    files->setDefaultResourceRootPath(savedRoot);
    TextFactory::destroy();
    // One bad file gives exactly one log line, however the lookup itself ends, and that line names
    // the file.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("tables/text.plist"), std::string::npos) << lines[0];
}
