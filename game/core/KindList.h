// The table of kinds: one row for every kind of object a level can hold, with the code maps and
// tables store (GameTypes.h), its text name in "names.plist", its art, the class that builds it
// and the traits through which the level, the hero and the tools treat it. Everything that used
// to keep its own list of kinds reads these rows instead: the factory, the spawner, the drop-row
// names, the textures dropped when a level is left, the resource audit, the level baker and the
// table baker (the tools expand the rows without the class column).
//
// Adding a kind: a row here; the table baker writes "names.plist" from the rows. A row gives its
// code by its enumerator of GameTypes.h, whose spelling is then its name; a kind that no code names
// needs no enumerator and gives its code as a number (an enemy kind with a behaviour that exists:
// its row, its rig under content/rigs and its rows in the drop and enemy tables). A kind with a
// behaviour of its own also brings its class, one file pair, named in the class column and
// included by KindTable.cpp. A row whose class is `NotBuilt` builds nothing yet: the factory logs
// one "not built yet" line and the level skips the object.
// The comment beside each NotBuilt names the class that will take its place.
//
// The rows are X-macros so that the game and the tools read the same list. Each list takes one
// macro argument X and calls it once per row.
#pragma once
#include "game/core/GameTypes.h"

// What a row may say about its kind. Trait bits are shared by all lists; each list uses those
// written under its name.
enum KindTrait : unsigned {
    Kind_None = 0,
    // Behaviours (GameObjectAIType).
    Kind_Patrols = 1u << 0,        // walks its path between two points, starting at a random point of it
    Kind_StandsStill = 1u << 1,    // spawned with no speed at all
    Kind_TileCollision = 1u << 2,  // the level runs it through the tiles as it does the hero
    Kind_SwingProof = 1u << 3,     // the hero's swing passes through it
    Kind_Boss = 1u << 4,           // its kill counts towards the boss achievement
    // Armatures (BaseArmatureType) and behaviours both.
    Kind_SelfDestructs = 1u << 5,  // explodes on contact: once it marks itself, it vanishes without a burst
    // Armatures.
    Kind_AboveMap = 1u << 6,                 // hangs on the map itself (over every tile layer), not in the map layer
    Kind_PosedWeaponBox = 1u << 7,           // its weapon and attack boxes follow the posed slot at the next position
    Kind_Harmless = 1u << 8,                 // touching it does not hurt the hero
    Kind_ArmouredUnlessAttacking = 1u << 9,  // the swing only hurts it while it attacks
    Kind_CountsHeroKills = 1u << 10,         // killing the hero counts towards the achievement for it
    // Traps and platforms.
    Kind_AlwaysActive = 1u << 11,  // runs every frame, also when it is off the hero's screen
    // Traps.
    Kind_SwingBreaks = 1u << 12,  // a box the hero's swing breaks
    Kind_SwingOpens = 1u << 13,   // a chest the swing opens, when the hero stands on the ground
    Kind_DropRow = 1u << 14,      // its name keys a row of the drop table (it drops coins when broken)
    // Platforms.
    Kind_HasSwitch = 1u << 15,  // spawned with its switch sprite
    // Projectiles.
    Kind_SwingHits = 1u << 16,  // the hero's swing knocks it out of the air
    // Behaviours.
    Kind_HoldsGate = 1u << 17,  // the level's boss gates stay shut while it lives
};

// Which crossfades a skeleton gets when it is built.
enum KindMixes : int {
    Mixes_None = 0,
    Mixes_AttackIdle = 1,  // attack <-> idle
    Mixes_WalkAttack = 2,  // walk <-> attack
    Mixes_FourWay = 3,     // attack <-> idle and walk <-> idle
};

// The rows are laid out by hand, one kind per row.
// clang-format off

// Armature types: X(value, "name", "skeleton base", mixes, spawn y offset, "hurt sound",
//                   "contact counter", "kill counter", default behaviour, walk pace, "sounds", traits)
// The skeleton base names "<base>.json", "<base>.atlas" and "<base>.png". The counters are the
// achievement counted when the kind touches the hero and when the hero's swing kills it (null: no
// contact count; the common kill counts). The default behaviour is the one a designer placing the
// kind gets (what most shipped levels give it). The walk pace speeds a patrolling kind's walk
// cycle up (1: as drawn). The sounds are the effects the level preloads for the kind (its rig's
// "event_sound" events name them), space-separated, or null.
#define IRONLEAP_ARMATURE_KINDS(X)                                                                                  \
    X(Hero_1, "Hero_1", "animations/zhujiao1/zhujiao1", Mixes_None, 0, "zhujue1_hurt.wav", nullptr, nullptr,        \
      Hero_Ai, 1, nullptr, Kind_PosedWeaponBox)                                                                     \
    X(Hero_2, "Hero_2", "animations/zhujiao2/zhujiao2", Mixes_None, 0, "zhujue2_hurt.wav", nullptr, nullptr,        \
      Hero_Ai, 1, nullptr, Kind_PosedWeaponBox)                                                                     \
    X(Hero_3, "Hero_3", "animations/zhujiao3/zhujiao3", Mixes_None, 0, "zhujue3_hurt.mp3", nullptr, nullptr,        \
      Hero_Ai, 1, nullptr, Kind_PosedWeaponBox)                                                                     \
    X(Hero_4, "Hero_4", "animations/zhujiao4/zhujiao4", Mixes_None, 0, "zhujue4_hurt.wav", nullptr, nullptr,        \
      Hero_Ai, 1, nullptr, Kind_PosedWeaponBox)                                                                     \
    X(E_Robot, "E_Robot", "animations/Explosiveman/Explosiveman_enemy", Mixes_None, 0, nullptr, "CJ1", "CJ2",       \
      Enemy_Ai_Patrol_And_Near_Attack, 1, "E_Robot_1.mp3 E_Robot_2.mp3", Kind_PosedWeaponBox | Kind_SelfDestructs)  \
    X(Mouse, "Mouse", "animations/Mouse_enemy/Mouse_enemy", Mixes_None, 0, nullptr, nullptr, nullptr,               \
      Enemy_Ai_Patrol, 1.5f, nullptr, Kind_None)                                                                    \
    X(Robot_Warrior, "Robot_Warrior", "animations/Soldiers_enemy/Soldiers_enemy", Mixes_AttackIdle, 0, nullptr,     \
      nullptr, nullptr, Enemy_Ai_Idle_Far_Attack, 1, "Robot_Warrior_1.mp3 Robot_Warrior_2.mp3", Kind_None)          \
    X(Air_Robot, "Air_Robot", "animations/Air_Robot/Air_Robot", Mixes_None, 0, nullptr, nullptr, nullptr,           \
      Enemy_Ai_Just_Fly, 1, "Bomber1_1.mp3", Kind_None)                                                             \
    X(Sneak_Attack, "Sneak_Attack", "animations/Sneakman_enemy/Sneakman_enemy", Mixes_AttackIdle, 0, nullptr,       \
      nullptr, nullptr, Enemy_Ai_Idle_Near_Attack, 1, "Sneak_Attack_1.mp3 Sneak_Attack_2.mp3 Sneak_Attack_3.mp3",   \
      Kind_None)                                                                                                    \
    X(Bomb_Man, "Bomb_Man", "animations/Bomberman_enemy/Bomberman_enemy", Mixes_AttackIdle, 0, nullptr, nullptr,    \
      nullptr, Enemy_Ai_Idle_Far_Attack, 1, "Bomb_Man_1.mp3 Bomb_Man_2.mp3", Kind_None)                             \
    X(Bomber, "Bomber", "animations/Uav_enemy/Uav_enemy", Mixes_None, 0, nullptr, nullptr, nullptr,                 \
      Enemy_Ai_Fly_And_Follow_Far_Attack, 1, "Bomber1_2.mp3 Bomber2_1.mp3 Bomber3_1.mp3", Kind_AboveMap)            \
    X(Ogre, "Ogre", "animations/Orc_enemy/Orc_enemy", Mixes_AttackIdle, 0, nullptr, nullptr, nullptr,               \
      Enemy_Ai_Patrol_And_Near_Attack, 1, "Ogre_1.mp3 Ogre_2.mp3", Kind_None)                                       \
    X(Cirrus, "Cirrus", "animations/Cirrus_enemy/Cirrus_enemy", Mixes_AttackIdle, 0, nullptr, nullptr, nullptr,     \
      Enemy_Ai_Idle_Near_Attack, 1, "Cirrus_1.mp3 Cirrus_2.mp3 Cirrus_3.mp3", Kind_None)                            \
    X(Monsters, "Monsters", "animations/Monster_boss2/Monster_boss2", Mixes_WalkAttack, 0, nullptr, nullptr,        \
      nullptr, Enemy_Ai_Boss_Monster, 1, "Monsters_1.mp3 Monsters_2.mp3", Kind_None)                                \
    X(Spider, "Spider", "animations/Spiders_boss/Spiders_boss", Mixes_FourWay, 0, nullptr, nullptr, nullptr,        \
      Enemy_Ai_Boss_Spider, 1, "Spider_1.mp3 Spider_2.mp3", Kind_CountsHeroKills)                                   \
    X(Computer, "Computer", "animations/Spaceship_boss3/Spaceship_boss3", Mixes_AttackIdle, -5, nullptr, nullptr,   \
      nullptr, Enemy_Ai_Boss_Computer, 1, "Computer_1.mp3 Computer_2.mp3",                                          \
      Kind_ArmouredUnlessAttacking | Kind_CountsHeroKills)                                                          \
    X(E_Trap, "E_Trap", "animations/Explosivetrap_enemy/Explosivetrap_enemy", Mixes_None, 0, nullptr, nullptr,      \
      nullptr, Enemy_Ai_Idle_Near_Attack, 1, "E_Trap_1.mp3 E_Trap_2.mp3", Kind_SelfDestructs | Kind_Harmless)       \
    X(Orc_Boss, "Orc_Boss", "animations/Orc_enemy_boss/Orc_enemy_boss", Mixes_FourWay, 0, nullptr, nullptr,         \
      nullptr, Enemy_Ai_Boss_Orc, 1, "Orc_Boss_1.mp3 Orc_Boss_2.mp3", Kind_CountsHeroKills)

// Behaviours of armature actors: X(value, "name", "sketch word", Class, traits). The class has
// `static Class* create(BaseArmatureType)`. The sketch word names the behaviour in a level sketch
// (tools/levels; null: none). The winged monster is a boss that does not count as one for the
// achievement, but a gate waits for it all the same.
#define IRONLEAP_BEHAVIOUR_KINDS(X)                                                                                 \
    X(Hero_Ai, "Hero_Ai", nullptr, Hero, Kind_None)                                                                 \
    X(Enemy_Ai_Idle, "Enemy_Ai_Idle", "idle", EnemyIdle, Kind_StandsStill)                                          \
    X(Enemy_Ai_Patrol, "Enemy_Ai_Patrol", "patrol", EnemyPatrol, Kind_Patrols)                                      \
    X(Enemy_Ai_Idle_Far_Attack, "Enemy_Ai_Idle_Far_Attack", "idle_far", EnemyIdleFarAttack, Kind_StandsStill)       \
    X(Enemy_Ai_Patrol_And_Far_Attack, "Enemy_Ai_Patrol_And_Far_Attack", "patrol_far",                               \
      EnemyPatrolAndFarAttack, Kind_Patrols)                                                                        \
    X(Enemy_Ai_Idle_Near_Attack, "Enemy_Ai_Idle_Near_Attack", "idle_near", EnemyIdleNearAttack, Kind_StandsStill)   \
    X(Enemy_Ai_Patrol_And_Near_Attack, "Enemy_Ai_Patrol_And_Near_Attack", "patrol_near",                            \
      EnemyPatrolAndNearAttack, Kind_Patrols)                                                                       \
    X(Enemy_Ai_Just_Fly, "Enemy_Ai_Just_Fly", "fly", EnemyJustFly, Kind_SelfDestructs)                              \
    X(Enemy_Ai_Fly_And_Follow, "Enemy_Ai_Fly_And_Follow", "fly_follow", EnemyFlyAndFollow, Kind_None)               \
    X(Enemy_Ai_Fly_And_Follow_Far_Attack, "Enemy_Ai_Fly_And_Follow_Far_Attack", "fly_follow_far",                   \
      EnemyFlyAndFollowFarAttack, Kind_None)                                                                        \
    X(Enemy_Ai_Rush, "Enemy_Ai_Rush", "rush", EnemyRush, Kind_TileCollision | Kind_SwingProof)                      \
    X(Enemy_Ai_Boss1, "Enemy_Ai_Boss1", "boss1", EnemyBoss1, Kind_Patrols | Kind_Boss | Kind_HoldsGate)              \
    X(Enemy_Ai_Boss_Spider, "Enemy_Ai_Boss_Spider", "boss_spider", EnemyBossSpider,                                  \
      Kind_Patrols | Kind_Boss | Kind_HoldsGate)                                                                    \
    X(Enemy_Ai_Follow, "Enemy_Ai_Follow", "follow", EnemyFollow, Kind_Patrols)                                      \
    X(Enemy_Ai_Boss_Orc, "Enemy_Ai_Boss_Orc", "boss_orc", EnemyBossOrc, Kind_Patrols | Kind_Boss | Kind_HoldsGate)   \
    X(Enemy_Ai_Boss_Monster, "Enemy_Ai_Boss_Monster", "boss_monster", EnemyBossMonster, Kind_HoldsGate)              \
    X(Enemy_Ai_Boss_Computer, "Enemy_Ai_Boss_Computer", "boss_computer", EnemyBossComputer,                         \
      Kind_Boss | Kind_HoldsGate)

// Platform looks: X(value, "name"). All three draw the same frames.
#define IRONLEAP_PLATFORM_LOOKS(X)          \
    X(Platform_Type_0, "Platform_Type_0")   \
    X(Platform_Type_1, "Platform_Type_1")   \
    X(Platform_Type_2, "Platform_Type_2")

// How platforms move: X(value, "name", Class, traits). The class has
// `static Class* create(PlatformType)`.
#define IRONLEAP_PLATFORM_KINDS(X)                                                                                 \
    X(Platform_Ai_Normal, "Platform_Ai_Normal", PlatformNormal, Kind_None)                                         \
    X(Platform_Ai_Left_And_Right, "Platform_Ai_Left_And_Right", PlatformLeftAndRight, Kind_None)                   \
    X(Platform_Ai_Up_And_Down, "Platform_Ai_Up_And_Down", PlatformUpAndDown, Kind_None)                            \
    X(Platform_Ai_Normal_And_Break, "Platform_Ai_Normal_And_Break", PlatformNormalAndBreak, Kind_AlwaysActive)     \
    X(Platform_Ai_Round_Move, "Platform_Ai_Round_Move", PlatformRoundMove, Kind_None)                              \
    X(Platform_Ai_Control_Left_And_Right, "Platform_Ai_Control_Left_And_Right", PlatformControlLeftAndRight,       \
      Kind_AlwaysActive | Kind_HasSwitch)                                                                          \
    X(Platform_Ai_Control_Up_And_Down, "Platform_Ai_Control_Up_And_Down", PlatformControlUpAndDown,                \
      Kind_AlwaysActive | Kind_HasSwitch)

// Traps, boxes, chests, markers and areas: X(value, "name", Class, traits, "art", "art")
// The class has `static Class* createWithType(PitfallType)`. The art columns are the skeleton
// bases whose pictures the level drops when it is left (null for none).
#define IRONLEAP_TRAP_KINDS(X)                                                                                     \
    X(Ground_Thorns, "Ground_Thorns", CommonPitfall, Kind_None, nullptr, nullptr)                                  \
    X(H_Thorns, "H_Thorns", FirePitfall, Kind_AlwaysActive, nullptr, nullptr)                                      \
    X(Gas, "Gas", CommonPitfall, Kind_None, nullptr, nullptr)                                                      \
    X(Fire, "Fire", FirePitfall, Kind_AlwaysActive, nullptr, nullptr)                                              \
    X(Ground_Thorns_2, "Ground_Thorns_2", CommonPitfall, Kind_None, nullptr, nullptr)                              \
    X(Bounce, "Bounce", CommonPitfall, Kind_None, nullptr, nullptr)                                                \
    X(Laser, "Laser", LaserPitfall, Kind_AlwaysActive, nullptr, nullptr)                                           \
    X(Water, "Water", CommonPitfall, Kind_None, nullptr, nullptr)                                                  \
    X(Born, "Born", CommonPitfall, Kind_None, nullptr, nullptr)                                                    \
    X(Pass, "Pass", CommonPitfall, Kind_None, "animations/pass/pass", nullptr)                                     \
    X(Rotator, "Rotator", CommonPitfall, Kind_AlwaysActive, nullptr, nullptr)                                      \
    X(HiddenArea, "HiddenArea", CommonPitfall, Kind_None, nullptr, nullptr)                                        \
    X(TwoKey, "TwoKey", TwoKeyPitfall, Kind_None, nullptr, nullptr)                                                \
    X(Death, "Death", CommonPitfall, Kind_None, nullptr, nullptr)                                                  \
    X(Break_Box1, "Break_Box1", CommonPitfall, Kind_SwingBreaks | Kind_DropRow, nullptr, nullptr)                  \
    X(Break_Box2, "Break_Box2", CommonPitfall, Kind_SwingBreaks | Kind_DropRow, nullptr, nullptr)                  \
    X(Break_Box3, "Break_Box3", CommonPitfall, Kind_SwingBreaks | Kind_DropRow, nullptr, nullptr)                  \
    X(Break_Box4, "Break_Box4", CommonPitfall, Kind_SwingBreaks | Kind_DropRow, nullptr, nullptr)                  \
    X(Destroy_All_Box, "Destroy_All_Box", CommonPitfall, Kind_SwingBreaks, nullptr, nullptr)                       \
    X(Light, "Light", CommonPitfall, Kind_None, nullptr, nullptr)                                                  \
    X(New_Fire, "New_Fire", FireControlPitfall, Kind_AlwaysActive, nullptr, nullptr)                               \
    X(Indicator, "Indicator", CommonPitfall, Kind_None, "animations/Indicator/Indicator_1",                        \
      "animations/Indicator/Indicator_2")                                                                          \
    X(Hidden_Enemy, "Hidden_Enemy", CommonPitfall, Kind_None, "animations/Hidden_Enemy/Hidden_Enemy1",             \
      "animations/Hidden_Enemy/Hidden_Enemy2")                                                                     \
    X(Indicator_Death, "Indicator_Death", CommonPitfall, Kind_None, "animations/Indicator/Indicator_Dead1",         \
      "animations/Indicator/Indicator_dead2")                                                                      \
    X(Record_Point, "Record_Point", CommonPitfall, Kind_None, nullptr, nullptr)                                    \
    X(Boss_Gate, "Boss_Gate", BossGate, Kind_AlwaysActive, nullptr, nullptr)                                      \
    X(GoldChest, "GoldChest", CommonPitfall, Kind_SwingOpens, nullptr, nullptr)

// Pickups: X(value, "name"). One class, Propers, builds them all.
#define IRONLEAP_PROPERS_KINDS(X)             \
    X(Gold, "Gold")                           \
    X(Hp, "Hp")                               \
    X(Chest, "Chest")                         \
    X(Energy, "Energy")                       \
    X(R_Gem, "R_Gem")                         \
    X(B_Gem, "B_Gem")                         \
    X(Y_Gem, "Y_Gem")                         \
    X(Diamond, "Diamond")                     \
    X(Pitfall_Protect, "Pitfall_Protect")     \
    X(FullHp, "FullHp")

// Shots: X(value, "name", Class, traits, "art"). The class has
// `static Class* createWithType(ProjectileType)` (0 and 1 are sprite bullets, 2 to 5 skeletal
// missiles). The art is the missile's skeleton base, dropped with the level's textures.
#define IRONLEAP_PROJECTILE_KINDS(X)                                                                               \
    X(Projectile_Bullet, "Projectile_Bullet", ProjectileLine, Kind_None, nullptr)                                        \
    X(Projectile_Spider_Shot, "Projectile_Spider_Shot", ProjectileLine, Kind_None, nullptr)                              \
    X(Projectile_Bomber_Bomb, "Projectile_Bomber_Bomb", ProjectileLineSpine, Kind_None,                                       \
      "animations/Uav_enemy_effect/Uav_enemy_effect")                                                              \
    X(Projectile_Bomb_Man_Bomb, "Projectile_Bomb_Man_Bomb", ProjectileLineSpine, Kind_None,                                   \
      "animations/Bomberman_enemy_effect/Bomberman_enemy_effect")                                                  \
    X(Projectile_Computer_Missile, "Projectile_Computer_Missile", ProjectileLineSpine, Kind_None,                             \
      "animations/Boss3_effect/Boss3_effect")                                                                      \
    X(Projectile_Sneak_Attack, "Projectile_Sneak_Attack", ProjectileLineSpine, Kind_SwingHits,                                \
      "animations/Sneakman_enemy/attack_fly")

// clang-format on
