// Animate: plays an Animation on a Sprite by setting its frame (Sprite::setSpriteFrame). Its
// duration is one pass times the animation's loops; with LOOP_FOREVER it runs until stopped (in a
// Sequence it then counts as one pass). When the animation asks for it, stopping puts the frame
// the sprite had at the start back. On a node that is not a Sprite it does nothing.
#pragma once
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/action/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;

    Animation* getAnimation() const { return animation_.get(); }
    // The index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return shown_; }

private:
    bool endless() const { return animation_->getLoops() < 0; }
    void showPassFraction(float f);  // f in [0, 1] of one pass

    RefPtr<Animation> animation_;
    std::vector<float> splits_;  // start of each frame as a fraction of one pass
    RefPtr<SpriteFrame> original_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

}  // namespace engine
