#include "devtools/bot/SimWorker.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devtools/bot/Channel.h"
#include "devtools/bot/SnapshotPool.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/memory/LevelArena.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/UserDefault.h"
#include "game/actors/Hero.h"
#include "game/app/AppDelegate.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelScript.h"
#include "game/level/LevelSession.h"
#include "game/ui/GuideLayer.h"
#include "game/ui/HudLayer.h"

namespace bot {

namespace {

constexpr float kStep = 1.0f / 60.0f;

// What the process has pressed and the script lines that did it; a fork inherits both.
struct Play {
    bool left = false, right = false, jump = false;
    std::vector<std::string> lines;
    bool ended = false;
};
Play play;

// Presses wait for the level's own input point of the frame (where a --script's commands are
// played), so that the lines written here replay in the program exactly as they were played.
struct Pending {
    long frame;
    HudLayer::Control control;
    const char* name;
    bool down;
};
std::vector<Pending> pending;

void applyPending(GameLayer* layer) {
    if (pending.empty()) return;
    const long frame = layer->framesInLevel;
    for (const Pending& p : pending) {
        if (p.frame != frame || !layer->hud) continue;
        if (p.down) layer->hud->pressControl(p.control);
        else layer->hud->releaseControl(p.control);
        play.lines.push_back(std::to_string(frame) + (p.down ? " press " : " release ") + p.name);
    }
    pending.clear();
}

void control(HudLayer::Control c, const char* name, bool down) {
    GameLayer* layer = gameLayer;
    if (!layer || !layer->hud) return;
    pending.push_back({layer->framesInLevel, c, name, down});
}

void setHeld(bool& held, HudLayer::Control c, const char* name, bool want) {
    if (held == want) return;
    control(c, name, want);
    held = want;
}

void stepFrame() {
    engine::Director* d = engine::Director::getInstance();
    if (play.ended || d->isEnded()) {
        play.ended = true;
        return;
    }
    d->step(kStep);
    noteBlows(gameLayer);
    if (d->isEnded() || !gameLayer || gameLayer->isOver) play.ended = true;
}

// A hero who has opened a chest stands spilling it for about five seconds, and nothing a player
// presses counts meanwhile. The spill is played out within the move that opened the chest, so the
// search sees at once whether he lives through it (beside an enemy, with a drone homing in)
// while the moves that fight first are still in the beam beside it, instead of carrying twenty
// moves of waiting that crowd the beam and die too late to tell.
void spillOut() {
    constexpr int kMaxSpillFrames = 600;
    for (int f = 0;
         f < kMaxSpillFrames && !play.ended && gameLayer && gameLayer->myHero && gameLayer->myHero->isShakingLock; ++f)
        stepFrame();
}

void performMove(const Action& a);

void perform(const Action& a) {
    performMove(a);
    spillOut();
}

void performMove(const Action& a) {
    using C = HudLayer::Control;
    if (a.turnOnly) {
        for (int f = 0; f < a.frames && !play.ended; ++f) {
            if (f == 0) {
                setHeld(play.left, C::Left, "left", a.horizontal < 0);
                setHeld(play.right, C::Right, "right", a.horizontal > 0);
                setHeld(play.jump, C::Jump, "jump", false);
            } else if (f == 2) {
                setHeld(play.left, C::Left, "left", false);
                setHeld(play.right, C::Right, "right", false);
                if (a.attack) control(C::Attack, "attack", true);
            } else if (f == 3 && a.attack) {
                control(C::Attack, "attack", false);
            }
            stepFrame();
        }
        return;
    }
    for (int f = 0; f < a.frames && !play.ended; ++f) {
        if (f == 0) {
            setHeld(play.left, C::Left, "left", a.horizontal < 0);
            setHeld(play.right, C::Right, "right", a.horizontal > 0);
            if (a.jump == Action::Release) setHeld(play.jump, C::Jump, "jump", false);
            else if (a.jump == Action::Hold) setHeld(play.jump, C::Jump, "jump", true);
            else if (play.jump) setHeld(play.jump, C::Jump, "jump", false);  // pressed again below
            else setHeld(play.jump, C::Jump, "jump", true);
            if (a.attack) control(C::Attack, "attack", true);
        } else if (f == 1) {
            if (a.jump == Action::Repress && !play.jump) setHeld(play.jump, C::Jump, "jump", true);
            if (a.attack) control(C::Attack, "attack", false);
        }
        stepFrame();
    }
}

WorkerReply stateReply() {
    WorkerReply r;
    r.kind = WorkerReply::State;
    r.state = readState(gameLayer);
    if (play.ended && gameLayer && !gameLayer->isOver) r.state.over = 1;  // the run stopped anyway
    return r;
}

int framesBeforeLevel = 0;

// The worker's own bookkeeping runs with the arena off: a restore rolls the arena back under it.
[[noreturn]] void serve(int channel, const SnapshotPool& pool) {
    using Clock = std::chrono::steady_clock;
    engine::LevelArena::setActive(false);
    for (;;) {
        WorkerCommand cmd;
        long n = Channel::receive(channel, &cmd, sizeof cmd);
        if (n != static_cast<long>(sizeof cmd)) _exit(0);  // the search has gone
        switch (cmd.op) {
        case WorkerCommand::Play: {
            WorkerReply r;
            const auto t0 = Clock::now();
            bool ok = pool.restore(cmd.from);
            const auto t1 = Clock::now();
            if (ok) {
                engine::LevelArenaScope arena;
                perform(cmd.action);
                r = stateReply();
            }
            const auto t2 = Clock::now();
            if (ok && cmd.to >= 0) ok = pool.capture(cmd.to);
            r.playSeconds = std::chrono::duration<float>(t2 - t1).count();
            r.snapshotSeconds = std::chrono::duration<float>((t1 - t0) + (Clock::now() - t2)).count();
            r.framesBeforeLevel = framesBeforeLevel;
            if (!ok) r.kind = WorkerReply::Failed;
            if (!Channel::send(channel, &r, sizeof r)) _exit(0);
            break;
        }
        case WorkerCommand::Dump: {
            cmd.path[sizeof cmd.path - 1] = 0;
            WorkerReply r;
            r.kind = WorkerReply::Failed;
            if (pool.restore(cmd.from)) {
                r = stateReply();
                std::ofstream out(cmd.path, std::ios::trunc);
                for (const std::string& line : play.lines) out << line << "\n";
                out.close();
                r.kind = out ? WorkerReply::Dumped : WorkerReply::Failed;
            }
            if (!Channel::send(channel, &r, sizeof r)) _exit(0);
            break;
        }
        case WorkerCommand::Quit:
        default: _exit(0);
        }
    }
}

// Hands `apply` the press and release commands of `cmds` due at level frame `frame` (with whether
// each is a press), moving `cursor` past every command up to that frame.
void applyDue(const std::vector<LevelScript::Command>& cmds, size_t& cursor, long frame,
              const std::function<void(const LevelScript::Command&, bool)>& apply) {
    while (cursor < cmds.size() && cmds[cursor].frame <= frame) {
        const LevelScript::Command& c = cmds[cursor++];
        if (c.frame < frame) continue;
        const bool down = c.kind == LevelScript::Command::Kind::Press;
        if (down || c.kind == LevelScript::Command::Kind::Release) apply(c, down);
    }
}

// Plays recorded lines back through the same presses, so the held buttons and the script are
// those of the process the lines came from.
bool replay(const std::string& path, int untilFrame) {
    LevelScript script;
    std::string error;
    if (!script.loadFile(path, error)) return false;
    const auto& cmds = script.commands();
    size_t cursor = 0;
    using C = HudLayer::Control;
    while (!play.ended && gameLayer && gameLayer->framesInLevel < untilFrame) {
        applyDue(cmds, cursor, gameLayer->framesInLevel, [](const LevelScript::Command& c, bool down) {
            switch (c.control) {
            case LevelScript::Control::Left: setHeld(play.left, C::Left, "left", down); break;
            case LevelScript::Control::Right: setHeld(play.right, C::Right, "right", down); break;
            case LevelScript::Control::Jump: setHeld(play.jump, C::Jump, "jump", down); break;
            case LevelScript::Control::Attack: control(C::Attack, "attack", down); break;
            case LevelScript::Control::Pause: break;
            }
        });
        stepFrame();
    }
    return true;
}

}  // namespace

bool SimWorker::boot(const Options& o) {
    // Everything the game makes from here on is in the level arena, so it can be snapshotted.
    engine::LevelArena::setActive(true);
    engine::RunOptions run;
    run.headless = true;
    run.noRender = true;
    run.seed = o.seed;
    run.saveDir = o.saveDir;
    // No audio device thread: a forked copy keeps only the thread that forked.
    engine::SimpleAudioEngine::useSilentBackend(true);
    engine::EngineRuntime::prepare(run);
    // The forked copies of this process each play on with the save as it was; a shared database
    // file would be written by all of them at once.
    engine::UserDefault::setStoreDirectory(engine::UserDefault::kMemoryStore);
    engine::Director* director = engine::Director::getInstance();
    engine::PlatformLoop::attachView(o.viewWidth, o.viewHeight);
    director->setAnimationInterval(kStep);
    director->getTextureCache()->setDeterministic(true);
    // As a --no-render run: nothing drawn, textures read for their sizes only.
    director->setDrawing(false);
    director->getTextureCache()->setSizesOnly(true);

    // As with --level: no tutorial stops the level (the replays are played that way).
    GuideLayer::setEnabled(false);
    LevelSession::reset();
    LevelSession::requestLevel(o.chapter, o.level);
    LevelSession::options().headless = true;
    LevelSession::options().viewWidth = o.viewWidth;
    LevelSession::options().viewHeight = o.viewHeight;
    LevelSession::setFrameInput(applyPending);
    static AppDelegate app;  // lives as long as the process: the engine calls back into it
    if (!app.applicationDidFinishLaunching()) return false;
    // Into the level: the loading scene finishes within a few hundred frames.
    for (int i = 0; i < 3000 && !(gameLayer && gameLayer->getMyHero() && gameLayer->hud); ++i) {
        director->step(kStep);
        ++framesBeforeLevel;
        if (director->isEnded()) break;
    }
    return gameLayer && gameLayer->getMyHero();
}

void SimWorker::runRoot(const Options& o, const std::vector<int>& channels) {
    // Copies of this process die with the search, and nobody waits for them.
    std::signal(SIGCHLD, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // The game's own lines (the result line, the log) would be printed by every copy.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
        close(null);
    }
    const int channel = channels.empty() ? -1 : channels[0];
    WorkerReply failed;
    failed.kind = WorkerReply::Failed;
    if (!o.pool || !boot(o)) {
        Channel::send(channel, &failed, sizeof failed);
        _exit(1);
    }
    // Read before any play: an opened chest leaves the level's lists.
    std::string layout = formatLayout(readLayout(gameLayer));
    if (!o.replay.empty() && !replay(o.replay, o.untilFrame)) {
        Channel::send(channel, &failed, sizeof failed);
        _exit(1);
    }
    WorkerReply r = stateReply();
    r.framesBeforeLevel = framesBeforeLevel;
    engine::LevelArena::setActive(false);
    if (!o.pool->capture(o.startSlot)) {
        Channel::send(channel, &failed, sizeof failed);
        _exit(1);
    }
    std::fflush(nullptr);
    for (size_t i = 1; i < channels.size(); ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (size_t k = 0; k < channels.size(); ++k)
                if (k != i) close(channels[k]);
            serve(channels[i], *o.pool);
        }
        close(channels[i]);  // a process that did not come: the search sees its channel close
    }
    Channel::send(channel, &r, sizeof r);
    Channel::send(channel, layout.data(), layout.size());
    serve(channel, *o.pool);
}

namespace {
// Plays a script's presses into the level frame by frame and hands `sink` the state of every
// `every`-th frame and of the last; stops when the level ends or `tail` frames after the last
// command. False when `sink` asks to stop.
bool playScript(const LevelScript& script, long tail, int every, const std::function<bool(const LevelState&)>& sink) {
    const auto& cmds = script.commands();
    const long last = cmds.empty() ? 0 : cmds.back().frame;
    size_t cursor = 0;
    while (!play.ended && gameLayer && gameLayer->framesInLevel <= last + tail) {
        applyDue(cmds, cursor, gameLayer->framesInLevel, [](const LevelScript::Command& c, bool down) {
            control(static_cast<HudLayer::Control>(static_cast<int>(c.control)), LevelScript::controlName(c.control),
                    down);
        });
        stepFrame();
        const LevelState s = readState(gameLayer);
        if ((s.frame % every == 0 || play.ended) && !sink(s)) return false;
    }
    return true;
}
}  // namespace

void SimWorker::traceScript(const Options& o, const std::string& scriptPath, int every) {
    LevelScript script;
    std::string error;
    if (!script.loadFile(scriptPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        _exit(2);
    }
    std::fflush(nullptr);
    const int savedOut = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const bool booted = boot(o);
    FILE* out = fdopen(savedOut, "w");
    if (!booted) {
        std::fprintf(out, "the level did not start\n");
        std::fflush(out);
        _exit(1);
    }
    readLayout(gameLayer);  // the chest bits are named after the layout's chests
    std::fprintf(out, "frame\tx\ty\tvx\tvy\thp\tground\tchests\tmask\tover\twon\n");
    playScript(script, 600, every, [out](const LevelState& s) {
        std::fprintf(out, "%d\t%.1f\t%.1f\t%.0f\t%.0f\t%d\t%d\t%d\t%u\t%d\t%d\n", s.frame, s.x, s.y, s.vx, s.vy, s.hp,
                     s.onGround, s.chests, s.chestMask, s.over, s.won);
        return true;
    });
    std::fflush(out);
    _exit(0);
}

bool SimWorker::recordPath(const Options& o, const std::string& script, int every, std::vector<LevelState>& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (!boot(o)) _exit(1);
        readLayout(gameLayer);
        LevelScript lines;
        std::string error;
        if (!lines.loadFile(script, error)) _exit(2);
        const bool written = playScript(lines, 900, every, [&fds](const LevelState& s) {
            return write(fds[1], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
        });
        if (!written) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    LevelState s;
    while (read(fds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s)) out.push_back(s);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string SimWorker::formatLayout(const LevelLayout& l) {
    std::ostringstream out;
    out << l.columns << " " << l.rows << " " << l.tileWidth << " " << l.tileHeight << "\n";
    for (uint8_t s : l.solid) out << (s ? '#' : '.');
    out << "\n";
    auto goal = [&](const char* tag, const Goal& g) {
        out << tag << " " << g.x << " " << g.y << " " << g.name << "\n";
    };
    for (const Goal& g : l.chests) goal("chest", g);
    if (l.hasExit) goal("exit", l.exit);
    if (l.hasRecord) goal("record", l.record);
    goal("born", l.born);
    return out.str();
}

bool SimWorker::parseLayout(const std::string& text, LevelLayout& l) {
    std::istringstream in(text);
    if (!(in >> l.columns >> l.rows >> l.tileWidth >> l.tileHeight)) return false;
    std::string cells;
    in >> cells;
    if (l.columns <= 0 || l.rows <= 0 || cells.size() != static_cast<size_t>(l.columns) * l.rows) return false;
    l.solid.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) l.solid[i] = cells[i] == '#';
    std::string tag;
    while (in >> tag) {
        Goal g;
        in >> g.x >> g.y;
        std::getline(in, g.name);
        if (!g.name.empty() && g.name[0] == ' ') g.name.erase(0, 1);
        if (tag == "chest") l.chests.push_back(g);
        else if (tag == "exit") {
            l.exit = g;
            l.hasExit = true;
        } else if (tag == "record") {
            l.record = g;
            l.hasRecord = true;
        } else if (tag == "born") l.born = g;
    }
    return true;
}

}  // namespace bot
