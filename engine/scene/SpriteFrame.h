// SpriteFrame: a picture inside a texture, as a sheet describes it.
//   rect          where it lies in the texture, in pixels, origin top-left; its size is the
//                 picture's size as displayed (for a rotated frame the texture holds it turned
//                 90 degrees clockwise, height x width)
//   rotated       stored turned in the sheet
//   offset        trimmed frames: offset of the trimmed picture's centre from the original's
//                 centre, in pixels, y up
//   originalSize  the untrimmed size, in pixels (the sprite's content size)
#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                               const Size& originalSizeInPixels);
    // The whole rect untrimmed, unrotated; rect in points.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    bool init(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
              const Size& originalSizeInPixels);
    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* t) { texture_ = t; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    Rect getRect() const;  // points
    bool isRotated() const { return rotated_; }
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    Vec2 getOffset() const;  // points
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }
    Size getOriginalSize() const;  // points

private:
    RefPtr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
};

}  // namespace engine
