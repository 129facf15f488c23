// The level panel of one chapter, laid over the chapter menu: up to seventeen levels on two
// swipeable pages, each with its lock or its best stars, page arrows and dots, shooting stars
// behind the panel, and the life check before a level starts through the loading scene.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class PageView;
class Ref;
class Sprite;
}  // namespace engine
class FocusNavigator;
class GameWorldMenu;
class LevelButton;

class GameLevelMenu : public engine::Layer {
public:
    static constexpr int kPages = 2;
    static constexpr float kBurstInterval = 0.8f;
    static constexpr float kTurnThreshold = 100;
    static constexpr const char* kNoLifeMessage = "no enough life, please go to shop to get";

    static GameLevelMenu* create();
    bool init() override;

    void onButtonClicked(engine::Ref* sender, int touchType);
    void onPressLevel(int level);
    void pageViewEvent(engine::Ref* sender, int eventType);
    void changeUIs();
    void showMsg(const std::string& text);
    void setDifferentPos(engine::Sprite* star);
    void addLiuXing();

    engine::Sprite* leftArrow = nullptr;
    engine::Sprite* rightArrow = nullptr;
    int pageCount = kPages;
    std::vector<engine::Sprite*> dots;
    std::vector<engine::Sprite*> liuXing;  // the current burst
    float burstInterval = kBurstInterval;
    GameWorldMenu* worldMenu = nullptr;
    engine::PageView* pageView = nullptr;
    FocusNavigator* navigator = nullptr;

private:
    void close();
};
