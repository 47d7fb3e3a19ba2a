// The HUD (rolling score, lives, gauge and its blink) and the banner layer.
#include "fixture.h"

#include <allegro.h>

#include <vector>

#include "actors.h"
#include "assets.h"
#include "hero.h"
#include "hud.h"
#include "street.h"

namespace {

// Checks the numbers the HUD keeps and the pixels it draws, then the timing and text of the
// banner. State is set by hand in game, hero, hud and banner, frames are drawn on the shared back
// buffer, and the result is compared with a snapshot or with text drawn separately. A hud_frame
// call also moves the rolling score and the blink on, so the number of calls matters as well as
// the picture.
class Hud : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        reset_game(world);
    }
    static void redraw()
    {
        // The HUD draws over what is there, so pixels of the last drawing would otherwise stay in
        // the comparison.
        clear_to_color(assets.back_buffer, 0);
        hud_frame();
    }
    // True when the two drawings differ anywhere in the rectangle, corners included.
    static bool differ(BITMAP *a, BITMAP *b, int x1, int y1, int x2, int y2)
    {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if (getpixel(a, x, y) != getpixel(b, x, y))
                    return true;
        return false;
    }
    static BITMAP *snapshot()
    {
        // The caller owns the copy and must free it with destroy_bitmap.
        BITMAP *b = create_bitmap(320, 240);
        blit(assets.back_buffer, b, 0, 0, 0, 0, 320, 240);
        return b;
    }
};

TEST_F(Hud, ScoreRollsUpTenPerFrame)
{
    game.score = 1000;
    int frames = 0;
    while (hud.shown_score < game.score && frames < 1000) {
        hud_frame();
        frames++;
        // Holds because the roll starts at 0 and 1000 is a multiple of 10. The extra frame after
        // the loop must not overshoot.
        EXPECT_EQ(hud.shown_score, 10 * frames);
    }
    EXPECT_EQ(frames, 100);
    hud_frame();
    EXPECT_EQ(hud.shown_score, 1000);
    const int digits[6] = {0, 0, 1, 0, 0, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(hud.score_digits[k], digits[k]);
}

// Only the last six digits are kept: 1234560 gives 234560 and 1000000 gives all zeros.
TEST_F(Hud, SixDigitsOfTheShownScore)
{
    struct Case {
        int score;
        int digits[6];
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}},      {40, {0, 0, 0, 0, 4, 0}},      {123450, {1, 2, 3, 4, 5, 0}},
        {999990, {9, 9, 9, 9, 9, 0}}, {1000000, {0, 0, 0, 0, 0, 0}}, {1234560, {2, 3, 4, 5, 6, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score);
        game.score = c.score;
        // Equal to the score, so hud_frame has nothing to roll and the digits are those of the
        // case.
        hud.shown_score = c.score;
        hud_frame();
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(hud.score_digits[k], c.digits[k]) << "digit " << k;
    }
}

TEST_F(Hud, GaugeBlinksOnlyAboveTheThreshold)
{
    struct Case {
        int threshold;
        int energy;
        bool blinks;
    };
    const Case cases[] = {{60, 61, true}, {60, 60, false}, {15, 16, true}, {15, 15, false}, {15, 60, true}};
    const bool bright = false, dim = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " energy " << c.energy);
        SetUp();
        hud.gauge_blink_threshold = c.threshold;
        // Both blink fields start at 0 so that the first call is frame 1 of the pattern.
        hud.gauge_blink_frames = 0;
        hud.gauge_blink_on = 0;
        hero.energy = c.energy;
        std::vector<bool> dimmed;
        for (int f = 0; f < 24; f++) {
            hud_frame();
            dimmed.push_back(hud.gauge_dim != 0);
        }
        for (int f = 0; f < 24; f++) {
            // Blinking: 5 frames bright, then 6 dim, 6 bright, ...
            bool expected = bright;
            // Frame 5 gives 5 / 6 = 0, bright; frames 6 to 11 give 1, dim; 12 to 17 give 2, bright
            // again.
            if (c.blinks)
                expected = ((f + 1) / 6) % 2 == 1 ? dim : bright;
            EXPECT_EQ(dimmed[f], expected) << "frame " << f + 1;
        }
    }
}

// The bar starts at x 155 and fills rows 43 to 54, so its last column is 155 + energy: 156 for
// energy 1 and 220 for 65. The other checks show that nothing spills to the right, above or below.
TEST_F(Hud, GaugeBarIsEnergyPlusOnePixelsWide)
{
    hero.energy = 0;
    redraw();
    BITMAP *empty = snapshot();
    hero.energy = 1;
    redraw();
    EXPECT_TRUE(differ(empty, assets.back_buffer, 155, 43, 155, 54));
    EXPECT_TRUE(differ(empty, assets.back_buffer, 156, 43, 156, 54));
    EXPECT_FALSE(differ(empty, assets.back_buffer, 157, 43, 319, 54));
    EXPECT_FALSE(differ(empty, assets.back_buffer, 155, 55, 156, 60));
    EXPECT_FALSE(differ(empty, assets.back_buffer, 155, 42, 156, 42));

    hero.energy = 65;
    redraw();
    EXPECT_TRUE(differ(empty, assets.back_buffer, 220, 43, 220, 54));
    EXPECT_FALSE(differ(empty, assets.back_buffer, 221, 43, 319, 54));
    destroy_bitmap(empty);
}

TEST_F(Hud, PanelIsTranslucentOverTheStreet)
{
    // The panel at (85,2)-(235,62) tints what lies under it; outside it nothing changes.
    blit(gfx(GfxStreetFirst), assets.back_buffer, 0, 0, 0, 0, 320, 240);
    BITMAP *street = snapshot();
    hero.energy = 0;
    // Not redraw, which would wipe out the street drawn above.
    hud_frame();
    EXPECT_NE(getpixel(assets.back_buffer, 86, 61), getpixel(street, 86, 61));
    EXPECT_NE(getpixel(assets.back_buffer, 235, 62), makecol(40, 40, 40));
    EXPECT_FALSE(differ(street, assets.back_buffer, 0, 63, 319, 239));
    EXPECT_FALSE(differ(street, assets.back_buffer, 0, 0, 84, 62));
    EXPECT_FALSE(differ(street, assets.back_buffer, 236, 0, 319, 62));
    destroy_bitmap(street);
}

// Each picture is compared with the one before: the first life changes slot 0 alone, and two more
// fill slots 1 and 2 without touching slot 0.
TEST_F(Hud, LivesFillTheSlotsFromTheLeft)
{
    hero.energy = 0;
    game.lives = 0;
    redraw();
    BITMAP *none = snapshot();
    game.lives = 1;
    redraw();
    BITMAP *one = snapshot();
    game.lives = 3;
    redraw();
    // Slot i spans x 115 + 30 i to 144 + 30 i, below the top.
    EXPECT_TRUE(differ(none, one, 115, 2, 144, 26));
    EXPECT_FALSE(differ(none, one, 145, 2, 235, 26));
    EXPECT_FALSE(differ(one, assets.back_buffer, 115, 2, 144, 26));
    EXPECT_TRUE(differ(one, assets.back_buffer, 145, 2, 174, 26));
    EXPECT_TRUE(differ(one, assets.back_buffer, 175, 2, 204, 26));
    destroy_bitmap(none);
    destroy_bitmap(one);
}

class Banner : public Hud {
protected:
    // Calls draw_banner until the phase is Normal; returns the number of calls.
    static int calls_until_normal()
    {
        int n = 0;
        // The limit turns a banner that never ends into a wrong count instead of a hang.
        while (game.phase != StreetPhase::Normal && n < 1000) {
            banner_frame();
            n++;
        }
        return n;
    }
};

TEST_F(Banner, MessageAndLevelBannerLastTwoHundredAndOneCalls)
{
    set_banner(world, StreetPhase::Message, "Special Charged!");
    EXPECT_EQ(game.phase, StreetPhase::Message);
    EXPECT_STREQ(banner.text, "Special Charged!");
    // A count of 200 takes 201 calls: 200 to use it up and one more to return to Normal.
    EXPECT_EQ(banner.countdown, 200);
    EXPECT_EQ(calls_until_normal(), 201);

    set_banner(world, StreetPhase::LevelBanner, "LEVEL ");
    EXPECT_EQ(calls_until_normal(), 201);
}

TEST_F(Banner, ANewMessageRestartsTheCountdown)
{
    set_banner(world, StreetPhase::Message, "Slime bonus 1000!");
    // After 150 calls the first message has 51 left, so 201 more are possible only if the new one
    // starts over.
    for (int i = 0; i < 150; i++)
        banner_frame();
    set_banner(world, StreetPhase::Message, "Special Charged!");
    EXPECT_EQ(calls_until_normal(), 201);
}

// The banner drawn in the band y 67 and below equals the text drawn by hand.
void expect_banner_reads(const char *expected)
{
    BITMAP *ref = create_bitmap(320, 240);
    clear_to_color(ref, 0);
    textout_centre_ex(ref, assets.large_font, expected, 160, 67, -1, -1);
    // The whole screen is compared, so the back buffer must be cleared to 0 first and hold the
    // banner alone.
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            if (getpixel(ref, x, y) != getpixel(assets.back_buffer, x, y)) {
                // Reports the first differing pixel and stops, as one shifted letter would
                // otherwise give a flood of failures.
                ADD_FAILURE() << "banner differs from \"" << expected << "\" at " << x << "," << y;
                destroy_bitmap(ref);
                return;
            }
    destroy_bitmap(ref);
}

TEST_F(Banner, LevelBannerAppendsTheLevelNumber)
{
    // The index counts from 0, so 1 reads as level 2. The message below shows that its text gets
    // no number.
    game.level_index = 1;
    set_banner(world, StreetPhase::LevelBanner, "LEVEL ");
    clear_to_color(assets.back_buffer, 0);
    banner_frame();
    expect_banner_reads("LEVEL 2");

    set_banner(world, StreetPhase::Message, "2X SLIME BONUS 3000!");
    clear_to_color(assets.back_buffer, 0);
    banner_frame();
    expect_banner_reads("2X SLIME BONUS 3000!");
}

TEST_F(Banner, NormalDrawsNothing)
{
    game.phase = StreetPhase::Normal;
    // Text is left in place to show that the Normal phase is enough to keep it off the screen.
    banner.text = "LEVEL ";
    clear_to_color(assets.back_buffer, 0);
    banner_frame();
    BITMAP *black = create_bitmap(320, 240);
    clear_to_color(black, 0);
    EXPECT_FALSE(differ(black, assets.back_buffer, 0, 0, 319, 239));
    destroy_bitmap(black);
}

}  // namespace
