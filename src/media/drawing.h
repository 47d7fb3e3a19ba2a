// Fast drawing that puts down exactly the pixels of Allegro's own routines: translucent
// fills through tables, formatted text without Allegro's formatter, rotated pictures from
// a cache, and the lookup of an archive picture's object number.
#pragma once

#include <cstdint>

// The blender's alpha of every translucent fill (menu marker, HUD box, washes), and the
// lighter one of a soft flash.
constexpr int32_t kTranslucentAlpha = 200;
constexpr int32_t kSoftFlashAlpha = 110;

struct BITMAP;
struct FONT;
struct RLE_SPRITE;

struct FillColour {
    int r, g, b;
};
// Every colour the game fills translucently, each with its table: the HUD panel and the
// gauge's two shades, the boss stage's shots, the menu marker, the name entry's panel and
// highlight, and the yellow wash of a charged special (0xFF00 in 5-6-5).
inline constexpr FillColour translucent_colours[] = {
    {40, 40, 40},    {175, 175, 0},   {255, 255, 0},   {200, 200, 0},
    {255, 255, 255}, {155, 155, 155}, {100, 100, 100}, {255, 224, 0},
};

// Sets the game's translucent blender and drawing mode. Called at start-up.
void start_translucent_drawing();

// Builds (once) the fill tables of the translucent colours with the game's blender, which
// it sets. Until then fill_rect draws with rectfill: the same pixels, more slowly.
void build_fill_tables();

// rectfill in the current drawing mode. In the translucent mode with the game's blender,
// a colour that has a table is blended through it: the same pixels, several times faster.
void fill_rect(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour);

// The game's fills, each naming its blend, so that no draw depends on the drawing mode an
// earlier draw left: translucent with the game's blender (kTranslucentAlpha), translucent
// with a soft flash's lighter alpha (kSoftFlashAlpha), or solid. Each leaves the game's
// translucent mode set.
void fill_translucent(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour);
void fill_soft(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour);
void fill_solid(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour);

// Tests: whether every table equals the blend worked out eight pixels at a time (which
// fill_rect then uses instead), and filling through the tables even so.
bool fills_by_sum();
void fill_through_tables(bool on);

// textprintf_ex, textprintf_centre_ex and textprintf_right_ex without their allocations:
// formatted into a buffer on the stack and drawn with textout_*_ex.
void text_printf(BITMAP *bmp, const FONT *f, int x, int y, int fg, int bg, const char *fmt, ...)
    __attribute__((format(printf, 7, 8)));
void text_printf_centre(BITMAP *bmp, const FONT *f, int x, int y, int fg, int bg, const char *fmt, ...)
    __attribute__((format(printf, 7, 8)));
void text_printf_right(BITMAP *bmp, const FONT *f, int x, int y, int fg, int bg, const char *fmt, ...)
    __attribute__((format(printf, 7, 8)));

// True for the archive objects that are drawn rotated (the falling foe and its blasts).
bool drawn_rotated(int object);

// Indexes the loaded archive's pictures (for object_number) and reserves the rotated
// pictures' storage. Called once by load_assets; returns 0, or -1 when out of memory.
int prepare_drawing();

// The archive object number of a loaded picture, or -1 for any other bitmap: one lookup.
int object_number(const BITMAP *b);

// draw_rle_sprite(dst, sprite, x, y): on a 16-bit memory bitmap each visible run is one
// copy instead of a pixel at a time; anything else goes to draw_rle_sprite.
void draw_runs(BITMAP *dst, const RLE_SPRITE *sprite, int x, int y);

// rotate_sprite(dst, sprite, x, y, itofix(angle)). For a rotated archive object at a whole
// angle 0..255 the rotated picture is made once, the first time it is needed, into the
// storage reserved at start-up, and then drawn as a run-length sprite.
void draw_rotated(BITMAP *dst, BITMAP *sprite, int x, int y, int angle);

// Bytes of rotated-picture storage in use, and forgets every rotated picture (tests).
long rotated_storage_used();
void clear_rotated_cache();
