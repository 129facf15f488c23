// The rotating blade: a bar of three pictures turning about its left end at 60 degrees a second.
// Only its far end hurts, and the trap shield does not help against it.
#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"
#include "game/core/HeroContact.h"
#include "game/core/LevelServices.h"
#include "game/hazards/CommonPitfall.h"
#include "game/hazards/PitfallArt.h"

void CommonPitfall::initRotator() {
    engine::Sprite* left = pitfallart::frameSprite("rot_left.png");
    left->setPosition(0, 0);  // its centre is the pivot of the bar
    addChild(left, 1);
    const float leftW = left->getContentSize().width;
    const float centreW = pitfallart::frameSize("rot_center.png").width;
    const float rightW = pitfallart::frameSize("rot_right.png").width;
    const int n = centreW > 0 ? std::max(1, static_cast<int>((mapRect.size.width - leftW - rightW) / centreW)) : 1;
    engine::Vec2 last = left->getPosition();
    for (int i = 0; i < n; ++i) {
        engine::Sprite* centre = pitfallart::frameSprite("rot_center.png");
        centre->setPosition(left->getPositionX() + leftW / 2 + centreW / 2 + i * centreW, left->getPositionY());
        addChild(centre, 1);
        last = centre->getPosition();
    }
    engine::Sprite* right = pitfallart::frameSprite("rot_right.png");
    right->setPosition(last.x + centreW / 2 + rightW / 2, last.y);
    addChild(right, 1, kPictureTag);
    width = mapRect.size.width;
    height = right->getContentSize().height;
    setLocalZOrder(51);
}

void CommonPitfall::turnRotator(float dt) {
    const float step = dt * 60;
    setRotation(getRotation() + step);
    Node* right = getChildByTag(kPictureTag);
    if (!right) return;
    const engine::Size size = right->getContentSize();
    if (pivot == engine::Vec2()) {
        pivot = getPosition() + right->getPosition();
        zone = engine::Rect(pivot.x - size.width / 2, pivot.y - size.height / 2, size.width, size.height);
    }
    // Node rotation is clockwise; the maths turns counter-clockwise, hence the minus.
    const float a = -step * 3.14159265358979f / 180.0f;
    const engine::Vec2 o = getPosition();
    const float dx = pivot.x - o.x, dy = pivot.y - o.y;
    pivot = {o.x + dx * std::cos(a) - dy * std::sin(a), o.y + dx * std::sin(a) + dy * std::cos(a)};
    zone.origin = {pivot.x - zone.size.width / 2, pivot.y - zone.size.height / 2};

    HeroContact* hero = gameContent ? gameContent->getHeroContact() : nullptr;
    if (hero && !hero->invincible() && hero->bodyBox().intersectsRect(zone)) hero->dealHurt(attack);
}
