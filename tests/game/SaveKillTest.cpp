// Kills through the real save layer: ironleap_save_driver (tests/drivers) makes the first-run
// grants and then wins level 1-1 again and again in the real level scene (or makes tallies of the
// same shape without a level), and is SIGKILLed at each of its writes in turn and at random
// moments, several at once. After every kill the store must open with the full check,
// every entry must decode, each logical save must be there whole or not at all, and no commit the
// child saw return may be missing. The next child opens the same store as the game would and must
// find nothing to complain about.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/resource/UserDefault.h"
#include "game/data/UserData.h"
#include "support/TestFiles.h"

namespace {

struct ChildRun {
    bool killed = false;                  // ended by SIGKILL
    bool granted = false;                 // reported the first-run grants as made
    long committed = 0;                   // the last tally it reported as committed
    long writes = -1;                     // "writes <n>" of a run that was not killed
    std::vector<std::string> complaints;  // "save: ..." lines
    std::map<std::string, int> targets;   // the achievement targets a level run reported
};

class Child {
public:
    Child(const char* mode, const std::string& dir, long rounds, long killAt) {
        std::vector<std::string> args = {IRONLEAP_SAVE_DRIVER, mode, dir, std::to_string(rounds)};
        if (killAt > 0) args.push_back(std::to_string(killAt));
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    void kill() const {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    ChildRun wait() {
        ChildRun r;
        std::string text;
        char buf[4096];
        for (ssize_t n; out_ >= 0 && (n = ::read(out_, buf, sizeof buf)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            text.append(buf, size_t(n));
        }
        if (out_ >= 0) ::close(out_);
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line == "granted") r.granted = true;
            else if (line.rfind("committed ", 0) == 0) r.committed = std::stol(line.substr(10));
            else if (line.rfind("writes ", 0) == 0) r.writes = std::stol(line.substr(7));
            else if (line.rfind("save:", 0) == 0) r.complaints.push_back(line);
            else if (line.rfind("target ", 0) == 0) {
                std::istringstream t(line.substr(7));
                std::string id;
                int n = 0;
                if (t >> id >> n) r.targets[id] = n;
            }
        }
        return r;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

struct Tally {
    long kills = 0, torn = 0, lost = 0, unreadable = 0, complaints = 0;
    std::vector<std::string> failures;  // the first few, for the message
    std::mutex mutex;
    void fail(long Tally::*counter, const std::string& why) {
        std::lock_guard<std::mutex> lock(mutex);
        ++(this->*counter);
        if (failures.size() < 8) failures.push_back(why);
    }
};

// The store after a kill, against what the child reported. Returns the tally round it holds.
// `targets`: the achievement targets for stores of the level mode, null for the tally mode.
long checkStore(const std::string& dir, const ChildRun& run, Tally& tally, const std::string& where,
                const std::map<std::string, int>* targets) {
    std::map<std::string, std::string> entries;
    std::string error;
    using Status = engine::UserDefault::ReadStatus;
    Status status = engine::UserDefault::readStore(dir, entries, error);
    if (status == Status::Missing && !run.granted && run.committed == 0) return 0;  // killed before any write
    if (status != Status::Ok) {
        tally.fail(&Tally::unreadable, where + ": " + error);
        return 0;
    }
    std::map<std::string, int> values;
    for (const auto& [key, stored] : entries) {
        int v = 0;
        if (key == UserData::kLifeClockKey) continue;
        if (stored.size() != 44 || !UserData::decodeInt(stored, v)) {
            tally.fail(&Tally::torn, where + ": \"" + key + "\" does not decode: " + stored);
            return 0;
        }
        values[key] = v;
    }
    auto value = [&](const std::string& key) { return values.count(key) ? values[key] : -1; };
    // The grants: all four or none.
    int grants = int(values.count("c1_level1") + values.count("sdfsdfsfb_0..uyfdgfdgdfg") +
                     entries.count(UserData::kLifeClockKey) + values.count(UserData::kCoinsKey));
    if (grants != 0 && grants != 4)
        tally.fail(&Tally::torn, where + ": first-run grants torn, " + std::to_string(grants) + " of 4");
    if (run.granted && grants == 0) tally.fail(&Tally::lost, where + ": the grants were reported and are gone");
    int round = 0;
    bool whole = true;
    if (targets) {
        // Won levels: one coin each on top of the grant; the counters a win of one coin and one
        // chest raises, each held at its target; that round's chests and nothing after.
        round = grants == 4 ? value(UserData::kCoinsKey) - 1000 : 0;
        const std::set<std::string> raised = {"CJ3", "CJ5", "CJ9", "CJ10"};
        for (const auto& [id, target] : *targets)
            whole = whole && std::max(0, value(id)) == std::min(raised.count(id) ? round : 0, target);
    } else {
        // Tallies: every counter at the same round, that round's coins.
        round = std::max(0, value("CJ1"));
        whole = grants == 4 || round == 0;
        for (int id = 2; id <= 19; ++id) whole = whole && std::max(0, value("CJ" + std::to_string(id))) == round;
        if (grants == 4) whole = whole && value(UserData::kCoinsKey) == 1000 + round * (round + 1) / 2;
    }
    for (int r = 1; r <= round + 1; ++r) whole = whole && (value("chest_" + std::to_string(r)) == 1) == (r <= round);
    if (!whole) tally.fail(&Tally::torn, where + ": a level's save torn at round " + std::to_string(round));
    if (round < run.committed)
        tally.fail(&Tally::lost, where + ": round " + std::to_string(run.committed) +
                                     " was committed, the store holds " + std::to_string(round));
    return round;
}

void noteComplaints(const ChildRun& run, Tally& tally, const std::string& where) {
    for (const std::string& line : run.complaints) tally.fail(&Tally::complaints, where + ": " + line);
}

}  // namespace

TEST(SaveKill, KilledAtEveryWriteAndAtRandomEverySaveIsWholeAndNoCommitIsLost) {
    constexpr long kRounds = 3;       // levels won per run killed at a write
    constexpr int kLanes = 4;         // children at once
    constexpr int kRandomKills = 50;  // per lane, each on the lane's growing store

    // One undisturbed run tells how many writes a first launch and kRounds won levels make, and
    // the achievement targets.
    testsupport::TempDir probeDir;
    ChildRun probe = Child("level", probeDir.path(), kRounds, 0).wait();
    ASSERT_EQ(probe.committed, kRounds);
    ASSERT_GT(probe.writes, 0);
    ASSERT_EQ(probe.targets.size(), 19u);
    ASSERT_TRUE(probe.complaints.empty()) << probe.complaints.front();
    const std::map<std::string, int>* targets = &probe.targets;

    Tally tally;
    std::atomic<long> nextWrite{1};
    auto killAtEachWrite = [&] {
        for (long n; (n = nextWrite++) <= probe.writes;) {
            testsupport::TempDir dir;
            const std::string where = "killed at write " + std::to_string(n);
            ChildRun run = Child("level", dir.path(), kRounds, n).wait();
            if (!run.killed) {
                tally.fail(&Tally::unreadable, where + ": the child was not killed");
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(tally.mutex);
                ++tally.kills;
            }
            noteComplaints(run, tally, where);
            long round = checkStore(dir.path(), run, tally, where, targets);
            // The game's next launch: opens without complaint and carries on from there.
            ChildRun next = Child("level", dir.path(), round + 1, 0).wait();
            noteComplaints(next, tally, where + ", next run");
            checkStore(dir.path(), next, tally, where + ", next run", targets);
        }
    };
    // Half the lanes play levels, half make tallies (many more of them between two kills).
    auto killAtRandom = [&](int lane) {
        const bool level = lane % 2 == 0;
        std::mt19937 random(1234u + unsigned(lane));
        std::uniform_int_distribution<int> delayUs(0, level ? 80000 : 25000);
        testsupport::TempDir dir;
        for (int k = 0; k < kRandomKills; ++k) {
            const std::string where = "lane " + std::to_string(lane) + " kill " + std::to_string(k);
            Child child(level ? "level" : "tally", dir.path(), 0, 0);
            ::usleep(useconds_t(delayUs(random)));
            child.kill();
            ChildRun run = child.wait();
            if (run.killed) {
                std::lock_guard<std::mutex> lock(tally.mutex);
                ++tally.kills;
            }
            noteComplaints(run, tally, where);
            checkStore(dir.path(), run, tally, where, level ? targets : nullptr);
        }
    };
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane) {
        lanes.emplace_back(killAtEachWrite);
        lanes.emplace_back(killAtRandom, lane);
    }
    for (auto& t : lanes) t.join();

    std::printf("save kills: %ld (at each of %ld writes and at random), torn saves: %ld, lost commits: %ld\n",
                tally.kills, probe.writes, tally.torn, tally.lost);
    std::string failures;
    for (const std::string& f : tally.failures) failures += "\n  " + f;
    EXPECT_GE(tally.kills, 200);
    EXPECT_EQ(tally.torn, 0) << failures;
    EXPECT_EQ(tally.lost, 0) << failures;
    EXPECT_EQ(tally.unreadable, 0) << failures;
    EXPECT_EQ(tally.complaints, 0) << failures;
}
