// Scratch: the made-up kind (code 14) is built by its behaviour's class, walks at its row's pace,
// has its name and its sounds where the table says.
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/EnemyPatrol.h"
#include "game/core/StringToEnumUtil.h"
#include "game/level/GameLayer.h"
#include "game/level/GameObjectFactory.h"
#include "game/world/MapObjectClasses.h"
#include "support/GameDriver.h"

TEST(TrialKind, GeckoIsAPatrollerAtTheMousePace) {
    testsupport::GameDriver d;
    auto gecko = static_cast<BaseArmatureType>(14);
    engine::RefPtr<BaseArmature> e = GameObjectFactory::getInstance()->createArmatureObject(gecko, Enemy_Ai_Patrol);
    ASSERT_NE(e.get(), nullptr);
    EXPECT_NE(dynamic_cast<EnemyPatrol*>(e.get()), nullptr);
    ASSERT_NE(e->skeleton, nullptr);
    EXPECT_FLOAT_EQ(e->skeleton->getTimeScale(), 1.5f);
    EXPECT_EQ(StringToEnumUtil::getInstance()->getValue("Gecko"), 14);
    EXPECT_STREQ(MapObjectClasses::defaultBehaviour("Gecko"), "Enemy_Ai_Patrol");
    EXPECT_EQ(GameLayer::getBaseArmatureTypeName(14), "Gecko");
}
