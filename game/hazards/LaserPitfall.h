// Type 6 ("Laser"): a beam stretched between two emitters that sweeps back and forth along a row
// (axis 0) or a column (axis 3) at 200 points a second. After every third turn it goes dark for its
// wait time; in the last second of the wait both emitters glow, faster and faster, before the beam
// comes back. It always runs, wherever the hero is, and the trap shield does not stop it.
//
// The trap node is the first emitter; the beam and the second emitter are sprites of their own in
// the object layer that move with it. The glows run under the trap's own scheduler and action
// manager, so that speeding that scheduler up speeds up the glows alone.
#pragma once
#include "engine/base/Ref.h"
#include "game/core/Pitfall.h"

namespace engine {
class Sprite;
class Scheduler;
class ActionManager;
}  // namespace engine

class LaserPitfall : public Pitfall {
public:
    engine::RefPtr<engine::Sprite> beamSprite;     // "jiguang.png", in the object layer
    engine::RefPtr<engine::Sprite> anotherSprite;  // the second emitter "laser.png", in the object layer
    engine::Vec2 startPos, endPos;                 // the left or lower end, the right or upper end
    engine::Vec2 anotherPos;                       // where the second emitter stands
    int axis = 0;                                  // 0 sweeps along x, 3 along y
    float waitTime = 0, waitTimer = 0;             // seconds dark after the third turn
    bool isWaiting = false;
    bool isMoveLeft = false, isMoveRight = false, isMoveUp = false, isMoveDown = false;
    float dy = 0, dx = 0;                         // this frame's displacement
    engine::RefPtr<engine::Sprite> glow1, glow2;  // "laser1.png" on each emitter
    int backCount = 0;                            // turns since the last wait, 0..2

    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 3;
    static constexpr float kSweepSpeed = 200;  // points per second
    static constexpr int kEmitterTag = 100;

    static LaserPitfall* createWithType(PitfallType type);
    ~LaserPitfall() override;
    bool init() override { return Node::init(); }
    bool initPitfall(PitfallType type);

    virtual engine::Vec2 getStartPos() const { return startPos; }
    virtual void setStartPos(const engine::Vec2& p) { startPos = p; }
    virtual engine::Vec2 getEndPos() const { return endPos; }
    virtual void setEndPos(const engine::Vec2& p) { endPos = p; }
    virtual engine::Vec2 getAnotherPos() const { return anotherPos; }
    virtual void setAnotherPos(const engine::Vec2& p) { anotherPos = p; }

    void setGameContent(LevelServices* layer) override;
    void ai(float dt) override;
    // The plain node's box (zero-sized, at the position): the beam is what hurts.
    engine::Rect getBoundingBox() const override;

    // The wait after every third turn; one that is no number is taken as 0 (one line says so).
    void setWaitTime(float seconds);
    // Chooses the axis, the first direction and the order of the ends from the trap's position P
    // and the end point E: on one row it sweeps along x, on one column along y, the start being
    // the left or lower of the two. False (and nothing set) when P and E share neither.
    bool initSweep(const engine::Vec2& p, const engine::Vec2& e);
    void resetRot();
    void idle();
    void dealBackCount();

    engine::Scheduler* getPrivateScheduler() const { return scheduler_.get(); }

private:
    void showGlows(bool on);
    engine::Sprite* addGlow(engine::Sprite* emitter, float yOffset);
    engine::RefPtr<engine::Scheduler> scheduler_;
    engine::RefPtr<engine::ActionManager> actions_;
};
