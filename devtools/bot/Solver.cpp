#include "devtools/bot/Solver.h"

#include <algorithm>
#include <bit>
#include <cerrno>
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

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devtools/bot/Action.h"
#include "devtools/bot/Channel.h"
#include "devtools/bot/NavigationField.h"
#include "devtools/bot/SimWorker.h"
#include "devtools/bot/SnapshotPool.h"

namespace bot {

namespace {

// A state of the search: a snapshot in a slot of the pool, or (a child just tried) the move from
// its parent's slot that reaches it, played again into a slot of its own once it is kept.
struct Node {
    int slot = -1;
    LevelState s;
    double score = 0;
    double progress = 0;
    uint64_t from = 0;  // the place of the state this one was branched from
    int parent = -1;    // a child's parent slot, while it has none of its own
    Action move;
};

// The level processes: a shared pool of snapshots and one channel to each process. Any free
// process plays any job, since each restores the state it starts from.
class Workers {
public:
    struct Job {
        int from;
        Action action;
        int to;
    };
    SnapshotPool pool;
    std::vector<int> fds;

    // Plays every job on whichever process is free; `out` gets a reply per job, in order (kind
    // Failed for a job whose process failed it or went).
    void run(const std::vector<Job>& jobs, std::vector<WorkerReply>& out) {
        out.assign(jobs.size(), WorkerReply());
        for (WorkerReply& r : out) r.kind = WorkerReply::Failed;
        std::vector<long> running(fds.size(), -1);  // the job each process plays
        size_t next = 0, busy = 0;
        auto dispatch = [&](size_t w) {
            while (next < jobs.size() && fds[w] >= 0) {
                WorkerCommand c;
                c.op = WorkerCommand::Play;
                c.action = jobs[next].action;
                c.from = jobs[next].from;
                c.to = jobs[next].to;
                if (Channel::send(fds[w], &c, sizeof c)) {
                    running[w] = static_cast<long>(next++);
                    ++busy;
                    return;
                }
                close(fds[w]);
                fds[w] = -1;
            }
        };
        for (size_t w = 0; w < fds.size(); ++w) dispatch(w);
        std::vector<pollfd> polled;
        while (busy > 0) {
            polled.clear();
            for (size_t w = 0; w < fds.size(); ++w)
                if (running[w] >= 0) polled.push_back({fds[w], POLLIN, 0});
            if (poll(polled.data(), polled.size(), -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (const pollfd& p : polled) {
                if (!p.revents) continue;
                const size_t w = static_cast<size_t>(std::find(fds.begin(), fds.end(), p.fd) - fds.begin());
                WorkerReply r;
                const long n = Channel::receive(fds[w], &r, sizeof r);
                --busy;
                if (n == static_cast<long>(sizeof r)) {
                    out[static_cast<size_t>(running[w])] = r;
                } else {
                    close(fds[w]);
                    fds[w] = -1;
                }
                running[w] = -1;
                dispatch(w);
            }
        }
    }

    bool dump(int slot, const std::string& path) {
        for (int& fd : fds) {
            if (fd < 0) continue;
            WorkerCommand c;
            c.op = WorkerCommand::Dump;
            c.from = slot;
            std::snprintf(c.path, sizeof c.path, "%s", path.c_str());
            if (!Channel::send(fd, &c, sizeof c)) continue;
            WorkerReply r;
            return Channel::receive(fd, &r, sizeof r) == static_cast<long>(sizeof r) && r.kind == WorkerReply::Dumped;
        }
        return false;
    }

    void quitAll() {
        for (int& fd : fds) {
            if (fd < 0) continue;
            WorkerCommand c;
            c.op = WorkerCommand::Quit;
            Channel::send(fd, &c, sizeof c);
            close(fd);
            fd = -1;
        }
    }
};

Workers* workers = nullptr;  // the level's, while solveLevel runs

void quit(Node& n) {
    if (n.slot < 0) return;
    workers->pool.release(n.slot);
    n.slot = -1;
}

// Copies of states that have played `move` from each `from`, snapshotted into slots of their own;
// a failed copy comes back without a slot.
std::vector<Node> playInto(const std::vector<std::pair<const Node*, Action>>& wanted) {
    std::vector<Workers::Job> jobs;
    std::vector<Node> out(wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        const int slot = wanted[i].first->slot >= 0 ? workers->pool.acquire() : -1;
        out[i].slot = slot;
        jobs.push_back({wanted[i].first->slot, wanted[i].second, slot});
    }
    std::vector<WorkerReply> replies;
    workers->run(jobs, replies);
    for (size_t i = 0; i < out.size(); ++i) {
        if (replies[i].kind != WorkerReply::State || jobs[i].from < 0 || out[i].slot < 0) quit(out[i]);
        else out[i].s = replies[i].state;
    }
    return out;
}

// A copy of `from` that has played `a` (a wait, for a state to keep aside); false when the copy
// did not come.
bool copyOf(const Node& from, const Action& a, Node& out) {
    std::vector<Node> got = playInto({{&from, a}});
    if (got[0].slot < 0) return false;
    out = got[0];
    return true;
}

// A child just tried gets a slot of its own: its move played again from its parent. The play is
// the same (a restored snapshot plays exactly as the original did), which is checked.
void keepChildren(std::vector<Node*>& children) {
    std::vector<std::pair<const Node*, Action>> wanted;
    std::vector<Node> parents;
    parents.reserve(children.size());
    for (Node* c : children) {
        Node p;
        p.slot = c->parent;
        parents.push_back(p);
    }
    for (size_t i = 0; i < children.size(); ++i) wanted.push_back({&parents[i], children[i]->move});
    std::vector<Node> got = playInto(wanted);
    for (size_t i = 0; i < children.size(); ++i) {
        Node& c = *children[i];
        const bool same = got[i].slot >= 0 && got[i].s.frame == c.s.frame && got[i].s.x == c.s.x &&
                          got[i].s.y == c.s.y && got[i].s.hp == c.s.hp && got[i].s.chestMask == c.s.chestMask;
        if (!same) quit(got[i]);
        c.slot = same ? got[i].slot : -1;
        c.parent = -1;
    }
}

bool keepChild(Node& c) {
    if (c.slot >= 0) return true;
    std::vector<Node*> one{&c};
    keepChildren(one);
    return c.slot >= 0;
}

// Has a level process write the state's script to `path`.
bool dumpTo(const Node& n, const std::string& path) { return n.slot >= 0 && workers->dump(n.slot, path); }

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

// Forks the level processes from this one (which runs no game): the first boots the level and,
// given a script, plays it to `untilFrame`, snapshots that into `startSlot` and forks the others.
// False when they could not be started; the first reports on the first channel.
bool spawnLevelProcesses(const SolveOptions& o, Workers& w, int startSlot) {
    const int count = std::max(1, o.parallel);
    std::vector<int> theirs;
    for (int i = 0; i < count; ++i) {
        int mine = -1, other = -1;
        if (!Channel::makePair(mine, other)) break;
        w.fds.push_back(mine);
        theirs.push_back(other);
    }
    if (theirs.empty()) return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        for (int fd : w.fds) close(fd);
        SimWorker::Options wo;
        wo.chapter = o.chapter;
        wo.level = o.level;
        wo.seed = o.seed;
        wo.viewWidth = o.viewWidth;
        wo.viewHeight = o.viewHeight;
        wo.saveDir = o.scratchDir + "/save";
        wo.replay = o.fromScript;
        wo.untilFrame = o.fromFrame;
        wo.pool = &w.pool;
        wo.startSlot = startSlot;
        SimWorker::runRoot(wo, theirs);
    }
    for (int fd : theirs) close(fd);
    return pid > 0;
}

// The first level process reports its state and the layout when it starts.
bool readStart(int fd, WorkerReply& first, std::string* layoutText) {
    long n = Channel::receive(fd, &first, sizeof first);
    if (n != static_cast<long>(sizeof first) || first.kind != WorkerReply::State) return false;
    std::vector<char> buffer(1 << 20);
    n = Channel::receive(fd, buffer.data(), buffer.size());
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

    // The level processes and the pool their snapshots go in: room for every state a wide beam
    // keeps (only the pages written take memory).
    Workers level;
    workers = &level;
    constexpr int kSlots = 1024;
    constexpr size_t kSlotBytes = size_t{16} << 20;  // a level's snapshot is 1-3 MB
    Node root;
    WorkerReply first;
    LevelLayout layout;
    std::string layoutText;
    if (!level.pool.create(kSlots, kSlotBytes)) {
        result.failure = "no memory for the search's snapshots";
        workers = nullptr;
        return result;
    }
    root.slot = level.pool.acquire();
    if (!spawnLevelProcesses(o, level, root.slot) || !readStart(level.fds[0], first, &layoutText)) {
        result.failure = "the level did not load";
        level.quitAll();
        workers = nullptr;
        return result;
    }
    if (!SimWorker::parseLayout(layoutText, layout)) {
        result.failure = "the level's layout could not be read";
        level.quitAll();
        workers = nullptr;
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
    root.slot = -1;  // the beam owns the root's slot from here (and frees it after the first move)
    Node bestKept;   // the furthest state so far, kept alive for the failure report
    bestKept.progress = -1e18;
    int sinceImprovement = 0;
    std::unordered_set<uint64_t> deathTiles;
    std::unordered_map<uint64_t, int> deathsFrom;
    double readSeconds = 0, playSeconds = 0, snapshotSeconds = 0;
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
        // Branch every state with every move on whichever level process is free; the children
        // are reported only, and the few the search keeps get snapshots of their own below.
        std::vector<Workers::Job> jobs;
        std::vector<int> jobParent;  // beam index of each job
        for (size_t i = 0; i < beam.size(); ++i) {
            if (beam[i].s.locked) {
                jobs.push_back({beam[i].slot, waitAction(15), -1});
                jobParent.push_back(static_cast<int>(i));
            } else {
                for (const Action& a : moves) {
                    jobs.push_back({beam[i].slot, a, -1});
                    jobParent.push_back(static_cast<int>(i));
                }
            }
        }
        std::vector<Node> children;
        {
            const auto t0 = Clock::now();
            std::vector<WorkerReply> replies;
            level.run(jobs, replies);
            readSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            for (size_t k = 0; k < jobs.size(); ++k) {
                const WorkerReply& r = replies[k];
                if (r.kind != WorkerReply::State) continue;
                const Node& parent = beam[static_cast<size_t>(jobParent[k])];
                ++result.branches;
                playSeconds += r.playSeconds;
                snapshotSeconds += r.snapshotSeconds;
                result.framesSimulated += r.state.frame - parent.s.frame;
                Node c;
                c.s = r.state;
                c.parent = parent.slot;
                c.move = jobs[k].action;
                c.from = dangerKey(parent.s, layout);
                if (o.verbose && depth < 2)
                    std::fprintf(stderr,
                                 "    from frame %d: %-28s -> frame %d (%.0f, %.0f) hp %d ground %d locked %d chests "
                                 "%d mask %u\n",
                                 parent.s.frame, jobs[k].action.describe().c_str(), c.s.frame, c.s.x, c.s.y, c.s.hp,
                                 c.s.onGround, c.s.locked, c.s.chests, c.s.chestMask);
                children.push_back(c);
            }
        }
        // The parents are freed once the children the search keeps have their own snapshots.
        std::vector<Node> parents;
        parents.swap(beam);
        auto freeParents = [&] {
            for (Node& b : parents)
                if (std::find_if(checkpoints.begin(), checkpoints.end(),
                                 [&](const Node& k) { return k.slot == b.slot; }) == checkpoints.end() &&
                    b.slot != bestKept.slot)
                    quit(b);
            parents.clear();
        };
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
            if (keepChild(*winner)) result.script = dumpScript(*winner, scratchScript);
            if (result.script.empty()) {
                result.solved = false;
                result.failure = "the winning process could not write its script";
            }
            for (Node& c : children) quit(c);
            freeParents();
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
        Node* furthest = nullptr;  // of the children left out, the furthest, if it beats the best so far
        for (Node& c : alive) {
            const uint64_t key = placeKey(c.s, layout);
            if (static_cast<int>(beam.size()) < width && !taken[key]) {
                taken[key] = true;
                ++visits[visitKey(c.s, layout)];
                beam.push_back(c);
            } else if (c.progress > bestKept.progress && (!furthest || c.progress > furthest->progress)) {
                furthest = &c;
            }
        }
        {
            std::vector<Node*> keep;
            for (Node& b : beam) keep.push_back(&b);
            if (furthest) keep.push_back(furthest);
            keepChildren(keep);
            if (furthest && furthest->slot >= 0 && !keepBest(*furthest)) quit(*furthest);
            beam.erase(std::remove_if(beam.begin(), beam.end(), [](const Node& b) { return b.slot < 0; }), beam.end());
        }
        freeParents();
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
            std::fprintf(
                stderr,
                "  %d-%d depth %d frame %d beam %zu best %.0f chests %d (%s) branches %ld moves %.2f play %.2f "
                "snapshots %.2f (%zu bytes at most) s %.1f\n",
                o.chapter, o.level, depth, beam.empty() ? 0 : beam[0].s.frame, beam.size(), bestKept.progress,
                std::popcount(bestKept.s.chestMask), scorer.goalName(bestKept.s.chestMask).c_str(), result.branches,
                readSeconds, playSeconds, snapshotSeconds, level.pool.largest(), elapsed());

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
                if (b.slot != bestKept.slot) quit(b);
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
        if (bestKept.slot >= 0) result.bestScript = dumpScript(bestKept, scratchScript);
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
    level.quitAll();
    reapFinished();
    workers = nullptr;
    result.layout = layout;
    result.seconds = elapsed();
    return result;
}

}  // namespace bot
