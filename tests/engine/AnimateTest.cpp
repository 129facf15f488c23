// Frame animations on a sprite: which frame shows when, loops, the original frame coming back,
// endless loops, reverse, and the named cache.
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/Animate.h"
#include "engine/action/AnimationCache.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Four 4 x 4 frames are cut from one 16 x 4 texture. The animations use the first three and the
// sprite starts on the fourth, so seeing frame 3 later means that the original came back.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        mgr = Director::getInstance()->getActionManager();
        // Four bytes a pixel for 16 x 4 pixels: 256 bytes in all.
        std::vector<uint8_t> pixels(16 * 4 * 4, 255);
        texture = Texture2D::createWithData(pixels.data(), 16, 4, false);
        for (int i = 0; i < 4; ++i)
            frames.emplace_back(SpriteFrame::createWithTexture(texture, Rect(i * 4.0f, 0, 4, 4)));
        sprite = Sprite::createWithSpriteFrame(frames[3]);  // its own frame: the fourth
    }
    void TearDown() override {
        sprite = nullptr;
        frames.clear();
        texture = nullptr;
        AnimationCache::destroyInstance();
        AutoreleasePool::getInstance().clear();
        Director::destroyInstance();
    }
    // Frames 0, 1, 2 at 0.1 s each.
    Animation* threeFrames(int loops, bool restore) {
        Animation* a = Animation::createWithSpriteFrames({frames[0], frames[1], frames[2]}, 0.1f, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }
    // Compares frame objects by address, not by content, and gives -1 when the sprite shows none
    // of the fixture's frames.
    int shownFrame() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->getSpriteFrame() == frames[i].get()) return static_cast<int>(i);
        return -1;
    }
    // Steps until each listed step number and checks the frame shown then.
    void expectFrames(const std::vector<std::pair<int, int>>& stepAndFrame, int& stepNo) {
        // stepNo belongs to the caller, so a later call carries on where this one stopped. Steps
        // must be listed in rising order: one already passed would be checked against the present
        // frame.
        for (auto [step, frame] : stepAndFrame) {
            while (stepNo < step) {
                mgr->update(1.0f / 60);
                ++stepNo;
            }
            EXPECT_EQ(shownFrame(), frame) << "on step " << step;
        }
    }

    ActionManager* mgr = nullptr;
    RefPtr<Texture2D> texture;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<Sprite> sprite;
};

}  // namespace

TEST_F(AnimateTest, TwoPassesThenTheOriginalFrameComesBack) {
    AnimationCache::getInstance()->addAnimation(threeFrames(2, true), "blob");
    Animate* anim = Animate::create(AnimationCache::getInstance()->getAnimation("blob"));
    ASSERT_NE(anim, nullptr);
    // Two passes of three frames at 0.1 s.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.6f);
    mgr->addAction(anim, sprite, false);
    int stepNo = 0;
    // Step s shows elapsed (s - 1) / 60 s.
    expectFrames({{1, 0}, {4, 0}, {10, 1}, {16, 2}, {22, 0}, {28, 1}, {34, 2}, {36, 2}}, stepNo);
    // Step 36 is at 35 / 60 = 0.583 s, still inside the last frame. Step 37 reaches 0.6 s, which
    // ends the action and restores frame 3 in that same step.
    EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(sprite), 1u);
    expectFrames({{37, 3}}, stepNo);
    EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(sprite), 0u);
}

TEST_F(AnimateTest, KeepsTheLastFrameUnlessAskedToRestore) {
    mgr->addAction(Animate::create(threeFrames(1, false)), sprite, false);
    int stepNo = 0;
    // The single pass ends at 0.3 s, on step 19, so step 40 looks well after the end.
    expectFrames({{40, 2}}, stepNo);
}

TEST_F(AnimateTest, EndlessLoopsUntilStopped) {
    Animate* anim = Animate::create(threeFrames(Animation::LOOP_FOREVER, true));
    mgr->addAction(anim, sprite, false);
    int stepNo = 0;
    // 0.3 s a pass: the 34th begins at 9.9 s (step 595); no drift after ten seconds.
    expectFrames({{16, 2}, {22, 0}, {598, 0}, {604, 1}, {610, 2}}, stepNo);
    EXPECT_FALSE(anim->isDone());
    // An endless animation does not finish by itself, so the original frame comes back through
    // stop().
    anim->stop();
    EXPECT_EQ(shownFrame(), 3);
}

TEST_F(AnimateTest, ReversePlaysTheFramesBackwards) {
    mgr->addAction(Animate::create(threeFrames(1, false))->reverse(), sprite, false);
    int stepNo = 0;
    // The steps fall mid-frame, at 0.05, 0.15 and 0.25 s, away from the moments when the frame
    // changes.
    expectFrames({{4, 2}, {10, 1}, {16, 0}}, stepNo);
}
