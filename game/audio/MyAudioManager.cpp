/*
 * Sits between the game and the engine's audio player, turning short names into paths and
 * percentages into the engine's 0 to 1 gains. The preload lists are built once and shared; loading
 * them is separate from playing. The music calls share music_, which remembers the track last
 * started so that playMenuMusic() can tell whether its own loop is already running.
 */
#include "game/audio/MyAudioManager.h"

#include <algorithm>
#include <sstream>

#include "engine/audio/SimpleAudioEngine.h"
#include "game/core/KindTable.h"
#include "game/core/SceneFlow.h"

using engine::SimpleAudioEngine;

MyAudioManager* MyAudioManager::audioManager = nullptr;

MyAudioManager* MyAudioManager::getInstance() {
    if (!audioManager) audioManager = new MyAudioManager();
    return audioManager;
}

void MyAudioManager::destroy() {
    // The next getInstance() builds a fresh manager, with the effects volume back at 100 and no
    // music remembered.
    delete audioManager;
    audioManager = nullptr;
}

const std::vector<std::string>& MyAudioManager::uiSounds() {
    static const std::vector<std::string> list = {
        "audio/click_01.wav", "audio/click_02.wav", "audio/click_03.wav", "audio/click_04.wav", "audio/click_05.wav",
    };
    return list;
}

const std::vector<std::string>& MyAudioManager::gameSounds() {
    // Built on the first call and kept, so later changes to the table of kinds would not show. The
    // order is heroes and common effects, then enemies, then rewards.
    static const std::vector<std::string> list = [] {
        const char* names[] = {
            // hero hurt, hero attack
            "zhujue1_hurt.wav",
            "zhujue2_hurt.wav",
            "zhujue3_hurt.mp3",
            "zhujue4_hurt.wav",
            "zhujue1_1.mp3",
            "zhujue2_1.mp3",
            "zhujue3_1.mp3",
            "zhujue4_1.mp3",
            // jump, landing and explosion
            "zhujiao_jump.wav",
            "zhujiao_land.wav",
            "baozha_1.mp3",
            // a boss gate lifting
            "gate_open.wav",
        };
        // rewards and results
        const char* rewards[] = {"gold.wav",   "gold_2.wav",  "gold_3.wav", "gold_4.wav", "gold_5.wav",
                                 "gold_6.wav", "zuanshi.mp3", "shake.wav",  "win.mp3",    "failure.mp3"};
        std::vector<std::string> paths;
        for (const char* n : names) paths.push_back(effectPath(n));
        // The enemies' own, as their rows of the table of kinds list them, in the order of their names.
        std::vector<std::string> enemies;
        for (const ArmatureKind& k : KindTable::armatures()) {
            std::istringstream words(k.sounds ? k.sounds : "");
            // Splits on spaces: "Ogre_1.mp3 Ogre_2.mp3" gives two entries, and a kind without
            // sounds gives none.
            for (std::string w; words >> w;) enemies.push_back(w);
        }
        std::sort(enemies.begin(), enemies.end());
        for (const std::string& n : enemies) paths.push_back(effectPath(n));
        for (const char* n : rewards) paths.push_back(effectPath(n));
        return paths;
    }();
    return list;
}

std::string MyAudioManager::chapterMusic(int chapter) {
    if (chapter < 1 || chapter > 3) return std::string();
    return "audio/sence_m_" + std::to_string(chapter) + ".mp3";
}

std::string MyAudioManager::effectPath(const std::string& name) { return "audio/" + name; }

void MyAudioManager::loadUiSounds() {
    for (const std::string& path : uiSounds()) SimpleAudioEngine::getInstance()->preloadEffect(path);
}

void MyAudioManager::loadGameSounds2() {
    for (const std::string& path : gameSounds()) SimpleAudioEngine::getInstance()->preloadEffect(path);
}

void MyAudioManager::loadGameSounds() {
    // Empty when BigLevel is outside 1 to 3.
    std::string music = chapterMusic(BigLevel);
    if (music.empty()) return;  // the preload of an empty name would load nothing anyway
    SimpleAudioEngine::getInstance()->preloadBackgroundMusic(music);
}

void MyAudioManager::playEffect(const std::string& name) {
    // At volume 0 the engine is not called at all; otherwise a setting of 40 plays at a gain of
    // 0.4.
    if (effectsVolume_ <= 0) return;
    SimpleAudioEngine::getInstance()->playEffect(effectPath(name), false, 1.0f, 0.0f, effectsVolume_ / 100.0f);
}

void MyAudioManager::setMusicVolume(int percent) {
    // Not stored here, unlike the effects volume; 150 is clamped to 100 and sent as 1.0.
    SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(std::clamp(percent, 0, 100) / 100.0f);
}

void MyAudioManager::setEffectsVolume(int percent) { effectsVolume_ = std::clamp(percent, 0, 100); }

void MyAudioManager::playMusic(const std::string& file, bool loop) {
    // `file` is the full path, as playEffect()'s name is not, and is what playMenuMusic() compares
    // with kMenuMusic.
    music_ = file;
    SimpleAudioEngine::getInstance()->playBackgroundMusic(file, loop);
}

void MyAudioManager::playMenuMusic() {
    // Both tests are needed: the name alone would still match after the track had ended, and a
    // playing track may be a level's.
    if (music_ == kMenuMusic && SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying()) return;
    playMusic(kMenuMusic, true);
}

void MyAudioManager::pauseMusic() { SimpleAudioEngine::getInstance()->pauseBackgroundMusic(); }

void MyAudioManager::resumeMusic() { SimpleAudioEngine::getInstance()->resumeBackgroundMusic(); }

void MyAudioManager::fadeOutMusic() {
    // Forgotten at once, while the track is still fading, so a playMenuMusic() during the fade
    // starts the loop again instead of taking the dying one for it. Pausing keeps the name.
    music_.clear();
    SimpleAudioEngine::getInstance()->fadeOutBackgroundMusic(kMusicFadeSeconds);
}

void MyAudioManager::stopMusic() {
    music_.clear();
    SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
}
