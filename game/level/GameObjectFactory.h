// Builds the level's objects by type code. For now it holds the frame-animation builder that every
// scene uses; the object builders join it with the type catalogue.
#pragma once
#include <string>

namespace engine { class Animate; }

class GameObjectFactory {
public:
    static GameObjectFactory* getInstance();
    static void destroy();

    // An animate action over the sprite frames pattern % i for i = firstIndex..lastIndex, `delay`
    // seconds each, looping forever or played once, restoring the sprite's own frame when done if
    // asked. Frames missing from the sprite-frame cache are left out.
    static engine::Animate* getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                         bool loopForever, bool restoreOriginalFrame);

private:
    GameObjectFactory() = default;
    static GameObjectFactory* instance_;
};
