// LayerColor: a layer filled with one colour (dimmers behind dialogs, backgrounds). The colour's
// alpha is the layer's opacity.
#pragma once
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();  // transparent, screen-sized
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    using Layer::init;
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
