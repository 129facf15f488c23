/*
 * Starting music only sets two flags; the path is ignored.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

bool SilentAudioBackend::playMusic(const std::string&, bool, std::string&) {
    playing_ = true;
    paused_ = false;
    return true;
}

}  // namespace engine
