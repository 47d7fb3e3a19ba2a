// The copy of the 16-bit picture to the screen: every pixel an exact N x N block of the
// same colour as Allegro's own conversion gives, in 16-, 24- and 32-bit screens, and nothing
// written outside the picture. The gamepad's keys.
#include <allegro.h>

#include <cstdio>
#include <string>

#include "controls.h"
#include "display.h"
#include "fixture.h"

namespace {

struct CopyCase {
    int scale;
    int depth;
};

std::string copy_case_name(const ::testing::TestParamInfo<CopyCase> &info)
{
    return "x" + std::to_string(info.param.scale) + "_into_" + std::to_string(info.param.depth) + "bit";
}

class ScaledCopy : public ::testing::TestWithParam<CopyCase> {};

// Every colour channel's extremes and a spread of mixed colours, different in each pixel.
BITMAP *make_source()
{
    BITMAP *src = create_bitmap_ex(16, kGameScreenW, kGameScreenH);
    for (int y = 0; y < kGameScreenH; y++)
        for (int x = 0; x < kGameScreenW; x++)
            _putpixel16(src, x, y, (x * 977 + y * 60017 + (x ^ y) * 31) & 0xFFFF);
    _putpixel16(src, 0, 0, 0xFFFF);
    _putpixel16(src, kGameScreenW - 1, kGameScreenH - 1, 0x0000);
    _putpixel16(src, 1, 0, 0xF800);
    _putpixel16(src, 2, 0, 0x07E0);
    _putpixel16(src, 3, 0, 0x001F);
    return src;
}

TEST_P(ScaledCopy, GivesTheBackBuffersPixelsAsExactBlocks)
{
    const int n = GetParam().scale, depth = GetParam().depth;
    BITMAP *src = make_source();
    // The expected colours: Allegro's own conversion of the whole picture to the depth.
    BITMAP *converted = create_bitmap_ex(depth, kGameScreenW, kGameScreenH);
    blit(src, converted, 0, 0, 0, 0, kGameScreenW, kGameScreenH);

    // The picture away from the corner, in a bitmap with a frame of a sentinel colour.
    const int ox = 3, oy = 5;
    BITMAP *dst = create_bitmap_ex(depth, kGameScreenW * n + 2 * ox, kGameScreenH * n + 2 * oy);
    const int sentinel = makecol_depth(depth, 1, 254, 3);
    clear_to_color(dst, sentinel);
    scaled_copy(src, dst, ox, oy, n);

    int wrong = 0;
    for (int y = 0; y < dst->h && wrong < 5; y++)
        for (int x = 0; x < dst->w && wrong < 5; x++) {
            const bool inside = x >= ox && y >= oy && x < ox + kGameScreenW * n && y < oy + kGameScreenH * n;
            const int want = inside ? getpixel(converted, (x - ox) / n, (y - oy) / n) : sentinel;
            const int got = getpixel(dst, x, y);
            if (got != want) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not " << want;
                wrong++;
            }
        }
    destroy_bitmap(dst);
    destroy_bitmap(converted);
    destroy_bitmap(src);
}

INSTANTIATE_TEST_SUITE_P(EveryScaleAndDepth, ScaledCopy,
                         ::testing::Values(CopyCase{1, 16}, CopyCase{2, 16}, CopyCase{3, 16}, CopyCase{4, 16},
                                           CopyCase{1, 24}, CopyCase{2, 24}, CopyCase{3, 24}, CopyCase{4, 24},
                                           CopyCase{1, 32}, CopyCase{2, 32}, CopyCase{3, 32}, CopyCase{4, 32}),
                         copy_case_name);

TEST(FittingScale, IsTheLargestWholeScaleThatFitsUnderTheCap)
{
    struct Case {
        int w, h, cap, want;
    } cases[] = {
        {1920, 1080, 0, 4},  // 1280 x 960
        {1920, 1080, 2, 2},  // capped
        {1920, 1080, 1, 1},  // a cap of 1 holds too
        {1920, 1080, 9, 4},  // a cap above the fit does not matter
        {2560, 1440, 0, 6}, {3840, 2160, 0, 9}, {1280, 720, 0, 3}, {640, 480, 0, 2},
        {639, 480, 0, 1},   {320, 240, 0, 1},   {319, 240, 0, 0},  // not even 1x
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitting_scale(c.w, c.h, c.cap), c.want) << c.w << "x" << c.h << " cap " << c.cap;
}

// A gamepad with one stick, one pad and four buttons.
JOYSTICK_INFO pad()
{
    JOYSTICK_INFO j{};
    j.num_sticks = 2;
    j.num_buttons = 4;
    j.stick[0].num_axis = 2;
    j.stick[1].num_axis = 2;
    return j;
}

TEST(Gamepad, PressesTheGameKeys)
{
    struct Case {
        const char *what;
        void (*press)(JOYSTICK_INFO &);
        int key;
    } cases[] = {
        {"stick left", [](JOYSTICK_INFO &j) { j.stick[0].axis[0].d1 = 1; }, KEY_LEFT},
        {"stick right", [](JOYSTICK_INFO &j) { j.stick[0].axis[0].d2 = 1; }, KEY_RIGHT},
        {"stick up", [](JOYSTICK_INFO &j) { j.stick[0].axis[1].d1 = 1; }, KEY_UP},
        {"pad down", [](JOYSTICK_INFO &j) { j.stick[1].axis[1].d2 = 1; }, KEY_DOWN},
        {"button 1", [](JOYSTICK_INFO &j) { j.button[0].b = 1; }, KEY_LCONTROL},
        {"button 2", [](JOYSTICK_INFO &j) { j.button[1].b = 1; }, KEY_SPACE},
        {"button 3", [](JOYSTICK_INFO &j) { j.button[2].b = 1; }, KEY_ENTER},
        {"button 4", [](JOYSTICK_INFO &j) { j.button[3].b = 1; }, KEY_ESC},
    };
    const int keys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LCONTROL, KEY_SPACE, KEY_ENTER, KEY_ESC};
    for (const Case &c : cases) {
        JOYSTICK_INFO j = pad();
        c.press(j);
        for (int k : keys)
            EXPECT_EQ(pad_holds_key(j, k), k == c.key) << c.what << ", key " << k;
    }
    // A pad with fewer buttons or axes than asked for presses nothing there.
    JOYSTICK_INFO small = pad();
    small.num_buttons = 2;
    small.button[2].b = 1;
    small.stick[1].num_axis = 1;
    small.stick[1].axis[1].d1 = 1;
    EXPECT_FALSE(pad_holds_key(small, KEY_ENTER));
    EXPECT_FALSE(pad_holds_key(small, KEY_UP));
}

}  // namespace
