// A sprite that always appears through one shader effect: the effect's program state becomes its
// own, and around its regular quad it queues an extra quad with the effect's state, before and
// after, as long as it is inside the visible area.
#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/audio/Effect.h"

class EffectSprite : public engine::Sprite {
public:
    static EffectSprite* create(const std::string& frameName);
    static EffectSprite* createWithPath(const std::string& path);

    void setEffect(Effect* effect);
    Effect* getEffect() const { return effect_.get(); }
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform, uint32_t flags) override;

private:
    engine::RefPtr<Effect> effect_;
};
