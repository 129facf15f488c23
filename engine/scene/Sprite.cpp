/*
 * Keeps a four-vertex quad in step with a region of a texture and submits it to the renderer.
 * Successful initialisers all reach the three-argument setTextureRect, which stores the region and
 * rebuilds positions, texture coordinates and colour from the members; later setters rebuild just
 * the parts they affect. Regions are held in points and scaled to pixels where texture pixels
 * matter. Drawing works on a transformed copy, so the stored quad stays in node space from one
 * draw to the next.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeServices.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {

Texture2D* loadTexture(const std::string& filename) {
    if (TextureCache* cache = NodeServices::get()->getTextureCache()) return cache->addImage(filename);
    logError("sprite", "cannot load \"%s\": no texture cache", filename.c_str());
    return nullptr;
}

SpriteFrame* findFrame(const std::string& name) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return f;
    logError("sprite", "no sprite frame named \"%s\"", name.c_str());
    return nullptr;
}

// Pixels per point. A zero or negative factor falls back to 1, so regions are not collapsed or
// mirrored by the multiplication.
float contentScale() {
    float s = NodeServices::get()->getContentScaleFactor();
    return s > 0 ? s : 1;
}

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

// The object joins the autorelease pool only once initialisation succeeds; until then this
// function owns it and must delete it on failure. The factories below follow the same pattern, so
// callers get either an autoreleased sprite or null.
Sprite* Sprite::create(const std::string& filename) {
    auto* s = new Sprite();
    if (s->initWithFile(filename)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture, rect, rotated)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* s = new Sprite();
    if (s->initWithSpriteFrameName(name)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // With an empty region draw() returns early, so a sprite made this way submits nothing until
    // it is given a region or frame.
    setTextureRect(Rect::ZERO);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* t = loadTexture(filename);
    return t && initWithTexture(t);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size s = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height));
}

// Unlike the overload above, this one accepts a null texture: the quad then gets its size from the
// rect and zero texture coordinates.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    texture_ = texture;
    frame_.reset();
    // Cleared directly rather than through the setters, because setTextureRect below rebuilds the
    // whole quad anyway.
    flippedX_ = flippedY_ = false;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // Must follow initWithTexture, which clears frame_. This call stores the frame and replaces
    // the plain rect size with the frame's offset and original size.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) { return initWithSpriteFrame(findFrame(name)); }

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    if (frame->getTexture() != texture_.get()) texture_ = frame->getTexture();
    // Set before setTextureRect, whose geometry step reads the offset.
    unflippedOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* f = findFrame(name)) setSpriteFrame(f);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (frame_) return frame_.get();
    float s = contentScale();
    // The members are in points, so each is multiplied by the content scale. The new frame is not
    // kept in frame_, so every call without a set frame builds another one.
    return SpriteFrame::create(texture_.get(), Rect(rect_.origin * s, rect_.size * s), rectRotated_,
                               unflippedOffset_ * s, contentSize_ * s);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    // A different frame object still counts as displayed if it shows the same region of the same
    // texture with the same rotation; offset and original size are not compared.
    return frame == frame_.get() || (frame->getTexture() == texture_.get() && frame->getRect().equals(rect_) &&
                                     frame->isRotated() == rectRotated_);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    // The region stays the same in points, but its coordinates are fractions of the texture's
    // pixel size and must be recomputed for the new texture.
    updateQuadTexCoords();
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture2D* t = loadTexture(filename)) setTexture(t);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // The content size has to be in place before updateQuadGeometry, which centres the region
    // inside it.
    setContentSize(untrimmedSize);
    updateQuadGeometry();
    updateQuadTexCoords();
    updateQuadColor();
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    updateQuadGeometry();
    updateQuadTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateQuadGeometry();
    updateQuadTexCoords();
}

void Sprite::updateQuadGeometry() {
    // The trimmed picture is centred in the original size, shifted by the frame's offset; a flip
    // mirrors the offset too, so the picture stays where the artist put it, mirrored.
    Vec2 off = unflippedOffset_;
    if (flippedX_) off.x = -off.x;
    if (flippedY_) off.y = -off.y;
    // For a content width of 100, a region width of 60 and an offset of 5, the quad runs from 20 +
    // 5 = 25 to 85. Flipped, it runs from 20 - 5 = 15 to 75, the exact mirror image within the
    // 100.
    offsetPosition_ = Vec2((contentSize_.width - rect_.size.width) * 0.5f + off.x,
                           (contentSize_.height - rect_.size.height) * 0.5f + off.y);
    float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    quad_[0].vertices = Vec2(x1, y1);
    quad_[1].vertices = Vec2(x2, y1);
    quad_[2].vertices = Vec2(x1, y2);
    quad_[3].vertices = Vec2(x2, y2);
}

void Sprite::updateQuadTexCoords() {
    if (!texture_) {
        for (auto& v : quad_) v.u = v.v = 0;
        return;
    }
    float s = contentScale();
    float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    Rect r(rect_.origin * s, rect_.size * s);
    // v = 0 is the texture's top row (images are uploaded top row first).
    if (!rectRotated_) {
        // With a scale of 2, a region at x 10 and 20 wide covers pixels 20 to 60; in a texture 200
        // pixels wide that gives l = 0.1 and rt = 0.3. A flip swaps the two edges and leaves the
        // vertices where they are.
        float l = r.origin.x / tw, rt = (r.origin.x + r.size.width) / tw;
        float t = r.origin.y / th, b = (r.origin.y + r.size.height) / th;
        if (flippedX_) std::swap(l, rt);
        if (flippedY_) std::swap(t, b);
        quad_[0].u = l;
        quad_[0].v = b;
        quad_[1].u = rt;
        quad_[1].v = b;
        quad_[2].u = l;
        quad_[2].v = t;
        quad_[3].u = rt;
        quad_[3].v = t;
    } else {
        // Stored turned 90 degrees clockwise: the picture's bottom-left corner is the region's
        // top-left, its top edge runs down the region's right side.
        float l = r.origin.x / tw, rt = (r.origin.x + r.size.height) / tw;
        // The rect keeps the upright picture's size, so in the texture its height runs across and
        // its width runs down: a 40 by 20 pixel picture occupies 20 columns and 40 rows.
        float t = r.origin.y / th, b = (r.origin.y + r.size.width) / th;
        float bl[2] = {l, t}, br[2] = {l, b}, tl[2] = {rt, t}, tr[2] = {rt, b};
        // Whole corners are swapped here, not single edges, because the picture's horizontal axis
        // lies along the texture's vertical one: flipping in x exchanges t and b.
        if (flippedX_) {
            std::swap(bl, br);
            std::swap(tl, tr);
        }
        if (flippedY_) {
            std::swap(bl, tl);
            std::swap(br, tr);
        }
        quad_[0].u = bl[0];
        quad_[0].v = bl[1];
        quad_[1].u = br[0];
        quad_[1].v = br[1];
        quad_[2].u = tl[0];
        quad_[2].v = tl[1];
        quad_[3].u = tr[0];
        quad_[3].v = tr[1];
    }
}

// Scales each channel by opacity to suit the premultiplied default blend. A channel of 200 at
// opacity 128 becomes 200 * 128 / 255 = 100, rounded down; the product is computed in unsigned, so
// it cannot overflow a byte before the division.
void Sprite::updateQuadColor() {
    unsigned a = displayedOpacity_;
    Color4B c(static_cast<uint8_t>(displayedColor_.r * a / 255), static_cast<uint8_t>(displayedColor_.g * a / 255),
              static_cast<uint8_t>(displayedColor_.b * a / 255), static_cast<uint8_t>(a));
    for (auto& v : quad_) v.colors = c;
}

// The base call comes first here and in the three overrides below, since updateQuadColor reads the
// displayed values the base class maintains. Without the rebuild the vertices would keep their old
// colour.
void Sprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    updateQuadColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColor();
}

void Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
    updateQuadColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuadColor();
}

// Only positions are transformed; colours and texture coordinates are copied unchanged.
void Sprite::getWorldQuad(const AffineTransform& m, V2F_C4B_T2F out[4]) const {
    for (int i = 0; i < 4; ++i) {
        out[i] = quad_[i];
        out[i].vertices = m.apply(quad_[i].vertices);
    }
}

RenderState Sprite::getRenderState() const {
    RenderState s;
    s.texture = texture_.get();
    s.program = programState_.get();
    s.blend = blend_;
    return s;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!renderer || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    V2F_C4B_T2F w[4];
    getWorldQuad(transform, w);
    // A visible rect without width turns culling off. In that case, and on the early return above,
    // insideBounds_ keeps its previous value.
    if (renderer->getVisibleRect().size.width > 0) {
        float minX = w[0].vertices.x, maxX = minX, minY = w[0].vertices.y, maxY = minY;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, w[i].vertices.x);
            maxX = std::max(maxX, w[i].vertices.x);
            minY = std::min(minY, w[i].vertices.y);
            maxY = std::max(maxY, w[i].vertices.y);
        }
        // Tests the upright box around the four transformed corners, since the transform may
        // rotate the quad. A rotated sprite whose box overlaps the visible rect is still submitted
        // even if its quad misses it.
        insideBounds_ = Rect(minX, minY, maxX - minX, maxY - minY).intersectsRect(renderer->getVisibleRect());
        if (!insideBounds_) return;
    }
    renderer->addQuads(globalZOrder_, getRenderState(), w, 1);
}

}  // namespace engine
