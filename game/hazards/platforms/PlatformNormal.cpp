#include "game/hazards/platforms/PlatformNormal.h"

PlatformNormal* PlatformNormal::create(PlatformType type) {
    auto* p = new PlatformNormal();
    if (p->init() && p->initPlatform(type)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}
