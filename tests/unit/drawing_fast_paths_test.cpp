// Every fast drawing path against Allegro's own routine: the same pixels over a table of
// placements, clipped at every edge of the target and of a clip rectangle.
#include <allegro.h>

#include <cstring>

#include "assets.h"
#include "drawing.h"
#include "fixture.h"

namespace {

constexpr int kW = 160, kH = 120;

// A ground in which every 16-bit value occurs (so that every table entry is used) and
// neighbours differ (so that a pixel put one place off shows).
void paint_ground(BITMAP *b)
{
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            reinterpret_cast<uint16_t *>(b->line[y])[x] = static_cast<uint16_t>((y * b->w + x) * 2503);
}

int differing_pixels(BITMAP *a, BITMAP *b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            n += reinterpret_cast<uint16_t *>(a->line[y])[x] != reinterpret_cast<uint16_t *>(b->line[y])[x];
    return n;
}

struct Pair {
    BITMAP *want, *got;
    Pair() : want(create_bitmap_ex(16, kW, kH)), got(create_bitmap_ex(16, kW, kH)) {}
    ~Pair()
    {
        destroy_bitmap(want);
        destroy_bitmap(got);
    }
    void reset(bool clipped)
    {
        paint_ground(want);
        blit(want, got, 0, 0, 0, 0, kW, kH);
        for (BITMAP *b : {want, got}) {
            if (clipped)
                set_clip_rect(b, 20, 15, 129, 94);
            else
                set_clip_rect(b, 0, 0, kW - 1, kH - 1);
        }
    }
};

class FastPaths : public GameTest {};

struct Rect {
    int x1, y1, x2, y2;
};
const Rect fill_rects[] = {
    {10, 10, 60, 40},      // inside
    {-5, 20, 30, 50},      // over the left edge
    {120, 20, 170, 50},    // over the right edge
    {30, -8, 90, 12},      // over the top edge
    {30, 100, 90, 130},    // over the bottom edge
    {-20, -20, 200, 200},  // over all four
    {60, 40, 10, 10},      // corners given the other way round
    {50, 50, 50, 50},      // one pixel
    {-30, 10, -1, 40},     // wholly left
    {170, 10, 200, 40},    // wholly right
    {10, 120, 40, 140},    // wholly below
    {159, 119, 159, 119},  // the last pixel
    {140, 60, kW, 70},     // ending just past the right edge
    {10, 100, 40, kH},     // ending just past the bottom edge
    {100, 60, 130, 70},    // ending just past the clip rectangle's right
    {10, 80, 40, 95},      // ending just past the clip rectangle's bottom
    {-1, 60, 20, 70},      // starting just before the left edge
    {60, -1, 70, 10},      // starting just above the top edge
    {19, 60, 40, 70},      // starting just before the clip rectangle's left
    {60, 14, 70, 30},      // starting just above the clip rectangle's top
};

TEST_F(FastPaths, TranslucentFillsAreAllegrosRectfill)
{
    Pair p;
    int colours[sizeof translucent_colours / sizeof translucent_colours[0] + 1];
    int count = 0;
    for (const FillColour &c : translucent_colours)
        colours[count++] = makecol(c.r, c.g, c.b);
    colours[count++] = makecol(12, 34, 56);  // no table: rectfill itself
    // The game's blender is worked out eight pixels at a time; the tables stay for any other.
    EXPECT_TRUE(fills_by_sum());
    for (bool tables : {false, true}) {
        fill_through_tables(tables);
        for (bool clipped : {false, true})
            for (int i = 0; i < count; i++)
                for (const Rect &r : fill_rects) {
                    p.reset(clipped);
                    rectfill(p.want, r.x1, r.y1, r.x2, r.y2, colours[i]);
                    fill_rect(p.got, r.x1, r.y1, r.x2, r.y2, colours[i]);
                    ASSERT_EQ(differing_pixels(p.want, p.got), 0)
                        << "colour " << i << " rect (" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")"
                        << (clipped ? " clipped" : "") << (tables ? " by tables" : "");
                }
    }
    fill_through_tables(false);
    // The solid mode is rectfill's too.
    solid_mode();
    p.reset(false);
    rectfill(p.want, 5, 5, 50, 50, colours[0]);
    fill_rect(p.got, 5, 5, 50, 50, colours[0]);
    EXPECT_EQ(differing_pixels(p.want, p.got), 0);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
}

struct Place {
    int x, y;
};
// Around a 62 x 41 picture, whose rotations reach about 20 pixels beyond its box.
const Place sprite_places[] = {
    {50, 40},  {-30, 40}, {-70, 40}, {130, 40},  {150, 40},  {50, -40},
    {50, -75}, {50, 100}, {50, 125}, {-40, -30}, {140, 100}, {300, 40},
};

TEST_F(FastPaths, RotatedPicturesAreAllegrosRotateSprite)
{
    Pair p;
    for (int n = 0; n < GfxCount; n++) {
        if (!drawn_rotated(n))
            continue;
        clear_rotated_cache();
        for (int angle = 0; angle < 256; angle++)
            for (bool clipped : {false, true})
                for (const Place &at : sprite_places) {
                    p.reset(clipped);
                    rotate_sprite(p.want, gfx(n), at.x, at.y, itofix(angle));
                    draw_rotated(p.got, gfx(n), at.x, at.y, angle);
                    ASSERT_EQ(differing_pixels(p.want, p.got), 0)
                        << "object " << n << " angle " << angle << " at (" << at.x << ", " << at.y << ")"
                        << (clipped ? " clipped" : "");
                }
    }
    EXPECT_GT(rotated_storage_used(), 0);
}

TEST_F(FastPaths, MaskedPicturesAreAllegrosDrawSprite)
{
    Pair p;
    BITMAP *stranger = create_bitmap_ex(16, 20, 20);  // not of the archive: drawn by draw_sprite
    clear_to_color(stranger, MASK_COLOR_16);
    rectfill(stranger, 5, 5, 14, 14, makecol(1, 2, 3));
    EXPECT_EQ(object_number(stranger), -1);
    for (int n = 0; n <= GfxCount; n++) {
        BITMAP *b = n < GfxCount ? gfx(n) : stranger;
        if (n < GfxCount) {
            if (assets.graphics[n].type != DAT_BITMAP)
                continue;
            EXPECT_EQ(object_number(b), n);
        }
        const Place places[] = {{10, 10},        {-b->w / 2, 30},     {kW - b->w / 2, 30},
                                {30, -b->h / 2}, {30, kH - b->h / 2}, {-b->w / 2, -b->h / 2},
                                {kW, 0},         {0, -b->h}};
        for (bool clipped : {false, true})
            for (const Place &at : places) {
                p.reset(clipped);
                draw_sprite(p.want, b, at.x, at.y);
                draw_masked(p.got, b, at.x, at.y);
                ASSERT_EQ(differing_pixels(p.want, p.got), 0)
                    << "object " << n << " at (" << at.x << ", " << at.y << ")" << (clipped ? " clipped" : "");
            }
    }
    destroy_bitmap(stranger);
}

// A picture with runs longer than the format's 127 and gaps longer than its 128, rows
// that are all gap, and single pixels between gaps.
BITMAP *runs_picture()
{
    BITMAP *b = create_bitmap_ex(16, 300, 40);
    clear_to_color(b, MASK_COLOR_16);
    for (int y = 0; y < b->h; y++) {
        if (y % 9 == 4)
            continue;
        for (int x = 0; x < b->w; x++) {
            bool solid = y % 3 == 0 ? x % 7 != 0 : (x < 140 + y || x > 290) && x % 41 != 5;
            if (solid)
                reinterpret_cast<uint16_t *>(b->line[y])[x] = static_cast<uint16_t>(x * 131 + y * 977 + 1);
        }
    }
    return b;
}

TEST_F(FastPaths, RunCopiesAreAllegrosDrawRleSprite)
{
    Pair p;
    BITMAP *pic = runs_picture();
    RLE_SPRITE *rle = get_rle_sprite(pic);
    ASSERT_NE(rle, nullptr);
    const Place places[] = {{10, 10},  {-150, 30},  {-299, 30}, {-300, 30}, {100, 30}, {159, 30},
                            {160, 30}, {20, -20},   {20, -39},  {20, -40},  {20, 100}, {20, 119},
                            {20, 120}, {-200, -25}, {-100, 90}, {-141, 70}, {-5, 14}};
    for (bool clipped : {false, true})
        for (const Place &at : places) {
            p.reset(clipped);
            draw_rle_sprite(p.want, rle, at.x, at.y);
            draw_runs(p.got, rle, at.x, at.y);
            ASSERT_EQ(differing_pixels(p.want, p.got), 0)
                << "at (" << at.x << ", " << at.y << ")" << (clipped ? " clipped" : "");
        }
    // Without clipping Allegro draws wherever it is told: a narrower part, placed inside.
    BITMAP *part = create_sub_bitmap(pic, 140, 0, 150, 40);
    RLE_SPRITE *part_rle = get_rle_sprite(part);
    for (const Place &at : {Place{0, 0}, Place{10, 10}, Place{5, 80}}) {
        p.reset(false);
        set_clip_state(p.want, 0);
        set_clip_state(p.got, 0);
        draw_rle_sprite(p.want, part_rle, at.x, at.y);
        draw_runs(p.got, part_rle, at.x, at.y);
        ASSERT_EQ(differing_pixels(p.want, p.got), 0) << "unclipped at (" << at.x << ", " << at.y << ")";
    }
    destroy_rle_sprite(part_rle);
    destroy_bitmap(part);
    // A sub-bitmap, whose rows start inside its parent's.
    p.reset(false);
    BITMAP *want = create_sub_bitmap(p.want, 13, 7, 100, 90);
    BITMAP *got = create_sub_bitmap(p.got, 13, 7, 100, 90);
    draw_rle_sprite(want, rle, -60, 20);
    draw_runs(got, rle, -60, 20);
    destroy_bitmap(want);
    destroy_bitmap(got);
    EXPECT_EQ(differing_pixels(p.want, p.got), 0);
    destroy_rle_sprite(rle);
    destroy_bitmap(pic);
}

enum class Align { Left, Centre, Right };
struct TextCase {
    Align align;
    int large;
    const char *format;
    int number;
    const char *text;
};
// The formats the screens draw every frame, in each alignment, one running off the edge.
const TextCase text_cases[] = {
    {Align::Left, 0, "%d", 7, ""},
    {Align::Left, 0, "(%d)", 3, ""},
    {Align::Left, 0, "%d.", 10, ""},
    {Align::Left, 0, "<- %s", 0, "scores"},
    {Align::Left, 0, "p. %d", 2, ""},
    {Align::Right, 0, "%05d", 4200, ""},
    {Align::Right, 0, "%s ->", 0, "keys"},
    {Align::Centre, 0, "%s", 0, "ZIXA"},
    {Align::Centre, 1, "%s%d", 5, "level "},
    {Align::Centre, 1, "score: %d", 27500, ""},
    {Align::Centre, 1, "level %d", 3, ""},
    {Align::Centre, 1, "%c", 'Q', ""},
    {Align::Left, 1, "%s", 0, "far off the right edge"},
};

TEST_F(FastPaths, FormattedTextIsAllegrosTextprintf)
{
    Pair p;
    for (const TextCase &c : text_cases) {
        FONT *f = c.large ? assets.large_font : assets.small_font;
        bool with_text = std::strchr(c.format, 's') != nullptr;
        for (int y : {40, -5, 110}) {
            p.reset(false);
            const int x = 80;
            if (with_text) {
                if (c.align == Align::Left) {
                    textprintf_ex(p.want, f, x, y, -1, -1, c.format, c.text, c.number);
                    text_printf(p.got, f, x, y, -1, -1, c.format, c.text, c.number);
                } else if (c.align == Align::Centre) {
                    textprintf_centre_ex(p.want, f, x, y, -1, -1, c.format, c.text, c.number);
                    text_printf_centre(p.got, f, x, y, -1, -1, c.format, c.text, c.number);
                } else {
                    textprintf_right_ex(p.want, f, x, y, -1, -1, c.format, c.text, c.number);
                    text_printf_right(p.got, f, x, y, -1, -1, c.format, c.text, c.number);
                }
            } else {
                if (c.align == Align::Left) {
                    textprintf_ex(p.want, f, x, y, -1, -1, c.format, c.number);
                    text_printf(p.got, f, x, y, -1, -1, c.format, c.number);
                } else if (c.align == Align::Centre) {
                    textprintf_centre_ex(p.want, f, x, y, -1, -1, c.format, c.number);
                    text_printf_centre(p.got, f, x, y, -1, -1, c.format, c.number);
                } else {
                    textprintf_right_ex(p.want, f, x, y, -1, -1, c.format, c.number);
                    text_printf_right(p.got, f, x, y, -1, -1, c.format, c.number);
                }
            }
            ASSERT_EQ(differing_pixels(p.want, p.got), 0) << "\"" << c.format << "\" at y " << y;
        }
    }
}

}  // namespace
