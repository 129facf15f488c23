// SilentAudioBackend: no device and no decoding. Keeps the music state and hands out effect ids
// so that code under test sees the same answers as with sound.
#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    const char* getName() const override { return "silent"; }
    bool preloadMusic(const std::string&, std::string&) override { return true; }
    bool playMusic(const std::string&, bool, std::string&) override;
    void stopMusic(bool) override { playing_ = paused_ = false; }
    void pauseMusic() override { paused_ = playing_; }
    void resumeMusic() override { paused_ = false; }
    bool isMusicPlaying() const override { return playing_ && !paused_; }

    bool preloadEffect(const std::string&, std::string&) override { return true; }
    unsigned playEffect(const std::string&, bool, float, float, float, std::string&) override { return ++lastId_; }
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void unloadEffect(const std::string&) override {}

private:
    bool playing_ = false, paused_ = false;
    unsigned lastId_ = 0;
};

}  // namespace engine
