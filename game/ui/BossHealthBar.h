// A boss's name and hit points across the top of the screen while it fights the hero: the HUD's
// bar frame with a red fill cut to the share of hit points left, the name over it. The level
// hands it the boss that is awake each frame (none hides it).
#pragma once
#include "engine/scene/Node.h"
#include "game/core/GameTypes.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class BossHealthBar : public engine::Node {
public:
    static BossHealthBar* create();
    bool init() override;

    // The boss of behaviour `ai` with `hp` of `maxHp` hit points; hide() takes the bar away.
    void show(GameObjectAIType ai, int hp, int maxHp);
    void hide() { setVisible(false); }
    // What the bar calls each boss, by its behaviour.
    static const char* nameOf(GameObjectAIType ai);
    // The share of hit points the fill shows, 0 to 1.
    float shown() const { return shown_; }

private:
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* fill_ = nullptr;
    engine::Label* name_ = nullptr;
    float fillWidth_ = 0;
    float shown_ = 0;
};
