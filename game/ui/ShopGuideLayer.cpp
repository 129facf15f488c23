/*
 * Sets up the shop tutorial on top of GuideLayer, decides which touches it keeps and records that
 * it was finished.
 */
#include "game/ui/ShopGuideLayer.h"

#include "engine/scene/Sprite.h"
#include "game/data/UserData.h"

ShopGuideLayer* ShopGuideLayer::create() { return engine::createAutoreleased<ShopGuideLayer>(); }

bool ShopGuideLayer::init() {
    if (!initGuide({180, 1.0f, true, 0.5f, "t1", "t", 7, 3, 12})) return false;
    setName("ShopGuideLayer");
    return true;
}

bool ShopGuideLayer::claimsTouch(const engine::Vec2& world) const {
    // Counts 0 to 4 keep every touch, wherever the spotlight is.
    if (count < 5) return true;
    // The spotlight lives in the clipping node's space, which is this overlay's.
    return !spotlight->getBoundingBox().containsPoint(convertToNodeSpace(world));
}

void ShopGuideLayer::markFinished() {
    UserData* data = UserData::getInstance();
    // A flag already set is left alone.
    if (!data->isGuideShop()) data->setGuideShop(true);
}
