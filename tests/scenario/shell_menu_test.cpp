// The title and the menu through the real game: the timeline, the keys, help and scores.
#include <gtest/gtest.h>

#include <string>

#include "catalogue.h"
#include "run_game.h"

namespace {

// Index of the first trace record matching kind/frame/sample, or -1.
long record_index(const GameRun &run, const std::string &kind, long frame, int sample = -1)
{
    for (size_t i = 0; i < run.trace.size(); i++) {
        const TraceRecord &r = run.trace[i];
        if (r.kind == kind && r.frame == frame && (sample < 0 || r.sample == sample))
            return static_cast<long>(i);
    }
    return -1;
}

TEST(ShellTitle, Timeline)
{
    GameRun run = run_game("", {"--frames", "240"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;

    // The zoom sound starts before the first frame is shown.
    long zoom = record_index(run, "play", 1, SndTitleZoom);
    long first_frame = record_index(run, "frame", 1);
    ASSERT_GE(zoom, 0);
    EXPECT_LT(zoom, first_frame);

    // Frame 191: the zoom sound stops and the logo sound plays, in that order.
    long stop = record_index(run, "stop", 191, SndTitleZoom);
    long logo = record_index(run, "play", 191, SndSpecial);
    ASSERT_GE(stop, 0);
    ASSERT_GE(logo, 0);
    EXPECT_LT(stop, logo);
    EXPECT_EQ(run.trace[logo].loop, 0);

    // Frame 239: the looping music and the first menu frame.
    long music = record_index(run, "play", 239, SndMenuMusic);
    ASSERT_GE(music, 0);
    EXPECT_EQ(run.trace[music].loop, 1);
    const TraceRecord *menu = run.first_screen("menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->frame, 239);

    struct Phase {
        long frame;
        int tphase;
    };
    for (Phase p : {Phase{1, 0}, Phase{189, 0}, Phase{190, 1}, Phase{191, 2}, Phase{238, 2}, Phase{239, 3}}) {
        const TraceRecord *f = run.frame(p.frame);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->tphase, p.tphase) << "frame " << p.frame;
        EXPECT_EQ(f->screen, p.tphase == 3 ? "menu" : "title") << "frame " << p.frame;
    }
    EXPECT_EQ(run.frame(190)->lf, 1);
    EXPECT_EQ(run.frame(239)->lf, 50);
}

TEST(ShellMenu, KeysActOncePerPress)
{
    // Down held for 20 frames moves once; LEVEL is refused while only level 1 is open.
    GameRun run = run_game("240 down DOWN\n260 up DOWN\n262 tap ENTER\n", {"--frames", "270"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(run.frame(240)->cursor, 2);
    EXPECT_EQ(run.frame(270)->cursor, 2);
    EXPECT_EQ(run.sounds(SndBlipDown).size(), 1u);
    ASSERT_EQ(run.sounds(SndRefusal).size(), 1u);
    EXPECT_EQ(run.sounds(SndRefusal)[0]->frame, 262);
    EXPECT_TRUE(run.sounds(SndConfirm).empty());
    EXPECT_EQ(run.frame(270)->level, 0);
}

TEST(ShellMenu, HelpTurnsBothWaysAndCloses)
{
    const std::string script = "240 tap DOWN\n242 tap DOWN\n244 tap ENTER\n"  // HELP, opened in frame 244
                               "246 tap LEFT\n248 tap RIGHT\n250 tap RIGHT\n252 tap RIGHT\n"  // wraps both ways
                               "254 tap ESC\n";
    GameRun run = run_game(script, {"--frames", "260"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    for (long f = 244; f <= 254; f++)
        EXPECT_EQ(run.frame(f)->screen, "help") << "frame " << f;
    EXPECT_EQ(run.frame(243)->screen, "menu");
    EXPECT_EQ(run.frame(255)->screen, "menu");

    struct Sound {
        long frame;
        int sample;
    };
    for (Sound s : {Sound{244, SndConfirm}, Sound{246, SndBlipDown}, Sound{248, SndBlipUp}, Sound{250, SndBlipUp},
                    Sound{252, SndBlipUp}, Sound{254, SndConfirm}})
        EXPECT_GE(record_index(run, "play", s.frame, s.sample), 0) << "sample " << s.sample << " in " << s.frame;
}

TEST(ShellMenu, ScoresOpenUntilAFreshDismiss)
{
    // ENTER is held from the frame that opens the screen: only a new press closes it.
    const std::string script =
        "240 tap DOWN\n242 tap DOWN\n244 tap DOWN\n246 down ENTER\n270 up ENTER\n275 tap SPACE\n";
    GameRun run = run_game(script, {"--frames", "280"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(run.frame(245)->screen, "menu");
    for (long f = 246; f <= 275; f++)
        ASSERT_EQ(run.frame(f)->screen, "scores") << "frame " << f;
    EXPECT_EQ(run.frame(276)->screen, "menu");
    EXPECT_EQ(run.sounds(SndConfirm).size(), 1u);
}

}  // namespace
