#include "engine/audio/MixerAudioBackend.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/memory/LevelArena.h"

namespace engine {

bool MixerAudioBackend::tryDriver(const char* driver, std::string& error) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the choice is for this device only
    if (rc != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL's dummy device sleeps one buffer's length between mixes, and closing it waits out the
    // sleep: with a short buffer a headless run's exit does not wait ~50 ms. Nobody hears it.
    const char* chosen = SDL_GetCurrentAudioDriver();
    const bool dummy = chosen && std::strcmp(chosen, "dummy") == 0;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, dummy ? 128 : 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "?";
    return true;
}

bool MixerAudioBackend::open(bool dummyDriver, std::string& error) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    std::string deviceError;
    open_ = (!dummyDriver && tryDriver(nullptr, deviceError)) || tryDriver("dummy", error);
    if (!open_) {
        Mix_Quit();
        return false;
    }
    if (!dummyDriver && !deviceError.empty()) error = "no audio device (" + deviceError + "), using the dummy driver";
    Mix_AllocateChannels(kChannels);
    return true;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) return;
    // Playback halts before the data it reads is freed, and the device closes last.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, m] : musics_) Mix_FreeMusic(m);
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* MixerAudioBackend::music(const std::string& path, std::string& error) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (auto it = musics_.find(path); it != musics_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        error = Mix_GetError();
        return nullptr;
    }
    musics_[path] = m;
    return m;
}

bool MixerAudioBackend::preloadMusic(const std::string& path, std::string& error) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    return music(path, error) != nullptr;
}

namespace {
constexpr int kMusicFadeInMs = 700;
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop, std::string& error) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    Mix_Music* m = music(path, error);
    if (!m) return false;
    // A new track fades in rather than starting at full loudness on the cut from the last one.
    if (Mix_FadeInMusic(m, loop ? -1 : 1, kMusicFadeInMs) != 0) {
        error = Mix_GetError();
        return false;
    }
    currentMusic_ = path;
    return true;
}

void MixerAudioBackend::fadeOutMusic(int ms) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (Mix_PlayingMusic() && !Mix_PausedMusic()) Mix_FadeOutMusic(ms);
    else Mix_HaltMusic();
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    Mix_HaltMusic();
    if (releaseData && !currentMusic_.empty()) {
        if (auto it = musics_.find(currentMusic_); it != musics_.end()) {
            Mix_FreeMusic(it->second);
            musics_.erase(it);
        }
    }
    currentMusic_.clear();
}

void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerAudioBackend::setMusicVolume(float volume) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    Mix_VolumeMusic(int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
bool MixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

bool MixerAudioBackend::isChunkPlaying(Mix_Chunk* c) const {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
    return false;
}

void MixerAudioBackend::evictIfFull() {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (chunks_.size() < kMaxCachedEffects) return;
    for (auto it = lru_.rbegin(); it != lru_.rend(); ++it) {
        auto found = chunks_.find(*it);
        if (isChunkPlaying(found->second.chunk)) continue;
        Mix_FreeChunk(found->second.chunk);
        lru_.erase(std::next(it).base());
        chunks_.erase(found);
        return;
    }
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& path, std::string& error) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (auto it = chunks_.find(path); it != chunks_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.chunk;
    }
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        error = Mix_GetError();
        return nullptr;
    }
    evictIfFull();
    lru_.push_front(path);
    chunks_[path] = Cached{c, lru_.begin()};
    return c;
}

bool MixerAudioBackend::preloadEffect(const std::string& path, std::string& error) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    return chunk(path, error) != nullptr;
}

unsigned MixerAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch: not supported*/, float pan,
                                       float gain, std::string& error) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    Mix_Chunk* c = chunk(path, error);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {
        error = Mix_GetError();
        return 0;
    }
    if (gameClock_ && ch < kChannels) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        double bytesPerSecond =
            Mix_QuerySpec(&freq, &format, &channels) ? double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8) : 0;
        ends_[ch] =
            loop || bytesPerSecond <= 0 ? std::numeric_limits<double>::infinity() : now_ + c->alen / bytesPerSecond;
        paused_[ch] = false;
    }
    Mix_Volume(ch, int(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    pan = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(ch, Uint8(pan > 0 ? 255 * (1 - pan) : 255), Uint8(pan < 0 ? 255 * (1 + pan) : 255));
    return unsigned(ch) + 1;
}

void MixerAudioBackend::pauseEffect(unsigned id) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (!id) return;
    int ch = int(id) - 1;
    if (gameClock_ && ch < kChannels && !paused_[ch]) {
        paused_[ch] = true;
        left_[ch] = ends_[ch] - now_;
    }
    Mix_Pause(ch);
}

void MixerAudioBackend::resumeEffect(unsigned id) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (!id) return;
    int ch = int(id) - 1;
    if (gameClock_ && ch < kChannels && paused_[ch]) {
        paused_[ch] = false;
        ends_[ch] = now_ + left_[ch];
    }
    Mix_Resume(ch);
}

void MixerAudioBackend::advance(double seconds) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (!gameClock_ || !open_) return;
    now_ += seconds;
    for (int ch = 0; ch < kChannels; ++ch)
        if (!paused_[ch] && ends_[ch] <= now_ && Mix_Playing(ch)) Mix_HaltChannel(ch);
}
void MixerAudioBackend::stopEffect(unsigned id) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    if (id) Mix_HaltChannel(int(id) - 1);
}
void MixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void MixerAudioBackend::unloadEffect(const std::string& path) {
    const LevelArenaScope outside(false);  // the mixer's memory is no level's
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second.chunk);
    lru_.erase(it->second.lru);
    chunks_.erase(it);
}

}  // namespace engine
