// Shared raster helpers of the picture painters and the table of what paints each object.
#include "paint_common.h"

#include <algorithm>
#include <cmath>

// Advances the state by one linear congruential step, relying on unsigned wrap at 32 bits. The low
// 8 bits are dropped because they repeat with short periods, leaving a 24-bit result.
uint32_t lcg_next(Lcg &g)
{
    g.state = g.state * 1664525u + 1013904223u;
    return g.state >> 8;
}

// Both ends are included, so 40 to 280 gives 241 possible values. hi must not be below lo: hi
// equal to lo - 1 would divide by zero.
int32_t lcg_range(Lcg &g, int32_t lo, int32_t hi)
{
    return lo + static_cast<int32_t>(lcg_next(g) % static_cast<uint32_t>(hi - lo + 1));
}

// Sixteen bits over 65536 give a value from 0 up to, but not including, 1.
float lcg_unit(Lcg &g) { return static_cast<float>(lcg_next(g) & 0xFFFF) / 65536.0f; }

// Ramps, darkest first.
const Ramp kSkin = {6, {{58, 26, 30}, {112, 52, 40}, {170, 92, 60}, {216, 138, 94}, {242, 186, 140}, {255, 224, 192}}};
const Ramp kGi = {6, {{34, 38, 66}, {72, 80, 120}, {122, 132, 172}, {178, 188, 216}, {224, 230, 242}, {255, 255, 255}}};
const Ramp kRed = {5, {{58, 8, 20}, {120, 16, 28}, {188, 32, 32}, {234, 76, 48}, {255, 150, 96}}};
const Ramp kBelt = {4, {{10, 8, 16}, {28, 26, 36}, {56, 52, 66}, {96, 90, 108}}};
const Ramp kHair = {4, {{12, 8, 18}, {30, 22, 38}, {56, 42, 64}, {96, 78, 104}}};
const Ramp kAlienGreen = {6,
                          {{14, 38, 24}, {28, 78, 34}, {58, 128, 42}, {108, 180, 52}, {170, 222, 84}, {222, 250, 156}}};
const Ramp kAlienPurple = {
    6, {{30, 10, 46}, {62, 24, 90}, {102, 44, 140}, {148, 76, 186}, {194, 130, 220}, {230, 190, 244}}};
// Alien growth in the streets: ochre and brown, far from the aliens' own purple.
const Ramp kGrowth = {6, {{38, 18, 12}, {78, 40, 22}, {120, 66, 36}, {164, 98, 54}, {204, 138, 82}, {236, 186, 130}}};
const Ramp kGoo = {5, {{40, 60, 12}, {90, 122, 12}, {150, 190, 22}, {210, 240, 64}, {248, 255, 172}}};
const Ramp kSlime = {6, {{10, 36, 40}, {16, 78, 70}, {28, 128, 100}, {58, 180, 122}, {120, 222, 152}, {204, 250, 204}}};
const Ramp kHeart = {6, {{60, 0, 18}, {120, 8, 34}, {190, 20, 48}, {240, 60, 70}, {255, 140, 140}, {255, 232, 232}}};
const Ramp kMetal = {6,
                     {{24, 28, 40}, {52, 60, 80}, {90, 100, 122}, {140, 150, 170}, {196, 204, 220}, {240, 244, 250}}};
// Unlike the other ramps this one does not brighten steadily. It climbs from blue to near white,
// drops to brown and climbs again to cream, so a sweep through it shows a hard horizon.
const Ramp kChrome = {
    7,
    {{20, 30, 80}, {48, 82, 164}, {112, 162, 232}, {232, 242, 255}, {150, 100, 60}, {222, 162, 82}, {255, 232, 164}}};
const Ramp kFire = {6, {{64, 10, 10}, {144, 30, 10}, {222, 82, 12}, {255, 152, 32}, {255, 222, 84}, {255, 255, 208}}};
const Ramp kSmoke = {5, {{20, 18, 24}, {44, 40, 48}, {70, 64, 72}, {100, 94, 100}, {140, 134, 138}}};
const Ramp kEnergy = {6,
                      {{10, 40, 92}, {20, 92, 172}, {40, 162, 240}, {122, 222, 255}, {222, 250, 255}, {255, 255, 255}}};
const Ramp kGold = {5, {{70, 40, 10}, {140, 90, 20}, {210, 150, 30}, {250, 212, 82}, {255, 246, 182}}};
const Ramp kConcrete = {5, {{40, 40, 48}, {66, 66, 76}, {96, 96, 104}, {130, 128, 134}, {164, 160, 162}}};
const Ramp kAsphalt = {5, {{22, 22, 28}, {36, 36, 44}, {52, 52, 62}, {72, 72, 82}, {96, 96, 104}}};
const Ramp kBrick = {5, {{50, 20, 20}, {90, 36, 30}, {130, 56, 40}, {170, 84, 56}, {200, 120, 80}}};
const Ramp kSteel = {5, {{18, 24, 34}, {34, 44, 60}, {56, 70, 90}, {84, 100, 122}, {120, 138, 160}}};

// Ordered dither thresholds: each value from 0 to 15 occurs once, so a level of n selects n pixels
// in every 4 by 4 tile.
static const int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Masking with 3 repeats the tile and also keeps negative coordinates inside the table.
int32_t bayer4(int32_t x, int32_t y) { return kBayer[y & 3][x & 3]; }

// Clamping lets callers pass sums beyond 255, as add_glow does. A full magenta of 255, 0, 255
// comes out as 255, 16, 255, so it is not taken for a hole in the sprite.
int32_t rgb(int32_t r, int32_t g, int32_t b)
{
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    // Keep painted colours away from the transparent pink.
    if (r >= 240 && g < 16 && b >= 240)
        g = 16;
    return makecol32(r, g, b);
}

// Blends each channel separately, from c1 at t 0 to c2 at t 1, rounding to the nearest value. The
// result goes through rgb and so also stays clear of the mask colour.
int32_t mix(int32_t c1, int32_t c2, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    auto ch = [t](int32_t a, int32_t b) { return static_cast<int32_t>(a + (b - a) * t + 0.5f); };
    return rgb(ch(getr32(c1), getr32(c2)), ch(getg32(c1), getg32(c2)), ch(getb32(c1), getb32(c2)));
}

int32_t outline_colour() { return rgb(14, 8, 22); }

// An index outside the ramp takes the nearest end colour, so the ramp must hold at least one
// entry.
int32_t ramp_colour(const Ramp &r, int32_t i)
{
    i = std::clamp(i, 0, r.count - 1);
    return rgb(r.rgb[i][0], r.rgb[i][1], r.rgb[i][2]);
}

float g_dither_band = 1.0f;

// Spreads t over the gaps between colours and dithers between the two nearest. With six colours
// and t 0.5, f is 2.5, so half the pixels of a tile get colour 2 and half colour 3.
int32_t ramp_pick(const Ramp &r, float t, int32_t x, int32_t y)
{
    t = std::clamp(t, 0.0f, 1.0f);
    float f = t * static_cast<float>(r.count - 1);
    int32_t i = static_cast<int32_t>(f);
    float frac = f - static_cast<float>(i);
    if (g_dither_band < 1.0f)
        frac = std::clamp((frac - 0.5f) / g_dither_band + 0.5f, 0.0f, 1.0f);
    // The half offset makes the ends exact: a fraction of 0 never passes the lowest threshold, and
    // a fraction of 1 gives 16, which beats the highest, 15.5.
    if (frac * 16.0f > static_cast<float>(bayer4(x, y)) + 0.5f)
        i += 1;
    return ramp_colour(r, i);
}

// The depth is fixed at 32 bits because put, get and mirror_x read rows as 32-bit words. The
// caller must destroy the bitmap.
BITMAP *new_canvas(int32_t w, int32_t h, int32_t fill)
{
    BITMAP *b = create_bitmap_ex(32, w, h);
    clear_to_color(b, fill);
    return b;
}

// Pixels outside the bitmap are dropped silently, which lets painters run shapes off the edge
// without clipping them first.
void put(BITMAP *b, int32_t x, int32_t y, int32_t c)
{
    if (x < 0 || y < 0 || x >= b->w || y >= b->h)
        return;
    reinterpret_cast<uint32_t *>(b->line[y])[x] = static_cast<uint32_t>(c);
}

// Returns -1 outside the bitmap, a value that opaque treats as transparent.
int32_t get(BITMAP *b, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= b->w || y >= b->h)
        return -1;
    return static_cast<int32_t>(reinterpret_cast<uint32_t *>(b->line[y])[x]);
}

// Since everything off the canvas counts as transparent, a shape cut by the canvas edge has a
// silhouette border there too.
bool opaque(BITMAP *b, int32_t x, int32_t y)
{
    int32_t c = get(b, x, y);
    return c != -1 && c != mask_pink();
}

// The light comes from the upper left and towards the viewer, with y pointing down. A surface
// facing the viewer gets 0.12 + 0.88 * 0.58, about 0.63; one turned away keeps 0.12. Callers add a
// bias, and ramp_pick clamps the sum.
float light_of_normal(float nx, float ny, float nz)
{
    const float lx = -0.52f, ly = -0.62f, lz = 0.58f;
    float d = nx * lx + ny * ly + nz * lz;
    float t = 0.12f + 0.88f * std::max(0.0f, d);
    // A little reflected light from below keeps shadows from going flat.
    if (ny > 0.5f && nz < 0.6f)
        t += 0.08f;
    return t;
}

// Draws a tapered limb by finding, for each pixel, the nearest point on the axis and the radius
// there, then lighting it as the cross-section of a ball. The ramp needs at least two colours,
// because one is set aside for the rim.
void shade_capsule(BITMAP *b, float x0, float y0, float r0, float x1, float y1, float r1, const Ramp &ramp, float bias)
{
    float rmax = std::max(r0, r1);
    int32_t bx0 = static_cast<int32_t>(std::floor(std::min(x0, x1) - rmax - 1));
    int32_t bx1 = static_cast<int32_t>(std::ceil(std::max(x0, x1) + rmax + 1));
    int32_t by0 = static_cast<int32_t>(std::floor(std::min(y0, y1) - rmax - 1));
    int32_t by1 = static_cast<int32_t>(std::ceil(std::max(y0, y1) + rmax + 1));
    float vx = x1 - x0, vy = y1 - y0;
    float len2 = vx * vx + vy * vy;
    Ramp inner = ramp;
    // Shading uses the ramp without its darkest entry, which is kept for the rim.
    for (int32_t i = 1; i < ramp.count; ++i)
        for (int32_t k = 0; k < 3; ++k)
            inner.rgb[i - 1][k] = ramp.rgb[i][k];
    inner.count = ramp.count - 1;
    for (int32_t y = by0; y <= by1; ++y) {
        for (int32_t x = bx0; x <= bx1; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Position along the axis, where 0 is the first end and 1 the second. Clamping it
            // rounds the ends, and two equal end points give a plain ball of radius r0.
            float u = len2 > 0.0f ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0.0f;
            u = std::clamp(u, 0.0f, 1.0f);
            float cx = x0 + u * vx, cy = y0 + u * vy;
            float r = r0 + u * (r1 - r0);
            float dx = px - cx, dy = py - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > r)
                continue;
            // The rim is the outermost pixel of the radius. It is skipped while a part is being
            // built, otherwise every joint in a chain of capsules would show a dark ring.
            if (g_draw_rims && d > r - 1.0f) {
                put(b, x, y, ramp_colour(ramp, 0));
                continue;
            }
            float nx = dx / r, ny = dy / r;
            // The depth component completes a unit normal; the max guards the root against
            // rounding just below zero.
            float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            put(b, x, y, ramp_pick(inner, light_of_normal(nx, ny, nz) + bias, x, y));
        }
    }
}

// Dividing by the radii turns the ellipse into a unit circle, so the same two coordinates serve as
// the inside test and as the surface normal. Both radii must be above zero.
void shade_ball(BITMAP *b, float cx, float cy, float rx, float ry, const Ramp &ramp, float bias)
{
    Ramp inner = ramp;
    for (int32_t i = 1; i < ramp.count; ++i)
        for (int32_t k = 0; k < 3; ++k)
            inner.rgb[i - 1][k] = ramp.rgb[i][k];
    inner.count = ramp.count - 1;
    int32_t bx0 = static_cast<int32_t>(std::floor(cx - rx - 1)), bx1 = static_cast<int32_t>(std::ceil(cx + rx + 1));
    int32_t by0 = static_cast<int32_t>(std::floor(cy - ry - 1)), by1 = static_cast<int32_t>(std::ceil(cy + ry + 1));
    for (int32_t y = by0; y <= by1; ++y) {
        for (int32_t x = bx0; x <= bx1; ++x) {
            float nx = (static_cast<float>(x) + 0.5f - cx) / rx;
            float ny = (static_cast<float>(y) + 0.5f - cy) / ry;
            float d2 = nx * nx + ny * ny;
            if (d2 > 1.0f)
                continue;
            float d = std::sqrt(d2);
            // One pixel expressed as a share of the shorter radius: a radius of 3.5 puts the rim
            // beyond 0.71. At radius 1 the limit is 0, and practically the whole ball takes the
            // rim colour.
            float rim = 1.0f - 1.0f / std::min(rx, ry);
            if (g_draw_rims && d > rim) {
                put(b, x, y, ramp_colour(ramp, 0));
                continue;
            }
            float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
            put(b, x, y, ramp_pick(inner, light_of_normal(nx, ny, nz) + bias, x, y));
        }
    }
}

// Scanline fill with the even-odd rule, sampled at pixel centres. The outline closes itself from
// the last point to the first, xy holds n pairs, and shade is called for each covered pixel with
// ctx handed through unchanged.
void fill_poly(BITMAP *b, const float *xy, int32_t n, ShadeFn shade, const void *ctx)
{
    float ymin = xy[1], ymax = xy[1];
    for (int32_t i = 1; i < n; ++i) {
        ymin = std::min(ymin, xy[2 * i + 1]);
        ymax = std::max(ymax, xy[2 * i + 1]);
    }
    int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(ymin)));
    int32_t y1 = std::min(b->h - 1, static_cast<int32_t>(std::ceil(ymax)));
    float cross[64];
    for (int32_t y = y0; y <= y1; ++y) {
        float py = static_cast<float>(y) + 0.5f;
        int32_t nc = 0;
        for (int32_t i = 0; i < n && nc < 64; ++i) {
            float ax = xy[2 * i], ay = xy[2 * i + 1];
            float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            // Counting an end point on one side only makes a vertex on the scan line count once
            // where the outline passes through it. Horizontal edges fail both tests, so the
            // division below cannot be by zero.
            if ((ay <= py && by > py) || (by <= py && ay > py))
                cross[nc++] = ax + (py - ay) * (bx - ax) / (by - ay);
        }
        std::sort(cross, cross + nc);
        for (int32_t k = 0; k + 1 < nc; k += 2) {
            // A pixel is filled when its centre lies from the left crossing up to, but not
            // including, the right one. Crossings at 2.5 and 5.5 fill pixels 2 to 4, and a
            // neighbour sharing the edge at 5.5 starts at 5, without overlap or gap.
            int32_t xa = static_cast<int32_t>(std::ceil(cross[k] - 0.5f));
            int32_t xb = static_cast<int32_t>(std::ceil(cross[k + 1] - 0.5f)) - 1;
            for (int32_t x = std::max(0, xa); x <= std::min(b->w - 1, xb); ++x)
                put(b, x, y, shade(x, y, ctx));
        }
    }
}

static int32_t flat_shade(int32_t, int32_t, const void *ctx) { return *static_cast<const int32_t *>(ctx); }

void flat_poly(BITMAP *b, const float *xy, int32_t n, int32_t colour) { fill_poly(b, xy, n, flat_shade, &colour); }

// Carries the shading range through the untyped ctx pointer. It lives on the stack of ramp_poly
// and borrows the ramp, so it is valid only during that fill.
struct RampPolyCtx {
    const Ramp *ramp;
    float y0, y1, t0, t1;
};

static int32_t ramp_shade(int32_t x, int32_t y, const void *ctx)
{
    const RampPolyCtx *c = static_cast<const RampPolyCtx *>(ctx);
    // A polygon without height would divide by zero, so it takes the top shade throughout.
    float u = c->y1 > c->y0 ? (static_cast<float>(y) - c->y0) / (c->y1 - c->y0) : 0.0f;
    return ramp_pick(*c->ramp, c->t0 + (c->t1 - c->t0) * u, x, y);
}

// The shade runs from t_top at the highest vertex to t_bottom at the lowest, and may fall as well
// as rise: the boss's upper fangs go from 0.9 to 0.45.
void ramp_poly(BITMAP *b, const float *xy, int32_t n, const Ramp &ramp, float t_top, float t_bottom)
{
    float ymin = xy[1], ymax = xy[1];
    for (int32_t i = 1; i < n; ++i) {
        ymin = std::min(ymin, xy[2 * i + 1]);
        ymax = std::max(ymax, xy[2 * i + 1]);
    }
    RampPolyCtx c = {&ramp, ymin, ymax, t_top, t_bottom};
    fill_poly(b, xy, n, ramp_shade, &c);
}

// Shared switch read by shade_capsule and shade_ball. It is true except between part_begin and
// part_end.
bool g_draw_rims = true;

// Gives a blank layer of the target's size, so shapes drawn on it use the target's own
// coordinates. Every call needs its part_end. Parts must not be nested, since the inner part_end
// would turn rims back on for the outer one.
BITMAP *part_begin(BITMAP *target)
{
    g_draw_rims = false;
    return new_canvas(target->w, target->h, mask_pink());
}

// Outlines the joined shapes as one, lays them over the target and destroys the part, so the
// caller must not use that pointer again. The rim replaces the part's own border pixels, so the
// shape does not grow.
void part_end(BITMAP *target, BITMAP *part, int32_t rim_colour)
{
    g_draw_rims = true;
    BITMAP *src = create_bitmap_ex(32, part->w, part->h);
    blit(part, src, 0, 0, 0, 0, part->w, part->h);
    for (int32_t y = 0; y < part->h; ++y)
        for (int32_t x = 0; x < part->w; ++x)
            if (opaque(src, x, y) &&
                (!opaque(src, x - 1, y) || !opaque(src, x + 1, y) || !opaque(src, x, y - 1) || !opaque(src, x, y + 1)))
                put(part, x, y, rim_colour);
    // Pixels in the mask colour are skipped here, which leaves the target visible around the part.
    draw_sprite(target, part, 0, 0);
    destroy_bitmap(src);
    destroy_bitmap(part);
}

// Colours the transparent pixels that touch the shape at a side, so the silhouette grows by one
// pixel, though not beyond the canvas. Diagonal contact does not count.
void outline_sprite(BITMAP *b, int32_t colour)
{
    // Neighbours are tested on an untouched copy. Tested on b itself, each new outline pixel would
    // count as opaque and the outline would smear to the right and downwards.
    BITMAP *src = create_bitmap_ex(32, b->w, b->h);
    blit(b, src, 0, 0, 0, 0, b->w, b->h);
    for (int32_t y = 0; y < b->h; ++y)
        for (int32_t x = 0; x < b->w; ++x) {
            if (opaque(src, x, y))
                continue;
            if (opaque(src, x - 1, y) || opaque(src, x + 1, y) || opaque(src, x, y - 1) || opaque(src, x, y + 1))
                put(b, x, y, colour);
        }
    destroy_bitmap(src);
}

// Gives a sprite that runs into the canvas edge a closing line there, where outline_sprite has no
// room outside the shape.
void close_canvas_edges(BITMAP *b, int32_t colour, bool keep_bottom)
{
    auto close = [&](int32_t x, int32_t y) {
        // Brightness is compared with weights of 30, 59 and 11 for red, green and blue. Only
        // opaque pixels brighter than the line colour are replaced, so dark outlines and
        // transparent gaps stay as they are.
        const int32_t c = get(b, x, y);
        if (!opaque(b, x, y) || getr32(c) * 30 + getg32(c) * 59 + getb32(c) * 11 <=
                                    getr32(colour) * 30 + getg32(colour) * 59 + getb32(colour) * 11)
            return;
        put(b, x, y, colour);
    };
    for (int32_t x = 0; x < b->w; ++x) {
        close(x, 0);
        if (!keep_bottom)
            close(x, b->h - 1);
    }
    for (int32_t y = 0; y < b->h; ++y) {
        close(0, y);
        close(b->w - 1, y);
    }
}

// Darkens opaque pixels whose neighbour at the given offset is transparent; an offset of 1, 1
// shades the lower right edges. Outline pixels are left alone, and amount is the share of outline
// colour mixed in.
void inner_shadow(BITMAP *b, int32_t dx, int32_t dy, float amount)
{
    BITMAP *src = create_bitmap_ex(32, b->w, b->h);
    blit(b, src, 0, 0, 0, 0, b->w, b->h);
    for (int32_t y = 0; y < b->h; ++y)
        for (int32_t x = 0; x < b->w; ++x)
            if (opaque(src, x, y) && !opaque(src, x + dx, y + dy) && get(src, x, y) != outline_colour())
                put(b, x, y, mix(get(src, x, y), outline_colour(), amount));
    destroy_bitmap(src);
}

// Fills whole rows from y0 to y1, both included, with 14 dithered bands instead of a smooth blend.
// At least two stops are needed, because each colour is mixed from a stop and the one after it.
void sky_gradient(BITMAP *b, int32_t y0, int32_t y1, const int32_t (*stops)[3], int32_t n)
{
    const int32_t steps = 14;
    for (int32_t y = y0; y <= y1; ++y) {
        float t = y1 > y0 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0) : 0.0f;
        for (int32_t x = 0; x < b->w; ++x) {
            float f = t * (steps - 1);
            int32_t k = static_cast<int32_t>(f);
            if ((f - k) * 16.0f > bayer4(x, y) + 0.5f)
                k += 1;
            float s = static_cast<float>(k) / (steps - 1) * static_cast<float>(n - 1);
            // On the last row s equals n - 1. Holding i at n - 2 makes u 1 there, which gives the
            // last stop exactly without reading past the array.
            int32_t i = std::min(n - 2, static_cast<int32_t>(s));
            float u = s - static_cast<float>(i);
            int32_t r = static_cast<int32_t>(stops[i][0] + (stops[i + 1][0] - stops[i][0]) * u);
            int32_t g = static_cast<int32_t>(stops[i][1] + (stops[i + 1][1] - stops[i][1]) * u);
            int32_t bl = static_cast<int32_t>(stops[i][2] + (stops[i + 1][2] - stops[i][2]) * u);
            put(b, x, y, rgb(r, g, bl));
        }
    }
}

// Adds light that fades with the square of the distance left to the edge. Halfway out a strength
// of 0.7 leaves 0.175, so a green of 140 adds 24. The radius r must be above zero.
void add_glow(BITMAP *b, float cx, float cy, float r, int32_t cr, int32_t cg, int32_t cb, float strength,
              bool only_opaque)
{
    int32_t x0 = std::max(0, static_cast<int32_t>(cx - r)), x1 = std::min(b->w - 1, static_cast<int32_t>(cx + r));
    int32_t y0 = std::max(0, static_cast<int32_t>(cy - r)), y1 = std::min(b->h - 1, static_cast<int32_t>(cy + r));
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            if (only_opaque && !opaque(b, x, y))
                continue;
            float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            float d = std::sqrt(dx * dx + dy * dy) / r;
            if (d >= 1.0f)
                continue;
            float w = (1.0f - d) * (1.0f - d) * strength;
            int32_t c = get(b, x, y);
            // Without only_opaque, light on a transparent pixel starts from black, so the glow
            // disc itself becomes opaque.
            if (c == mask_pink())
                c = rgb(0, 0, 0);
            put(b, x, y,
                rgb(getr32(c) + static_cast<int32_t>(cr * w), getg32(c) + static_cast<int32_t>(cg * w),
                    getb32(c) + static_cast<int32_t>(cb * w)));
        }
}

// The level is the number of pixels coloured in each 4 by 4 tile: 0 draws nothing, 8 half and 16
// all. Both corners are included.
void dither_rect(BITMAP *b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t level)
{
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (bayer4(x, y) < level)
                put(b, x, y, colour);
}

// Reverses each row in place, so a second call restores the picture.
void mirror_x(BITMAP *b)
{
    for (int32_t y = 0; y < b->h; ++y) {
        uint32_t *row = reinterpret_cast<uint32_t *>(b->line[y]);
        std::reverse(row, row + b->w);
    }
}

BITMAP *paint_spare()
{
    BITMAP *b = new_canvas(8, 8, mask_pink());
    shade_ball(b, 4.0f, 4.0f, 3.5f, 3.5f, kGold);
    return b;
}

namespace {

// The painter of each run of pictures; it is given the object's place in its run.
struct Painter {
    // Both ends are included, and paint receives n - first, so each painter counts from 0.
    int first, last;
    BITMAP *(*paint)(int32_t i);
};

// Lambdas without captures fit the plain function pointer; they adapt painters that take no index
// or need a fixed argument, such as the two slime directions.
const Painter kPainters[] = {
    {GfxStreetFirst, GfxStreetFirst + kStreetLevels - 1, paint_background},
    {GfxBoss, GfxBoss, [](int32_t) { return paint_boss_image(); }},
    {GfxTitle, GfxTitle, [](int32_t) { return paint_title_picture(); }},
    {GfxBackdropA, GfxBackdropB, paint_backdrop},
    {GfxLogo, GfxLogo, [](int32_t) { return paint_logo(); }},
    {GfxSpare, GfxSpare, [](int32_t) { return paint_spare(); }},
    {GfxHeroFirst, GfxHeroSpecial, paint_hero_pose},
    {GfxAlienWalkA, GfxAlienWalkB, paint_alien_walk},
    {GfxDeathFirst, GfxDeathFirst + kDeathFrames - 1, paint_alien_death},
    {GfxHeartA, GfxHeartB, paint_heart},
    {GfxSlimeLeft, GfxSlimeLeft, [](int32_t) { return paint_slime(1); }},
    {GfxSlimeRight, GfxSlimeRight, [](int32_t) { return paint_slime(0); }},
    {GfxHeroBoss, GfxHeroBoss, [](int32_t) { return paint_boss_hero(); }},
    {GfxBlastFirst, GfxBlastFirst + kBlastFrames - 1, paint_explosion},
    {GfxWipe, GfxWipe, [](int32_t) { return paint_wipe(); }},
    {GfxFoe, GfxFoe, [](int32_t) { return paint_foe(); }},
    {GfxStarFirst, GfxStarFirst + kStarSizes - 1, paint_star},
};

}  // namespace

// The first run containing n wins, so runs should not overlap. GfxDeathFirst + 2, for instance,
// calls paint_alien_death(2). A number outside every run gives null, which the caller has to check
// for.
BITMAP *paint_picture(int n)
{
    for (const Painter &p : kPainters)
        if (n >= p.first && n <= p.last)
            return p.paint(n - p.first);
    return nullptr;
}
