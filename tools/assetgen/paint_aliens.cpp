// The street's aliens with their death splats, the hearts, the two slime creatures, and the
// boss stage's falling saucer, its explosion and the stars.
#include <algorithm>
#include <cmath>

#include "paint_common.h"

namespace {

void glow_eye(BITMAP *b, float x, float y, float r)
{
    shade_ball(b, x, y, r, r * 0.9f, kGoo, 0.35f);
    put(b, static_cast<int32_t>(x), static_cast<int32_t>(y), outline_colour());
    put(b, static_cast<int32_t>(x), static_cast<int32_t>(y) + 1, outline_colour());
    put(b, static_cast<int32_t>(x - r * 0.4f), static_cast<int32_t>(y - r * 0.5f), rgb(255, 255, 230));
}

}  // namespace

// A horned purple alien with glowing eyes and a fanged mouth, seen from the front so it
// reads the same coming from either side. Frame 1 swaps the stride and the claws.
BITMAP *paint_alien_walk(int32_t frame)
{
    BITMAP *b = new_canvas(32, 32, mask_pink());
    float sw = frame == 0 ? 1.0f : -1.0f;
    // Legs.
    BITMAP *p = part_begin(b);
    shade_capsule(p, 11, 23, 3.2f, 9 - 2 * sw, 29, 2.6f, kAlienPurple, -0.1f);
    shade_capsule(p, 21, 23, 3.2f, 23 - 2 * sw, 29, 2.6f, kAlienPurple, -0.1f);
    shade_capsule(p, 9 - 2 * sw, 29.5f, 2.4f, 6 - 2 * sw, 30.0f, 1.8f, kAlienPurple, -0.1f);
    shade_capsule(p, 23 - 2 * sw, 29.5f, 2.4f, 26 - 2 * sw, 30.0f, 1.8f, kAlienPurple, -0.1f);
    part_end(b, p, ramp_colour(kAlienPurple, 0));
    // Body and raised claws.
    p = part_begin(b);
    shade_ball(p, 16, 21, 8.0f, 6.0f, kAlienPurple);
    float lift = frame == 0 ? 0.0f : 2.0f;
    shade_capsule(p, 9, 19, 2.8f, 3.5f, 13 + lift, 2.2f, kAlienPurple);
    shade_capsule(p, 23, 19, 2.8f, 28.5f, 15 - lift, 2.2f, kAlienPurple);
    part_end(b, p, ramp_colour(kAlienPurple, 0));
    // Claw tips.
    int32_t claw = rgb(236, 226, 200);
    for (int32_t j = 0; j < 3; ++j) {
        put(b, 2 + j, static_cast<int32_t>(10 + lift) - (j == 1 ? 1 : 0), claw);
        put(b, 27 + j, static_cast<int32_t>(12 - lift) - (j == 1 ? 1 : 0), claw);
    }
    // Horns up to the top row, with glowing tips.
    p = part_begin(b);
    shade_capsule(p, 10, 7, 2.6f, 4.5f, 1.5f, 1.2f, kAlienPurple, 0.1f);
    shade_capsule(p, 22, 7, 2.6f, 27.5f, 1.5f, 1.2f, kAlienPurple, 0.1f);
    shade_ball(p, 16, 11, 10.5f, 8.5f, kAlienPurple, 0.05f);
    part_end(b, p, ramp_colour(kAlienPurple, 0));
    shade_ball(b, 4, 1.6f, 1.8f, 1.6f, kGoo, 0.5f);
    shade_ball(b, 28, 1.6f, 1.8f, 1.6f, kGoo, 0.5f);
    // Brow ridge, eyes and fanged mouth.
    for (int32_t x = 8; x <= 24; ++x)
        put(b, x, 7 + (std::abs(x - 16) < 3 ? 1 : 0), ramp_colour(kAlienPurple, 1));
    glow_eye(b, 11.5f, 10.5f, 3.0f);
    glow_eye(b, 20.5f, 10.5f, 3.0f);
    int32_t maw = rgb(80, 6, 24);
    for (int32_t x = 10; x <= 22; ++x) {
        int32_t depth = 2 + (x > 12 && x < 20 ? 1 : 0);
        for (int32_t y = 15; y < 15 + depth; ++y)
            put(b, x, y, maw);
        put(b, x, 14, outline_colour());
    }
    for (int32_t x = 11; x <= 21; x += 2) {
        put(b, x, 15, rgb(250, 246, 226));
        if (x == 11 || x == 21)
            put(b, x, 16, rgb(250, 246, 226));
    }
    // Spots on the dome.
    put(b, 14, 4, ramp_colour(kAlienPurple, 4));
    put(b, 18, 5, ramp_colour(kAlienPurple, 4));
    put(b, 15, 5, ramp_colour(kAlienPurple, 2));
    outline_sprite(b, outline_colour());
    // The horn tips touch the top row: their outline closes them there.
    close_canvas_edges(b, outline_colour(), false);
    return b;
}

// Death of an alien: a flash, then a spray of goo that grows and thins away.
BITMAP *paint_alien_death(int32_t frame)
{
    BITMAP *b = new_canvas(32, 32, mask_pink());
    Lcg g = {900u + static_cast<uint32_t>(frame)};
    float t = static_cast<float>(frame) / 3.0f;
    if (frame == 0) {
        // White-hot star burst over a shrinking purple body.
        shade_ball(b, 16, 16, 9, 8, kAlienPurple, 0.2f);
        for (int32_t a = 0; a < 8; ++a) {
            float ang = a * 0.785f + 0.2f;
            float len = (a & 1) ? 9.0f : 15.0f;
            shade_capsule(b, 16, 16, 3.0f, 16 + std::cos(ang) * len, 16 + std::sin(ang) * len, 0.8f, kGoo, 0.6f);
        }
        shade_ball(b, 16, 16, 6, 6, kGoo, 0.9f);
        outline_sprite(b, outline_colour());
        return b;
    }
    // Central splat, then droplets flung outwards.
    float core = 9.0f - 2.5f * frame;
    if (core > 1.0f) {
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                float dx = x - 15.5f, dy = y - 15.5f;
                float ang = std::atan2(dy, dx);
                float r = core + 2.5f * std::sin(ang * 5.0f + frame);
                if (std::sqrt(dx * dx + dy * dy) > r)
                    continue;
                put(b, x, y, ramp_pick(kGoo, 0.75f - 0.2f * t - dy * 0.03f, x, y));
            }
    }
    int32_t drops = 14;
    for (int32_t i = 0; i < drops; ++i) {
        float ang = lcg_unit(g) * 6.2832f;
        float dist = (5.0f + lcg_unit(g) * 6.0f) * (0.6f + t * 1.0f);
        float r = (2.6f - t * 1.4f) * (0.6f + lcg_unit(g) * 0.7f);
        float x = 16 + std::cos(ang) * dist, y = 16 + std::sin(ang) * dist * 0.9f;
        if (r < 0.7f)
            r = 0.7f;
        if (frame == 3 && (i & 1))
            continue;
        shade_ball(b, x, y, r, r, kGoo, 0.2f - t * 0.3f);
        // A trail back toward the centre.
        if (frame < 3)
            shade_capsule(b, x, y, r * 0.6f, 16 + std::cos(ang) * dist * 0.6f, 16 + std::sin(ang) * dist * 0.54f, 0.5f,
                          kGoo, 0.0f);
    }
    // Purple scraps of the body.
    for (int32_t i = 0; i < 4 - frame; ++i) {
        float ang = lcg_unit(g) * 6.2832f;
        float dist = 4.0f + 5.0f * t + lcg_unit(g) * 3.0f;
        shade_ball(b, 16 + std::cos(ang) * dist, 16 + std::sin(ang) * dist, 2.2f, 1.8f, kAlienPurple, 0.1f);
    }
    outline_sprite(b, outline_colour());
    // The last frame is thinned out by a dither so it fades.
    if (frame == 3)
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                if (bayer4(x, y) < 7 && opaque(b, x, y))
                    put(b, x, y, mask_pink());
    return b;
}

// A pounding heart: small beat (0) and big beat (1), both 24 x 22.
BITMAP *paint_heart(int32_t big)
{
    BITMAP *b = new_canvas(24, 22, mask_pink());
    // The big pulse frame fills its canvas with a pixel to spare above and at the sides.
    float s = big ? 0.88f : 0.78f;
    float cx = 12.0f, cy = big ? 12.4f : 11.5f;
    Ramp inner = kHeart;
    for (int32_t i = 1; i < kHeart.count; ++i)
        for (int32_t k = 0; k < 3; ++k)
            inner.rgb[i - 1][k] = kHeart.rgb[i][k];
    inner.count = kHeart.count - 1;
    for (int32_t y = 0; y < 22; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            // Classic implicit heart curve, scaled to fill the picture.
            float u = (static_cast<float>(x) + 0.5f - cx) / (10.8f * s);
            float v = -(static_cast<float>(y) + 0.5f - cy + 1.0f * s) / (9.6f * s);
            float a = u * u + v * v - 1.0f;
            if (a * a * a - u * u * v * v * v > 0.0f)
                continue;
            // Shade as two lobes and a point.
            float lx = u < 0 ? -0.5f : 0.5f;
            float nx = (u - lx) * 1.3f, ny = -(v - 0.35f) * 1.1f;
            float d2 = std::min(0.95f, nx * nx + ny * ny);
            float t = light_of_normal(nx, ny, std::sqrt(1.0f - d2));
            put(b, x, y, ramp_pick(inner, t, x, y));
        }
    // Rim, glint and a vein.
    BITMAP *src = create_bitmap_ex(32, 24, 22);
    blit(b, src, 0, 0, 0, 0, 24, 22);
    for (int32_t y = 0; y < 22; ++y)
        for (int32_t x = 0; x < 24; ++x)
            if (opaque(src, x, y) && (!opaque(src, x + 1, y) || !opaque(src, x, y + 1)))
                put(b, x, y, ramp_colour(kHeart, 0));
    destroy_bitmap(src);
    int32_t gx = static_cast<int32_t>(cx - 5 * s), gy = static_cast<int32_t>(cy - 5 * s);
    put(b, gx, gy, rgb(255, 255, 255));
    put(b, gx + 1, gy, rgb(255, 240, 240));
    put(b, gx, gy + 1, rgb(255, 240, 240));
    if (big) {
        put(b, gx + 2, gy - 1, rgb(255, 220, 220));
        put(b, gx - 1, gy + 2, rgb(255, 200, 200));
    }
    put(b, static_cast<int32_t>(cx + 3 * s), static_cast<int32_t>(cy + 1 * s), ramp_colour(kHeart, 1));
    put(b, static_cast<int32_t>(cx + 4 * s), static_cast<int32_t>(cy + 2 * s), ramp_colour(kHeart, 1));
    outline_sprite(b, outline_colour());
    return b;
}

// A slime creature: a wobbling green blob on the ground with eye stalks and a fleshy
// cannon mouth. Painted facing right, mirrored for the right-hand creature.
BITMAP *paint_slime(int32_t faces_right)
{
    BITMAP *b = new_canvas(kSlimeW, kSlimeH, mask_pink());
    // Eye stalks behind the body.
    shade_capsule(b, 30, 20, 2.6f, 24, 5, 2.0f, kSlime);
    shade_capsule(b, 42, 18, 2.6f, 46, 4, 2.0f, kSlime);
    // Body: a dome with lumps, flat on the ground, dripping along the bottom.
    Ramp inner = kSlime;
    for (int32_t i = 1; i < kSlime.count; ++i)
        for (int32_t k = 0; k < 3; ++k)
            inner.rgb[i - 1][k] = kSlime.rgb[i][k];
    inner.count = kSlime.count - 1;
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 84; ++x) {
            float fx = (x + 0.5f - 34.0f) / 33.0f;
            float fy = (y + 0.5f - 40.0f) / 28.0f;
            float lump = 0.06f * std::sin(x * 0.35f) + 0.04f * std::sin(x * 0.9f + 1.0f);
            float d = fx * fx + fy * fy * (fy < 0 ? 1.0f : 0.3f);
            if (d > 1.0f + lump)
                continue;
            if (y > 45 && bayer4(x * 3, 0) > 9 && (x % 7) > 2)
                continue;
            float nx = fx, ny = std::min(1.0f, fy);
            float nz = std::sqrt(std::max(0.05f, 1.0f - nx * nx - ny * ny * 0.6f));
            put(b, x, y, ramp_pick(inner, light_of_normal(nx, ny, nz) - 0.08f, x, y));
        }
    // Cannon mouth: a ribbed organic barrel pointing right, with a dark bore.
    BITMAP *p = part_begin(b);
    shade_capsule(p, 52, 33, 8.5f, 76, 30, 7.0f, kAlienPurple, -0.05f);
    shade_ball(p, 78, 30, 5.0f, 8.0f, kAlienPurple, 0.1f);
    part_end(b, p, ramp_colour(kAlienPurple, 0));
    for (int32_t r = 0; r < 3; ++r) {
        int32_t rx = 60 + r * 5;
        for (int32_t y = 25; y <= 39; ++y)
            if (opaque(b, rx, y) && get(b, rx, y) != ramp_colour(kAlienPurple, 0))
                put(b, rx, y, ramp_colour(kAlienPurple, 1));
    }
    shade_ball(b, 80, 30, 2.6f, 5.2f, kBelt, -0.3f);
    for (int32_t y = 27; y <= 33; ++y)
        put(b, 81, y, rgb(120, 230, 90));
    // Bubbles inside the jelly.
    static const float bubbles[][3] = {{18, 30, 3.0f}, {28, 40, 2.0f}, {12, 42, 1.6f}, {40, 28, 1.8f}, {24, 22, 1.4f}};
    for (const auto &bb : bubbles) {
        int32_t x0 = static_cast<int32_t>(bb[0]), y0 = static_cast<int32_t>(bb[1]);
        circle(b, x0, y0, static_cast<int32_t>(bb[2]), ramp_colour(kSlime, 4));
        put(b, x0 - 1, y0 - 1, rgb(240, 255, 240));
    }
    // Glossy highlight across the top.
    for (int32_t x = 16; x < 36; ++x) {
        int32_t y = 17 + static_cast<int32_t>((x - 26) * (x - 26) / 30);
        put(b, x, y, ramp_colour(kSlime, 5));
        if (x % 3)
            put(b, x, y + 1, ramp_colour(kSlime, 4));
    }
    // Eyes on the stalks, looking the way the cannon points.
    shade_ball(b, 24, 5, 4.2f, 4.0f, kGi, 0.1f);
    shade_ball(b, 46, 4, 4.2f, 4.0f, kGi, 0.1f);
    for (int32_t j = 0; j < 2; ++j) {
        int32_t ex = j == 0 ? 26 : 48, ey = j == 0 ? 5 : 4;
        put(b, ex, ey, outline_colour());
        put(b, ex + 1, ey, outline_colour());
        put(b, ex, ey + 1, outline_colour());
        put(b, ex + 1, ey + 1, rgb(160, 20, 30));
    }
    outline_sprite(b, outline_colour());
    // Keep the bottom row touching the ground.
    for (int32_t x = 6; x < 64; ++x)
        if (opaque(b, x, 48) && !opaque(b, x, 49))
            put(b, x, 49, outline_colour());
    // Where the body's back meets the side of the canvas, its outline closes it.
    close_canvas_edges(b, outline_colour(), true);
    if (!faces_right)
        mirror_x(b);
    return b;
}

// The falling foe: a spinning alien saucer with a glass dome and rim lights.
BITMAP *paint_foe()
{
    BITMAP *b = new_canvas(kBlastW, kBlastH, mask_pink());
    // Under-glow of the drive.
    shade_ball(b, 31, 29, 12, 5, kGoo, 0.3f);
    // Hull.
    BITMAP *p = part_begin(b);
    shade_ball(p, 31, 25, 30, 9.5f, kMetal);
    part_end(b, p, ramp_colour(kMetal, 0));
    // Band round the hull with lights.
    for (int32_t x = 3; x < 59; ++x) {
        float fx = (x - 31.0f) / 28.0f;
        int32_t y = 27 + static_cast<int32_t>(std::sqrt(std::max(0.0f, 1 - fx * fx)) * 3.0f);
        put(b, x, y, ramp_colour(kMetal, 1));
        put(b, x, y - 1, ramp_colour(kMetal, 2));
    }
    for (int32_t i = 0; i < 7; ++i) {
        float fx = -0.85f + i * 0.283f;
        int32_t x = 31 + static_cast<int32_t>(fx * 28.0f);
        int32_t y = 27 + static_cast<int32_t>(std::sqrt(std::max(0.0f, 1 - fx * fx)) * 3.0f) - 1;
        const Ramp &r = (i & 1) ? kFire : kGoo;
        shade_ball(b, x + 0.5f, y + 0.5f, 2.0f, 1.8f, r, 0.5f);
    }
    // Glass dome with the pilot's shadow inside.
    p = part_begin(b);
    shade_ball(p, 31, 17, 14, 12, kEnergy, -0.15f);
    part_end(b, p, ramp_colour(kEnergy, 0));
    for (int32_t y = 17; y <= 27; ++y)
        for (int32_t x = 18; x <= 44; ++x)
            if (y >= 19 && opaque(b, x, y))
                put(b, x, y, get(b, x, y));
    shade_ball(b, 31, 16, 5, 5, kAlienPurple, -0.1f);
    put(b, 29, 15, rgb(200, 255, 120));
    put(b, 33, 15, rgb(200, 255, 120));
    for (int32_t x = 17; x <= 45; ++x)
        put(b, x, 20, ramp_colour(kMetal, 3));
    for (int32_t x = 17; x <= 45; ++x)
        put(b, x, 21, ramp_colour(kMetal, 1));
    // Highlight on the glass.
    for (int32_t j = 0; j < 5; ++j)
        put(b, 23 + j, 9 - j / 2, rgb(250, 255, 255));
    put(b, 22, 11, rgb(250, 255, 255));
    outline_sprite(b, outline_colour());
    return b;
}

// Explosion of a foe, frames 0..9: a white-hot flash, a yellow and orange fireball that
// cools through red, then grey smoke rising and breaking up with embers glowing in it.
namespace {

// Blast colours, coolest first: dark red to white.
const Ramp kBlast = {
    7, {{92, 14, 10}, {164, 30, 12}, {222, 66, 14}, {252, 128, 24}, {255, 194, 52}, {255, 240, 150}, {255, 255, 240}}};
// Smoke, lit from above.
const Ramp kPuff = {5, {{44, 40, 46}, {72, 68, 74}, {104, 100, 106}, {140, 136, 140}, {176, 172, 174}}};

struct Blob {
    float x, y, r, heat;
};

float blast_field(const Blob *blobs, int32_t n, float x, float y)
{
    float f = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        float dx = (x - blobs[i].x) / blobs[i].r, dy = (y - blobs[i].y) / blobs[i].r;
        float d2 = dx * dx + dy * dy;
        if (d2 < 1.0f)
            f += (1.0f - d2) * (1.0f - d2);
    }
    return f;
}

}  // namespace

BITMAP *paint_explosion(int32_t frame)
{
    BITMAP *b = new_canvas(kBlastW, kBlastH, mask_pink());
    float t = static_cast<float>(frame) / 9.0f;
    // How hot the whole cloud still is, frame by frame.
    static const float kHeat[10] = {1.0f, 0.96f, 0.88f, 0.78f, 0.68f, 0.56f, 0.44f, 0.28f, 0.2f, 0.12f};
    float heat = kHeat[frame];
    Lcg g = {4242u};
    Blob blobs[12];
    float grow = std::min(1.0f, 0.3f + t * 1.5f);
    blobs[0] = {31.0f, 20.0f - t * 3.0f, 8.0f + 7.0f * grow, 0.25f};
    for (int32_t i = 1; i < 12; ++i) {
        float ang = lcg_unit(g) * 6.2832f, dist = 0.3f + lcg_unit(g) * 0.7f;
        float size = 0.55f + lcg_unit(g) * 0.45f;
        float spread = 4.0f + 11.0f * grow;
        blobs[i].x = 31.0f + std::cos(ang) * dist * spread * 1.35f;
        // Smoke rises as it cools.
        blobs[i].y = 20.0f + std::sin(ang) * dist * spread * 0.75f - t * t * 6.0f;
        blobs[i].r = (5.0f + 7.0f * grow) * size;
        blobs[i].heat = lcg_unit(g) * 0.2f - dist * 0.15f;
    }
    const float edge = frame <= 5 ? 0.22f : 0.30f + (t - 0.55f) * 0.5f;
    for (int32_t y = 0; y < 41; ++y)
        for (int32_t x = 0; x < 62; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // The cloud rounds off before the canvas edge, so its rim closes inside the frame.
            const int32_t margin = std::min(std::min(x, 61 - x), std::min(y, 40 - y));
            float f = blast_field(blobs, 12, px, py) * std::min(1.0f, margin / 3.0f);
            if (f < edge)
                continue;
            // Light from the upper left: compare the field on either side.
            float lit = blast_field(blobs, 12, px - 1.5f, py - 1.5f) - blast_field(blobs, 12, px + 1.5f, py + 1.5f);
            float core = std::min(1.0f, (f - edge) / 1.2f);
            float h = heat * (0.45f + 0.75f * core);
            if (h > 0.34f) {
                float v = (h - 0.34f) / 0.66f * 1.1f + lit * 0.12f;
                put(b, x, y, ramp_pick(kBlast, v, x, y));
            } else {
                // Grey smoke; where it is still warm, glowing specks of fire show through.
                float v = 0.45f + lit * 0.5f + core * 0.15f;
                int32_t c = ramp_pick(kPuff, v, x, y);
                float glow = std::clamp((h - 0.12f) / 0.3f, 0.0f, 1.0f) * (0.3f + 0.7f * core);
                if (bayer4(x * 3 + y, y * 5 + x) < static_cast<int32_t>(glow * 7.0f))
                    c = ramp_pick(kBlast, 0.22f + glow * 0.3f, x, y);
                put(b, x, y, c);
            }
        }
    if (frame <= 1) {
        // Flash: a white star over the fireball, without dark rims.
        float len = frame == 0 ? 15.0f : 20.0f;
        g_draw_rims = false;
        for (int32_t a = 0; a < 8; ++a) {
            float ang = a * 0.785f + 0.2f;
            float l = (a & 1) ? len * 0.55f : len;
            shade_capsule(b, 31, 20, 2.6f, 31 + std::cos(ang) * l * 1.3f, 20 + std::sin(ang) * l * 0.9f, 0.6f, kBlast,
                          0.9f);
        }
        shade_ball(b, 31, 20, 8, 7, kBlast, 1.2f);
        g_draw_rims = true;
    }
    // Embers: glowing specks in the smoke, fewer as it thins.
    if (frame >= 5) {
        int32_t count = 26 - (frame - 5) * 4;
        for (int32_t i = 0; i < count; ++i) {
            int32_t x = lcg_range(g, 4, 57), y = lcg_range(g, 3, 37);
            if (!opaque(b, x, y))
                continue;
            int32_t level = lcg_range(g, 3, 6) - (frame - 5) / 2;
            put(b, x, y, ramp_colour(kBlast, level));
            if (level >= 5)
                put(b, x + 1, y, ramp_colour(kBlast, 3));
        }
    }
    // A dark red rim keeps the fire apart from any background; smoke keeps its soft edge.
    if (frame <= 5)
        outline_sprite(b, rgb(70, 12, 10));
    // Sparks of debris flying out.
    if (frame >= 1 && frame <= 7) {
        Lcg s = {977u};
        for (int32_t i = 0; i < 12; ++i) {
            float ang = lcg_unit(s) * 6.2832f;
            float dist = 9.0f + t * 26.0f + lcg_unit(s) * 6.0f;
            int32_t x = static_cast<int32_t>(31 + std::cos(ang) * dist * 1.35f);
            int32_t y = static_cast<int32_t>(20 + std::sin(ang) * dist * 0.8f);
            int32_t hot = std::max(2, 6 - frame / 2);
            if (x < 2 || x > 59 || y < 1 || y > 39)
                continue;  // flown out of the frame
            put(b, x, y, ramp_colour(kBlast, hot));
            put(b, x - (std::cos(ang) > 0 ? 1 : -1), y, ramp_colour(kBlast, hot - 2));
        }
    }
    // Late frames thin away.
    int32_t thin = frame >= 8 ? (frame - 7) * 4 : 0;
    for (int32_t y = 0; y < 41; ++y)
        for (int32_t x = 0; x < 62; ++x)
            if (thin > 0 && bayer4(x, y) < thin && opaque(b, x, y))
                put(b, x, y, mask_pink());
    return b;
}

// Stars of the boss stage: a faint dot, a small cross and a bright sparkle.
BITMAP *paint_star(int32_t size)
{
    int32_t w = 3 + size * 2;
    BITMAP *b = new_canvas(w, w, mask_pink());
    int32_t c = w / 2;
    if (size == 0) {
        put(b, c, c, rgb(170, 180, 220));
        put(b, c - 1, c, rgb(70, 80, 130));
        put(b, c + 1, c, rgb(70, 80, 130));
        put(b, c, c - 1, rgb(70, 80, 130));
        put(b, c, c + 1, rgb(70, 80, 130));
        return b;
    }
    int32_t arm = size == 1 ? 2 : 3;
    for (int32_t j = -arm; j <= arm; ++j) {
        int32_t lvl = arm - std::abs(j);
        int32_t col = lvl >= 2 ? rgb(255, 255, 255) : (lvl == 1 ? rgb(170, 210, 255) : rgb(70, 100, 170));
        put(b, c + j, c, col);
        put(b, c, c + j, col);
    }
    if (size == 2) {
        put(b, c - 1, c - 1, rgb(110, 150, 220));
        put(b, c + 1, c - 1, rgb(110, 150, 220));
        put(b, c - 1, c + 1, rgb(110, 150, 220));
        put(b, c + 1, c + 1, rgb(110, 150, 220));
    }
    put(b, c, c, rgb(255, 255, 255));
    return b;
}
