/*
 * Fills a rectangle of the layer's content size with one colour. The init overloads end in the one
 * that takes a size, which splits the colour into the node's colour and opacity, so later setters
 * and parent cascades also reach the fill. Drawing rebuilds the quad from the displayed values.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/NodeServices.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }
LayerColor* LayerColor::create(const Color4B& color) { return createAutoreleased<LayerColor>(color); }
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() { return init(Color4B(0, 0, 0, 0)); }

bool LayerColor::init(const Color4B& color) {
    Size win = NodeServices::get()->getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // This sets the content size to the window's, so the requested size has to be set after it.
    Layer::init();
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& t, uint32_t) {
    if (!renderer || contentSize_.width <= 0 || contentSize_.height <= 0 || displayedOpacity_ == 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    // At opacity 128 a red of 200 becomes 200 * 128 / 255 = 100, rounded down.
    const uint8_t a = displayedOpacity_;
    // Vertex colours are premultiplied, like every texture.
    Color4B c(static_cast<uint8_t>(displayedColor_.r * a / 255), static_cast<uint8_t>(displayedColor_.g * a / 255),
              static_cast<uint8_t>(displayedColor_.b * a / 255), a);
    V2F_C4B_T2F quad[4] = {
        {t.apply(Vec2(0, 0)), c, 0, 1},
        {t.apply(Vec2(w, 0)), c, 1, 1},
        {t.apply(Vec2(0, h)), c, 0, 0},
        {t.apply(Vec2(w, h)), c, 1, 0},
    };
    RenderState state;
    state.blend = blend_;
    renderer->addQuads(globalZOrder_, state, quad, 1);
}

}  // namespace engine
