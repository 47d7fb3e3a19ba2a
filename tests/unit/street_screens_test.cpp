// The get-ready and game-over screens: the wipe, the wait and the dismiss keys.
#include "fixture.h"

#include <allegro.h>

#include "assets.h"
#include "hero.h"
#include "key_table.h"
#include "keys.h"
#include "screens.h"
#include "street.h"

namespace {

// Plays the get-ready and game-over screens from scripted key presses and checks when they end,
// what they sound and what they show. The script is set first, then the screen is opened and
// play_screen runs it. A screen wipes for 40 frames without reading keys, then waits up to 500 for
// a fresh dismiss key. The shared latch decides what is fresh, so a key held from earlier must be
// let go first.
class WaitingScreens : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        reset_game(world);
    }
};

struct DismissCase {
    const char *name;
    const char *script;  // frames counted from the screen's first frame
    long frames;         // frames the screen shows
};

// Frame 41 is the first waiting frame, and a key down there counts as old, so 42 is the earliest
// way out. Without a fresh key the end comes at 40 + 500 = 540.
const DismissCase dismiss_cases[] = {
    {"no key: 40 wipe frames and 500 waiting", "", 540},
    {"Enter on the second waiting frame", "42 tap ENTER\n", 42},
    {"a press on the first waiting frame counts as held from before", "41 tap ENTER\n", 540},
    {"Esc", "60 tap ESC\n", 60},
    {"Space", "45 tap SPACE\n", 45},
    {"left Ctrl", "45 tap LCTRL\n", 45},
    {"right Ctrl", "45 tap RCTRL\n", 45},
    {"last waiting frame", "540 tap ENTER\n", 540},
    {"keys during the wipe are not seen", "5 tap ENTER\n30 down SPACE\n35 up SPACE\n40 tap ESC\n", 540},
    {"a key held across the end of the wipe must be pressed again", "30 down SPACE\n50 up SPACE\n70 tap SPACE\n", 70},
    {"arrows and letters never dismiss", "45 tap UP\n50 tap DOWN\n55 tap LEFT\n60 tap RIGHT\n65 tap A\n70 tap S\n",
     540},
    {"a dismiss key held with an arrow still counts", "45 down LEFT\n50 tap ENTER\n", 50},
};

TEST_F(WaitingScreens, GetReadyEndsOnAFreshDismissKeyOrAfterFiveHundredWaitingFrames)
{
    for (const DismissCase &c : dismiss_cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        use_test_script(c.script);
        open_get_ready(world, WaitCause::BossLife);
        play_screen(Screen::GetReady);
        EXPECT_EQ(frames_since_reset(), c.frames);
        auto s = sound_events();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].sample, SndGetReady);
        EXPECT_EQ(s[0].loop, 0);
    }
}

TEST_F(WaitingScreens, GameOverWaitsAlikeWithoutASound)
{
    for (const DismissCase &c : dismiss_cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        use_test_script(c.script);
        open_game_over(world, WaitCause::BossLife);
        play_screen(Screen::GameOver);
        tick_wait(world, frame_keys());  // its end, before the next frame is presented
        EXPECT_EQ(frames_since_reset(), c.frames);
        EXPECT_TRUE(sound_events().empty());
        // Set whichever way the wait ended, even by running out with no key, so a key still down
        // is not taken as a new press.
        EXPECT_EQ(key_latch, 1);
    }
}

TEST_F(WaitingScreens, AKeyHeldFromBeforeDoesNotDismiss)
{
    // The menu's Enter is still down when the screen opens.
    use_test_script("1 down ENTER\n100 up ENTER\n120 tap ENTER\n");
    open_get_ready(world, WaitCause::BossLife);
    play_screen(Screen::GetReady);
    EXPECT_EQ(frames_since_reset(), 120);
}

TEST_F(WaitingScreens, DismissPollFollowsTheLatch)
{
    set_key(KEY_CTRL_OTHER, true);
    key_latch = 0;
    dismiss_flag = 0;
    poll_dismiss_keys(world, frame_keys());
    EXPECT_EQ(dismiss_flag, 1);
    EXPECT_EQ(key_latch, 1);

    // The flag is lowered by hand while the key stays down: the second poll must not raise it
    // again.
    dismiss_flag = 0;
    poll_dismiss_keys(world, frame_keys());
    EXPECT_EQ(dismiss_flag, 0);
    EXPECT_EQ(key_latch, 1);

    release_all_keys();
    // An arrow is no dismiss key, so it frees the latch just as an empty keyboard would.
    set_key(KEY_UP, true);
    poll_dismiss_keys(world, frame_keys());
    EXPECT_EQ(dismiss_flag, 0);
    EXPECT_EQ(key_latch, 0);
}

// Rows y1..y2 of the back buffer hold exactly `text` centred on x 160 at y1.
void expect_line(const char *text, int y1, int y2)
{
    BITMAP *ref = create_bitmap(320, 240);
    clear_to_color(ref, 0);
    textout_centre_ex(ref, assets.large_font, text, 160, y1, -1, -1);
    // Counts wrong pixels to give one failure per line of text. Rows outside y1 to y2 are ignored,
    // so each line is checked on its own.
    int wrong = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = 0; x < 320; x++)
            if (getpixel(ref, x, y) != getpixel(assets.back_buffer, x, y))
                wrong++;
    EXPECT_EQ(wrong, 0) << "\"" << text << "\" at y " << y1;
    destroy_bitmap(ref);
}

TEST_F(WaitingScreens, GetReadyNamesTheLevelOrTheBossStage)
{
    struct Case {
        int level_index;
        const char *line;
    };
    // Indexes 0 to 4 are levels 1 to 5; index 5 is the boss stage with its own line.
    const Case cases[] = {{0, "level 1"}, {4, "level 5"}, {5, "Blast 'em hard"}};
    const int h = text_height(assets.large_font);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        game.level_index = c.level_index;
        use_test_script("42 tap ESC\n");
        open_get_ready(world, WaitCause::BossLife);
        play_screen(Screen::GetReady);
        expect_line("GET READY!", 92, 92 + h - 1);
        expect_line(c.line, 121, 121 + h - 1);
    }
}

TEST_F(WaitingScreens, GetReadyShowsTheRollingHud)
{
    // Far above the 230 that 23 steps of 10 can reach, so the roll is still under way at the end.
    game.score = 5000;
    use_test_script("42 tap ESC\n");
    open_get_ready(world, WaitCause::BossLife);
    play_screen(Screen::GetReady);
    // Frames 20 to 42 draw the HUD: 23 roll-up steps.
    EXPECT_EQ(hud.shown_score, 230);
}

TEST_F(WaitingScreens, GameOverShowsTheFinalScoreInFull)
{
    // Seven digits, one more than the HUD shows, so a line built from the HUD's digits would lack
    // the leading 1.
    game.score = 1234560;
    // Far below the score, so a line built from the rolling value would differ. It must still be
    // 10 at the end, as this screen does not roll it.
    hud.shown_score = 10;
    use_test_script("42 tap ESC\n");
    open_game_over(world, WaitCause::BossLife);
    play_screen(Screen::GameOver);
    const int h = text_height(assets.large_font);
    expect_line("GAME OVER", 60, 60 + h - 1);
    expect_line("score: 1234560", 100, 100 + h - 1);
    EXPECT_EQ(hud.shown_score, 10);
}

}  // namespace
