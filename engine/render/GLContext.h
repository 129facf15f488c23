// Whether a GL context is current on the main thread, and which one. GLSurface reports its
// context here; textures and programs create GL objects only when one is current, and remember the
// generation they were made in so objects of a lost context are never used (they are rebuilt).
#pragma once
#include <cstdint>

namespace engine {

class GLContext {
public:
    static bool isAvailable() { return available_; }
    // Bumped every time a new context becomes current (first creation and every recreation).
    static uint64_t getGeneration() { return generation_; }
    static void contextCreated();
    static void contextDestroyed();

private:
    static inline bool available_ = false;
    static inline uint64_t generation_ = 0;
};

}  // namespace engine
