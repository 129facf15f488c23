// ironleap-solve: the level bot. Plays levels through the game's own simulation until it finds a
// HUD script that wins with all three gold chests, checks the script with the real program, and
// writes it as a replay (content/replays/C-L.txt by default). See README, "The level bot".
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "devtools/bot/LevelReport.h"
#include "devtools/bot/ReplayCheck.h"
#include "devtools/bot/SimWorker.h"
#include "devtools/bot/Solver.h"
#include "engine/platform/CommandLine.h"
#include "game/level/LevelScript.h"
#include "game/level/LevelSession.h"

namespace fs = std::filesystem;

namespace {

// The screen shapes every level is proved on, by the view in design points the game gives them:
// today's 16:9 (1136 x 640), a 2340 x 1080 phone at 19.5:9 and a 1024 x 768 tablet at 4:3. A wider
// view wakes traps, platforms and enemies farther away, so each shape has a replay of its own.
struct Shape {
    const char* name;
    int viewWidth, viewHeight;
    const char* suffix;  // of the replay's file name: C-L<suffix>.txt
};
constexpr Shape kShapes[] = {{"16x9", 1136, 640, ""}, {"19.5x9", 1404, 648, "@19.5x9"}, {"4x3", 1024, 768, "@4x3"}};

struct Job {
    int chapter = 0, level = 0;
    const Shape* shape = &kShapes[0];
};

std::string levelName(int c, int l) { return std::to_string(c) + "-" + std::to_string(l); }
std::string jobName(const Job& j) { return levelName(j.chapter, j.level) + j.shape->suffix; }

int levelsIn(int chapter) { return chapter == 3 ? 16 : 17; }

bool parseLevels(const std::string& arg, std::vector<Job>& out, std::string& error) {
    if (arg == "all") {
        for (int c = 1; c <= 3; ++c)
            for (int l = 1; l <= levelsIn(c); ++l) out.push_back({c, l});
        return true;
    }
    if (arg == "1" || arg == "2" || arg == "3") {
        const int c = arg[0] - '0';
        for (int l = 1; l <= levelsIn(c); ++l) out.push_back({c, l});
        return true;
    }
    int c = 0, l = 0;
    if (!LevelSession::parseLevel(arg, c, l, error)) {
        error = "\"" + arg + "\": " + error + " (or a chapter 1-3, or all)";
        return false;
    }
    out.push_back({c, l});
    return true;
}

struct Settings {
    bot::SolveOptions solve;
    std::string outDir = "content/replays";
    std::string pictureDir;
    std::string game;
    int jobs = 1;
    bool beamGiven = false;  // --beam: one search at that width instead of the narrow-then-wide pair
    bool fresh = false;      // --fresh: search even where the stored replay still wins
};

// The stored replay's header line "# expect: ..." and whether the program still plays it to
// exactly that line with all three chests: then it stays as it is, byte for byte.
bool stillWins(const std::string& path, const Settings& set, const Job& job, const std::string& scratch,
               std::string& expect, bot::ReplayOutcome& got) {
    LevelScript stored;
    std::string why;
    if (!stored.loadFile(path, why) || stored.viewWidth() != job.shape->viewWidth ||
        stored.viewHeight() != job.shape->viewHeight)
        return false;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# expect: ", 0) == 0) {
            expect = line.substr(10);
            break;
        }
    bot::ReplayOutcome want;
    if (!bot::parseResultLine(expect, want)) return false;
    // A replay that no longer ends its level is stopped a good while after it should have.
    got = bot::runReplay(set.game, job.chapter, job.level, path, scratch, want.frames + 1800);
    return got.ran && got.won && got.chests >= 3 && got.resultLine == expect;
}

// The replay's text: header (the level, the view it was made in, the line it reaches), script.
std::string replayText(const Job& job, const std::string& resultLine, const std::string& script) {
    const std::string level = levelName(job.chapter, job.level);
    std::string text = "# Level " + level + ", proved by the level bot (ironleap-solve " + level;
    if (job.shape != &kShapes[0]) text += std::string(" --shape ") + job.shape->name;
    text += ").\n";
    text += "# expect: " + resultLine + "\n";
    text += LevelScript::formatView(job.shape->viewWidth, job.shape->viewHeight) + "\n";
    return text + script;
}

// Without --beam, a level is first searched narrow, which proves most levels in a fraction of the
// time, and only when that fails within its share of the time, again from the start, wide.
constexpr int kNarrowBeam = 8, kWideBeam = 24;
constexpr double kNarrowShare = 0.25;  // of --seconds, at most kNarrowSeconds
constexpr double kNarrowSeconds = 240;

bot::SolveResult solveInSteps(bot::SolveOptions o, const Settings& set) {
    if (set.beamGiven) return bot::solveLevel(o);
    const double total = o.maxSeconds;
    o.beam = kNarrowBeam;
    o.maxSeconds = std::min(total * kNarrowShare, kNarrowSeconds);
    bot::SolveResult narrow = bot::solveLevel(o);
    if (narrow.solved) return narrow;
    o.beam = kWideBeam;
    o.maxSeconds = std::max(1.0, total - narrow.seconds);
    bot::SolveResult wide = bot::solveLevel(o);
    // The effort is the two searches' together.
    wide.branches += narrow.branches;
    wide.deadMoves += narrow.deadMoves;
    wide.framesSimulated += narrow.framesSimulated;
    wide.seconds += narrow.seconds;
    wide.restarts += narrow.restarts;
    return wide;
}

// Solves one level on one shape and writes its replay; one summary line on stdout. True when
// proved. A stored replay that still wins as its header says is kept as it is (unless --fresh).
bool runOne(const Job& job, const Settings& set) {
    const std::string name = jobName(job);
    std::string scratch = (fs::temp_directory_path() / ("ironleap-solve-" + name + "-XXXXXX")).string();
    if (!mkdtemp(scratch.data())) {
        std::printf("%s: no scratch directory\n", name.c_str());
        return false;
    }
    const std::string path = set.outDir + "/" + name + ".txt";
    std::string expect;
    bot::ReplayOutcome stored;
    std::error_code ec;
    if (!set.fresh && fs::exists(path, ec) && stillWins(path, set, job, scratch, expect, stored)) {
        std::printf("%s: kept  %s  (the stored replay still wins)  -> %s\n", name.c_str(), expect.c_str(),
                    path.c_str());
        std::fflush(stdout);
        fs::remove_all(scratch, ec);
        return true;
    }
    bot::SolveOptions o = set.solve;
    o.chapter = job.chapter;
    o.level = job.level;
    o.viewWidth = job.shape->viewWidth;
    o.viewHeight = job.shape->viewHeight;
    o.scratchDir = scratch;
    bot::SolveResult r = solveInSteps(o, set);
    bool proved = false;
    const double fps = r.seconds > 0 ? r.framesSimulated / r.seconds : 0;
    // The search's effort goes to the summary line and, with --pictures, to effort.txt there: a
    // replay holds only what replaying it gives, so a search that finds it again leaves it alone.
    if (!set.pictureDir.empty()) {
        fs::create_directories(set.pictureDir);
        char line[320];
        int n = std::snprintf(line, sizeof line,
                              "%s %s: %ld moves tried, %ld died, %ld frames simulated, %.1f s, %d restarts",
                              name.c_str(), r.solved ? "proved" : "unsolved", r.branches, r.deadMoves,
                              r.framesSimulated, r.seconds, r.restarts);
        // What the winning line asked of a player: how long, how many blows he took, how many
        // enemies he had to put down.
        if (r.solved && n > 0 && n < static_cast<int>(sizeof line))
            std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "; won in %d frames, %d hits taken, %d kills",
                          r.final.frame, r.final.hits, r.final.killed);
        std::ofstream(set.pictureDir + "/effort.txt", std::ios::app) << line << "\n";
    }
    const std::string viewLine = LevelScript::formatView(job.shape->viewWidth, job.shape->viewHeight) + "\n";
    if (r.solved) {
        const std::string candidate = scratch + "/candidate.txt";
        std::ofstream(candidate) << viewLine << r.script;
        bot::ReplayOutcome check = bot::runReplay(set.game, job.chapter, job.level, candidate, scratch);
        if (check.ran && check.won && check.chests >= 3) {
            fs::create_directories(set.outDir);
            std::ofstream out(path, std::ios::trunc);
            out << replayText(job, check.resultLine, r.script);
            out.close();
            proved = static_cast<bool>(out);
            std::printf(
                "%s: proved  %s  (%d hits taken, %d kills; %ld moves, %ld died, %ld frames simulated, %.1f s, "
                "%d restarts, %.0f frames/s)  -> %s\n",
                name.c_str(), check.resultLine.c_str(), r.final.hits, r.final.killed, r.branches, r.deadMoves,
                r.framesSimulated, r.seconds, r.restarts, fps, path.c_str());
        } else {
            std::printf("%s: the bot's win did not replay in the program: %s\n", name.c_str(),
                        check.ran ? check.resultLine.c_str() : check.error.c_str());
            if (!set.pictureDir.empty()) {
                fs::create_directories(set.pictureDir);
                std::error_code copyError;
                fs::copy_file(candidate, set.pictureDir + "/" + name + "-mismatch.txt",
                              fs::copy_options::overwrite_existing, copyError);
            }
        }
    } else {
        std::printf("%s: unsolved: %s (%ld moves, %.1f s)\n", name.c_str(), r.failure.c_str(), r.branches, r.seconds);
        if (!set.pictureDir.empty() && !r.bestScript.empty()) {
            fs::create_directories(set.pictureDir);
            const std::string partial = set.pictureDir + "/" + name + "-furthest.txt";
            std::ofstream(partial) << viewLine << r.bestScript;
            const std::string picture = set.pictureDir + "/" + name + "-stuck.png";
            if (bot::screenshotAt(set.game, job.chapter, job.level, partial, scratch,
                                  r.framesBeforeLevel + r.best.frame + 1, picture))
                std::printf("%s: the furthest point reached: %s\n", name.c_str(), picture.c_str());
        }
    }
    // The designers' picture of the level: the winning path, or the way to the furthest point.
    if (!set.pictureDir.empty()) {
        fs::create_directories(set.pictureDir);
        const std::string script = scratch + "/path.txt";
        std::ofstream(script) << (r.solved ? r.script : r.bestScript);
        std::vector<bot::LevelState> trail;
        bot::SimWorker::Options wo;
        wo.chapter = job.chapter;
        wo.level = job.level;
        wo.viewWidth = job.shape->viewWidth;
        wo.viewHeight = job.shape->viewHeight;
        wo.saveDir = scratch + "/path-save";
        const std::string picture = set.pictureDir + "/" + name + ".png";
        if (bot::SimWorker::recordPath(wo, script, 5, trail) &&
            bot::drawLevelPicture(r.layout, trail, r.deaths, picture))
            std::printf("%s: picture %s\n", name.c_str(), picture.c_str());
        // The difficulty chart is today's 16:9 shape's.
        if (job.shape == &kShapes[0])
            std::ofstream(set.pictureDir + "/levels.txt", std::ios::app)
                << name << " " << (proved ? r.final.frame : 0) << " " << r.branches << " "
                << (proved ? r.final.hits : 0) << " " << (proved ? r.final.killed : 0) << " " << r.deadMoves << "\n";
    }
    std::fflush(stdout);
    fs::remove_all(scratch, ec);
    return proved;
}

}  // namespace

int main(int argc, char** argv) {
    Settings set;
    set.game = (fs::path(argv[0]).parent_path() / "ironleap").string();
    std::vector<std::string> levelArgs;
    engine::CommandLine cli("ironleap-solve",
                            "The level bot: finds and stores a winning script for each level.\n"
                            "Usage: ironleap-solve [flags] C-L|1|2|3|all ...");
    using Error = std::string;
    int64_t number = 0;
    cli.add({"--beam", "N",
             "states kept after each move (default: 8, and when that fails within a quarter of the time "
             "(at most 240 s), 24 from the start)",
             [&](const std::string& v, Error& e) {
        e = "expects a whole number from 1 to 512";
        if (!engine::CommandLine::parseInteger(v, 1, 512, number)) return false;
        set.solve.beam = static_cast<int>(number);
        set.beamGiven = true;
        return true;
             }});
    cli.add({"--parallel", "N", "level processes stepping at once for one level (default 4)",
             [&](const std::string& v, Error& e) {
        e = "expects a whole number from 1 to 256";
        if (!engine::CommandLine::parseInteger(v, 1, 256, number)) return false;
        set.solve.parallel = static_cast<int>(number);
        return true;
             }});
    cli.add({"--jobs", "N", "levels solved at once (default 1)", [&](const std::string& v, Error& e) {
                 e = "expects a whole number from 1 to 64";
                 if (!engine::CommandLine::parseInteger(v, 1, 64, number)) return false;
                 set.jobs = static_cast<int>(number);
                 return true;
             }});
    cli.add({"--seconds", "N", "give up on a level after N seconds (default 900)", [&](const std::string& v, Error& e) {
                 e = "expects a whole number of seconds from 1";
                 if (!engine::CommandLine::parseInteger(v, 1, 86400, number)) return false;
                 set.solve.maxSeconds = static_cast<double>(number);
                 return true;
             }});
    cli.add({"--out", "DIR", "where the replays go (default content/replays)", [&](const std::string& v, Error& e) {
                 e = "expects a directory";
                 set.outDir = v;
                 return !v.empty();
             }});
    cli.add({"--pictures", "DIR", "for an unsolved level, a screenshot of the furthest point reached",
             [&](const std::string& v, Error& e) {
        e = "expects a directory";
        set.pictureDir = v;
        return !v.empty();
             }});
    cli.add({"--game", "FILE", "the ironleap program that checks each script (default: beside this one)",
             [&](const std::string& v, Error& e) {
        e = "expects the path of the ironleap program";
        set.game = v;
        return !v.empty();
             }});
    std::string traceScript;
    cli.add({"--trace-script", "FILE", "play FILE on the one level given and print what the bot sees every 10 frames",
             [&](const std::string& v, Error& e) {
        e = "expects a script file";
        traceScript = v;
        return !v.empty();
             }});
    std::string fromScript;
    cli.add({"--from", "FILE",
             "start the search where FILE (a script of the one level given) ends, e.g. a -furthest.txt",
             [&](const std::string& v, Error& e) {
        e = "expects a script file";
        fromScript = v;
        return !v.empty();
             }});
    cli.add({"--verbose", "", "log the search's progress on stderr",
             [&](const std::string&, Error&) { return set.solve.verbose = true; }});
    std::vector<const Shape*> shapes;
    cli.add({"--shape", "NAME",
             "the screen shape to prove on: 16x9 (1136x640 points, the default; C-L.txt), 19.5x9 (1404x648, a "
             "2340x1080 phone; C-L@19.5x9.txt), 4x3 (1024x768, a tablet; C-L@4x3.txt), or all; may be repeated",
             [&](const std::string& v, Error& e) {
        e = "expects 16x9, 19.5x9, 4x3 or all";
        for (const Shape& s : kShapes)
            if (v == "all" || v == s.name) shapes.push_back(&s);
        return v == "all" || !shapes.empty();
             }});
    cli.add({"--fresh", "", "search every level given, also where its stored replay still wins (kept otherwise)",
             [&](const std::string&, Error&) { return set.fresh = true; }});

    // Levels are the words that are not flags.
    std::vector<char*> flags{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            flags.push_back(argv[i]);
            const bool takesValue =
                a != "--verbose" && a != "--fresh" && a != "--help" && a.find('=') == std::string::npos;
            if (takesValue && i + 1 < argc) flags.push_back(argv[++i]);
        } else {
            levelArgs.push_back(a);
        }
    }
    std::string error;
    switch (cli.parse(static_cast<int>(flags.size()), flags.data(), error)) {
    case engine::CommandLine::Result::HELP: std::fputs(cli.helpText().c_str(), stdout); return 0;
    case engine::CommandLine::Result::BAD:
        std::fprintf(stderr, "ironleap-solve: %s (see ironleap-solve --help)\n", error.c_str());
        return 2;
    case engine::CommandLine::Result::RUN: break;
    }
    std::vector<Job> jobs;
    for (const std::string& a : levelArgs)
        if (!parseLevels(a, jobs, error)) {
            std::fprintf(stderr, "ironleap-solve: %s\n", error.c_str());
            return 2;
        }
    if (jobs.empty()) {
        std::fprintf(stderr, "ironleap-solve: no level given (C-L, a chapter 1-3, or all)\n");
        return 2;
    }
    // Every level on every shape asked for, shape by shape in the order given.
    if (shapes.empty()) shapes.push_back(&kShapes[0]);
    {
        std::vector<Job> each;
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (std::find(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(i), shapes[i]) !=
                shapes.begin() + static_cast<std::ptrdiff_t>(i))
                continue;
            for (const Job& j : jobs) each.push_back({j.chapter, j.level, shapes[i]});
        }
        jobs = each;
    }
    if (!fromScript.empty()) {
        LevelScript script;
        std::string why;
        if (jobs.size() != 1) {
            std::fprintf(stderr, "ironleap-solve: --from goes with one level and one shape\n");
            return 2;
        }
        if (!script.loadFile(fromScript, why)) {
            std::fprintf(stderr, "ironleap-solve: %s\n", why.c_str());
            return 2;
        }
        set.solve.fromScript = fs::absolute(fromScript).string();
        set.solve.fromFrame = script.commands().empty() ? 0 : static_cast<int>(script.commands().back().frame) + 1;
    }
    if (!traceScript.empty()) {
        std::string scratch = (fs::temp_directory_path() / "ironleap-trace-XXXXXX").string();
        if (!mkdtemp(scratch.data())) return 1;
        bot::SimWorker::Options wo;
        wo.chapter = jobs[0].chapter;
        wo.level = jobs[0].level;
        wo.viewWidth = jobs[0].shape->viewWidth;
        wo.viewHeight = jobs[0].shape->viewHeight;
        // A script made in a view is traced in it, as the program plays it.
        if (LevelScript traced; traced.loadFile(traceScript, error) && traced.hasView()) {
            wo.viewWidth = traced.viewWidth();
            wo.viewHeight = traced.viewHeight();
        }
        wo.saveDir = scratch + "/save";
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) bot::SimWorker::traceScript(wo, traceScript, 10);
        int status = 0;
        waitpid(pid, &status, 0);
        std::error_code ec;
        fs::remove_all(scratch, ec);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    if (access(set.game.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "ironleap-solve: the game program \"%s\" is not there (see --game)\n", set.game.c_str());
        return 2;
    }

    // One process per level, at most --jobs at a time; each prints its own summary line.
    std::vector<std::string> failed;
    std::vector<std::pair<pid_t, std::string>> running;
    size_t next = 0;
    auto reap = [&] {
        int status = 0;
        pid_t done = wait(&status);
        for (auto it = running.begin(); it != running.end(); ++it)
            if (it->first == done) {
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second);
                running.erase(it);
                break;
            }
    };
    while (next < jobs.size() || !running.empty()) {
        if (next < jobs.size() && static_cast<int>(running.size()) < set.jobs) {
            const Job job = jobs[next++];
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) _exit(runOne(job, set) ? 0 : 1);
            if (pid < 0) {
                failed.push_back(jobName(job));
                continue;
            }
            running.push_back({pid, jobName(job)});
        } else {
            reap();
        }
    }
    if (!set.pictureDir.empty()) {
        const std::string chart = set.pictureDir + "/difficulty.png";
        if (bot::drawDifficultyChart(bot::mergeChartData(set.pictureDir + "/levels.txt", {}), chart))
            std::printf("difficulty chart: %s\n", chart.c_str());
    }
    std::sort(failed.begin(), failed.end());
    if (!failed.empty()) {
        std::printf("not proved (%zu of %zu):", failed.size(), jobs.size());
        for (const std::string& f : failed) std::printf(" %s", f.c_str());
        std::printf("\n");
        return 1;
    }
    std::printf("all %zu proved\n", jobs.size());
    return 0;
}
