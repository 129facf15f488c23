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
};

}  // namespace engine
