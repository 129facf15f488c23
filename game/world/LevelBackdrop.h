// The level's camera and backdrop: the chapter's picture, clouds, ground strip and parallax
// layers behind (and for chapter 3 one in front of) the map, the camera that follows the hero by
// moving the map, and the drifting clouds. The level scene owns one and hands it the hero's
// position each frame; the pictures are children of the scene node given to init.
#pragma once
#include <array>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class FarBackground;
class GameMap;

class LevelBackdrop {
public:
    engine::Sprite* background = nullptr;  // the chapter's picture; null when its frame is missing
    std::array<engine::Sprite*, 5> clouds{};
    std::vector<engine::RefPtr<FarBackground>> farBackgrounds;

    LevelBackdrop();
    ~LevelBackdrop();
    LevelBackdrop(const LevelBackdrop&) = delete;
    LevelBackdrop& operator=(const LevelBackdrop&) = delete;

    // Builds chapter `chapter`'s backdrop into `scene` for a map of the given size (points).
    void init(engine::Node* scene, int chapter, float mapWidth, float mapHeight);
    // The camera step: the map centres `heroPosition` (kept inside the map) and the layers slide
    // after it, the chapter-3 hills also following the hero's body centre height.
    void follow(GameMap* map, const engine::Vec2& heroPosition, float heroCentreY, float dt);
    void moveBg(FarBackground* layer, float offsetX, float factor, float dt);
    void moveClouds(float dt);
    void resetClouds(engine::Sprite* cloud);
};
