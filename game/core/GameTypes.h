// The small integer type codes that identify every object of a level. Maps, the drop table and
// saved objects store these numbers, so the values below must never be renumbered. "names.plist"
// maps the text names to these values (StringToEnumUtil).
#pragma once

// What an armature-animated actor is: its skeleton, its sounds, its drop row. Heroes are negative,
// so "is this the hero?" is a test for below zero.
enum BaseArmatureType : int {
    Hero_1 = -4,
    Hero_2 = -3,
    Hero_3 = -2,
    Hero_4 = -1,
    E_Robot = 0,
    Mouse = 1,
    Robot_Warrior = 2,
    Air_Robot = 3,
    Sneak_Attack = 4,
    Bomb_Man = 5,
    Bomber = 6,
    Ogre = 7,
    Cirrus = 8,
    Monsters = 9,
    Spider = 10,
    Computer = 11,
    E_Trap = 12,
    Orc_Boss = 13,
};

// The behaviour class of an armature actor; the factory builds one class per value.
enum GameObjectAIType : int {
    Hero_Ai = -1,
    Enemy_Ai_Idle = 0,
    Enemy_Ai_Patrol = 1,
    Enemy_Ai_Idle_Far_Attack = 2,
    Enemy_Ai_Patrol_And_Far_Attack = 3,
    Enemy_Ai_Idle_Near_Attack = 4,
    Enemy_Ai_Patrol_And_Near_Attack = 5,
    Enemy_Ai_Just_Fly = 6,
    Enemy_Ai_Fly_And_Follow = 7,
    Enemy_Ai_Fly_And_Follow_Far_Attack = 8,
    Enemy_Ai_Rush = 9,
    Enemy_Ai_Boss1 = 10,
    Enemy_Ai_Boss_Spider = 11,
    Enemy_Ai_Follow = 12,
    Enemy_Ai_Boss_Orc = 13,
    Enemy_Ai_Boss_Monster = 14,
    Enemy_Ai_Boss_Computer = 15,
};

// The look of a platform; all three draw the same frames.
enum PlatformType : int {
    Platform_Type_0 = 0,
    Platform_Type_1 = 1,
    Platform_Type_2 = 2,
};

// How a platform moves.
enum PlatformAIType : int {
    Platform_Ai_Normal = 0,
    Platform_Ai_Left_And_Right = 1,
    Platform_Ai_Up_And_Down = 2,
    Platform_Ai_Normal_And_Break = 3,
    Platform_Ai_Round_Move = 4,
    Platform_Ai_Control_Left_And_Right = 5,
    Platform_Ai_Control_Up_And_Down = 6,
};

// Traps, boxes, chests, markers and invisible areas.
enum PitfallType : int {
    Ground_Thorns = 0,
    H_Thorns = 1,
    Gas = 2,
    Fire = 3,
    Ground_Thorns_2 = 4,
    Bounce = 5,
    Laser = 6,
    Water = 7,
    Born = 8,
    Pass = 9,
    Rotator = 10,
    HiddenArea = 11,
    TwoKey = 12,
    Death = 13,
    Break_Box1 = 50,
    Break_Box2 = 51,
    Break_Box3 = 52,
    Break_Box4 = 53,
    Destroy_All_Box = 54,
    Light = 55,
    New_Fire = 56,
    Indicator = 57,
    Hidden_Enemy = 58,
    Indicator_Death = 59,
    Record_Point = 60,
    Boss_Gate = 61,
    GoldChest = 1000,
};

// Pickups; the quoted column names of the drop table map to these.
enum PropersType : int {
    Gold = 0,
    Hp = 1,
    Chest = 2,
    Energy = 3,
    R_Gem = 4,
    B_Gem = 5,
    Y_Gem = 6,
    Diamond = 7,
    Pitfall_Protect = 8,
    FullHp = 9,
};

// Shots; 0 and 1 are sprite bullets, 2 to 5 skeletal missiles.
enum ProjectileType : int {
    Projectile_Bullet = 0,
    Projectile_Spider_Shot = 1,
    Projectile_Bomber_Bomb = 2,
    Projectile_Bomb_Man_Bomb = 3,
    Projectile_Computer_Missile = 4,
    Projectile_Sneak_Attack = 5,
};

// Map objects write these as "L", "R", "U", "D". Facing code treats any non-zero value as right.
enum DirectionType : int {
    Direction_Left = 0,
    Direction_Right = 1,
    Direction_Up = 2,
    Direction_Down = 3,
};

// What an armature actor is doing. 6 is not used.
enum ActionState : int {
    State_None = -1,
    State_Idle = 0,
    State_Move = 1,
    State_Attack = 2,
    State_Dead = 3,
    State_Jump = 4,
    State_Fall = 5,
    State_Shake = 7,
};

// The last animation event an actor saw; reset to none once handled (a one-frame mailbox).
enum CurrentFrameType : int {
    Frame_None = 0,
    Frame_Attack = 1,
    Frame_Skill = 2,
};

// The parallax layers: 0-3 for chapters 1 and 2, 4-6 for chapter 3.
enum FarBackgroundType : int {
    Far_Layer_0 = 0,
    Far_Layer_1 = 1,
    Far_Layer_2 = 2,
    Far_Layer_3 = 3,
    Far_Layer_4 = 4,
    Far_Layer_5 = 5,
    Far_Layer_6 = 6,
};
