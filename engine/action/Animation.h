// Animation: the data of a frame animation: sprite frames, each shown for a number of delay units,
// the length of one unit in seconds, how many passes to play (LOOP_FOREVER: until stopped), and
// whether the sprite's own frame comes back when it ends. Played on a sprite by Animate.
#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    static constexpr int LOOP_FOREVER = -1;

    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1;
    };

    static Animation* create();
    // Each frame one unit long; null frames are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             int loops = 1);
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, int loops);
    Animation* clone() const;

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    const std::vector<Frame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const { return totalDelayUnits_; }
    // Seconds of one pass.
    float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }
    // Passes to play: 1 or more, or LOOP_FOREVER (any negative value). 0 counts as 1.
    void setLoops(int loops) { loops_ = loops; }
    int getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    float totalDelayUnits_ = 0;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
