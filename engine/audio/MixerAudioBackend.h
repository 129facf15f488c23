// MixerAudioBackend: SDL2_mixer (WAV, OGG, MP3 through libmpg123). Opens the default audio device,
// or SDL's dummy driver when no device can be opened (or when asked to), so a machine without
// sound still runs the same code path. Effects are decoded once into a small cache of chunks.
#pragma once
#include <list>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    // More decoded effects than this and the least recently used one that is not playing goes.
    static constexpr size_t kMaxCachedEffects = 96;
    static constexpr int kChannels = 32;

    // Opens a device; false (with `error`) when not even the dummy driver works.
    bool open(bool dummyDriver, std::string& error);
    // Effects end after their length in game time (advance()), whatever the device consumes: a
    // headless run steps far faster than real time, and its sounds must free their channels after
    // as many frames as in a window.
    void useGameClock(bool on) { gameClock_ = on; }
    void advance(double seconds) override;
    ~MixerAudioBackend() override;
    const std::string& getDriverName() const { return driver_; }

    const char* getName() const override { return "mixer"; }
    bool preloadMusic(const std::string& path, std::string& error) override;
    bool playMusic(const std::string& path, bool loop, std::string& error) override;
    void stopMusic(bool releaseData) override;
    void fadeOutMusic(int ms) override;
    void pauseMusic() override;
    void setMusicVolume(float volume) override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;

    bool preloadEffect(const std::string& path, std::string& error) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain,
                        std::string& error) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;

private:
    bool tryDriver(const char* driver, std::string& error);
    Mix_Music* music(const std::string& path, std::string& error);
    Mix_Chunk* chunk(const std::string& path, std::string& error);
    bool isChunkPlaying(Mix_Chunk* c) const;
    void evictIfFull();

    bool open_ = false;
    std::string driver_;
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::string currentMusic_;
    struct Cached {
        Mix_Chunk* chunk;
        std::list<std::string>::iterator lru;
    };
    std::unordered_map<std::string, Cached> chunks_;
    std::list<std::string> lru_;  // most recently used first

    // Game clock: now, and per channel the game time its effect ends (infinite for a loop) or, while
    // paused, the time it has left.
    bool gameClock_ = false;
    double now_ = 0;
    double ends_[kChannels] = {};
    double left_[kChannels] = {};
    bool paused_[kChannels] = {};
};

}  // namespace engine
