// The help pages: turning with wrap-around, leaving, and the keys that do nothing.
#include <allegro.h>

#include <vector>

#include "assets.h"
#include "fixture.h"
#include "help.h"
#include "hero.h"
#include "highscores.h"
#include "param_names.h"

namespace {

// The frame count and the sound list are both exact, so a page turn that came twice, a blip too
// many or a key acted on too late each fails a case.
struct HelpCase {
    const char *what;
    const char *script;
    long frames;  // frames shown until the browser returns
    int page;     // the page it was on
    std::vector<int> sounds;
};

// Three taps of Right go 0, 1, 2, 0 and one Left from 0 gives 2, so both ends of a three-page ring
// are crossed. The frame count equals the frame of the leaving key: Esc tapped at frame 8 gives 8.
// With Enter held from frame 1 to 10, only the tap at frame 12 leaves, with a single confirm
// sound.
const HelpCase help_cases[] = {
    {"Right turns and wraps to the first page",
     "2 tap RIGHT\n4 tap RIGHT\n6 tap RIGHT\n8 tap ESC\n",
     8,
     0,
     {SndBlipUp, SndBlipUp, SndBlipUp, SndConfirm}},
    {"Left on the first page wraps to the last", "2 tap LEFT\n4 tap ENTER\n", 4, 2, {SndBlipDown, SndConfirm}},
    {"held Right turns one page only", "2 down RIGHT\n30 up RIGHT\n31 tap SPACE\n", 31, 1, {SndBlipUp, SndConfirm}},
    {"a key held from the menu must be released first",
     "1 down ENTER\n10 up ENTER\n12 tap ENTER\n",
     12,
     0,
     {SndConfirm}},
    {"Esc with Right held leaves", "2 down RIGHT\n2 down ESC\n", 2, 0, {SndConfirm}},
    {"Left with Right held turns back",
     "2 down RIGHT\n2 down LEFT\n3 up RIGHT\n3 up LEFT\n4 tap ESC\n",
     4,
     2,
     {SndBlipDown, SndConfirm}},
    {"Ctrl, Up and Down do nothing and do not hold the latch",
     "2 down LCTRL\n2 down RCTRL\n2 down UP\n2 down DOWN\n5 tap RIGHT\n6 up LCTRL\n6 up RCTRL\n6 up UP\n"
     "6 up DOWN\n7 tap ESC\n",
     7,
     1,
     {SndBlipUp, SndConfirm}},
};

class HelpPages : public GameTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpPages, TurnAndLeave)
{
    const HelpCase &c = GetParam();
    use_test_script(c.script);
    open_help(world);
    play_screen(Screen::Help);
    EXPECT_EQ(frames_since_reset(), c.frames);
    EXPECT_EQ(world.help.page, c.page);
    std::vector<int> got;
    // Events are taken unfiltered, so a stop call in the log would lengthen the list as well and
    // fail the comparison.
    for (const SoundEvent &e : sound_events())
        got.push_back(e.sample);
    EXPECT_EQ(got, c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpPages, ::testing::ValuesIn(help_cases), NameFrom<&HelpCase::what>());

// Pixels that differ between two drawings of the back buffer.
long differing_pixels(BITMAP *a, BITMAP *b)
{
    long n = 0;
    // The size comes from a alone, so b must be at least as large; both are 320 by 240 copies
    // here.
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

TEST_F(GameTest, EveryPageDrawsItsOwnText)
{
    BITMAP *pages[3];
    for (int p = 0; p < 3; p++) {
        world.help.page = p;
        // All pages share this one buffer: without clearing, the text of the page before would
        // stay and spoil both checks below.
        clear_to_color(assets.back_buffer, 0);
        draw_help_page(world, p, assets.back_buffer);
        // A copy is kept because the next turn of the loop draws over the back buffer.
        pages[p] = create_bitmap(320, 240);
        blit(assets.back_buffer, pages[p], 0, 0, 0, 0, 320, 240);
    }
    for (int p = 0; p < 3; p++) {
        // The pairs are 0 with 1, 1 with 2 and 2 with 0, so no two pages can be alike.
        EXPECT_GT(differing_pixels(pages[p], pages[(p + 1) % 3]), 100);
        // Nothing is drawn beside the lines: the rows below the last line and above the
        // navigation line stay empty.
        for (int y = 196; y < 218; y++)
            for (int x = 0; x < 320; x++)
                ASSERT_EQ(getpixel(pages[p], x, y), 0) << "page " << p << " at " << x << "," << y;
    }
    for (BITMAP *b : pages)
        destroy_bitmap(b);
}

}  // namespace
