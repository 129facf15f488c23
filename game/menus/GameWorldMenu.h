// Chapter selection, the hub between the title and play: three chapters open or locked, the coin
// balance, the count of finished achievements, and buttons for the house, the shop, weapon and
// hero choice and the way back to the title. An open chapter lays its level panel over it.
#pragma once
#include "engine/scene/Layer.h"
#include "game/core/CoinsShown.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Scene;
class Sprite;
}  // namespace engine
class FocusNavigator;

class GameWorldMenu : public engine::Layer, public CoinsShown {
public:
    static constexpr int kButtonMenuTag = 10001;

    static engine::Scene* createScene();
    static GameWorldMenu* create();
    bool init() override;
    ~GameWorldMenu() override;

    void onPressLevel1Btn(engine::Ref* sender);
    void onPressLevel2Btn(engine::Ref* sender);
    void onPressLevel3Btn(engine::Ref* sender);
    void onPressLevel4Btn(engine::Ref* sender);
    bool isPassLevel(const std::string& levelKey);
    void showLevels();
    // Opens the chapter's level panel whether or not the chapter is open (--scene).
    void openChapter(int chapter);
    void changeUIs();
    void resetUIs();
    void showShopLayer();
    void showWeaponLayer();
    void showHeroLayer();
    void setCoinsMenuVisible(bool visible) override;
    void updateCoins() override;
    void updateAchievementLabel();
    void onEnterTransitionDidFinish() override;
    // The first visit leads a new player to the shop button and into the shop.
    void showShopGuideLayer();

    engine::Sprite* background = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::MenuItemSprite* chapter2 = nullptr;
    engine::MenuItemSprite* chapter3 = nullptr;
    engine::MenuItemSprite* continued = nullptr;
    engine::Sprite* coinIcon = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* achievementLabel = nullptr;
    FocusNavigator* navigator = nullptr;
    engine::Node* shopGuide = nullptr;

private:
    // Pop-ups over this menu sit at (0, visible height × 0.1), z-order 1000.
    void addPopup(engine::Node* layer);
};
