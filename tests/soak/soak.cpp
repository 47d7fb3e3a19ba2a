// The soak: the (sanitized) game run headless on random scripts, one per seed, until a
// number of frames has been run; every trace is checked against the game's invariants.
//
//   soak GAME BUILD_DIR FRAMES [WORKERS]
//
// GAME runs from BUILD_DIR (which holds data/ and zixa.cfg), each worker with a folder of
// its own for the program's links and the high-score files. The scripts are biased so that
// games start and play: Enter often (starting games, passing the waiting screens), fight
// keys held and released, now and then Esc. Every fourth seed first replays the demo
// player's recording up to a random frame, so that every level and the boss stage come up.
// Prints frames run, games, boss frames, and for a failure the seed, what broke and the
// script up to the failing frame.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue.h"

namespace {

// The screen changes a run may show (every other change is a fault).
const std::set<std::pair<std::string, std::string>> kScreenChanges = {
    {"title", "menu"},      {"menu", "title"},     {"menu", "help"},       {"help", "menu"},
    {"menu", "scores"},     {"scores", "menu"},    {"title", "scores"},    {"scores", "title"},
    {"menu", "getready"},   {"title", "getready"}, {"getready", "street"}, {"street", "getready"},
    {"street", "gameover"}, {"street", "menu"},    {"street", "boss"},     {"boss", "gameover"},
    {"boss", "menu"},       {"gameover", "name"},  {"gameover", "scores"}, {"gameover", "menu"},
    {"name", "scores"},     {"name", "menu"},      {"boss", "name"},       {"boss", "scores"},
    {"boss", "getready"},   {"getready", "boss"},  {"gameover", "boss"},   {"gameover", "street"},
    {"street", "name"},     {"street", "scores"},
};
// The screens of a game under way.
bool in_game_screen(const std::string &s) { return s == "getready" || s == "street" || s == "boss"; }

struct Event {
    long frame;
    std::string line;  // "frame action key"
};

struct Stats {
    long frames = 0, games = 0, boss_frames = 0, runs = 0, levels_seen = 0;
    std::set<int> levels;
};

// ---- scripts ----

std::vector<Event> read_recording(const std::string &path)
{
    std::vector<Event> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        out.push_back({std::atol(line.c_str()), line});
    }
    return out;
}

std::string script_text(std::vector<Event> events)
{
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.frame < b.frame; });
    std::string s;
    for (const Event &e : events)
        s += e.line + "\n";
    return s;
}

// A random script for seed, and the frame the run ends after.
std::vector<Event> make_script(unsigned seed, const std::vector<Event> &demo, long *frames)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Event> events;
    long f = 1;
    *frames = 4000 + pick(26000);
    if (seed % 4 == 0 && !demo.empty()) {
        // The demo's own input up to a random frame, then random input.
        // Half of them cut in the recording's last third: the fifth level and the boss stage.
        const int n = static_cast<int>(demo.size());
        const int at = pick(2) ? pick(n) : n - 1 - pick(n / 3 + 1);
        long cut = demo[static_cast<size_t>(at)].frame;
        for (const Event &e : demo)
            if (e.frame <= cut)
                events.push_back(e);
        f = cut + 1;
        *frames = cut + 500 + pick(8000);
    }
    static const char *const fight_keys[] = {"LEFT", "RIGHT", "UP", "DOWN", "A", "S", "SPACE", "LCTRL", "RCTRL"};
    auto add = [&](long frame, const char *action, const char *key) {
        events.push_back({frame, std::to_string(frame) + " " + action + " " + key});
    };
    while (f < *frames) {
        f += 1 + pick(24);
        int r = pick(1000);
        if (r < 220) {
            add(f, "tap", "ENTER");
        } else if (r < 900) {
            const char *k = fight_keys[pick(9)];
            add(f, "down", k);
            add(f + 1 + pick(30), "up", k);
        } else if (r < 990) {
            add(f, "tap", pick(2) ? "SPACE" : "RCTRL");
        } else {
            add(f, "tap", "ESC");
        }
    }
    return events;
}

// ---- runs ----

struct Worker {
    std::string dir;
    pid_t pid = 0;
    unsigned seed = 0;
    long frames = 0;
    std::vector<Event> script;
};

// ZIXA_SOAK_KEEP=DIR keeps every run's script and trace in DIR (seed-N.script, seed-N.trace, demo.trace),
// each run starting from no high-score file, so that two builds' folders can be compared.
const char *keep_dir() { return std::getenv("ZIXA_SOAK_KEEP"); }

pid_t start_run(const std::string &game, const std::string &build, const Worker &w, bool demo)
{
    if (keep_dir()) {
        std::string cmd = "rm -rf '" + w.dir + "/bin/data/zixa.hi' '" + w.dir + "/xdg' && mkdir -p '" + w.dir + "/xdg'";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "soak: cannot clear %s\n", w.dir.c_str());
    }
    std::vector<std::string> args = {w.dir + "/bin/zixa", "--headless", "--trace", w.dir + "/trace.txt"};
    if (demo) {
        args.insert(args.end(), {"--autoplay", "--record", w.dir + "/demo.rec"});
    } else {
        std::ofstream(w.dir + "/input.script") << script_text(w.script);
        args.insert(args.end(), {"--script", w.dir + "/input.script", "--frames", std::to_string(w.frames)});
    }
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(build.c_str()) != 0)
            _exit(127);
        int err = open((w.dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int out = open("/dev/null", O_WRONLY);
        dup2(out, 1);
        dup2(err, 2);
        setenv("XDG_DATA_HOME", (w.dir + "/xdg").c_str(), 1);
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    (void)game;
    return pid;
}

// ---- the invariants ----

struct Failure {
    long frame = 0;
    std::string what;
};

int field(const std::string &line, const char *key)
{
    std::string k = std::string(" ") + key + "=";
    size_t at = line.find(k);
    return at == std::string::npos ? -999999 : std::atoi(line.c_str() + at + k.size());
}

// Checks a whole trace; returns false with the failure filled in.
bool check_trace(const std::string &text, Stats *stats, Failure *fail)
{
    std::istringstream in(text);
    std::string line, screen;
    long expect = 1;
    bool ended = false, in_game = false;
    int lives = 0, score = 0;
    auto bad = [&](long frame, const std::string &what) {
        fail->frame = frame;
        fail->what = what + ": " + line;
        return false;
    };
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        long n = 0;
        std::string kind;
        ls >> n >> kind;
        if (ended)
            return bad(n, "a record after the exit record");
        if (kind == "exit") {
            int code = -1;
            ls >> code;
            if (n != expect)
                return bad(n, "the exit record does not follow the last frame");
            if (code != 0)
                return bad(n, "exit code " + std::to_string(code));
            ended = true;
            continue;
        }
        if (kind == "play" || kind == "stop") {
            int s = -1, vol = 0, pan = 0, freq = 0, loop = 0;
            ls >> s >> vol >> pan >> freq >> loop;
            if (n != expect)
                return bad(n, "a sound record outside the frame being built");
            if (s < 0 || s >= SndCount)
                return bad(n, "no such sample");
            if (kind == "play" &&
                (vol != 255 || freq != 1000 || pan < 0 || pan > 255 || loop != (sample_loops(s) ? 1 : 0)))
                return bad(n, std::string("play arguments unlike the catalogue's for ") + kSampleNames[s]);
            continue;
        }
        if (kind == "demo") {
            // The attract demo starts or ends: its game is a world of its own.
            std::string what;
            ls >> what;
            if (n != expect || (what != "start" && what != "end"))
                return bad(n, "a demo record unlike the program's");
            screen.clear();
            in_game = false;
            continue;
        }
        if (kind != "frame")
            return bad(n, "an unknown record");
        if (n != expect)
            return bad(n, "frame " + std::to_string(n) + " where " + std::to_string(expect) + " was due");
        expect++;
        stats->frames++;
        std::string now;
        ls >> now;
        if (!screen.empty() && now != screen && !kScreenChanges.count({screen, now}))
            return bad(n, "the screen changes from " + screen + " to " + now);
        int l = field(line, "lives"), sc = field(line, "score"), energy = field(line, "energy");
        if (now == "getready" && !in_game) {
            // A new game.
            in_game = true;
            stats->games++;
            if (sc != 0 || l != 3 || energy != 65)
                return bad(n, "a game does not start at score 0, 3 lives, energy 65");
            lives = l;
            score = sc;
        }
        if (in_game && !in_game_screen(now) && now != "gameover")
            in_game = false;
        if (in_game) {
            if (l < 0 || l > 3)
                return bad(n, "lives outside 0..3");
            if (l > lives)
                return bad(n, "lives raised within a game");
            if (sc < score)
                return bad(n, "the score falls within a game");
            if ((sc - score) % 100 != 0)
                return bad(n, "the score moves by " + std::to_string(sc - score));
            lives = l;
            score = sc;
        }
        if (now == "street") {
            stats->levels.insert(field(line, "level"));
            if (energy < 0 || energy > 75)
                return bad(n, "street energy outside 0..75");
        }
        if (now == "boss") {
            stats->boss_frames++;
            if (energy < 0 || energy > 60)
                return bad(n, "boss-stage energy outside 0..60");
        }
        screen = now;
    }
    if (!ended)
        return bad(expect, "the trace ends without an exit record");
    return true;
}

std::string read_all(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: soak GAME BUILD_DIR FRAMES [WORKERS]\n");
        return 2;
    }
    const std::string game = argv[1], build = argv[2];
    const long target = std::atol(argv[3]);
    const int workers = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;
    char root_template[] = "/tmp/zixa-soak-XXXXXX";
    if (!mkdtemp(root_template)) {
        std::perror("soak: mkdtemp");
        return 1;
    }
    const std::string root = root_template;
    std::vector<Worker> pool(static_cast<size_t>(workers));
    for (int i = 0; i < workers; i++) {
        Worker &w = pool[static_cast<size_t>(i)];
        w.dir = root + "/w" + std::to_string(i);
        std::string cmd = "mkdir -p '" + w.dir + "/bin/data' '" + w.dir + "/xdg'";
        if (std::system(cmd.c_str()) != 0 || symlink(game.c_str(), (w.dir + "/bin/zixa").c_str()) != 0 ||
            symlink((build + "/zixa.cfg").c_str(), (w.dir + "/bin/zixa.cfg").c_str()) != 0) {
            std::fprintf(stderr, "soak: cannot prepare %s\n", w.dir.c_str());
            return 1;
        }
    }

    Stats stats;
    int failures = 0;
    auto finish = [&](Worker &w, int status, bool demo) {
        stats.runs++;
        if (keep_dir()) {
            const std::string name = demo ? "demo" : "seed-" + std::to_string(w.seed);
            std::ofstream(std::string(keep_dir()) + "/" + name + ".trace") << read_all(w.dir + "/trace.txt");
            if (!demo)
                std::ofstream(std::string(keep_dir()) + "/" + name + ".script") << script_text(w.script);
        }
        std::string what;
        Failure f;
        if (!WIFEXITED(status))
            what = "ended by signal " + std::to_string(WTERMSIG(status));
        else if (WEXITSTATUS(status) != 0)
            what = "exit code " + std::to_string(WEXITSTATUS(status));
        else if (!check_trace(read_all(w.dir + "/trace.txt"), &stats, &f))
            what = "frame " + std::to_string(f.frame) + ": " + f.what;
        if (what.empty())
            return;
        failures++;
        std::printf("FAIL %s: %s\n", demo ? "the demo run" : ("seed " + std::to_string(w.seed)).c_str(), what.c_str());
        std::string err = read_all(w.dir + "/stderr.txt");
        if (!err.empty())
            std::printf("  its standard error:\n%s\n", err.substr(0, 4000).c_str());
        if (!demo) {
            // The script up to the failing frame is all it takes to see the failure again.
            std::vector<Event> trimmed;
            for (const Event &e : w.script)
                if (f.frame == 0 || e.frame <= f.frame)
                    trimmed.push_back(e);
            std::string path = root + "/seed-" + std::to_string(w.seed) + ".script";
            std::ofstream(path) << script_text(trimmed);
            std::printf("  script (%zu of %zu events, up to the failing frame): %s, run with --frames %ld\n",
                        trimmed.size(), w.script.size(), path.c_str(), f.frame ? f.frame : w.frames);
        }
    };

    // The demo player's run first: its recording is replayed by every fourth seed.
    Worker &first = pool[0];
    pid_t pid = start_run(game, build, first, true);
    int status = 0;
    waitpid(pid, &status, 0);
    finish(first, status, true);
    const std::vector<Event> demo = read_recording(first.dir + "/demo.rec");

    unsigned next_seed = 1;
    int running = 0;
    bool stop = failures > 0;
    for (;;) {
        for (Worker &w : pool) {
            if (w.pid || stop || stats.frames >= target)
                continue;
            w.seed = next_seed++;
            w.script = make_script(w.seed, demo, &w.frames);
            w.pid = start_run(game, build, w, false);
            running++;
        }
        if (!running)
            break;
        pid_t done = waitpid(-1, &status, 0);
        for (Worker &w : pool) {
            if (w.pid != done)
                continue;
            w.pid = 0;
            running--;
            finish(w, status, false);
            if (failures)
                stop = true;
        }
    }
    std::string levels;
    for (int l : stats.levels)
        levels += " " + std::to_string(l);
    std::printf("soak: %ld frames in %ld runs (seeds 1..%u and the demo), %ld games, %ld boss-stage frames, "
                "street levels seen:%s; %s\n",
                stats.frames, stats.runs, next_seed - 1, stats.games, stats.boss_frames, levels.c_str(),
                failures ? "FAILED" : "every trace keeps the invariants");
    if (!failures) {
        std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "soak: cannot remove %s\n", root.c_str());
    }
    return failures ? 1 : 0;
}
