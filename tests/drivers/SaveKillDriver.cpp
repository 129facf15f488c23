// ironleap_save_driver DIR ROUNDS [KILL_AT_WRITE]: the child the kill test stops at random times
// and at each write in turn. It makes the game's logical saves through the real save layer on
// the store in DIR: the first-run grants (AppDelegate's own), then ROUNDS level tallies (0: until
// killed), each one UserData::Transaction shaped like a won level's: a gold chest, every
// achievement counter, the coins. After each commit returns it reports "committed <round>" on
// standard output, so the parent can tell a lost commit from one never made. With KILL_AT_WRITE it
// kills itself just before that write of the run (a write, sync or truncation of any store file).
// Ends with "writes <n>" when it was not killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/resource/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/data/UserData.h"
#include "support/FaultyStorage.h"

namespace {
void report(const std::string& line) {
    std::string text = line + "\n";
    ssize_t ignored = ::write(1, text.data(), text.size());  // unbuffered: nothing waits in stdio
    (void)ignored;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ironleap_save_driver DIR ROUNDS [KILL_AT_WRITE]\n");
        return 2;
    }
    const long rounds = std::atol(argv[2]);
    testsupport::FaultyStorage storage;
    if (argc > 3) storage.killAtWrite(std::atol(argv[3]));
    engine::UserDefault::setStoreDirectory(argv[1]);

    UserData* data = UserData::getInstance();
    AppDelegate::giveFirstRunGrants();
    report("granted");
    // Carries on from what the store holds, so consecutive runs on one store keep counting.
    for (long round = data->getAchievementCount("CJ1") + 1; rounds == 0 || round <= rounds; ++round) {
        {
            UserData::Transaction tally;
            data->setGoldChest("chest_" + std::to_string(round));
            for (int id = 1; id <= 19; ++id) {
                std::string name = "CJ" + std::to_string(id);
                data->setAchievementCount(name, data->getAchievementCount(name) + 1);
            }
            data->addCurrentCoins(static_cast<int>(round));
        }
        report("committed " + std::to_string(round));
    }
    engine::UserDefault::destroyInstance();
    report("writes " + std::to_string(storage.writes()));
    return 0;
}
