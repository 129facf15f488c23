// ProgressTimer: shows part of a sprite by a percentage (0 to 100).
//   BAR     a rectangle growing from `midpoint` (normalised in the sprite) along the axes that
//           `barChangeRate` selects: midpoint (0, 0) with rate (0, 1) fills from the bottom up,
//           midpoint (0.5, 0.5) with rate (1, 0) grows out of the centre sideways.
//   RADIAL  a pie swept clockwise from twelve o'clock around `midpoint` (counter-clockwise when
//           reversed).
// The sprite is not a child: its quad is drawn in the progress timer's own space, which takes
// the sprite's content size. Colour and opacity are the sprite's times this node's.
#pragma once
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    // The sprite quad's vertex at normalised point p, under `transform`.
    V2F_C4B_T2F vertexAt(const Vec2& p, const AffineTransform& transform) const;
    void drawBar(Renderer* renderer, const AffineTransform& transform);
    void drawRadial(Renderer* renderer, const AffineTransform& transform);

    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    Color4B color_;  // of the draw in progress
    std::vector<V2F_C4B_T2F> verts_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
