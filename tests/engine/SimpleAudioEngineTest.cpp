/*
 * Exercises the audio engine on a silent backend that logs its calls, on a mixer with a dummy
 * driver, and on a mixer whose requested driver does not exist. The fixture writes small sound
 * files into a temporary resource root. A test picks its set-up through static switches or the
 * environment before it first calls getInstance(), then plays sounds and checks the returned ids,
 * the music state and the captured log. TearDown ends the engine and puts the switches back, so
 * that no set-up leaks into the next test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/resource/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// A mono 16-bit PCM WAV of a short tone.
std::string toneWav(int samples = 2205) {
    // Appends the low `bytes` bytes of v, lowest first, as WAV requires: 22050 is 0x5622 and
    // becomes 22 56 00 00.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(char(v >> (8 * i)));
    };
    std::string w = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file, so it is the 44-byte header less 8,
    // plus 2 bytes per sample: 4446 for 2205 samples.
    le(w, 36 + samples * 2, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);
    le(w, 1, 2);
    le(w, 22050, 4);
    // Bytes per second: 22050 samples of 2 bytes, one channel.
    le(w, 44100, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, samples * 2, 4);
    // The cast to int16_t comes first so that negative samples keep their two's complement form;
    // the low two bytes are then the sample. The peak of 8000 stays well inside the 16-bit range.
    for (int i = 0; i < samples; ++i) le(w, uint32_t(int16_t(8000 * std::sin(i * 0.2))), 2);
    return w;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::writeFile(dir / "audio/click_02.wav", toneWav());
        // 22050 samples at 22050 Hz last one second, the length the game clock test counts on; the
        // click, with 2205, lasts a tenth.
        testsupport::writeFile(dir / "audio/sence_m_1.wav", toneWav(22050));
        testsupport::writeFile(dir / "audio/broken.mp3", std::string(64, 'z'));
        FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
    }
    void TearDown() override {
        // The engine goes first and the switches after it. They are static and survive end(), so
        // each has to be cleared by hand.
        SimpleAudioEngine::end();
        SimpleAudioEngine::useSilentBackend(false);
        SimpleAudioEngine::useDummyDriver(false);
        SimpleAudioEngine::useGameClock(false);
        FileUtils::destroyInstance();
    }
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(AudioTest, SilentBackendRecordsEveryCallAndKeepsMusicState) {
    SimpleAudioEngine::useSilentBackend(true);
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(audio->isSilent());
    testsupport::LogCapture log;

    audio->preloadEffect("audio/click_02.wav");
    audio->preloadBackgroundMusic("audio/sence_m_1.wav");
    audio->playBackgroundMusic("audio/sence_m_1.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    unsigned a = audio->playEffect("audio/click_02.wav");
    unsigned b = audio->playEffect("audio/click_02.wav", false, 1.0f, -0.5f, 0.25f);
    // 0 is the id of a sound that did not play.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->unloadEffect("audio/click_02.wav");
    audio->stopAllEffects();

    // The log shows the defaults filled in (no loop, pitch 1, pan 0, gain 1) and holds no entry
    // for the isBackgroundMusicPlaying() queries.
    EXPECT_EQ(audio->getLog(), (std::vector<std::string>{
                                   "preloadEffect audio/click_02.wav",
                                   "preloadBackgroundMusic audio/sence_m_1.wav",
                                   "playBackgroundMusic audio/sence_m_1.wav loop=1",
                                   "pauseBackgroundMusic",
                                   "resumeBackgroundMusic",
                                   "playEffect audio/click_02.wav loop=0 pitch=1 pan=0 gain=1",
                                   "playEffect audio/click_02.wav loop=0 pitch=1 pan=-0.5 gain=0.25",
                                   "stopBackgroundMusic release=0",
                                   "unloadEffect audio/click_02.wav",
                                   "stopAllEffects",
                               }));
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(AudioTest, MissingOrUndecodableSoundsAreNamedOnceAndPlayNothing) {
    for (bool silent : {true, false}) {
        SimpleAudioEngine::useSilentBackend(silent);
        SimpleAudioEngine::useDummyDriver(true);
        SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
        testsupport::LogCapture log;
        EXPECT_EQ(audio->playEffect("audio/none.wav"), 0u);
        // The second try fails like the first but must not add a second log line.
        EXPECT_EQ(audio->playEffect("audio/none.wav"), 0u);
        audio->playBackgroundMusic("audio/none.mp3", true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        audio->preloadBackgroundMusic("");  // an empty name loads nothing, quietly
        std::vector<std::string> expected = {"audio: cannot load \"audio/none.wav\": file not found",
                                             "audio: cannot load \"audio/none.mp3\": file not found"};
        if (!silent) {  // only a real decoder can tell a broken file
            audio->preloadEffect("audio/broken.mp3");
            EXPECT_EQ(audio->playEffect("audio/broken.mp3"), 0u);
            // Has to stop the test on failure, since lines[2] is read next.
            ASSERT_EQ(log.lines.size(), 3u) << log.all();
            // Only the start is compared, because the rest of the line is the reason for the
            // failed decoding.
            EXPECT_EQ(log.lines[2].rfind("audio: cannot load \"audio/broken.mp3\": ", 0), 0u) << log.lines[2];
            // Taken off so that the comparison below serves both passes.
            log.lines.pop_back();
        }
        EXPECT_EQ(log.lines, expected) << (silent ? "silent" : "mixer");
        // Ends the engine inside the loop, so the second pass gets a new one that follows the
        // changed switch.
        SimpleAudioEngine::end();
    }
}

TEST_F(AudioTest, MixerOnTheDummyDriverPlaysMusicAndEffects) {
    SimpleAudioEngine::useDummyDriver(true);
    testsupport::LogCapture log;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    ASSERT_FALSE(audio->isSilent()) << log.all();
    EXPECT_STREQ(audio->getBackendName(), "mixer");

    audio->preloadEffect("audio/click_02.wav");
    unsigned id = audio->playEffect("audio/click_02.wav", false, 1.0f, 0.3f, 0.5f);
    EXPECT_NE(id, 0u);
    unsigned looping = audio->playEffect("audio/click_02.wav", true);
    EXPECT_NE(looping, 0u);
    EXPECT_NE(looping, id);
    audio->stopEffect(looping);

    audio->playBackgroundMusic("audio/sence_m_1.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->unloadEffect("audio/click_02.wav");
    // Unlike the silent backend, the mixer keeps no record of calls.
    EXPECT_TRUE(audio->getLog().empty());
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(AudioTest, OnAGameClockEffectsFreeTheirChannelsAfterTheirLengthInGameTime) {
    SimpleAudioEngine::useDummyDriver(true);
    SimpleAudioEngine::useGameClock(true);
    testsupport::LogCapture log;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    ASSERT_FALSE(audio->isSilent()) << log.all();
    // One looping and 31 one-second effects take every channel; game time, not the device,
    // decides when the one-shots are over.
    unsigned loop = audio->playEffect("audio/click_02.wav", true);
    ASSERT_NE(loop, 0u);
    for (int i = 0; i < 31; ++i) ASSERT_NE(audio->playEffect("audio/sence_m_1.wav"), 0u) << i;
    EXPECT_EQ(audio->playEffect("audio/click_02.wav"), 0u) << "every channel is busy";
    SimpleAudioEngine::advanceGameClock(0.5f);
    EXPECT_EQ(audio->playEffect("audio/click_02.wav"), 0u) << "half a second in, they still play";
    unsigned paused = 0;
    // Sixty steps add about a second to the half already gone. At 1.5 s the one-second effects are
    // clearly over, so rounding in the small steps does not matter.
    for (int i = 0; i < 60; ++i) SimpleAudioEngine::advanceGameClock(1.0f / 60);
    // Over: 31 channels free again, the loop still holds its own.
    for (int i = 0; i < 31; ++i) {
        unsigned id = audio->playEffect("audio/sence_m_1.wav");
        ASSERT_NE(id, 0u) << i;
        ASSERT_NE(id, loop);
        if (i == 0) paused = id;
    }
    // A paused effect keeps its channel for as long as it stays paused.
    audio->pauseEffect(paused);
    SimpleAudioEngine::advanceGameClock(5.0f);
    audio->resumeEffect(paused);
    // The clock stands still while these are counted, so none of them ends and frees a channel. Of
    // 32 channels the loop and the resumed effect hold one each, which leaves 30; the limit of 40
    // only keeps the count from running on.
    int free = 0;
    while (free < 40 && audio->playEffect("audio/click_02.wav") != 0) ++free;
    EXPECT_EQ(free, 30);
}

TEST_F(AudioTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    // A driver name that does not exist makes opening the device fail on any machine. It is unset
    // right after the engine starts, before any check can end the test early.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testsupport::LogCapture log;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(audio->getBackendName(), "mixer");
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("using the dummy driver"), std::string::npos) << log.lines[0];
    // After the fallback, effects still get real ids.
    EXPECT_NE(audio->playEffect("audio/click_02.wav"), 0u);
}
