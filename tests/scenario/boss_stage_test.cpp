// The boss stage reached through the real finale, read from the trace: the demo player
// records a game into the boss stage, the recording is cut there and Esc is pressed.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "catalogue.h"
#include "run_game.h"

namespace {

// The recording's events before frame `cut`, then every held key released at `cut`.
std::string recording_until(const std::string &recording, long cut)
{
    std::istringstream in(recording);
    std::ostringstream out;
    std::set<std::string> held;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        long frame;
        std::string action, key;
        if (!(ls >> frame >> action >> key) || frame >= cut)
            continue;
        out << line << "\n";
        if (action == "down")
            held.insert(key);
        else
            held.erase(key);
    }
    for (const std::string &k : held)
        out << cut << " up " << k << "\n";
    return out.str();
}

TEST(BossStage, ReachedThroughTheFinaleAndLeftWithEscBackToTheMenu)
{
    std::string rec = make_temp_dir() + "/demo.script";
    RunOptions demo;
    demo.args = {"--autoplay", "--record", rec};
    demo.timeout_seconds = 120;
    GameRun played = run_game(demo);
    ASSERT_EQ(played.exit_code, 0) << played.stderr_text;

    // The hand-over: the last street frame is the finale's rise, the first boss frame has
    // the level raised to 5 and the stage's frame 1.
    const TraceRecord *first_boss = played.first_screen("boss");
    ASSERT_NE(first_boss, nullptr) << "the demo did not reach the boss stage";
    EXPECT_EQ(first_boss->level, 5);
    EXPECT_EQ(first_boss->bf, 1);
    EXPECT_EQ(first_boss->lane, 1);
    EXPECT_EQ(first_boss->energy, 60);
    const TraceRecord *before = played.frame(first_boss->frame - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->screen, "street");
    EXPECT_EQ(before->pose, 7);
    EXPECT_EQ(before->level, 4);

    // Cut the demo 1500 frames into the stage and press Esc again and again (a press during
    // a lane change counts for nothing).
    const TraceRecord *cut = nullptr;
    for (const TraceRecord *r : played.frames())
        if (r->screen == "boss" && r->bf == 1500) {
            cut = r;
            break;
        }
    ASSERT_NE(cut, nullptr) << "the demo lost the game before boss frame 1500";
    std::string script = recording_until(read_file(rec), cut->frame);
    for (long f = cut->frame + 2; f < cut->frame + 80; f += 4)
        script += std::to_string(f) + " tap ESC\n";
    GameRun quit = run_game(script, {"--frames", std::to_string(cut->frame + 120)});
    ASSERT_EQ(quit.exit_code, 0) << quit.stderr_text;

    // Up to the cut the replay is the demo's game.
    const TraceRecord *same = quit.frame(cut->frame);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->screen, "boss");
    EXPECT_EQ(same->bf, 1500);
    EXPECT_EQ(same->score, cut->score);

    // Esc ends the stage and the game: the loops stop, and the next frame is the menu with
    // its music, the level back at 4 and the outcome Quit.
    const TraceRecord *menu = quit.first_screen("menu", cut->frame);
    ASSERT_NE(menu, nullptr) << "Esc did not end the boss stage";
    const TraceRecord *last_boss = quit.frame(menu->frame - 1);
    ASSERT_NE(last_boss, nullptr);
    EXPECT_EQ(last_boss->screen, "boss");
    EXPECT_EQ(last_boss->outcome, 2);
    EXPECT_EQ(menu->level, 4);
    EXPECT_EQ(menu->outcome, 2);
    bool stopped_music = false, stopped_alarm = false, menu_music = false;
    for (const TraceRecord &r : quit.trace) {
        if (r.frame != menu->frame)
            continue;
        if (r.kind == "stop" && r.sample == SndBossMusic)
            stopped_music = true;
        if (r.kind == "stop" && r.sample == SndAlarm)
            stopped_alarm = true;
        if (r.kind == "play" && r.sample == SndMenuMusic && r.loop == 1)
            menu_music = true;
    }
    EXPECT_TRUE(stopped_music);
    EXPECT_TRUE(stopped_alarm);
    EXPECT_TRUE(menu_music);
    for (const TraceRecord *r : quit.frames()) {
        if (r->frame > menu->frame) {
            EXPECT_EQ(r->screen, "menu") << r->frame;
        }
    }
}

}  // namespace
