#include "engine/platform/EngineRuntime.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#if __has_include("engine/resource/FileUtils.h")
#include "engine/resource/FileUtils.h"
#define IRONLEAP_HAVE_FILEUTILS 1
#endif
#if __has_include("engine/resource/UserDefault.h")
#include "engine/resource/UserDefault.h"
#define IRONLEAP_HAVE_USERDEFAULT 1
#endif
#if __has_include("engine/audio/SimpleAudioEngine.h")
#include "engine/audio/SimpleAudioEngine.h"
#define IRONLEAP_HAVE_AUDIO 1
#endif

namespace engine {

std::string EngineRuntime::defaultSaveDirectory() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    else base = ".";
    return base + "/ironleap/";
}

std::string EngineRuntime::prepare(const RunOptions& o) {
    seedRandomSources(o.seed);

    std::string dir = o.saveDir.empty() ? defaultSaveDirectory() : o.saveDir;
    if (dir.back() != '/') dir += '/';
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) logError("save", "cannot make the save directory \"%s\": %s", dir.c_str(), ec.message().c_str());
#ifdef IRONLEAP_HAVE_FILEUTILS
    FileUtils::getInstance()->setWritablePath(dir);
#endif
#ifdef IRONLEAP_HAVE_USERDEFAULT
    UserDefault::setStoreDirectory(dir);
#endif

    // Headless runs never touch a sound card: SDL's dummy driver consumes the mix at real speed
    // without a device, so the audio code paths still run.
    if (o.fixedStep()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return dir;
}

void EngineRuntime::shutdown() {
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
#ifdef IRONLEAP_HAVE_AUDIO
    SimpleAudioEngine::end();
#endif
#ifdef IRONLEAP_HAVE_USERDEFAULT
    UserDefault::destroyInstance();
#endif
#ifdef IRONLEAP_HAVE_FILEUTILS
    FileUtils::destroyInstance();
#endif
}

}  // namespace engine
