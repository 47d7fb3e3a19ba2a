// The demo player plays a whole run by itself: street from level 1, the boss stage into its
// final wave, the name wheel, the high-score screen and QUIT; its recording replays exactly.
#include <gtest/gtest.h>

#include "run_game.h"

namespace {

// How many frames in a row from frame `from` on show the screen frame `from` shows.
long frames_in_a_row(const GameRun &run, long from)
{
    const TraceRecord *first = run.frame(from);
    long n = 0;
    while (first && run.frame(from + n) && run.frame(from + n)->screen == first->screen)
        n++;
    return n;
}

// What the autoplayed run must show: the street from level 1, the boss stage reached and
// played into its final wave, then game over, name entry, the high-score screen and QUIT.
void expect_whole_run(const GameRun &run)
{
    const TraceRecord *street = run.first_screen("street");
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->level, 0);
    EXPECT_EQ(street->lf, 1);

    const TraceRecord *boss = run.first_screen("boss");
    ASSERT_NE(boss, nullptr) << "the boss stage was never reached";
    EXPECT_EQ(boss->level, 5);
    bool final_wave = false;
    for (const TraceRecord *r : run.frames())
        if (r->screen == "boss" && r->bphase == 4)
            final_wave = true;
    EXPECT_TRUE(final_wave) << "the boss stage ended before its final wave";

    const TraceRecord *over = run.first_screen("gameover", boss->frame);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->lives, 0);
    const TraceRecord *name = run.first_screen("name", over->frame);
    ASSERT_NE(name, nullptr) << "no name entry after the game";
    const TraceRecord *scores = run.first_screen("scores", name->frame);
    ASSERT_NE(scores, nullptr);
    // GAME OVER and the table stay up at least 2 s (200 frames) each, for a watcher to read.
    EXPECT_GE(frames_in_a_row(run, over->frame), 200) << "GAME OVER";
    EXPECT_GE(frames_in_a_row(run, scores->frame), 200) << "the score table";
    ASSERT_NE(run.first_screen("menu", scores->frame), nullptr);

    // The program ends from the menu by QUIT, which saves the table beside the executable.
    EXPECT_EQ(run.frames().back()->screen, "menu");
    EXPECT_EQ(run.frames().back()->cursor, 5);
    EXPECT_EQ(run.trace.back().kind, "exit");
    EXPECT_TRUE(file_has_content(run.score_file()));
}

// One autoplayed run, recorded, then its recording played back as a script: the same game
// frame for frame, so the player neither draws random numbers nor reads anything a script
// cannot reproduce. A single run serves both checks; it takes a few seconds headless.
TEST(Autoplay, PlaysAWholeRunByItselfAndItsRecordingReplaysIdentically)
{
    std::string record = make_temp_dir() + "/autoplay.script";
    RunOptions o;
    o.args = {"--autoplay", "--record", record};
    o.timeout_seconds = 120;
    GameRun run = run_game(o);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    ASSERT_FALSE(run.frames().empty());
    {
        SCOPED_TRACE("autoplayed run");
        expect_whole_run(run);
    }

    std::string script = read_file(record);
    ASSERT_FALSE(script.empty());
    RunOptions r;
    r.script = script;
    r.timeout_seconds = 120;
    GameRun replay = run_game(r);
    ASSERT_EQ(replay.exit_code, 0) << replay.stderr_text;
    EXPECT_EQ(replay.trace_text.size(), run.trace_text.size());
    EXPECT_TRUE(replay.trace_text == run.trace_text) << "the replay differs from the autoplayed run";
}

}  // namespace
