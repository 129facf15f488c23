#include "game/actors/EnemyJustFly.h"

EnemyJustFly* EnemyJustFly::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyJustFly>(type); }

bool EnemyJustFly::init(BaseArmatureType type) { return initEnemy(type, type == Air_Robot); }

void EnemyJustFly::updatePos(float dt) {
    if (!isStarted) {
        isStarted = true;
        if (getMyDirection() == Direction_Left) baseSpeed.x = -baseSpeed.x;
    }
    ai(dt);
}

void EnemyJustFly::ai(float dt) {
    EnemyBase::ai(dt);
    const engine::Size body = getBodyRect(kBodyBox).size;
    const engine::Vec2& p = getPosition();
    const float mapW = mapWidth(), mapH = mapHeight();
    // Out of the map by more than half its body: hurt itself to exactly -100, the quiet-removal
    // mark, so that it vanishes without burst or coins.
    if (mapW > 0 &&
        (p.x < -body.width / 2 || p.x > mapW + body.width / 2 || p.y < -body.height / 2 ||
         p.y > mapH + body.height / 2) &&
        hp + damages > -100)
        dealHurt(hp + 100);
    setPositionX(getPositionX() + baseSpeed.x * dt);
}
