// The title timeline, the menu keys, the marker and the backdrop.
#include <allegro.h>

#include <vector>

#include "assets.h"
#include "fixture.h"
#include "menu.h"
#include "platform.h"
#include "street.h"

namespace {

// One frame of the title and the menu.
void menu_frame() { play_screen_frame(Screen::Title); }

// Sound calls made while fn runs.
template <typename F>
std::vector<SoundEvent> sounds_during(F fn)
{
    size_t before = sound_events().size();
    fn();
    std::vector<SoundEvent> all = sound_events();
    return std::vector<SoundEvent>(all.begin() + static_cast<long>(before), all.end());
}

class MenuTest : public GameTest {
protected:
    // The menu as after the title, with both backdrop pictures held far off the screen
    // (each bounces in place there), so that only the title picture is near the marker.
    void open_menu()
    {
        menu.title_phase = TitlePhase::Menu;
        game.level_frame = 200;
        backdrop.first = BackdropPicture{-500, -500, -1, -1};
        backdrop.second = BackdropPicture{-500, -500, -1, -1};
    }
};

TEST_F(MenuTest, TitleTimeline)
{
    std::vector<TitlePhase> phases;
    std::vector<std::vector<SoundEvent>> sounds;
    for (long f = 1; f <= 240; f++) {
        sounds.push_back(sounds_during(menu_frame));
        phases.push_back(menu.title_phase);
        if (f == 190) {
            EXPECT_EQ(game.level_frame, 1);
        }
    }
    for (long f = 1; f <= 189; f++)
        ASSERT_EQ(phases[f - 1], TitlePhase::Zoom) << "frame " << f;
    EXPECT_EQ(phases[190 - 1], TitlePhase::Landed);
    for (long f = 191; f <= 238; f++)
        ASSERT_EQ(phases[f - 1], TitlePhase::Logo) << "frame " << f;
    EXPECT_EQ(phases[239 - 1], TitlePhase::Menu);
    EXPECT_LT(menu.zoom, 1.0f);
    EXPECT_GT(menu.zoom, 0.99f);

    // Frame 191: the zoom sound stops and the logo sound plays; 239: the music loops.
    ASSERT_EQ(sounds[191 - 1].size(), 2u);
    EXPECT_EQ(sounds[191 - 1][0].sample, SndTitleZoom);
    EXPECT_EQ(sounds[191 - 1][0].stop, 1);
    EXPECT_EQ(sounds[191 - 1][1].sample, SndSpecial);
    EXPECT_EQ(sounds[191 - 1][1].loop, 0);
    ASSERT_EQ(sounds[239 - 1].size(), 1u);
    EXPECT_EQ(sounds[239 - 1][0].sample, SndMenuMusic);
    EXPECT_EQ(sounds[239 - 1][0].loop, 1);
    for (long f = 1; f <= 240; f++)
        if (f != 191 && f != 239) {
            EXPECT_TRUE(sounds[f - 1].empty()) << "frame " << f;
        }
}

TEST_F(MenuTest, TitleIgnoresKeysUntilTheMenu)
{
    use_test_script("1 down DOWN\n");
    for (int f = 1; f <= 238; f++)
        menu_frame();
    EXPECT_EQ(menu.cursor, 1);
    menu_frame();  // frame 239: the held key acts at once
    EXPECT_EQ(menu.cursor, 2);
}

TEST_F(MenuTest, BackdropStaysWithinItsBoundsPlusOne)
{
    step_menu_backdrop(world);
    EXPECT_EQ(backdrop.first.x, 11);
    EXPECT_EQ(backdrop.first.y, 11);
    EXPECT_EQ(backdrop.second.x, 9);
    EXPECT_EQ(backdrop.second.y, 9);

    struct Range {
        int lo = 1 << 30, hi = -(1 << 30);
        void see(int v)
        {
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
    };
    Range fx, fy, sx, sy;
    for (int i = 0; i < 3000; i++) {
        step_menu_backdrop(world);
        fx.see(backdrop.first.x);
        fy.see(backdrop.first.y);
        sx.see(backdrop.second.x);
        sy.see(backdrop.second.y);
        ASSERT_TRUE(backdrop.first.dx == 1 || backdrop.first.dx == -1);
        ASSERT_TRUE(backdrop.second.dy == 1 || backdrop.second.dy == -1);
    }
    EXPECT_EQ(fx.lo, -36);
    EXPECT_EQ(fx.hi, 222);
    EXPECT_EQ(fy.lo, -70);
    EXPECT_EQ(fy.hi, 45);
    EXPECT_EQ(sx.lo, -1);
    EXPECT_EQ(sx.hi, 187);
    EXPECT_EQ(sy.lo, -64);
    EXPECT_EQ(sy.hi, 45);
}

// White blended at alpha 200 over the cleared buffer: a light grey (16-bit rounding
// leaves the channels a step apart).
bool marker_pixel(int x, int y)
{
    int c = getpixel(assets.back_buffer, x, y);
    return getr(c) > 150 && getg(c) > 150 && getb(c) > 150 && getr(c) < 230;
}

TEST_F(MenuTest, MarkerBlinksWithAPeriodOf31)
{
    open_menu();
    for (int f = 1; f <= 62; f++) {
        menu_frame();
        int counter = (f - 1) % 31 + 1;
        bool shown = counter >= 17;
        ASSERT_EQ(marker_pixel(86, 115), shown) << "frame " << f;
        if (shown) {
            // Both corners are included, nothing beyond them.
            EXPECT_TRUE(marker_pixel(85, 111));
            EXPECT_TRUE(marker_pixel(92, 128));
            EXPECT_EQ(getpixel(assets.back_buffer, 84, 115), 0);
            EXPECT_EQ(getpixel(assets.back_buffer, 86, 110), 0);
            EXPECT_EQ(getpixel(assets.back_buffer, 86, 129), 0);
        }
    }
    EXPECT_EQ(menu.blink_counter, 0);
}

TEST_F(MenuTest, MarkerFollowsTheCursorInTheSameFrame)
{
    open_menu();
    menu.blink_counter = 20;
    use_test_script("1 tap DOWN\n");
    menu_frame();
    EXPECT_EQ(menu.cursor, 2);
    EXPECT_FALSE(marker_pixel(86, 115));
    EXPECT_TRUE(marker_pixel(86, 115 + 22));
}

TEST_F(MenuTest, CursorStopsAtBothEndsWithItsSound)
{
    open_menu();
    // Each tap is followed by a frame with no key, which frees the latch.
    use_test_script("1 tap UP\n3 tap DOWN\n5 tap DOWN\n7 tap DOWN\n9 tap DOWN\n11 tap DOWN\n13 tap DOWN\n");
    struct Expect {
        int frame;
        int cursor;
        int sample;
    };
    const Expect expect[] = {{1, 1, SndBlipUp},   {3, 2, SndBlipDown},  {5, 3, SndBlipDown}, {7, 4, SndBlipDown},
                             {9, 5, SndBlipDown}, {11, 5, SndBlipDown}, {13, 5, SndBlipDown}};
    int f = 0;
    for (const Expect &e : expect) {
        std::vector<SoundEvent> s;
        while (f < e.frame) {
            s = sounds_during(menu_frame);
            f++;
        }
        EXPECT_EQ(menu.cursor, e.cursor) << "frame " << e.frame;
        ASSERT_EQ(s.size(), 1u) << "frame " << e.frame;
        EXPECT_EQ(s[0].sample, e.sample);
    }
}

TEST_F(MenuTest, HeldDownMovesOnce)
{
    open_menu();
    use_test_script("1 down DOWN\n20 up DOWN\n21 tap DOWN\n");
    std::vector<SoundEvent> s = sounds_during([] {
        for (int i = 0; i < 20; i++)
            menu_frame();
    });
    EXPECT_EQ(menu.cursor, 2);
    EXPECT_EQ(s.size(), 1u);
    menu_frame();
    EXPECT_EQ(menu.cursor, 3);
}

TEST_F(MenuTest, LevelIsRefusedWithOnlyLevelOneOpen)
{
    open_menu();
    menu.cursor = RequestLevel;
    use_test_script("1 tap ENTER\n");
    std::vector<SoundEvent> s = sounds_during(menu_frame);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sample, SndRefusal);
    EXPECT_EQ(game.level_index, 0);
    EXPECT_EQ(menu.request, RequestNone);
}

TEST_F(MenuTest, LevelCyclesUpToTheHighestReached)
{
    open_menu();
    game.highest_level = 4;
    menu.cursor = RequestLevel;
    use_test_script("1 tap ENTER\n3 tap SPACE\n5 tap LCTRL\n7 tap RCTRL\n9 tap ENTER\n11 tap ENTER\n");
    const int expect[] = {1, 2, 3, 4, 0, 1};
    for (int level : expect) {
        std::vector<SoundEvent> s = sounds_during([] {
            menu_frame();
            menu_frame();
        });
        EXPECT_EQ(game.level_index, level);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].sample, SndConfirm);
        EXPECT_EQ(menu.request, RequestNone);
    }
}

TEST_F(MenuTest, StartAndQuitMakeNoSelectSound)
{
    // QUIT is left to the loop, which ends after the frame; START opens get ready in the
    // same frame, whose sounds are the menu music's end and its own.
    reset_program_state();
    open_menu();
    menu.cursor = RequestQuit;
    use_test_script("1 tap ENTER\n");
    EXPECT_TRUE(sounds_during(menu_frame).empty());
    EXPECT_EQ(menu.request, RequestQuit);

    reset_program_state();
    open_menu();
    menu.cursor = RequestStart;
    use_test_script("1 tap ENTER\n");
    std::vector<SoundEvent> s = sounds_during(play_frame);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].sample, SndMenuMusic);
    EXPECT_EQ(s[0].stop, 1);
    EXPECT_EQ(s[1].sample, SndGetReady);
    EXPECT_EQ(menu.request, RequestNone);
    EXPECT_EQ(world.screen, Screen::GetReady);
}

}  // namespace
