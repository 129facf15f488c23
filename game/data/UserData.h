// The only way the game reads or writes the player's progress. Nothing is kept in memory: every
// read goes to the engine's UserDefault store and every write is flushed at once, unless a
// Transaction is open: then the writes of that one logical save (the first-run grants, a level's
// tally, a purchase, a reward claim, a settings change) reach the file together or not at all.
//
// Stored values are read back clamped to their key's range (lives 0 to 5, a weapon 0 to 7, a hero
// 0 to 3, stars 0 to 3, achievement counts from 0), and sums saturate at the int limits, so an
// edited or damaged entry cannot push the game outside what it can show.
//
// Integers and yes/no values are stored as text: the decimal digits in a zeroed 32-byte buffer,
// Base64-encoded (always 44 characters). The store keys are fixed, mostly meaningless strings kept
// exactly so that existing saves stay readable. The one plain entry is the life clock, a double
// under the key "%ld".
#pragma once
#include <functional>
#include <string>

class UserData {
public:
    static UserData* getInstance();
    static void destroy();

    // One logical save: every write made while it lives is committed when the outermost one ends,
    // in the order made, all of them or none (a kill or a full disk in between keeps the store as
    // before). Reads inside it see the writes already made.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // a + b, held at the int limits instead of wrapping.
    static int saturatingAdd(int a, int b);

    // Where "now" comes from for the life clock (whole seconds since the epoch). The default is
    // the wall clock; tests install a fixed clock.
    static void setTimeSource(std::function<long()> source);
    static long now();

    // The stored form of an integer, and back. decodeInt is false when the text does not decode
    // to Base64 at all; a decoded text without digits reads as 0 (and is still true), and digits
    // beyond the int range read as the nearest limit.
    static std::string encodeInt(int value);
    static bool decodeInt(const std::string& text, int& value);
    // The fixed store keys that are not composed from an index or a name.
    static constexpr const char* kCoinsKey = "abcdefg";
    static constexpr const char* kLifeKey = "sdfhi234324234sdfi1h2i1";
    static constexpr const char* kLifeClockKey = "%ld";
    static constexpr int kMaxLife = 5;
    static constexpr int kDefaultCoins = 0;  // a new player then holds the 1000 of the first run
    static constexpr int kWeaponCount = 8;
    static constexpr int kHeroCount = 4;
    static constexpr int kMaxStars = 3;

    void saveInterKey(const std::string& key, int value);
    int loadInterKey(const std::string& key, int def);
    void saveBoolKey(const std::string& key, bool flag);
    bool loadBoolKey(const std::string& key, bool def);

    int getCurrentCoins();
    void addCurrentCoins(int delta);
    int getCurrentLife();
    void addCurrentLife(int delta);
    void setLastTimeSecond(long seconds);
    long getLastTimeSecond();
    // One life back per whole minute since the clock was last set, while lives are below full.
    void dealLifeTimeCheck();

    int getEquipedWeaponIndex();
    void setEquipedWeaponIndex(int index);
    int getUsedRoleIndex();
    void setUseRoleIndex(int index);

    void buyWeaponIndex(int index);
    bool isBoughtWeaponIndex(int index);
    void buyRoleIndex(int index);
    bool isBoughtRoleIndex(int index);
    void buyDecorationIndex(int index);
    bool isBoughtDecorationIndex(int index);

    // levelKey is "c%d_level%d".
    void setPassLevel(const std::string& levelKey);
    bool isPassTheLevel(const std::string& levelKey);
    // 0 to 3, whatever the store holds; getStoredLevelStars is the stored number as it is.
    int getLevelStars(const std::string& levelKey);
    int getStoredLevelStars(const std::string& levelKey);
    void setLevelStar(const std::string& levelKey, int stars);

    // mapName is "maps/c%d_level_%d.tmx".
    void setRecordLevel(const std::string& mapName);
    void easeRecordLevel(const std::string& mapName);
    bool isRecordLevel(const std::string& mapName);

    void setGoldChest(const std::string& name);
    bool isGetGoldChest(const std::string& name);

    // id is "CJ1" to "CJ19".
    int getAchievementCount(const std::string& id);
    void setAchievementCount(const std::string& id, int count);
    void setAchievementRewarded(const std::string& id);
    bool isAchievementRewarded(const std::string& id);

    void setShopItemsLayerIndex(int index);
    int getShopItemsLayerIndex();
    void setInGameWorldMenu(int value);
    int isInGameWorldMenu();

    void setGuideShop(bool done);
    bool isGuideShop();
    void setGuideHud(bool done);
    bool isGuideHud();

private:
    UserData() = default;
    static UserData* instance_;
};
