/*
 * Turns requests that name a sound by resource name into calls on a single audio backend, which
 * the constructor picks from static switches. A typical call is recorded, its name resolved to a
 * full path, and that path handed to the backend. The backend reports a failed load through an
 * error string, which is logged under the name the caller gave. The switches are read only while
 * the instance is being built, so changing one later has no effect until end() and a new
 * getInstance().
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/memory/LevelArena.h"
#include "engine/resource/FileUtils.h"

namespace engine {

namespace {
SimpleAudioEngine* gInstance = nullptr;
bool gSilent = false;
bool gDummy = false;
bool gGameClock = false;

// %g drops trailing zeros, so 1.0f is recorded as 1 and 0.5f as 0.5.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
}  // namespace

// Creation takes no lock. After end() a kept pointer dangles, and the next call builds a new
// instance with an empty log.
SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!gInstance) gInstance = new SimpleAudioEngine();
    return gInstance;
}

void SimpleAudioEngine::end() {
    delete gInstance;
    gInstance = nullptr;
}

void SimpleAudioEngine::useSilentBackend(bool silent) { gSilent = silent; }
void SimpleAudioEngine::useDummyDriver(bool dummy) { gDummy = dummy; }
void SimpleAudioEngine::useGameClock(bool on) { gGameClock = on; }

// Uses gInstance directly, because getInstance() would create the engine and open a device just to
// move the clock.
void SimpleAudioEngine::advanceGameClock(float seconds) {
    if (gInstance) gInstance->backend_->advance(seconds);
}

SimpleAudioEngine::SimpleAudioEngine() {
    if (!gSilent) {
        // The mixer and the sounds it holds stay out of the level arena: a restored level
        // snapshot must not bring back sounds it has freed since.
        std::unique_ptr<MixerAudioBackend> mixer;
        {
            const LevelArenaScope outside(false);
            mixer = std::make_unique<MixerAudioBackend>();
        }
        std::string note;
        // Must come before the first effect: the mixer notes an effect's end time only if the
        // clock is on when it starts.
        mixer->useGameClock(gGameClock);
        if (mixer->open(gDummy, note)) {
            // A successful open() still leaves a note when it fell back to the dummy driver; the
            // mixer is kept.
            if (!note.empty()) logError("audio", "%s", note.c_str());
            backend_ = std::move(mixer);
            return;
        }
        logError("audio", "cannot open any audio driver (%s); playing silently", note.c_str());
    }
    // Reached by request or after a failed open, so backend_ is set on each way out of the
    // constructor.
    backend_ = std::make_unique<SilentAudioBackend>();
    silent_ = true;
}

// Defined here because the header only forward-declares AudioBackend, and unique_ptr needs the
// complete type to delete it.
SimpleAudioEngine::~SimpleAudioEngine() = default;

const char* SimpleAudioEngine::getBackendName() const { return backend_->getName(); }

void SimpleAudioEngine::record(std::string line) {
    if (silent_) log_.push_back(std::move(line));
}

// An empty result tells the caller to stop, whether the name was empty or the file missing; only
// the latter is logged.
std::string SimpleAudioEngine::resolve(const std::string& name) {
    if (name.empty()) return {};
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    if (full.empty()) reportLoadError(name, "file not found");
    return full;
}

// The set holds names alone, so a different error for a name already reported is not logged
// either.
void SimpleAudioEngine::reportLoadError(const std::string& name, const std::string& error) {
    // Once per name: an effect that fires every frame must not flood the log.
    if (reported_.insert(name).second) logError("audio", "cannot load \"%s\": %s", name.c_str(), error.c_str());
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic " + path);
    std::string full = resolve(path), error;
    if (!full.empty() && !backend_->preloadMusic(full, error)) reportLoadError(path, error);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic " + path + " loop=" + (loop ? "1" : "0"));
    std::string full = resolve(path), error;
    if (!full.empty() && !backend_->playMusic(full, loop, error)) reportLoadError(path, error);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    record(std::string("stopBackgroundMusic release=") + (releaseData ? "1" : "0"));
    backend_->stopMusic(releaseData);
}

void SimpleAudioEngine::fadeOutBackgroundMusic(float seconds) {
    // Negative times count as zero; 1.5 seconds gives 1500.
    const int ms = static_cast<int>(std::lround(std::max(0.0f, seconds) * 1000));
    record("fadeOutBackgroundMusic " + std::to_string(ms));
    backend_->fadeOutMusic(ms);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    backend_->pauseMusic();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume " + num(volume));
    backend_->setMusicVolume(volume);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    backend_->resumeMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() { return backend_->isMusicPlaying(); }

unsigned SimpleAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // Recorded before the lookup, so calls for missing files appear in the log too.
    record("playEffect " + path + " loop=" + (loop ? "1" : "0") + " pitch=" + num(pitch) + " pan=" + num(pan) +
           " gain=" + num(gain));
    std::string full = resolve(path), error;
    if (full.empty()) return 0;
    unsigned id = backend_->playEffect(full, loop, pitch, pan, gain, error);
    if (!id && !error.empty()) reportLoadError(path, error);
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned id) { backend_->pauseEffect(id); }
void SimpleAudioEngine::resumeEffect(unsigned id) { backend_->resumeEffect(id); }
void SimpleAudioEngine::stopEffect(unsigned id) { backend_->stopEffect(id); }

void SimpleAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect " + path);
    std::string full = resolve(path), error;
    if (!full.empty() && !backend_->preloadEffect(full, error)) reportLoadError(path, error);
}

void SimpleAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect " + path);
    // Skips resolve() so that unloading a missing file logs no error. The mixer's cache is keyed
    // by full path, hence the lookup.
    std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty()) backend_->unloadEffect(full);
}

void SimpleAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    backend_->stopAllEffects();
}

}  // namespace engine
