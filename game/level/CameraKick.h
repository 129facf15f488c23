// A short kick of the level's picture: the map is drawn a few points off its place for a few
// frames, the offset fading to nothing. It moves only the drawing (a draw transform on the map
// node), so the camera's position, what counts as on screen and what wakes stay exactly where the
// simulation put them; its random numbers come from a source of its own. Off when the player has
// turned screen shake off.
#pragma once
#include <cstdint>

#include "engine/base/Random.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}

class CameraKick {
public:
    explicit CameraKick(uint64_t seed = 0x5eed4b1cull) : random_(seed) {}

    // Shakes by up to `points` for `seconds`; a kick already running keeps the stronger of the two.
    void kick(float points, float seconds);
    // Advances the kick and draws `target` at this frame's offset (none once it has run out).
    void step(float dt, engine::Node* target);
    const engine::Vec2& offset() const { return offset_; }
    bool running() const { return left_ > 0; }

private:
    engine::RandomSource random_;
    float strength_ = 0, seconds_ = 0, left_ = 0;
    engine::Vec2 offset_;
};
