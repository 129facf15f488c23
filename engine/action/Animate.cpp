/*
 * Turns action time into a frame index: init() works out where each frame begins within one pass,
 * and showPassFraction() looks up the frame for a given fraction of a pass. A finite animation
 * runs on the ActionInterval clock, and update() cuts the whole run into passes. An endless one
 * keeps its own clock in step(), wraps it by the pass length and never reports itself done.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) {
        logError("action", "Animate needs an animation");
        return false;
    }
    // endless() reads animation_, so this must be set before the passes are counted below.
    animation_ = animation;
    float total = animation->getTotalDelayUnits(), acc = 0;
    splits_.clear();
    for (const Animation::Frame& f : animation->getFrames()) {
        // Three frames of one unit each start at 0, 1/3 and 2/3, so a fraction of 0.5 falls in the
        // second.
        splits_.push_back(total > 0 ? acc / total : 0);
        acc += f.delayUnits;
    }
    int passes = std::max(1, std::abs(animation->getLoops()));
    if (endless()) passes = 1;
    return initWithDuration(animation->getDuration() * static_cast<float>(passes));
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    Animation* r = Animation::create();
    const auto& src = animation_->getFrames();
    for (auto it = src.rbegin(); it != src.rend(); ++it) r->addSpriteFrame(it->spriteFrame, it->delayUnits);
    r->setDelayPerUnit(animation_->getDelayPerUnit());
    r->setLoops(animation_->getLoops());
    r->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(r);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) logError("action", "Animate runs only on a sprite");
    original_ = sprite_ && animation_->getRestoreOriginalFrame() ? sprite_->getSpriteFrame() : nullptr;
    // No frame has index -1, so the first lookup sets a frame even when it is frame 0.
    shown_ = -1;
}

void Animate::stop() {
    if (target_ && sprite_ && original_) sprite_->setSpriteFrame(original_.get());
    original_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

bool Animate::isDone() const { return !endless() && ActionInterval::isDone(); }

void Animate::step(float dt) {
    if (!endless()) {
        ActionInterval::step(dt);
        return;
    }
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    double pass = animation_->getDuration();
    showPassFraction(pass > 0 ? static_cast<float>(std::fmod(elapsed_, pass) / pass) : 1.0f);
}

void Animate::update(float t) {
    if (endless()) {
        showPassFraction(std::clamp(t, 0.0f, 1.0f));
        return;
    }
    // With 2 loops, t = 0.75 is 1.5 passes, so fraction 0.5 of the second pass. At t = 1 the
    // fraction would wrap to 0 and end the run on the first frame, hence this branch.
    if (t >= 1.0f) {
        showPassFraction(1.0f);
        return;
    }
    float passes = static_cast<float>(std::max(1, animation_->getLoops()));
    float lt = std::max(0.0f, t) * passes;
    showPassFraction(lt - std::floor(lt));
}

void Animate::showPassFraction(float f) {
    if (!target_ || !sprite_ || splits_.empty()) return;
    // The last frame that has begun by f.
    int i = static_cast<int>(std::upper_bound(splits_.begin(), splits_.end(), f) - splits_.begin()) - 1;
    i = std::max(i, 0);
    if (i == shown_) return;
    shown_ = i;
    sprite_->setSpriteFrame(animation_->getFrames()[static_cast<size_t>(i)].spriteFrame.get());
}

}  // namespace engine
