#include "game/data/UserData.h"

#include <algorithm>
#include <climits>
#include <cmath>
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

int clampTo(int value, int lo, int hi) { return value < lo ? lo : value > hi ? hi : value; }

// The leading decimal integer of `text` as atoi reads it (spaces, a sign, digits), except that a
// number beyond the int range gives the nearest limit instead of wrapping.
int leadingInt(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > 1LL << 32) magnitude = 1LL << 32;  // past either limit: stop growing
    }
    long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

UserData* UserData::getInstance() {
    if (!instance_) instance_ = new UserData();
    return instance_;
}

void UserData::destroy() {
    delete instance_;
    instance_ = nullptr;
}

UserData::Transaction::Transaction() { store()->beginBatch(); }
UserData::Transaction::~Transaction() { store()->commitBatch(); }

int UserData::saturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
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
    value = leadingInt(bytes.c_str());  // stops at the zero byte after the digits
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
// gain puts the key right; a spending from it saturates like any sum.
void UserData::addCurrentCoins(int delta) {
    const int coins = getCurrentCoins();
    saveInterKey(kCoinsKey, saturatingAdd(delta > 0 ? std::max(0, coins) : coins, delta));
}

int UserData::getCurrentLife() { return clampTo(loadInterKey(kLifeKey, kMaxLife), 0, kMaxLife); }

void UserData::addCurrentLife(int delta) {
    saveInterKey(kLifeKey, clampTo(saturatingAdd(getCurrentLife(), delta), 0, kMaxLife));
}

void UserData::setLastTimeSecond(long seconds) {
    store()->setDoubleForKey(kLifeClockKey, static_cast<double>(seconds));
    store()->flush();
}

long UserData::getLastTimeSecond() {
    // An edited clock is held within about thirty million years of the epoch, so the minutes
    // since it can neither overflow nor be undefined.
    constexpr double kLimit = 1e15;
    double seconds = store()->getDoubleForKey(kLifeClockKey, 0);
    if (std::isnan(seconds)) return 0;
    return static_cast<long>(seconds < -kLimit ? -kLimit : seconds > kLimit ? kLimit : seconds);
}

void UserData::dealLifeTimeCheck() {
    int lives = getCurrentLife();
    if (lives > 4) return;  // full: the clock stays where it is
    long nowSeconds = now();
    long last = getLastTimeSecond();
    engine::log("now - last %ld", nowSeconds - last);
    long minutes = (nowSeconds - last) / 60;
    if (minutes > INT_MAX) minutes = INT_MAX;
    if (minutes < INT_MIN) minutes = INT_MIN;
    engine::log("current left %d add life %d", lives, static_cast<int>(minutes));
    // Also applied when zero or negative (a clock in the future); the clamp keeps 0..5.
    Transaction save;  // the lives and the clock move together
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
    const int i = loadInterKey("1223HSDIHFEJN", 0);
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

int UserData::getAchievementCount(const std::string& id) { return clampTo(loadInterKey(id, 0), 0, INT_MAX); }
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
