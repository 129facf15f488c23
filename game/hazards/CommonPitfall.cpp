/*
 * Builds and runs the simple traps, signs and marks that share one class and differ by type.
 * setGameContent() makes the pictures and, for many kinds, sets the width and height; ai() then
 * tests the hero against the bounding box or the zone and tells the hero or the level what
 * follows; destroy() chooses the ending. All three switch on the same type, so a new kind needs a
 * look at each. Pictures that change later are found again by tag or through spikeSprite.
 */
#include "game/hazards/CommonPitfall.h"

#include <algorithm>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/HeroContact.h"
#include "game/core/LevelServices.h"
#include "game/core/SceneFlow.h"
#include "game/data/UserData.h"
#include "game/hazards/PitfallArt.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// Returns an autoreleased trap, or null if either init step fails; the caller must add or retain
// it to keep it past the next clearing of the pool.
CommonPitfall* CommonPitfall::createWithType(PitfallType type) {
    auto* trap = new CommonPitfall();
    if (trap->init() && trap->initPitfall(type)) {
        trap->autorelease();
        return trap;
    }
    delete trap;
    return nullptr;
}

bool CommonPitfall::initPitfall(PitfallType t) {
    setMyPitfallType(t);
    return true;
}

// False while there is no level or no hero, so callers can test without checking for either first.
bool CommonPitfall::heroTouches(const Rect& rect) const {
    HeroContact* hero = gameContent ? gameContent->getHeroContact() : nullptr;
    return hero && hero->bodyBox().intersectsRect(rect);
}

// Whole frames only, so the trap can come out narrower than its rectangle: 100 wide with a 32-wide
// frame gives 3 tiles centred at 16, 48 and 80 and a width of 96. A frame of zero width gives one
// tile and avoids the division.
void CommonPitfall::initSprites(const char* frameName) {
    const Size f = pitfallart::frameSize(frameName);
    const int n = f.width > 0 ? std::max(1, static_cast<int>(mapRect.size.width / f.width)) : 1;
    height = f.height;
    width = f.width * n;
    for (int i = 0; i < n; ++i) {
        Sprite* tile = pitfallart::frameSprite(frameName);
        tile->setPosition(f.width / 2 + i * f.width, f.height / 2);
        addChild(tile, 1, kPictureTag);
    }
}

// ---- pictures ------------------------------------------------------------------------------------

void CommonPitfall::setGameContent(LevelServices* layer) {
    // The type, mapRect, direction, variant and currentMapName must be set before this call,
    // because the pictures are built from them here.
    Pitfall::setGameContent(layer);
    switch (type) {
    case Ground_Thorns:
    case Ground_Thorns_2: initSpikes(); break;
    case Gas: initGas(); break;
    case Bounce: initSprites("bounce1.png"); break;
    case Water: initWater(); break;
    case Pass:
        // The size comes first, as the centred picture is placed at half the width. The tag -1
        // adds it without a tag.
        height = mapRect.size.height;
        width = mapRect.size.width;
        initSkeletonPicture("animations/pass/pass.json", "animations/pass/pass.atlas", "idle", true, -1);
        break;
    case Rotator: initRotator(); break;
    case Break_Box1: initSprites("break_box1.png"); break;
    case Break_Box2: initSprites("break_box2.png"); break;
    case Break_Box3: initSprites("break_box3.png"); break;
    case Break_Box4: initSprites("break_box4.png"); break;
    case Destroy_All_Box: initSprites("destroy_all.png"); break;
    case GoldChest: initSprites("baoxiang_closed.png"); break;
    case Light: {
        height = mapRect.size.height;
        width = mapRect.size.width;
        Sprite* light = pitfallart::frameSprite("light.png");
        light->setPosition(width / 2, height / 2);
        addChild(light, 1, kPictureTag);
        // Grows to 1.2 and shrinks back about the middle of the rectangle, one second each way.
        light->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.2f), engine::ScaleTo::create(1.0f, 1.0f))));
        break;
    }
    case Indicator: {
        static const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
        // The table is indexed by direction, so its order has to match the DirectionType values;
        // the range check keeps a bad value from reading past its four entries.
        const char* animation = direction >= 0 && direction < 4 ? kDirections[direction] : "";
        if (variant == 1)
            initSkeletonPicture("animations/Indicator/Indicator_1.json", "animations/Indicator/Indicator_1.atlas",
                                animation, false, kPictureTag);
        else
            initSkeletonPicture("animations/Indicator/Indicator_2.json", "animations/Indicator/Indicator_2.atlas",
                                animation, false, kPictureTag);
        break;
    }
    case Hidden_Enemy:
        if (variant == 1)
            initSkeletonPicture("animations/Hidden_Enemy/Hidden_Enemy1.json",
                                "animations/Hidden_Enemy/Hidden_Enemy1.atlas", "Idle", false, kPictureTag);
        else
            initSkeletonPicture("animations/Hidden_Enemy/Hidden_Enemy2.json",
                                "animations/Hidden_Enemy/Hidden_Enemy2.atlas", "Idle", false, kPictureTag);
        break;
    case Indicator_Death:
        if (variant == 1)
            initSkeletonPicture("animations/Indicator/Indicator_Dead1.json",
                                "animations/Indicator/Indicator_Dead1.atlas", "Idle", false, kPictureTag);
        else
            initSkeletonPicture("animations/Indicator/Indicator_dead2.json",
                                "animations/Indicator/Indicator_dead2.atlas", "Idle", false, kPictureTag);
        break;
    case Record_Point: initRecordPoint(); break;
    default: break;  // the start marker, hidden areas and death zones have no picture
    }
}

void CommonPitfall::initSpikes() {
    const Size s = pitfallart::frameSize("dici_no_blood.png");
    height = s.height;
    width = s.width;
    Sprite* base = pitfallart::frameSprite("dici_base.png");
    const Size b = base->getContentSize();
    base->setPosition(b.width / 2, b.height / 2);
    addChild(base, 1);
    spikeSprite = pitfallart::frameSprite("dici_no_blood.png");
    spikeSprite->setAnchorPoint({0.5f, 0});
    // The base's centre is half its height up, so adding the other half puts the foot of the
    // blades on its top edge: at y 10 for a base 10 high.
    spikeSprite->setPosition(base->getPositionX(), base->getPositionY() + b.height / 2);
    addChild(spikeSprite, 1, kPictureTag);
}

void CommonPitfall::initWater() {
    setLocalZOrder(51);
    const Size f = pitfallart::frameSize("water1.jpg");
    const int n = f.width > 0 ? std::max(1, static_cast<int>(mapRect.size.width / f.width)) : 1;
    height = f.height;
    width = f.width * n;

    // The ripple plays the five water pictures, loaded as whole textures.
    std::vector<engine::SpriteFrame*> ripple;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (int i = 1; i <= 5; ++i) {
        const std::string file = "projectiles/water" + std::to_string(i) + ".jpg";
        engine::Texture2D* tex = cache ? cache->addImage(file) : nullptr;
        // A picture that fails to load is left out of the ripple; if none loads, the water stays a
        // still picture.
        if (!tex) continue;
        const Size px(static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh()));
        ripple.push_back(engine::SpriteFrame::create(tex, Rect(Vec2(), px), false, Vec2(), px));
    }
    for (int i = 0; i < n; ++i) {
        Sprite* column = pitfallart::frameSprite("water1.jpg");
        column->setPosition(f.width / 2 + i * f.width, height / 2);
        // Every second column is mirrored, so at each join an edge of the picture meets itself.
        if (i % 2 == 1) column->setFlippedX(true);
        addChild(column, 1, kPictureTag);
        if (!ripple.empty()) {
            // Each column gets an action of its own, since one action can run on only one node at
            // a time. Five pictures at 0.2 s make a loop of one second.
            engine::Animation* animation = engine::Animation::createWithSpriteFrames(ripple, 0.2f);
            animation->setRestoreOriginalFrame(false);
            column->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        }
    }
}

void CommonPitfall::initSkeletonPicture(const char* json, const char* atlas, const char* animation, bool centred,
                                        int tag) {
    engine::SkeletonAnimation* s = pitfallart::skeleton(json, atlas, animation);
    // Without a skeleton the trap has no picture, but its behaviour in ai() goes on.
    if (!s) return;
    if (centred) s->setPosition(width / 2, 0);
    if (tag >= 0) addChild(s, 1, tag);
    else addChild(s);
}

void CommonPitfall::initRecordPoint() {
    height = mapRect.size.height;
    width = mapRect.size.width;
    // A point already recorded starts with its flag waving; otherwise it stays in "idle" until
    // touchRecordPoint() plays "attack".
    const bool recorded = UserData::getInstance()->isRecordLevel(currentMapName);
    engine::SkeletonAnimation* s = pitfallart::skeleton("animations/Record/Record.json",
                                                        "animations/Record/Record.atlas", recorded ? "walk" : "idle");
    if (!s) return;
    s->setPosition(width / 2, 0);
    // After its one "attack" the flag keeps waving.
    s->setCompleteListener([s](engine::skel::TrackEntry* entry) {
        // The listener also fires after each round of a looping animation, so the name decides.
        // The skeleton holds its own listener, so the plain pointer s lasts as long as the
        // listener does.
        if (entry && entry->getAnimation() && entry->getAnimation()->getName().find("attack") != std::string::npos)
            s->setAnimation(0, "walk", true);
    });
    addChild(s, 0, kRecordSkeletonTag);
}

// ---- behaviour -----------------------------------------------------------------------------------

void CommonPitfall::ai(float dt) {
    if (type == Rotator) {  // the blade turns whether or not the hero is near
        turnRotator(dt);
        return;
    }
    HeroContact* hero = gameContent ? gameContent->getHeroContact() : nullptr;
    if (!hero) return;
    // Past this point gameContent is set too, as the hero came from it; bounceHero() and
    // touchRecordPoint() rely on that and use it unchecked.
    switch (type) {
    case Ground_Thorns:
    case Ground_Thorns_2:
        if (hero->trapProof() || hero->invincible()) return;
        if (!heroTouches(getBoundingBox())) return;
        // Overlapping spike strips hurt once a frame: the hero re-arms the flag every update.
        if (hero->trapHurtReady()) {
            hero->dealHurt(attack);
            hero->trapHurtReady() = false;
        }
        // This stands outside the check above, so a strip turns bloody even when another one has
        // used up this frame's hurt.
        if (spikeSprite) spikeSprite->setSpriteFrame("dici_blood.png");
        break;
    case Gas:
        if (hero->trapProof() || hero->invincible()) return;
        // Gas does not look at trapHurtReady(): each cloud the hero stands in calls dealHurt() on
        // every frame.
        if (heroTouches(getBoundingBox())) hero->dealHurt(attack);
        break;
    case Bounce: bounceHero(); break;
    case Pass:
        if (heroTouches(getBoundingBox())) gameContent->win();
        break;
    case Death:
        // Nothing protects against a bottomless pit.
        if (heroTouches(zone)) {
            // Logged before the hit points drop to 0, so the line is not repeated on each frame he
            // stays in the zone.
            if (hero->hitPoints() > 0) engine::log("guale");
            hero->hitPoints() = 0;
        }
        break;
    case Record_Point: touchRecordPoint(); break;
    default: break;
    }
}

void CommonPitfall::bounceHero() {
    HeroContact* hero = gameContent->getHeroContact();
    const Rect box = getBoundingBox();
    const float top = box.getMaxY();
    // Only a landing from above counts: with the top at 50, a hero whose last position was at 50
    // or higher can bounce, while one at 49 came from the side or below.
    if (hero->lastPos().y < top) return;
    // Tests where the hero is about to be, so he can be put on the top before he sinks into the
    // pad.
    if (!hero->nextBodyBox().intersectsRect(box)) return;
    hero->updateStates();
    hero->bounced() = true;
    hero->onPlatform() = true;
    hero->nextPos().y = top;
    hero->motion().y = 1000;
    // The lookup by tag returns a single child, so just one tile of a wide pad plays the bounce.
    if (Node* first = getChildByTag(kPictureTag))
        first->runAction(pitfallart::frames("bounce%d.png", 1, 3, 0.1f, false, true));
}

void CommonPitfall::touchRecordPoint() {
    if (!heroTouches(getBoundingBox())) return;
    // Asked before record() below, so that recording this touch cannot keep "attack" from playing.
    if (!UserData::getInstance()->isRecordLevel(currentMapName)) {
        if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(getChildByTag(kRecordSkeletonTag)))
            s->setAnimation(0, "attack", false);
    }
    gameContent->record();
}

void CommonPitfall::destroy() {
    // breakBox() and openChest() end with Pitfall::destroy() themselves, so their cases must not
    // call it again.
    switch (type) {
    case Break_Box1:
    case Break_Box2:
    case Break_Box3:
    case Break_Box4:
    case Destroy_All_Box: breakBox(); break;
    case GoldChest: openChest(); break;
    default: Pitfall::destroy(); break;
    }
}
