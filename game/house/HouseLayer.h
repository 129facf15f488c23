// The achievement house: a level scene on its own map with no enemies and no end. The player's
// hero walks past one pedestal per achievement and the decorations the shop sells (in colour once
// bought, grey until then); standing at a pedestal shows its panel, where a finished
// achievement's reward is claimed.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/level/GameLayer.h"

class MyAchievement;

class HouseLayer : public GameLayer {
public:
    static engine::Scene* createScene();
    static HouseLayer* create();
    HouseLayer() = default;
    ~HouseLayer() override;
    bool init() override;
    void update(float dt) override;

    void initUIs() override;
    void initDatas() override;
    void addBornPos(const engine::Vec2& position) override;
    void updateObjects(float dt) override;
    using GameLayer::initObjects;
    void initObjects();

    void addAchievement(const engine::Vec2& position, const std::string& id);
    void addDecoration(const engine::Vec2& position, const std::string& name);
    void checkCollsion();
    void share();
    void capture(bool succeeded, const std::string& path);

    MyAchievement* findAchievement(const std::string& id) const;

    std::vector<engine::RefPtr<MyAchievement>> achievementsInHouse;
    engine::Vec2 bornPos;
    std::vector<engine::Node*> decorations;  // in the map, by number (1-based order of the map)
};

// The house while it runs, or null.
extern HouseLayer* houseLayer;
