// The screens the demo's frames never show, held as pictures: every help page, the score
// screen and the name entry, captured headless on fixed input. Each picture was looked at
// once and is held as the SHA-256 of its pixels in tests/golden/screens.sums, so that a text
// or a pixel that changes there is seen. A deliberate change writes them again with
// `make golden` (ZIXA_GOLDEN_UPDATE=1 ./tests/screen_tests from build/); its commit says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "captures.h"
#include "held_values.h"
#include "param_names.h"
#include "run_game.h"
#include "sha256.h"

namespace {

const std::string kHeldFile = std::string(ZIXA_SOURCE_DIR) + "/tests/golden/screens.sums";
const std::string kDemoScript = std::string(ZIXA_SOURCE_DIR) + "/tests/golden/demo.script";

struct Picture {
    const char *name;
    long frame;
    const char *screen;  // the screen the trace names for that frame
};

// One run of the game and the frames it is held at.
struct PictureRun {
    const char *what;
    bool demo;  // the recorded demo's script, else `script`
    const char *script;
    long frames;
    std::vector<Picture> pictures;
};

// The menu: HELP is the third item, SCORES the fourth. The demo's game enters the table:
// its name entry opens at frame 29723 (the letters AUTO are in by 30050) and its score
// screen follows from 30183.
const PictureRun kRuns[] = {
    {"help and scores",
     false,
     "240 tap DOWN\n242 tap DOWN\n244 tap ENTER\n"  // HELP
     "248 tap RIGHT\n252 tap RIGHT\n256 tap ESC\n"  // the keys, the credits, back to the menu
     "260 tap DOWN\n262 tap ENTER\n",               // SCORES
     270,
     {{"help_the_story", 246, "help"},
      {"help_keys", 250, "help"},
      {"help_credits", 254, "help"},
      {"scores_at_start", 268, "scores"}}},
    {"the demo's name entry",
     true,
     "",
     30260,
     {{"name_entry_open", 29730, "name"},
      {"name_entry_letters", 30050, "name"},
      {"scores_with_the_demo", 30250, "scores"}}},
};

// What this run measured, written to the file at the end when updating.
std::map<std::string, std::string> measured;

class HeldPictures : public ::testing::TestWithParam<PictureRun> {};

TEST_P(HeldPictures, AreTheOnesLookedAt)
{
    const PictureRun &r = GetParam();
    const std::string dir = make_temp_dir();
    std::string at;
    for (const Picture &p : r.pictures)
        at += (at.empty() ? "" : ",") + std::to_string(p.frame);
    RunOptions o;
    o.script = r.demo ? read_file(kDemoScript) : r.script;
    o.timeout_seconds = 180;
    o.args = {"--capture", dir, "--capture-at", at};
    if (r.frames) {
        o.args.push_back("--frames");
        o.args.push_back(std::to_string(r.frames));
    }
    const GameRun run = run_game(o);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const std::map<std::string, std::string> held = read_held(kHeldFile);
    // Kept where a failing picture can be looked at.
    const std::string kept = build_dir() + "/screens-failed";
    for (const Picture &p : r.pictures) {
        const TraceRecord *f = run.frame(p.frame);
        ASSERT_NE(f, nullptr) << p.name << ": no frame " << p.frame;
        EXPECT_EQ(f->screen, p.screen) << p.name << ": frame " << p.frame;
        const Capture c = read_capture(dir, p.frame);
        ASSERT_TRUE(c.read) << p.name << ": no capture of frame " << p.frame;
        const std::string sum = sha256_hex(std::string(c.rgb.begin(), c.rgb.end()));
        if (golden_updating()) {
            measured[p.name] = sum;
            continue;
        }
        const auto it = held.find(p.name);
        ASSERT_NE(it, held.end()) << "no held picture " << p.name << " in tests/golden/screens.sums: run `make golden`";
        if (it->second != sum) {
            std::filesystem::create_directories(kept);
            char file[32];
            std::snprintf(file, sizeof file, "/frame-%06ld.png", p.frame);
            const std::string to = kept + "/" + p.name + ".png";
            std::filesystem::copy_file(dir + file, to, std::filesystem::copy_options::overwrite_existing);
            ADD_FAILURE() << p.name << " (frame " << p.frame << ") is no longer the picture held: look at " << to
                          << "; if the change is deliberate, run `make golden` and say why in the commit";
        }
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, HeldPictures, ::testing::ValuesIn(kRuns), NameFrom<&PictureRun::what>());

}  // namespace

int main(int argc, char **argv)
{
    return run_held_tests(argc, argv, kHeldFile,
                          "# The help pages, the score screen and the name entry as the game draws them\n"
                          "# (tests/golden/screens_test.cpp): SHA-256 of each capture's RGB pixels. After a\n"
                          "# deliberate change, `make golden` writes them again; the commit says why.\n"
                          "# name sha256\n",
                          measured);
}
