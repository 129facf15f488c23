#include "game/data/UserData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/resource/UserDefault.h"

UserData* UserData::instance_ = nullptr;

namespace {

std::function<long()>& timeSource() {
    static std::function<long()> source;
    return source;
}

// Composed keys are formatted into 32 bytes, so a long name is cut at 31 characters. Saves made
// that way must keep finding their entries, hence the fixed size.
std::string composeKey(const char* pattern, int index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pattern, index);
    return buf;
}

std::string composeKey(const char* pattern, const std::string& text) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pattern, text.c_str());
    return buf;
}

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

}  // namespace

UserData* UserData::getInstance() {
    if (!instance_) instance_ = new UserData();
    return instance_;
}

void UserData::destroy() {
    delete instance_;
    instance_ = nullptr;
}

void UserData::setTimeSource(std::function<long()> source) { timeSource() = std::move(source); }

long UserData::now() {
    if (timeSource()) return timeSource()();
    return static_cast<long>(std::time(nullptr));
}

std::string UserData::encodeInt(int value) {
    unsigned char raw[32] = {};
    std::snprintf(reinterpret_cast<char*>(raw), sizeof raw, "%d", value);
    return engine::Base64::encode(raw, sizeof raw);
}

bool UserData::decodeInt(const std::string& text, int& value) {
    // '=' or anything outside the alphabet ends the data.
    std::string bytes;
    size_t used = engine::Base64::decodePrefix(text, bytes);
    value = std::atoi(bytes.c_str());  // stops at the zero byte after the digits
    return used > 0;
}

void UserData::saveInterKey(const std::string& key, int value) {
    store()->setStringForKey(key.c_str(), encodeInt(value));
    store()->flush();
}

int UserData::loadInterKey(const std::string& key, int def) {
    char defText[16];
    std::snprintf(defText, sizeof defText, "%d", def);
    std::string stored = store()->getStringForKey(key.c_str(), defText);
    if (stored == defText) return def;  // what a missing key gives back
    int value = 0;
    decodeInt(stored, value);
    return value;
}

void UserData::saveBoolKey(const std::string& key, bool flag) { saveInterKey(key, flag ? 1 : 0); }

bool UserData::loadBoolKey(const std::string& key, bool def) { return loadInterKey(key, def ? 1 : 0) != 0; }

int UserData::getCurrentCoins() { return loadInterKey(kCoinsKey, kDefaultCoins); }

// A balance below zero (an edited or damaged save) counts as none when coins are added, so the next
// change of the balance puts the key right.
void UserData::addCurrentCoins(int delta) { saveInterKey(kCoinsKey, std::max(0, getCurrentCoins()) + delta); }

int UserData::getCurrentLife() { return loadInterKey(kLifeKey, kMaxLife); }

void UserData::addCurrentLife(int delta) {
    int lives = getCurrentLife() + delta;
    if (lives < 0) lives = 0;
    if (lives > kMaxLife) lives = kMaxLife;
    saveInterKey(kLifeKey, lives);
}

void UserData::setLastTimeSecond(long seconds) {
    store()->setDoubleForKey(kLifeClockKey, static_cast<double>(seconds));
    store()->flush();
}

long UserData::getLastTimeSecond() { return static_cast<long>(store()->getDoubleForKey(kLifeClockKey, 0)); }

void UserData::dealLifeTimeCheck() {
    int lives = getCurrentLife();
    if (lives > 4) return;  // full: the clock stays where it is
    long nowSeconds = now();
    long last = getLastTimeSecond();
    engine::log("now - last %ld", nowSeconds - last);
    long minutes = (nowSeconds - last) / 60;
    engine::log("current left %d add life %d", lives, static_cast<int>(minutes));
    // Also applied when zero or negative (a clock in the future); the clamp keeps 0..5.
    addCurrentLife(static_cast<int>(minutes));
    if (minutes > 0) setLastTimeSecond(nowSeconds);
}

// An index out of range (an edited save, an older version) reads as the first weapon or hero; the
// next choice stores a good one.
int UserData::getEquipedWeaponIndex() {
    int i = loadInterKey("ewfiwejfiewjfiwe", 0);
    return i >= 0 && i < kWeaponCount ? i : 0;
}
void UserData::setEquipedWeaponIndex(int index) { saveInterKey("ewfiwejfiewjfiwe", index); }
int UserData::getUsedRoleIndex() {
    int i = loadInterKey("1223HSDIHFEJN", 0);
    return i >= 0 && i < kHeroCount ? i : 0;
}
void UserData::setUseRoleIndex(int index) { saveInterKey("1223HSDIHFEJN", index); }

void UserData::buyWeaponIndex(int index) { saveBoolKey(composeKey("sdfsdfsfb_%d..uyfdgfdgdfg", index), true); }
bool UserData::isBoughtWeaponIndex(int index) {
    return loadBoolKey(composeKey("sdfsdfsfb_%d..uyfdgfdgdfg", index), false);
}
void UserData::buyRoleIndex(int index) { saveBoolKey(composeKey("12jdncsj_%d..u193u24nj", index), true); }
bool UserData::isBoughtRoleIndex(int index) { return loadBoolKey(composeKey("12jdncsj_%d..u193u24nj", index), false); }
void UserData::buyDecorationIndex(int index) {
    engine::log("buyDecorationIndex %d", index);
    saveBoolKey(composeKey("dahdesfdjadh_%d..457834893", index), true);
}
bool UserData::isBoughtDecorationIndex(int index) {
    return loadBoolKey(composeKey("dahdesfdjadh_%d..457834893", index), false);
}

void UserData::setPassLevel(const std::string& levelKey) { saveBoolKey(levelKey, true); }
bool UserData::isPassTheLevel(const std::string& levelKey) { return loadBoolKey(levelKey, false); }
int UserData::getLevelStars(const std::string& levelKey) {
    return std::clamp(getStoredLevelStars(levelKey), 0, kMaxStars);
}
int UserData::getStoredLevelStars(const std::string& levelKey) {
    return loadInterKey(composeKey("asfasfas%s_dfdsgdfgd", levelKey), 0);
}
void UserData::setLevelStar(const std::string& levelKey, int stars) {
    saveInterKey(composeKey("asfasfas%s_dfdsgdfgd", levelKey), stars);
}

void UserData::setRecordLevel(const std::string& mapName) { saveBoolKey(mapName, true); }
void UserData::easeRecordLevel(const std::string& mapName) { saveBoolKey(mapName, false); }
bool UserData::isRecordLevel(const std::string& mapName) { return loadBoolKey(mapName, false); }

void UserData::setGoldChest(const std::string& name) { saveBoolKey(name, true); }
bool UserData::isGetGoldChest(const std::string& name) { return loadBoolKey(name, false); }

int UserData::getAchievementCount(const std::string& id) { return loadInterKey(id, 0); }
void UserData::setAchievementCount(const std::string& id, int count) { saveInterKey(id, count); }
void UserData::setAchievementRewarded(const std::string& id) {
    saveBoolKey(composeKey("remdsof%s_23424hjsdnjksh", id), true);
}
bool UserData::isAchievementRewarded(const std::string& id) {
    return loadBoolKey(composeKey("remdsof%s_23424hjsdnjksh", id), false);
}

void UserData::setShopItemsLayerIndex(int index) { saveInterKey("otpyhtoyiht", index); }
int UserData::getShopItemsLayerIndex() { return loadInterKey("otpyhtoyiht", 1); }
void UserData::setInGameWorldMenu(int value) { saveInterKey("wigerjw3435egdrfsgsd", value); }
int UserData::isInGameWorldMenu() { return loadInterKey("wigerjw3435egdrfsgsd", 0); }

void UserData::setGuideShop(bool done) { saveBoolKey("SDHFJLASHJFG SHOSDSK", done); }
bool UserData::isGuideShop() { return loadBoolKey("SDHFJLASHJFG SHOSDSK", false); }
void UserData::setGuideHud(bool done) { saveBoolKey("fghsidhudoissinf", done); }
bool UserData::isGuideHud() { return loadBoolKey("fghsidhudoissinf", false); }
