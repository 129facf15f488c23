/*
 * Keeps two sets of the shop's texts: constant built-in vectors private to this file, and the
 * global arrays that other code reads and overwrites. The globals begin as copies, so a refill or
 * an in-place edit never touches the built-in set, and resetToBuiltIn() can copy it back at any
 * time. Arrays of one kind run in parallel: the same index in names, prices and bonuses describes
 * the same item.
 */
#include "game/shop/ShopTexts.h"

namespace {
using Texts = std::vector<std::string>;
// Position ties the four weapon arrays together: index 1 is Blademail, priced 1800, with 3 HP and
// 1 attack. Adding or moving an entry in one means doing the same in the others.
const Texts kWeaponNames = {"Hood", "Blademail", "Orchid", "Armlet", "Basher", "Mjollnir", "Atos", "Veil"};
const Texts kWeaponPrices = {"0", "1800", "2800", "3800", "5800", "6800", "8800", "12000"};
const Texts kWeaponHp = {"1", "3", "2", "2", "5", "6", "9", "11"};
const Texts kWeaponAttack = {"1", "1", "2", "3", "3", "4", "4", "4"};
const Texts kHeroNames = {"Puzo", "Lara", "Ryan", "ASIMO"};
const Texts kHeroPrices = {"0", "12000", "12000", "12000"};
const Texts kDecorationNames = {"Life",         "E_Mosquito", "Ogre",    "Spider",    "Bomber",
                                "VariateBeast", "BoomRobot",  "Warrior", "GearBeast", "CoreComputer"};
const Texts kDecorationPrices = {"500", "3000", "5000", "6000", "8000", "8000", "12000", "12000", "12000", "12000"};
const Texts kLifeNames = {"Life"};
const Texts kLifePrices = {"500"};
}  // namespace

// Objects in one source file are constructed from top to bottom, so the constants must stay above
// these copies.
std::vector<std::string> WeaponName = kWeaponNames;
std::vector<std::string> WeaponPrice = kWeaponPrices;
std::vector<std::string> WeaponHpPromotion = kWeaponHp;
std::vector<std::string> WeaponAttackPromotion = kWeaponAttack;
std::vector<std::string> HeroName = kHeroNames;
std::vector<std::string> HeroPrice = kHeroPrices;
std::vector<std::string> DecorationName = kDecorationNames;
std::vector<std::string> DecorationPrice = kDecorationPrices;
std::vector<std::string> LifeName = kLifeNames;
std::vector<std::string> LifePrice = kLifePrices;
std::vector<std::string> WeaponDescription = kWeaponNames;
std::vector<std::string> HeroDescription = kHeroNames;
std::vector<std::string> DecorationDescription = {"Life",       "the decoration1", "the decoration2", "the decoration3",
                                                  "decoration", "decoration",      "decoration",      "decoration",
                                                  "decoration", "decoration"};

const char* const kBuySuccess = "Buy Success !";
const char* const kBuyLifeSuccess = "Buy Success !";
const char* const kNeedMoreGold = "Need more gold !";
const char* const kWeaponHasBought = "To arms !";
const char* const kGoToSelectNow = "We must act !";
const char* const kDecorationHasBought = "For victory !";
const char* const kLifeIsFull = "Life no need !";

const char* const kNavTitle_Weapon = "Weapon";
const char* const kNavTitle_Hero = "Hero";
const char* const kNavTitle_Decoration = "Decoration";

// Whole vectors are assigned, so entries changed one by one, such as the first decoration's name
// and price, are restored too.
void ShopTexts::resetToBuiltIn() {
    WeaponName = kWeaponNames;
    WeaponPrice = kWeaponPrices;
    WeaponHpPromotion = kWeaponHp;
    WeaponAttackPromotion = kWeaponAttack;
    HeroName = kHeroNames;
    HeroPrice = kHeroPrices;
    DecorationName = kDecorationNames;
    DecorationPrice = kDecorationPrices;
    LifeName = kLifeNames;
    LifePrice = kLifePrices;
}
