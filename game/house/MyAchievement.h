// One trophy in the achievement house: its icon on a pedestal under glass, filling with colour
// from the bottom as the achievement's stored count nears its target, a looping trophy animation,
// and a detail panel (title, description, progress, reward) that fades in while the hero stands
// at it. A finished achievement's reward is claimed from the panel, once.
#pragma once
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class Label;
class Menu;
class ProgressTimer;
class SkeletonAnimation;
}  // namespace engine
class HouseLayer;

class MyAchievement : public engine::Sprite {
public:
    static MyAchievement* createWithIDName(const std::string& id);
    bool initMyAchievement(const std::string& id);

    // Builds the progress bar, pedestal, glass, animation and panel beside the trophy (in its
    // parent, the house's map), then the panel's content.
    void initDatas();
    void resetUI();
    void updateText();
    // Cuts text into pieces of `width` bytes, one per line.
    static std::string myWrap(const std::string& text, int width);
    void getReward();
    void showDetail();
    void hideDetail();

    void setGameContent(HouseLayer* house) { house_ = house; }
    HouseLayer* getGameContent() const { return house_; }
    bool isFinished() const { return count >= target; }

    std::string id, title, description, colorFrame;
    int reward = 0, target = 0, count = 0;
    engine::SkeletonAnimation* animation = nullptr;
    engine::Label* textLabel = nullptr;
    engine::ProgressTimer* progress = nullptr;
    engine::Sprite* panel = nullptr;
    bool isBusy = false;
    engine::Menu* rewardMenu = nullptr;

private:
    HouseLayer* house_ = nullptr;
};
