// Save data on a real store in a temporary directory: the stored encoding, defaults and the life
// clock.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/base/Base64.h"
#include "engine/resource/UserDefault.h"
#include "game/data/UserData.h"
#include "support/TestFiles.h"

namespace {

// Gives each test its own store directory and a clock that stands still at now_, so exact ages in
// seconds can be tested.
class UserDataTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<testsupport::TempDir>();
        // A store left from earlier is dropped before the directory is set, so the next
        // getInstance() starts with the temporary one in place.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(dir_->path());
        UserData::setTimeSource([this] { return now_; });
    }
    void TearDown() override {
        // The time source captures this fixture, so it is removed before the fixture dies. The
        // directory goes last, after the store that uses it.
        UserData::setTimeSource(nullptr);
        UserData::destroy();
        engine::UserDefault::destroyInstance();
        dir_.reset();
    }
    // The fallback text tells a missing key from a stored one, whatever its content.
    std::string raw(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key, "<none>"); }

    std::unique_ptr<testsupport::TempDir> dir_;
    long now_ = 1'700'000'000;
    // Bound when the fixture is constructed, which is before SetUp runs. After UserData::destroy()
    // a test must call getInstance() again instead of using this reference.
    UserData& data = *UserData::getInstance();
};

}  // namespace

TEST_F(UserDataTest, IntegersAreStoredAs44CharacterBase64OfA32ByteBuffer) {
    // The last value is INT_MIN, written as a difference because 2147483648 does not fit an int.
    // The length follows from Base64: 32 bytes make 11 groups of three, the last one padded, and
    // 11 * 4 = 44.
    struct Case {
        int value;
        const char* stored;
    } cases[] = {
        {0, "MAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
        {1000, "MTAwMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
        {-7, "LTcAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
        {-2147483647 - 1, "LTIxNDc0ODM2NDgAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        data.saveInterKey("k", c.value);
        EXPECT_EQ(raw("k"), c.stored);
        EXPECT_EQ(std::string(c.stored).size(), 44u);
        EXPECT_EQ(data.loadInterKey("k", 7), c.value);  // the stored text never equals a default's
    }
}

// A missing key gives the caller's default, but a key whose text cannot be read as a number gives
// 0 or false, even where the default is 3 or true.
TEST_F(UserDataTest, DefaultsWithoutWritesAndUndecodableText) {
    EXPECT_EQ(data.getCurrentLife(), 5);
    EXPECT_EQ(data.getCurrentCoins(), 0);
    EXPECT_EQ(data.getShopItemsLayerIndex(), 1);
    EXPECT_FALSE(data.isPassTheLevel("c1_level1"));
    EXPECT_EQ(data.getLastTimeSecond(), 0);
    EXPECT_EQ(raw(UserData::kLifeKey), "<none>");  // reading wrote nothing

    engine::UserDefault::getInstance()->setStringForKey("junk", "!!not base64");
    // Just the first four characters change, so the length stays 44 while the content no longer
    // reads as a number.
    engine::UserDefault::getInstance()->setStringForKey("letters", UserData::encodeInt(0).replace(0, 4, "YWJj"));
    EXPECT_EQ(data.loadInterKey("junk", 3), 0);
    EXPECT_EQ(data.loadInterKey("letters", 3), 0);
    EXPECT_FALSE(data.loadBoolKey("junk", true));
}

// The literal keys pin the save format: with a changed key, existing saves would lose that entry.
TEST_F(UserDataTest, TypedEntriesUseTheirFixedKeys) {
    data.addCurrentCoins(1000);
    data.addCurrentCoins(-1500);  // no floor: the shop checks before spending
    data.buyWeaponIndex(3);
    data.setLevelStar("c2_level17", 3);
    data.setAchievementRewarded("CJ19");
    data.setGuideShop(true);
    EXPECT_EQ(data.loadInterKey("abcdefg", 1), -500);
    EXPECT_EQ(raw("sdfsdfsfb_3..uyfdgfdgdfg"), UserData::encodeInt(1));
    EXPECT_EQ(data.loadInterKey("asfasfasc2_level17_dfdsgdfgd", 0), 3);
    EXPECT_TRUE(data.loadBoolKey("remdsofCJ19_23424hjsdnjksh", false));
    EXPECT_TRUE(data.loadBoolKey("SDHFJLASHJFG SHOSDSK", false));
    EXPECT_TRUE(data.isBoughtWeaponIndex(3));
    EXPECT_FALSE(data.isBoughtWeaponIndex(2));
    // A composed key is cut at 31 characters, as saves have always had it.
    data.setLevelStar("a_very_long_level_key", 2);
    // The prefix takes 8 characters and the level name 21, so two characters of the suffix remain:
    // 8 + 21 + 2 = 31.
    EXPECT_EQ(data.loadInterKey("asfasfasa_very_long_level_key_d", 0), 2);
}

// A whole 60 seconds is worth one life in either direction: 150 s gives 2, and -130 s takes 2, so
// 3 lives become 1. The clock moves when lives are given back, which drops the odd 30 s of the
// 150.
TEST_F(UserDataTest, LivesClampAndComeBackOnePerWholeMinute) {
    struct Case {
        const char* what;
        int lives;
        long clockAge;  // now - last, seconds
        int livesAfter;
        bool clockMoved;
    } cases[] = {
        {"full lives: nothing, however old", 5, 100000, 5, false},
        {"150 s: two lives, clock to now", 3, 150, 5, true},
        {"59 s: nothing yet", 3, 59, 3, false},
        {"61 s: one life", 0, 61, 1, true},
        {"clock in the future: lives drop, clock stays", 3, -130, 1, false},
        {"far future floors at 0", 1, -100000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Adding 10 reaches the cap of 5 from any earlier count, so the next call lands exactly on
        // the wanted number: for 3 lives it adds -2.
        data.addCurrentLife(10);
        data.addCurrentLife(c.lives - 5);
        ASSERT_EQ(data.getCurrentLife(), c.lives);
        long last = now_ - c.clockAge;
        data.setLastTimeSecond(last);
        data.dealLifeTimeCheck();
        EXPECT_EQ(data.getCurrentLife(), c.livesAfter);
        EXPECT_EQ(data.getLastTimeSecond(), c.clockMoved ? now_ : last);
    }
    // The raw text shows that the clamped 0 is what gets stored, not a negative number corrected
    // on reading.
    data.addCurrentLife(-10);
    EXPECT_EQ(raw(UserData::kLifeKey), UserData::encodeInt(0));
}

TEST_F(UserDataTest, ValuesSurviveARestartOfTheStore) {
    data.setPassLevel("c1_level1");
    data.setLastTimeSecond(now_);
    // With both singletons gone, the values below can come only from the files in the store
    // directory.
    engine::UserDefault::destroyInstance();
    UserData::destroy();
    EXPECT_TRUE(UserData::getInstance()->isPassTheLevel("c1_level1"));
    EXPECT_EQ(UserData::getInstance()->getLastTimeSecond(), now_);
}

// Edited or damaged entries read back inside their key's range, and sums stop at the int limits
// instead of wrapping (a balance of 2147483647 plus a level's coins used to go negative).
TEST_F(UserDataTest, ReadsClampToEachKeysRangeAndSumsSaturate) {
    // Writes digits straight into the 32-byte layout, past saveInterKey, so an entry can hold
    // numbers that no int could. The digits must fit the 32 bytes.
    auto storeText = [](const std::string& key, const char* digits) {
        unsigned char buf[32] = {};
        std::memcpy(buf, digits, std::strlen(digits));
        engine::UserDefault::getInstance()->setStringForKey(key.c_str(), engine::Base64::encode(buf, sizeof buf));
    };
    struct Case {
        const char* key;
        const char* stored;
        std::function<int()> read;
        int expected;
    } cases[] = {
        {UserData::kLifeKey, "99999999999", [&] { return data.getCurrentLife(); }, 5},
        {UserData::kLifeKey, "-4", [&] { return data.getCurrentLife(); }, 0},
        {UserData::kCoinsKey, "99999999999", [&] { return data.getCurrentCoins(); }, INT_MAX},
        {UserData::kCoinsKey, "-99999999999", [&] { return data.getCurrentCoins(); }, INT_MIN},
        {UserData::kCoinsKey, "-1500", [&] { return data.getCurrentCoins(); }, -1500},  // negative balances stay
        {"ewfiwejfiewjfiwe", "12", [&] { return data.getEquipedWeaponIndex(); }, 0},    // unknown: the first
        {"1223HSDIHFEJN", "-1", [&] { return data.getUsedRoleIndex(); }, 0},
        {"asfasfasc1_level2_dfdsgdfgd", "9", [&] { return data.getLevelStars("c1_level2"); }, 3},
        {"CJ4", "-7", [&] { return data.getAchievementCount("CJ4"); }, 0},
        {"CJ9", "4294967296", [&] { return data.getAchievementCount("CJ9"); }, INT_MAX},
    };
    // The row with 4294967296 is 2^32, which would become 0 if cut to 32 bits; INT_MAX shows that
    // the value is limited before it is narrowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        storeText(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
    }

    struct Sum {
        int stored, delta, expected;
    } sums[] = {// A negative balance (edited, damaged) counts as none when coins are gained; spending from
                // it saturates like any sum.
                {INT_MAX, 29, INT_MAX},
                {INT_MIN, -5, INT_MIN},
                {INT_MIN, 5, 5},
                {INT_MAX - 1, 1, INT_MAX},
                {100, -150, -50}};
    for (const Sum& s : sums) {
        SCOPED_TRACE(s.stored);
        // saveInterKey stores the balance as given, so the extremes reach addCurrentCoins
        // unchanged. From INT_MIN, gaining 5 gives 5 because the debt counts as 0, while spending
        // 5 stays at INT_MIN.
        data.saveInterKey(UserData::kCoinsKey, s.stored);
        data.addCurrentCoins(s.delta);
        EXPECT_EQ(data.getCurrentCoins(), s.expected);
    }
    data.saveInterKey(UserData::kLifeKey, 3);
    // 3 + INT_MAX overflows an int, so the sum has to be limited before the cap of 5 applies.
    data.addCurrentLife(INT_MAX);
    EXPECT_EQ(data.getCurrentLife(), 5);
    // A clock edited far into the past still gives lives back without overflowing.
    data.addCurrentLife(-5);
    // This value lies far outside the range of long, where a plain conversion from double is
    // undefined.
    engine::UserDefault::getInstance()->setDoubleForKey(UserData::kLifeClockKey, -1e300);
    data.dealLifeTimeCheck();
    EXPECT_EQ(data.getCurrentLife(), 5);
}
