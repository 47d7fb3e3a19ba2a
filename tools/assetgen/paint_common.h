// Shared raster helpers of the picture painters: a small deterministic random generator,
// the colour ramps every picture draws from, ordered dithering and shaded primitives.
#pragma once

#include <allegro.h>
#include <cstdint>

#include "forge.h"

// Deterministic generator of the painters (never the C library's rand).
struct Lcg {
    uint32_t state;
};
uint32_t lcg_next(Lcg &g);
int32_t lcg_range(Lcg &g, int32_t lo, int32_t hi);  // lo..hi inclusive
float lcg_unit(Lcg &g);                             // 0 <= value < 1

// A point of a drawing, in pixels.
struct P {
    float x, y;
};

// A colour ramp, darkest first. Every picture takes its colours from these ramps.
struct Ramp {
    int32_t count;
    int32_t rgb[8][3];
};

extern const Ramp kSkin, kGi, kRed, kBelt, kHair;
extern const Ramp kAlienGreen, kAlienPurple, kGrowth, kGoo, kSlime, kHeart;
extern const Ramp kMetal, kChrome, kFire, kSmoke, kEnergy, kGold;
extern const Ramp kConcrete, kAsphalt, kBrick, kSteel;

// The near-black of every sprite's outline.
int32_t outline_colour();
int32_t ramp_colour(const Ramp &r, int32_t i);
// Picks a ramp entry for light level t (0 dark .. 1 bright) with a 4x4 ordered dither.
int32_t ramp_pick(const Ramp &r, float t, int32_t x, int32_t y);
// Width of the dithered zone between two ramp entries, as a fraction of the step (1 dithers
// the whole step; smaller values give flat bands with a thin dithered seam).
extern float g_dither_band;
int32_t bayer4(int32_t x, int32_t y);  // 0..15
int32_t rgb(int32_t r, int32_t g, int32_t b);
int32_t mix(int32_t c1, int32_t c2, float t);  // t 0 gives c1, 1 gives c2

BITMAP *new_canvas(int32_t w, int32_t h, int32_t fill);
void put(BITMAP *b, int32_t x, int32_t y, int32_t c);
int32_t get(BITMAP *b, int32_t x, int32_t y);  // -1 outside
bool opaque(BITMAP *b, int32_t x, int32_t y);

// Light falls from the upper left, slightly in front.
float light_of_normal(float nx, float ny, float nz);

// Shaded tapered capsule from (x0, y0) radius r0 to (x1, y1) radius r1. Its rim is drawn
// in the ramp's darkest entry so overlapping parts stay readable.
void shade_capsule(BITMAP *b, float x0, float y0, float r0, float x1, float y1, float r1, const Ramp &ramp,
                   float bias = 0.0f);
// Shaded ellipsoid centred on (cx, cy).
void shade_ball(BITMAP *b, float cx, float cy, float rx, float ry, const Ramp &ramp, float bias = 0.0f);
// Filled polygon, each pixel coloured by shade(x, y); rim in the ramp's darkest entry when
// rim_ramp is given.
using ShadeFn = int32_t (*)(int32_t x, int32_t y, const void *ctx);
void fill_poly(BITMAP *b, const float *xy, int32_t n, ShadeFn shade, const void *ctx);
void flat_poly(BITMAP *b, const float *xy, int32_t n, int32_t colour);
// Polygon shaded with a vertical gradient through a ramp (t from top to bottom).
void ramp_poly(BITMAP *b, const float *xy, int32_t n, const Ramp &ramp, float t_top, float t_bottom);

// Parts: shapes drawn between part_begin and part_end are merged into one silhouette
// whose rim is drawn in rim_colour, so joints of a limb show no seams.
BITMAP *part_begin(BITMAP *target);
void part_end(BITMAP *target, BITMAP *part, int32_t rim_colour);
extern bool g_draw_rims;

// Dark line around every opaque region (drawn on the transparent pixels that touch it).
void outline_sprite(BITMAP *b, int32_t colour);
// Recolours the opaque pixels on the canvas's edge (all four sides, or all but the bottom
// when keep_bottom) that are not already dark: a shape reaching the edge is closed there by
// its outline instead of being cut. Opacity stays as it is.
void close_canvas_edges(BITMAP *b, int32_t colour, bool keep_bottom);
// Darkens opaque pixels next to transparent ones on the lower right (a cheap rim shadow).
void inner_shadow(BITMAP *b, int32_t dx, int32_t dy, float amount);

// Vertical dithered gradient through a list of colours from y0 to y1.
void sky_gradient(BITMAP *b, int32_t y0, int32_t y1, const int32_t (*stops)[3], int32_t n);
// Adds light of colour c around (cx, cy): full at the centre, none beyond radius r.
void add_glow(BITMAP *b, float cx, float cy, float r, int32_t cr, int32_t cg, int32_t cb, float strength,
              bool only_opaque);
// Dithered fill of a rectangle: every pixel whose bayer value is below level (0..16).
void dither_rect(BITMAP *b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t level);
// Mirrors the picture left to right in place.
void mirror_x(BITMAP *b);

// The painters of each group of objects.
BITMAP *paint_background(int32_t level);
BITMAP *paint_boss_image();
BITMAP *paint_hero_pose(int32_t pose);
BITMAP *paint_boss_hero();
BITMAP *paint_title_picture();
BITMAP *paint_backdrop(int32_t which);
BITMAP *paint_logo();
BITMAP *paint_wipe();
BITMAP *paint_alien_walk(int32_t frame);
BITMAP *paint_alien_death(int32_t frame);
BITMAP *paint_heart(int32_t big);
BITMAP *paint_slime(int32_t faces_right);
BITMAP *paint_foe();
BITMAP *paint_explosion(int32_t frame);
BITMAP *paint_star(int32_t size);
BITMAP *paint_spare();
