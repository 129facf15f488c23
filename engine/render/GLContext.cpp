/*
 * Switches the availability flag and advances the generation on creation only.
 */
#include "engine/render/GLContext.h"

namespace engine {

void GLContext::contextCreated() {
    available_ = true;
    ++generation_;
}

void GLContext::contextDestroyed() { available_ = false; }

}  // namespace engine
