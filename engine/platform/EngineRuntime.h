// EngineRuntime: the set-up both platform loops (and the test driver) share: random seeds, the
// save directory (made if missing) handed to FileUtils and UserDefault, the audio device choice,
// and the teardown of every engine singleton at the end.
#pragma once
#include <string>

#include "engine/platform/RunOptions.h"

namespace engine {

class EngineRuntime {
public:
    // $XDG_DATA_HOME/ironleap, else ~/.local/share/ironleap (with a trailing '/').
    static std::string defaultSaveDirectory();
    // Returns the save directory in use. A directory that cannot be made is reported and the game
    // runs on (the store then falls back to defaults).
    static std::string prepare(const RunOptions& options);
    // Destroys the Director and the resource and audio singletons.
    static void shutdown();
    // Sanitizer builds only (a no-op otherwise): keeps Mesa's libraries loaded to the end so
    // what they hold is not reported as leaked. prepare() does it; test programs do it at start.
    static void pinGLDriversForLeakReports();
    // Sanitizer builds only: moves the leak check to just before the static destructors of what
    // has been built so far (call it after shutdown); the end-of-process check is then skipped.
    static void checkLeaksNow();
};

}  // namespace engine
