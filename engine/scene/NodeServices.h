// What the scene graph asks of the engine that runs it: the scheduler, action manager and event
// dispatcher a new node hands its updates, actions and listeners to, the running scene (whose
// listeners are live), the texture cache, the window size and the content scale. The Director
// provides it, so the scene graph includes nothing of core/.
#pragma once
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class TextureCache;

class NodeServices {
public:
    // The engine running now, made on first use as the Director's getInstance makes it; null only
    // in a program without a Director.
    static NodeServices* get();
    // How to make it: the Director hands this in once, when its code is loaded.
    static void setMaker(NodeServices* (*make)());

    virtual Scheduler* getScheduler() const = 0;
    virtual ActionManager* getActionManager() const = 0;
    virtual EventDispatcher* getEventDispatcher() const = 0;
    virtual Scene* getRunningScene() const = 0;
    virtual TextureCache* getTextureCache() const = 0;
    virtual Size getWinSize() const = 0;
    virtual float getContentScaleFactor() const = 0;

protected:
    ~NodeServices() = default;
};

}  // namespace engine
