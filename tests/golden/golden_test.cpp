// Golden traces: the whole trace of the game on fixed input, held as SHA-256 checksums in
// tests/golden/golden.sums, so that a change anywhere in the game's rules, timing, sounds or
// pictures shows. The input: the autoplayed demo, the demo's recorded script (with a
// checksum of every frame it draws), and a dozen scripts of seeded random keys, some after
// the recorded demo up to a frame, so that the later levels and the boss stage meet keys
// the demo player never gives.
//
// A deliberate change of behaviour updates every held value with `make golden`
// (ZIXA_GOLDEN_UPDATE=1 ./tests/golden_tests from build/); its commit says why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "held_values.h"
#include "param_names.h"
#include "run_game.h"
#include "sha256.h"

namespace {

const std::string kGoldenFile = std::string(ZIXA_SOURCE_DIR) + "/tests/golden/golden.sums";
const std::string kDemoScript = std::string(ZIXA_SOURCE_DIR) + "/tests/golden/demo.script";

// ---- The random keys: splitmix64, so every machine and compiler makes the same scripts ----

struct Random {
    uint64_t state;
    uint64_t next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    long below(long n) { return static_cast<long>(next() % static_cast<uint64_t>(n)); }
};

struct WeightedKey {
    const char *key;
    int weight;
};

// In the street: the fighting keys; Esc, which ends the game, is left out.
const std::vector<WeightedKey> kStreetKeys = {
    {"LEFT", 6},  {"RIGHT", 6}, {"UP", 3},    {"DOWN", 3},  {"A", 2}, {"S", 2},
    {"SPACE", 3}, {"LCTRL", 2}, {"RCTRL", 1}, {"ENTER", 2}, {"Q", 1},
};
// At the boss stage: lanes, up and down, and fire often.
const std::vector<WeightedKey> kBossKeys = {
    {"LEFT", 4}, {"RIGHT", 4}, {"A", 1}, {"S", 1}, {"UP", 3}, {"DOWN", 3}, {"SPACE", 4}, {"ENTER", 2}, {"LCTRL", 2},
};
// At the boss stage again, mostly up: the hero climbs to the top of his reach.
const std::vector<WeightedKey> kClimbingKeys = {
    {"UP", 8}, {"DOWN", 1}, {"LEFT", 2}, {"RIGHT", 2}, {"SPACE", 1},
};
// From the title: the menu's keys too, Esc among them.
const std::vector<WeightedKey> kMenuKeys = {
    {"UP", 5},    {"DOWN", 5}, {"LEFT", 3}, {"RIGHT", 3}, {"ENTER", 3}, {"SPACE", 3},
    {"LCTRL", 2}, {"A", 1},    {"S", 1},    {"ESC", 1},   {"B", 1},
};

const char *pick(Random &r, const std::vector<WeightedKey> &keys)
{
    int total = 0;
    for (const WeightedKey &k : keys)
        total += k.weight;
    long n = r.below(total);
    for (const WeightedKey &k : keys) {
        if (n < k.weight)
            return k.key;
        n -= k.weight;
    }
    return keys.back().key;
}

struct Event {
    long frame;
    std::string action, key;
};

// Random events from frame `from` up to `until`: taps and holds, gaps of 1 to max_gap frames.
std::vector<Event> random_events(uint64_t seed, long from, long until, long max_gap, long max_hold,
                                 const std::vector<WeightedKey> &keys)
{
    Random r{seed};
    std::vector<Event> out;
    for (long f = from + r.below(max_gap);; f += 1 + r.below(max_gap)) {
        if (f >= until)
            break;
        const char *key = pick(r, keys);
        if (r.below(3) == 0) {
            out.push_back({f, "tap", key});
        } else {
            out.push_back({f, "down", key});
            out.push_back({std::min(f + 1 + r.below(max_hold), until), "up", key});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Event &a, const Event &b) { return a.frame < b.frame; });
    return out;
}

// The recorded demo's events before frame `until`, with every key still down let go there.
std::vector<Event> demo_events_before(long until)
{
    std::istringstream in(read_file(kDemoScript));
    std::vector<Event> out;
    std::map<std::string, bool> down;
    for (std::string line; std::getline(in, line);) {
        Event e;
        std::istringstream ls(line.substr(0, line.find('#')));
        if (!(ls >> e.frame >> e.action >> e.key) || e.frame >= until)
            continue;
        down[e.key] = e.action == "down";
        out.push_back(e);
    }
    for (const auto &[key, is_down] : down)
        if (is_down)
            out.push_back({until, "up", key});
    return out;
}

std::string script_text(const std::vector<Event> &events)
{
    std::string out;
    for (const Event &e : events)
        out += std::to_string(e.frame) + " " + e.action + " " + e.key + "\n";
    return out;
}

// ---- The cases ----

struct GoldenCase {
    const char *name;
    uint64_t seed;    // of the random keys (none when max_gap is 0)
    long demo_until;  // the recorded demo is replayed before this frame (0: not at all)
    long frames;      // the run ends after this frame (0: when the game quits)
    long max_gap, max_hold;
    const std::vector<WeightedKey> *keys;
    bool autoplay;    // --autoplay instead of a script
    bool frame_sums;  // run through frame_sums: the checksum of every frame is held too
};

// The demo reaches level 2 at frame 4281, 3 at 9282, 4 at 14283, 5 at 17784, the boss stage
// at 22481, its waves from 27480 and the final wave at 28580, the name entry at 29723.
const GoldenCase kCases[] = {
    {"demo autoplayed", 0, 0, 0, 0, 0, nullptr, true, false},
    {"demo recorded script", 0, 0, 0, 0, 0, nullptr, false, true},
    {"keys from the title", 101, 0, 6000, 40, 30, &kMenuKeys, false, false},
    {"quick keys from the title", 102, 0, 6000, 6, 4, &kMenuKeys, false, false},
    {"slow keys from the title", 103, 0, 9000, 400, 60, &kMenuKeys, false, false},
    {"long quiet spells in the menu", 104, 0, 12000, 3500, 20, &kMenuKeys, false, false},
    {"keys in level 2", 201, 4300, 9000, 25, 30, &kStreetKeys, false, false},
    {"keys in level 3", 202, 9300, 14000, 20, 40, &kStreetKeys, false, false},
    {"keys in level 4", 203, 14300, 18500, 15, 25, &kStreetKeys, false, false},
    {"keys in level 5", 204, 17800, 23000, 20, 30, &kStreetKeys, false, false},
    {"keys at the boss stage", 301, 22500, 26000, 12, 40, &kBossKeys, false, false},
    {"climbing at the boss stage", 304, 22500, 25000, 20, 60, &kClimbingKeys, false, false},
    {"keys in the boss waves", 302, 27500, 30500, 10, 30, &kBossKeys, false, false},
    {"keys in the final wave", 303, 28600, 31500, 8, 50, &kBossKeys, false, false},
    {"keys at the name entry", 401, 29730, 31500, 15, 10, &kStreetKeys, false, false},
};

std::string case_name(const GoldenCase &c) { return readable_test_name(c.name, 0); }

std::string case_script(const GoldenCase &c)
{
    if (c.autoplay)
        return "";
    if (c.max_gap == 0)
        return read_file(kDemoScript);
    std::vector<Event> events = demo_events_before(c.demo_until);
    const long start = c.demo_until ? c.demo_until : 1;
    for (const Event &e : random_events(c.seed, start, c.frames, c.max_gap, c.max_hold, *c.keys))
        events.push_back(e);
    return "# golden: " + std::string(c.name) + "\n" + script_text(events);
}

// ---- The held values: "name lines sha256" a line ----

struct Held {
    long lines = 0;
    std::string sum;
};

std::map<std::string, Held> read_golden()
{
    std::map<std::string, Held> out;
    for (const auto &[name, value] : read_held(kGoldenFile)) {
        std::istringstream ls(value);
        Held h;
        if (ls >> h.lines >> h.sum)
            out[name] = h;
    }
    return out;
}

// What this run of the tests measured ("lines sha256"), written to the file at the end when
// updating.
std::map<std::string, std::string> measured;

long count_lines(const std::string &text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

// Where a failing case's input and output are kept, to be run on another build and compared.
std::string keep_failed(const std::string &name, const std::string &what, const std::string &text)
{
    const std::string dir = build_dir() + "/golden-failed";
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + name + "." + what;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// how_to_rerun says how to make the same output on another build; the script of the run
// (when it has one) is kept beside the output first.
void check(const std::string &name, const std::string &text, std::string (*how_to_rerun)(const GoldenCase &),
           const GoldenCase &c)
{
    const Held now{count_lines(text), sha256_hex(text)};
    if (golden_updating()) {
        measured[name] = std::to_string(now.lines) + " " + now.sum;
        return;
    }
    const std::map<std::string, Held> held = read_golden();
    const auto it = held.find(name);
    ASSERT_NE(it, held.end()) << "no golden value for " << name << " in tests/golden/golden.sums: run `make golden`";
    if (it->second.sum == now.sum)
        return;
    const std::string kept = keep_failed(name, "out", text);
    ADD_FAILURE() << name << " is no longer what tests/golden/golden.sums holds (" << it->second.lines
                  << " lines held, " << now.lines << " now).\n"
                  << "If the change of behaviour is deliberate, run `make golden` and say why in the commit.\n"
                  << "Otherwise compare with a build that has the held behaviour (e.g. main's): this run's output is "
                  << kept << "; " << how_to_rerun(c);
}

std::string rerun_trace(const GoldenCase &c)
{
    std::string rerun = "the same run on another build: ";
    if (c.autoplay) {
        rerun += "zixa --headless --autoplay --trace OTHER";
    } else {
        rerun += "zixa --headless --script " + keep_failed(case_name(c), "script", case_script(c)) + " --trace OTHER";
        if (c.frames)
            rerun += " --frames " + std::to_string(c.frames);
    }
    return rerun + " (from the build folder, XDG_DATA_HOME an empty folder and no zixa.hi beside the program), " +
           "then diff the traces";
}

std::string rerun_frames(const GoldenCase &)
{
    return "bash bench/compare_frames.sh OTHER_BUILD compares every frame of the demo with another build's";
}

class GoldenTrace : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTrace, IsTheHeldOne)
{
    const GoldenCase &c = GetParam();
    const std::string name = case_name(c);
    RunOptions o;
    o.script = case_script(c);
    o.timeout_seconds = 180;
    if (c.autoplay)
        o.args.push_back("--autoplay");
    if (c.frames) {
        o.args.push_back("--frames");
        o.args.push_back(std::to_string(c.frames));
    }
    std::string sums_path;
    if (c.frame_sums) {
        // frame_sums is the game with a checksum of each frame; linked beside the settings
        // in a folder of its own, as run_game does for the game.
        const std::string dir = make_temp_dir();
        const std::string bin = dir + "/bin";
        mkdir(bin.c_str(), 0755);
        mkdir((bin + "/data").c_str(), 0755);
        o.binary = bin + "/frame_sums";
        ASSERT_EQ(symlink(ZIXA_FRAME_SUMS, o.binary.c_str()), 0);
        ASSERT_EQ(symlink((build_dir() + "/zixa.cfg").c_str(), (bin + "/zixa.cfg").c_str()), 0);
        sums_path = dir + "/frames.sums";
        o.args.push_back("--sums");
        o.args.push_back(sums_path);
    }
    const GameRun run = run_game(o);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    ASSERT_FALSE(run.frames().empty());

    check(name + "_trace", run.trace_text, rerun_trace, c);
    if (c.frame_sums)
        check(name + "_frames", read_file(sums_path), rerun_frames, c);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenTrace, ::testing::ValuesIn(kCases), NameFrom<&GoldenCase::name>());

}  // namespace

int main(int argc, char **argv)
{
    return run_held_tests(argc, argv, kGoldenFile,
                          "# The game's behaviour on fixed input (tests/golden/golden_test.cpp), as SHA-256 of\n"
                          "# each whole trace and of the list of frame checksums. After a deliberate change of\n"
                          "# behaviour, `make golden` writes them again; the commit says why.\n"
                          "# name lines sha256\n",
                          measured);
}
