// Sprite: a textured quad. Made from an image file (through the texture cache), a texture (and a
// rect of it), a sprite frame or a frame name (through the sprite-frame cache). Rotated and trimmed
// frames are honoured: the content size is the frame's original size and the trimmed quad sits at
// the frame's offset inside it. Flip, colour and opacity (premultiplied into the vertex colour),
// blend function and program state; a sprite outside the visible rect submits nothing.
#pragma once
#include <string>

#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // --- frame and texture ---
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& name);
    // The frame shown (a new frame describing the texture rect when none was set).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    virtual void setTexture(Texture2D* texture);
    virtual void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_.get(); }
    // Rect in points of the texture; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the trimmed quad starts inside the content rect (points).
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    // --- appearance ---
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Null draws with the built-in program.
    virtual void setGLProgramState(GLProgramState* state) { programState_ = state; }
    GLProgramState* getGLProgramState() const { return programState_.get(); }

    // --- drawing ---
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    // The quad in node space (bl, br, tl, tr), premultiplied colour included.
    const V2F_C4B_T2F* getQuad() const { return quad_; }
    // The quad in world space under `transform`, and the state it draws with; for sprites that
    // submit extra commands of their own.
    void getWorldQuad(const AffineTransform& transform, V2F_C4B_T2F out[4]) const;
    RenderState getRenderState() const;
    // Whether the last draw found the sprite inside the visible rect.
    bool isInsideBounds() const { return insideBounds_; }

    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

protected:
    void updateQuadGeometry();
    void updateQuadTexCoords();
    void updateQuadColor();

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    RefPtr<GLProgramState> programState_;
    Rect rect_;  // points, in the texture
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // the frame's offset (points)
    Vec2 offsetPosition_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    V2F_C4B_T2F quad_[4];
    bool insideBounds_ = true;
};

}  // namespace engine
