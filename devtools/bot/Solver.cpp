#include "devtools/bot/Solver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devtools/bot/Action.h"
#include "devtools/bot/Channel.h"
#include "devtools/bot/NavigationField.h"
#include "devtools/bot/SimWorker.h"

namespace bot {

namespace {

struct Node {
    int fd = -1;
    LevelState s;
    double score = 0;
    double progress = 0;
    uint64_t from = 0;  // the place of the state this one was branched from
};

void quit(Node& n) {
    if (n.fd < 0) return;
    WorkerCommand c;
    c.op = WorkerCommand::Quit;
    Channel::send(n.fd, &c, sizeof c);
    close(n.fd);
    n.fd = -1;
}

// Asks `from` for a copy that plays `a`; returns the copy's channel or -1.
int branch(const Node& from, const Action& a) {
    int mine = -1, theirs = -1;
    if (!Channel::makePair(mine, theirs)) return -1;
    WorkerCommand c;
    c.op = WorkerCommand::Branch;
    c.action = a;
    const bool sent = Channel::send(from.fd, &c, sizeof c, theirs);
    close(theirs);
    if (!sent) {
        close(mine);
        return -1;
    }
    return mine;
}

bool readState(int fd, WorkerReply& r) {
    long n = Channel::receive(fd, &r, sizeof r);
    return n == static_cast<long>(sizeof r) && r.kind == WorkerReply::State;
}

// A copy of `from` that has played `a` (a wait, for a state to keep aside); false when the copy
// did not come, its channel closed.
bool copyOf(const Node& from, const Action& a, Node& out) {
    const int fd = branch(from, a);
    if (fd < 0) return false;
    WorkerReply r;
    if (!readState(fd, r)) {
        close(fd);
        return false;
    }
    out = Node();
    out.fd = fd;
    out.s = r.state;
    return true;
}

// Has the state's process write its script to `path`.
bool dumpTo(const Node& n, const std::string& path) {
    WorkerCommand c;
    c.op = WorkerCommand::Dump;
    std::snprintf(c.path, sizeof c.path, "%s", path.c_str());
    if (!Channel::send(n.fd, &c, sizeof c)) return false;
    WorkerReply r;
    return Channel::receive(n.fd, &r, sizeof r) == static_cast<long>(sizeof r) && r.kind == WorkerReply::Dumped;
}

// The state's script as text (by way of the file `path`, removed after).
std::string dumpScript(const Node& n, const std::string& path) {
    if (!dumpTo(n, path)) return "";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
}

class Scorer {
public:
    Scorer(const LevelLayout& l, const LevelState& start) : layout_(l), bossHp0_(start.bossHp) {
        for (const Goal& g : l.chests) chestFields_.push_back(std::make_unique<NavigationField>(l, g.x, g.y));
        if (l.hasExit) exitField_ = std::make_unique<NavigationField>(l, l.exit.x, l.exit.y);
        chooseOrder();
    }

    // The chest to go for next, or -1 for the exit.
    int nextGoal(uint32_t mask) const {
        for (int i : order_)
            if (!(mask & (1u << i))) return i;
        return -1;
    }
    int distanceToNext(const LevelState& s) const {
        const int g = nextGoal(s.chestMask);
        const NavigationField* f = g >= 0 ? chestFields_[g].get() : exitField_.get();
        if (!f) return 0;
        // Below a chest's worth, so that opening one always counts as going forward.
        return std::min(f->distance(s.x, s.y), 999);
    }
    // Chests opened outweigh any distance; within that, nearer the next goal is better. In a level
    // with a boss the exit lies behind its gate: damage done to the boss counts as progress of its
    // own, and once the chests are open the way to the exit is the way to the boss (however near
    // the hero stands to the exit, a living boss leaves him further from it than a dead one).
    double progress(const LevelState& s) const {
        double p = 1000.0 * std::popcount(s.chestMask);
        if (bossHp0_ <= 0) return p - distanceToNext(s);
        const double share = s.bosses > 0 ? 1.0 - static_cast<double>(s.bossHp) / bossHp0_ : 1.0;
        p += kBossWorth * std::clamp(share, 0.0, 1.0);
        if (nextGoal(s.chestMask) >= 0) return p - distanceToNext(s);
        if (s.bosses == 0) return p - distanceToNext(s) / 4.0;  // at most 250 below a chest's worth
        const double tiles = std::hypot(s.x - s.bossX, s.y - s.bossY) / layout_.tileWidth;
        return p - 400 - std::min(tiles, 300.0);
    }
    std::string goalName(uint32_t mask, int bossesAlive = 0) const {
        const int g = nextGoal(mask);
        if (g < 0) return bossesAlive > 0 ? "the boss (the exit lies behind its gate)" : "the exit";
        return "chest " + std::to_string(g + 1) + " \"" + layout_.chests[g].name + "\"";
    }

private:
    static constexpr double kBossWorth = 350;  // the boss's whole hit points, in progress
    const LevelLayout& layout_;
    const int bossHp0_;  // the bosses' hit points at the start (0: no boss)
    std::vector<std::unique_ptr<NavigationField>> chestFields_;
    std::unique_ptr<NavigationField> exitField_;
    std::vector<int> order_;

    // The visiting order of the chests with the shortest way round: start, chests, exit.
    void chooseOrder() {
        std::vector<int> idx(chestFields_.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
        order_ = idx;
        long best = -1;
        auto leg = [&](const Goal& from, int to) -> long {
            const NavigationField* f = to >= 0 ? chestFields_[to].get() : exitField_.get();
            if (!f) return 0;
            return std::min<long>(f->distance(from.x, from.y), 5000);
        };
        do {
            long total = 0;
            const Goal* at = &layout_.born;
            for (int i : idx) {
                total += leg(*at, i);
                at = &layout_.chests[i];
            }
            total += leg(*at, -1);
            if (best < 0 || total < best) {
                best = total;
                order_ = idx;
            }
        } while (std::next_permutation(idx.begin(), idx.end()));
    }
};

uint64_t placeKey(const LevelState& s, const LevelLayout& l) {
    const int64_t c = static_cast<int64_t>(std::floor(s.x / (l.tileWidth / 2)));
    const int64_t r = static_cast<int64_t>(std::floor(s.y / (l.tileHeight / 2)));
    return (static_cast<uint64_t>(c & 0xfffff) << 40) ^ (static_cast<uint64_t>(r & 0xfffff) << 16) ^
           (static_cast<uint64_t>(s.chestMask) << 4) ^
           static_cast<uint64_t>(s.vy > 0   ? 1
                                 : s.vy < 0 ? 2
                                            : 0);
}

uint64_t visitKey(const LevelState& s, const LevelLayout& l) {
    const int64_t c = static_cast<int64_t>(std::floor(s.x / l.tileWidth));
    const int64_t r = static_cast<int64_t>(std::floor(s.y / l.tileHeight));
    return (static_cast<uint64_t>(c & 0xfffff) << 32) ^ (static_cast<uint64_t>(r & 0xfffff) << 8) ^ s.chestMask;
}

// Where dying is likely: the place, the chests open, the enemies killed (a spot is deadly while
// its enemy lives) and how far the boss fight has gone (a spot beside the boss is deadly at one
// moment of a long fight, not for the whole of it).
uint64_t dangerKey(const LevelState& s, const LevelLayout& l) {
    return visitKey(s, l) ^ (static_cast<uint64_t>(s.killed) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<uint64_t>(s.bossHp / 4) * 0xC2B2AE3D27D4EB4Full);
}

// Forks a fresh level process from this one (which runs no game): it boots the level and, given a
// script, plays it to `untilFrame`. Returns its channel, or -1; the process reports on it.
int spawnLevelProcess(const SolveOptions& o, const std::string& replay, int untilFrame) {
    int mine = -1, theirs = -1;
    if (!Channel::makePair(mine, theirs)) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(mine);
        SimWorker::Options wo;
        wo.chapter = o.chapter;
        wo.level = o.level;
        wo.seed = o.seed;
        wo.viewWidth = o.viewWidth;
        wo.viewHeight = o.viewHeight;
        wo.saveDir = o.scratchDir + "/save";
        wo.replay = replay;
        wo.untilFrame = untilFrame;
        SimWorker::runRoot(wo, theirs);
    }
    close(theirs);
    if (pid < 0) {
        close(mine);
        return -1;
    }
    return mine;
}

// Every level process reports its state and the layout when it starts.
bool readStart(int fd, WorkerReply& first, std::string* layoutText) {
    if (!readState(fd, first)) return false;
    std::vector<char> buffer(1 << 20);
    long n = Channel::receive(fd, buffer.data(), buffer.size());
    if (n <= 0) return false;
    if (layoutText) layoutText->assign(buffer.data(), static_cast<size_t>(n));
    return true;
}

}  // namespace

SolveResult solveLevel(const SolveOptions& o) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    SolveResult result;
    std::signal(SIGPIPE, SIG_IGN);
    // Level processes that outlive their parent come to this process, which reaps them; without
    // it they would pile up as zombies wherever init does not reap (containers).
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    auto reapFinished = [] {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {}
    };
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };

    // The root level process.
    Node root;
    root.fd = spawnLevelProcess(o, o.fromScript, o.fromFrame);
    WorkerReply first;
    LevelLayout layout;
    std::string layoutText;
    if (root.fd < 0 || !readStart(root.fd, first, &layoutText)) {
        result.failure = "the level did not load";
        quit(root);
        return result;
    }
    if (!SimWorker::parseLayout(layoutText, layout)) {
        result.failure = "the level's layout could not be read";
        quit(root);
        return result;
    }
    result.framesBeforeLevel = first.framesBeforeLevel;
    root.s = first.state;
    if (layout.chests.size() > 30) layout.chests.resize(30);

    Scorer scorer(layout, root.s);
    if (o.verbose) {
        for (size_t i = 0; i < layout.chests.size(); ++i)
            std::fprintf(stderr, "  chest %zu \"%s\" at (%.0f, %.0f)\n", i + 1, layout.chests[i].name.c_str(),
                         layout.chests[i].x, layout.chests[i].y);
        std::fprintf(stderr, "  born (%.0f, %.0f), exit (%.0f, %.0f), %d x %d tiles\n", layout.born.x, layout.born.y,
                     layout.exit.x, layout.exit.y, layout.columns, layout.rows);
    }
    std::unordered_map<uint64_t, int> visits;
    const std::vector<Action>& moves = standardActions();

    std::vector<Node> beam{root};
    std::vector<Node> checkpoints;
    // The start is the last place to come back to.
    if (Node start; copyOf(root, waitAction(0), start)) checkpoints.push_back(start);
    root.fd = -1;   // the beam owns the root's channel from here (and closes it with the first move)
    Node bestKept;  // the furthest state so far, kept alive for the failure report
    bestKept.progress = -1e18;
    int sinceImprovement = 0;
    bool diverged = false;
    std::unordered_set<uint64_t> deathTiles;
    std::unordered_map<uint64_t, int> deathsFrom;
    constexpr int kRefreshEvery = 6;
    double sendSeconds = 0, readSeconds = 0, playSeconds = 0, forkSeconds = 0;
    int depth = 0;
    int width = o.beam;
    const std::string scratchScript = o.scratchDir + "/dump.txt";

    auto keepBest = [&](Node& n) {
        if (n.progress <= bestKept.progress) return false;
        quit(bestKept);
        bestKept = n;
        return true;
    };

    while (true) {
        if (elapsed() > o.maxSeconds) {
            result.failure = "out of time";
            break;
        }
        // A long line of forks slows every later fork and page fault down (the kernel keeps the
        // line's shared memory bookkeeping), so every few moves each state is rebuilt in a fresh
        // process that boots the level and plays the state's script. A level process draws
        // nothing and never decodes a texture, so the rebuild is cheap enough to pay every six
        // moves (1-2 searched on one core: 36.5 s rebuilding every 12, 31.2 s every 8, 26.7-28 s
        // every 6, 30.1 s every 4).
        if (depth > 0 && depth % kRefreshEvery == 0) {
            std::vector<int> fresh(beam.size(), -1);
            for (size_t i = 0; i < beam.size(); ++i) {
                const std::string path = o.scratchDir + "/refresh-" + std::to_string(i) + ".txt";
                if (dumpTo(beam[i], path)) fresh[i] = spawnLevelProcess(o, path, beam[i].s.frame);
            }
            for (size_t i = 0; i < beam.size(); ++i) {
                WorkerReply r;
                if (fresh[i] < 0) continue;
                if (!readStart(fresh[i], r, nullptr) || r.state.frame != beam[i].s.frame || r.state.x != beam[i].s.x ||
                    r.state.y != beam[i].s.y || r.state.hp != beam[i].s.hp ||
                    r.state.chestMask != beam[i].s.chestMask) {
                    if (!diverged && o.verbose)
                        std::fprintf(stderr,
                                     "  %d-%d: a replayed state differs from its original; keeping the original\n",
                                     o.chapter, o.level);
                    diverged = true;
                    Node gone;
                    gone.fd = fresh[i];
                    quit(gone);
                    continue;
                }
                quit(beam[i]);
                beam[i].fd = fresh[i];
            }
            for (size_t i = 0; i < beam.size(); ++i)
                std::remove((o.scratchDir + "/refresh-" + std::to_string(i) + ".txt").c_str());
        }

        // Branch every state with every move, a batch of processes at a time.
        std::vector<std::pair<int, Action>> jobs;  // (beam index, move)
        for (size_t i = 0; i < beam.size(); ++i) {
            if (beam[i].s.locked) jobs.push_back({static_cast<int>(i), waitAction(15)});
            else
                for (const Action& a : moves) jobs.push_back({static_cast<int>(i), a});
        }
        std::vector<Node> children;
        const size_t batch = static_cast<size_t>(std::max(1, o.parallel)) * 2;
        for (size_t at = 0; at < jobs.size(); at += batch) {
            std::vector<std::pair<int, Action>> running;
            std::vector<int> fds;
            const auto t0 = Clock::now();
            for (size_t k = at; k < std::min(jobs.size(), at + batch); ++k) {
                fds.push_back(branch(beam[jobs[k].first], jobs[k].second));
                running.push_back(jobs[k]);
            }
            const auto t1 = Clock::now();
            sendSeconds += std::chrono::duration<double>(t1 - t0).count();
            for (size_t k = 0; k < fds.size(); ++k) {
                if (fds[k] < 0) continue;
                WorkerReply r;
                Node c;
                c.fd = fds[k];
                if (!readState(c.fd, r)) {
                    close(c.fd);
                    continue;
                }
                ++result.branches;
                playSeconds += r.playSeconds;
                forkSeconds += r.forkSeconds;
                result.framesSimulated += r.state.frame - beam[running[k].first].s.frame;
                c.s = r.state;
                c.from = dangerKey(beam[running[k].first].s, layout);
                if (o.verbose && depth < 2)
                    std::fprintf(stderr,
                                 "    from frame %d: %-28s -> frame %d (%.0f, %.0f) hp %d ground %d locked %d chests "
                                 "%d mask %u\n",
                                 beam[running[k].first].s.frame, running[k].second.describe().c_str(), c.s.frame, c.s.x,
                                 c.s.y, c.s.hp, c.s.onGround, c.s.locked, c.s.chests, c.s.chestMask);
                children.push_back(c);
            }
            readSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
        }
        for (Node& b : beam)
            if (std::find_if(checkpoints.begin(), checkpoints.end(), [&](const Node& k) { return k.fd == b.fd; }) ==
                    checkpoints.end() &&
                b.fd != bestKept.fd)
                quit(b);
        beam.clear();
        ++depth;
        reapFinished();

        // Won with every chest: done. A win short of chests, a death, a loss: a dead end.
        Node* winner = nullptr;
        for (Node& c : children) {
            c.progress = scorer.progress(c.s);
            if (c.s.won && c.s.chests >= static_cast<int>(std::min<size_t>(3, layout.chests.size())) &&
                (!winner || c.s.hp > winner->s.hp || (c.s.hp == winner->s.hp && c.s.frame < winner->s.frame)))
                winner = &c;
        }
        if (winner) {
            result.solved = true;
            result.final = winner->s;
            result.script = dumpScript(*winner, scratchScript);
            if (result.script.empty()) {
                result.solved = false;
                result.failure = "the winning process could not write its script";
            }
            for (Node& c : children) quit(c);
            break;
        }
        std::vector<Node> alive;
        for (Node& c : children) {
            if (c.s.dead || c.s.over) {
                ++deathsFrom[c.from];
                if (c.s.dead) {
                    ++result.deadMoves;
                    const uint64_t tile = visitKey(c.s, layout) & ~uint64_t(0xff);
                    if (deathTiles.insert(tile).second && result.deaths.size() < 500)
                        result.deaths.push_back({c.s.x, c.s.y});
                }
                quit(c);
                continue;
            }
            const int seen = visits.count(visitKey(c.s, layout)) ? visits[visitKey(c.s, layout)] : 0;
            // Hit points and killed enemies count for something of their own: a hero that clears the
            // way and keeps his health reaches the exit more often. Places moves died from count
            // against the states standing there (an enemy beside a chest kills a hero spilling it).
            const auto danger = deathsFrom.find(dangerKey(c.s, layout));
            c.score = c.progress + 60.0 * c.s.hp / std::max(1, c.s.maxHp) + 25.0 * c.s.killed + 3.0 * c.s.dealt -
                      0.4 * seen - (danger == deathsFrom.end() ? 0 : 150.0 * danger->second) - 0.002 * c.s.frame;
            alive.push_back(c);
        }
        // The best of each place goes on; the places are ranked by score.
        std::sort(alive.begin(), alive.end(), [](const Node& a, const Node& b) { return a.score > b.score; });
        std::unordered_map<uint64_t, bool> taken;
        for (Node& c : alive) {
            const uint64_t key = placeKey(c.s, layout);
            if (static_cast<int>(beam.size()) < width && !taken[key]) {
                taken[key] = true;
                ++visits[visitKey(c.s, layout)];
                beam.push_back(c);
            } else if (c.fd != bestKept.fd) {
                // Kept below if it is the furthest yet; otherwise gone.
                if (!keepBest(c)) quit(c);
            }
        }
        bool improved = false;
        for (Node& b : beam)
            if (b.progress > bestKept.progress) {
                // The beam's own copy stays in the beam; keep a separate copy for the report.
                if (Node copy; copyOf(b, waitAction(1), copy)) {
                    copy.progress = b.progress;
                    quit(bestKept);
                    bestKept = copy;
                    improved = true;
                }
            }
        sinceImprovement = improved ? 0 : sinceImprovement + 1;
        if (o.verbose && depth % 10 == 0 && !beam.empty())
            std::fprintf(stderr, "  lead: frame %d at (%.0f, %.0f) hp %d chests %u locked %d score %.1f\n",
                         beam[0].s.frame, beam[0].s.x, beam[0].s.y, beam[0].s.hp, beam[0].s.chestMask, beam[0].s.locked,
                         beam[0].score);
        if (o.verbose && depth % 10 == 0)
            std::fprintf(stderr,
                         "  %d-%d depth %d frame %d beam %zu best %.0f chests %d (%s) branches %ld send %.2f read %.2f "
                         "play %.2f fork %.2f s %.1f\n",
                         o.chapter, o.level, depth, beam.empty() ? 0 : beam[0].s.frame, beam.size(), bestKept.progress,
                         std::popcount(bestKept.s.chestMask), scorer.goalName(bestKept.s.chestMask).c_str(),
                         result.branches, sendSeconds, readSeconds, playSeconds, forkSeconds, elapsed());

        // Every 20 moves the leading state is kept as a place to come back to.
        // Not a hero stuck spilling a chest: what happens to him then is already decided.
        if (!beam.empty() && depth % 20 == 0 && !beam[0].s.locked) {
            if (Node k; copyOf(beam[0], waitAction(1), k)) checkpoints.push_back(k);
        }
        const bool stuck =
            beam.empty() || sinceImprovement > 40 || (!beam.empty() && beam[0].s.frame > o.maxLevelFrames);
        if (stuck) {
            if (result.restarts >= 24 || checkpoints.empty()) {
                result.failure = beam.empty() ? "every way on ended in a death" : "no progress";
                break;
            }
            ++result.restarts;
            // Back to the latest checkpoint, wider, and every second try to the one before it.
            for (Node& b : beam)
                if (b.fd != bestKept.fd) quit(b);
            beam.clear();
            if (result.restarts % 2 == 0 && checkpoints.size() > 1) {  // the start stays
                quit(checkpoints.back());
                checkpoints.pop_back();
            }
            if (Node start; copyOf(checkpoints.back(), waitAction(1), start)) beam.push_back(start);
            width = std::min(width * 3 / 2, 96);
            sinceImprovement = 0;
            if (beam.empty()) {
                result.failure = "a checkpoint could not be resumed";
                break;
            }
        }
    }

    if (!result.solved) {
        result.best = bestKept.s;
        if (bestKept.fd >= 0) result.bestScript = dumpScript(bestKept, scratchScript);
        const LevelState& b = bestKept.s;
        char where[160];
        std::snprintf(where, sizeof where, " from tile (%d,%d) at level frame %d, %d of %zu chests open",
                      static_cast<int>(b.x / layout.tileWidth),
                      layout.rows - 1 - static_cast<int>(b.y / layout.tileHeight), b.frame, std::popcount(b.chestMask),
                      layout.chests.size());
        result.failure += ": could not reach " + scorer.goalName(b.chestMask, b.bosses) + where;
    }
    for (Node& b : beam) quit(b);
    for (Node& k : checkpoints) quit(k);
    quit(bestKept);
    quit(root);
    result.layout = layout;
    result.seconds = elapsed();
    return result;
}

}  // namespace bot
