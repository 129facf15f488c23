// The level's heads-up display: coins, lives, hit points and the three gold-chest slots in a top
// banner; the direction arrows (left half of the screen) and the jump and attack buttons (right
// half) in the bottom banner; the pause button; and a mini map that follows the hero.
//
// Touches: each half of the screen holds at most one finger, the direction touch and the action
// touch. A control's lit state is its opacity (100 released, 255 pressed), and presses act only on
// the change from released to pressed. Keyboard and gamepad keys press and release the very same
// controls, and so do scripted plays (pressControl / releaseControl); every change a control goes
// through is reported to onControl, whatever caused it, so a play can be recorded and replayed.
//
// The level scene calls update() from its own frame step; the HUD schedules nothing itself.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Layer.h"

namespace engine {
class ClippingNode;
class DrawNode;
class EventListenerKeyboard;
class Label;
class MenuItemSprite;
class Sprite;
class Touch;
}  // namespace engine
class GameSettings;
class LevelServices;
class Hero;

class HudLayer : public engine::Layer {
public:
    // The controls a player (finger, mouse, key, pad or script) can press. Same order as the level
    // script's commands.
    enum class Control { Left, Right, Jump, Attack, Pause };

    static constexpr uint8_t kReleased = 100;
    static constexpr uint8_t kPressed = 255;

    // ---- fields ------------------------------------------------------------------------------
    LevelServices* delegate = nullptr;  // not owned
    engine::ClippingNode* miniMapClip = nullptr;
    engine::DrawNode* debugDraw = nullptr;
    engine::Label* coinsLabel = nullptr;
    engine::Label* hpLabel = nullptr;
    engine::Label* lifeLabel = nullptr;
    bool isMiniMapEnabled = true;
    // Where the tutorial points: the controls and the chest slot, in world space.
    engine::Vec2 leftPos, rightPos, attackPos, jumpPos, chestPos;
    char miniMapPath[100] = {};
    engine::Sprite* leftArrow = nullptr;
    engine::Sprite* rightArrow = nullptr;
    engine::Sprite* attackButton = nullptr;
    engine::Sprite* jumpButton = nullptr;
    engine::MenuItemSprite* pauseItem = nullptr;
    engine::RefPtr<engine::Touch> directionTouch;  // held so a finger that ended can never dangle
    engine::RefPtr<engine::Touch> actionTouch;
    engine::Sprite* miniMapPicture = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> chestIcons;  // exactly three
    engine::Sprite* heroMarker = nullptr;
    Hero* cachedHero = nullptr;
    float pictureHeight = 0, pictureWidth = 0, windowWidth = 0, windowHeight = 0;

    // Told of every effective press and release of a control (a press that lit it, or the pause
    // firing; a release that darkened it).
    std::function<void(Control, bool pressed)> onControl;

    // ---- creation ------------------------------------------------------------------------------
    static HudLayer* create();
    HudLayer() = default;
    ~HudLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual void initUIs();
    virtual void initDatas();
    virtual void initSpecails();
    virtual void setDelegate(LevelServices* layer) { delegate = layer; }
    virtual void initTopBanner();
    virtual void initBottomBanner();
    void initMiniMap();
    void initMinMapPos() {}

    // ---- displays ----------------------------------------------------------------------------
    void updateCoins();
    void updateLife();
    void updateHp();
    void updateBaoXiang();
    void showDebugBox(const engine::Rect& rect);
    void update(float dt) override;

    // ---- the touch model ---------------------------------------------------------------------
    void dealWithTouchBeginAndMove(const std::vector<engine::Touch*>& touches);
    void dealWithTouchEnd(const std::vector<engine::Touch*>& touches);
    void directionTouchEnd();
    void actionTouchEnd();
    void goLeft();
    void goRight();
    void jump();
    void attack();

    // ---- keys and scripted play --------------------------------------------------------------
    // Exactly what a finger does on that control.
    void pressControl(Control c);
    void releaseControl(Control c);
    bool isPressed(Control c) const;
    // Every control up and every held key and finger forgotten (play going on after a rewind,
    // whatever the brought-back HUD held).
    void letGoOfEverything();
    // The practice rewind's button, named "rewind": shown (left of pause) when the level says the
    // assist is on; where it is on screen, in design points (empty while there is none).
    void showRewindButton();
    engine::Rect rewindButtonRect() const;
    engine::Node* rewindButton = nullptr;
    // A key or gamepad button went down or up (the HUD's keyboard listener calls it; scripts may).
    // True when the key drives a control.
    bool keyEvent(engine::KeyCode key, bool down);
    static bool controlForKey(engine::KeyCode key, Control& out);

    // The player's touch layout (places, sizes, opacity) over the HUD's own; the two halves then
    // give a finger to the nearer button of its half instead of splitting at the designed gaps.
    void applyTouchLayout(const GameSettings& settings);

private:
    Hero* hero() const;
    bool isRewindFinger(const engine::Touch* t) const;
    engine::Vec2 rewindPlace_;
    float rewindSize_ = 0;
    bool isLit(const engine::Sprite* s) const;
    void light(engine::Sprite* s, bool on) const;
    bool layoutMoved_ = false;
    float fit_ = 1;  // the controls' shrink on a screen narrower than the design
    uint8_t releasedOpacity_ = kReleased, pressedOpacity_ = kPressed;
    void report(Control c, bool pressed);
    void firePause();
    engine::Sprite* spriteOf(Control c) const;
    // Keys held now, by the half of the screen they drive; the last one pressed wins.
    std::vector<engine::KeyCode> heldDirectionKeys_, heldActionKeys_, heldPauseKeys_;
    // Keys reach the HUD before any overlay of the level (the pause overlay): a key that dismisses
    // the overlay finds the level still paused here and so presses nothing under it.
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
