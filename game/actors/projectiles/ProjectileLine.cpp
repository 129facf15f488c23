/*
 * Checks a bullet each frame against the map's edge, then the hero, then solid tiles, and moves it
 * only if none of them ended it. Because the tests precede the move, a step into the hero is
 * noticed on the next call. isThrough skips the tile test alone.
 */
#include "game/actors/projectiles/ProjectileLine.h"

#include "game/actors/Hero.h"

ProjectileLine* ProjectileLine::createWithType(ProjectileType type) {
    return engine::createAutoreleased<ProjectileLine>(type);
}

void ProjectileLine::ai(float dt) {
    if (isOutOfMap()) {
        isDead = true;
        showExplore();
        return;
    }
    if (Hero* h = hero()) {
        const engine::Rect box = getBoundingBox();
        const engine::Rect body = h->getBodyRect(BaseArmature::kBodyBox);
        if (box.intersectsRect(body)) {
            // An invincible hero still stops the bullet.
            isDead = true;
            showExplore(overlapCentre(box, body));
            hurtHero(getATTACK());
            return;
        }
    }
    if (!isThrough && hitsTile()) {
        isDead = true;
        showExplore();
        return;
    }
    setPosition(getPosition() + getSpeed() * dt);
}
