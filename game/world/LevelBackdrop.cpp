/*
 * Builds a chapter's backdrop from sprites and parallax layers, then shifts it as the hero and the
 * clouds move. init comes first, since it fills the cloud slots and the layer list that the
 * per-frame steps walk; a missing picture leaves a null that they skip. follow moves the map, then
 * eases each layer towards a target worked out from the hero's position, while moveClouds drifts
 * the clouds by elapsed time alone.
 */
#include "game/world/LevelBackdrop.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/VisibleRect.h"
#include "game/world/FarBackground.h"
#include "game/world/GameMap.h"
#include "game/world/MapUtil.h"

using engine::Sprite;
using engine::Vec2;

namespace {

// Returns null after logging when the frame is missing, so callers test the result and leave that
// picture out.
Sprite* frameSprite(const std::string& name) {
    Sprite* s = Sprite::createWithSpriteFrameName(name);
    if (!s) engine::logError("backdrop", "no sprite frame \"%s\"", name.c_str());
    return s;
}

struct LayerRow {
    FarBackgroundType type;
    float factor;
    float verticalFactor;  // < 0: 1000 / map height
    Vec2 position;
    int z;
};

constexpr LayerRow kNearChapters[] = {
    {Far_Layer_3, 0.1f, 0, {0, 170}, 0},
    {Far_Layer_2, 0.3f, 0, {0, 105}, 0},
    {Far_Layer_1, 0.5f, 0, {0, 105}, 0},
    {Far_Layer_0, 0.7f, 0, {0, 0}, 0},
};
constexpr LayerRow kChapter3[] = {
    {Far_Layer_4, 0.8f, -1, {0, 0}, 0},
    {Far_Layer_5, 0.9f, -1, {0, 0}, 0},
    {Far_Layer_6, 0.95f, 1.0f, {0, 0}, 2},
};

// Indexed like the cloud slots and multiplied by dt, so the first cloud drifts fastest.
constexpr float kCloudSpeeds[5] = {80, 60, 50, 40, 30};

}  // namespace

LevelBackdrop::LevelBackdrop() = default;
LevelBackdrop::~LevelBackdrop() = default;

void LevelBackdrop::init(engine::Node* scene, int chapter, float mapWidth, float mapHeight) {
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    const float wv = visible.width, vh = visible.height;
    engine::log("SCREEN_WIDTH %f SCREEN_HIGH %f", wv, vh);

    char name[32];
    std::snprintf(name, sizeof name, "l%d_bg.jpg", chapter);
    background = frameSprite(name);
    if (background) {
        background->setPosition(wv * 0.5f, vh * 0.5f);
        // Taller than 640 points scales it up to the height; a wider screen than the picture
        // (20:9 phones) scales it up to the width as well, so no edge of the sky shows black.
        const engine::Size bs = background->getContentSize();
        // For example, a 1136 x 640 picture on a 1600 x 720 screen gets the larger of 1.125 and
        // 1.41, so the width decides. The size checks avoid dividing by zero.
        float scale = std::max(vh > 640 ? vh / 640 : 1.0f, bs.width > 0 ? wv / bs.width : 1.0f);
        if (bs.height > 0) scale = std::max(scale, vh / bs.height);
        if (scale != 1.0f) background->setScale(scale);
        scene->addChild(background, 0);
    }

    if (chapter == 1 || chapter == 2) {
        static constexpr Vec2 kCloudPlaces[5] = {
            {0.3f, 0.8f}, {0.7f, 0.75f}, {0.7f, 0.7f}, {0.4f, 0.6f}, {0.5f, 0.55f}};
        for (int i = 0; i < 5; ++i) {
            std::snprintf(name, sizeof name, chapter == 1 ? "cloud_%d.png" : "l2_cloud_%d.png", i + 1);
            Sprite* cloud = frameSprite(name);
            // Stored even when null, so that each cloud keeps the index of its own speed.
            clouds[static_cast<size_t>(i)] = cloud;
            if (!cloud) continue;
            // With the anchor on the left edge, x is the cloud's left side, which the wrap test in
            // resetClouds relies on.
            cloud->setAnchorPoint(Vec2(0, 0.5f));
            cloud->setPosition(kCloudPlaces[i].x * wv, kCloudPlaces[i].y * vh);
            scene->addChild(cloud, 0);
        }
    }

    if (chapter == 2) {
        if (Sprite* ground = frameSprite("l2_bg_1.png")) {
            ground->setAnchorPoint(Vec2(0.5f, 0));
            ground->setPosition(wv * 0.5f, 50);
            scene->addChild(ground, 0);
        }
    }

    auto addLayers = [&](const LayerRow* rows, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const LayerRow& row = rows[i];
            FarBackground* layer = FarBackground::createWithType(row.type);
            if (!layer) continue;
            layer->initBackgroundChildren(mapWidth, row.factor, chapter);
            // A negative row value scales the map's height to 1000 points: a map 2000 high gives
            // 0.5. A height of zero gives 0 rather than a division by zero.
            layer->verticalFactor =
                row.verticalFactor < 0 ? (mapHeight > 0 ? 1000 / mapHeight : 0) : row.verticalFactor;
            layer->setPosition(row.position);
            scene->addChild(layer, row.z);
            farBackgrounds.emplace_back(layer);
        }
    };
    if (chapter == 3) addLayers(kChapter3, std::size(kChapter3));
    else addLayers(kNearChapters, std::size(kNearChapters));
}

void LevelBackdrop::follow(GameMap* map, const Vec2& heroPosition, float heroCentreY, float dt) {
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    const float wv = visible.width, vh = visible.height;
    const float mapWidth = map->getMapWidth();
    // Keeps the view's centre half a screen away from both map ends. With a 1000-wide screen and a
    // 3000-wide map, a hero at 200 counts as 500 (offset 0) and one at 2900 as 2500 (offset
    // -2000).
    auto followX = [&] { return std::min(std::max(heroPosition.x, wv / 2), mapWidth - wv / 2); };
    const float offsetX = wv / 2 - followX();

    map->setViewpointCenter(heroPosition, dt);

    for (const auto& layer : farBackgrounds) {
        FarBackgroundType type = layer->getMyFarBackgroundType();
        if (type == Far_Layer_4 || type == Far_Layer_5) {
            float x = followX();
            // Works in the 1000-point height that the vertical factor scales to. With vh = 640 and
            // a factor of 0.5, a hero centre at 1000 gives 500 and a target y of -180; the limits
            // keep that target between 0 and -360.
            float y = std::min(std::max(heroCentreY * layer->verticalFactor, vh / 2), 1000 - vh / 2);
            Vec2 target((wv / 2 - x) * layer->factor, vh / 2 - y);
            layer->setPosition(MapUtil::smooth(layer->getPosition(), target, 0.003f, dt));
        } else {
            moveBg(layer.get(), offsetX, layer->factor, dt);
        }
    }
}

void LevelBackdrop::moveBg(FarBackground* layer, float offsetX, float factor, float dt) {
    if (!layer) return;
    Vec2 moved = MapUtil::smooth(layer->getPosition(), Vec2(offsetX * factor, 0), 0.005f, dt);
    // Takes just the x of the smoothed point, so the layer keeps the height init gave it and the
    // target's y of 0 has no effect.
    layer->setPositionX(moved.x);
}

void LevelBackdrop::moveClouds(float dt) {
    for (size_t i = 0; i < clouds.size(); ++i) {
        Sprite* cloud = clouds[i];
        if (!cloud) continue;
        cloud->setPositionX(cloud->getPositionX() - kCloudSpeeds[i] * dt);
        resetClouds(cloud);
    }
}

void LevelBackdrop::resetClouds(Sprite* cloud) {
    if (!cloud) return;
    // A cloud 200 wide wraps once its left edge passes -200, when it is wholly off the screen. It
    // restarts a tenth of a screen beyond the right edge, so it drifts in rather than popping up
    // in view.
    if (cloud->getPositionX() < -cloud->getBoundingBox().size.width)
        cloud->setPositionX(VisibleRect::getVisibleRect().size.width * 1.1f);
}
