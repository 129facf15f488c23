#include "engine/platform/EngineRuntime.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <filesystem>

#include "engine/action/AnimationCache.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/GLProgramCache.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

// Under AddressSanitizer: Mesa unloads its EGL and driver libraries when the context goes, and
// the few allocations they keep for the process's life then look leaked (from an unknown module
// that no suppression can name). Pinned, the libraries stay mapped, their memory stays reachable,
// and the leak check keeps meaning our own leaks.
void EngineRuntime::pinGLDriversForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
#endif
}

// Objects that libraries keep in function-local statics for the life of the process (open fonts,
// for one) are reachable until the static destructors run, and unreachable afterwards, when the
// sanitizer's own end-of-process check would look. So the check runs from an exit handler
// registered now, after those statics were built: it runs before their destructors, reports
// exactly what we lost track of, and the end-of-process check is then skipped.
void EngineRuntime::checkLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
    std::atexit([] { __lsan_do_leak_check(); });
#endif
}

std::string EngineRuntime::defaultSaveDirectory() {
#ifdef __EMSCRIPTEN__
    // The page mounts the browser's persistent storage (IndexedDB) here before the game starts.
    return "/save/";
#endif
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    // Without HOME (cron, some CI runners, env -i) the account's home still exists; saving beside
    // whatever directory the game happened to start in would scatter save stores.
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        base = std::string(pw->pw_dir) + "/.local/share";
    else base = ".";
    return base + "/ironleap/";
}

std::string EngineRuntime::prepare(const RunOptions& o) {
    pinGLDriversForLeakReports();
    seedRandomSources(o.seed);

    std::string dir = o.saveDir.empty() ? defaultSaveDirectory() : o.saveDir;
    if (dir.back() != '/') dir += '/';
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    FileUtils::getInstance()->setWritablePath(dir);
    if (ec) {
        // One line says it all: the store then lives in memory and nothing else complains again.
        std::error_code ignored;
        const std::filesystem::path folder(dir.substr(0, dir.size() - 1));
        const bool notFolder =
            std::filesystem::exists(folder, ignored) && !std::filesystem::is_directory(folder, ignored);
        logError("save", "cannot make the save folder \"%s\": %s; playing with defaults, nothing will be saved",
                 dir.c_str(), notFolder ? "a file of that name is in the way" : ec.message().c_str());
        FileUtils::getInstance()->setWritablePathReported();
        UserDefault::setStoreDirectory(UserDefault::kMemoryStore);
    } else {
        UserDefault::setStoreDirectory(dir);
    }
#ifdef __EMSCRIPTEN__
    // Every committed transaction is copied to the browser's storage at once (the page batches
    // copies that overlap), so a reload or a killed tab finds the last commit.
    UserDefault::setCommitListener([] {
        EM_ASM({
            if (Module.ironleapSaveCommitted) Module.ironleapSaveCommitted();
        });
    });
#endif

    // Headless runs never touch a sound card: SDL's dummy driver consumes the mix at real speed
    // without a device, so the audio code paths still run.
    if (o.fixedStep()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // A headless run handles SIGINT and SIGTERM itself (HeadlessLoop); SDL's handlers would turn
    // them into a quit event nobody reads.
    if (o.fixedStep()) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // ... and its sounds last as many frames as in a window, however fast the frames go.
    SimpleAudioEngine::useGameClock(o.fixedStep());
    return dir;
}

void EngineRuntime::shutdown() {
    // Caches that hold textures and programs go while the GL context is still there.
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    BMFontConfiguration::purgeCache();
    Director::destroyInstance();
    GLProgramCache::destroyInstance();
    AutoreleasePool::getInstance().clear();
    SimpleAudioEngine::end();
    UserDefault::destroyInstance();
    FileUtils::destroyInstance();
}

}  // namespace engine
