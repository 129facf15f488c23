// SimpleAudioEngine: the game's one audio service — one background music track and one-shot or
// looping effects, by resource name (resolved through FileUtils).
// Backends: SDL2_mixer on the sound device, falling back by itself to SDL's dummy driver when no
// device opens; or the silent backend (tests, headless), which opens nothing and records every call
// as a line of getLog():
//   "preloadBackgroundMusic <name>"      "playBackgroundMusic <name> loop=<0|1>"
//   "stopBackgroundMusic release=<0|1>"  "pauseBackgroundMusic"  "resumeBackgroundMusic"
//   "setBackgroundMusicVolume <v>" (%g)
//   "preloadEffect <name>"  "playEffect <name> loop=<0|1> pitch=<p> pan=<p> gain=<g>" (%g numbers)
//   "unloadEffect <name>"   "stopAllEffects"
// A sound that is missing or cannot be decoded logs one line naming it (once per name) and plays
// nothing. An empty name is a quiet no-op. Main thread only.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class AudioBackend;

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static void end();
    // Choose before the first getInstance() (or after end()).
    static void useSilentBackend(bool silent);
    static void useDummyDriver(bool dummy);  // the mixer without touching the sound device
    // Effects last their length in game time, told by advanceGameClock (headless runs).
    static void useGameClock(bool on);
    // Game time passed; nothing when no audio engine runs.
    static void advanceGameClock(float seconds);

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    // The music fades away over `seconds` and stops; the next track started fades in.
    void fadeOutBackgroundMusic(float seconds);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);  // 0 to 1

    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void stopAllEffects();

    bool isSilent() const { return silent_; }
    const char* getBackendName() const;
    // Calls recorded by the silent backend (empty with a real backend).
    const std::vector<std::string>& getLog() const { return log_; }
    void clearLog() { log_.clear(); }

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    // Full path, or "" (after logging once) when the file is missing.
    std::string resolve(const std::string& name);
    void reportLoadError(const std::string& name, const std::string& error);
    void record(std::string line);

    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = false;
    std::vector<std::string> log_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
