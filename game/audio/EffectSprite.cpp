/*
 * Draws a sprite frame or image file through an effect, as three quads instead of one. setEffect()
 * keeps the effect alive and installs its program state on the sprite, and draw() reads both when
 * it queues the quads.
 */
#include "game/audio/EffectSprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"

EffectSprite* EffectSprite::create(const std::string& frameName) {
    auto* sprite = new EffectSprite();
    if (!sprite->initWithSpriteFrameName(frameName)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

EffectSprite* EffectSprite::createWithPath(const std::string& path) {
    auto* sprite = new EffectSprite();
    if (!sprite->initWithFile(path)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void EffectSprite::setEffect(Effect* effect) {
    if (effect == effect_.get()) return;
    if (effect) effect->setTarget(this);
    effect_ = effect;
    // A null effect clears the sprite's program state as well.
    setGLProgramState(effect ? effect->getGLProgramState() : nullptr);
}

void EffectSprite::draw(engine::Renderer* renderer, const engine::AffineTransform& transform, uint32_t) {
    if (!renderer || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    engine::V2F_C4B_T2F w[4];
    getWorldQuad(transform, w);
    // A visible rect without width turns the culling off, and the quads are queued regardless.
    if (renderer->getVisibleRect().size.width > 0) {
        // Takes the smallest upright box round all four corners, since a rotated quad has no fixed
        // leftmost or lowest corner.
        float minX = w[0].vertices.x, maxX = minX, minY = w[0].vertices.y, maxY = minY;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, w[i].vertices.x);
            maxX = std::max(maxX, w[i].vertices.x);
            minY = std::min(minY, w[i].vertices.y);
            maxY = std::max(maxY, w[i].vertices.y);
        }
        insideBounds_ = engine::Rect(minX, minY, maxX - minX, maxY - minY).intersectsRect(renderer->getVisibleRect());
        if (!insideBounds_) return;
    }
    engine::RenderState own = getRenderState();
    engine::RenderState extra = own;
    if (effect_) extra.program = effect_->getGLProgramState();
    // All three share one global z, so the order of these calls puts the regular quad between the
    // extra ones.
    renderer->addQuads(globalZOrder_, extra, w, 1);
    renderer->addQuads(globalZOrder_, own, w, 1);
    renderer->addQuads(globalZOrder_, extra, w, 1);
}
