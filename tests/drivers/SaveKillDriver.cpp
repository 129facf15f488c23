// ironleap_save_driver MODE DIR ROUNDS [KILL_AT_WRITE]: the child the kill test stops at random
// times and at each write in turn. It makes the game's logical saves through the real save layer
// on the store in DIR, starting with the first-run grants (AppDelegate's own), then ROUNDS level
// ends (0: until killed), carrying on from what the store holds:
//   level  the real game headless: each round enters level 1-1, picks up one coin and a gold chest
//          "chest_<round>" and wins; the level scene settles it as it does in play.
//   tally  the same shape without a level, fast enough for kills at random moments: one
//          UserData::Transaction that marks "chest_<round>", raises every achievement counter by
//          one and adds <round> coins.
// After each level end it reports "committed <round>" on standard output, so the parent can tell
// a lost commit from one never made; the level mode first reports the achievement targets
// ("target <id> <n>"). With KILL_AT_WRITE it kills itself just before that write of the run (a
// write, sync or truncation of any store file). Ends with "writes <n>" when it was not killed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/resource/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/data/UserData.h"
#include "game/level/AchievementData.h"
#include "game/level/GameLayer.h"
#include "support/FaultyStorage.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

namespace {
void report(const std::string& line) {
    std::string text = line + "\n";
    ssize_t ignored = ::write(1, text.data(), text.size());  // unbuffered: nothing waits in stdio
    (void)ignored;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "level") != 0 && std::strcmp(argv[1], "tally") != 0)) {
        std::fprintf(stderr, "usage: ironleap_save_driver level|tally DIR ROUNDS [KILL_AT_WRITE]\n");
        return 2;
    }
    const bool level = std::strcmp(argv[1], "level") == 0;
    const std::string dir = argv[2];
    const long rounds = std::atol(argv[3]);
    testsupport::FaultyStorage storage;
    if (argc > 4) storage.killAtWrite(std::atol(argv[4]));

    std::unique_ptr<testsupport::GameDriver> game;
    if (level) {
        testsupport::GameDriver::Options options;
        options.saveDir = dir;
        game = std::make_unique<testsupport::GameDriver>(options);
    } else {
        engine::UserDefault::setStoreDirectory(dir);
    }
    UserData* data = UserData::getInstance();
    AppDelegate::giveFirstRunGrants();
    report("granted");
    const long first = level ? data->getCurrentCoins() - 1000 + 1 : data->getAchievementCount("CJ1") + 1;
    for (long round = first; rounds == 0 || round <= rounds; ++round) {
        const std::string chest = "chest_" + std::to_string(round);
        if (level) {
            GameLayer* layer = testsupport::enterNextLevel(*game, 1, 1);
            if (!layer) return 1;
            if (round == first)
                for (const auto& [name, counter] : layer->achievements)
                    report("target " + name + " " + std::to_string(counter->target));
            layer->addCoins(1);
            layer->setGoldChestName(chest);
            layer->win();
            game->step(2);  // the next frame settles the level
            if (!layer->isOver) return 1;
        } else {
            UserData::Transaction tally;
            data->setGoldChest(chest);
            for (int id = 1; id <= 19; ++id) {
                std::string name = "CJ" + std::to_string(id);
                data->setAchievementCount(name, data->getAchievementCount(name) + 1);
            }
            data->addCurrentCoins(static_cast<int>(round));
        }
        report("committed " + std::to_string(round));
    }
    game.reset();
    engine::UserDefault::destroyInstance();
    report("writes " + std::to_string(storage.writes()));
    return 0;
}
