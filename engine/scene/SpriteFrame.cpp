/*
 * Keeps one picture's place in a texture in pixels and converts to points on request: the point
 * getters divide by the content scale factor read at the moment of the call, and createWithTexture
 * multiplies by it on the way in. The factories and clone all end in create.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/scene/NodeServices.h"

namespace engine {

namespace {
float contentScale() {
    // The getters divide by this, so a zero or negative factor counts as 1.
    float s = NodeServices::get()->getContentScaleFactor();
    return s > 0 ? s : 1;
}
}  // namespace

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                                 const Size& originalSizeInPixels) {
    return createAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    float s = contentScale();
    // At a scale of 2, a 20x15 point rect becomes 40x30 pixels.
    Rect px(rect.origin * s, rect.size * s);
    return create(texture, px, false, Vec2::ZERO, px.size);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                       const Size& originalSizeInPixels) {
    texture_ = texture;
    rectInPixels_ = rectInPixels;
    rotated_ = rotated;
    offsetInPixels_ = offsetInPixels;
    originalSizeInPixels_ = originalSizeInPixels;
    // One missing extent replaces both: a 40x30 rect with an original size of 0x50 gets 40x30.
    if (originalSizeInPixels_.width <= 0 || originalSizeInPixels_.height <= 0)
        originalSizeInPixels_ = rectInPixels.size;
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    return create(texture_.get(), rectInPixels_, rotated_, offsetInPixels_, originalSizeInPixels_);
}

Rect SpriteFrame::getRect() const {
    float s = contentScale();
    return Rect(rectInPixels_.origin / s, Size(rectInPixels_.size.width / s, rectInPixels_.size.height / s));
}

Vec2 SpriteFrame::getOffset() const { return offsetInPixels_ / contentScale(); }

Size SpriteFrame::getOriginalSize() const {
    float s = contentScale();
    return Size(originalSizeInPixels_.width / s, originalSizeInPixels_.height / s);
}

}  // namespace engine
