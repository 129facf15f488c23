// The names, prices and descriptions the shop's cards show, one array per kind of item, held for
// the whole process. They start as built-in texts and are refilled from the CSV tables when a list
// of the shop is set up; a table that is missing leaves them as they were. Prices are decimal
// digits; an empty price reads as 0, a free item.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string> WeaponName, WeaponPrice, WeaponHpPromotion, WeaponAttackPromotion;
extern std::vector<std::string> HeroName, HeroPrice;
extern std::vector<std::string> DecorationName, DecorationPrice;
extern std::vector<std::string> LifeName, LifePrice;
extern std::vector<std::string> WeaponDescription, HeroDescription, DecorationDescription;

// The shop's short messages.
extern const char* const kBuySuccess;
extern const char* const kBuyLifeSuccess;
extern const char* const kNeedMoreGold;
extern const char* const kWeaponHasBought;
extern const char* const kGoToSelectNow;
extern const char* const kDecorationHasBought;
extern const char* const kLifeIsFull;

// Tab titles.
extern const char* const kNavTitle_Weapon;
extern const char* const kNavTitle_Hero;
extern const char* const kNavTitle_Decoration;

namespace ShopTexts {
// Puts every array back to its built-in texts (tests start from a known state with it).
void resetToBuiltIn();
}  // namespace ShopTexts
