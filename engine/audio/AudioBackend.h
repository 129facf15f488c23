// AudioBackend: what SimpleAudioEngine needs from a sound system. Paths are full paths, already
// resolved. Two implementations: MixerAudioBackend (SDL2_mixer on a real or the dummy device)
// and SilentAudioBackend (no device; keeps the state a caller can observe).
#pragma once
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* getName() const = 0;
    // Loading may fail (undecodable file); `error` then says why.
    virtual bool preloadMusic(const std::string& path, std::string& error) = 0;
    virtual bool playMusic(const std::string& path, bool loop, std::string& error) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    // Lets the music die away over `ms` and then stops it (data kept); at once where it cannot.
    virtual void fadeOutMusic(int ms) { (void)ms, stopMusic(false); }
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;  // started and not paused or stopped
    // 0 to 1, for the track playing now and the ones after it.
    virtual void setMusicVolume(float) {}

    virtual bool preloadEffect(const std::string& path, std::string& error) = 0;
    // 0 when nothing plays (load failure, or every channel busy).
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain,
                                std::string& error) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Game time passed (only with a game clock, see SimpleAudioEngine::useGameClock).
    virtual void advance(double /*seconds*/) {}
};

}  // namespace engine
